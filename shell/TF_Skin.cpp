// Skins as Qt style sheets, stored per operator in jxc_skin.
#include "shell/TF_Skin.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/AppHome.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Applies a style sheet to the whole application and remembers each operator's choice in jxc_skin.
// A skin name is turned into a file only through the kSkins table, and g_current records the name
// last applied. setAdminSkin() applies the stored choice without showing the window. In the
// window, picking a name applies it at once through ChangeSkin(), while btnOKClick() writes it to
// the operator's row. adminSkin() creates that row when it is missing, so it has to run before the
// update.
QPointer<TF_Skin> F_Skin;

namespace {

QString g_current;

// Pairs a name as offered and stored with the base name of its sheet file; several names may share
// one sheet.
struct SkinSheet {
    const char *name;
    const char *sheet;
};

// Our sheets stand in for the original packages; close relatives share a sheet.
const SkinSheet kSkins[] = {
    {"Blueprint", "Blueprint"},     {"GlassOceans", "Ocean"},
    {"iMaginary", "iMaginary"},     {"Lilian", "Rose"},
    {"LiquidSky", "Ocean"},         {"McSkin", "Silver"},
    {"Metropolis", "Asphalt"},      {"Office2007Green", "Green"},
    {"Office2007Pink", "Rose"},     {"Office2010Silver", "Silver"},
    {"Office2013White", "White"},   {"Pumpkin", "Pumpkin"},
    {"Sharp", "Asphalt"},           {"SpringTime", "Green"},
    {"Stardust", "Blueprint"},      {"Summer2008", "Pumpkin"},
    {"TheAsphaltWorld", "Asphalt"}, {"Valentine", "Rose"},
    {"Whiteprint", "White"},        {"Xmas2008Blue", "Ocean"},
};

// The new sheet replaces the previous one for all windows. A file that can't be opened leaves the
// present look unchanged.
void applySheetFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}

} // namespace

const QStringList &SkinNames()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList list;
        for (const auto &s : kSkins)
            list << QString::fromLatin1(s.name);
        return list;
    }();
    return names;
}

QString SkinFile(const QString &skinName)
{
    // "LiquidSky" gives skinfiles/Ocean.qss under the home folder. The comparison is case
    // sensitive.
    for (const auto &s : kSkins)
        if (skinName == QLatin1String(s.name))
            return AppHome::path(QStringLiteral("skinfiles/") + QLatin1String(s.sheet) + QStringLiteral(".qss"));
    return QString();
}

QString CurrentSkinName() { return g_current; }

TF_Skin::TF_Skin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    setFixedSize(360, 140);
    label = new QLabel(QStringLiteral("请选择皮肤："), this);
    comSkin = new QComboBox(this);
    comSkin->setObjectName(QStringLiteral("comSkin"));
    comSkin->addItems(SkinNames());
    comSkin->setEditable(false);
    btnOK = new QPushButton(QStringLiteral("确定更换"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(comSkin, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addWidget(btnOK, 0, Qt::AlignRight);
    // Connected after the names are added, because filling the combo selects its first entry and
    // would otherwise apply that skin.
    connect(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinPropertiesChange);
    connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
}

void TF_Skin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs at each showing, so the combo starts from the stored skin and the current font size.
    FormActivate();
}

void TF_Skin::ChangeSkin(const QString &skinName)
{
    const QString file = SkinFile(skinName);
    if (!file.isEmpty() && QFile::exists(file)) {
        applySheetFile(file);
        g_current = skinName;
        return;
    }
    MainDb().exec(QStringLiteral("update jxc_skin set skin_name=?"), {DefaultSkinName});
    applySheetFile(SkinFile(DefaultSkinName));
    g_current = DefaultSkinName;
}

QString TF_Skin::adminSkin()
{
    Database &db = MainDb();
    // If an operator has several rows, the one with the lowest id counts.
    const auto row =
        db.one(QStringLiteral("select skin_name from jxc_skin where a_name=? order by id"), {CurAdminName});
    if (row)
        return row->text(0);
    // Stored at once, so that the update in btnOKClick() finds a row to change.
    db.insert(QStringLiteral("jxc_skin"),
              {{QStringLiteral("skin_name"), DefaultSkinName}, {QStringLiteral("a_name"), CurAdminName}});
    return DefaultSkinName;
}

void TF_Skin::setAdminSkin()
{
    const QString name = adminSkin();
    // A stored skin whose sheet is missing gives the default look for this run (the
    // stored choice stays), so a lost file cannot stop the sign-in half-way.
    const QString file = SkinFile(name);
    if (!file.isEmpty() && QFile::exists(file)) {
        applySheetFile(file);
        g_current = name;
    } else {
        applySheetFile(SkinFile(DefaultSkinName));
        g_current = DefaultSkinName;
    }
}

void TF_Skin::FormActivate()
{
    QFont f = font();
    f.setPointSize(UiFontSize > 0 ? UiFontSize : 9);
    setFont(f);
    const QString name = adminSkin();
    // Without this flag, selecting the stored name would count as a choice and apply the skin.
    m_filling = true;
    // A stored name that is not offered gives index -1 and leaves the combo without a selection.
    comSkin->setCurrentIndex(SkinNames().indexOf(name));
    m_filling = false;
}

void TF_Skin::comSkinPropertiesChange()
{
    if (m_filling || comSkin->currentIndex() < 0)
        return;
    ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick()
{
    MainDb().exec(QStringLiteral("update jxc_skin set skin_name=? where a_name=?"),
                  {comSkin->currentText(), CurAdminName});
    accept();
}
