// The skin window "更换皮肤": one look for the whole program, one stored skin per operator.
// A skin is a Qt style sheet of the skinfiles/ folder; each offered name maps to one sheet.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// The 20 names the window offers and stores, in their order.
const QStringList &SkinNames();
// The skin every operator gets when none is stored or its file is missing.
inline const QString DefaultSkinName = QStringLiteral("iMaginary");
// The style sheet file of a skin name (home/skinfiles/<sheet>.qss); "" for a name
// that is not offered. Names from the database never become paths themselves.
QString SkinFile(const QString &skinName);
// The skin whose sheet is applied at the moment.
QString CurrentSkinName();

class TF_Skin : public QDialog {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget *parent = nullptr);

    // Applies the skin when its file exists; otherwise every operator's stored skin
    // becomes the default and the default is applied.
    void ChangeSkin(const QString &skinName);
    // Applies the signed-in operator's skin, adding the default row when it has none.
    void setAdminSkin();

    QComboBox *comSkin;
    QPushButton *btnOK;

public slots:
    void FormActivate();
    void comSkinPropertiesChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString adminSkin();
    QLabel *label;
    bool m_filling = false;
};

// Lives from the main window's first showing to the end of the run.
extern QPointer<TF_Skin> F_Skin;
