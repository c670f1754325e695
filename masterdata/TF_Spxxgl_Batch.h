// The goods list's small batch dialogs: "批量删除商品", "修改商品类别", "批量设置库存下限",
// "批量定义批发价" and "简码修改". Each is created for one use; the list passes the goods and
// a call that re-reads the list after a write.
#pragma once
#include "frame/MasterDialog.h"

#include <QVector>
#include <functional>

class CategoryTree;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A selected goods item of the list.
struct ListedGoods {
    qint64 id = 0;
    QString sn;
    QString name;
};

class TF_Spxxgl_Dele : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Dele(const QVector<ListedGoods> &goods, std::function<void()> reread, QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick(); // "确认删除(F5)"
public:
    QLabel *lCount;
    QPlainTextEdit *memResult; // "删除结果提示"
private:
    QVector<ListedGoods> m_goods;
    std::function<void()> m_reread;
};

class TF_Spxxgl_Class : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Class(QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick(); // "确定(F5)": SeleSn = the chosen code
public:
    QLabel *lCount, *lClass;
    CategoryTree *tree;

private:
    QString m_chosen;
};

class TF_Spxxgl_Zdkc : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Zdkc(const QList<qint64> &ids, std::function<void()> reread, QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick(); // "确认(F5)"
public:
    QLabel *lCount;
    QLineEdit *tsl; // "库存下限："
private:
    QList<qint64> m_ids;
    std::function<void()> m_reread;
};

class TF_Spxxgl_Pfj : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxxgl_Pfj(const QString &className, const QString &classSn, std::function<void()> reread,
                  QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick(); // "保存(F5)"
public:
    QLabel *lClass;
    QComboBox *comFw; // "当前类别" / "全部商品"
    QLineEdit *tjgbl; // factor
private:
    QString m_classSn;
    std::function<void()> m_reread;
};

class TF_Spxxgl_JmModi : public MasterDialog {
    Q_OBJECT
public:
    TF_Spxxgl_JmModi(const ListedGoods &goods, std::function<void()> reread, QWidget *parent = nullptr);
public slots:
    void FormActivate() override;
    void btnOKClick(); // "保存(F5)"
public:
    QLabel *lName;
    QLineEdit *tjm;

private:
    ListedGoods m_goods;
    std::function<void()> m_reread;
};
