#pragma once
// Windows-1252 (the ANSI code page of the read road and of the invoice table) and UTF-8.
#include "rtl/RtlString.h"

#include <string_view>

namespace rtl {

// Every byte becomes one character.
String AnsiToNative(std::string_view bytes);
bool FitsAnsiHigh(char16_t c);
// True when the code page holds the character, so narrowing and reading back give it unchanged; inline for
// the common characters since the load road asks it of every character of a document.
inline bool FitsAnsi(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || FitsAnsiHigh(c);
}
// One byte per character; a character the code page lacks becomes "?".
AnsiString NativeToAnsi(StringView s);
// Never fails: one U+FFFD per malformed sequence.
String Utf8ToNative(std::string_view bytes);
// Exact.
std::string NativeToUtf8(StringView s);

} // namespace rtl
