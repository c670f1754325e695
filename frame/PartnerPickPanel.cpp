// Partner pick panel over the member look-up and the supplier list.
#include "frame/PartnerPickPanel.h"

#include "common/Combos.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PartnerPickPanel::PartnerPickPanel(PartnerKind kind, QWidget *parent) : QFrame(parent), m_kind(kind)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (kind == PartnerKind::Member) {
        m_members = new MemberPickPanel(F_DataModule->query(QStringLiteral("Q_Hyxx_Partner")),
                                        MemberLookup::Scope::Partner, this);
        m_members->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                               {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                               {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                               {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                               {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 2},
                               {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), 2},
                               {QStringLiteral("hl_zk"), QStringLiteral("会员折扣")}});
        m_members->addButton(QStringLiteral("确定(F5)"), [this] { confirm(); });
        m_members->addButton(QStringLiteral("退出(Esc)"), [this] { hide(); });
        connect(m_members, &MemberPickPanel::confirmed, this, [this] { confirm(); });
        m_grid = m_members->grid();
        layout->addWidget(m_members);
        return;
    }
    if (kind == PartnerKind::Customer) {
        m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Khxx")), this);
        m_grid->setColumns({{QStringLiteral("kh_sn"), QStringLiteral("客户编号")},
                            {QStringLiteral("kh_name"), QStringLiteral("客户名称")}});
    } else {
        m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghsxx")), this);
        m_grid->setColumns({{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                            {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                            {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                            {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                            {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}});
    }
    connect(m_grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto &[caption, action] : {std::pair<QString, std::function<void()>>{QStringLiteral("确定(F5)"),
                                                                                      [this] { confirm(); }},
                                          {QStringLiteral("退出(Esc)"), [this] { hide(); }}}) {
        auto *b = new QPushButton(caption, this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    }
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void PartnerPickPanel::openList()
{
    if (m_members)
        m_members->openList();
    else if (m_kind == PartnerKind::Customer)
        OpenCustomerQuery(QStringLiteral("0"));
    else
        OpenSupplierQuery(QStringLiteral("0"));
}

void PartnerPickPanel::showFiltered(const QString &typed)
{
    if (m_members) {
        m_members->ensureOpen();
        m_members->filter(typed);
    } else {
        if (!m_grid->query()->isOpen())
            openList();
        const QString key = typed.trimmed();
        if (key.isEmpty())
            m_grid->clearFilter();
        else
            m_grid->setFilter(ListKit::fieldsContain({PartnerTableOf(m_kind).name, PartnerTableOf(m_kind).shortCode,
                                                      PartnerTableOf(m_kind).code},
                                                     key));
    }
    if (m_grid->visibleRowCount() > 0 && m_grid->view()->currentIndex().row() < 0)
        m_grid->selectRow(0);
    show();
    raise();
}

bool PartnerPickPanel::confirm()
{
    if (m_grid->visibleRowCount() == 0 || m_grid->query()->currentIndex() < 0)
        return false;
    const Row row = m_grid->query()->current();
    const PartnerTable &t = PartnerTableOf(m_kind);
    hide();
    emit picked(row.text(t.code), row.text(t.name));
    return true;
}

void PartnerPickPanel::attach(QLineEdit *nameBox, QAbstractButton *openButton)
{
    m_box = nameBox;
    nameBox->installEventFilter(this);
    parentWidget()->installEventFilter(this);
    connect(openButton, &QAbstractButton::clicked, this, [this] {
        place();
        showFiltered({});
    });
}

void PartnerPickPanel::place()
{
    QWidget *window = parentWidget();
    const QPoint at = m_box->mapTo(window, QPoint(0, m_box->height()));
    setGeometry(at.x(), at.y() + 2, std::min(720, window->width() - at.x() - 10), 300);
}

bool PartnerPickPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && (event->type() == QEvent::KeyRelease || event->type() == QEvent::InputMethod)) {
        const auto *key = event->type() == QEvent::KeyRelease ? static_cast<QKeyEvent *>(event) : nullptr;
        if (!key || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape &&
                     key->key() != Qt::Key_F5 && key->key() != Qt::Key_F2)) {
            QMetaObject::invokeMethod(this, [this] {
                place();
                showFiltered(m_box->text());
            }, Qt::QueuedConnection);
        }
    } else if (watched == parentWidget() && !isHidden()) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_F5 || key == Qt::Key_Return || key == Qt::Key_Enter) {
                confirm();
                return true;
            }
            if (key == Qt::Key_Escape) {
                hide();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}
