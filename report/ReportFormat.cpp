/*
 * Turns a report value into display text, as a DisplayFormat and ReportSettings direct.
 * formatValue picks the numeric, date-time or boolean path by the format's kind, and every path
 * falls back to textOf when the value does not fit it. Each number first becomes a Decimal: the
 * digits of the shortest text that reads back as the same double, plus an exponent. The general,
 * fixed, picture-mask and printf-like formats then all round and read digits from that one string.
 * Dates are days since 1899-12-30 held in UTC, and formatDateTime renders pattern letters with the
 * settings' day and month names.
 */
#include "report/ReportFormat.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace report {
namespace {

// A finite non-negative value as 0.digits x 10^exponent; no digits means zero.
struct Decimal {
    // Taken from signbit, so -0.0 starts negative until stripTrailingZeros finds no digits and
    // clears it.
    bool negative = false;
    std::string digits;
    // The value is 0.digits x 10^exponent: 123.45 is digits "12345" with exponent 3, and 0.05 is
    // digits "5" with exponent -1.
    int exponent = 0;
};

// With the exponent fixed, trailing zeros carry no value. A value rounded away to nothing becomes
// an unsigned zero, so -0.004 at two decimals prints without a minus.
void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

// The shortest decimal text that reads back as the same double: rounding then works on what the user sees.
Decimal toDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buf[64];
    // Scientific to_chars with no precision gives the shortest text that round-trips: 0.1 gives
    // "1e-01", not the binary expansion. The digits before the 'e' are kept, and the '.' is
    // skipped.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            d.digits += text[i];
    // Scientific notation counts from d.ddd and Decimal counts from 0.ddd, hence the +1:
    // "1.2345e+02" becomes digits "12345" with exponent 3.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    // Leading zeros appear only for zero itself ("0e+00"). Erasing them leaves no digits, and
    // stripTrailingZeros then resets the value to zero.
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    stripTrailingZeros(d);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void roundDigits(Decimal& d, int keep) {
    // A negative keep puts the rounding place left of every digit: 0.0004 at two decimals gives
    // keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
    } else if (static_cast<size_t>(keep) < d.digits.size()) {
        // The digits hold the magnitude, so testing only the first dropped digit against '5'
        // rounds half away from zero for either sign.
        const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
        d.digits.resize(static_cast<size_t>(keep));
        if (up) {
            // The carry turns trailing 9s into 0s. If every kept digit was 9, a new leading 1 is
            // added and the exponent grows: 9.96 at one decimal (digits "996", keep 2) becomes
            // "100" with exponent 2, which is 10.
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
                d.digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    stripTrailingZeros(d);
}

// Changes a count of places after the point into a count of significant digits: 123.456 at two
// decimals gives keep 3 + 2 = 5, which is "12346". keep 0 can still round up: 0.006 at two
// decimals becomes digits "1" with exponent -1, which is 0.01.
void roundDecimals(Decimal& d, int decimals) {
    roundDigits(d, d.exponent + decimals);
}

// Returns the digits before the point, padded with zeros when the exponent goes past the stored
// digits (digits "12", exponent 4 gives "1200"). Returns "0" for zero and for values below one.
std::string integerDigits(const Decimal& d) {
    if (d.digits.empty() || d.exponent <= 0)
        return "0";
    std::string s = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.exponent)));
    s.append(static_cast<size_t>(d.exponent) - s.size(), '0');
    return s;
}

std::string fractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int index = d.exponent + i;
        s += (index >= 0 && static_cast<size_t>(index) < d.digits.size())
                 ? d.digits[static_cast<size_t>(index)]
                 : '0';
    }
    return s;
}

// A separator goes before each digit whose count of remaining digits is a multiple of three:
// "1234567" becomes "1.234.567" with '.'.
QString grouped(const std::string& digits, QChar thousands) {
    QString out;
    const auto n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += thousands;
        out += QLatin1Char(digits[static_cast<size_t>(i)]);
    }
    return out;
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

struct Separators {
    QChar decimal;
    QChar thousands;
};

Separators separatorsFor(const DisplayFormat& format, const ReportSettings& settings) {
    Separators s{settings.DecimalSeparator, settings.ThousandSeparator};
    if (format.DecimalSeparator.size() == 1)
        s.decimal = format.DecimalSeparator.at(0);
    if (format.ThousandSeparator.size() == 1)
        s.thousands = format.ThousandSeparator.at(0);
    return s;
}

// The sign is read after rounding, so a negative value that rounds to zero prints as "0.00" and
// not "-0.00".
QString fixed(double value, int decimals, bool thousands, const Separators& sep) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundDecimals(d, decimals);
    QString out = d.negative ? QStringLiteral("-") : QString();
    const std::string whole = integerDigits(d);
    out += thousands ? grouped(whole, sep.thousands) : QString::fromLatin1(whole);
    if (decimals > 0)
        out += sep.decimal + QString::fromLatin1(fractionDigits(d, decimals));
    return out;
}

// precision is a count of significant digits, not decimals. After rounding, a value with no digits
// left prints as a bare "0".
QString general(double value, int precision, QChar decimal) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundDigits(d, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    // Below 0.0001 the general format turns scientific, as the runtime's FloatToStr does.
    if (d.exponent > precision || d.exponent < -3) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            out += decimal + QString::fromLatin1(d.digits.substr(1));
        // The mantissa is written as d.ddd, so its power is exponent - 1: 0.00001234 (digits
        // "1234", exponent -4) prints as "1.234E-5".
        return out + QStringLiteral("E") + QString::number(d.exponent - 1);
    }
    out += QString::fromLatin1(integerDigits(d));
    // Only stored digits past the integer part are printed: digits "12345" with exponent 3 gives
    // two decimals, "123.45".
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
    if (decimals > 0)
        out += decimal + QString::fromLatin1(fractionDigits(d, decimals));
    return out;
}

// A picture mask section: placeholders 0 and #, the first "." as the decimal point, "," for grouping.
struct Picture {
    QString prefix, suffix;
    // Counts every 0 and # before the decimal point.
    int integerPlaceholders = 0;
    int integerZeros = 0; // placeholders from the first "0" up to the decimal point
    // The position of the last '0' after the point. Fraction digits up to it always print, and
    // trailing zeros after it are dropped.
    int fractionZeros = 0;
    // Counts the placeholders after the point. The value is rounded to this many decimals.
    int fractionMax = 0;
    // Set by any "," once a placeholder or the point has been seen. The commas' positions do not
    // matter: grouping always runs in threes.
    bool thousands = false;
    // Literals standing among the placeholders, each with the count of its part's placeholders before it.
    std::vector<std::pair<int, QString>> integerLiterals, fractionLiterals;
};

Picture parsePicture(const QString& section) {
    Picture p;
    bool seenPlaceholder = false, seenPoint = false, seenZero = false;
    int integerSinceZero = 0;
    QString literal;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Text in matching quotes is taken literally, and an unclosed quote runs to the end of the
        // section.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal += section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'0' || c == u'#') {
            // The literal gathered since the last placeholder lands in one of three places. Before
            // the first placeholder it is the prefix. After the point it is keyed by the fraction
            // placeholders already read. Otherwise it is keyed by the integer placeholders read so
            // far.
            if (!seenPlaceholder)
                p.prefix = literal;
            else if (!literal.isEmpty() && seenPoint)
                p.fractionLiterals.emplace_back(p.fractionMax, literal);
            else if (!literal.isEmpty())
                p.integerLiterals.emplace_back(p.integerPlaceholders, literal);
            literal.clear();
            seenPlaceholder = true;
            if (seenPoint) {
                ++p.fractionMax;
                if (c == u'0')
                    p.fractionZeros = p.fractionMax;
            } else {
                ++p.integerPlaceholders;
                // From the first '0' on, every integer placeholder counts toward the forced
                // digits, '#' included: "#0#" forces two digits. With "#,##0.00",
                // integerPlaceholders is 4, integerZeros 1, fractionMax and fractionZeros 2, and
                // thousands is set.
                seenZero = seenZero || c == u'0';
                if (seenZero)
                    ++integerSinceZero;
            }
        } else if (c == u'.' && !seenPoint) {
            if (!seenPlaceholder)
                p.prefix = literal;
            else if (!literal.isEmpty())
                p.integerLiterals.emplace_back(p.integerPlaceholders, literal);
            literal.clear();
            seenPlaceholder = true;
            seenPoint = true;
        } else if (c == u',' && seenPlaceholder) {
            p.thousands = true;
        } else {
            literal += c;
        }
    }
    // Text after the last placeholder becomes the suffix. A section with no placeholder at all is
    // all prefix.
    if (!seenPlaceholder)
        p.prefix = literal;
    else
        p.suffix = literal;
    p.integerZeros = integerSinceZero;
    return p;
}

// A ";" inside quotes does not split the mask. The quotes stay in the section text, so
// parsePicture still reads them as literals.
QStringList splitSections(const QString& mask) {
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString pictureFormat(double value, const QString& mask, const Separators& sep) {
    if (!std::isfinite(value))
        return nonFinite(value);
    const QStringList sections = splitSections(mask);
    const auto usable = [&sections](qsizetype i) { return sections.size() > i && !sections.at(i).isEmpty(); };
    qsizetype index = 0;
    // A negative value takes the second section and a zero takes the third, each only when that
    // section is present and not empty. Otherwise the first section is used.
    if (value < 0 && usable(1))
        index = 1;
    if (value == 0 && usable(2))
        index = 2;
    Picture p = parsePicture(sections.at(index));
    Decimal d = toDecimal(value);
    roundDecimals(d, p.fractionMax);
    // What prints as zero is a zero: it takes the zero section, or the positive one, never the negative one.
    if (d.digits.empty() && index != 2) {
        const qsizetype zeroIndex = usable(2) ? 2 : 0;
        if (zeroIndex != index) {
            index = zeroIndex;
            p = parsePicture(sections.at(index));
        }
    }
    std::string whole = integerDigits(d);
    // A lone zero integer part is dropped unless a '0' placeholder forces it: 0.5 with "#.##"
    // prints ".5".
    if (whole == "0" && p.integerZeros == 0)
        whole.clear();
    // Forced integer digits are filled with zeros: 5 with "000" prints "005".
    if (static_cast<int>(whole.size()) < p.integerZeros)
        whole.insert(0, static_cast<size_t>(p.integerZeros) - whole.size(), '0');
    std::string fraction = fractionDigits(d, p.fractionMax);
    // 1.5 with "0.0##" reads fraction "500" and drops zeros down to fractionZeros 1, giving "1.5".
    while (static_cast<int>(fraction.size()) > p.fractionZeros && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    // Only the first section gets an automatic minus. In the negative section, the mask's own
    // literals stand for the sign, for example parentheses.
    QString out = (d.negative && index == 0) ? QStringLiteral("-") : QString();
    out += p.prefix;
    // Literals are kept in the order of their places and places are visited in order: each list is read
    // once through, however many literals and placeholders a mask holds.
    size_t nextInteger = 0, nextFraction = 0;
    const auto literalsAt = [&out](const std::vector<std::pair<int, QString>>& literals, size_t& next,
                                   int at) {
        for (; next < literals.size() && literals[next].first <= at; ++next)
            if (literals[next].first == at)
                out += literals[next].second;
    };
    const int n = static_cast<int>(whole.size());
    const auto digit = [&](int k) {
        // The group separator follows the digit count from the right, as in grouped, whatever the
        // number of placeholders.
        if (p.thousands && k > 0 && (n - k) % 3 == 0)
            out += sep.thousands;
        out += QLatin1Char(whole[static_cast<size_t>(k)]);
    };
    // Digits fill the placeholders from the right; those beyond them all go to the first one.
    const int placeholders = std::max(1, p.integerPlaceholders);
    for (int i = 0; i < placeholders; ++i) {
        const int last = n - placeholders + i;
        for (int k = std::max(0, i == 0 ? 0 : last); k <= last; ++k)
            digit(k);
        literalsAt(p.integerLiterals, nextInteger, i + 1);
    }
    // The point prints only when some fraction digit is left after the zeros are dropped.
    if (!fraction.empty())
        out += sep.decimal;
    for (int j = 0; j < p.fractionMax; ++j) {
        // A fraction literal prints before the placeholder at its key, even when that
        // placeholder's digit was dropped.
        literalsAt(p.fractionLiterals, nextFraction, j);
        if (static_cast<size_t>(j) < fraction.size())
            out += QLatin1Char(fraction[static_cast<size_t>(j)]);
    }
    return out + p.suffix;
}

// A mask with any '#', or one starting with '0', is a picture. Every other non-empty mask goes to
// the printf-like reader.
bool isPictureMask(const QString& mask) {
    return mask.contains(u'#') || mask.startsWith(u'0');
}

// A printf-like format item: %[-][width][.precision]type, the text around it kept.
QString printfFormat(double value, const QString& mask, const ReportSettings& settings,
                     const Separators& sep) {
    // "%%" pairs are skipped to find the first real format item. A mask without one prints as
    // plain text, with each "%%" turned into "%".
    qsizetype i = mask.indexOf(u'%');
    while (i >= 0 && i + 1 < mask.size() && mask.at(i + 1) == u'%')
        i = mask.indexOf(u'%', i + 2);
    if (i < 0)
        return QString(mask).replace(QStringLiteral("%%"), QStringLiteral("%"));
    qsizetype j = i + 1;
    const bool left = j < mask.size() && mask.at(j) == u'-';
    if (left)
        ++j;
    // With no digits, the fallback is returned. Reading stops once the number reaches 1000.
    auto readNumber = [&](int fallback) {
        int n = -1;
        while (j < mask.size() && mask.at(j).isDigit() && n < 1000)
            n = std::max(n, 0) * 10 + mask.at(j++).digitValue();
        return n < 0 ? fallback : n;
    };
    const int width = readNumber(0);
    int precision = -1;
    if (j < mask.size() && mask.at(j) == u'.') {
        ++j;
        precision = readNumber(0);
    }
    // If the mask ends right after the width or precision, the general format is used.
    const QChar type = j < mask.size() ? mask.at(j).toLower() : QChar(u'g');
    QString body;
    if (type == u'd') {
        // The value is truncated toward zero. A precision of 5 with -42 gives "-00042", the zeros
        // going after the minus.
        const double whole = std::trunc(value);
        body = fixed(whole, 0, false, sep);
        // The precision counts digits: zeros go after a minus sign.
        const qsizetype sign = body.startsWith(u'-') ? 1 : 0;
        if (precision > 0 && body.size() - sign < precision)
            body.insert(sign, QString(precision - (body.size() - sign), u'0'));
    } else if (type == u'f') {
        // 'f' and 'n' default to two decimals, and 'n' adds thousand grouping.
        body = fixed(value, precision < 0 ? 2 : precision, false, sep);
    } else if (type == u'n') {
        body = fixed(value, precision < 0 ? 2 : precision, true, sep);
    } else if (type == u'm') {
        // The magnitude is formatted with grouping, then the currency string and a space go in
        // front. A minus goes before the currency only when a nonzero digit shows, so a negative
        // value that rounds to zero prints unsigned.
        body = fixed(std::fabs(value), precision < 0 ? 2 : precision, true, sep);
        const bool negative =
            std::any_of(body.begin(), body.end(), [](QChar c) { return c > u'0' && c <= u'9'; });
        body = settings.CurrencyString + u' ' + body;
        if (std::signbit(value) && negative)
            body.prepend(u'-');
    } else {
        // A precision that is missing or zero means 15 significant digits.
        body = general(value, precision <= 0 ? 15 : precision, sep.decimal);
    }
    // Width pads with spaces on the left, or on the right when the '-' flag is given. A body
    // already wider than the width is not cut.
    if (body.size() < width)
        body = left ? body.leftJustified(width) : body.rightJustified(width);
    auto unescape = [](QString s) { return s.replace(QStringLiteral("%%"), QStringLiteral("%")); };
    // Only the first item is formatted. All text after its type letter, including any later "%"
    // item, is kept after "%%" is unescaped.
    return unescape(mask.left(i)) + body + unescape(mask.mid(j + 1));
}

// A bool counts as 1 or 0. Any type other than double, bool or text is not a number and returns
// false.
bool toNumber(const Value& value, const ReportSettings& settings, double& out) {
    if (const auto* d = std::get_if<double>(&value)) {
        out = *d;
        return true;
    }
    if (const auto* b = std::get_if<bool>(&value)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (const auto* s = std::get_if<QString>(&value)) {
        QString t = s->trimmed();
        // Thousand separators are removed before the decimal separator is replaced. With '.' for
        // thousands and ',' for decimals, "1.234,5" becomes "1234.5", and the dots are never
        // mistaken for the point.
        t.remove(settings.ThousandSeparator).replace(settings.DecimalSeparator, u'.');
        bool ok = false;
        out = t.toDouble(&ok);
        return ok;
    }
    return false;
}

QString textOf(const Value& value, const ReportSettings& settings, QChar decimal) {
    if (const auto* d = std::get_if<double>(&value))
        return general(*d, 15, decimal);
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto* t = std::get_if<QDateTime>(&value)) {
        // A date-time without a date part is a time of day and prints as one.
        if (t->date() == QDate(1899, 12, 30) && t->time() != QTime(0, 0))
            return formatDateTime(QStringLiteral("hh:nn:ss"), *t, settings);
        // A date prints in the short date format. A time other than midnight is appended as
        // hh:nn:ss.
        QString out = formatDateTime(settings.ShortDateFormat, *t, settings);
        if (t->time() != QTime(0, 0))
            out += u' ' + formatDateTime(QStringLiteral("hh:nn:ss"), *t, settings);
        return out;
    }
    // Any other alternative of the value prints as empty text.
    return {};
}

// A value that cannot be read as a number prints as plain text, using the settings' decimal
// separator rather than the format's. An empty FormatStr means the general format.
QString formatNumeric(const Value& value, const DisplayFormat& format, const ReportSettings& settings) {
    double number = 0;
    if (!toNumber(value, settings, number))
        return textOf(value, settings, settings.DecimalSeparator);
    const Separators sep = separatorsFor(format, settings);
    if (format.FormatStr.isEmpty())
        return general(number, 15, sep.decimal);
    if (isPictureMask(format.FormatStr))
        return pictureFormat(number, format.FormatStr, sep);
    return printfFormat(number, format.FormatStr, settings, sep);
}

// A data set may hold its dates as text in the short date format, a time of day possibly after it.
bool dateFromText(const QString& text, const ReportSettings& settings, QDateTime& out) {
    // The pattern takes three numbers, each pair split by one character that is neither a digit
    // nor a space, optionally followed by a time given as h:m or h:m:s.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([0-9]{1,4})[^0-9\s]([0-9]{1,2})[^0-9\s]([0-9]{1,4})(?:\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // The field order is each letter's first appearance in the short date format: "dd/mm/yyyy"
    // gives "dmy" and "yyyy-mm-dd" gives "ymd". A format without all three letters falls back to
    // "dmy".
    QString order;
    for (const QChar c : settings.ShortDateFormat.toLower())
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        if (order.at(i) == u'd') {
            day = part.toInt();
        } else if (order.at(i) == u'm') {
            month = part.toInt();
        } else {
            year = part.toInt();
            // A year of one or two digits pivots at 50: 49 becomes 2049 and 50 becomes 1950.
            if (part.size() <= 2)
                year += year < 50 ? 2000 : 1900;
        }
    }
    const QDate date(year, month, day);
    QTime time(0, 0);
    // When the seconds are absent, the empty capture reads as 0.
    if (match.hasCaptured(4))
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // Out-of-range parts, such as 31/02 or 25:00, are rejected.
    if (!date.isValid() || !time.isValid())
        return false;
    out = QDateTime(date, time, QTimeZone::utc());
    return true;
}

// A double is read as days since 1899-12-30. A text that does not parse as a date, or a value of
// any other type, falls back to plain text.
QString formatDate(const Value& value, const DisplayFormat& format, const ReportSettings& settings) {
    QDateTime t;
    if (const auto* dt = std::get_if<QDateTime>(&value))
        t = *dt;
    else if (const auto* d = std::get_if<double>(&value))
        t = dateTimeFromDays(*d);
    else if (const auto* s = std::get_if<QString>(&value); !s || !dateFromText(*s, settings, t))
        return textOf(value, settings, settings.DecimalSeparator);
    return formatDateTime(format.FormatStr.isEmpty() ? settings.ShortDateFormat : format.FormatStr, t,
                          settings);
}

// FormatStr holds "false text,true text", split at its first comma: "No,Yes" shows "Yes" for 1 and
// "No" for 0. A format with no comma, or a null or non-numeric value, prints as plain text.
QString formatBoolean(const Value& value, const DisplayFormat& format, const ReportSettings& settings) {
    const qsizetype comma = format.FormatStr.indexOf(u',');
    double number = 0;
    if (comma < 0 || isNull(value) || !toNumber(value, settings, number))
        return textOf(value, settings, settings.DecimalSeparator);
    return number != 0 ? format.FormatStr.mid(comma + 1) : format.FormatStr.left(comma);
}

} // namespace

QString formatGeneral(double value, QChar decimalSeparator) {
    return general(value, 15, decimalSeparator);
}

QDateTime dateTimeFromDays(double days) {
    // Non-finite values and values beyond three million days give an invalid QDateTime, which
    // formatDateTime prints as empty text.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    // Flooring, rather than truncating, keeps the fraction a time of day for negative days: -0.25
    // gives day -1 plus 0.75, which is 1899-12-29 18:00.
    const double whole = std::floor(days);
    // The fraction is rounded to whole milliseconds: 0.5 gives 43,200,000 ms, which is 12:00.
    const auto ms = static_cast<qint64>(std::llround((days - whole) * 86400000.0));
    // Days are wall-clock days: local clock changes must not move the hour.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return base.addDays(static_cast<qint64>(whole)).addMSecs(ms);
}

double daysFromDateTime(const QDateTime& value) {
    // Reads the date and time as stored, whatever their zone. It mirrors dateTimeFromDays, so
    // 1899-12-29 18:00 gives -1 + 0.75 = -0.25.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(value.date())) +
           value.time().msecsSinceStartOfDay() / 86400000.0;
}

QString formatDateTime(const QString& pattern, const QDateTime& value, const ReportSettings& settings) {
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    const bool pm = time.hour() >= 12;
    // An am/pm or a/p marker anywhere outside quotes puts every hour on a twelve-hour clock.
    QString unquoted;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar c = pattern.at(k);
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, k + 1);
            k = end < 0 ? pattern.size() : end;
            unquoted += u' ';
        } else {
            unquoted += c.toLower();
        }
    }
    const bool twelveHour =
        unquoted.contains(QStringLiteral("am/pm")) || unquoted.contains(QStringLiteral("a/p"));
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The marker prints in the letters and case the pattern gives it.
        if (pattern.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            // "AM/PM" at 15:00 prints "PM", and "am/pm" at 09:00 prints "am".
            out += pattern.mid(pm ? i + 3 : i, 2);
            i += 5;
            continue;
        }
        if (pattern.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
            out += pattern.at(pm ? i + 2 : i);
            i += 3;
            continue;
        }
        // run counts repeats of the same letter, ignoring case. pick pads to two digits when the
        // letter appears two or more times.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;
        auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
        auto pick = [&](int n) { return run >= 2 ? two(n) : QString::number(n); };
        // Three letters name the day or month in short, four or more in full; these are never minutes.
        if (lower == u'd' && run >= 3) {
            // dayOfWeek runs from Monday as 1 to Sunday as 7. Taking it mod 7 makes Sunday 0, so
            // the name lists start on Sunday. A list that is too short gives empty text.
            out += (run >= 4 ? settings.LongDayNames : settings.ShortDayNames).value(date.dayOfWeek() % 7);
        } else if (lower == u'd') {
            out += pick(date.day());
        } else if (lower == u'm' && run >= 3) {
            out += (run >= 4 ? settings.LongMonthNames : settings.ShortMonthNames).value(date.month() - 1);
        } else if (lower == u'm') {
            out += afterHour ? pick(time.minute()) : pick(date.month());
        } else if (lower == u'y') {
            // "y" and "yy" print the last two digits of the year, and three or more letters print
            // four digits.
            out +=
                run <= 2 ? two(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'));
        } else if (lower == u'h') {
            // On the twelve-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
            out += pick(twelveHour ? (time.hour() + 11) % 12 + 1 : time.hour());
        } else if (lower == u'n') {
            out += pick(time.minute());
        } else if (lower == u's') {
            out += pick(time.second());
        } else if (lower == u'z') {
            out += run >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'))
                            : QString::number(time.msec());
        } else {
            // Any other character, with its repeats, is copied as it stands.
            out += pattern.mid(i, run);
        }
        // Only another pattern letter parts an "mm" from the hour: separators of any kind do not.
        if (c.isLetter())
            afterHour = lower == u'h';
        i += run;
    }
    return out;
}

QString formatValue(const Value& value, const DisplayFormat& format, const ReportSettings& settings) {
    switch (format.Kind) {
    case FormatKind::Numeric:
        return formatNumeric(value, format, settings);
    case FormatKind::DateTime:
        return formatDate(value, format, settings);
    case FormatKind::Boolean:
        return formatBoolean(value, format, settings);
    case FormatKind::Text:
        break;
    }
    // The Text kind, and any value no other path claims, uses textOf with the format's own decimal
    // separator when it gives one.
    return textOf(value, settings, separatorsFor(format, settings).decimal);
}

ReportSettings BrazilianReportSettings() {
    // Only the separators, the short date format and the currency change. Every other setting
    // keeps its default.
    ReportSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.CurrencyString = QStringLiteral("R$");
    return s;
}

} // namespace report
