// The modify-goods dialog.
#include "masterdata/TF_Spxxgl_Modi.h"

#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsList.h"
#include "masterdata/Pictures.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Edits one stored goods, found by its id, in the form inherited from the add dialog. Activation
// loads the row into the fields, and btnOKClick collects them again, checks them, asks about
// duplicates and writes the result under the same id. The chosen category is shared with the base
// class through references, so both sides see one value. F_Spxxgl_Modi points to the dialog built
// last and is null once that one is destroyed.
TF_Spxxgl_Modi *F_Spxxgl_Modi = nullptr;

TF_Spxxgl_Modi::TF_Spxxgl_Modi(qint64 goodsId, QWidget *parent)
    : TF_Spxxgl_Add(QStringLiteral("spxxgl_modi"), parent), EditGoodsId(goodsId)
{
    F_Spxxgl_Modi = this;
    setWindowTitle(QStringLiteral("修改商品"));
    g_sn->setPlaceholderText(QStringLiteral("可以输入条形码"));
    // Limits on typing only: a longer stored text is shown and saved back whole.
    ListKit::limitTyping(g_sn, 32);
    ListKit::limitTyping(g_sptm, 64);
    ListKit::limitTyping(g_name, 128);
    ListKit::limitTyping(g_sccs, 32);
    ListKit::limitTyping(g_bz, 32);
    // The stock fields and the warehouse panel belong to adding a goods; editing does not offer
    // them.
    lKc->hide();
    g_kc->hide();
    RzPanel_Ck->hide();
    chkTclb = new QCheckBox(QStringLiteral("当前类别采用相同提成"), this);
    m_form->addWidget(chkTclb, 7, 2, 1, 2);
    tree->setCreateEnabled(false);
}

TF_Spxxgl_Modi::~TF_Spxxgl_Modi()
{
    // If a newer dialog has already put itself here, the older one must not wipe the pointer when
    // it goes.
    if (F_Spxxgl_Modi == this)
        F_Spxxgl_Modi = nullptr;
}

void TF_Spxxgl_Modi::FormActivate()
{
    applyFontSize();
    CallerFlag = callerCode();
    panelClass->hide();
    RzPanel_Ck->hide();
    // The lists have to be filled before the row is loaded, because the unit is selected by
    // searching its list.
    fillLists();
    tree->reload();
    tree->selectSecond();
    chkTclb->setChecked(false);
    chkAlert->setChecked(false);

    // The left join still finds a goods whose category is gone; its category name is then empty.
    const auto row = MainDb().one(QStringLiteral("select a.*, b.gc_name as class_name from jxc_goods a "
                                                 "left join jxc_goodsclass b on a.gc_sn = b.gc_sn where a.id = ?"),
                                  {EditGoodsId});
    if (!row)
        return;
    // Both names are references to ChosenClassCid and ChosenClassSn, so this sets the add dialog's
    // chosen category too.
    EditClassCid = int(row->integer(QStringLiteral("gc_cid")));
    EditClassSn = row->text(QStringLiteral("gc_sn"));
    OldGoodsSn = row->text(QStringLiteral("g_sn"));
    g_sn->setText(OldGoodsSn);
    gc_name->setText(row->text(QStringLiteral("class_name")));
    g_name->setText(row->text(QStringLiteral("g_name")));
    g_sptm->setText(row->text(QStringLiteral("g_sptm")));
    comGgxh->setEditText(row->text(QStringLiteral("gg_name")));
    // A stored unit that the unit list no longer holds is still shown and saved as it is.
    const QString unit = row->text(QStringLiteral("dw_name"));
    if (!unit.isEmpty() && ComDw->findText(unit) < 0)
        ComDw->addItem(unit);
    ComDw->setCurrentIndex(ComDw->findText(unit));
    comColor->setEditText(row->text(QStringLiteral("color_name")));
    g_zdkc->setText(row->text(QStringLiteral("g_zdkc")));
    g_jj->setText(row->text(QStringLiteral("g_jj")));
    g_sj->setText(row->text(QStringLiteral("g_sj")));
    g_lsj->setText(row->text(QStringLiteral("g_lsj")));
    g_sccs->setText(row->text(QStringLiteral("g_sccs")));
    g_bz->setText(row->text(QStringLiteral("g_bz")));
    chkGdcbj->setChecked(row->yes(QStringLiteral("g_gdcbj")));

    const int kind = int(row->integer(QStringLiteral("g_tclb")));
    // A stored kind outside 0 to 3 falls back to 0: a 7 selects entry 0, and the stored g_tc is
    // then not shown. tTcbl is filled after comTcblChange so that the stored value is the one that
    // stays.
    comTcbl->setCurrentIndex(kind >= 0 && kind <= 3 ? kind : 0);
    comTcblChange();
    if (comTcbl->currentIndex() > 0)
        tTcbl->setText(row->text(QStringLiteral("g_tc")));

    // Drops what an earlier picture choice left behind, since btnOKClick saves a picture when tpic
    // and m_browsedFile are both set.
    tpic->clear();
    m_browsedFile.clear();
    CameraPictureName.clear();
    Image_Pic->clear();
    if (const auto pic = pictures::goodsPicturePath(OldGoodsSn); pic && QFile::exists(*pic))
        loadPreview(*pic);

    g_sn->setEnabled(!goods::codeLocked(MainDb(), OldGoodsSn));

    const bool retail = IsTrue(RetailPriceOn);
    lLsj->setVisible(retail);
    g_lsj->setVisible(retail);
    lLsjNote->setVisible(retail);
    chkTclb->setEnabled(HasRight(QStringLiteral("qtcz"), 20));
}

// Key 0 and the root key are no real categories, so the panel stays open. The barcode rule is
// applied last, when the new category is already set.
void TF_Spxxgl_Modi::chooseCategory()
{
    if (tree->currentKey() == 0 || tree->currentKey() == goods::RootClassKey)
        return;
    gc_name->setText(tree->currentName());
    EditClassSn = tree->currentSn();
    EditClassCid = tree->currentCid();
    panelClass->hide();
    applyBarcodeRule();
}

// A picture file on disk is deleted at once after the question, so leaving the dialog without
// saving does not bring it back. Answering no leaves everything as it is; without a file only the
// preview and the browsed choice are cleared.
void TF_Spxxgl_Modi::clearPictureClick()
{
    const auto pic = pictures::goodsPicturePath(g_sn->text().trimmed());
    if (pic && QFile::exists(*pic)) {
        if (!Messages::ask(QStringLiteral("您确定要删除该商品的图片吗？")))
            return;
        QFile::remove(*pic);
        CameraPictureName.clear();
    }
    Image_Pic->clear();
    tpic->clear();
    m_browsedFile.clear();
}

// Returns false with the dialog still open when a check refuses or the user declines a question.
// Nothing is written before the last question is answered.
bool TF_Spxxgl_Modi::btnOKClick()
{
    Database &db = MainDb();
    const goods::NewGoods g = currentGoods();
    const QString refusal = goods::modifyRefusal(db, EditGoodsId, g);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    if (goods::barcodeTakenByOther(db, EditGoodsId, g.barcode)
        && !Messages::ask(QStringLiteral("商品条码已经存在，确认输入吗？")))
        return false;
    // The name is compared only while chkAlert is ticked, whereas the barcode is compared each
    // time.
    if (chkAlert->isChecked() && goods::nameTakenByOther(db, EditGoodsId, g.name)
        && !Messages::ask(QStringLiteral("商品名称已经存在，确认修改吗？")))
        return false;
    // The picture is named after the code now in the form, so a changed code gets its picture
    // under the new name.
    if (!tpic->text().isEmpty() && !m_browsedFile.isEmpty())
        pictures::savePic(m_browsedFile, g.sn.trimmed() + QStringLiteral(".jpg"));
    goods::modifyGoods(db, EditGoodsId, g, chkTclb->isChecked());
    accept(); // the goods list reads itself again
    return true;
}

// SeleSn is emptied however the dialog ends, saved or not.
void TF_Spxxgl_Modi::done(int r)
{
    SeleSn.clear();
    TF_Spxxgl_Add::done(r);
}
