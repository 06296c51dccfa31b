#pragma once
// The one piece of global state: the regional settings the conversions read.
#include "rtl/RtlString.h"

namespace rtl {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';
    char16_t DateSeparator = u'/';
    String ShortDateFormat = u"dd/mm/yyyy"; // d, dd, m, mm, yy, yyyy and the separator "/"
    String CurrencyString = u"R$";
};

TFormatSettings& FormatSettings();

// Replaces the settings for a scope (tests) and puts the previous ones back.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const TFormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

// Brazilian settings: comma decimal, point thousands, dd/mm/yyyy.
TFormatSettings BrazilianFormatSettings();

} // namespace rtl
