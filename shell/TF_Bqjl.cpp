// The notes pad.
#include "shell/TF_Bqjl.h"

#include "database/DataModule.h"
#include "shell/Maintenance.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edits a single rich-text note that FormActivate loads as HTML from the database and done()
// writes back through FormClose. The font, size and colour boxes and the three style buttons all
// go through applyToSelection, which changes the selected text or, without a selection, what is
// typed next. The search takes an offset from maintenance::findInNote in the plain text and moves
// the selection there.
QToolButton *toolButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The fallback has two steps: the first family that supports Simplified Chinese, then the
// application's default font when there is no such family.
QString TF_Bqjl::noteFontFamily()
{
    const QString song = QStringLiteral("宋体");
    if (QFontDatabase::families().contains(song))
        return song;
    const QStringList cjk = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return cjk.isEmpty() ? QFont().family() : cjk.first();
}

TF_Bqjl::TF_Bqjl(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Bqjl"));
    setWindowTitle(QStringLiteral("便签记录"));
    tword = new QLineEdit(this);
    btnSearch = makeButton(QStringLiteral("查找(F5)"), [this] { btnSearchClick(); });
    btnTime = toolButton(QStringLiteral("时间"), this);
    btnTime->setToolTip(QStringLiteral("插入当前时间"));
    fontName = new QFontComboBox(this);
    fontSize = new QSpinBox(this);
    fontSize->setRange(8, 36);
    btnBold = toolButton(QStringLiteral("B"), this);
    btnItalic = toolButton(QStringLiteral("I"), this);
    btnUnderline = toolButton(QStringLiteral("U"), this);
    QFont bf = btnBold->font();
    bf.setBold(true);
    btnBold->setFont(bf);
    QFont itf = btnItalic->font();
    itf.setItalic(true);
    btnItalic->setFont(itf);
    QFont uf = btnUnderline->font();
    uf.setUnderline(true);
    btnUnderline->setFont(uf);
    fontColor = new QComboBox(this);
    const QList<QPair<QString, QColor>> colours = {
        {QStringLiteral("黑色"), Qt::black},         {QStringLiteral("红色"), Qt::red},
        {QStringLiteral("蓝色"), Qt::blue},          {QStringLiteral("绿色"), QColor(0, 128, 0)},
        {QStringLiteral("褐红"), QColor(128, 0, 0)}, {QStringLiteral("紫色"), QColor(128, 0, 128)},
        {QStringLiteral("灰色"), Qt::gray}};
    // Each colour is stored as the data of its own item, and the handler below reads it back by
    // index. Black must stay first, since FormActivate picks index 0 to match its black typing
    // format.
    for (const auto &c : colours) {
        QPixmap swatch(14, 14);
        swatch.fill(c.second);
        fontColor->addItem(QIcon(swatch), c.first, c.second);
    }
    bqNote = new QTextEdit(this);
    bqNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bqNote->setAcceptRichText(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息："), this));
    bar->addWidget(tword, 1);
    bar->addWidget(btnSearch);
    bar->addWidget(btnTime);
    bar->addWidget(new QLabel(QStringLiteral("字体"), this));
    bar->addWidget(fontName);
    bar->addWidget(new QLabel(QStringLiteral("大小"), this));
    bar->addWidget(fontSize);
    bar->addWidget(btnBold);
    bar->addWidget(btnItalic);
    bar->addWidget(btnUnderline);
    bar->addWidget(fontColor);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(bqNote, 1);
    resize(860, 520);

    bindKey(Qt::Key_F5, [this] { btnSearchClick(); });
    connect(btnTime, &QToolButton::clicked, this, &TF_Bqjl::btnTimeClick);
    connect(btnBold, &QToolButton::clicked, this, &TF_Bqjl::btnBoldClick);
    connect(btnItalic, &QToolButton::clicked, this, &TF_Bqjl::btnItalicClick);
    connect(btnUnderline, &QToolButton::clicked, this, &TF_Bqjl::btnUnderlineClick);
    // The activated signal comes only from a choice by the user, so FormActivate can set this box
    // and the colour box without reformatting the note.
    connect(fontName, &QFontComboBox::activated, this, [this] {
        const QString family = fontName->currentFont().family();
        applyToSelection([family](QTextCharFormat &f) { f.setFontFamilies({family}); });
    });
    // Unlike activated, valueChanged also fires when code sets the value, which is why
    // FormActivate blocks this box's signals.
    connect(fontSize, &QSpinBox::valueChanged, this,
            [this](int size) { applyToSelection([size](QTextCharFormat &f) { f.setFontPointSize(size); }); });
    connect(fontColor, &QComboBox::activated, this, [this](int index) {
        const QColor colour = fontColor->itemData(index).value<QColor>();
        applyToSelection([colour](QTextCharFormat &f) { f.setForeground(colour); });
    });
}

void TF_Bqjl::FormActivate()
{
    applyFontSize();
    bqNote->setHtml(maintenance::loadNote(MainDb()));
    // What is typed next: 12 points, the note font, black.
    QTextCharFormat typed;
    // The typing format is prepared after setHtml, because loading replaces the document's content
    // and the cursor's format with it.
    typed.setFontFamilies({noteFontFamily()});
    typed.setFontPointSize(12);
    typed.setForeground(Qt::black);
    // Without the blocker, setting 12 after another size would run applyToSelection through
    // valueChanged. It holds until the end of the method.
    const QSignalBlocker sizeBlock(fontSize);
    fontSize->setValue(12);
    fontName->setCurrentFont(QFont(noteFontFamily()));
    fontColor->setCurrentIndex(0);
    // Nothing is selected right after loading, so this affects only new text and leaves the loaded
    // note's formats alone.
    bqNote->setCurrentCharFormat(typed);
    tword->clear();
}

// The change is made on an empty format, so only the property it sets is merged. A bold red word
// given size 20 stays bold and red.
void TF_Bqjl::applyToSelection(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCharFormat f;
    change(f);
    bqNote->mergeCurrentCharFormat(f);
}

void TF_Bqjl::btnSearchClick()
{
    // The whole text is passed without the cursor position, so the search does not continue from
    // the cursor. A negative result leaves the cursor and selection as they were.
    const int at = maintenance::findInNote(bqNote->toPlainText(), tword->text());
    if (at < 0)
        return;
    QTextCursor c = bqNote->textCursor();
    // The first call puts both anchor and cursor on the hit, and KeepAnchor then moves only the
    // cursor: a hit at 7 selects the character between positions 7 and 8.
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    bqNote->setTextCursor(c);
    bqNote->setFocus();
}

void TF_Bqjl::btnTimeClick()
{
    // Text inserted through the cursor replaces a selection, so the time stamp takes the place of
    // marked text.
    bqNote->textCursor().insertText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    bqNote->setFocus();
}

void TF_Bqjl::btnBoldClick()
{
    // The state at the cursor decides for the whole selection, so a mixed selection comes out
    // uniform. Any weight above Normal counts as bold and is set back to Normal.
    const bool on = bqNote->textCursor().charFormat().fontWeight() > QFont::Normal;
    applyToSelection([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Normal : QFont::Bold); });
}

void TF_Bqjl::btnItalicClick()
{
    // Read from the cursor as for bold, so partly italic text becomes all italic or all upright in
    // one click.
    const bool on = bqNote->textCursor().charFormat().fontItalic();
    applyToSelection([on](QTextCharFormat &f) { f.setFontItalic(!on); });
}

void TF_Bqjl::btnUnderlineClick()
{
    const bool on = bqNote->textCursor().charFormat().fontUnderline();
    applyToSelection([on](QTextCharFormat &f) { f.setFontUnderline(!on); });
}

void TF_Bqjl::FormClose()
{
    // A note without text is saved as this placeholder, which is then ordinary text in the stored
    // HTML.
    if (bqNote->toPlainText().isEmpty())
        bqNote->setPlainText(QStringLiteral("无内容"));
    maintenance::saveNote(MainDb(), bqNote->toHtml());
}

// QDialog's accept() and reject() both end here, so the note is saved whichever way the dialog is
// closed, Esc included. Saving comes before the base call, while the dialog is still open.
void TF_Bqjl::done(int result)
{
    FormClose();
    MasterDialog::done(result);
}
