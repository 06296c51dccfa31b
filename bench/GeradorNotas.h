#pragma once
// Deterministic generator of realistic NFC-e/NF-e files for benchmarks and folder tests.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace bench {

enum class Layout : uint8_t { v200, v310, v400 };

struct NotaGerada {
    std::string nome; // file name: the access key and a suffix
    std::string xml;  // UTF-8 bytes
    // What a reader must find in it.
    int serie = 0;
    int nNF = 0;
    int ano = 0, mes = 0, dia = 0;
    std::string chave;
    int64_t vNFCentavos = 0;
    std::string xNomeUtf8;
    int itens = 0;
};

struct OpcoesNota {
    Layout layout = Layout::v400;
    bool nfce = true;    // model 65, else 55
    bool nfeProc = true; // wrapped with the authorisation protocol
    int itens = 0;       // 0: 1 to 30 at random
};

class GeradorNotas {
public:
    explicit GeradorNotas(uint64_t seed) : rng_(seed) {}
    // An invoice of number nNF with a random mix of layout, model, envelope and items.
    NotaGerada Proxima(int nNF);
    NotaGerada Gerar(int nNF, const OpcoesNota& opcoes);

private:
    int Entre(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::mt19937_64 rng_;
};

// Writes count invoices numbered from primeiroNumero into pasta (created when missing).
std::vector<NotaGerada> GravarPasta(const std::filesystem::path& pasta, int count, uint64_t seed,
                                    int primeiroNumero = 1);

} // namespace bench
