// A pick panel beside a text box of its window: a list filtered as the operator types, with
// "确定(F5)" and "退出(Esc)". Every key released in the box (or an input method's commit) shows
// the panel under the box filtered by its text, the open button shows it unfiltered, and
// while it is shown F5 or Enter in the window confirms and Esc hides it. What the list holds
// and what confirming hands over is the member's.
#pragma once
#include <QFrame>

class QAbstractButton;
class QHBoxLayout;
class ListGrid;
class QLineEdit;

class PickPanel : public QFrame {
    Q_OBJECT
public:
    explicit PickPanel(QWidget *parent);
    // Shows the panel filtered by the trimmed text (empty: every row).
    virtual void showFiltered(const QString &typed) = 0;
    // Takes the current row and hides; false when the list shows no row.
    virtual bool confirm() = 0;
    void attach(QLineEdit *box, QAbstractButton *openButton);

protected:
    // Filters the list to the rows where one of the fields contains the trimmed text (every
    // row for an empty one), puts the first shown row current and shows the panel.
    void showListFiltered(ListGrid *grid, const QStringList &fields, const QString &typed);
    // Puts the first shown row current when none is and shows the panel.
    void showWithFirstRow(ListGrid *grid);
    // "确定(F5)" and "退出(Esc)" at the right, for the member's layout.
    QHBoxLayout *confirmButtons();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QLineEdit *m_box = nullptr;

private:
    void place();
};
