#pragma once
// The user's regional settings for the runtime layer, and the display format of the total box.
#include "rtl/FormatSettings.h"

#include <QLocale>
#include <QString>

namespace app {

// Separators, short date format (as the runtime's d/m/y pattern) and currency string of a locale; the
// runtime's own date format and currency where the locale keeps the C locale's.
rtl::TFormatSettings FormatSettingsFromLocale(const QLocale& locale);

// A Qt date pattern ("dd/MM/yyyy", "M/d/yy", "dd.MM.yy") as d, dd, m, mm, yy, yyyy joined by "/", with the
// separator it used; names of days and months become numbers. Gives "dd/mm/yyyy" and '/' for an unusable one.
rtl::String ShortDateFormatFromQt(const QString& qtPattern, char16_t& dateSeparator);

// "R$ ###,###,##0.00" under the global separators: "R$ 1.234,56" with Brazilian settings.
QString FormatTotal(double value);

} // namespace app
