// Supplier picker of the purchase query's advanced search.
#include "purchasing/TF_Cgth_Zdth_Search_GhsSele.h"

#include "common/Combos.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QLineEdit *target, QWidget *parent)
    : MasterDialog(parent), m_target(target)
{
    setWindowTitle(QStringLiteral("选择供货商"));
    tKey = new QLineEdit(this);
    tKey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    ListKit::refuseTypedCharacters(tKey);
    grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghsxx")), this);
    grid->setColumns({{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                      {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                      {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                      {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                      {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}});
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), this));
    search->addWidget(tKey, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(tKey, &QLineEdit::textChanged, this, [this] { filter(); });
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F2, [this] { tKey->setFocus(); });
    bindKey(Qt::Key_Escape, [this] { reject(); });
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate()
{
    OpenSupplierQuery(QStringLiteral("0"));
    tKey->clear();
    filter();
    tKey->setFocus();
}

void TF_Cgth_Zdth_Search_GhsSele::filter()
{
    // The loaded list is filtered in place: no new query while typing.
    const QString key = tKey->text().trimmed();
    if (key.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(
            ListKit::fieldsContain({QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                    QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
                                   key));
}

void TF_Cgth_Zdth_Search_GhsSele::btnOKClick()
{
    if (grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
        return;
    m_target->setText(grid->query()->current().text(QStringLiteral("ghs_name")));
    accept();
}
