#include "nfe/NFeUtilXml.h"

#include "rtl/CodePage.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace nfe {

namespace {

constexpr size_t kCabecalhoUTF8 = 50;

template <class Ch> char16_t minusculaAscii(Ch c) {
    const auto u = static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(c));
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

// The same test on native text and on bytes read one character per byte.
template <class Ch> bool declaraUTF8(std::basic_string_view<Ch> xml) {
    String cabeca;
    const size_t n = std::min(xml.size(), kCabecalhoUTF8);
    cabeca.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        cabeca += minusculaAscii(xml[i]);
    }
    const size_t p = cabeca.find(u"encoding");
    if (p == String::npos) {
        return false;
    }
    const size_t q = cabeca.find(u"utf-8");
    return q != String::npos && q > p;
}

// Offset and length of the declaration; length 0 when there is none.
template <class Ch> std::pair<size_t, size_t> localizaDeclaracao(std::basic_string_view<Ch> xml) {
    constexpr Ch abre[] = {Ch('<'), Ch('?')};
    constexpr Ch fecha[] = {Ch('?'), Ch('>')};
    const size_t p1 = xml.find(std::basic_string_view<Ch>(abre, 2));
    if (p1 == xml.npos) {
        return {0, 0};
    }
    const size_t p2 = xml.find(std::basic_string_view<Ch>(fecha, 2), p1 + 2);
    if (p2 == xml.npos) {
        return {0, 0};
    }
    return {p1, p2 - p1 + 2};
}

struct TEntidade {
    StringView entidade;
    char16_t caractere;
};

// Rows 2 to 33 of the entity table; "&amp;" goes first on its own.
constexpr std::array<TEntidade, 32> kEntidades{{
    {u"&lt;", u'<'},     {u"&gt;", u'>'},     {u"&quot;", u'"'},   {u"&#39;", u'\''},   {u"&#45;", u'-'},
    {u"&aacute;", u'á'}, {u"&Aacute;", u'Á'}, {u"&acirc;", u'â'},  {u"&Acirc;", u'Â'},  {u"&atilde;", u'ã'},
    {u"&Atilde;", u'Ã'}, {u"&agrave;", u'à'}, {u"&Agrave;", u'À'}, {u"&eacute;", u'é'}, {u"&Eacute;", u'É'},
    {u"&ecirc;", u'ê'},  {u"&Ecirc;", u'Ê'},  {u"&iacute;", u'í'}, {u"&Iacute;", u'Í'}, {u"&oacute;", u'ó'},
    {u"&Oacute;", u'Ó'}, {u"&otilde;", u'õ'}, {u"&Otilde;", u'Õ'}, {u"&ocirc;", u'ô'},  {u"&Ocirc;", u'Ô'},
    {u"&uacute;", u'ú'}, {u"&Uacute;", u'Ú'}, {u"&uuml;", u'ü'},   {u"&Uuml;", u'Ü'},   {u"&ccedil;", u'ç'},
    {u"&Ccedil;", u'Ç'}, {u"&apos;", u'\''},
}};

const TEntidade* entidadeEm(StringView s, size_t pos) {
    for (const TEntidade& e : kEntidades) {
        if (s.substr(pos, e.entidade.size()) == e.entidade) {
            return &e;
        }
    }
    return nullptr;
}

// Each entity starts at an "&" and ends at the first ";" after it, and no replacement character occurs in
// any entity, so one pass over the "&"s gives what the rows applied one after another give.
String substituiEntidadesRestantes(String s) {
    size_t amp = rtl::FindText(s, u"&");
    if (amp == String::npos) {
        return s;
    }
    String r;
    r.reserve(s.size());
    size_t copiado = 0;
    for (; amp != String::npos; amp = rtl::FindText(s, u"&", amp)) {
        const TEntidade* e = entidadeEm(s, amp);
        if (e == nullptr) {
            ++amp;
            continue;
        }
        r.append(s, copiado, amp - copiado);
        r += e->caractere;
        amp += e->entidade.size();
        copiado = amp;
    }
    if (copiado == 0) {
        return s;
    }
    r.append(s, copiado, String::npos);
    return r;
}

} // namespace

AnsiString ReadStrFromStream(AnsiString Stream, int32_t len) {
    Stream.resize(std::min(Stream.size(), static_cast<size_t>(std::max(len, 0))));
    return Stream;
}

String AnsiToNativeString(std::string_view AAnsiString) {
    return rtl::AnsiToNative(AAnsiString);
}

String UTF8ToNativeString(std::string_view AUTF8String) {
    String r = rtl::Utf8ToNative(AUTF8String);
    return r.empty() ? AnsiToNativeString(AUTF8String) : r;
}

String DecodeToString(std::string_view ABinaryString, bool StrIsUTF8) {
    return StrIsUTF8 ? UTF8ToNativeString(ABinaryString) : AnsiToNativeString(ABinaryString);
}

AnsiString NativeStringToUTF8(StringView AString) {
    return rtl::NativeToUtf8(AString);
}

String NativeStr(StringView AString) {
    return String(AString);
}

char AnsiChr(uint8_t b) {
    return static_cast<char>(b);
}

String FastStringReplace(StringView S, StringView OldPattern, StringView NewPattern, rtl::ReplaceFlag Flags) {
    if (S.empty()) {
        return String();
    }
    const bool todas = rtl::HasFlag(Flags, rtl::ReplaceFlag::ReplaceAll);
    String padraoBusca;
    String textoBusca;
    StringView padrao = OldPattern;
    StringView texto = S;
    if (rtl::HasFlag(Flags, rtl::ReplaceFlag::IgnoreCase)) {
        padraoBusca = rtl::AnsiUpperCase(OldPattern);
        padrao = padraoBusca;
        if (padraoBusca != rtl::AnsiLowerCase(OldPattern)) {
            textoBusca = rtl::AnsiUpperCase(S);
            texto = textoBusca;
        }
    }
    std::vector<size_t> posicoes;
    if (!padrao.empty()) {
        posicoes.reserve(32);
        for (size_t p = rtl::FindText(texto, padrao); p != StringView::npos;
             p = rtl::FindText(texto, padrao, p + padrao.size())) {
            posicoes.push_back(p);
            if (!todas) {
                break;
            }
        }
    }
    if (posicoes.empty()) {
        return String(S);
    }
    String r;
    r.reserve(S.size() + posicoes.size() * NewPattern.size() -
              std::min(S.size(), posicoes.size() * OldPattern.size()));
    size_t copiado = 0;
    for (size_t p : posicoes) {
        r.append(S.substr(copiado, p - copiado));
        r.append(NewPattern);
        copiado = p + OldPattern.size();
    }
    r.append(S.substr(copiado));
    return r;
}

String InternalStringReplace(StringView S, StringView OldPattern, StringView NewPattern) {
    if (OldPattern.empty() || rtl::FindText(S, OldPattern) == StringView::npos) {
        return String(S);
    }
    return FastStringReplace(S, OldPattern, NativeStr(NewPattern), rtl::ReplaceFlag::ReplaceAll);
}

bool XmlEhUTF8(StringView AXML) {
    return declaraUTF8(AXML);
}

String ObtemDeclaracaoXML(StringView AXML) {
    const auto [inicio, tamanho] = localizaDeclaracao(AXML);
    return String(AXML.substr(inicio, tamanho));
}

String RemoverDeclaracaoXML(StringView AXML, bool aTodas) {
    const String declaracao = ObtemDeclaracaoXML(AXML);
    if (declaracao.empty()) {
        return String(AXML);
    }
    return FastStringReplace(AXML, declaracao, u"",
                             aTodas ? rtl::ReplaceFlag::ReplaceAll : rtl::ReplaceFlag::None);
}

String InserirDeclaracaoXMLSeNecessario(StringView AXML, StringView ADeclaracao) {
    const bool emoldurada = ADeclaracao.starts_with(u"<?") && ADeclaracao.ends_with(u"?>");
    if (!emoldurada || localizaDeclaracao(AXML).second != 0) {
        return String(AXML);
    }
    String r(ADeclaracao);
    r.append(AXML);
    return r;
}

String ConverteXMLtoNativeString(StringView AXML) {
    if (!XmlEhUTF8(AXML)) {
        return String(AXML);
    }
    return RemoverDeclaracaoXML(UTF8ToNativeString(rtl::NativeToAnsi(AXML)), false);
}

String ConverteXMLtoUTF8(StringView AXML) {
    if (XmlEhUTF8(AXML)) {
        return String(AXML);
    }
    String r(kDeclaracaoUTF8);
    r.reserve(r.size() + AXML.size() + AXML.size() / 8);
    // ASCII is its own UTF-8 and reads back as itself: only the runs of other characters are converted.
    const auto naoAscii = [](char16_t c) { return c >= 0x80; };
    for (auto i = AXML.begin(); i != AXML.end();) {
        const auto outro = std::find_if(i, AXML.end(), naoAscii);
        r.append(i, outro);
        i = std::find_if_not(outro, AXML.end(), naoAscii);
        if (outro != i) {
            r += AnsiToNativeString(NativeStringToUTF8(StringView(outro, i)));
        }
    }
    return r;
}

String DecodificarEntidades(String AStr) {
    if (rtl::FindText(AStr, u"&") == String::npos) {
        return AStr;
    }
    return substituiEntidadesRestantes(InternalStringReplace(AStr, u"&amp;", u"&"));
}

String ParseText(std::string_view Texto, bool Decode, bool IsUTF8) {
    if (Decode) {
        return DecodificarEntidades(DecodeToString(Texto, IsUTF8));
    }
    String r = AnsiToNativeString(Texto);
    constexpr rtl::ReplaceFlag todas = rtl::ReplaceFlag::ReplaceAll;
    r = FastStringReplace(r, u"&", u"&amp;", todas);
    r = FastStringReplace(r, u"<", u"&lt;", todas);
    r = FastStringReplace(r, u">", u"&gt;", todas);
    r = FastStringReplace(r, u"\"", u"&quot;", todas);
    return FastStringReplace(r, u"'", u"&#39;", todas);
}

bool XmlEstaAssinado(StringView AXML) {
    constexpr StringView alvo = u"<signature";
    const auto assinaturaEm = [AXML, alvo](size_t p) {
        const StringView trecho = AXML.substr(p, alvo.size());
        return trecho.size() == alvo.size() &&
               std::equal(trecho.begin(), trecho.end(), alvo.begin(),
                          [](char16_t a, char16_t b) { return minusculaAscii(a) == b; });
    };
    // Only "<s" and "<S" can start it: each is looked for with the vectorised search.
    for (const StringView inicio : {StringView(u"<s"), StringView(u"<S")}) {
        for (size_t p = rtl::FindText(AXML, inicio); p != StringView::npos;
             p = rtl::FindText(AXML, inicio, p + 1)) {
            if (assinaturaEm(p)) {
                return true;
            }
        }
    }
    return false;
}

String TextoAnsi(String AStr) {
    if (std::all_of(AStr.begin(), AStr.end(), rtl::FitsAnsi)) {
        return AStr;
    }
    return rtl::AnsiToNative(rtl::NativeToAnsi(AStr));
}

// Works on the bytes and drops each text as soon as the next one stands, so a large file is held at most
// twice over.
AnsiString PrepararBytesXML(AnsiString bytes) {
    const bool semDeclaracao = localizaDeclaracao(std::string_view(bytes)).second == 0;
    if (!semDeclaracao && !declaraUTF8(std::string_view(bytes))) {
        return bytes;
    }
    String texto = UTF8ToNativeString(bytes);
    AnsiString().swap(bytes);
    // A declaration put in front would be the first one and go again at once; otherwise the file's own goes.
    // Its first occurrence is where it was found, since it starts at the first "<?".
    if (!semDeclaracao) {
        const auto [inicio, tamanho] = localizaDeclaracao(StringView(texto));
        texto.erase(inicio, tamanho);
    }
    return rtl::NativeToAnsi(texto);
}

} // namespace nfe
