#pragma once
// Native text of the original platform: UTF-16 code units, positions counted from 1, 0 for "not found".
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using String = std::u16string;
using StringView = std::u16string_view;
// Byte text held in the ANSI code page (Windows-1252), also when its bytes are UTF-8.
using AnsiString = std::string;

// 0-based index of the first sub in s at or after from; npos when absent or sub is empty. A skip-table
// search, so long texts are not compared character by character.
size_t FindText(StringView s, StringView sub, size_t from = 0);
// The same on byte text.
size_t FindText(std::string_view s, std::string_view sub, size_t from = 0);

// First position of sub in s at or after offset; 0 when absent, when either text is empty or offset < 1.
int32_t PosEx(StringView sub, StringView s, int32_t offset = 1);
inline int32_t Pos(StringView sub, StringView s) {
    return PosEx(sub, s, 1);
}

// count characters from index; index below 1 counts as 1, the length is clipped at the end.
String Copy(StringView s, int32_t index, int32_t count);

// Removes characters of code 32 or less.
String Trim(StringView s);
String TrimLeft(StringView s);
String TrimRight(StringView s);

// Only the ASCII letters change, so lengths and positions are kept.
String UpperCase(StringView s);
String LowerCase(StringView s);
// One character as UpperCase maps it: only "a" to "z" change.
constexpr char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
// The user locale's casing: besides ASCII, the Latin-1, Latin Extended-A, Greek and Cyrillic letters.
String AnsiUpperCase(StringView s);
String AnsiLowerCase(StringView s);
// Equal ignoring case under the user locale's casing.
bool AnsiSameText(StringView a, StringView b);

enum class ReplaceFlag : uint8_t { None = 0, ReplaceAll = 1, IgnoreCase = 2 };
constexpr ReplaceFlag operator|(ReplaceFlag a, ReplaceFlag b) {
    return static_cast<ReplaceFlag>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(ReplaceFlag set, ReplaceFlag f) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(f)) != 0;
}
// Case-sensitive unless IgnoreCase (then by AnsiUpperCase); an empty oldPattern matches nothing; matches
// never overlap and the replacement is never searched.
String StringReplace(StringView s, StringView oldPattern, StringView newPattern, ReplaceFlag flags);

// Exact conversions between native text and UTF-8 (for messages, Qt and tests); malformed UTF-8 gives U+FFFD.
String FromUtf8(std::string_view utf8);
std::string ToUtf8(StringView s);

} // namespace rtl
