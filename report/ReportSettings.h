#pragma once
// The regional settings the report's display formats read; the application fills them from the user's locale.
#include <QChar>
#include <QString>
#include <QStringList>

namespace report {

struct ReportSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy"); // d, dd, m, mm, yy, yyyy and literal separators
    QString CurrencyString = QStringLiteral("R$");
    // Month names, January first, and day names, Sunday first, for the mmm, mmmm, ddd and dddd patterns.
    QStringList ShortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                                   QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                                   QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                                   QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    QStringList LongMonthNames = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    QStringList ShortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                 QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                 QStringLiteral("sáb")};
    QStringList LongDayNames = {QStringLiteral("domingo"),      QStringLiteral("segunda-feira"),
                                QStringLiteral("terça-feira"),  QStringLiteral("quarta-feira"),
                                QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                                QStringLiteral("sábado")};
};

// Comma decimal, point thousands, dd/mm/yyyy, "R$".
ReportSettings BrazilianReportSettings();

} // namespace report
