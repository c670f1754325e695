// "快捷键设置": the cashier gives each checkout function a key. A key is stored the moment it
// is released in the function's box; "确定" also refreshes the checkout's key captions.
#pragma once
#include "frame/MasterDialog.h"

#include <QHash>

class QLineEdit;
class QPushButton;

class TF_PosKey : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_PosKey(QWidget *parent = nullptr);
    // The box of a function ("修改数量" → tsl ...), nullptr for none.
    QLineEdit *edit(const QString &function) const { return m_edits.value(function); }

public slots:
    void FormActivate() override;
    void btnStartClick();
    void btnOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QHash<QString, QLineEdit *> m_edits;
    QHash<QObject *, QString> m_functions;
};
