#pragma once
// Text helpers of the scanner and the reader.
#include "rtl/RtlString.h"

#include <cstdint>

namespace nfe {

using rtl::AnsiString;
using rtl::String;
using rtl::StringView;

int32_t RetornarPosEx(StringView SubStr, StringView S, int32_t start);
// Overlapping occurrences count; 0 for an empty SubStr.
int32_t CountStr(StringView AText, StringView ASubText);
bool CharIsNum(char16_t c);
String OnlyNumber(StringView s);
// True only for the empty text.
bool EstaVazio(StringView s);
// Both "." and "," read as the decimal point, the last one wins; never raises (gives def).
double StringToFloatDef(StringView s, double def);
// EConvertError when the text is no number.
double StringToFloat(StringView s);
// CDATA unwrapping or the five XML entities, then hexadecimal references; trimmed.
String ReverterFiltroTextoXML(StringView s);
// EConvertError on a pair that is not hexadecimal.
AnsiString HexToAscii(StringView s);
bool TryHexToAscii(StringView s, AnsiString& value);

} // namespace nfe
