// The keyboard and activation behaviour every master-data dialog shares: F-keys bound to
// buttons, Esc closes, Enter may move to the next control, and FormActivate on showing.
#pragma once
#include "frame/NumberEdit.h"

#include <QDialog>
#include <QHash>
#include <QVector>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;

class MasterDialog : public QDialog {
    Q_OBJECT
public:
    explicit MasterDialog(QWidget *parent = nullptr);

    // A window key (F2, F5, F8, F9 ...) runs the action.
    void bindKey(int key, std::function<void()> action);
    // Enter moves the focus to the next control instead of pressing a button.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }

public slots:
    // Runs on every showing; windows put their start-up work here (tests call it directly).
    virtual void FormActivate() {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Font size of the settings (UiFontSize), applied on activation.
    void applyFontSize();

    QPushButton *makeButton(const QString &text, std::function<void()> action);
    // The usual foot of a small dialog: its main button (also on F5) and a close button
    // that runs onClose (when given) and closes.
    QHBoxLayout *mainAndExitButtons(const QString &mainText, std::function<void()> main, const QString &exitText,
                                    std::function<void()> onClose = {});

private:
    QHash<int, std::function<void()>> m_keys;
    bool m_enterMovesFocus = false;
};

// Small form helpers.
QLabel *formLabel(const QString &text, QWidget *parent = nullptr);
// A money box: at most 10 characters typed, numbers with two decimals, right-aligned.
QLineEdit *moneyBox(QWidget *parent);
// A money box shown as "￥1,234.50" and "￥-1,234.50" and edited as a plain number with two
// decimals: at most `typed` characters typed, amounts from `lowest`.
CurrencyEdit *formattedMoneyBox(QWidget *parent, int typed = 10, double lowest = -999999999);
// A plain-text note box that keeps at most maxLength characters.
QTextEdit *noteBox(int maxLength, QWidget *parent);
// A form of one caption and control per line.
QGridLayout *formGrid(const QVector<QPair<QString, QWidget *>> &rows, QWidget *parent);
