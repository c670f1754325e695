// The settings of the database, copied into process-wide globals by LoadSystemParams
// so that windows and postings test a setting without a query. Values are the text
// form of the stored column ("True"/"False" for yes/no columns, digits for integers,
// "" for NULL) unless marked integer. Test a switch held as text with IsTrue only.
#pragma once
#include <QDate>
#include <QString>

class Database;

// Company (jxc_company).
extern QString CompanyName;      // c_name, printed on documents and reports
extern QString CompanyTele;      // c_tele
extern QString CompanyContact;   // c_lxr
extern QString CompanyAddress;   // c_address
extern QString CompanyShortName; // c_jc, shown in captions
extern QString CompanyNote;      // c_note

// System parameters (jxc_xtcs), in load order.
extern QString PurchasePriceSource;      // cs_cgdj: 0 average, 1 latest, 2 preset purchase price
extern QString SalePriceSource;          // cs_xsdj: 0 preset sale price, 1 the customer's last price
extern QString AllowEditSalePrice;       // cs_xgdj
extern QString AllowNegativeStock;       // cs_kc: goods may be issued at zero stock
extern QString UseOriginalBillNo;        // cs_ysdh
extern QString AutoGoodsCode;            // cs_spbh: new goods codes from GetNextGoodsSn
extern QString SearchOnEnter;            // cs_hcj
extern QString ReturnOnlySupplierGoods;  // cs_ct
extern QString ReturnOnlySoldGoods;      // cs_xt
extern QString AuditOnSave;              // cs_shdj: documents are audited when saved
extern QString CashBankOn;               // cs_xjyh
extern QString PosPayDecimals;           // cs_posfkws
extern QString PosHeldTodayOnly;         // cs_poshooktoday
extern QString PosAllowPriceEdit;        // cs_posdj
extern QString BillDateDefault;          // cs_djrq: 0 today, 1 the previous document's date
extern QString PrintLineOrder;           // cs_dysx: 0 entry, 1 code, 2 name, 3 category
extern QString WarnLowPrepayment;        // cs_cs001
extern QString AllowEditSaleCost;        // cs_cs002
extern QString CurrencySymbol;           // cs_hbfh
extern QString CustomerDisplayBaud;      // cs_cs004: "2400" when the column is "0", else "9600"
extern QString PurchaseOrderLinkOn;      // cs_cs007
extern QString UseFixedCost;             // cs_cs009
extern QString ChooseSalePrintStyle;     // cs_cs010
extern QString ChoosePurchasePrintStyle; // cs_cs011
extern QString WholesalePricesOn;        // cs_cs013
extern QString SaleDateWithTime;         // cs_cs014
extern QString SaleFixedLines;           // cs_cs005 (0 = not fixed)
extern QString PurchaseFixedLines;       // cs_cs006 (0 = not fixed)
extern QString NoPrintBeforeSave;        // cs_bcqdy
extern QString AutoPrintPurchase;        // cs_cs016
extern QString AutoPrintSale;            // cs_djzddy
extern QString DoubleClickSelect;        // cs_tmzdsc
extern QString BarcodeMethod;            // cs_tmscff: "0" code, "1" prefix + code, other: leave alone
extern QString TotalDecimalsOn;          // cs_zjews
extern QString TotalDecimals;            // cs_jews, "0".."8"
extern int AmountDecimals;               // cs_xsws, 0..8: amounts and prices
extern int QtyDecimals;                  // cs_cbjs, 0..8: quantities
extern QString InvoicesOn;               // cs_kp
extern QString TaxOn;                    // cs_hs
extern QString GoodsIssueOn;             // cs_spck
extern QString GoodsReceiptOn;           // cs_sprk
extern QString RetailPriceOn;            // cs_lsj
extern QString AutoSmsOn;                // cs_sms
extern QString DefaultTaxRate;           // cs_tax, percent
extern QString TransferPriceSource;      // cs_dbdj: 0 average cost, 1 sale price, 2 purchase price
extern QString DiscountOn;               // cs_jhzk
extern QString MinSaleDiscount;          // cs_zdzk: lowest discount factor, "0" = no limit
extern QString ScanAccumulate;           // cs_possk
extern QString PurchasePaidDefault;      // cs_cgje: 0 amount due, 1 zero
extern QString SalePaidDefault;          // cs_xsje: 0 amount due, 1 zero
extern QString OwnScopeOn;               // cs_shtc
extern QString WarehouseBindingOn;       // cs_cgyh: "1" = operators work only in their warehouses
extern QString BillPaymentOn;            // cs_barunique
extern QString BillCollectionOn;         // cs_zerocost
extern QString DifferenceBalanceMode;    // cs_xsjgts: 0 spread over lines, 1 on the discount goods
extern QString SettleModeDefault;        // cs_activatets: 0 settle what is paid, 1 rest on account
extern QString ShowCustomerHistory;      // cs_activate
extern QString ShowSupplierHistory;      // cs_employ
extern int UiFontSize;                   // cs_cs031 + 8
extern QString ShowSummaryDifference;    // cs_cs023
extern QString MobilePayOn;              // cs_wxzf
extern QString MerchantId;               // cs_mchid
extern QString MerchantKey;              // cs_key
extern QString CostMethod;               // cs_cs032: 0 moving average, 1 first in, first out
extern QString SyncCostOnAudit;          // cs_cs027

// Derived from the operator's rights at each load.
extern bool RightSeeCost;        // qtcz 7
extern bool RightChangeBillDate; // qtcz 8
extern bool RightSeeSalePrice;   // qtcz 9
extern bool RightEditSaleCost;   // xsgl 15

// Template files (under report/) of the five document kinds whose style varies.
extern QString SaleBillReport;
extern QString SaleReturnBillReport;
extern QString TransferBillReport;
extern QString PurchaseBillReport;
extern QString PurchaseReturnBillReport;

extern QString MemberDayActive; // "1" when today is a member day, else ""
extern QString MailDue;         // "1" when the daily report mail is due, else "0"
extern QString MailPassword;    // e_sqpwd, opened (never shown or logged)

// Backup (jxc_backup).
extern int BackupIntervalHours; // back_sj
extern QString BackupAuto;      // back_auto, "1" when on
extern QString BackupOnExit;    // back_exit, "1" when on

// Points and member days (jxc_jfsz).
extern QString PointsRule;            // jf_jfgz: 0 on top-up, 1 on spending
extern QString MoneyPerPoint;         // jf_mfje: 0 or empty gives no points
extern QString ReferrerPointsOn;      // jf_djjf
extern QString ReferrerPointsDivisor; // jf_jsrjf
extern QString ReferralReward;        // jf_jsrjl
extern QString MultiPointsFactor;     // jf_dbjf (0 = none)
extern QString MultiPointsFrom;       // jf_dbrq1, "yyyy-MM-dd"
extern QString MultiPointsTo;         // jf_dbrq2
extern QString CarryRemainder;        // jf_yelj
extern QString GiftRedeemRule;        // jf_icktype: 0 no limit, 1 daily, 2 weekly, 3 monthly
extern QString BirthdayPointsMode;    // jf_srjflx: 0 on the day, 1 within the days around it
extern QString BirthdayPointsFactor;  // jf_srjfbs (0 = none)
extern QString BirthdayPointsDays;    // jf_srjfts
extern QString MemberDayMode;         // jf_hyr: 0 none, 1 monthly days, 2 one period
extern QString MemberDayFrom;         // jf_hyr1, "yyyy-MM-dd"
extern QString MemberDayTo;           // jf_hyr2
extern QString MemberDayMonthFrom;    // jf_hyrmy1, "01".."31"
extern QString MemberDayMonthTo;      // jf_hyrmy2
extern QString MemberDayDiscount;     // jf_hyrzk (0 = none)

// SMS gateway (jxc_smscs).
extern QString SmsSign;
extern QString SmsUser;
extern QString SmsPassword; // deciphered
extern QString SmsTopupTemplate;
extern QString SmsSpendTemplate;

// Loads everything above on the main connection; today is the local date.
void LoadSystemParams();
// The same on a given database and for a given day (tests).
void LoadSystemParams(Database &db, const QDate &today);
void LoadSmsParams();
void LoadSmsParams(Database &db);

// The loaded text of a settings column by its name ("cs_shdj", "jf_mfje", ...), for
// the places that name the column; "" when the column was not loaded.
QString SystemParamText(const QString &column);

// On unless the text is "", "0" or "False" (exactly: "false" counts as on).
bool IsTrue(const QString &flag);
// A feature flag together with the price rights; an empty flag counts as on here.
// Side "all" needs both rights, "cj" the cost right, "xs" the sale-price right.
bool CanSeePrice(const QString &flag, const QString &side);
// The configured font size (UiFontSize) for the sign-in window, which opens before any
// load has run: read once from the settings when no load has set it, 8 when unreadable.
int LoginFontSize();

// Every settings global back to its start value (program end, tests).
void ClearSystemParams();
