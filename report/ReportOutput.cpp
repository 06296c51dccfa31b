#include "report/ReportOutput.h"

#include "report/ReportError.h"
#include "report/ReportPainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <vector>

namespace report {
namespace {

QPageLayout layoutOf(const PreparedPage& page) {
    // The paper size is stored in the page's orientation already.
    const QPageSize size(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void renderSequence(const PreparedReport& report, QPagedPaintDevice& device, const std::vector<int>& pages) {
    if (pages.empty())
        return;
    device.setPageLayout(layoutOf(report.Pages[static_cast<size_t>(pages.front() - 1)]));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The output device cannot be painted on"));
    for (size_t i = 0; i < pages.size(); ++i) {
        const int n = pages[i];
        if (i > 0) {
            device.setPageLayout(layoutOf(report.Pages[static_cast<size_t>(n - 1)]));
            device.newPage();
        }
        painter.save();
        const double scale = device.logicalDpiX() / 96.0;
        painter.scale(scale, device.logicalDpiY() / 96.0);
        paintPage(report, n - 1, painter);
        painter.restore();
    }
    painter.end();
}

std::vector<int> pageSequence(const PreparedReport& report, int from, int to, int copies, bool collate) {
    const int count = static_cast<int>(report.Pages.size());
    const int first = from <= 0 ? 1 : std::min(from, count);
    const int last = to <= 0 ? count : std::min(to, count);
    std::vector<int> pages;
    if (count == 0 || first > last)
        return pages;
    copies = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int n = first; n <= last; ++n)
                pages.push_back(n);
    } else {
        for (int n = first; n <= last; ++n)
            pages.insert(pages.end(), static_cast<size_t>(copies), n);
    }
    return pages;
}

} // namespace

void renderPages(const PreparedReport& report, QPagedPaintDevice& device, int from, int to) {
    renderSequence(report, device, pageSequence(report, from, to, 1, true));
}

void printReport(const PreparedReport& report, QPrinter& printer) {
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    renderSequence(report, printer,
                   pageSequence(report, range ? printer.fromPage() : 0, range ? printer.toPage() : 0, copies,
                                printer.collateCopies()));
}

void PdfExport::exportReport(const PreparedReport& report, const QString& path) const {
    // Written beside the file and put in its place once whole: a disk that fills up while exporting leaves
    // the file that was there and is reported.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Utilitário para XML"));
        if (report.Pages.empty()) {
            // An empty report still gives a valid document: one blank page.
            QPainter blank(&writer);
        } else {
            renderPages(report, writer);
        }
    }
    // Flushed first: a commit puts the file in place even when its last bytes failed to reach the disk.
    if (!file.flush() || !file.commit())
        throw ReportError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace report
