#pragma once
// Text helpers of the scanner and the reader.
#include "rtl/RtlString.h"

#include <cstdint>

namespace nfe {

using rtl::AnsiString;
using rtl::String;
using rtl::StringView;

// Without the characters of code 32 or less at either end.
constexpr StringView Aparado(StringView s) {
    while (!s.empty() && s.front() <= 32) {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() <= 32) {
        s.remove_suffix(1);
    }
    return s;
}

// Position of SubStr in S from start; 0 when absent, for an empty SubStr or a start below 1.
int32_t RetornarPosEx(StringView SubStr, StringView S, int32_t start);
// Overlapping occurrences count; 0 for an empty SubStr.
int32_t CountStr(StringView AText, StringView ASubText);
// Only the ASCII digits.
bool CharIsNum(char16_t c);
String OnlyNumber(StringView s);
// True only for the empty text.
bool EstaVazio(StringView s);
// Both "." and "," read as the decimal point, the last one wins; never raises (gives def).
double StringToFloatDef(StringView s, double def);
// EConvertError "'%s' is not a valid floating point value" when the text is no number.
double StringToFloat(StringView s);
// CDATA unwrapping or the five XML entities, then hexadecimal references; trimmed.
String ReverterFiltroTextoXML(StringView s);
// A byte per pair of hexadecimal digits, a lone last digit ignored; EConvertError on a pair that is not
// hexadecimal.
AnsiString HexToAscii(StringView s);
// False, with value empty, where HexToAscii raises.
bool TryHexToAscii(StringView s, AnsiString& value);

} // namespace nfe
