// Import benchmark: the parsing floor (a DOM parser taking a row's six values), the load road, and the
// import through the main window, on the same generated folder; ratios and peak memory per phase.
#include "app/DirectoryEdit.h"
#include "app/Principal.h"
#include "app/Quebra_Sequencia.h"
#include "bench/GeradorNotas.h"
#include "nfe/NFeNotasFiscais.h"
#include "rtl/CodePage.h"
#include "rtl/FileIO.h"

#include <QApplication>
#include <QLineEdit>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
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
// A field of /proc/self/status in MiB: VmHWM (peak since the last reset) or VmRSS (now).
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0) {
            return std::strtod(line.c_str() + n, nullptr) / 1024.0;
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
    double grewMiB = 0; // peak above what the process held when the phase began
    int rows = 0;
};

Phase Measure(const std::function<int()>& body) {
    ResetPeakRss();
    const double before = StatusMiB("VmRSS:");
    const auto t0 = Clock::now();
    Phase p;
    p.rows = body();
    p.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    p.peakMiB = StatusMiB("VmHWM:");
    p.grewMiB = p.peakMiB - before;
    return p;
}

void Report(const char* name, const Phase& p, size_t files) {
    std::printf("  %-28s %8.0f files/s  %7.3f s  rows %6d  peak %7.1f MiB (+%.1f in the phase)\n", name,
                static_cast<double>(files) / p.seconds, p.seconds, p.rows, p.peakMiB, p.grewMiB);
}

fs::path EnsureFolder(const fs::path& root, int count, uint64_t seed) {
    const fs::path dir = root / ("notas-" + std::to_string(count) + "-" + std::to_string(seed));
    if (!fs::exists(dir / ".complete")) {
        fs::remove_all(dir);
        std::printf("generating %d invoices in %s ...\n", count, dir.c_str());
        bench::GravarPasta(dir, count, seed);
        std::ofstream(dir / ".complete") << "ok";
        // The generator's freed memory would stay in the process and stand in the phases' peaks.
        malloc_trim(0);
    }
    return dir;
}

struct FolderResult {
    Phase floor, road, window;
    size_t files = 0;
};

// The import as the user runs it: the main window's handler on the folder, the window shown (offscreen) so
// that its progress bar and grid paint as on a desktop, up to the painting of the imported rows.
Phase ImportThroughWindow(const fs::path& dir) {
    TfrmPrincipal window;
    window.show();
    QApplication::processEvents();
    window.diredtPasta->setText(QString::fromStdString(dir.string()));
    return Measure([&] {
        window.AdvSmoothButton1Click();
        QApplication::processEvents();
        return window.tblNotasXML.RecordCount();
    });
}

// The faster of two runs of a phase, with the larger peak: on a shared machine a run can be slowed by others.
Phase Better(const Phase& a, const Phase& b) {
    Phase best = a.seconds <= b.seconds ? a : b;
    best.peakMiB = std::max(a.peakMiB, b.peakMiB);
    best.grewMiB = std::max(a.grewMiB, b.grewMiB);
    return best;
}

// Each phase runs `rounds` times, the phases taking turns, and its fastest run counts.
FolderResult RunFolder(const fs::path& dir, int rounds) {
    FolderResult r;
    const auto files = ListXml(dir);
    r.files = files.size();
    // Read every file once so that no phase pays for the disk and the first one is not penalised.
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    const auto floor = [&] {
        return Measure([&] {
            int ok = 0;
            Row row;
            for (const auto& f : files) {
                ok += FloorRow(f, row) ? 1 : 0;
            }
            return ok;
        });
    };
    const auto road = [&] {
        return Measure([&] {
            nfe::TNFeComponent component;
            int ok = 0;
            Row row;
            for (const auto& f : files) {
                ok += LoadRoadRow(component, f, row) ? 1 : 0;
            }
            return ok;
        });
    };
    for (int i = 0; i < rounds; ++i) {
        r.floor = i == 0 ? floor() : Better(r.floor, floor());
        r.road = i == 0 ? road() : Better(r.road, road());
        r.window = i == 0 ? ImportThroughWindow(dir) : Better(r.window, ImportThroughWindow(dir));
    }
    return r;
}

void ReportFolder(const FolderResult& r) {
    Report("floor (DOM parser)", r.floor, r.files);
    Report("load road", r.road, r.files);
    Report("import through the window", r.window, r.files);
    std::printf("  ratio load road / floor: %.2f   import / load road: %.2f\n",
                r.road.seconds / r.floor.seconds, r.window.seconds / r.road.seconds);
}

template <class F> double BestOf(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// One document of many items: the load road against the floor on the same file.
void ManyItems(const fs::path& root, int items) {
    bench::GeradorNotas gerador(7);
    bench::OpcoesNota o;
    o.itens = items;
    const bench::NotaGerada nota = gerador.Gerar(1, o);
    const fs::path file = root / ("itens-" + std::to_string(items) + ".xml");
    std::ofstream(file, std::ios::binary) << nota.xml;
    Row row;
    nfe::TNFeComponent component;
    const double floor = BestOf(5, [&] { FloorRow(file, row); });
    const double road = BestOf(5, [&] { LoadRoadRow(component, file, row); });
    std::printf("  %5d items: floor %8.3f ms  load road %8.3f ms  ratio %.2f  (items read: %d)\n", items,
                floor * 1e3, road * 1e3, road / floor, component.NotasFiscais.Items(0).NFe.Det.Count());
}

// The gap check's sort and walk on rows in random order, against the standard library's stable sort.
void GapCheck(int rows) {
    std::mt19937 rng(42);
    std::vector<int32_t> numbers(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        numbers[static_cast<size_t>(i)] = i + 1 + (i / 1000);
    }
    std::shuffle(numbers.begin(), numbers.end(), rng);
    const double baseline = BestOf(3, [&] {
        auto v = numbers;
        std::stable_sort(v.begin(), v.end());
    });
    QString lines;
    const double gap = BestOf(3, [&] {
        auto v = numbers;
        TfrmQuebra::insertionSort(v, rows - 1);
        lines = TfrmQuebra::missingNumbers(v);
    });
    std::printf(
        "  %d rows in random order: std::stable_sort %.3f ms, insertionSort + walk %.3f ms, ratio %.2f\n",
        rows, baseline * 1e3, gap * 1e3, gap / baseline);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
    std::printf("\nfastest of 5 runs of each phase\n%d files:\n", small);
    const FolderResult s = RunFolder(smallDir, 5);
    ReportFolder(s);

    if (large > 0) {
        const fs::path largeDir = EnsureFolder(root, large, seed + 1);
        std::printf("\nfastest of 3 runs of each phase\n%d files:\n", large);
        const FolderResult l = RunFolder(largeDir, 3);
        ReportFolder(l);
        const double perFileSmall = s.road.seconds / static_cast<double>(s.files);
        const double perFileLarge = l.road.seconds / static_cast<double>(l.files);
        std::printf("  load road cost per file at %d / at %d: %.2f\n", large, small,
                    perFileLarge / perFileSmall);
        // Reading a folder ten times larger costs the file system more per file too; the floor pays that
        // as well, so this ratio shows what the load road itself adds.
        std::printf("  the same relative to the floor of each folder: %.2f\n",
                    (l.road.seconds / l.floor.seconds) / (s.road.seconds / s.floor.seconds));
    }

    std::printf("\none document:\n");
    for (int items : {10, 100, 1000}) {
        ManyItems(root, items);
    }
    std::printf("\ngap check:\n");
    GapCheck(100000);
    return 0;
}
