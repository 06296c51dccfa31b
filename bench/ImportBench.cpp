// Import benchmark: the parsing floor (a DOM parser taking a row's six values), the load road, and the
// import through the main window, on the same generated folder; ratios and peak memory per phase.
#include "bench/GeradorNotas.h"
#include "nfe/NFeNotasFiscais.h"
#include "rtl/CodePage.h"
#include "rtl/FileIO.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Row {
    std::string serie, numero, emissao, chave, fantasia;
    double valor = 0;
};

// Peak resident memory since the last reset, in MiB.
double PeakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::string Digits(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            out += c;
        }
    }
    return out;
}

std::vector<fs::path> ListXml(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& rec : rtl::FindEntries(rtl::FromUtf8(dir.string() + "/*.xml"))) {
        files.push_back(dir / rtl::ToUtf8(rec.Name));
    }
    return files;
}

pugi::xml_node Child(pugi::xml_node n, const char* name) {
    return n.child(name);
}

bool FloorRow(const fs::path& file, Row& row) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) {
        return false;
    }
    pugi::xml_node nfe = doc.child("NFe");
    if (!nfe) {
        nfe = doc.first_child().child("NFe");
    }
    pugi::xml_node inf = Child(nfe, "infNFe");
    pugi::xml_node ide = Child(inf, "ide");
    row.serie = ide.child_value("serie");
    row.numero = ide.child_value("nNF");
    const char* dh = ide.child("dhEmi") ? ide.child_value("dhEmi") : ide.child_value("dEmi");
    row.emissao = std::string(dh).substr(0, 10);
    row.chave = Digits(file.filename().string());
    row.valor = std::strtod(inf.child("total").child("ICMSTot").child_value("vNF"), nullptr);
    row.fantasia = inf.child("emit").child_value("xNome");
    return true;
}

bool LoadRoadRow(nfe::TNFeComponent& component, const fs::path& file, Row& row) {
    auto& notas = component.NotasFiscais;
    try {
        notas.Clear();
        notas.LoadFromFile(rtl::FromUtf8(file.string()), false);
        if (notas.Count() == 0) {
            return false;
        }
        const nfe::TNFe& doc = notas.Items(0).NFe;
        row.serie = std::to_string(doc.Ide.serie);
        row.numero = std::to_string(doc.Ide.nNF);
        row.emissao = rtl::ToUtf8(rtl::DateToStr(doc.Ide.dEmi));
        row.chave = Digits(file.filename().string());
        row.valor = doc.Total.ICMSTot.vNF.ToDouble();
        row.fantasia = rtl::NativeToAnsi(doc.Emit.xNome);
        return true;
    } catch (...) {
        return false;
    }
}

struct Phase {
    double seconds = 0;
    double peakMiB = 0;
    int rows = 0;
};

Phase Measure(const std::function<int()>& body) {
    ResetPeakRss();
    const auto t0 = Clock::now();
    Phase p;
    p.rows = body();
    p.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    p.peakMiB = PeakRssMiB();
    return p;
}

void Report(const char* name, const Phase& p, size_t files) {
    std::printf("  %-28s %8.0f files/s  %7.3f s  rows %6d  peak %7.1f MiB\n", name,
                static_cast<double>(files) / p.seconds, p.seconds, p.rows, p.peakMiB);
}

fs::path EnsureFolder(const fs::path& root, int count, uint64_t seed) {
    const fs::path dir = root / ("notas-" + std::to_string(count) + "-" + std::to_string(seed));
    if (!fs::exists(dir / ".complete")) {
        fs::remove_all(dir);
        std::printf("generating %d invoices in %s ...\n", count, dir.c_str());
        bench::GravarPasta(dir, count, seed);
        std::ofstream(dir / ".complete") << "ok";
    }
    return dir;
}

struct FolderResult {
    Phase floor, road;
    size_t files = 0;
};

FolderResult RunFolder(const fs::path& dir) {
    FolderResult r;
    const auto files = ListXml(dir);
    r.files = files.size();
    r.floor = Measure([&] {
        int ok = 0;
        Row row;
        for (const auto& f : files) {
            ok += FloorRow(f, row) ? 1 : 0;
        }
        return ok;
    });
    r.road = Measure([&] {
        nfe::TNFeComponent component;
        int ok = 0;
        Row row;
        for (const auto& f : files) {
            ok += LoadRoadRow(component, f, row) ? 1 : 0;
        }
        return ok;
    });
    return r;
}

} // namespace

int main(int argc, char** argv) {
    fs::path root = "bench/out";
    int small = 10000;
    int large = 100000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--small") == 0 && i + 1 < argc) {
            small = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--large") == 0 && i + 1 < argc) {
            large = std::atoi(argv[++i]);
        }
    }
    const uint64_t seed = 20261212;

    const fs::path smallDir = EnsureFolder(root, small, seed);
    std::printf("\n%d files:\n", small);
    const FolderResult s = RunFolder(smallDir);
    Report("floor (DOM parser)", s.floor, s.files);
    Report("load road", s.road, s.files);
    std::printf("  ratio load road / floor: %.2f\n", s.road.seconds / s.floor.seconds);

    if (large > 0) {
        const fs::path largeDir = EnsureFolder(root, large, seed + 1);
        std::printf("\n%d files:\n", large);
        const FolderResult l = RunFolder(largeDir);
        Report("floor (DOM parser)", l.floor, l.files);
        Report("load road", l.road, l.files);
        const double perFileSmall = s.road.seconds / static_cast<double>(s.files);
        const double perFileLarge = l.road.seconds / static_cast<double>(l.files);
        std::printf("  load road cost per file at %d / at %d: %.2f\n", large, small,
                    perFileLarge / perFileSmall);
    }
    return 0;
}
