// A till dialog over working lines: their grid on a shared query, the quantity panel
// ("商品名称：", "原  数  量：", "新  数  量：" in whole numbers) that Esc hides first, deleting the
// current line after a question, and closing that asks what to do with lines still there.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

#include <functional>

class ListGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SharedQuery;

class PosLinesDialog : public MasterDialog {
    Q_OBJECT
public:
    QFrame *RzPanel_Sl;
    QLabel *panelName, *panelQty;
    QLineEdit *txsl;
    ListGrid *cxGridView;

protected:
    PosLinesDialog(const QString &queryName, QWidget *parent);
    SharedQuery *lines() const { return m_lines; }
    // The panel's own layout, for its buttons or hint under the three fields.
    QVBoxLayout *panelLayout() const { return m_panelLayout; }

    // Reopens the lines, keeping the current row where it was.
    void reloadLines(const QString &sql, const Params &params);
    bool hasRows() const;
    // Shows the panel for the current line with its quantity field.
    void showQuantityPanel(const QString &qtyField);
    // Sets the current line's quantity through `set` (its refusal text, "" when done).
    void confirmQuantityWith(const std::function<QString(Database &, qint64 lineId, double qty)> &set);
    // Deletes the current line after the question.
    void deleteCurrentWith(const QString &question, const std::function<void(Database &, qint64 lineId)> &remove);
    // Hides the panel if shown; otherwise, with lines, asks the question: Yes runs `save` (the
    // dialog stays when it answers false), No runs `discard`, Cancel stays. True when closing.
    bool closeWithLines(const QString &question, const std::function<bool()> &save, const std::function<void()> &discard);
    // Runs the reload of the member after a change.
    virtual void reload() = 0;

private:
    SharedQuery *m_lines;
    QVBoxLayout *m_panelLayout;
};
