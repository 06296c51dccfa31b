#pragma once
// Text preparation of the load road: code pages, the XML declaration and the character entities.
#include "rtl/RtlString.h"

#include <cstdint>
#include <string_view>

namespace nfe {

using rtl::AnsiString;
using rtl::String;
using rtl::StringView;

// The declaration the load road puts in front of a text that has none.
inline constexpr char16_t kDeclaracaoUTF8[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Up to len bytes from the start of the stream's bytes; none for a negative len.
AnsiString ReadStrFromStream(AnsiString Stream, int32_t len);
// One character per byte.
String AnsiToNativeString(std::string_view AAnsiString);
// Malformed sequences become U+FFFD; the ANSI reading when the UTF-8 one is empty.
String UTF8ToNativeString(std::string_view AUTF8String);
String DecodeToString(std::string_view ABinaryString, bool StrIsUTF8);
// The UTF-8 bytes, held as a byte text without any further conversion.
AnsiString NativeStringToUTF8(StringView AString);
String NativeStr(StringView AString);
char AnsiChr(uint8_t b);

// Non-overlapping matches, the replacement never searched; an empty S or OldPattern matches nothing.
// IgnoreCase compares by the Latin-1 letters' upper case, and the unmatched text keeps its case.
String FastStringReplace(StringView S, StringView OldPattern, StringView NewPattern, rtl::ReplaceFlag Flags);
// Every occurrence, case-sensitive.
String InternalStringReplace(StringView S, StringView OldPattern, StringView NewPattern);

// True when the first 50 characters name "encoding" and, after it, "utf-8" (ASCII case ignored).
bool XmlEhUTF8(StringView AXML);
// The overloads on std::string_view take the bytes of an ANSI text and give what the text of them gives.
bool XmlEhUTF8(std::string_view AXML);
// From the first "<?" through the next "?>"; empty when there is none.
String ObtemDeclaracaoXML(StringView AXML);
// The first occurrence of the declaration's text, or every one with aTodas.
String RemoverDeclaracaoXML(StringView AXML, bool aTodas = false);
// ADeclaracao in front only when it is framed by "<?" and "?>" and AXML has no declaration.
String InserirDeclaracaoXMLSeNecessario(StringView AXML, StringView ADeclaracao);
// A text declaring UTF-8 is decoded from its bytes and loses its first declaration; any other stays.
String ConverteXMLtoNativeString(StringView AXML);
// A text not declaring UTF-8 becomes the UTF-8 declaration plus its UTF-8 bytes, one character per byte.
String ConverteXMLtoUTF8(StringView AXML);
String ConverteXMLtoUTF8(std::string_view AXML);
// Decode: the 33 entities of the table replaced in order ("&amp;" first); otherwise the five XML
// specials escaped. Unknown references pass through.
String ParseText(std::string_view Texto, bool Decode = true, bool IsUTF8 = true);
// True when the text holds "<signature" in any ASCII case.
bool XmlEstaAssinado(StringView AXML);
bool XmlEstaAssinado(std::string_view AXML);

// The entity replacement of ParseText on a text already decoded.
String DecodificarEntidades(String AStr);
String DecodificarEntidades(std::string_view AStr);
// What InternalStringReplace(S, Padrao, "") gives, in place.
void RemoverOcorrencias(String& S, StringView Padrao);
// The text as narrowing to the ANSI code page and reading it back leaves it; unchanged when it fits.
String TextoAnsi(String AStr);
// A file's bytes as the load road holds them before cutting: read in the ANSI code page, the UTF-8
// declaration put in front when there is none, ConverteXMLtoNativeString, narrowed to the ANSI code page.
AnsiString PrepararBytesXML(AnsiString bytes);

} // namespace nfe
