// The category move dialog.
#include "masterdata/TF_Spxxgl_Move.h"

#include "database/DataModule.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user pick a target category and one of three places relative to it, then moves the
// category given as movedKey there. FormActivate loads the moved name and the tree, the tree's
// selection keeps lTarget up to date, and btnOKClick hands both keys and the place to
// goods::moveCategory. The dialog closes as accepted only when that call reports ok.
TF_Spxxgl_Move::TF_Spxxgl_Move(int movedKey, QWidget *parent) : MasterDialog(parent), m_movedKey(movedKey)
{
    setWindowTitle(QStringLiteral("商品类别移动"));
    lMoved = new QLabel(this);
    lMoved->setStyleSheet(QStringLiteral("color: #c83232; font-weight: bold;"));
    lTarget = new QLabel(this);
    lTarget->setStyleSheet(QStringLiteral("color: #1e50a0; font-weight: bold;"));
    tree = new CategoryTree(this);
    tree->setPopupEnabled(false);
    comLb = new QComboBox(this);
    // The order of the entries matters: btnOKClick casts the index straight to goods::MovePlace,
    // so 0, 1 and 2 must keep matching that enum.
    comLb->addItems({QStringLiteral("下级类别"), QStringLiteral("同级下一行"), QStringLiteral("同级上一行")});

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("将商品类别："), this));
    head->addWidget(lMoved, 1);
    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("所选类别："), this));
    target->addWidget(lTarget, 1);
    auto *place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("移动到下面选中类别的："), this));
    place->addWidget(comLb, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定移动"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(place);
    layout->addWidget(tree, 1);
    layout->addLayout(target);
    layout->addLayout(buttons);
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { lTarget->setText(tree->currentName()); });
    resize(360, 480);
}

void TF_Spxxgl_Move::FormActivate()
{
    applyFontSize();
    lMoved->setText(MainDb().text(QStringLiteral("select gc_name from jxc_goodsclass where gc_key = ?"), {m_movedKey}));
    tree->reload();
    // The key can be found only once reload has filled the tree, so the selection comes second.
    tree->selectKey(goods::RootClassKey);
    comLb->setCurrentIndex(0);
    lTarget->setText(tree->currentName());
}

bool TF_Spxxgl_Move::btnOKClick()
{
    // A combo with nothing selected has index -1; qMax turns that into 0, the first entry.
    const auto result =
        goods::moveCategory(MainDb(), m_movedKey, tree->currentKey(), goods::MovePlace(qMax(0, comLb->currentIndex())));
    // The message is shown whether or not the move succeeded; ok alone decides if the dialog
    // closes.
    if (!result.message.isEmpty())
        Messages::info(result.message);
    if (!result.ok)
        return false;
    accept();
    return true;
}
