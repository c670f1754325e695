// Preview of a report: every page is painted by the same code as the printer and the PDF.
#include "platform/ReportPreview.h"

#include "platform/Messages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

namespace {
// Page sizes are millimetres, so a length in pixels at 100 % is mm * 96 / 25.4.
constexpr double kScreenDpi = 96.0;
// Must stay in ascending order, because zoomIn() takes the first larger entry and zoomOut()
// searches from the end for the first smaller one. The constructor also selects entry 2 by
// position, which is 1.0 here.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
} // namespace

ReportPreview::ReportPreview(const Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(report.reportTemplate().title.isEmpty()
                       ? QStringLiteral("打印预览")
                       : QStringLiteral("打印预览 - ") + report.reportTemplate().title);
    // The pages are laid out once. Paging and zooming only repaint from m_doc, while printing and
    // PDF export go through m_report.
    m_doc = report.prepare();

    auto *bar = new QToolBar(this);
    // The slot parameter is generic so that both this class's methods and QDialog::reject can be
    // passed. The returned pointer is kept only for the four paging buttons, which
    // updateControls() enables and disables.
    auto button = [&](const QString &text, auto slot) {
        auto *b = new QToolButton(bar);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("打印(&P)"), &ReportPreview::printReport);
    button(QStringLiteral("导出PDF(&E)"), &ReportPreview::exportToPdf);
    bar->addSeparator();
    m_first = button(QStringLiteral("首页"), &ReportPreview::firstPage);
    m_prev = button(QStringLiteral("上一页"), &ReportPreview::previousPage);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setMinimumWidth(70);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = button(QStringLiteral("下一页"), &ReportPreview::nextPage);
    m_last = button(QStringLiteral("末页"), &ReportPreview::lastPage);
    bar->addSeparator();
    button(QStringLiteral("缩小"), &ReportPreview::zoomOut);
    m_zoomBox = new QComboBox(bar);
    for (double z : kZooms)
        m_zoomBox->addItem(QString::number(int(z * 100)) + QLatin1Char('%'), z);
    // Negative item data marks the two fit modes. It cannot match a real factor, since setZoom()
    // never goes below 0.2.
    m_zoomBox->addItem(QStringLiteral("页宽"), -1.0);
    m_zoomBox->addItem(QStringLiteral("整页"), -2.0);
    m_zoomBox->setCurrentIndex(2);
    // The activated signal comes only from a user's choice, so the setCurrentIndex() call in
    // setZoom() does not lead back in here.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const double z = m_zoomBox->itemData(i).toDouble();
        if (z == -1.0)
            fitWidth();
        else if (z == -2.0)
            fitPage();
        else
            setZoom(z);
    });
    bar->addWidget(m_zoomBox);
    button(QStringLiteral("放大"), &ReportPreview::zoomIn);
    bar->addSeparator();
    button(QStringLiteral("关闭(&C)"), &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_image = new QLabel;
    m_image->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label but does not resize it, so render() has to set
    // the label's size itself.
    m_scroll->setWidget(m_image);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(m_scroll, 1);
    // The free screen whole: a page beside the tool bar needs all of a shop's 1366×768, and
    // the frame that the window manager adds is not known before the window is shown, so a
    // fixed size cannot be fitted beforehand. Restored, it is 960×760.
    resize(960, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
    render();
}

void ReportPreview::firstPage() { goToPage(0); }
void ReportPreview::previousPage() { goToPage(m_page - 1); }
void ReportPreview::nextPage() { goToPage(m_page + 1); }
void ReportPreview::lastPage() { goToPage(pageCount() - 1); }

void ReportPreview::goToPage(int index)
{
    // The inner max keeps the upper bound from becoming -1 when there are no pages, as std::clamp
    // needs low <= high. On the first page, previousPage() asks for -1 and gets 0, so nothing is
    // repainted.
    const int p = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (p == m_page)
        return updateControls();
    m_page = p;
    render();
}

void ReportPreview::setZoom(double zoom)
{
    // Every zoom change passes through this clamp, so callers may hand in any computed factor.
    m_zoom = std::clamp(zoom, 0.2, 4.0);
    // A factor that matches no entry leaves the selection alone, so "页宽" stays shown after fitting
    // gives, say, 1.23.
    for (int i = 0; i < m_zoomBox->count(); ++i)
        if (qFuzzyCompare(m_zoomBox->itemData(i).toDouble(), m_zoom)) {
            m_zoomBox->setCurrentIndex(i);
            break;
        }
    render();
}

// Steps to the next listed factor: 1.1 goes to 1.25. The 0.001 margin stops rounding from
// selecting the current factor again. Past the list it multiplies, so 2.0 becomes 2.5, up to the
// clamp at 4.0.
void ReportPreview::zoomIn()
{
    for (double z : kZooms)
        if (z > m_zoom + 0.001)
            return setZoom(z);
    setZoom(m_zoom * 1.25);
}

// Mirror of zoomIn(): 1.1 goes to 1.0, and below the list 0.5 becomes 0.4, down to 0.2.
void ReportPreview::zoomOut()
{
    for (int i = int(std::size(kZooms)) - 1; i >= 0; --i)
        if (kZooms[i] < m_zoom - 0.001)
            return setZoom(kZooms[i]);
    setZoom(m_zoom / 1.25);
}

void ReportPreview::fitWidth()
{
    if (m_doc.pages.isEmpty())
        return;
    // A 210 mm wide page is about 794 pixels at 100 %. In a viewport 1000 pixels wide, 976 / 794
    // gives about 1.23. The 24 pixels are the margin render() adds around the page.
    const double pagePx = m_doc.pages.at(m_page).width * kScreenDpi / 25.4;
    setZoom((m_scroll->viewport()->width() - 24) / pagePx);
}

void ReportPreview::fitPage()
{
    if (m_doc.pages.isEmpty())
        return;
    const auto &pg = m_doc.pages.at(m_page);
    const double zw = (m_scroll->viewport()->width() - 24) / (pg.width * kScreenDpi / 25.4);
    // The 10 mm minimum keeps the divisor away from zero for a page with almost no height.
    const double zh = (m_scroll->viewport()->height() - 24) / (std::max(pg.height, 10.0) * kScreenDpi / 25.4);
    // The smaller ratio wins, so neither side of the page exceeds the viewport.
    setZoom(std::min(zw, zh));
}

void ReportPreview::render()
{
    if (m_doc.pages.isEmpty()) {
        m_image->setText(QStringLiteral("报表没有内容"));
        m_image->adjustSize();
    } else {
        // Zoom raises the painting resolution instead of stretching a bitmap, so text stays sharp:
        // 1.5 paints at 144 dpi.
        const QImage img = pageImage(m_doc.pages.at(m_page), kScreenDpi * m_zoom);
        m_image->setPixmap(QPixmap::fromImage(img));
        // The label is centred, so the extra 24 pixels leave 12 on each side of the page.
        m_image->resize(img.size() + QSize(24, 24));
    }
    updateControls();
}

void ReportPreview::updateControls()
{
    // m_page counts from 0 and the label from 1; an empty report shows "0 / 0".
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(pageCount() ? m_page + 1 : 0).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
}

void ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog has written the operator's choices into printer by now. At least one copy is
    // always requested.
    m_report.print(printer, std::max(1, printer.copyCount()));
}

void ReportPreview::exportToPdf()
{
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"), QString(), QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    // The suffix test ignores case: "a.PDF" is kept and "a" becomes "a.pdf". The success message
    // appears only when the export returns true.
    if (exportPdfTo(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf")))
        Messages::info(QStringLiteral("导出成功！"));
}

// Exports without any dialog or message, so the caller has to act on the result.
bool ReportPreview::exportPdfTo(const QString &path) { return m_report.exportPdf(path); }

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        firstPage();
        return;
    case Qt::Key_End:
        lastPage();
        return;
    case Qt::Key_Plus:
        zoomIn();
        return;
    case Qt::Key_Minus:
        zoomOut();
        return;
    default:
        break;
    }
    // Keys not handled above must reach the base class, which closes the dialog on Escape.
    QDialog::keyPressEvent(event);
}

} // namespace report
