#include "app/Regional.h"
#include "app/QtText.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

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
        {"dddd", u"dd/mm/yyyy", u'/'}, // no day, month and year: the fallback
        {"", u"dd/mm/yyyy", u'/'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qt);
        char16_t separator = 0;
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
        {0.5, QStringLiteral("R$ 0,50"), QStringLiteral("R$ 0.50")},
        {999.99, QStringLiteral("R$ 999,99"), QStringLiteral("R$ 999.99")},
        {1234.56, QStringLiteral("R$ 1.234,56"), QStringLiteral("R$ 1,234.56")},
        {123456789.1, QStringLiteral("R$ 123.456.789,10"), QStringLiteral("R$ 123,456,789.10")},
        {-1234.5, QStringLiteral("-R$ 1.234,50"), QStringLiteral("-R$ 1,234.50")},
    };
    rtl::TFormatSettings english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        {
            rtl::ScopedFormatSettings scope(rtl::BrazilianFormatSettings());
            EXPECT_EQ(app::FormatTotal(c.value), c.brazil);
        }
        rtl::ScopedFormatSettings scope(english);
        EXPECT_EQ(app::FormatTotal(c.value), c.english);
    }
}
