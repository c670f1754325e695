// "会员赠品": the gift window of the front desk for the member in EditFlag, with the gift goods
// and today's exchanges of every member; "赠品管理": the exchange dialog TF_Qtxs_ZpSele and the
// modify dialog TF_Qtxs_ZpModi. The exchanges themselves are GiftExchange's.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"

#include <functional>

class ListGrid;
class QLabel;
class QLineEdit;

class TF_Qtxs_ZpAdd : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpAdd(QWidget *parent = nullptr);
    ListGrid *giftList() const { return m_gifts; }
    ListGrid *todayList() const { return m_today; }
    QLineEdit *tKey3;

public slots:
    void FormActivate() override;
    void btnAddClick();  // "添加"
    void btnModiClick(); // "修改"
    void btnDeleClick(); // "删除"
    void reloadLists();

protected:
    void done(int r) override;

private:
    QString m_memberSn;
    ListGrid *m_gifts;
    ListGrid *m_today;
};

class GiftQuantityDialog : public MasterDialog {
    Q_OBJECT
public:
    explicit GiftQuantityDialog(QWidget *parent = nullptr);
    QLineEdit *tsl; // "赠送数量："

protected:
    void showGoods(const QString &goodsSn);
    void addButtons(std::function<void()> ok); // "确定(F5)" and "退出(Esc)"
    double quantity(bool *ok) const;
    // Runs the exchange function, shows a refusal and closes on success.
    void run(const std::function<void()> &write);

private:
    QLabel *m_labels[8];
};

class TF_Qtxs_ZpSele : public GiftQuantityDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpSele(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick();
};

class TF_Qtxs_ZpModi : public GiftQuantityDialog {
    Q_OBJECT
public:
    explicit TF_Qtxs_ZpModi(QWidget *parent = nullptr);
    // Opens the dialog on an exchange row (hy_sn, g_sn, hz_sl, id handed over as the dialog
    // reads them); the hand-over values are cleared afterwards, EditFlag left to the caller.
    static void changeRow(const Row &row, QWidget *parent);
public slots:
    void FormActivate() override;
    void btnOKClick();

private:
    qint64 m_rowId = 0;
};

// The deletion of an exchange row after the question "您确定要删除该赠品信息吗！"; false when
// the operator says No or the deletion is refused (the refusal is shown).
bool DeleteGiftExchange(qint64 rowId);
