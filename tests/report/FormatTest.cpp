/*
 * Tests report formatting and expression evaluation under the Brazilian report settings.
 * formatValue takes a value, a DisplayFormat (kind, format string, optional decimal separator
 * override) and settings. It handles printf-like numeric codes, picture masks with sections and
 * literals, general number and date output, date patterns with month and day names or a 12-hour
 * marker, and booleans. parseExpression builds a tree that evaluate walks with a stub context,
 * which supplies fields, named values and aggregates. The expression tests cover arithmetic, text
 * joining, date shifting, parse errors and the limits on length and nesting.
 */
#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportFormat.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace report;

// An empty decimalSeparator keeps the settings' separator. Only a one-character override takes
// effect: "._" is ignored.
TEST(DisplayFormat, FormatsUnderBrazilianSettings) {
    struct Case {
        const char* name;
        FormatKind kind;
        const char* formatStr;
        Value value;
        const char* expected;
        const char* decimalSeparator = "";
    };
    // Shared date and time value for the date cases below.
    const QDateTime afternoon(QDate(2024, 2, 1), QTime(13, 45, 7));
    const Case cases[] = {
        {"page number mask", FormatKind::Numeric, "000#", 1.0, "0001"},
        {"mask wider than its placeholders", FormatKind::Numeric, "000#", 12345.0, "12345"},
        {"money", FormatKind::Numeric, "%2.2m", 1234.56, "R$ 1.234,56"},
        {"money zero", FormatKind::Numeric, "%2.2m", 0.0, "R$ 0,00"},
        {"money negative", FormatKind::Numeric, "%2.2m", -5.5, "-R$ 5,50"},
        // 2.675 is 2.67499999... in binary: the decimal value is what rounds.
        {"money rounds the decimal value", FormatKind::Numeric, "%2.2m", 2.675, "R$ 2,68"},
        {"fixed rounds half away from zero", FormatKind::Numeric, "%2.2f", -1.005, "-1,01"},
        {"fixed has no grouping", FormatKind::Numeric, "%2.2f", 1234.5, "1234,50"},
        {"fixed with grouping", FormatKind::Numeric, "%2.2n", 1234567.891, "1.234.567,89"},
        {"text around the format", FormatKind::Numeric, "Total: %2.2f un", 3.0, "Total: 3,00 un"},
        {"width pads on the left", FormatKind::Numeric, "%8.1f", 2.25, "     2,3"},
        {"integer", FormatKind::Numeric, "%d", 12.7, "12"},
        {"integer with its least digits", FormatKind::Numeric, "%.4d", 12.0, "0012"},
        {"negative integer with its least digits", FormatKind::Numeric, "%.4d", -12.0, "-0012"},
        {"general", FormatKind::Numeric, "%g", 0.1 + 0.2, "0,3"},
        {"grouping mask", FormatKind::Numeric, "#,##0.00", 1234.5, "1.234,50"},
        {"optional decimals", FormatKind::Numeric, "0.##", 1.5, "1,5"},
        {"no forced integer digit", FormatKind::Numeric, "#.##", 0.5, ",5"},
        {"negative section", FormatKind::Numeric, "0;(0)", -5.0, "(5)"},
        {"zero section", FormatKind::Numeric, "0.00;(0.00);\"nada\"", 0.0, "nada"},
        {"negative that rounds to zero", FormatKind::Numeric, "0.00;(0.00)", -0.001, "0,00"},
        {"value that rounds to zero", FormatKind::Numeric, "0.00;(0.00);\"nada\"", 0.004, "nada"},
        {"negative that rounds to zero, zero section", FormatKind::Numeric, "0.00;(0.00);\"nada\"", -0.004,
         "nada"},
        {"negative that rounds to zero, empty zero section", FormatKind::Numeric, "#,##0;(#,##0);", -0.2,
         "0"},
        {"negative that does not round to zero", FormatKind::Numeric, "0.00;(0.00);\"nada\"", -0.005,
         "(0,01)"},
        {"quoted prefix", FormatKind::Numeric, "\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
        {"quoted literal between digits", FormatKind::Numeric, "000'-'000", 123456.0, "123-456"},
        {"literal between digits, zeros filled", FormatKind::Numeric, "000\"-\"000", 12.5, "000-013"},
        {"digits beyond the placeholders lead", FormatKind::Numeric, "0'-'00", 12345.0, "123-45"},
        {"one-character separator override", FormatKind::Numeric, "%2.2f", 1.5, "1.50", "."},
        {"numeric text is converted", FormatKind::Numeric, "%2.2f", QStringLiteral("12,5"), "12,50"},
        {"other text is kept", FormatKind::Numeric, "%2.2f", QStringLiteral("abc"), "abc"},
        {"empty stays empty", FormatKind::Numeric, "%2.2f", Value(), ""},
        {"general text number", FormatKind::Text, "", 1234.5, "1234,5"},
        {"general large number", FormatKind::Text, "", 1e20, "1E20"},
        {"general smallest fixed number", FormatKind::Text, "", 0.0001, "0,0001"},
        {"general small number", FormatKind::Text, "", 0.00005, "5E-5"},
        {"general small number, %g", FormatKind::Numeric, "%g", -0.000012, "-1,2E-5"},
        {"general with the separator override", FormatKind::Text, "", 2.5, "2.5", "."},
        {"general binary noise", FormatKind::Text, "", 0.1 + 0.2, "0,3"},
        {"short date", FormatKind::Text, "", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), "01/02/2024"},
        {"date and time", FormatKind::Text, "", afternoon, "01/02/2024 13:45:07"},
        {"date pattern, mm after hh is minutes", FormatKind::DateTime, "dd/mm/yyyy hh:mm", afternoon,
         "01/02/2024 13:45"},
        {"two-digit year", FormatKind::DateTime, "d/m/yy", afternoon, "1/2/24"},
        {"days as a date", FormatKind::DateTime, "dd/mm/yyyy", 45323.0, "01/02/2024"},
        // Under the tests' time zone, clocks skipped from 00:00 to 01:00 on that day.
        {"days as a date whose midnight local clocks skipped", FormatKind::DateTime, "dd/mm/yyyy hh:nn",
         43408.0, "04/11/2018 00:00"},
        {"days and a time across a clock change", FormatKind::DateTime, "dd/mm/yyyy hh:nn", 43408.75,
         "04/11/2018 18:00"},
        {"date text", FormatKind::DateTime, "dd/mm/yy", QStringLiteral("01/02/2024"), "01/02/24"},
        {"date and time text", FormatKind::DateTime, "yyyy-mm-dd hh:nn", QStringLiteral("01/02/2024 13:45"),
         "2024-02-01 13:45"},
        {"date text with a two-digit year", FormatKind::DateTime, "dd/mm/yyyy", QStringLiteral("1/2/24"),
         "01/02/2024"},
        {"text that is no date is kept", FormatKind::DateTime, "dd/mm/yy", QStringLiteral("abc"), "abc"},
        {"impossible date text is kept", FormatKind::DateTime, "dd/mm/yy", QStringLiteral("31/02/2024"),
         "31/02/2024"},
        {"boolean", FormatKind::Boolean, "Não,Sim", true, "Sim"},
        {"boolean false", FormatKind::Boolean, "Não,Sim", 0.0, "Não"},
        {"numeric without a format", FormatKind::Numeric, "", 1234.5, "1234,5"},
        {"date kind without a pattern", FormatKind::DateTime, "", afternoon, "01/02/2024"},
        {"grouping of a whole part of six digits", FormatKind::Numeric, "%2.2m", 123456.78, "R$ 123.456,78"},
        {"money negative that rounds to zero", FormatKind::Numeric, "%2.2m", -0.001, "R$ 0,00"},
        {"fixed carries into a new digit", FormatKind::Numeric, "%2.2f", 9.995, "10,00"},
        {"fixed without decimals", FormatKind::Numeric, "%.0f", 2.5, "3"},
        {"grouped without decimals", FormatKind::Numeric, "%.0n", 1234.5, "1.235"},
        {"width of two digits", FormatKind::Numeric, "%10.2f", 1.5, "      1,50"},
        {"a longer separator is ignored", FormatKind::Numeric, "%2.2f", 1.5, "1,50", "._"},
        {"general keeps fifteen whole digits", FormatKind::Text, "", 123456789012345.0, "123456789012345"},
        {"grouping mask, six whole digits", FormatKind::Numeric, "#,##0.00", 123456.0, "123.456,00"},
        {"mask without whole placeholders", FormatKind::Numeric, ".##", 12.5, "12,5"},
        {"optional decimals of a whole number", FormatKind::Numeric, "0.##", 1.0, "1"},
        {"unterminated quote in a mask", FormatKind::Numeric, "0' un", 5.0, "5 un"},
        // 13:00 is a fraction of a day just below its exact value in binary.
        {"days and a time of day", FormatKind::DateTime, "dd/mm/yyyy hh:nn:ss", 45323.0 + 13.0 / 24.0,
         "01/02/2024 13:00:00"},
    };
    // The cases show several rules. "%m", "%f", "%n" and masks round the decimal value half away
    // from zero (2.675 gives 2,68). A negative value that rounds to zero prints without its sign
    // or takes the zero section. A mask literal between placeholders keeps zero-filling, as in
    // "000-013" for 12.5. Extra whole digits go in front of the first group, as in "123-45".
    const ReportSettings settings = BrazilianReportSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh format per case keeps the previous case's kind, pattern or separator from
        // carrying over.
        DisplayFormat f;
        f.Kind = c.kind;
        f.FormatStr = QString::fromUtf8(c.formatStr);
        f.DecimalSeparator = QString::fromUtf8(c.decimalSeparator);
        EXPECT_EQ(formatValue(c.value, f, settings).toStdString(), c.expected);
    }
}

// Month and weekday names come from the settings: "mmm" and "ddd" give the short forms, and "mmmm"
// and "dddd" the full ones. In "hh:mm mmm", "mm" after the hour is minutes while "mmm" still names
// the month. Date text is parsed before it is formatted.
TEST(DisplayFormat, DatePatternsNameTheMonthAndTheDay) {
    struct Case {
        const char* formatStr;
        Value value;
        const char* expected;
    };
    const QDateTime thursday(QDate(2024, 2, 1), QTime(13, 45, 7));
    const Case cases[] = {
        {"mmmm/yyyy", thursday, "fevereiro/2024"},
        {"dd 'de' mmmm 'de' yyyy", QStringLiteral("05/03/2024"), "05 de março de 2024"},
        {"dd-mmm-yy", thursday, "01-fev-24"},
        {"ddd dd/mm", thursday, "qui 01/02"},
        {"dddd, dd/mm/yyyy", thursday, "quinta-feira, 01/02/2024"},
        {"hh:mm mmm", thursday, "13:45 fev"},
        {"ddd dd/mm", QDateTime(QDate(2024, 2, 4), QTime(0, 0)), "dom 04/02"},
    };
    DisplayFormat f;
    f.Kind = FormatKind::DateTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatStr);
        f.FormatStr = QString::fromUtf8(c.formatStr);
        EXPECT_EQ(formatValue(c.value, f, BrazilianReportSettings()).toStdString(), c.expected);
    }
}

// Any am/pm, AM/PM or a/p marker switches hours to a 12-hour clock and prints the marker in the
// pattern's case. Hour 0 prints as 12 and 12:30 is "pm". A quoted marker is a literal and leaves
// the 24-hour clock in place.
TEST(DisplayFormat, DatePatternsWithAMarkerUseATwelveHourClock) {
    struct Case {
        const char* formatStr;
        QTime time;
        const char* expected;
    };
    const Case cases[] = {
        {"hh:nn am/pm", QTime(13, 5), "01:05 pm"}, {"h:nn AM/PM", QTime(0, 30), "12:30 AM"},
        {"h:nn a/p", QTime(11, 59), "11:59 a"},    {"hh:mm", QTime(13, 5), "13:05"},
        {"hh 'am/pm'", QTime(13, 5), "13 am/pm"},  {"h:nn am/pm", QTime(12, 30), "12:30 pm"},
    };
    DisplayFormat f;
    f.Kind = FormatKind::DateTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatStr);
        f.FormatStr = QString::fromUtf8(c.formatStr);
        EXPECT_EQ(
            formatValue(QDateTime(QDate(2024, 2, 1), c.time), f, BrazilianReportSettings()).toStdString(),
            c.expected);
    }
}

namespace {

// A stub context. A field reads back as its name in angle brackets, and every aggregate gives 42.
// Page#, Date and Time are fixed values, with Time holding only a time of day on the base day, so
// adding it to Date adds 9.5 hours. Any other name throws ReportError.
struct NoContext : ExpressionContext {
    Value field(const QString&, const QString& f) override { return Value(QStringLiteral("<%1>").arg(f)); }
    Value name(const QString& n) override {
        if (n == u"Page#")
            return Value(3.0);
        if (n == u"Date")
            return Value(QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc()));
        if (n == u"Time")
            return Value(QDateTime(QDate(1899, 12, 30), QTime(9, 30), QTimeZone::utc()));
        throw ReportError(QStringLiteral("unknown name \"%1\"").arg(n));
    }
    Value aggregate(const ExprNode&) override { return Value(42.0); }
};

} // namespace

// '*' binds before '+', and two quotes inside text stand for one. A field can be written with or
// without angle brackets, and aggregate calls go to the context's 42. Dividing by zero gives an
// empty Value. Numeric text meeting a number adds, two texts join, and empty or non-numeric text
// meeting a number joins as text.
TEST(Expression, Evaluates) {
    struct Case {
        const char* text;
        Value expected;
    };
    const Case cases[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"-(2) - 1", -3.0},
        {"10 / 4", 2.5},
        {"'a' + 'b'", QStringLiteral("ab")},
        {"'it''s'", QStringLiteral("it's")},
        {"'em ' + Date", QStringLiteral("em 05/03/2024")},
        {"ds.\"Valor\"", QStringLiteral("<Valor>")},
        {"<ds.\"Valor\">", QStringLiteral("<Valor>")},
        {"Page# + 1", 4.0},
        {"SUM(<ds.\"Valor\">, MasterData1) + 1", 43.0},
        {"count(MasterData1, 2)", 42.0},
        {"1 / 0", Value()},
        {"'10' + 5", 15.0},
        {"5 + ' 10 '", 15.0},
        {"'1.5' + 1", 2.5},
        {"'1' + '2'", QStringLiteral("12")},
        {"'n. ' + 5", QStringLiteral("n. 5")},
        {"'' + 5", QStringLiteral("5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new context per case, so no state from one evaluation reaches the next.
        NoContext ctx;
        EXPECT_EQ(evaluate(*parseExpression(QString::fromUtf8(c.text)), ctx), c.expected);
    }
}

// Adding a number to a date moves it by that many days, and a fraction adds time of day.
// Subtracting two dates gives a plain day count. The default DisplayFormat prints a midnight date
// short, any other date with its time, and a number in the general format.
TEST(Expression, DatesMoveByDays) {
    struct Case {
        const char* text;
        const char* expected; // under the short date format, or the general number format
    };
    const Case cases[] = {
        {"Date + 1", "06/03/2024"},
        {"1 + Date", "06/03/2024"},
        {"Date - 30", "04/02/2024"},
        {"Date + 0.5", "05/03/2024 12:00:00"},
        {"Date - Date", "0"},
        {"Date - (Date - 7)", "7"},
        {"Date + Time", "05/03/2024 09:30:00"},
        {"Time + Date", "05/03/2024 09:30:00"},
        {"Date + 1 + Time", "06/03/2024 09:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NoContext ctx;
        const Value v = evaluate(*parseExpression(QString::fromUtf8(c.text)), ctx);
        EXPECT_EQ(formatValue(v, DisplayFormat{}, BrazilianReportSettings()).toStdString(), c.expected);
    }
}

// Errors are raised while parsing, before any evaluation. An empty text reports a missing operand,
// the same as a trailing operator.
TEST(Expression, RejectsWhatItCannotRead) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 +", "missing operand"},
        {"(1", "missing \")\""},
        {"'abc", "unterminated text"},
        {"<ds.\"Valor\"", "missing \">\""},
        {"Foo(1)", "unknown function \"Foo\""},
        {"SUM(1)", "bad arguments to \"SUM\""},
        {"1 2", "unexpected \"2\""},
        {"", "missing operand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseExpression(QString::fromUtf8(c.text));
            // Reached only when parsing did not throw, which fails the case.
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
    }
}

// A 500-term sum and 100 nested parentheses must parse and evaluate to a number. With 100000
// terms, the text is refused as too long. 100000 parentheses or unary minus signs are refused as
// nested too deeply, so a runaway input ends in a ReportError instead of an overly deep walk.
TEST(Expression, RefusesTreesTooDeepToWalk) {
    const auto repeat = [](const char* piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* message; // empty: it reads and evaluates
    };
    const Case cases[] = {
        {"a long sum", "1" + repeat(" + 1", 500), ""},
        {"deep parentheses", repeat("(", 100) + "1" + repeat(")", 100), ""},
        {"a runaway sum", "1" + repeat("+1", 100000), "expression too long"},
        {"runaway parentheses", repeat("(", 100000) + "1" + repeat(")", 100000),
         "expression nested too deeply"},
        {"runaway signs", repeat("-", 100000) + "1", "expression nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            NoContext ctx;
            const Value v = evaluate(*parseExpression(QString::fromStdString(c.text)), ctx);
            // Getting here means no error was thrown, so only the cases with an empty message may
            // arrive.
            EXPECT_STREQ(c.message, "");
            EXPECT_TRUE(isNumber(v));
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
    }
}

// "mm" right after an hour means minutes, whatever the separator between them, a quoted literal
// included. A day field between them makes "mm" a month again, as in the last case.
TEST(DisplayFormat, MinutesFollowTheHourAcrossAnySeparator) {
    struct Case {
        const char* formatStr;
        const char* expected;
    };
    const Case cases[] = {
        {"hh:mm", "13:45"},       {"hh.mm", "13.45"},   {"hh-mm", "13-45"},
        {"hh mm", "13 45"},       {"hh'h'mm", "13h45"}, {"dd/mm hh.mm", "01/02 13.45"},
        {"hh dd/mm", "13 01/02"}, // a day between them: the month
    };
    DisplayFormat f;
    f.Kind = FormatKind::DateTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatStr);
        f.FormatStr = QString::fromUtf8(c.formatStr);
        EXPECT_EQ(formatValue(QDateTime(QDate(2024, 2, 1), QTime(13, 45, 7)), f, BrazilianReportSettings())
                      .toStdString(),
                  c.expected);
    }
}

// Each "0" placeholder is followed by a quoted literal. For 5.25, the whole part fills only the
// last whole placeholder with 5 and the fraction fills the first two fraction placeholders with 2
// and 5. Every other placeholder prints 0, and the mask's '.' prints as the Brazilian ','.
TEST(DisplayFormat, PictureMaskWithALiteralAfterEveryPlaceholder) {
    // Tens of thousands of placeholders, each followed by a literal: looking up every literal at every
    // placeholder takes most of a minute here for a single value.
    constexpr int kPlaceholders = 50000;
    QString mask, expected;
    for (int i = 0; i < kPlaceholders; ++i) {
        mask += QStringLiteral("0'a'");
        expected += (i == kPlaceholders - 1 ? QStringLiteral("5") : QStringLiteral("0")) + u'a';
    }
    mask += u'.';
    expected += u',';
    for (int i = 0; i < kPlaceholders; ++i) {
        mask += QStringLiteral("0'b'");
        expected += (i == 0   ? QStringLiteral("2")
                     : i == 1 ? QStringLiteral("5")
                              : QStringLiteral("0")) +
                    u'b';
    }
    DisplayFormat f;
    f.Kind = FormatKind::Numeric;
    f.FormatStr = mask;
    // Compares QStrings directly, because converting a result this long for the failure text adds
    // nothing.
    EXPECT_EQ(formatValue(5.25, f, BrazilianReportSettings()), expected);
}
