// The scanner looks tags up in an index of its text and resumes item skipping; these tests hold it to a plain
// step-by-step reading of the same rules on many generated texts.
#include "nfe/NFeLeitor.h"
#include "nfe/NFeUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using nfe::String;
using nfe::StringView;
using nfe::TLeitor;
using nfe::TTipoCampo;
using rtl::Copy;
using rtl::Pos;
using rtl::Trim;

constexpr int32_t kAteOFim = std::numeric_limits<int32_t>::max();

struct Referencia {
    std::array<String, 11> nivel;
    String grupo;

    String rExtrai(const String& arquivo, int32_t n, StringView tagInicio, StringView tagFim, int32_t item) {
        nivel[0] = arquivo;
        String w = nivel[static_cast<size_t>(n - 1)];
        grupo.clear();
        String t = Trim(tagFim);
        if (t.empty()) {
            t = Trim(tagInicio);
        }
        const String s = Trim(tagInicio);
        const auto l = static_cast<int32_t>(t.size());
        for (int32_t i = 1; i <= item - 1; ++i) {
            const int32_t p = Pos(u"</" + t + u">", w);
            w = Copy(w, p + l + 3, kAteOFim);
        }
        int32_t a = Pos(u"</" + t + u">", w);
        if (a == 0) {
            a = Pos(u"</" + t + u":", w);
        }
        w = Copy(w, 1, a + l + 3);
        int32_t inicio = Pos(u"<" + s + u">", w);
        if (inicio == 0) {
            inicio = Pos(u"<" + s + u" ", w);
        }
        if (inicio == 0) {
            inicio = Pos(u"<" + s + u":", w);
        }
        if (inicio == 0) {
            return {};
        }
        w = Copy(w, inicio, kAteOFim);
        int32_t b = Pos(u"</" + t + u">", w);
        if (b == 0) {
            b = Pos(u"</" + t + u":", w);
        }
        String resultado = rtl::TrimRight(Copy(w, 1, b + l + 2));
        nivel[static_cast<size_t>(n)] = resultado;
        grupo = resultado;
        return resultado;
    }

    String rCampo(StringView tag, StringView parada) const {
        const String u = rtl::UpperCase(Trim(tag));
        const String g = rtl::UpperCase(grupo);
        const int32_t ini = Pos(u"<" + u + u">", g);
        int32_t fim = 0;
        if (!Trim(parada).empty()) {
            fim = Pos(u"<" + rtl::UpperCase(Trim(parada)) + u">", g);
            if (fim == 0) {
                fim = ini;
            }
        } else {
            fim = Pos(u"</" + u + u">", g);
        }
        if (fim < ini) {
            return {};
        }
        int32_t inicio = 1;
        if (ini != 0) {
            inicio = ini + static_cast<int32_t>(u.size()) + 2;
        } else {
            const String prefixo = Copy(grupo, 1, fim);
            int32_t ultimo = 0;
            for (int32_t p = Pos(u">", prefixo); p > 0; p = nfe::RetornarPosEx(u">", prefixo, p + 1)) {
                ultimo = p;
            }
            inicio = ultimo + 1;
        }
        const int32_t termino = Pos(u"</" + u + u">", g);
        return termino > inicio ? Trim(Copy(grupo, inicio, termino - inicio)) : String();
    }
};

// Long names, whose hashing and comparison run over several blocks of characters.
const String kLongo63(63, u'a');
const String kLongo64(64, u'a');

String textoAleatorio(std::mt19937& rng) {
    static const String pecas[] = {u"<a>",
                                   u"</a>",
                                   u"<a x=\"1\">",
                                   u"</a:",
                                   u"<b>",
                                   u"</b>",
                                   u"<A>",
                                   u"</A>",
                                   u" ",
                                   u"v",
                                   u"<a:",
                                   u">",
                                   u"<",
                                   u"</",
                                   u"<B>",
                                   u"\t",
                                   u"<ab>",
                                   u"</ab>",
                                   u"é",
                                   u"<a/>",
                                   u"<a<b>",
                                   u"<a>>",
                                   u"<//a>",
                                   u"<>",
                                   u"<" + kLongo63 + u">",
                                   u"</" + kLongo63 + u">",
                                   u"<" + kLongo64 + u">",
                                   u"</" + kLongo64 + u">"};
    std::uniform_int_distribution<size_t> quantas(0, 24);
    std::uniform_int_distribution<size_t> qual(0, std::size(pecas) - 1);
    String texto;
    for (size_t i = quantas(rng); i > 0; --i) {
        texto += pecas[qual(rng)];
    }
    return texto;
}

TEST(TLeitorReferencia, ElementsAndFieldsMatchTheStepByStepReading) {
    std::mt19937 rng(20240305);
    const StringView nomes[] = {u"a",   u"b",  u"ab", u" a ", u"A",     u"a x=\"1\"",
                                u"a<b", u"a>", u"/a", u"",    kLongo63, kLongo64};
    std::uniform_int_distribution<size_t> qualNome(0, std::size(nomes) - 1);
    std::uniform_int_distribution<int32_t> qualItem(-1, 5);
    // One scanner for every text: what it keeps from earlier texts (tag index, item skipping) must not leak.
    TLeitor leitor;
    Referencia ref;
    // Sometimes the text is a stretch of a longer one, as an item is read in place inside its document:
    // tags around the stretch must never be found.
    const auto novoArquivo = [&rng]() {
        const String texto = textoAleatorio(rng);
        if (rng() % 2 == 0) {
            return nfe::TTextoLeitor(texto);
        }
        const String antes = textoAleatorio(rng);
        return nfe::TTextoLeitor(antes + texto + textoAleatorio(rng)).Trecho(antes.size(), texto.size());
    };
    for (int rodada = 0; rodada < 4000; ++rodada) {
        leitor.Arquivo = novoArquivo();
        SCOPED_TRACE(rtl::ToUtf8(leitor.Arquivo));
        for (int passo = 0; passo < 8; ++passo) {
            const int32_t n = 1 + static_cast<int32_t>(rng() % 3);
            const StringView inicio = nomes[qualNome(rng)];
            const StringView fim = rng() % 3 == 0 ? nomes[qualNome(rng)] : StringView();
            // Runs of growing items, as the reader walks a list, exercise the resumed skipping.
            const int32_t item = passo < 4 ? passo + 1 : qualItem(rng);
            if (n > 1 && ref.nivel[static_cast<size_t>(n - 1)].empty() && rng() % 2 == 0) {
                continue;
            }
            ASSERT_EQ(leitor.rExtrai(n, inicio, fim, item),
                      ref.rExtrai(leitor.Arquivo, n, inicio, fim, item));
            ASSERT_EQ(leitor.Grupo, ref.grupo);
            for (int32_t k = 0; k <= 3; ++k) {
                ASSERT_EQ(leitor.Nivel(k), ref.nivel[static_cast<size_t>(k)]);
            }
            // Several fields per group: the later ones are looked up in the group's tag index.
            for (int campo = 0; campo < 8; ++campo) {
                const StringView tag = nomes[qualNome(rng)];
                const StringView parada = rng() % 3 == 0 ? nomes[qualNome(rng)] : StringView();
                ASSERT_EQ(leitor.rCampo(TTipoCampo::tcEsp, tag, parada).AsString(), ref.rCampo(tag, parada));
            }
            if (rng() % 4 == 0) {
                leitor.Grupo = textoAleatorio(rng);
                ref.grupo = leitor.Grupo;
            }
            if (rng() % 5 == 0) {
                leitor.Arquivo = novoArquivo();
            }
        }
    }
}

} // namespace
