// The back-office main window: seven panels of rights-gated buttons that open the module
// windows, the top bar, the status bar, and the program's periodic work (start tasks,
// automatic backup, daily mail, exit backup).
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QStackedWidget;

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget *parent = nullptr);
    ~TF_MainForm() override;

    // One button of the table: the function text of its refusal, its rights (any one
    // suffices; none = no test) and the module window it opens.
    struct ButtonSpec {
        QString function;
        QStringList rights; // "cggl:1", ...
        QString module;     // registry name, e.g. "Cgjh" for TF_Cgjh
        bool openFlagZero = false;
        bool freeAfterUse = false;
        QString caption; // set on the window before every showing
    };
    // The button definition behind a control (aliases resolved); nullptr for other controls.
    const ButtonSpec *buttonSpec(const QString &control) const;
    // Every control name that carries a button definition, aliases included.
    QStringList controls() const;
    // The rights of every module the main window opens, as registered for side doors.
    static void registerModuleRights();

    QPushButton *button(const QString &name) const;
    QFrame *panel(int number) const;
    int currentPanel() const { return m_currentPanel; }
    QLabel *statusPane(const QString &name) const;

    QTimer *Timer1;
    QTimer *TimerBackUp;
    QTimer *Timeremail;
    QMenu *PopupMenu_Pos;

    // Refusal of a missing right (or of an operator without a warehouse).
    static void dispMsg(const QString &function);

public slots:
    // Runs the first showing: skin, sign-in, status texts, start timer. False when
    // nobody signed in (the program is ending).
    bool FormShow();
    void FormActivate();
    void Timer1Timer();
    void TimerBackUpTimer();
    void TimeremailTimer();
    void menu1_btnClick();
    void menu2_btnClick();
    void menu3_btnClick();
    void menu4_btnClick();
    void menu5_btnClick();
    void menu6_btnClick();
    void menu8_btnClick();
    void btn_HbglClick();
    void RzStatusPane_HelpClick();
    void setBtnPosition();
    // Runs the button (or menu entry) of that name as a click does.
    void runControl(const QString &control);
    // F1 help, F2 lock, Esc exit; true when the key was used.
    bool FormKeyDown(int key);

public:
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopBar();
    void buildLeftBar();
    void buildPanels();
    void buildFoot();
    QPushButton *addTile(QWidget *parent, const QString &name, const QString &face, const QString &role);
    void define(const QString &control, ButtonSpec s);
    void alias(const QString &control, const QString &target);
    void switchPanel(int number);
    // Shows a window modally (a dialog or any other top-level widget), then activates
    // the main window again as closing a window opened from it does.
    void showModal(QWidget *w);
    void openModule(const QString &module, bool freeAfterUse, const QString &caption = QString());
    void openSkin();
    void lockScreen();
    void startTimer(QTimer *timer, qint64 intervalMs);
    void updateClock();

    QHash<QString, ButtonSpec> m_specs;
    QHash<QString, QString> m_aliases;
    QHash<int, QFrame *> m_panels;
    QStackedWidget *m_stack = nullptr;
    QHash<int, QPushButton *> m_menuButtons;
    QHash<QString, QLabel *> m_panes;
    QLabel *homeUrl = nullptr;
    QLabel *homeUrl_Left = nullptr;
    QLabel *img_Menu1_Center = nullptr;
    QLabel *img_Menu1_Center2 = nullptr;
    QLabel *img_Menu8_Center = nullptr;
    QLabel *img_Menu8_Center2 = nullptr;
    QTimer *m_clock = nullptr;
    int m_currentPanel = 1;
    bool m_shownOnce = false;
    bool m_exiting = false;
};

extern TF_MainForm *F_MainForm;
