// Application object with the program-wide error handler.
#include "platform/Application.h"

#include "platform/Messages.h"
#include "platform/ScreenFit.h"

#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <exception>

namespace {
Application::ErrorHandler g_handler;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportError(std::current_exception());
    }
    return false;
}

void Application::setErrorHandler(ErrorHandler handler) { g_handler = std::move(handler); }

void Application::reportError(std::exception_ptr error)
{
    if (g_handler) {
        g_handler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        Messages::error(QString::fromUtf8(e.what()));
    } catch (...) {
        Messages::error(QStringLiteral("未知错误"));
    }
}

void prepareApplicationLook()
{
    // A CJK font first, or every Chinese character is drawn as a box.
    const QStringList families = QFontDatabase::families();
    for (const QString &candidate : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                     QStringLiteral("Microsoft YaHei")}) {
        if (families.contains(candidate)) {
            QFont font(candidate);
            font.setPointSize(10);
            QApplication::setFont(font);
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ScreenFit::install();
}
