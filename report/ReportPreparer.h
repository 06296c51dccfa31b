#pragma once
// Lays a template out into pages with the rows of its data sets.
#include "report/PreparedReport.h"
#include "report/ReportDataSet.h"
#include "report/ReportSettings.h"

namespace report {

// Opens every registered data set the template uses that is closed, and leaves it open. Raises ReportError
// for an expression it cannot read or evaluate (naming the memo and the expression) and for unsupported
// bands.
PreparedReport prepareReport(const ReportTemplate& tpl, const DataSetRegistry& dataSets,
                             const ReportSettings& settings, const QDateTime& started);

} // namespace report
