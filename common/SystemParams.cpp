// Loading of the settings tables into the settings globals.
#include "common/SystemParams.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/AppSettings.h"

#include <QHash>

// Holds the program's settings as globals and fills them from the database's settings tables.
// LoadSystemParams runs the steps in a fixed order: read the columns through the two Setting
// tables, correct out-of-range values, read the operator's rights, and only then choose the report
// templates that depend on both. Raw column texts are also kept in a hash, which SystemParamText
// reads. Some loaders catch their errors and leave earlier values standing, while others let them
// pass and end the load. ClearSystemParams empties the globals and the hash again.
QString CompanyName, CompanyTele, CompanyContact, CompanyAddress, CompanyShortName, CompanyNote;

QString PurchasePriceSource, SalePriceSource, AllowEditSalePrice, AllowNegativeStock, UseOriginalBillNo, AutoGoodsCode,
    SearchOnEnter, ReturnOnlySupplierGoods, ReturnOnlySoldGoods, AuditOnSave, CashBankOn, PosPayDecimals,
    PosHeldTodayOnly, PosAllowPriceEdit, BillDateDefault, PrintLineOrder, WarnLowPrepayment, AllowEditSaleCost,
    CurrencySymbol, CustomerDisplayBaud, PurchaseOrderLinkOn, UseFixedCost, ChooseSalePrintStyle,
    ChoosePurchasePrintStyle, WholesalePricesOn, SaleDateWithTime, SaleFixedLines, PurchaseFixedLines,
    NoPrintBeforeSave, AutoPrintPurchase, AutoPrintSale, DoubleClickSelect, BarcodeMethod, TotalDecimalsOn,
    TotalDecimals, InvoicesOn, TaxOn, GoodsIssueOn, GoodsReceiptOn, RetailPriceOn, AutoSmsOn, DefaultTaxRate,
    TransferPriceSource, DiscountOn, MinSaleDiscount, ScanAccumulate, PurchasePaidDefault, SalePaidDefault, OwnScopeOn,
    WarehouseBindingOn, BillPaymentOn, BillCollectionOn, DifferenceBalanceMode, SettleModeDefault, ShowCustomerHistory,
    ShowSupplierHistory, ShowSummaryDifference, MobilePayOn, MerchantId, MerchantKey, CostMethod, SyncCostOnAudit;
int AmountDecimals = 0;
int QtyDecimals = 0;
// 0 means not read yet, which LoginFontSize tests; a loaded size already has 8 added.
int UiFontSize = 0;

// The rights are false until LoadSystemParams has asked for them, so prices count as hidden before
// that.
bool RightSeeCost = false;
bool RightChangeBillDate = false;
bool RightSeeSalePrice = false;
bool RightEditSaleCost = false;

QString SaleBillReport, SaleReturnBillReport, TransferBillReport, PurchaseBillReport, PurchaseReturnBillReport;
QString MemberDayActive, MailDue, MailPassword;

int BackupIntervalHours = 0;
QString BackupAuto, BackupOnExit;

QString PointsRule, MoneyPerPoint, ReferrerPointsOn, ReferrerPointsDivisor, ReferralReward, MultiPointsFactor,
    MultiPointsFrom, MultiPointsTo, CarryRemainder, GiftRedeemRule, BirthdayPointsMode, BirthdayPointsFactor,
    BirthdayPointsDays, MemberDayMode, MemberDayFrom, MemberDayTo, MemberDayMonthFrom, MemberDayMonthTo,
    MemberDayDiscount;

QString SmsSign, SmsUser, SmsPassword, SmsTopupTemplate, SmsSpendTemplate;

namespace {

// How loadXtcs turns the column's text into the global. Text and Baud write through the text
// pointer, Integer and FontSize through the integer pointer.
enum class Kind { Text, Integer, FontSize, Baud };

// One row links a column to one global. Exactly one of the two pointers is set, and it must be the
// one its kind writes through, since the loader does not test it.
struct Setting {
    // Written in lower case: loadXtcs uses it unchanged as the key of loadedTexts, while
    // SystemParamText lower-cases the name it looks up.
    const char *column;
    QString *text = nullptr;
    int *integer = nullptr;
    Kind kind = Kind::Text;
};

// jxc_xtcs in load order: a database that is not yet upgraded stops the load at its
// first missing column, so the order decides what such a database still loads.
const Setting xtcsSettings[] = {
    {"cs_cgdj", &PurchasePriceSource},
    {"cs_xsdj", &SalePriceSource},
    {"cs_xgdj", &AllowEditSalePrice},
    {"cs_kc", &AllowNegativeStock},
    {"cs_ysdh", &UseOriginalBillNo},
    {"cs_spbh", &AutoGoodsCode},
    {"cs_hcj", &SearchOnEnter},
    {"cs_ct", &ReturnOnlySupplierGoods},
    {"cs_xt", &ReturnOnlySoldGoods},
    {"cs_shdj", &AuditOnSave},
    {"cs_xjyh", &CashBankOn},
    {"cs_posfkws", &PosPayDecimals},
    {"cs_poshooktoday", &PosHeldTodayOnly},
    {"cs_posdj", &PosAllowPriceEdit},
    {"cs_djrq", &BillDateDefault},
    {"cs_dysx", &PrintLineOrder},
    {"cs_cs001", &WarnLowPrepayment},
    {"cs_cs002", &AllowEditSaleCost},
    {"cs_hbfh", &CurrencySymbol},
    {"cs_cs004", &CustomerDisplayBaud, nullptr, Kind::Baud},
    {"cs_cs007", &PurchaseOrderLinkOn},
    {"cs_cs009", &UseFixedCost},
    {"cs_cs010", &ChooseSalePrintStyle},
    {"cs_cs011", &ChoosePurchasePrintStyle},
    {"cs_cs013", &WholesalePricesOn},
    {"cs_cs014", &SaleDateWithTime},
    {"cs_cs005", &SaleFixedLines},
    {"cs_cs006", &PurchaseFixedLines},
    {"cs_bcqdy", &NoPrintBeforeSave},
    {"cs_cs016", &AutoPrintPurchase},
    {"cs_djzddy", &AutoPrintSale},
    {"cs_tmzdsc", &DoubleClickSelect},
    {"cs_tmscff", &BarcodeMethod},
    {"cs_zjews", &TotalDecimalsOn},
    {"cs_jews", &TotalDecimals},
    {"cs_xsws", nullptr, &AmountDecimals, Kind::Integer},
    {"cs_cbjs", nullptr, &QtyDecimals, Kind::Integer},
    {"cs_kp", &InvoicesOn},
    {"cs_hs", &TaxOn},
    {"cs_spck", &GoodsIssueOn},
    {"cs_sprk", &GoodsReceiptOn},
    {"cs_lsj", &RetailPriceOn},
    {"cs_sms", &AutoSmsOn},
    {"cs_tax", &DefaultTaxRate},
    {"cs_dbdj", &TransferPriceSource},
    {"cs_jhzk", &DiscountOn},
    {"cs_zdzk", &MinSaleDiscount},
    {"cs_possk", &ScanAccumulate},
    {"cs_cgje", &PurchasePaidDefault},
    {"cs_xsje", &SalePaidDefault},
    {"cs_shtc", &OwnScopeOn},
    {"cs_cgyh", &WarehouseBindingOn},
    {"cs_barunique", &BillPaymentOn},
    {"cs_zerocost", &BillCollectionOn},
    {"cs_xsjgts", &DifferenceBalanceMode},
    {"cs_activatets", &SettleModeDefault},
    {"cs_activate", &ShowCustomerHistory},
    {"cs_employ", &ShowSupplierHistory},
    {"cs_cs031", nullptr, &UiFontSize, Kind::FontSize},
    {"cs_cs023", &ShowSummaryDifference},
    {"cs_wxzf", &MobilePayOn},
    {"cs_mchid", &MerchantId},
    {"cs_key", &MerchantKey},
    {"cs_cs032", &CostMethod},
    {"cs_cs027", &SyncCostOnAudit},
};

// Every entry is a text setting: loadPoints and ClearSystemParams use the text pointer without
// looking at kind. The order matters here as well, as loading stops at the first missing column.
const Setting jfszSettings[] = {
    {"jf_jfgz", &PointsRule},           {"jf_mfje", &MoneyPerPoint},
    {"jf_djjf", &ReferrerPointsOn},     {"jf_jsrjf", &ReferrerPointsDivisor},
    {"jf_jsrjl", &ReferralReward},      {"jf_dbjf", &MultiPointsFactor},
    {"jf_dbrq1", &MultiPointsFrom},     {"jf_dbrq2", &MultiPointsTo},
    {"jf_yelj", &CarryRemainder},       {"jf_icktype", &GiftRedeemRule},
    {"jf_srjflx", &BirthdayPointsMode}, {"jf_srjfbs", &BirthdayPointsFactor},
    {"jf_srjfts", &BirthdayPointsDays}, {"jf_hyr", &MemberDayMode},
    {"jf_hyr1", &MemberDayFrom},        {"jf_hyr2", &MemberDayTo},
    {"jf_hyrmy1", &MemberDayMonthFrom}, {"jf_hyrmy2", &MemberDayMonthTo},
    {"jf_hyrzk", &MemberDayDiscount},
};

// Raw texts of the settings columns reached by the last load, by column name.
QHash<QString, QString> &loadedTexts()
{
    // Built at the first call. A load overwrites entries one by one and does not empty the hash;
    // only ClearSystemParams does.
    static QHash<QString, QString> texts;
    return texts;
}

int integerOf(const QString &text)
{
    bool ok = false;
    // Read as a double so that a decimal text works too: "2.00" gives 2 and "2.9" is cut to 2.
    // Empty or other text gives 0.
    const double v = text.toDouble(&ok);
    return ok ? static_cast<int>(v) : 0;
}

// The first row of a settings table, or none; the column list tells a missing column
// from a NULL one even when the table has no row.
struct FirstRow {
    QStringList columns;
    std::optional<Row> row;
    bool has(const QString &c) const { return columns.contains(c, Qt::CaseInsensitive); }
    QString text(const QString &c) const { return row ? row->text(c) : QString(); }
};

FirstRow firstRow(Database &db, const QString &table)
{
    FirstRow r;
    // A missing table is an exception, an empty one is not. loadXtcs and loadPoints catch it and
    // the load goes on; from loadCompany and loadBackup it reaches the caller of LoadSystemParams.
    if (!db.tableExists(table))
        throw DatabaseError(QStringLiteral("no such table: ") + table, db.path());
    r.columns = db.columns(table);
    // The table name is one of our constants.
    r.row = db.one(QStringLiteral("select * from ") + table + QStringLiteral(" order by id limit 1"));
    return r;
}

void loadCompany(Database &db)
{
    // With an empty table the company globals all become empty rather than keeping the previous
    // values.
    const auto r = firstRow(db, QStringLiteral("jxc_company"));
    CompanyName = r.text(QStringLiteral("c_name"));
    CompanyTele = r.text(QStringLiteral("c_tele"));
    CompanyContact = r.text(QStringLiteral("c_lxr"));
    CompanyAddress = r.text(QStringLiteral("c_address"));
    CompanyShortName = r.text(QStringLiteral("c_jc"));
    CompanyNote = r.text(QStringLiteral("c_note"));
}

void loadXtcs(Database &db)
{
    // An error leaves the settings not yet reached at their old values, and LoadSystemParams
    // carries on with them.
    try {
        const auto r = firstRow(db, QStringLiteral("jxc_xtcs"));
        for (const auto &s : xtcsSettings) {
            const QString column = QString::fromLatin1(s.column);
            if (!r.has(column))
                return; // not upgraded yet: the rest keep their old values
            const QString text = r.text(column);
            // Kept before conversion: for cs_cs004 = "0" SystemParamText answers "0" while
            // CustomerDisplayBaud holds "2400".
            loadedTexts().insert(column, text);
            switch (s.kind) {
            case Kind::Text:
                *s.text = text;
                break;
            case Kind::Integer:
                *s.integer = integerOf(text);
                break;
            // The column holds the step above size 8: "2" gives 10, and an empty text gives 8.
            case Kind::FontSize:
                *s.integer = integerOf(text) + 8;
                break;
            // Only "0" selects 2400; an empty text gives 9600 like everything else.
            case Kind::Baud:
                *s.text = text == QLatin1String("0") ? QStringLiteral("2400") : QStringLiteral("9600");
                break;
            }
        }
    } catch (const std::exception &) {
    }
}

void applyClamps()
{
    if (MinSaleDiscount.isEmpty())
        MinSaleDiscount = QStringLiteral("0");
    bool ok = false;
    // An empty or non-numeric text fails toInt and is treated like an out-of-range one: it becomes
    // "2".
    const int total = TotalDecimals.toInt(&ok);
    if (!ok || total < 0 || total > 8)
        TotalDecimals = QStringLiteral("2");
    // Has to come before TotalDecimals takes over this value below.
    if (AmountDecimals < 0 || AmountDecimals > 8)
        AmountDecimals = 2;
    if (QtyDecimals < 0 || QtyDecimals > 8)
        QtyDecimals = 2;
    // With the separate total setting off, totals follow the amounts. If AmountDecimals was loaded
    // as 9, it has become 2 above and TotalDecimals becomes "2".
    if (!IsTrue(TotalDecimalsOn))
        TotalDecimals = QString::number(AmountDecimals);
    if (BillDateDefault.isEmpty())
        BillDateDefault = QStringLiteral("0");
}

// Picks the report files from RetailPriceOn, TransferPriceSource and the two price rights, so
// these must be set before the call.
void chooseTemplates()
{
    SaleBillReport = QStringLiteral("spxs.fr3");
    SaleReturnBillReport = QStringLiteral("xsth.fr3");
    if (IsTrue(RetailPriceOn)) {
        SaleBillReport = QStringLiteral("spxs2.fr3");
        SaleReturnBillReport = QStringLiteral("xsth2.fr3");
    }
    TransferBillReport =
        TransferPriceSource == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
    PurchaseBillReport = RightSeeCost ? QStringLiteral("cgjh.fr3") : QStringLiteral("cgjh2.fr3");
    PurchaseReturnBillReport = RightSeeCost ? QStringLiteral("cgth.fr3") : QStringLiteral("cgth2.fr3");
    // Comes last on purpose: without the right to see sale prices this choice replaces the retail
    // variant set above.
    if (!RightSeeSalePrice) {
        SaleBillReport = QStringLiteral("spxs4.fr3");
        SaleReturnBillReport = QStringLiteral("xsth4.fr3");
    }
}

void loadBackup(Database &db)
{
    // Set before the table is read, so both switches are off when it has no row.
    // BackupIntervalHours is not touched in that case.
    BackupOnExit = QStringLiteral("0");
    BackupAuto = QStringLiteral("0");
    const auto r = firstRow(db, QStringLiteral("jxc_backup"));
    if (!r.row)
        return;
    BackupIntervalHours = integerOf(r.text(QStringLiteral("back_sj")));
    const QString autoText = r.text(QStringLiteral("back_auto"));
    // Any text that IsTrue accepts becomes "1", so other code can compare with "1". A false value
    // stays as stored, which may be "0", "False" or empty.
    BackupAuto = IsTrue(autoText) ? QStringLiteral("1") : autoText;
    const QString exitText = r.text(QStringLiteral("back_exit"));
    BackupOnExit = IsTrue(exitText) ? QStringLiteral("1") : exitText;
}

void loadPoints(Database &db, const QDate &today)
{
    try {
        // Cleared first, because below it is only ever set to "1"; otherwise yesterday's member
        // day would remain.
        MemberDayActive.clear();
        const auto r = firstRow(db, QStringLiteral("jxc_jfsz"));
        // Stores the columns of the whole table, not just those in jfszSettings, and does so
        // before the loop below can stop at a missing one.
        for (const auto &c : r.columns)
            loadedTexts().insert(c.toLower(), r.text(c));
        for (const auto &s : jfszSettings) {
            const QString column = QString::fromLatin1(s.column);
            // Returning here also skips the member-day check and LoadSmsParams, so their globals
            // stay as they are at this point.
            if (!r.has(column))
                return;
            *s.text = r.text(column);
        }
        if (MemberDayMode == QLatin1String("1")) {
            // Compared as text, so the stored days need two digits: "05" lies between "01" and
            // "10", but a bound written "5" would sort after "10". Both ends are included, and a
            // range such as "25" to "05" matches no day.
            const QString day = today.toString(QStringLiteral("dd"));
            if (MemberDayMonthFrom <= day && day <= MemberDayMonthTo)
                MemberDayActive = QStringLiteral("1");
        } else if (MemberDayMode == QLatin1String("2")) {
            // Dates in this form sort as text in calendar order, so the bounds must be stored the
            // same way.
            const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
            if (MemberDayFrom <= day && day <= MemberDayTo)
                MemberDayActive = QStringLiteral("1");
        }
        // Called inside the try block, so an error while reading the SMS settings does not stop
        // the load.
        LoadSmsParams(db);
    } catch (const std::exception &) {
    }
}

// Secrets stored sealed; a value an older version stored in clear is read as it is.
QString openedSecret(const QString &stored)
{
    // The prefix alone decides, so passing an already opened value through again returns it
    // unchanged unless it starts with "sealed:".
    return stored.startsWith(QLatin1String("sealed:")) ? AppSettings::openSecret(stored) : stored;
}

void loadMail(Database &db, const QDate &today)
{
    // Both are reset outside the try block, so a missing row or a failed read means no mail due
    // and no password.
    MailDue = QStringLiteral("0");
    MailPassword.clear();
    try {
        const auto row = db.one(QStringLiteral("select e_send, e_date, e_sqpwd from jxc_email order by id limit 1"));
        if (row)
            MailPassword = openedSecret(row->text(QStringLiteral("e_sqpwd")));
        // Due when sending is on and e_date lies before today: the same day is not due again,
        // while an empty date sorts before any date and is due.
        if (row && IsTrue(row->text(QStringLiteral("e_send")))
            && row->text(QStringLiteral("e_date")) < today.toString(QStringLiteral("yyyy-MM-dd")))
            MailDue = QStringLiteral("1");
    } catch (const std::exception &) {
    }
}

} // namespace

void LoadSystemParams() { LoadSystemParams(MainDb(), QDate::currentDate()); }

// The order is part of the result: the rights and the corrected settings must be in place before
// chooseTemplates. today is passed in, so the member-day and mail checks can be run for a given
// date.
void LoadSystemParams(Database &db, const QDate &today)
{
    CurAccountSetName = QStringLiteral("Storlane");
    loadCompany(db);
    loadXtcs(db);
    // If loadXtcs stopped before cs_key, this is still the opened value of the earlier load, which
    // openedSecret hands back as it is.
    MerchantKey = openedSecret(MerchantKey);
    applyClamps();
    RightSeeCost = HasRight(db, QStringLiteral("qtcz"), 7);
    RightChangeBillDate = HasRight(db, QStringLiteral("qtcz"), 8);
    RightSeeSalePrice = HasRight(db, QStringLiteral("qtcz"), 9);
    RightEditSaleCost = HasRight(db, QStringLiteral("xsgl"), 15);
    chooseTemplates();
    loadBackup(db);
    loadPoints(db, today);
    loadMail(db, today);
}

void LoadSmsParams() { LoadSmsParams(MainDb()); }

// Can also be called alone to reread the SMS settings. It catches nothing, so a caller other than
// loadPoints gets the database error. Without a row all five globals become empty, and
// automaticSmsMayBeDue then answers false.
void LoadSmsParams(Database &db)
{
    const auto row = db.one(QStringLiteral(
        "select sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote from jxc_smscs order by id limit 1"));
    SmsSign = row ? row->text(QStringLiteral("sms_sign")) : QString();
    SmsUser = row ? row->text(QStringLiteral("sms_user")) : QString();
    // Stored sealed; a value written before sealing was introduced is read as it is.
    const QString stored = row ? row->text(QStringLiteral("sms_pwd")) : QString();
    SmsPassword = stored.startsWith(QLatin1String("sealed:")) ? AppSettings::openSecret(stored) : stored;
    SmsTopupTemplate = row ? row->text(QStringLiteral("sms_cznote")) : QString();
    SmsSpendTemplate = row ? row->text(QStringLiteral("sms_xfnote")) : QString();
}

// Gives the stored text, not the corrected global; a column that was not loaded gives an empty
// string.
QString SystemParamText(const QString &column) { return loadedTexts().value(column.toLower()); }

bool IsTrue(const QString &flag)
{
    // Everything but these three counts as true, and case matters: "False" is false, "false" is
    // not.
    return !(flag.isEmpty() || flag == QLatin1String("0") || flag == QLatin1String("False"));
}

bool CanSeePrice(const QString &flag, const QString &side)
{
    // Unlike in IsTrue, an empty flag counts as on here, so a price without a flag depends on the
    // rights alone.
    bool on = !(flag == QLatin1String("0") || flag == QLatin1String("False"));
    // "all" needs both rights, "cj" the cost right and "xs" the sale price right; with any other
    // side only the flag decides.
    if (side == QLatin1String("all"))
        on = on && RightSeeCost && RightSeeSalePrice;
    else if (side == QLatin1String("cj"))
        on = on && RightSeeCost;
    else if (side == QLatin1String("xs"))
        on = on && RightSeeSalePrice;
    return on;
}

int LoginFontSize()
{
    // Reads the one column itself, so the size is available before LoadSystemParams has run. The
    // result is kept, and later calls do not query again.
    if (UiFontSize == 0) {
        try {
            QString text = MainDb().text(QStringLiteral("select cs_cs031 from jxc_xtcs order by id limit 1"));
            if (text.isEmpty())
                text = QStringLiteral("0");
            bool ok = false;
            const int v = text.toInt(&ok);
            UiFontSize = ok ? v + 8 : 8;
        } catch (const std::exception &) {
            // The fallback is kept as well: after a failed read the size stays 8 until a load or
            // ClearSystemParams changes it.
            UiFontSize = 8;
        }
    }
    return UiFontSize;
}

void ClearSystemParams()
{
    // Lists the text globals that neither Setting table points to. A new one has to be added here,
    // or its value survives the clearing; those in the tables are covered by the loops below.
    for (QString *s : {&CompanyName,
                       &CompanyTele,
                       &CompanyContact,
                       &CompanyAddress,
                       &CompanyShortName,
                       &CompanyNote,
                       &SaleBillReport,
                       &SaleReturnBillReport,
                       &TransferBillReport,
                       &PurchaseBillReport,
                       &PurchaseReturnBillReport,
                       &MemberDayActive,
                       &MailDue,
                       &MailPassword,
                       &BackupAuto,
                       &BackupOnExit,
                       &SmsSign,
                       &SmsUser,
                       &SmsPassword,
                       &SmsTopupTemplate,
                       &SmsSpendTemplate})
        s->clear();
    // Entries for numbers have no text pointer; their globals are reset below.
    for (const auto &s : xtcsSettings)
        if (s.text)
            s.text->clear();
    for (const auto &s : jfszSettings)
        s.text->clear();
    // Setting UiFontSize to 0 also makes the next LoginFontSize call read the database again.
    AmountDecimals = QtyDecimals = UiFontSize = BackupIntervalHours = 0;
    RightSeeCost = RightChangeBillDate = RightSeeSalePrice = RightEditSaleCost = false;
    loadedTexts().clear();
}
