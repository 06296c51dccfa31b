#include "report/ReportOutput.h"

#include "report/ReportError.h"
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace report {
namespace {

// A text as a PDF string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// The whole number written after `key` from `from` on, or -1.
qint64 numberAfter(const QByteArray& text, const QByteArray& key, qsizetype from) {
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

// Qt's PDF writer sets no author or subject. They are added as an update at the file's end, the way PDF
// amends a file: a new document information dictionary, holding the writer's entries and these, that readers
// take in place of the first. A file not laid out as the writer lays it out is left as it is.
QByteArray withInfo(const QByteArray& pdf, const std::vector<std::pair<const char*, QString>>& entries) {
    QByteArray added;
    for (const auto& [key, value] : entries)
        if (!value.isEmpty())
            added += '/' + QByteArray(key) + ' ' + pdfText(value) + '\n';
    const qsizetype trailer = pdf.lastIndexOf("\ntrailer\n");
    const qsizetype startxref = pdf.lastIndexOf("\nstartxref\n");
    if (added.isEmpty() || trailer < 0 || startxref < trailer)
        return pdf;
    const QByteArray dictionary = pdf.mid(trailer, startxref - trailer);
    const qint64 size = numberAfter(dictionary, "/Size", 0);
    const qint64 info = numberAfter(dictionary, "/Info", 0);
    const qint64 root = numberAfter(dictionary, "/Root", 0);
    const qint64 previous = numberAfter(pdf, "startxref", startxref);
    const QByteArray infoHead = "\n" + QByteArray::number(info) + " 0 obj\n<<\n";
    const qsizetype infoAt = pdf.indexOf(infoHead);
    const qsizetype infoEnd = infoAt < 0 ? -1 : pdf.indexOf("\n>>\nendobj", infoAt);
    if (size <= 0 || info < 0 || root < 0 || previous < 0 || infoEnd < 0)
        return pdf;
    // The update's trailer stands for the writer's, so it keeps every entry it does not replace: the
    // catalog, and the file's identifier where the writer gives one.
    const qsizetype entriesAt = dictionary.indexOf("<<\n");
    const qsizetype entriesEnd = dictionary.lastIndexOf("\n>>");
    if (entriesAt < 0 || entriesEnd < entriesAt)
        return pdf;
    QByteArray kept;
    for (const QByteArray& entry : dictionary.mid(entriesAt + 3, entriesEnd - entriesAt - 3).split('\n'))
        if (entry.startsWith('/') && !entry.startsWith("/Size") && !entry.startsWith("/Info") &&
            !entry.startsWith("/Prev"))
            kept += entry + '\n';
    const qsizetype bodyAt = infoAt + infoHead.size();
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objectAt = out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n" + pdf.mid(bodyAt, infoEnd - bodyAt) + '\n' + added +
           ">>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // Each cross-reference entry is exactly 20 bytes, its line end included.
    out += "xref\n" + QByteArray::number(size) + " 1\n" +
           QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Info " + QByteArray::number(size) +
           " 0 R\n" + kept + "/Prev " + QByteArray::number(previous) + "\n>>\nstartxref\n" +
           QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

QPageLayout layoutOf(const PreparedPage& page) {
    // The paper size is stored in the page's orientation already. A printer lists its sheets upright and
    // turns them by the orientation, so a wide page is asked for as an upright sheet turned.
    const bool wide = page.PaperWidth > page.PaperHeight;
    const QSizeF upright =
        wide ? QSizeF(page.PaperHeight, page.PaperWidth) : QSizeF(page.PaperWidth, page.PaperHeight);
    const QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    // A printer takes the mode of the layout it is given, and in the standard mode widens its margins to what
    // it cannot print and starts the painting there: the page would move by them again.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void setSheet(QPagedPaintDevice& device, const PreparedPage& page) {
    const QPageLayout layout = layoutOf(page);
    // A printer refuses a layout whose margins are narrower than what it cannot print, which would leave the
    // sheet it had; it still takes the sheet and its orientation asked for alone.
    if (!device.setPageLayout(layout)) {
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
    }
}

void renderSequence(const PreparedReport& report, QPagedPaintDevice& device, const std::vector<int>& pages) {
    if (pages.empty())
        return;
    setSheet(device, report.Pages[static_cast<size_t>(pages.front() - 1)]);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The output device cannot be painted on"));
    for (size_t i = 0; i < pages.size(); ++i) {
        const int n = pages[i];
        if (i > 0) {
            setSheet(device, report.Pages[static_cast<size_t>(n - 1)]);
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

// Whether the job goes to the print system with its own order to print the pages last first.
bool serverReverses(QPrinter& printer) {
    // Qt's print system engines keep the job's own options, name and value in turn, under this key.
    constexpr auto kCupsOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);
    const QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == QLatin1String("outputorder") && options[i + 1] == QLatin1String("reverse"))
            return true;
    return false;
}

} // namespace

void renderPages(const PreparedReport& report, QPagedPaintDevice& device, int from, int to) {
    renderSequence(report, device, pageSequence(report, from, to, 1, true));
}

void printReport(const PreparedReport& report, QPrinter& printer) {
    // Positions run from the sheet's corner, as on screen and in a PDF file; left to itself a printer would
    // start them at the edge of what it can print, moving the whole page by its unprintable margins.
    printer.setFullPage(true);
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    std::vector<int> pages = pageSequence(report, range ? printer.fromPage() : 0,
                                          range ? printer.toPage() : 0, copies, printer.collateCopies());
    // The print dialog's reverse order reaches the printer only as this setting, which neither Qt's print
    // system printers nor its PDF file act on; a print system told to reverse the job itself does it there.
    if (printer.pageOrder() == QPrinter::LastPageFirst && !serverReverses(printer))
        std::reverse(pages.begin(), pages.end());
    renderSequence(report, printer, pages);
}

void PdfExport::exportReport(const PreparedReport& report, const QString& path) const {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Utilitário para XML"));
        if (report.Pages.empty()) {
            // An empty report still gives a valid document: one blank page.
            QPainter blank(&writer);
        } else {
            renderPages(report, writer);
        }
    }
    const QByteArray bytes = withInfo(pdf.data(), {{"Author", Author}, {"Subject", Subject}});
    // Written beside the file and put in its place once whole: a disk that fills up while exporting leaves
    // the file that was there and is reported.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    // Flushed first: a commit puts the file in place even when its last bytes failed to reach the disk.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw ReportError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace report
