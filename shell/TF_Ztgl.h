// "帐套管理": the list of account sets in the registry, with adding, changing, deleting,
// and backing up and restoring one set's file; and its four dialogs.
#pragma once
#include <QDialog>

class ListGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class SharedQuery;

class TF_Ztgl : public QDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget *parent = nullptr);
    ~TF_Ztgl() override;

    ListGrid *cxGrid1;
    QPushButton *btn_Add;    // "增加"
    QPushButton *btn_Modi;   // "修改"
    QPushButton *btn_Dele;   // "删除"
    QToolButton *btn_BackUp; // "备份恢复": backup to a file, restore from a file
    QPushButton *btn_Exit;   // "退出"

    SharedQuery *query() const { return m_query; }

public slots:
    void FormActivate();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnBackUpClick();
    void btnRestoreClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void reopen();
    SharedQuery *m_query = nullptr;
};

// What the adding and the changing dialog share: name, remark and the two marks, of
// which at most one is on.
class AccountSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccountSetDialog(const QString &caption, QWidget *parent = nullptr);

    QLineEdit *edtName;     // "帐套名称："
    QLineEdit *edtNote;     // "帐套备注："
    QCheckBox *chkDefault;  // "默认帐套"
    QCheckBox *chkForbid;   // "禁用帐套"
    QPushButton *btnOK;     // "确定(F5)"
    QPushButton *btnCancel; // "取消(Esc)"

public slots:
    void btnOKClick();

protected:
    // Writes the set; the name is already checked.
    virtual void save() = 0;
};

class TF_Ztgl_Add : public AccountSetDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget *parent = nullptr);
    void FormActivate();

protected:
    void save() override;
    void showEvent(QShowEvent *event) override;
};

class TF_Ztgl_Modi : public AccountSetDialog {
    Q_OBJECT
public:
    TF_Ztgl_Modi(qint64 id, QWidget *parent = nullptr);

protected:
    void save() override;

private:
    qint64 m_id;
};

// What the backup and the restore dialog share: the set shown under "帐套信息", the
// chosen location and the progress bar.
class AccountSetFileDialog : public QDialog {
    Q_OBJECT
public:
    AccountSetFileDialog(const QString &caption, qint64 id, QWidget *parent = nullptr);

    QLabel *lblName;
    QLabel *lblNote;
    QLineEdit *edtPath; // "备份位置：", filled by the chooser only
    QPushButton *btnChoose;
    QProgressBar *progress;
    QPushButton *btnOK;   // "确定(F5)"
    QPushButton *btnExit; // "退出(Esc)"

public slots:
    void btnOKClick();

protected:
    virtual void choose() = 0;
    virtual QString emptyMessage() const = 0;
    // The file operation; its outcome is shown.
    virtual bool run(QString &message) = 0;
    qint64 m_id;
};

class TF_Ztgl_BackUp : public AccountSetFileDialog {
    Q_OBJECT
public:
    TF_Ztgl_BackUp(qint64 id, QWidget *parent = nullptr);

protected:
    void choose() override;
    QString emptyMessage() const override { return QStringLiteral("备份路径必须填写！"); }
    bool run(QString &message) override;
};

class TF_Ztgl_Restore : public AccountSetFileDialog {
    Q_OBJECT
public:
    TF_Ztgl_Restore(qint64 id, QWidget *parent = nullptr);

protected:
    void choose() override;
    QString emptyMessage() const override { return QStringLiteral("恢复路径必须填写！"); }
    bool run(QString &message) override;
};

// "Ztgl" in the window registry, behind the right qtcz 19.
void registerAccountSetWindow();
