// Key codes and names of the checkout's hot keys.
#include "pos/PosKeys.h"

#include "database/Database.h"

#include <QHash>
#include <QKeyEvent>

namespace pos {

// Translates between pressed Qt keys, stored key codes and displayed key names, and keeps the
// assignment of codes to checkout functions in jxc_gnb. A key press goes through virtualKeyCode to
// a number; the settings pass such a number to assignHotKey, and getKeyValue reads it back by
// function name. The name table also decides which keys can be assigned, since assignHotKey
// ignores a code without a name.
QString KeyCodeToName(int code)
{
    // Codes left out here, such as letters, digits and the up and down arrows (38 and 40), cannot
    // become hot keys. Some names occur twice: 111 and 191 both show "/", for the keypad and the
    // main key.
    static const QHash<int, QString> names = {
        {32, QStringLiteral("Space")}, {33, QStringLiteral("Page Up")}, {34, QStringLiteral("Page Down")},
        {35, QStringLiteral("End")},   {36, QStringLiteral("Home")},    {37, QStringLiteral("←")},
        {39, QStringLiteral("→")},     {45, QStringLiteral("Insert")},  {46, QStringLiteral("Delete")},
        {107, QStringLiteral("+")},    {109, QStringLiteral("-")},      {111, QStringLiteral("/")},
        {112, QStringLiteral("F1")},   {113, QStringLiteral("F2")},     {114, QStringLiteral("F3")},
        {115, QStringLiteral("F4")},   {116, QStringLiteral("F5")},     {117, QStringLiteral("F6")},
        {118, QStringLiteral("F7")},   {119, QStringLiteral("F8")},     {120, QStringLiteral("F9")},
        {121, QStringLiteral("F10")},  {122, QStringLiteral("F11")},    {123, QStringLiteral("F12")},
        {186, QStringLiteral(";")},    {187, QStringLiteral("=")},      {188, QStringLiteral(",")},
        {189, QStringLiteral("-")},    {191, QStringLiteral("/")},      {192, QStringLiteral("`")},
        {219, QStringLiteral("[")},    {220, QStringLiteral("\\")},     {221, QStringLiteral("]")},
        {222, QStringLiteral("'")}};
    return names.value(code);
}

int virtualKeyCode(int key, bool keypad)
{
    // Function keys are consecutive in both numberings: F5 is 112 + 4 = 116, the value of
    // kPayKeyCode.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // This block has to run before the main-key rules, which would otherwise claim the same Qt
    // keys: 7 gives 96 + 7 = 103 on the keypad but 48 + 7 = 55 on the main keys.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        case Qt::Key_Enter:
            // Keypad Enter gives the same code as the main Return key, so the two cannot be told
            // apart.
            return 13;
        default:
            break; // navigation keys of the keypad read as the main ones
        }
    }
    // Qt reports a letter key with the same value whether or not Shift is held, so one range
    // covers both cases.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    // The shifted symbol of a main key is the same key.
    static const QHash<int, int> main = {{Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},
                                         {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
                                         {Qt::Key_Enter, 13},       {Qt::Key_Escape, 27},
                                         {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},
                                         {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
                                         {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
                                         {Qt::Key_Up, 38},          {Qt::Key_Right, 39},
                                         {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},
                                         {Qt::Key_Delete, 46},      {Qt::Key_Exclam, 49},
                                         {Qt::Key_At, 50},          {Qt::Key_NumberSign, 51},
                                         {Qt::Key_Dollar, 52},      {Qt::Key_Percent, 53},
                                         {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
                                         {Qt::Key_Asterisk, 56},    {Qt::Key_ParenLeft, 57},
                                         {Qt::Key_ParenRight, 48},  {Qt::Key_Semicolon, 186},
                                         {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
                                         {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
                                         {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},
                                         {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
                                         {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
                                         {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},
                                         {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
                                         {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
                                         {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221},
                                         {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
                                         {Qt::Key_QuoteDbl, 222}};
    // Shift+1 arrives as Key_Exclam and gives 49, just as Key_1 does with 48 + 1. This pairing of
    // symbols with digits follows the US keyboard layout.
    return main.value(key, 0);
}

int virtualKeyCode(const QKeyEvent *event)
{
    return virtualKeyCode(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
}

const QStringList &hotKeyFunctions()
{
    // The names are also data: the look-ups below compare such a name exactly with gn_name, so
    // changing one here separates it from its stored key.
    static const QStringList names = {
        QStringLiteral("修改数量"), QStringLiteral("删除当前"), QStringLiteral("删除全部"), QStringLiteral("挂单"),
        QStringLiteral("解挂"),     QStringLiteral("修改单价"), QStringLiteral("修改折扣"), QStringLiteral("选择会员"),
        QStringLiteral("付款结账"), QStringLiteral("打开钱箱"), QStringLiteral("设为赠品"), QStringLiteral("选择商品"),
        QStringLiteral("选择员工"), QStringLiteral("消费积分")};
    return names;
}

int getKeyValue(Database &db, const QString &function)
{
    // Zero therefore means both "no row" and "no key", and a caller cannot distinguish them.
    return int(db.number(QStringLiteral("select coalesce(gn_jz, 0) from jxc_gnb where gn_name = ? order by id limit 1"),
                         {function}));
}

QString GetPosKeyName(Database &db, const QString &function)
{
    const auto r =
        db.one(QStringLiteral("select gn_jz from jxc_gnb where gn_name = ? order by id limit 1"), {function});
    // A stored code that is missing from the name table also gives an empty name, not only a
    // missing row.
    return r ? KeyCodeToName(int(r->integer(QStringLiteral("gn_jz")))) : QString();
}

KeyAssignment assignHotKey(Database &db, const QString &function, int code)
{
    // The ownership check and the write share one transaction. The early returns leave before
    // anything has been written, so they need no commit.
    Transaction tx(db);
    const auto owner = db.one(QStringLiteral("select gn_name from jxc_gnb where gn_jz = ? order by id limit 1"), {code});
    QString ownerName;
    // The fixed keys are tested before the table's owner, so code 116 is reported as the payment
    // key even if a row gives it to another function.
    if (code == kPayKeyCode)
        ownerName = QStringLiteral("付款结账");
    else if (code == 112)
        ownerName = QStringLiteral("帮助");
    else if (code == 123)
        ownerName = QStringLiteral("锁定屏幕");
    else if (owner)
        ownerName = owner->text(QStringLiteral("gn_name"));
    // A row whose gn_name is empty does not block the key, because the test is on the name and not
    // on the row.
    if (!ownerName.isEmpty())
        return {KeyAssignment::Refused, QStringLiteral("该键已设置为 “") + ownerName
                                            + QStringLiteral("” 的快捷键，\n\n请选择其它键！")};
    // This comes after the ownership check, so a nameless code that some function already holds is
    // refused with a message and not silently ignored.
    const QString name = KeyCodeToName(code);
    if (name.isEmpty())
        return {KeyAssignment::Ignored, {}};
    // The update replaces the function's previous code, which frees the old key. Zero changed rows
    // means the function has no row yet, so one is inserted.
    if (db.exec(QStringLiteral("update jxc_gnb set gn_jz = ? where gn_name = ?"), {code, function}) == 0)
        db.insert(QStringLiteral("jxc_gnb"), {{QStringLiteral("gn_name"), function}, {QStringLiteral("gn_jz"), code}});
    tx.commit();
    return {KeyAssignment::Stored, name};
}

} // namespace pos
