#pragma once
// Windows-1252 (the ANSI code page of the read road and of the invoice table) and UTF-8.
#include "rtl/RtlString.h"

#include <string_view>

namespace rtl {

// Every byte becomes one character.
String AnsiToNative(std::string_view bytes);
// The same into out, which holds bytes.size() characters.
void AnsiToNative(std::string_view bytes, char16_t* out);
bool FitsAnsiHigh(char16_t c);
// True when the code page holds the character, so narrowing and reading back give it unchanged; inline for
// the common characters since the load road asks it of every character of a document.
inline bool FitsAnsi(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || FitsAnsiHigh(c);
}
// One byte per character; a character the code page lacks becomes its best-fit character (the base letter
// of an accented Latin letter, the ASCII of a fullwidth form), else "?".
AnsiString NativeToAnsi(StringView s);
// Never fails: one U+FFFD per malformed sequence.
String Utf8ToNative(std::string_view bytes);
// Exact.
std::string NativeToUtf8(StringView s);
// What NativeToAnsi(Utf8ToNative(...)) gives of bytes[from, to), without the text in between, written over
// the bytes from at, which is not past from since the result is never longer; returns where it ends.
size_t Utf8ToAnsiInPlace(AnsiString& bytes, size_t from, size_t to, size_t at);
// Appends what AnsiToNative(NativeToUtf8(AnsiToNative(ansi))) gives: the UTF-8 form of ANSI bytes, each of
// its bytes read back as one character.
void AppendAnsiAsUtf8Text(String& out, std::string_view ansi);

} // namespace rtl
