#pragma once
// The regional settings the report's display formats read; the application fills them from the user's locale.
#include <QChar>
#include <QString>

namespace report {

struct ReportSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy"); // d, dd, m, mm, yy, yyyy and literal separators
    QString CurrencyString = QStringLiteral("R$");
};

// Comma decimal, point thousands, dd/mm/yyyy, "R$".
ReportSettings BrazilianReportSettings();

} // namespace report
