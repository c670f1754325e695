// The sales query's advanced search and its customer pick dialog.
#include "sales/TF_Xsth_Search.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/WindowRegistry.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// Opens a modal customer list for the advanced search and hands it the text field that tkh shares
// with the base's tpartner. The picker gives its columns, search fields and name field to the base
// class, and openList supplies the rows. F9 and its button both run btnModiClick, which ends by
// loading the list again.
TF_Xsth_Search::TF_Xsth_Search(QWidget *parent) : QuerySearch(QStringLiteral("客户名称："), parent), tkh(tpartner) {}

void TF_Xsth_Search::pickPartner()
{
    TF_Xsth_Search_KhSele picker(tkh, this);
    placePicker(&picker);
    picker.exec();
}

TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QLineEdit *target, QWidget *parent)
    : PartnerSearchPick(
        {.title = QStringLiteral("选择客户"),
         .searchCaption = QStringLiteral("查找客户(F2)："),
         .queryName = QStringLiteral("Q_Khxx"),
         .columns = {{QStringLiteral("kh_sn"), QStringLiteral("客户编号")},
                     {QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                     {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
                     {QStringLiteral("kh_address"), QStringLiteral("联系地址")}},
         .searchFields = {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                          QStringLiteral("kh_tele"), QStringLiteral("kh_lxr"), QStringLiteral("kh_address")},
         .nameField = QStringLiteral("kh_name")},
        target, parent)
{
    ListKit::countAndSumFooters(*grid, QStringLiteral("kh_sn"), {});
    btnModi = makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    // Index count() - 1 puts the button before the row's last item: with three items it goes in at
    // 2 and the old third one moves behind it.
    buttons->insertWidget(buttons->count() - 1, btnModi);
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
}

void TF_Xsth_Search_KhSele::openList()
{
    // The customer edit dialog belongs to the master data; without it "修改(F9)" is hidden.
    btnModi->setVisible(WindowRegistry::hasWindow(QStringLiteral("Khgl_Modi")));
    SharedQuery *q = grid->query();
    // coalesce reads a null kh_forbid as 0, so a customer without any mark stays listed.
    q->setSQL(QStringLiteral("select * from jxc_khxx where coalesce(kh_forbid, 0) = 0 order by id"));
    q->open();
}

void TF_Xsth_Search_KhSele::btnModiClick()
{
    // F9 calls this method even while the button is hidden, so the hidden state is tested here
    // too, along with an empty list or no current row.
    if (btnModi->isHidden() || grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
        return;
    // The edit dialog reads the current row of the shared customer list.
    if (auto *edit = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("Khgl_Modi"), this)))
        edit->exec();
    openList();
}
