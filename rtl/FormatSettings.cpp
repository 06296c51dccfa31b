#include "rtl/FormatSettings.h"

namespace rtl {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings) : saved_(FormatSettings()) {
    FormatSettings() = settings;
}

ScopedFormatSettings::~ScopedFormatSettings() {
    FormatSettings() = saved_;
}

TFormatSettings BrazilianFormatSettings() {
    TFormatSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.DateSeparator = u'/';
    s.ShortDateFormat = u"dd/mm/yyyy";
    s.CurrencyString = u"R$";
    return s;
}

} // namespace rtl
