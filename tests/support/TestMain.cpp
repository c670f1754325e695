// Test entry: the programs' application object on the offscreen platform, then every test.
// An error that leaves an event handler reaches Application's handler, as in the programs.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "UiDriver.h"
#include "platform/AppHome.h"
#include "platform/Application.h"

namespace {

// A modal dialog or popup menu that nothing answers would hold its test until CTest's timeout
// kills it, with no word of what was open. This watch fails the test instead, naming the window,
// and closes it so the test goes on. It only ever acts on a fault: no step of a test keeps one
// window open for minutes.
class ForgottenWindowWatch : public ::testing::EmptyTestEventListener {
public:
    static constexpr int limitMs = 120000;

    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_timer = new QTimer;
        m_timer->setInterval(1000);
        QObject::connect(m_timer, &QTimer::timeout, [this] { look(); });
        m_timer->start();
        m_seen = nullptr;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        delete m_timer;
        m_timer = nullptr;
        ui::forgetDialogs();
    }

private:
    void look()
    {
        QWidget *open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (open != m_seen) {
            m_seen = open;
            m_since.start();
            return;
        }
        if (!open || m_since.elapsed() < limitMs)
            return;
        ADD_FAILURE() << "a window stayed open unanswered for " << limitMs / 1000 << " s: "
                      << open->metaObject()->className() << " \"" << open->windowTitle().toStdString() << "\"";
        m_seen = nullptr;
        open->close();
    }

    QTimer *m_timer = nullptr;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // No test may touch a real installation: the home is a scratch folder.
    QTemporaryDir home;
    qputenv("STORLANE_HOME", home.path().toUtf8());
    AppHome::setDir(home.path());
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgottenWindowWatch);
    return RUN_ALL_TESTS();
}
