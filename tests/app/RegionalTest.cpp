/*
 * Checks how number, date and currency settings are derived from a Qt locale, and how totals are
 * shown under given format settings. One test maps a few locales through
 * app::FormatSettingsFromLocale. Another feeds Qt date patterns to app::ShortDateFormatFromQt and
 * reads back the pattern and the separator it chose. A third formats totals under Brazilian and
 * default settings, each installed by rtl::ScopedFormatSettings. The last sets locale variables
 * through ScopedLocaleEnvironment and runs each case in a child process via EXPECT_EXIT, comparing
 * a one-line summary built there against the expected text.
 */
#include "app/Regional.h"
#include "app/QtText.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the locale variables for a scope and puts the previous ones back.
class ScopedLocaleEnvironment {
public:
    // Every variable in kNames is first saved and unset, and only then are the given ones set. A
    // variable the case does not name is therefore absent rather than inherited from the runner.
    // For example, with only LANG=pt_BR.UTF-8 given, a runner's LC_ALL cannot override it.
    explicit ScopedLocaleEnvironment(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            // An absent variable is saved as nullopt, so the destructor unsets it instead of
            // creating it.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            setenv(name, value, 1);
        }
    }
    // Saved values are put back and absent ones unset again, which also removes anything the case
    // itself set.
    ~ScopedLocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    // Copying is disabled because each copy would restore the environment again when destroyed.
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    // The only variables cleared before a case; any other locale-related variable still passes
    // through from the runner's environment.
    static constexpr const char* kNames[] = {"LC_ALL",  "LANG",        "LANGUAGE",   "LC_NUMERIC",
                                             "LC_TIME", "LC_MONETARY", "LC_MESSAGES"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

} // namespace

// For QLocale::c() the expected short date pattern and currency symbol match the Brazilian case,
// not the separators' locale.
TEST(Regional, SettingsComeFromTheLocale) {
    struct Case {
        QLocale locale;
        char16_t decimal;
        char16_t thousand;
        char16_t dateSeparator;
        rtl::String shortDate;
        rtl::String currency;
    };
    const Case cases[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), u',', u'.', u'/', u"dd/mm/yyyy", u"R$"},
        {QLocale(QLocale::English, QLocale::UnitedStates), u'.', u',', u'/', u"m/d/yy", u"$"},
        {QLocale(QLocale::German, QLocale::Germany), u',', u'.', u'.', u"dd/mm/yy", u"€"},
        {QLocale(QLocale::Japanese, QLocale::Japan), u'.', u',', u'/', u"yyyy/mm/dd", u"￥"},
        {QLocale::c(), u'.', u',', u'/', u"dd/mm/yyyy", u"R$"},
    };
    for (const Case& c : cases) {
        // The locale's name is traced so a failing check identifies its case.
        SCOPED_TRACE(c.locale.name().toStdString());
        const rtl::TFormatSettings s = app::FormatSettingsFromLocale(c.locale);
        EXPECT_EQ(s.DecimalSeparator, c.decimal);
        EXPECT_EQ(s.ThousandSeparator, c.thousand);
        EXPECT_EQ(s.DateSeparator, c.dateSeparator);
        EXPECT_EQ(s.ShortDateFormat, c.shortDate);
        EXPECT_EQ(s.CurrencyString, c.currency);
    }
}

TEST(Regional, QtDatePatternsBecomeDayMonthYearPatterns) {
    struct Case {
        const char* qt;
        rtl::String pattern;
        char16_t separator;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", u"yyyy/mm/dd", u'-'},
        {"d MMM yyyy", u"d/mm/yyyy", u' '},
        {"dd 'de' MMMM 'de' yyyy", u"dd/mm/yyyy", u' '},
        // Right-to-left marks around the separators (Arabic) are no separator.
        {"d\u200F/M\u200F/yyyy", u"d/m/yyyy", u'/'},
        {"dddd", u"dd/mm/yyyy", u'/'}, // no day, month and year: the fallback
        {"dd/MM", u"dd/mm/yyyy", u'/'},
        {"", u"dd/mm/yyyy", u'/'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt);
        // Starting at 0 makes the check below show that the call wrote the separator, instead of a
        // value left from an earlier case.
        char16_t separator = 0;
        // Patterns holding day, month and year become lowercase tokens joined by '/', with the
        // separator taken from between them: "yyyy-MM-dd" gives "yyyy/mm/dd" and '-'. Quoted
        // literals and right-to-left marks are dropped. A pattern missing a part gives
        // "dd/mm/yyyy" and '/'.
        EXPECT_EQ(app::ShortDateFormatFromQt(QString::fromUtf8(c.qt), separator), c.pattern);
        EXPECT_EQ(separator, c.separator);
    }
}

TEST(Regional, TotalDisplayFormat) {
    struct Case {
        double value;
        QString brazil;
        QString english;
    };
    const Case cases[] = {
        {0.0, QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0.00")},
        {-0.0, QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0.00")},
        {-0.001, QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0.00")}, // no sign on what shows as zero
        {0.5, QStringLiteral("R$ 0,50"), QStringLiteral("R$ 0.50")},
        {999.99, QStringLiteral("R$ 999,99"), QStringLiteral("R$ 999.99")},
        {1234.56, QStringLiteral("R$ 1.234,56"), QStringLiteral("R$ 1,234.56")},
        {123456789.1, QStringLiteral("R$ 123.456.789,10"), QStringLiteral("R$ 123,456,789.10")},
        {-1234.5, QStringLiteral("-R$ 1.234,50"), QStringLiteral("-R$ 1,234.50")},
    };
    // The default-constructed settings expect '.' decimals and ',' thousands, but still "R$", as
    // the English column shows.
    rtl::TFormatSettings english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        {
            // The inner block ends the Brazilian scope before the default one is installed, so the
            // two scopes never nest.
            rtl::ScopedFormatSettings scope(rtl::BrazilianFormatSettings());
            EXPECT_EQ(app::FormatTotal(c.value), c.brazil);
        }
        rtl::ScopedFormatSettings scope(english);
        EXPECT_EQ(app::FormatTotal(c.value), c.english);
    }
}

// The system locale is read once per process, so each environment is tried in a fresh run of this test
// program, which reports what the settings came out as.
TEST(Regional, SystemSettingsFollowEachCategoryOfTheEnvironment) {
    // The thread-safe death-test style re-runs the test program for each child. The child
    // therefore reads the system locale afresh, under the environment set just before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        const char* expected; // decimal, thousands, date separator, short date format, currency; a total
    };
    const Case cases[] = {
        {{}, ". , / dd/mm/yyyy R$ | R$ 1,234.50"},
        {{{"LANG", "pt_BR.UTF-8"}}, ", . / dd/mm/yyyy R$ | R$ 1.234,50"},
        {{{"LANG", "de_DE.UTF-8"}}, ", . . dd/mm/yy \u20AC | R$ 1.234,50"},
        {{{"LC_ALL", "C"}, {"LANG", "pt_BR.UTF-8"}}, ". , / dd/mm/yyyy R$ | R$ 1,234.50"},
        // Messages left untranslated are no choice of number or date formats.
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_MESSAGES", "C"}}, ", . / dd/mm/yyyy R$ | R$ 1.234,50"},
        {{{"LANG", "C.UTF-8"},
          {"LC_NUMERIC", "pt_BR.UTF-8"},
          {"LC_TIME", "pt_BR.UTF-8"},
          {"LC_MONETARY", "pt_BR.UTF-8"}},
         ", . / dd/mm/yyyy R$ | R$ 1.234,50"},
        // A category left at C keeps the program's own pattern and symbol.
        {{{"LANG", "pt_BR.UTF-8"}, {"LC_TIME", "C"}, {"LC_MONETARY", "C"}},
         ", . / dd/mm/yyyy R$ | R$ 1.234,50"},
    };
    for (const Case& c : cases) {
        // Builds "NAME=value " pairs so a failure names the environment it ran under.
        std::string trace;
        for (const auto& [name, value] : c.environment) {
            trace += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        // Set in the parent before EXPECT_EXIT so the child inherits it. It is restored at the end
        // of each iteration, before the next case.
        const ScopedLocaleEnvironment environment(c.environment);
        // The child prints its summary in brackets to stderr and exits 0 only on a match. The
        // empty pattern accepts any output, so only the exit code decides. std::_Exit ends the
        // child without running exit handlers or static destructors.
        EXPECT_EXIT(
            {
                const rtl::TFormatSettings s = app::FormatSettingsFromLocale(QLocale::system());
                rtl::ScopedFormatSettings scope(s);
                const QString shown =
                    QString(QChar(s.DecimalSeparator)) + u' ' + QChar(s.ThousandSeparator) + u' ' +
                    QChar(s.DateSeparator) + u' ' + app::toQString(s.ShortDateFormat) + u' ' +
                    app::toQString(s.CurrencyString) + QStringLiteral(" | ") + app::FormatTotal(1234.5);
                std::fprintf(stderr, "[%s]", shown.toStdString().c_str());
                std::fflush(stderr);
                std::_Exit(shown == QString::fromUtf8(c.expected) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
