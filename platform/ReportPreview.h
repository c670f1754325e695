// The preview window of a prepared report: page navigation, zoom, print, export to PDF.
#pragma once
#include "platform/Report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const Report &report, QWidget *parent = nullptr);

    int pageCount() const { return int(m_doc.pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }
    const ReportDocument &document() const { return m_doc; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int index);
    void setZoom(double zoom); // 1.0 = actual size
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    // The printer dialog, then printing.
    void printReport();
    // Asks for a file name and writes the PDF there.
    void exportToPdf();
    // Writes the PDF without asking (tests, tools).
    bool exportPdfTo(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();
    void updateControls();

    const Report &m_report;
    ReportDocument m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_first = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_last = nullptr;
};

} // namespace report
