// The return line editor: a member of the frame's line editor family. Net and gross price
// follow each other through the tax rate, the amounts come from the prices on confirmation,
// and a quantity above the shown stock is asked about or refused by cs_kc.
#pragma once
#include "frame/LineEditor.h"

class TF_Cgth_Sele : public LineEditor {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget *parent = nullptr);
    // Every opening starts from the form's defaults: the editor of the previous opening of
    // this parent is freed and a new one made.
    static TF_Cgth_Sele *fresh(QWidget *parent);

protected:
    void loadLine(const DocumentLine &v, const QString &note, bool fresh) override;
    std::optional<DocumentLine> confirmLine() override;
    const DocumentKind &historyKind() const override { return PurchaseReceiptKind(); }
    void takeHistory(const Row &row) override;
    void takeQuote(const Row &row) override;
    void activateMember() override;

private:
    void netChanged();
    void grossChanged();
    void takePrice(double net);
};
