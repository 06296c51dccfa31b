#include "report/ReportOutput.h"

#include "report/ReportError.h"
#include "report/ReportPainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace report {
namespace {

QPageLayout layoutOf(const PreparedPage& page) {
    // The paper size is stored in the page's orientation already.
    const QPageSize size(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void renderPages(const PreparedReport& report, QPagedPaintDevice& device, int from, int to) {
    const int count = static_cast<int>(report.Pages.size());
    const int first = from <= 0 ? 1 : std::min(from, count);
    const int last = to <= 0 ? count : std::min(to, count);
    if (count == 0 || first > last)
        return;
    device.setPageLayout(layoutOf(report.Pages[static_cast<size_t>(first - 1)]));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The output device cannot be painted on"));
    for (int n = first; n <= last; ++n) {
        if (n > first) {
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

void PdfExport::exportReport(const PreparedReport& report, const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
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
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace report
