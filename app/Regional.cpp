#include "app/Regional.h"

#include "app/QtText.h"

using namespace Qt::StringLiterals;

namespace app {
namespace {

char16_t firstChar(const QString& s, char16_t fallback) {
    return s.isEmpty() ? fallback : s.front().unicode();
}

// Digits with a separator every three from the right.
QString groupThousands(const QString& digits, QChar separator) {
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

rtl::String ShortDateFormatFromQt(const QString& qtPattern, char16_t& dateSeparator) {
    rtl::String out;
    char16_t separator = 0;
    bool pendingSeparator = false;
    int parts = 0;
    for (qsizetype i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern[i];
        qsizetype run = 1;
        while (i + run < qtPattern.size() && qtPattern[i + run] == c) {
            ++run;
        }
        rtl::String part;
        if (c == u'd' && run <= 2) {
            part = run == 1 ? u"d" : u"dd";
        } else if (c == u'M') {
            part = run == 1 ? u"m" : u"mm";
        } else if (c == u'y') {
            part = run <= 2 ? u"yy" : u"yyyy";
        } else if (c == u'\'') {
            // A quoted literal, such as the "de" of some long patterns, is left out.
            const qsizetype close = qtPattern.indexOf(u'\'', i + 1);
            run = close < 0 ? qtPattern.size() - i : close - i + 1;
        } else if (!c.isLetter() && c.category() != QChar::Other_Format && separator == 0) {
            // A mark of writing direction (Arabic patterns) stands beside the separator and is none.
            separator = c.unicode();
        }
        if (!part.empty()) {
            if (pendingSeparator) {
                out += u'/';
            }
            out += part;
            pendingSeparator = true;
            ++parts;
        }
        i += run;
    }
    if (parts != 3 || separator == 0) {
        dateSeparator = u'/';
        return u"dd/mm/yyyy";
    }
    dateSeparator = separator;
    return out;
}

rtl::TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    rtl::TFormatSettings settings;
    settings.DecimalSeparator = firstChar(locale.decimalPoint(), u'.');
    settings.ThousandSeparator = firstChar(locale.groupSeparator(), u',');
    // The system locale takes numbers, dates and money each from its own variable, and its language from the
    // messages', so each is judged apart. Dates or money left at C are no regional choice: the program's own
    // pattern and symbol serve better than "d MMM yyyy" and no symbol at all.
    const QString datePattern = locale.dateFormat(QLocale::ShortFormat);
    if (datePattern != QLocale::c().dateFormat(QLocale::ShortFormat)) {
        settings.ShortDateFormat = ShortDateFormatFromQt(datePattern, settings.DateSeparator);
    }
    const QString currency = locale.currencySymbol();
    if (!currency.isEmpty()) {
        settings.CurrencyString = toNative(currency);
    }
    return settings;
}

QString FormatTotal(double value) {
    const rtl::TFormatSettings& settings = rtl::FormatSettings();
    // Fixed notation, rounded to cents, in the C locale: digits, ".", two decimals.
    QString fixed = QString::number(value, 'f', 2);
    QString sign;
    if (fixed.startsWith(u'-')) {
        fixed.remove(0, 1);
        if (fixed != u"0.00"_s) {
            sign = u"-"_s;
        }
    }
    const qsizetype point = fixed.indexOf(u'.');
    return sign + u"R$ "_s + groupThousands(fixed.left(point), QChar(settings.ThousandSeparator)) +
           QChar(settings.DecimalSeparator) + fixed.mid(point + 1);
}

} // namespace app
