// The field conversions read pieces, numbers and texts along quick paths of their own; these tests hold them
// to a plain step-by-step reading of the conversion rules on many generated values, under the default and the
// Brazilian settings.
#include "nfe/NFeLeitor.h"
#include "nfe/NFeReaderCampos.h"
#include "nfe/NFeUtil.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

using nfe::String;
using nfe::StringView;
using nfe::TLeitor;
using nfe::TTipoCampo;
using rtl::Variant;

// What a conversion gives: a kind with its payload, or an error with its message.
struct Saida {
    // The kind picks which payload the conversion filled: texto for Texto and Erro, inteiro for
    // both integer kinds, numero for Flutuante and Data. A default Saida is an Erro with an empty
    // message.
    enum class Tipo { Texto, Inteiro, Inteiro64, Flutuante, Data, Erro } tipo = Tipo::Erro;
    String texto;
    int64_t inteiro = 0;
    double numero = 0.0;
    bool conversao = false; // the error is the platform's conversion error, not the plain exception

    // Every field is compared, not only the one the kind uses; the builders below leave the others
    // at their defaults, so they match. The double is compared by its bytes, so 0.0 and -0.0
    // differ and a NaN equals a NaN with the same bits.
    friend bool operator==(const Saida& a, const Saida& b) {
        return a.tipo == b.tipo && a.texto == b.texto && a.inteiro == b.inteiro &&
               std::memcmp(&a.numero, &b.numero, sizeof a.numero) == 0 && a.conversao == b.conversao;
    }
};

std::string mostra(StringView s) {
    std::string out;
    for (char16_t c : s) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// %.17g prints enough digits to tell any two doubles apart, so a failure message never shows two
// different numbers as the same text.
std::string mostra(const Saida& s) {
    char buf[64];
    switch (s.tipo) {
    case Saida::Tipo::Texto:
        return "text '" + mostra(s.texto) + "'";
    case Saida::Tipo::Inteiro:
        return "integer " + std::to_string(s.inteiro);
    case Saida::Tipo::Inteiro64:
        return "int64 " + std::to_string(s.inteiro);
    case Saida::Tipo::Flutuante:
        std::snprintf(buf, sizeof buf, "floating %.17g", s.numero);
        return buf;
    case Saida::Tipo::Data:
        std::snprintf(buf, sizeof buf, "date %.17g", s.numero);
        return buf;
    case Saida::Tipo::Erro:
        return std::string(s.conversao ? "EConvertError " : "Exception ") + mostra(s.texto);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Builds the error result; conversao records which of the two caught exception types produced it.
Saida erro(String mensagem, bool conversao) {
    Saida s;
    s.tipo = Saida::Tipo::Erro;
    s.texto = std::move(mensagem);
    s.conversao = conversao;
    return s;
}

// Date keeps its serial number in numero like Floating, but is tagged Data, so a date and a float
// with the same value do not compare equal. A kind not listed here leaves the default Erro with an
// empty message.
Saida deVariant(const Variant& v) {
    Saida s;
    switch (v.kind()) {
    case Variant::Kind::Text:
        s.tipo = Saida::Tipo::Texto;
        s.texto = v.AsString();
        break;
    case Variant::Kind::Integer:
        s.tipo = Saida::Tipo::Inteiro;
        s.inteiro = v.AsInteger();
        break;
    case Variant::Kind::Int64:
        s.tipo = Saida::Tipo::Inteiro64;
        s.inteiro = v.AsInt64();
        break;
    case Variant::Kind::Floating:
        s.tipo = Saida::Tipo::Flutuante;
        s.numero = v.AsDouble();
        break;
    case Variant::Kind::Date:
        s.tipo = Saida::Tipo::Data;
        s.numero = v.AsDouble();
        break;
    }
    return s;
}

// The EConvertError handler comes first because C++ takes the first matching handler; if
// EConvertError derives from rtl::Exception, swapping them would report every conversion error
// with conversao false. Any other exception goes on to the test.
template <class F> Saida capturando(F f) {
    try {
        return f();
    } catch (const rtl::EConvertError& e) {
        return erro(e.Message(), true);
    } catch (const rtl::Exception& e) {
        return erro(e.Message(), false);
    }
}

// ---- The step-by-step rendering ----

bool branco(char16_t c) {
    // Every code unit up to 32 counts as blank, so tab, CR and LF are trimmed, but the
    // non-breaking space U+00A0 among the generated pieces is not.
    return c <= 32;
}

// An all-blank or empty input leaves a equal to b and gives an empty string.
String trim(StringView s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && branco(s[a])) {
        ++a;
    }
    while (b > a && branco(s[b - 1])) {
        --b;
    }
    return String(s.substr(a, b - a));
}

// The platform's Copy with a 1-based start.
String copia(StringView s, int32_t inicio, int32_t quantos) {
    // A start below 1 is raised to 1 without shortening the count, so copia("abc", 0, 2) gives
    // "ab". A count running past the end stops there; a start past the end or a count of zero or
    // less gives an empty string.
    if (inicio < 1) {
        inicio = 1;
    }
    String out;
    for (int32_t i = inicio; i < inicio + quantos && i <= static_cast<int32_t>(s.size()); ++i) {
        out += s[static_cast<size_t>(i - 1)];
    }
    return out;
}

// The initial 99 fails the v < base test for both bases, so anything that is not a digit of the
// base comes back as -1; letters count only in base 16.
int valorDigito(char16_t c, int base) {
    int v = 99;
    if (c >= u'0' && c <= u'9') {
        v = c - u'0';
    } else if (base == 16 && c >= u'a' && c <= u'f') {
        v = c - u'a' + 10;
    } else if (base == 16 && c >= u'A' && c <= u'F') {
        v = c - u'A' + 10;
    }
    return v < base ? v : -1;
}

// Leading blanks, a sign, decimal digits or hexadecimal ones after "$", "x", "X", "0x" or "0X", nothing
// after them, within the signed range of the given width.
std::optional<int64_t> strToIntRef(StringView s, int bits) {
    // Only spaces are skipped here, not tabs or line breaks; a blank after the digits fails like
    // any other non-digit.
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') {
        ++i;
    }
    bool negativo = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negativo = s[i] == u'-';
        ++i;
    }
    // A prefix of "$", "x" or "X", or "0x"/"0X", switches to base 16; "0x" is checked only when no
    // single-character prefix matched.
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign and prefix fails, so "", "-", "$" and "0x" are all rejected.
    if (i >= s.size()) {
        return std::nullopt;
    }
    // The magnitude saturates past every width's range, so that no target needs a wider integer.
    const uint64_t teto = (uint64_t{1} << 63) + 1;
    // Each step multiplies by the base and adds the digit unless that would pass teto; once there
    // it stays, since teto exceeds (teto - d) / b for any digit. teto is one past 2^63, the
    // largest magnitude any width accepts, so a saturated value is always out of range.
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = valorDigito(s[i], base);
        if (d < 0) {
            return std::nullopt;
        }
        const auto digito = static_cast<uint64_t>(d);
        const auto b = static_cast<uint64_t>(base);
        magnitude = magnitude > (teto - digito) / b ? teto : magnitude * b + digito;
    }
    // For 32 bits maximo is 2147483647; a minus sign allows one more, so "-2147483648" passes and
    // "2147483648" fails.
    const uint64_t maximo = (uint64_t{1} << (bits - 1)) - 1;
    if (magnitude > maximo + (negativo ? 1u : 0u)) {
        return std::nullopt;
    }
    if (negativo) {
        // For 64 bits a magnitude of 2^63 cannot be cast to int64_t and negated, so the minimum is
        // built as -maximo - 1 instead.
        return magnitude == maximo + 1 ? -static_cast<int64_t>(maximo) - 1 : -static_cast<int64_t>(magnitude);
    }
    return static_cast<int64_t>(magnitude);
}

// The message quotes the input exactly as given, blanks included.
int32_t strToInt(StringView s) {
    const auto v = strToIntRef(s, 32);
    if (!v) {
        throw rtl::EConvertError(u"'" + String(s) + u"' is not a valid integer value");
    }
    return static_cast<int32_t>(*v);
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 and 2100 are not.
bool bissexto(int64_t a) {
    return a % 4 == 0 && (a % 100 != 0 || a % 400 == 0);
}

// Days from 1970-01-01 of a civil date, by eras of 400 years.
int64_t diasCivis(int64_t y, int64_t m, int64_t d) {
    // January and February are moved to the end of the previous year so the leap day falls last.
    // Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double encodeDate(int32_t ano, int32_t mes, int32_t dia) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 ||
        dia > dias[mes - 1] + (mes == 2 && bissexto(ano) ? 1 : 0)) {
        throw rtl::EConvertError(u"Invalid argument to date encode");
    }
    // The serial counts days from 1899-12-30, so that day is 0 and 1900-01-01 is 2. Validation
    // comes first: 2100-02-29 throws, 2000-02-29 passes, and year 0 throws.
    return static_cast<double>(diasCivis(ano, mes, dia) - diasCivis(1899, 12, 30));
}

double encodeTime(int32_t hora, int32_t minuto, int32_t segundo) {
    if (hora < 0 || hora >= 24 || minuto < 0 || minuto >= 60 || segundo < 0 || segundo >= 60) {
        throw rtl::EConvertError(u"Invalid argument to time encode");
    }
    // Milliseconds over the 86400000 of a day: 12:00:00 gives 43200000 / 86400000 = 0.5. The
    // largest product, 23:59:59, is 86399000 and fits in int32_t.
    return static_cast<double>(((hora * 60 + minuto) * 60 + segundo) * 1000) / 86400000.0;
}

// The strict piece: an unreadable piece throws the integer EConvertError.
int32_t peca(StringView v, int32_t inicio, int32_t quantos) {
    return strToInt(copia(v, inicio, quantos));
}

// The lenient piece gives 0 for an unreadable one; hora uses it for the seconds of tcDatHor, so
// "2024-02-29T23:59" reads as 23:59:00 instead of failing.
int32_t pecaBranda(StringView v, int32_t inicio, int32_t quantos) {
    const auto r = strToIntRef(copia(v, inicio, quantos), 32);
    return r ? static_cast<int32_t>(*r) : 0;
}

// Positions are 1-based. For "2024-02-29" with positions 9, 6, 1 the pieces are "29", "02" and
// "2024". All three are parsed before encodeDate, so an unreadable piece's message wins over the
// encode error, the day's first.
double data(StringView v, int32_t dia, int32_t mes, int32_t ano) {
    const int32_t d = peca(v, dia, 2);
    const int32_t m = peca(v, mes, 2);
    const int32_t a = peca(v, ano, 4);
    return encodeDate(a, m, d);
}

// Seconds are read first, then minutes, then hours; that order decides which piece's message a
// value with several bad pieces reports.
double hora(StringView v, int32_t seg, int32_t min, int32_t hor, bool brando) {
    const int32_t s = brando ? pecaBranda(v, seg, 2) : peca(v, seg, 2);
    const int32_t m = peca(v, min, 2);
    const int32_t h = peca(v, hor, 2);
    return encodeTime(h, m, s);
}

// The platform's StrToFloat under the decimal separator d: blanks, a sign, digits with at most one d and at
// least one digit, an optional exponent; read by the C library in the "C" locale.
std::optional<double> strToFloatRef(StringView s, char16_t d) {
    // This trim removes only spaces, unlike trim above.
    const String t = [&] {
        size_t a = 0;
        size_t b = s.size();
        while (a < b && s[a] == u' ') {
            ++a;
        }
        while (b > a && s[b - 1] == u' ') {
            --b;
        }
        return String(s.substr(a, b - a));
    }();
    // The text is rebuilt in ASCII with the separator d turned into '.', so strtod reads it the
    // same under any locale setting. A second d stops the scan like any other character.
    std::string ascii;
    size_t i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        ascii += static_cast<char>(t[i++]);
    }
    int digitos = 0;
    bool ponto = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') {
            ascii += static_cast<char>(t[i]);
            ++digitos;
        } else if (t[i] == d && !ponto) {
            ponto = true;
            ascii += '.';
        } else {
            break;
        }
    }
    // At least one digit is required, so "." and "-" fail while ".5" and "5." pass.
    if (digitos == 0) {
        return std::nullopt;
    }
    // An exponent needs at least one digit after its optional sign: "1e" and "1E+" fail.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            ascii += static_cast<char>(t[i++]);
        }
        const size_t primeiro = i;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            ascii += static_cast<char>(t[i]);
        }
        if (i == primeiro) {
            return std::nullopt;
        }
    }
    // Any leftover text fails, so "1 2" is rejected at its inner space.
    if (i != t.size()) {
        return std::nullopt;
    }
    const double v = std::strtod(ascii.c_str(), nullptr);
    // Overflow to infinity, as for "1e400", is rejected; an underflow such as "1e-310" is kept as
    // the tiny or zero value strtod returns.
    if (std::isinf(v)) {
        return std::nullopt;
    }
    return v;
}

// StringToFloat as worded: trim, both separators to the locale's, every one but the last dropped, then
// StrToFloat.
std::optional<double> stringToFloatRef(StringView s) {
    // d comes from the settings the test installs. Both '.' and ',' become d and then all but the
    // last d are dropped, so "1.234,56" turns into "1234.56" under '.' and "1234,56" under ',',
    // both 1234.56.
    const char16_t d = rtl::FormatSettings().DecimalSeparator;
    String t = trim(s);
    if (d != u'.') {
        for (char16_t& c : t) {
            c = c == u'.' ? d : c;
        }
    }
    if (d != u',') {
        for (char16_t& c : t) {
            c = c == u',' ? d : c;
        }
    }
    while (std::count(t.begin(), t.end(), d) > 1) {
        t.erase(t.find(d), 1);
    }
    return strToFloatRef(t, d);
}

// An empty input takes the default without parsing; any unreadable input takes it too.
double stringToFloatDefRef(StringView s, double padrao) {
    if (s.empty()) {
        return padrao;
    }
    return stringToFloatRef(s).value_or(padrao);
}

Saida texto(String t) {
    Saida s;
    s.tipo = Saida::Tipo::Texto;
    s.texto = std::move(t);
    return s;
}
Saida inteiro(int64_t v, bool largo = false) {
    Saida s;
    s.tipo = largo ? Saida::Tipo::Inteiro64 : Saida::Tipo::Inteiro;
    s.inteiro = v;
    return s;
}
Saida flutuante(double v, bool eData = false) {
    Saida s;
    s.tipo = eData ? Saida::Tipo::Data : Saida::Tipo::Flutuante;
    s.numero = v;
    return s;
}

bool tipoData(TTipoCampo t) {
    switch (t) {
    case TTipoCampo::tcDat:
    case TTipoCampo::tcDatHor:
    case TTipoCampo::tcHor:
    case TTipoCampo::tcDatCFe:
    case TTipoCampo::tcHorCFe:
    case TTipoCampo::tcDatVcto:
    case TTipoCampo::tcDatHorCFe:
    case TTipoCampo::tcDatBol:
        return true;
    default:
        return false;
    }
}

// The conversion of the trimmed value v by tipo, as the table words it.
Saida converteRef(TTipoCampo tipo, StringView tag, StringView v) {
    // An empty value gives the integer 0, tagged Inteiro even for date types. Other types use
    // their own rules on empty: tcStr gives empty text and the decimal types give 0.0 through the
    // default.
    return capturando([&]() -> Saida {
        if (v.empty() && (tipo == TTipoCampo::tcInt || tipo == TTipoCampo::tcInt64 || tipoData(tipo))) {
            return inteiro(0);
        }
        switch (tipo) {
        case TTipoCampo::tcStr:
            return texto(nfe::ReverterFiltroTextoXML(v));
        case TTipoCampo::tcEsp:
            return texto(String(v));
        case TTipoCampo::tcInt:
        // Only the digits are kept, so signs and separators vanish: "-1,5" reads as 15. Too many
        // digits leave the range and give 0.
        case TTipoCampo::tcInt64: {
            String digitos;
            for (char16_t c : v) {
                if (c >= u'0' && c <= u'9') {
                    digitos += c;
                }
            }
            const bool largo = tipo == TTipoCampo::tcInt64;
            return inteiro(strToIntRef(digitos, largo ? 64 : 32).value_or(0), largo);
        }
        case TTipoCampo::tcDe2:
        case TTipoCampo::tcDe3:
        case TTipoCampo::tcDe4:
        case TTipoCampo::tcDe5:
        case TTipoCampo::tcDe6:
        case TTipoCampo::tcDe7:
        case TTipoCampo::tcDe8:
        case TTipoCampo::tcDe10:
            return flutuante(stringToFloatDefRef(v, 0));
        case TTipoCampo::tcDat:
            return flutuante(data(v, 9, 6, 1), true);
        // Without a '/' the layout is ISO: year at 1, month at 6, day at 9, then hours, minutes
        // and seconds at 12, 15 and 18 for "2024-02-29T23:59:59". The sum is tagged Flutuante, not
        // Data.
        case TTipoCampo::tcDatHor: {
            if (v.find(u'/') == StringView::npos) {
                const double d = data(v, 9, 6, 1);
                return flutuante(d + hora(v, 18, 15, 12, true));
            }
            // For dd/mm/yyyy a 'T' or space as the eleventh character puts the hours at 12; glued
            // on, as in "29/02/202423:59:59", they start at 11.
            const bool separado = v.size() >= 11 && (v[10] == u'T' || v[10] == u' ');
            const double d = data(v, 1, 4, 7);
            return flutuante(separado ? d + hora(v, 18, 15, 12, true) : d + hora(v, 17, 14, 11, true));
        }
        // Fixed layouts: tcHor is hh:mm:ss, tcHorCFe hhmmss, tcDatCFe yyyymmdd, tcDatVcto
        // dd/mm/yyyy, tcDatHorCFe yyyymmddhhmmss and tcDatBol ddmmyyyy; only tcDatHor and
        // tcDatHorCFe give Flutuante, the rest Data.
        case TTipoCampo::tcHor:
            return flutuante(hora(v, 7, 4, 1, false), true);
        case TTipoCampo::tcDatCFe:
            return flutuante(data(v, 7, 5, 1), true);
        case TTipoCampo::tcHorCFe:
            return flutuante(hora(v, 5, 3, 1, false), true);
        case TTipoCampo::tcDatVcto:
            return flutuante(data(v, 1, 4, 7), true);
        case TTipoCampo::tcDatHorCFe: {
            const double d = data(v, 7, 5, 1);
            return flutuante(d + hora(v, 13, 11, 9, false));
        }
        case TTipoCampo::tcDatBol:
            return flutuante(data(v, 1, 3, 5), true);
        // These types convert nothing and fall through to the error below.
        case TTipoCampo::tcBoolStr:
        case TTipoCampo::tcStrOrig:
        case TTipoCampo::tcNumStr:
        case TTipoCampo::tcDe1:
            break;
        }
        // The tag is trimmed and its ASCII letters upper-cased, so " d " appears as "D"; the error
        // is the plain Exception, not a conversion error.
        String u = trim(tag);
        for (char16_t& c : u) {
            if (c >= u'a' && c <= u'z') {
                c = static_cast<char16_t>(c - 32);
            }
        }
        return erro(u"Tag <" + u + u"> com conteúdo inválido. " + String(v), false);
    });
}

// FloatToStr: 15 significant digits, trailing zeros dropped, scientific from 10^15 up and below 10^-4.
String floatToStrRef(double v) {
    // %.15G gives 15 significant digits, drops trailing zeros and switches to scientific for
    // exponents below -4 or from 15 up. The exponent is rewritten without a plus or leading zeros,
    // so "1.5E+20" becomes "1.5E20" and "1E-05" becomes "1E-5".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string s = buf;
    std::string expoente;
    const size_t e = s.find('E');
    if (e != std::string::npos) {
        const int x = std::atoi(s.c_str() + e + 1);
        expoente = "E" + std::to_string(x);
        s.resize(e);
    }
    String out;
    for (char c : s) {
        out += c == '.' ? rtl::FormatSettings().DecimalSeparator : static_cast<char16_t>(c);
    }
    for (char c : expoente) {
        out += static_cast<char16_t>(c);
    }
    // -0.0 prints as "-0" and is shown as "0".
    return out == u"-0" ? u"0" : out;
}

// Rounding to four decimals of the value's exact decimal expansion, halves to even; nullopt beyond the
// Currency range.
std::optional<int64_t> currencyRef(double v) {
    // Forty decimals settle the rounding unless all after the fifth are zeros; then the whole expansion.
    char buf[1500];
    // With zeros from the sixth to the fortieth decimal, a later nonzero digit could still break a
    // tie on a fifth-decimal 5. 1074 decimals print any double exactly, and the buffer holds up to
    // 309 integer digits plus those decimals.
    std::snprintf(buf, sizeof buf, "%.40f", std::fabs(v));
    if (std::string(buf).find_first_not_of('0', std::string(buf).find('.') + 6) == std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.1074f", std::fabs(v));
    }
    const std::string s = buf;
    const size_t ponto = s.find('.');
    // inteira is the absolute value times 10^4 truncated, as digits; seguinte is the fifth decimal
    // and resto tells whether anything nonzero follows it.
    std::string inteira = s.substr(0, ponto) + s.substr(ponto + 1, 4);
    const char seguinte = s[ponto + 5];
    bool resto = false;
    for (size_t i = ponto + 6; i < s.size(); ++i) {
        resto = resto || s[i] != '0';
    }
    // More than 20 digits cannot fit; the loop below catches anything above INT64_MAX.
    if (inteira.size() > 20) {
        return std::nullopt;
    }
    const auto maximo = static_cast<uint64_t>(INT64_MAX);
    uint64_t n = 0;
    for (char c : inteira) {
        const auto digito = static_cast<uint64_t>(c - '0');
        if (n > (maximo - digito) / 10) {
            return std::nullopt;
        }
        n = n * 10 + digito;
    }
    // Halves go to even: 0.03125 has digits .0312 and a bare 5, n 312 is even and stays; 0.09375
    // gives n 937, odd, which becomes 938.
    if (seguinte > '5' || (seguinte == '5' && (resto || n % 2 == 1))) {
        // INT64_MAX cannot be incremented, so rounding up from it is out of range.
        if (n == maximo) {
            return std::nullopt;
        }
        ++n;
    }
    // n is at most INT64_MAX here, so the negation cannot overflow.
    return v < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

// rAtributo as worded, case-sensitive throughout.
int32_t posEx(StringView sub, StringView s, int32_t inicio) {
    // A 1-based search from inicio; no match, an empty pattern or text, or a start below 1 give 0.
    if (sub.empty() || s.empty() || inicio < 1) {
        return 0;
    }
    const size_t p = s.find(sub, static_cast<size_t>(inicio - 1));
    return p == StringView::npos ? 0 : static_cast<int32_t>(p + 1);
}

// A name ending in '=' is searched as is; otherwise "name=" first, then "name ", so "v =" in the
// group is found through "v ".
int32_t posAtributoRef(StringView nome, StringView texto, int32_t inicio) {
    if (!nome.empty() && nome.back() == u'=') {
        return posEx(nome, texto, inicio);
    }
    const int32_t p = posEx(String(nome) + u"=", texto, inicio);
    return p != 0 ? p : posEx(String(nome) + u" ", texto, inicio);
}

// A nonempty tag found after the first match of the attribute restarts the search from the tag.
// The quote used is whichever of ' and " comes first after the name, and the value runs from it to
// the next quote of the same kind; no quote or no closing quote gives an empty string.
String rAtributoRef(StringView grupo, StringView atributoBruto, StringView tagBruta) {
    const String atributo = trim(atributoBruto);
    if (atributo.empty()) {
        return {};
    }
    const String tag = trim(tagBruta);
    const int32_t ip = tag.empty() ? 0 : posEx(tag, grupo, 1);
    int32_t pa = posAtributoRef(atributo, grupo, 1);
    if (ip > 0 && ip > pa) {
        pa = posAtributoRef(atributo, grupo, ip);
    }
    if (pa == 0) {
        return {};
    }
    // 1 << 30 stands for the rest of the string.
    const String r = trim(copia(grupo, pa + static_cast<int32_t>(atributo.size()), 1 << 30));
    const size_t apostrofo = r.find(u'\'');
    const size_t aspas = r.find(u'"');
    char16_t aspa = 0;
    if (apostrofo != String::npos && (aspas == String::npos || apostrofo < aspas)) {
        aspa = u'\'';
    } else if (aspas != String::npos) {
        aspa = u'"';
    } else {
        return {};
    }
    // find gives a 0-based index; adding 2 turns it into the 1-based position just past the
    // opening quote. The text after the quote is trimmed, so leading blanks inside the value are
    // dropped.
    const String resto = trim(copia(r, static_cast<int32_t>(r.find(aspa)) + 2, 1 << 30));
    const size_t fecho = resto.find(aspa);
    const String valor = fecho == String::npos ? String() : resto.substr(0, fecho);
    return valor.empty() ? String() : nfe::ReverterFiltroTextoXML(valor);
}

// ---- Generated values ----

const char16_t* const kPedacos[] = {u"0",    u"1", u"2", u"5", u"9", u"00",    u"12",    u"29",
                                    u"31",   u"-", u"+", u".", u",", u" ",     u"\t",    u"\n",
                                    u"\r\n", u"e", u"E", u"T", u":", u"/",     u"$",     u"x",
                                    u"X",    u"F", u"Z", u"a", u"é", u"&amp;", u"\u00A0"};

// Zero to fourteen pieces, so the empty string is also drawn.
String sopa(std::mt19937& rng) {
    std::uniform_int_distribution<size_t> quantos(0, 14);
    std::uniform_int_distribution<size_t> qual(0, std::size(kPedacos) - 1);
    String t;
    for (size_t i = quantos(rng); i > 0; --i) {
        t += kPedacos[qual(rng)];
    }
    return t;
}

String digitos(std::mt19937& rng, int n) {
    String t;
    for (int i = 0; i < n; ++i) {
        t += static_cast<char16_t>(u'0' + rng() % 10);
    }
    return t;
}

String escolhe(std::mt19937& rng, std::initializer_list<const char16_t*> opcoes) {
    return *(opcoes.begin() + rng() % opcoes.size());
}

// One draw in six takes a special case, one two random digits, and the other four a number from 0
// to ate written with two digits.
String doisDigitos(std::mt19937& rng, int ate, std::initializer_list<const char16_t*> especiais) {
    switch (rng() % 6) {
    case 0:
        return escolhe(rng, especiais);
    case 1:
        return digitos(rng, 2);
    default: {
        const auto n = static_cast<int>(rng() % static_cast<uint32_t>(ate + 1));
        return String(1, static_cast<char16_t>(u'0' + n / 10)) + static_cast<char16_t>(u'0' + n % 10);
    }
    }
}

// The ten shapes cover every converter's layout: ISO dates with and without time, zone and
// fraction, dd/mm/yyyy with and without time, bare times, and the packed forms.
String umaData(std::mt19937& rng) {
    String ano;
    switch (rng() % 3) {
    case 0:
        ano = escolhe(rng, {u"0000", u"0001", u"1600", u"1899", u"1900", u"2000", u"2023", u"2024", u"2100",
                            u"9999", u"$7E8", u" 202", u"-202"});
        break;
    case 1:
        ano = digitos(rng, 4);
        break;
    default:
        ano = u"20" + digitos(rng, 2);
        break;
    }
    const String mes = doisDigitos(rng, 12, {u"00", u"13", u"-1", u" 2", u"+3", u"$C", u"x9"});
    const String dia = doisDigitos(rng, 31, {u"00", u"28", u"29", u"30", u"31", u"32", u"-0", u"x1"});
    const String h = doisDigitos(rng, 23, {u"00", u"23", u"24", u"99", u"-1", u" 7"});
    const String m = doisDigitos(rng, 59, {u"00", u"59", u"60", u"-0"});
    const String s = doisDigitos(rng, 59, {u"00", u"59", u"60", u"6", u"", u"$A"});
    const String fracao = escolhe(rng, {u"", u"", u".5", u".123", u",999", u".1234567"});
    const String fuso = escolhe(rng, {u"", u"", u"-03:00", u"+14:00", u"Z", u"-0300"});
    const String sep = escolhe(rng, {u"T", u"T", u"T", u" ", u"", u"t", u"_"});
    switch (rng() % 10) {
    case 0:
        return ano + u"-" + mes + u"-" + dia;
    case 1:
    case 2:
        return ano + u"-" + mes + u"-" + dia + sep + h + u":" + m + (s.empty() ? u"" : u":" + s) + fracao +
               fuso;
    case 3:
        return dia + u"/" + mes + u"/" + ano + sep + h + u":" + m + (s.empty() ? u"" : u":" + s);
    case 4:
        return h + u":" + m + u":" + s;
    case 5:
        return ano + mes + dia;
    case 6:
        return h + m + s;
    case 7:
        return dia + u"/" + mes + u"/" + ano;
    case 8:
        return ano + mes + dia + h + m + s;
    default:
        return dia + mes + ano;
    }
}

// A sign prefix, a first group of 1 to 4 digits (1 to 25 one time in four), then up to three more
// groups of 0 to 6 digits after '.' or ','.
String umNumero(std::mt19937& rng) {
    String t = escolhe(rng, {u"", u"", u"-", u"+", u" -", u"--"});
    const int grupos = 1 + static_cast<int>(rng() % 4);
    t += digitos(rng, 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 25 : 4)));
    for (int i = 1; i < grupos; ++i) {
        t += escolhe(rng, {u".", u",", u".", u","});
        t += digitos(rng, static_cast<int>(rng() % 7));
    }
    // A last digit 5 puts many values on a half of the fourth decimal, or near one.
    if (rng() % 4 == 0) {
        t += u'5';
    }
    if (rng() % 5 == 0) {
        t += escolhe(rng, {u"e", u"E", u"e-", u"E+", u"e-3", u"e400", u"E-400", u"e-310", u"e15"});
        t += digitos(rng, static_cast<int>(rng() % 3));
    }
    return t;
}

// One change at a random place: a character dropped, doubled or replaced.
String mexe(std::mt19937& rng, String t) {
    // Four values in five are returned unchanged.
    if (t.empty() || rng() % 5 != 0) {
        return t;
    }
    const size_t i = rng() % t.size();
    switch (rng() % 3) {
    case 0:
        t.erase(i, 1);
        break;
    case 1:
        t.insert(i, 1, t[i]);
        break;
    default:
        t[i] = kPedacos[rng() % std::size(kPedacos)][0];
        break;
    }
    return t;
}

String umValor(std::mt19937& rng) {
    String v;
    switch (rng() % 4) {
    case 0:
        v = sopa(rng);
        break;
    case 1:
        v = umNumero(rng);
        break;
    default:
        v = umaData(rng);
        break;
    }
    v = mexe(rng, v);
    // Blanks and line breaks around the value are the scanner's to trim.
    const String antes = escolhe(rng, {u"", u"", u" ", u"\n  ", u"\r\n\t"});
    const String depois = escolhe(rng, {u"", u"", u" ", u"\n", u"\t \r\n"});
    return antes + v + depois;
}

// The four types with no conversion are listed too, so their error path is checked.
constexpr TTipoCampo kTipos[] = {
    TTipoCampo::tcStr,     TTipoCampo::tcInt,       TTipoCampo::tcDat,     TTipoCampo::tcDatHor,
    TTipoCampo::tcEsp,     TTipoCampo::tcDe2,       TTipoCampo::tcDe3,     TTipoCampo::tcDe4,
    TTipoCampo::tcDe5,     TTipoCampo::tcDe6,       TTipoCampo::tcDe7,     TTipoCampo::tcDe8,
    TTipoCampo::tcDe10,    TTipoCampo::tcHor,       TTipoCampo::tcDatCFe,  TTipoCampo::tcHorCFe,
    TTipoCampo::tcDatVcto, TTipoCampo::tcDatHorCFe, TTipoCampo::tcBoolStr, TTipoCampo::tcStrOrig,
    TTipoCampo::tcNumStr,  TTipoCampo::tcInt64,     TTipoCampo::tcDe1,     TTipoCampo::tcDatBol};

// Arquivo and Grupo get the same text.
TLeitor leitorDe(const String& grupo) {
    TLeitor leitor;
    leitor.Arquivo = grupo;
    leitor.Grupo = grupo;
    return leitor;
}

// Boundaries worth reading on every run, beside the generated values.
const char16_t* const kEscolhidos[] = {u"2024-02-29",
                                       u"2100-02-29",
                                       u"1900-02-29",
                                       u"2000-02-29",
                                       u"2023-02-29",
                                       u"2024-04-31",
                                       u"0001-01-01",
                                       u"9999-12-31T23:59:59",
                                       u"0000-01-01",
                                       u"2024-13-01",
                                       u"2024-00-10",
                                       u"2024-02-29T24:00:00",
                                       u"2024-02-29T23:59:60",
                                       u"2024-02-29T23:60:00",
                                       u"2024-02-29T23:59",
                                       u"2024-02-29T23:59:59.999-03:00",
                                       u"29/02/2024 23:59:59",
                                       u"29/02/2024T23:59",
                                       u"29/02/202423:59:59",
                                       u"29/02/2024",
                                       u"20240229235959",
                                       u"235960",
                                       u"24:00:00",
                                       u"-1:00:00",
                                       u"1.234,56",
                                       u"1,234.56",
                                       u"-1,5",
                                       u"+1.5",
                                       u"1e3",
                                       u"1E+3",
                                       u"1e",
                                       u".5",
                                       u"5.",
                                       u"-",
                                       u"00000000000000000000000012.5",
                                       u"1234567890123456789",
                                       u"2147483647",
                                       u"2147483648",
                                       u"-2147483648",
                                       u"9223372036854775807",
                                       u"9223372036854775808",
                                       u"922337203685477.5807",
                                       u"922337203685477.58075",
                                       u"922337203685478",
                                       u"0.00005",
                                       u"0.00015",
                                       u"0.00025",
                                       u"1e-310",
                                       u"1e400",
                                       u"123456789012345.6",
                                       u"0.0001",
                                       u" 12 ",
                                       u"\n12\r\n",
                                       u"1 2",
                                       u"$1F",
                                       u"0x1F"};

// The chosen values are read first, then rodadas generated ones. The chosen rounds still draw from
// rng for the start tag, so the generated values depend on both.
void comparaConversoes(uint32_t semente, int rodadas) {
    std::mt19937 rng(semente);
    const auto quantos = static_cast<int>(std::size(kEscolhidos));
    for (int rodada = 0; rodada < rodadas + quantos; ++rodada) {
        const String bruto = rodada < quantos ? String(kEscolhidos[rodada]) : umValor(rng);
        // The start tag may carry attributes or another ASCII case; the value is the same.
        const String abre = escolhe(rng, {u"<d>", u"<d>", u"<D>", u"<d x=\"1\">"});
        const String fecha = abre == u"<D>" ? u"</D>" : u"</d>";
        // The group also holds a self-closed <s/> and an <e> element, so the reader must find <d>
        // among siblings.
        TLeitor leitor = leitorDe(u"<g>" + abre + bruto + fecha + u"<s/><e>1</e></g>");
        // The reference gets the trimmed value while the reader sees the raw one, so the reader's
        // own trimming is checked as well.
        const String v = trim(bruto);
        for (TTipoCampo tipo : kTipos) {
            // The tag is passed with blanks around it; both sides trim it, and the error message
            // shows "D".
            const Saida esperado = converteRef(tipo, u" d ", v);
            const Saida obtido = capturando([&] { return deVariant(leitor.rCampo(tipo, u" d ")); });
            ASSERT_EQ(obtido, esperado) << "type " << static_cast<int>(tipo) << " value '" << mostra(bruto)
                                        << "': got " << mostra(obtido) << ", expected " << mostra(esperado);
            // An absent tag, and one only written self-closed, give the empty value's conversion.
            const StringView ausente = rodada % 2 == 0 ? u"z" : u"s";
            ASSERT_EQ(capturando([&] { return deVariant(leitor.rCampo(tipo, ausente)); }),
                      converteRef(tipo, ausente, u""))
                << "type " << static_cast<int>(tipo);
        }
        // The reader's own readers, which skip the variant for the commonest types.
        const Saida de2 = converteRef(TTipoCampo::tcDe2, u"d", v);
        // Every decimal type converts the same way in the reference, so tcDe2's number serves for
        // LerDbl with tcDe10; the doubles are compared exactly.
        ASSERT_EQ(nfe::LerDbl(leitor, u"d", TTipoCampo::tcDe10), de2.numero) << mostra(bruto);
        // LerCur is checked against the ten-thousandths currencyRef rounds to, and must raise when
        // that is out of range.
        const std::optional<int64_t> centavos = currencyRef(de2.numero);
        const Saida cur = capturando([&] { return inteiro(nfe::LerCur(leitor, u"d").value); });
        if (centavos) {
            ASSERT_EQ(cur, inteiro(*centavos)) << mostra(bruto);
        } else {
            ASSERT_EQ(cur.tipo, Saida::Tipo::Erro) << mostra(bruto);
        }
        // The text of a tcDe2 field uses the active decimal separator, as floatToStrRef does.
        ASSERT_EQ(leitor.rCampo(TTipoCampo::tcDe2, u"d").AsString(), floatToStrRef(de2.numero))
            << mostra(bruto);
        ASSERT_EQ(nfe::LerStr(leitor, u"d"), converteRef(TTipoCampo::tcStr, u"d", v).texto) << mostra(bruto);
        ASSERT_EQ(nfe::LerInt(leitor, u"d"), converteRef(TTipoCampo::tcInt, u"d", v).inteiro)
            << mostra(bruto);
        // The helpers read the raw value too, blanks and all.
        const double direto = nfe::StringToFloatDef(bruto, -7.0);
        const double refDireto = stringToFloatDefRef(bruto, -7.0);
        ASSERT_EQ(std::memcmp(&direto, &refDireto, sizeof direto), 0)
            << mostra(bruto) << " " << direto << " " << refDireto;
        // StringToFloat must raise exactly where the reference gives nothing.
        const Saida sf = capturando([&] { return flutuante(nfe::StringToFloat(bruto)); });
        const std::optional<double> refSf = stringToFloatRef(bruto);
        if (refSf) {
            ASSERT_EQ(sf, flutuante(*refSf)) << mostra(bruto);
        } else {
            ASSERT_EQ(sf.tipo, Saida::Tipo::Erro) << mostra(bruto);
        }
    }
}

TEST(CampoReferencia, ConversionsMatchTheStepByStepReadingUnderTheDefaultSettings) {
    rtl::ScopedFormatSettings padrao(rtl::TFormatSettings{});
    const char* s = std::getenv("SEMENTE");
    // SEMENTE sets the seed and 400000 rounds; without it a fixed seed and 5000 rounds run.
    comparaConversoes(s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 20240613u, s ? 400000 : 5000);
}

TEST(CampoReferencia, ConversionsMatchTheStepByStepReadingUnderTheBrazilianSettings) {
    rtl::ScopedFormatSettings brasil(rtl::BrazilianFormatSettings());
    const char* s = std::getenv("SEMENTE");
    // The seed is one more than the other test's, so the two settings read different generated
    // values.
    comparaConversoes(s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) + 1 : 20240614u,
                      s ? 400000 : 5000);
}

// Names include an empty one, "V" to check case sensitivity and one already ending in '='; the
// result must be text even when empty.
TEST(CampoReferencia, AttributesMatchTheStepByStepReading) {
    static const char16_t* const pecas[] = {u"<a", u"<b", u" ",     u"v", u"v=", u"v =", u"=", u"\"",
                                            u"'",  u"x",  u"&amp;", u">", u"\n", u"av=", u"b", u"1"};
    static const char16_t* const nomes[] = {u"v", u" v ", u"v=", u"V", u"", u"av", u"v "};
    static const char16_t* const tags[] = {u"", u"b", u" b", u"a", u"zz"};
    std::mt19937 rng(20240615);
    TLeitor leitor;
    for (int rodada = 0; rodada < 20000; ++rodada) {
        String grupo;
        for (size_t i = rng() % 16; i > 0; --i) {
            grupo += pecas[rng() % std::size(pecas)];
        }
        leitor.Grupo = grupo;
        const StringView nome = nomes[rng() % std::size(nomes)];
        const StringView tag = tags[rng() % std::size(tags)];
        const Variant v = leitor.rAtributo(nome, tag);
        ASSERT_EQ(v.kind(), Variant::Kind::Text);
        ASSERT_EQ(v.AsString(), rAtributoRef(grupo, nome, tag)) << mostra(grupo) << " / " << mostra(nome);
    }
}

} // namespace
