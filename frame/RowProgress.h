// A long run inside a window, such as an import: a bar shows the rows done of the rows, the
// window keeps painting meanwhile, and what the operator types, clicks or closes during the
// run is dropped, so that nothing is acted on halfway through the run or after it. Timers
// still fire: what they start must not need the run's window.
#pragma once
#include <QObject>
#include <functional>

class QProgressBar;

class RowProgress : public QObject {
public:
    // Shows the bar ("已处理 n / N 行") until the progress object is gone.
    explicit RowProgress(QProgressBar *bar);
    ~RowProgress() override;
    RowProgress(const RowProgress &) = delete;
    RowProgress &operator=(const RowProgress &) = delete;

    // What a data function calls after each row: rows done, rows in all. The window is
    // painted about a hundred times a run, whatever its length.
    std::function<void(int done, int total)> callback();
    void step(int done, int total);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QProgressBar *m_bar;
    int m_painted = -1; // the count last shown
};
