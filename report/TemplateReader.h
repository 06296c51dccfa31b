#pragma once
// Reads a template file's bytes (plain or gzip, UTF-8 or mixed Windows-1252/UTF-8) into a ReportTemplate.
#include "report/ReportTemplate.h"

#include <QByteArray>

namespace report {

// Raises ReportError when the bytes are not a report template or a compressed one cannot be inflated.
ReportTemplate readTemplate(const QByteArray& bytes);

// Inflates gzip or zlib data; raises ReportError on damaged data.
QByteArray inflateTemplate(const QByteArray& compressed);

} // namespace report
