// Arbitrary bytes opened as a saved prepared report: the load ends or raises the engine's own error, and
// what it gives is painted, saved and loaded again to the same pages.
#include "report/PreparedReport.h"
#include "report/ReportError.h"
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "FuzzPrepared";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* instance = new QGuiApplication(argc, argv);
    return *instance;
}

report::PreparedReport load(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return report::loadPreparedReport(buffer);
}

QByteArray save(const report::PreparedReport& prepared) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::savePreparedReport(prepared, buffer);
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app();
    report::PreparedReport prepared;
    try {
        prepared = load(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const report::ReportError&) {
        return 0;
    }
    // A loaded report is saved as it was read: loading it again gives the same bytes once more.
    const QByteArray again = save(prepared);
    if (save(load(again)) != again)
        std::abort();
    // Whole pages as thumbnails, and a corner as the preview shows it zoomed in: each must be painted soon.
    for (const double scale : {0.1, 2.0}) {
        QImage image(64, 64, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.scale(scale, scale);
        for (int n = 0; n < static_cast<int>(prepared.Pages.size()) && n < 4; ++n)
            report::paintPage(prepared, n, painter);
    }
    return 0;
}
