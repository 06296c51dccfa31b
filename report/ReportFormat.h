#pragma once
// Display formats: how a memo turns an expression's value into text.
#include "report/ReportSettings.h"
#include "report/ReportValue.h"

#include <cstdint>

namespace report {

enum class FormatKind : uint8_t { Text, Numeric, DateTime, Boolean };

struct DisplayFormat {
    FormatKind Kind = FormatKind::Text;
    QString FormatStr;
    QString DecimalSeparator; // one character replaces the settings' separator; anything else is ignored
    QString ThousandSeparator;
};

QString formatValue(const Value& value, const DisplayFormat& format, const ReportSettings& settings);

// The general number format: up to 15 significant digits, scientific only for very large or small values.
QString formatGeneral(double value, QChar decimalSeparator);
// Day/month/year/hour/minute patterns (dd, mm, yyyy, hh, nn, ss); an "mm" right after an hour is minutes;
// ddd/dddd and mmm/mmmm name the day and month in the settings' names.
QString formatDateTime(const QString& pattern, const QDateTime& value, const ReportSettings& settings);
// Days since 1899-12-30, the time as the fraction, and back.
QDateTime dateTimeFromDays(double days);
double daysFromDateTime(const QDateTime& value);

} // namespace report
