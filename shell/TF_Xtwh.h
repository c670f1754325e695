// "系统维护": the maintenance hub, a panel of large buttons that open the administration
// windows, each behind its right or behind the administrator role.
#pragma once
#include <QDialog>
#include <QHash>

class QMenu;
class QToolButton;

class TF_Xtwh : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget *parent = nullptr);

    // The buttons by their captions ("备份/恢复数据", "分店管理", ...).
    QToolButton *button(const QString &caption) const { return m_buttons.value(caption); }
    QMenu *menuFdgl; // "分店名设置(&Y)", "本店数据导出(&Z)"

public slots:
    // Tests the condition of the button (or menu entry) of that caption and opens its window.
    void run(const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QHash<QString, QToolButton *> m_buttons;
};
