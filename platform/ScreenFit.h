// Keeps windows inside the screen they open on: a shop's computer often has a screen of
// 1366×768, and a window that reaches past its bottom hides its own buttons and the
// main window's status bar.
#pragma once

class QWidget;

namespace ScreenFit {

// Shrinks a top-level window (never below its minimum size) and moves it so that its
// frame lies inside the available area of its screen.
void fit(QWidget *window);
// From now on every top-level window is fitted when it is shown and whenever it grows.
void install();

} // namespace ScreenFit
