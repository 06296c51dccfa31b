#pragma once
// The report object: a loaded template, the data sets it may use, and the pages prepared from them.
#include "report/PreparedReport.h"
#include "report/ReportDataSet.h"
#include "report/ReportOutput.h"
#include "report/ReportSettings.h"
#include "report/ReportTemplate.h"

class QWidget;

namespace report {

class Report {
public:
    // Clears the report first. Loads the template when the file exists; when it does not, the report stays
    // empty and nothing is raised (unless exceptionIfNotFound). Raises ReportError for an unreadable
    // template.
    bool LoadFromFile(const QString& path, bool exceptionIfNotFound = false);
    void Clear();

    // The data set stays the caller's; templates address it by the name.
    void RegisterDataSet(const QString& name, ReportDataSet* dataSet);

    // Drops the pages prepared before and lays the template out again. Raises ReportError.
    void PrepareReport();
    // Prepares anew and shows the preview, modal and maximised, returning when it closes.
    void ShowReport(QWidget* parent = nullptr);

    // The PDF export filter the preview exports through; one with its defaults when none is set. The filter
    // stays the caller's.
    void SetPdfExport(const PdfExport* filter) { pdfExport_ = filter; }
    PdfExport PdfExportFilter() const;

    const PreparedReport& Prepared() const { return prepared_; }
    ReportTemplate& Template() { return template_; }
    ReportSettings& Settings() { return settings_; }

private:
    ReportTemplate template_;
    DataSetRegistry dataSets_;
    ReportSettings settings_;
    PreparedReport prepared_;
    const PdfExport* pdfExport_ = nullptr;
};

} // namespace report
