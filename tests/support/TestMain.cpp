// Test entry: the programs' application object on the offscreen platform, then every test.
// An error that leaves an event handler reaches Application's handler, as in the programs.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/AppHome.h"
#include "platform/Application.h"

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
    return RUN_ALL_TESTS();
}
