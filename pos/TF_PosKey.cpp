// The checkout's hot-key settings.
#include "pos/TF_PosKey.h"

#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/Messages.h"
#include "pos/PosKeys.h"
#include "pos/TF_PosMainForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets the cashier bind a key to each checkout function by pressing it in that function's box. The
// boxes are read-only line edits built from the table below, and two hashes lead from function to
// box and from box back to function. Activation fills and disables the boxes, the start button
// enables them, and eventFilter then hands each released key to pos::assignHotKey, whose outcome
// decides between new box text and a message. The OK button has nothing left to save, and leaving
// the dialog takes no stored key back.
struct KeyBox {
    const char16_t *function;
    const char *name;
};

// The boxes in the order they are laid out; "修改折扣" exists but is not shown.
const KeyBox kBoxes[] = {
    {u"付款结账", "tfk"},   {u"修改数量", "tsl"},   {u"打开钱箱", "tqx"},   {u"挂单", "tgd"},
    {u"解挂", "tjg"},       {u"删除当前", "tsc"},   {u"删除全部", "tqq"},   {u"修改单价", "txgdj"},
    {u"选择商品", "txzsp"}, {u"选择会员", "txzhy"}, {u"设为赠品", "tick"},  {u"选择员工", "txzyg"},
    {u"消费积分", "txfjf"}, {u"修改折扣", "txgzk"}};

} // namespace

TF_PosKey::TF_PosKey(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_PosKey"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Counts the boxes that are laid out, two to a row, each taking a caption column and an edit
    // column. For k = 5 the row is 5 / 2 = 2 and the columns are 2 and 3. The hidden box skips the
    // increment, so it leaves no gap.
    int k = 0;
    for (const KeyBox &b : kBoxes) {
        const QString function = QString::fromUtf16(b.function);
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        e->setReadOnly(true);
        e->installEventFilter(this);
        m_edits.insert(function, e);
        m_functions.insert(e, function);
        // The box is already in both hashes here, so edit() and FormActivate reach it although it
        // gets no caption and no place in the grid.
        if (function == QStringLiteral("修改折扣")) {
            e->hide();
            continue;
        }
        grid->addWidget(new QLabel(function + QStringLiteral("："), this), k / 2, (k % 2) * 2);
        grid->addWidget(e, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    lay->addLayout(grid);
    auto *note = new QLabel(QStringLiteral("快捷键不能设置成数字键或字母键，请选用各功能键！\n"
                                           "(默认F5为“付款”的快捷键，上下方向键为选择记录键！)"),
                            this);
    note->setStyleSheet(QStringLiteral("color: #c00000"));
    lay->addWidget(note);
    auto *buttons = new QHBoxLayout;
    QPushButton *start = makeButton(QStringLiteral("单击该按钮开始设置快捷键"), [this] { btnStartClick(); });
    start->setObjectName(QStringLiteral("btnStart"));
    buttons->addWidget(start);
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    lay->addLayout(buttons);
    resize(460, 330);
}

void TF_PosKey::FormActivate()
{
    applyFontSize();
    Database &db = MainDb();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        it.value()->setText(pos::GetPosKeyName(db, it.key()));
        // A disabled box cannot take the focus, so no key is assigned before the start button is
        // clicked.
        it.value()->setEnabled(false);
    }
}

void TF_PosKey::btnStartClick()
{
    for (QLineEdit *e : std::as_const(m_edits))
        e->setEnabled(true);
    m_edits.value(QStringLiteral("付款结账"))->setFocus();
}

void TF_PosKey::btnOKClick()
{
    if (F_PosMainForm)
        F_PosMainForm->refreshKeyCaptions();
    accept();
}

bool TF_PosKey::eventFilter(QObject *watched, QEvent *event)
{
    const auto it = m_functions.constFind(watched);
    if (it == m_functions.cend())
        return MasterDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Esc still closes; every other key is kept for its release
        if (key->key() == Qt::Key_Escape)
            return MasterDialog::eventFilter(watched, event);
        // Swallowing the press keeps keys such as Tab or Enter from moving the focus or acting on
        // the dialog before their release arrives.
        return true;
    }
    if (event->type() != QEvent::KeyRelease)
        return MasterDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // A key held down sends repeated releases marked as auto-repeat; the last, unmarked one is the
    // one that counts.
    if (key->isAutoRepeat() || key->key() == Qt::Key_Escape)
        return true;
    const int code = pos::virtualKeyCode(key);
    if (code == 0)
        return true;
    try {
        const pos::KeyAssignment a = pos::assignHotKey(MainDb(), *it, code);
        if (a.outcome == pos::KeyAssignment::Stored)
            m_edits.value(*it)->setText(a.text);
        else if (a.outcome == pos::KeyAssignment::Refused)
            Messages::info(a.text);
    } catch (const DatabaseError &e) {
        // The error is shown here and does not leave the event filter; the box keeps its former
        // text.
        Messages::error(DatabaseErrorText(e));
    }
    return true;
}

void TF_PosKey::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    MasterDialog::keyPressEvent(event);
}
