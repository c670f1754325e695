// The application object: catches every error that leaves an event handler and hands
// it to one handler (the data module installs it), so no error kills the program unseen.
#pragma once
#include <QApplication>
#include <exception>
#include <functional>

class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    using ErrorHandler = std::function<void(std::exception_ptr error)>;
    static void setErrorHandler(ErrorHandler handler);
    // Passes a caught error to the handler (or shows its text when none is set).
    static void reportError(const std::exception_ptr &error);
};

// Sets the fonts, the Chinese texts of the standard buttons, Qt's own Chinese texts, the
// icon theme and the process-wide formats shared by both programs, and keeps every window
// inside its screen.
void prepareApplicationLook();
// Installs Qt's own Chinese translations (qtbase_zh_CN); false when they are not installed.
bool loadQtTranslations();
