// A click whose handler throws, for the tests of the program-wide error handler.
#pragma once

#include <QTest>
#include <QWidget>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Clicks a button whose handler lets an error escape to the application object. Qt's
// widget and event frames are built without exception support, so the error unwinds past
// them without running their destructors: the copy of the mouse event that
// QApplication::notify makes for the button stays allocated. That is Qt's, not ours, and
// only what is allocated during this one click is kept out of the leak check.
inline void clickLettingAnErrorEscape(QWidget *button)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler qtUnwinding;
#endif
    QTest::mouseClick(button, Qt::LeftButton);
}
