/*
 * Drives a Report through loading a template file, registering data sets, preparing pages and
 * showing them in a modal preview. Loading and preparing each discard earlier state first, so a
 * failure leaves them empty rather than holding stale content.
 */
#include "report/Report.h"

#include "report/ReportError.h"
#include "report/ReportPreparer.h"
#include "report/ReportPreview.h"
#include "report/TemplateReader.h"

#include <QFile>
#include <QFileInfo>

namespace report {

bool Report::LoadFromFile(const QString& path, bool exceptionIfNotFound) {
    // Clearing first means a missing or unreadable file leaves no template and no pages from
    // before.
    Clear();
    // A folder or a device standing at the path is no template file: it is taken as a missing one.
    if (!QFileInfo(path).isFile()) {
        if (exceptionIfNotFound)
            throw ReportError(QStringLiteral("File \"%1\" not found").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    template_ = readTemplate(file.readAll());
    return true;
}

void Report::Clear() {
    template_ = ReportTemplate();
    prepared_ = PreparedReport();
}

void Report::RegisterDataSet(const QString& name, ReportDataSet* dataSet) {
    dataSets_.add(name, dataSet);
}

PdfExport Report::PdfExportFilter() const {
    // Returned by value, so the preview works on a copy of the caller's filter.
    return pdfExport_ != nullptr ? *pdfExport_ : PdfExport();
}

void Report::PrepareReport() {
    // Reset before preparing, so a ReportError from prepareReport leaves no stale pages.
    prepared_ = PreparedReport();
    prepared_ = prepareReport(template_, dataSets_, settings_, QDateTime::currentDateTime());
}

void Report::ShowReport(QWidget* parent) {
    // Preparation errors propagate before any preview window is created.
    PrepareReport();
    ReportPreview preview(this, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

} // namespace report
