// The header changer of pending purchase receipts.
#include "purchasing/TF_ModiDateJh.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/Messages.h"
#include "purchasing/PurchaseReceipt.h"
#include "purchasing/TF_Cgjh.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {
void selectText(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    c->setCurrentIndex(i >= 0 ? i : (c->count() ? 0 : -1));
}
} // namespace

TF_ModiDateJh::TF_ModiDateJh(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("修改开单日期"));
    auto *lay = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    gldjh = new QLabel;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comCk2 = new QComboBox;
    comGhs = new QComboBox;
    tfpno = new QLineEdit;
    tfpno->setMaxLength(32);
    tfpje = new QLineEdit;
    comUser = new QComboBox;
    tnote = new QLineEdit;
    comYhzh = new QComboBox;
    tyfje = new QLineEdit;
    tyfje->setReadOnly(true);
    tsfje = new QLineEdit;
    comJsfs = new QComboBox;
    f->addRow(QStringLiteral("单号："), gldjh);
    f->addRow(QStringLiteral("开单日期："), dateCg);
    f->addRow(QStringLiteral("进货仓库："), comCk2);
    f->addRow(QStringLiteral("供货商名称："), comGhs);
    f->addRow(QStringLiteral("发票号码："), tfpno);
    f->addRow(QStringLiteral("发票金额："), tfpje);
    f->addRow(QStringLiteral("经办人："), comUser);
    f->addRow(QStringLiteral("单据备注："), tnote);
    f->addRow(QStringLiteral("付款账户："), comYhzh);
    f->addRow(QStringLiteral("应付金额："), tyfje);
    f->addRow(QStringLiteral("实付金额："), tsfje);
    f->addRow(QStringLiteral("结算方式："), comJsfs);
    lay->addLayout(f);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }));
    b->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    lay->addLayout(b);
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });
    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            dateCgChange();
    });
}

void TF_ModiDateJh::FormActivate()
{
    applyFontSize();
    m_loading = true;
    auto &db = MainDb();
    const Row row = F_DataModule->query(QStringLiteral("Q_Shdj"))->current();
    comJsfs->clear();
    comJsfs->addItem(QStringLiteral("按实付款结算"), QStringLiteral("1"));
    comJsfs->addItem(QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    comYhzh->clear();
    if (db.tableExists(QStringLiteral("jxc_yhzh")))
        for (const auto &r : db.query(QStringLiteral("select yh_sn, yh_name from jxc_yhzh order by id")))
            comYhzh->addItem(r.text(QStringLiteral("yh_name")), r.text(QStringLiteral("yh_sn")));
    comCk2->clear();
    const bool bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    for (const auto &r : db.query(QStringLiteral("select ck_sn, ck_name, ck_asn from jxc_ckxx order by id")))
        if (!bound || r.text(QStringLiteral("ck_asn")).contains(CurAdminSn + QLatin1Char(',')))
            comCk2->addItem(r.text(QStringLiteral("ck_name")), r.text(QStringLiteral("ck_sn")));
    comGhs->clear();
    for (const auto &r : db.query(QStringLiteral("select ghs_sn, ghs_name from jxc_ghsxx where ghs_forbid = 0 order by id")))
        comGhs->addItem(r.text(QStringLiteral("ghs_name")), r.text(QStringLiteral("ghs_sn")));
    comUser->clear();
    for (const auto &r : db.query(QStringLiteral("select u_sn, u_name from jxc_user where u_jy = 0 and u_cg <> 0 order by id")))
        comUser->addItem(r.text(QStringLiteral("u_name")), r.text(QStringLiteral("u_sn")));

    gldjh->setText(row.text(QStringLiteral("j_sn")));
    dateCg->setDate(QDate::fromString(row.text(QStringLiteral("j_jhrq")).left(10), QStringLiteral("yyyy-MM-dd")));
    tfpno->setText(row.text(QStringLiteral("j_fpno")));
    tfpje->setText(row.text(QStringLiteral("j_fpje")));
    tnote->setText(row.text(QStringLiteral("j_note")));
    tyfje->setText(row.text(QStringLiteral("j_yfje")));
    tsfje->setText(row.text(QStringLiteral("j_sfje")));
    selectText(comCk2, row.text(QStringLiteral("ck_name")));
    selectText(comGhs, row.text(QStringLiteral("ghs_name")));
    // A handler no longer listed stays unselected; saving then refuses.
    comUser->setCurrentIndex(comUser->findText(row.text(QStringLiteral("u_name"))));
    comJsfs->setCurrentIndex(std::clamp(int(row.integer(QStringLiteral("j_jsfs"))), 0, 1));
    selectText(comYhzh, row.text(QStringLiteral("j_kmmc")));
    const bool invoices = IsTrue(InvoicesOn);
    tfpno->setVisible(invoices);
    tfpje->setVisible(invoices);
    comYhzh->setVisible(IsTrue(CashBankOn));
    tyfje->setVisible(RightSeeCost);
    tsfje->setVisible(RightSeeCost);
    LoadedBillNo = gldjh->text();
    LoadedBillDate = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    m_loading = false;
}

void TF_ModiDateJh::dateCgChange()
{
    const QString d = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (d == LoadedBillDate) {
        gldjh->setText(LoadedBillNo);
        return;
    }
    if (dateCg->date() > QDate::currentDate()) {
        const QString text = QStringLiteral("您选择的日期：") + d + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
                             + QStringLiteral("大于计算机的当前日期：")
                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("，")
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？");
        if (!Messages::ask(text)) {
            m_loading = true;
            dateCg->setDate(QDate::fromString(LoadedBillDate, QStringLiteral("yyyy-MM-dd")));
            gldjh->setText(LoadedBillNo);
            m_loading = false;
            return;
        }
    }
    gldjh->setText(numberForDate(MainDb(), d));
}

void TF_ModiDateJh::btnSaveClick()
{
    if (comUser->currentIndex() < 0) {
        Messages::error(QStringLiteral("请选择经办人！"));
        return;
    }
    HeaderChange c;
    c.loadedBillNo = LoadedBillNo;
    c.loadedDate = LoadedBillDate;
    c.billNo = gldjh->text();
    c.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.warehouseSn = comCk2->currentData().toString();
    c.supplierSn = comGhs->currentData().toString();
    c.handlerSn = comUser->currentData().toString();
    c.invoiceNo = tfpno->text();
    c.invoiceAmount = tfpje->text().toDouble();
    c.note = tnote->text();
    c.paid = tsfje->text().toDouble();
    c.settlement = std::max(0, comJsfs->currentIndex());
    c.account = comYhzh->currentText();
    const QString number = changePendingHeader(MainDb(), c, currentReceiptSettings());
    gldjh->setText(number);
    if (F_Cgjh) {
        F_Cgjh->btnSearch2Click();
        F_Cgjh->cxGrid2View->locate(QStringLiteral("j_sn"), number);
        F_Cgjh->setShspList();
        F_Cgjh->jsn->setText(numberForDateOverHeaders(MainDb(), F_Cgjh->billDate()));
        F_Cgjh->openGridViewData(F_Cgjh->billNo());
    }
    accept();
}
