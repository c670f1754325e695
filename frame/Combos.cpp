// Combo fillers.
#include "frame/Combos.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"
#include "database/SqlName.h"

#include <QComboBox>

namespace {

// An order list is column names, commas, blanks and asc/desc only.
QString orderClause(const QString &orderBy)
{
    // A blank list adds no clause, and the rows come in whatever order the database gives.
    if (orderBy.trimmed().isEmpty())
        return {};
    // The list is pasted into the statement, so anything that could end or extend it is refused:
    // "id desc, a_name" passes, while a quote, bracket or semicolon throws. The ASCII test is
    // needed because isLetterOrNumber also accepts letters of other scripts.
    for (const QChar c : orderBy)
        if (!(c.unicode() < 128
              && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(',') || c == QLatin1Char(' ')
                  || c == QLatin1Char('.'))))
            throw std::invalid_argument(("invalid order list: " + orderBy).toStdString());
    return QStringLiteral(" order by ") + orderBy;
}

// True when the own-scope setting is on and the current operator is not of the administrator role,
// who is never restricted.
bool ownScope() { return IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn; }

// Appends the rows behind the entries already there; the callers clear the combo first. The where
// text goes into the statement as it stands, so it must be constant SQL, with one value in params
// for each placeholder in it.
void addRows(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
             const QString &orderBy, const QString &where, const Params &params)
{
    const Rows rows = MainDb().query(QStringLiteral("select ") + SqlName(nameField) + QStringLiteral(", ")
                                         + SqlName(codeField) + QStringLiteral(" from ") + SqlName(table)
                                         + QLatin1Char(' ') + where + orderClause(orderBy),
                                     params);
    // Column 0 is the name shown and column 1 the code kept, as the select lists them.
    for (const Row &r : rows)
        AddCodedItem(combo, r.text(0), r.text(1));
}

// Entries added here carry no code, so GetCxComboCode returns "" for them.
void addPlainRows(QComboBox *combo, const QString &table, const QString &field, const QString &orderBy)
{
    const Rows rows = MainDb().query(QStringLiteral("select ") + SqlName(field) + QStringLiteral(" from ")
                                     + SqlName(table) + orderClause(orderBy));
    for (const Row &r : rows)
        combo->addItem(r.text(0));
}

} // namespace

void AddCodedItem(QComboBox *combo, const QString &text, const QString &code)
{
    // The code travels in the entry's user data, wrapped in TMyObject so that it can be told from
    // other data when read back.
    combo->addItem(text, QVariant::fromValue(TMyObject{code}));
}

QString GetCxComboCode(QComboBox *combo, int index)
{
    // An index outside the list, such as the -1 of an empty selection, gives an invalid variant
    // and so "", the same as an entry without a code.
    const QVariant v = combo->itemData(index);
    return v.canConvert<TMyObject>() ? v.value<TMyObject>().comboS : QString();
}

QString GetComboCode(QComboBox *combo, int index) { return GetCxComboCode(combo, index); }

void FillAdminCombo(QComboBox *combo, const QString &allText)
{
    combo->clear();
    // This goes by the role alone: another operator gets no such entry even with own scope off,
    // though he then sees all enabled operators.
    if (!allText.isEmpty() && CurRoleSn == AdminRoleSn)
        AddCodedItem(combo, allText, QStringLiteral("-1"));
    // Under own scope the list is cut to the row with the current operator's own code.
    if (ownScope())
        addRows(combo, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                QStringLiteral("id"), QStringLiteral("where a_jyt = 0 and a_sn = ?"), {CurAdminSn});
    else
        addRows(combo, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                QStringLiteral("id"), QStringLiteral("where a_jyt = 0"), {});
}

// The where text and its values grow together, step by step, and are handed to addRows at the end.
void FillUserCombo(QComboBox *combo, const QString &flagField, const QString &allText)
{
    combo->clear();
    // This is the exact opposite of ownScope(), so unlike in FillAdminCombo the entry is also
    // offered to other roles while own scope is off.
    if (!allText.isEmpty() && (CurRoleSn == AdminRoleSn || !IsTrue(OwnScopeOn)))
        AddCodedItem(combo, allText, QStringLiteral("-1"));
    QString where = QStringLiteral("where u_jy = 0");
    Params params;
    // A column name cannot be bound as a value, so it goes through SqlName instead.
    if (!flagField.isEmpty())
        where += QStringLiteral(" and ") + SqlName(flagField) + QStringLiteral(" <> 0");
    // Under own scope, staff stay listed when their ck_sn is '-1' or belongs to a jxc_ckxx row
    // whose ck_asn matches the operator's code. The escape character named here has to be the one
    // LikeContains writes.
    if (ownScope()) {
        where += QStringLiteral(
            " and (ck_sn = '-1' or ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'))");
        // Added only together with its placeholder; a value without one would not fit the
        // statement.
        params << LikeContains(CurAdminSn);
    }
    addRows(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
            where, params);
}

void FillComboFromTable(QComboBox *combo, const QString &table, const QString &field, const QString &orderBy,
                        const QString &addBlank, const QString &extraItem)
{
    combo->clear();
    // Only the exact text "1" asks for the blank entry; any other value means none.
    if (addBlank == QLatin1String("1"))
        combo->addItem(QString());
    if (!extraItem.isEmpty())
        combo->addItem(extraItem);
    addPlainRows(combo, table, field, orderBy);
}

void FillCxComboFromTable(QComboBox *combo, const QString &table, const QString &field, const QString &orderBy,
                          const QString &addBlank, const QString &extraItem)
{
    combo->clear();
    // The order of these two steps is the only difference from FillComboFromTable, and it matters
    // to callers that select by index.
    if (!extraItem.isEmpty())
        combo->addItem(extraItem);
    if (addBlank == QLatin1String("1"))
        combo->addItem(QString());
    addPlainRows(combo, table, field, orderBy);
}

void FillCxComboWithCodes(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                          const QString &orderBy, const QString &allText)
{
    combo->clear();
    if (!allText.isEmpty())
        AddCodedItem(combo, allText, QStringLiteral("-1"));
    // The empty where reads the whole table, disabled records included if it has such.
    addRows(combo, table, nameField, codeField, orderBy, {}, {});
}

void FillCxComboWithCodesWhere(QComboBox *combo, const QString &table, const QString &nameField,
                               const QString &codeField, const QString &orderBy, const QString &where,
                               const Params &params, const QString &extraText)
{
    combo->clear();
    addRows(combo, table, nameField, codeField, orderBy, where, params);
    // The extra entry depends on the where: an unfiltered list never gets it, even when extraText
    // is given.
    if (!where.isEmpty() && !extraText.isEmpty())
        AddCodedItem(combo, extraText, QStringLiteral("-1"));
}

void FillCxComboWithCodesWhereFirst(QComboBox *combo, const QString &table, const QString &nameField,
                                    const QString &codeField, const QString &orderBy, const QString &where,
                                    const Params &params, const QString &allText)
{
    combo->clear();
    // Here the extra entry comes first and does not depend on the where, unlike in
    // FillCxComboWithCodesWhere.
    if (!allText.isEmpty())
        AddCodedItem(combo, allText, QStringLiteral("-1"));
    addRows(combo, table, nameField, codeField, orderBy, where, params);
}

void FillComboWithCodes(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                        const QString &orderBy)
{
    combo->clear();
    addRows(combo, table, nameField, codeField, orderBy, {}, {});
}

void FillWarehouseCombo(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                        const QString &orderBy, const QString &where, const Params &params, const QString &allText)
{
    combo->clear();
    // Any other text is dropped without notice, and the list then holds only the rows.
    if (allText == QStringLiteral("所有仓库"))
        AddCodedItem(combo, allText, QStringLiteral("-1"));
    addRows(combo, table, nameField, codeField, orderBy, where, params);
}

void FillSettleModeCombo(QComboBox *combo, const QString &side)
{
    combo->clear();
    AddCodedItem(combo, QStringLiteral("按实付款结算"), QStringLiteral("1"));
    // A side other than "cg" or "xs" leaves the single entry with code "1". Both sides use code
    // "2", so a reader of the code must know the side as well.
    if (side == QLatin1String("cg"))
        AddCodedItem(combo, QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    else if (side == QLatin1String("xs"))
        AddCodedItem(combo, QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}
