// "增加会员信息": enrolment of one member (card, level, discount rule, password, opening points
// and stored value, details, referrer, photo, counted services) or of a batch of cards. The
// opening stored value is taken in the charging window first; then everything is written in
// one transaction and the photo stored. Answers CallerFlag "ok" after a member was saved.
#pragma once
#include "frame/MasterDialog.h"
#include "members/Enrolment.h"

#include <QStringList>

class ListGrid;
class MemberPickPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

class TF_Hygl_Add : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget *parent = nullptr);
    ~TF_Hygl_Add() override;
    ListGrid *countedLines() const { return m_lines; }
    MemberPickPanel *referrerPanel() const { return m_referrers; }
    QString lastSms() const { return m_lastSms; }

public slots:
    void FormActivate() override;
    virtual bool btnOKClick(); // "保存(F5)"
    bool btnBatchClick();   // "开始添加"
    void btnLineAddClick(); // counted services "增加"
    void btnLineModiClick();
    void btnLineDeleClick();
    void btnCustomSaveClick(); // "保存" of "自定义字段"
    void takeReferrer();
    void pointsChanged();

public:
    QTabWidget *pages;
    // One member.
    QLineEdit *tbh, *tname, *tpwd, *tpwd2, *tjf, *tzhje;
    QComboBox *comYh, *comDj;
    QCheckBox *chkStatus, *chkQx, *chkSj;
    QDateEdit *dateDq;
    QComboBox *comSex;
    QDateEdit *dateSr, *dateJr;
    QLineEdit *ttele, *tmobile, *tnote, *tjsr, *tphoto;
    QLineEdit *tdetails[6];
    QLabel *lblDetails[6];
    QLineEdit *tcustom[6];
    QLabel *photoPreview;
    // Batch.
    QLineEdit *bPrefix, *bSuffix, *bBase, *bCount, *bZhje, *bJf, *bPwd, *bPwd2;
    QComboBox *bDj, *bYh;
    QCheckBox *bStatus, *bQx, *bSj;
    QDateEdit *bJr, *bDq;

protected:
    void done(int r) override;
    // The member as typed on the first page.
    enrolment::MemberInput typedMember() const;
    // The points the automatic level is checked against (the typed opening points).
    virtual qint64 pointsForLevel() const;
    QTabWidget *detailTabs() const { return m_details; }
    QString referrerSn() const { return m_referrerSn; }

private:
    void fillLabels();
    QTabWidget *m_details;
    ListGrid *m_lines;
    MemberPickPanel *m_referrers;
    QString m_referrerSn;
    bool m_cameraPhoto = false; // picture/jxc.jpg waits to be stored under the new member
    QString m_lastSms;
    bool m_activating = false;
};
