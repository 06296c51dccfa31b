#pragma once
// Paged output of prepared pages: the PDF export and the printer.
#include "report/PreparedReport.h"

#include <QPagedPaintDevice>
#include <QString>

class QPrinter;

namespace report {

// Raises ReportError when the device cannot be painted on. Pages run from `from` to `to`, 1-based and
// inclusive; 0 for both means every page.
void renderPages(const PreparedReport& report, QPagedPaintDevice& device, int from = 0, int to = 0);

// Prints the printer's page range, and makes the copies asked for itself when the printer cannot (a PDF
// file, a printer system without copies), collated or not as asked. Raises ReportError.
void printReport(const PreparedReport& report, QPrinter& printer);

// The PDF export filter: one PDF page per prepared page, at the page's own paper size.
class PdfExport {
public:
    // The document's author and subject, each left out of the file while empty.
    QString Author;
    QString Subject;

    // Raises ReportError when the file cannot be written.
    void exportReport(const PreparedReport& report, const QString& path) const;
};

} // namespace report
