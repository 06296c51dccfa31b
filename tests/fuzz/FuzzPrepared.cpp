// Arbitrary bytes opened as a saved prepared report: the load ends or raises the engine's own error, and
// what it gives is painted, saved and loaded again to the same pages, and exported to a PDF file whose end
// is a whole trailer that names the document information with the export's author and subject.
#include "report/PreparedReport.h"
#include "report/ReportError.h"
#include "report/ReportOutput.h"
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

[[noreturn]] void fail(const char* why) {
    std::fputs(why, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// The whole number that follows `key` in `text` from `from` on, or -1.
qint64 numberAfter(const QByteArray& text, const QByteArray& key, qsizetype from = 0) {
    qsizetype at = text.indexOf(key, from);
    if (at < 0)
        return -1;
    at += key.size();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    qsizetype end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const qint64 n = text.mid(at, end - at).toLongLong(&ok);
    return ok ? n : -1;
}

// The file ends with its last trailer, whose cross-reference offset points at a cross-reference section
// that lists the information object, and that object holds the creator, the author and the subject.
void checkPdf(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-") || !pdf.endsWith("%%EOF\n"))
        fail("The exported PDF does not start with its header or end with %%EOF");
    const qsizetype trailer = pdf.lastIndexOf("\ntrailer\n");
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (trailer < 0 || startxref < trailer)
        fail("The exported PDF has no trailer before its last startxref");
    const QByteArray dictionary = pdf.mid(trailer, startxref - trailer);
    const qint64 xref = numberAfter(pdf, "startxref", startxref);
    if (xref < 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref"))
        fail("The exported PDF's startxref does not point at a cross-reference section");
    const qint64 size = numberAfter(dictionary, "/Size");
    const qint64 info = numberAfter(dictionary, "/Info");
    if (size <= 0 || info <= 0 || info >= size || numberAfter(dictionary, "/Root") <= 0)
        fail("The exported PDF's last trailer lacks its size, root or information dictionary");
    // The section lists its first object and count, then 20 bytes for each object.
    const QByteArray section = pdf.mid(xref, trailer - xref);
    const qint64 first = numberAfter(section, "xref");
    const qint64 count = numberAfter(section, QByteArray::number(first) + ' ');
    if (first < 0 || count <= 0 || info < first || info >= first + count)
        fail("The exported PDF's last cross-reference section does not list the information dictionary");
    const qsizetype headAt = section.indexOf('\n', section.indexOf('\n') + 1) + 1;
    const qint64 offset = section.mid(headAt + (info - first) * 20, 10).toLongLong();
    const QByteArray head = QByteArray::number(info) + " 0 obj\n<<\n";
    if (offset <= 0 || offset >= pdf.size() || !pdf.mid(offset).startsWith(head))
        fail("The exported PDF's information dictionary is not where its cross-reference says");
    const QByteArray object = pdf.mid(offset, pdf.indexOf("endobj", offset) - offset);
    for (const char* key : {"/Creator", "/Author <FEFF", "/Subject <FEFF"})
        if (!object.contains(key))
            fail("The exported PDF's information dictionary lacks the creator, the author or the subject");
}

void exportPdf(const report::PreparedReport& prepared) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    report::PdfExport pdf;
    pdf.Author = QStringLiteral("Loja (Matriz) \\ Ação");
    pdf.Subject = QString::fromUtf8("Notas \xF0\x9F\xA7\xBE <março>");
    pdf.exportReport(prepared, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("The exported PDF cannot be read back");
    checkPdf(file.readAll());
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
    // Pages past a few make the file longer, not its end different.
    if (prepared.Pages.size() <= 8)
        exportPdf(prepared);
    return 0;
}
