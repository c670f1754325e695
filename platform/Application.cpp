// Application object with the program-wide error handler.
#include "platform/Application.h"

#include "platform/Icons.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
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

void Application::reportError(const std::exception_ptr &error)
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
    loadQtTranslations();
    Icons::useTheme();
    ScreenFit::install();
}

bool loadQtTranslations()
{
    // Qt's own texts (file and print dialogs, the edit menu of every text box) in Chinese;
    // qtbase holds them all for the modules the programs use.
    static QTranslator *qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
    return true;
}
