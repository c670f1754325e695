// "便签记录": one formatted note kept in the database, with find, a time stamp and
// character formatting; it is saved when the window closes.
#pragma once
#include "frame/MasterDialog.h"

#include <QTextCharFormat>
#include <functional>

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QTextEdit;
class QToolButton;

class TF_Bqjl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Bqjl(QWidget *parent = nullptr);

    QTextEdit *bqNote;
    QLineEdit *tword; // "请输入要查找的文字信息："
    QPushButton *btnSearch;
    QToolButton *btnTime, *btnBold, *btnItalic, *btnUnderline;
    QFontComboBox *fontName;
    QSpinBox *fontSize;
    QComboBox *fontColor;

    // The font of new text: "宋体" where it is installed, else an installed CJK font.
    static QString noteFontFamily();

public slots:
    void FormActivate() override;
    void btnSearchClick(); // "查找(F5)"
    void btnTimeClick();
    void btnBoldClick();
    void btnItalicClick();
    void btnUnderlineClick();

protected:
    void done(int result) override;

private:
    void FormClose();
    void applyToSelection(const std::function<void(QTextCharFormat &)> &change);
};
