// The partner pick panel of the account windows: beside the partner name box, a list of the
// members (the member look-up's partner list), of the suppliers (the shared supplier list) or
// of the customers (the shared customer list), filtered as the operator types, with "确定(F5)"
// and "退出(Esc)". Confirming hands the code and name of the current row over and hides the panel.
#pragma once
#include "common/DocumentKind.h"

#include "frame/PickPanel.h"

class ListGrid;
class MemberPickPanel;
class QAbstractButton;
class QLineEdit;

class PartnerPickPanel : public PickPanel {
    Q_OBJECT
public:
    // kind: PartnerKind::Member, PartnerKind::Supplier or PartnerKind::Customer.
    PartnerPickPanel(PartnerKind kind, QWidget *parent);

    PartnerKind kind() const { return m_kind; }
    ListGrid *grid() const { return m_grid; }
    // Reads the list afresh (members not expired, ordered by code; the suppliers' own scope).
    void openList();
    // Shows the panel filtered by the trimmed text (empty: every row).
    void showFiltered(const QString &typed) override;
    // Takes the current row: emits picked and hides; false when the list shows no row.
    bool confirm() override;

signals:
    void picked(const QString &code, const QString &name);

private:
    PartnerKind m_kind;
    MemberPickPanel *m_members = nullptr;
    ListGrid *m_grid = nullptr;
};
