// A step-by-step rendering of how bands are laid out on pages, written from the rules of the template
// format, compared with the preparation on generated templates.
#include "ReportTestSupport.h"

#include "report/ReportPainter.h"
#include "report/ReportPreparer.h"
#include "report/TemplateReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace report;
using reporttest::ListDataSet;

namespace {

// ---- the generated template ----

// What a stretching memo on a band shows.
enum class GText { None, Lines, LineNumber, PageNumber };

enum class GKind { Title, PageHeader, Header, Master, Footer, Summary, PageFooter, Child };

struct GBand {
    GKind kind = GKind::Master;
    std::string name;
    double height = 20;
    bool visible = true;
    std::string child; // name of the child band printed right after it
    bool stretched = false;
    GText text = GText::None;
    int lines = 1; // of GText::Lines
    double memoTop = 0, memoWidth = 60;
    bool printOnFirst = true, printOnLast = true; // page header and footer
    bool reprint = false;                         // header
    bool withDataSet = true;                      // data band
    int rowCount = 0;
    bool startNewPage = false;
};

struct GPage {
    double paperHeight = 100, topMargin = 10, bottomMargin = 10;
    bool titleBeforeHeader = true;
    bool visible = true;
    bool sameTops = false;    // every band at Top 0: the file's order is the bands' order
    std::vector<GBand> bands; // in Top order
};

struct GTemplate {
    std::vector<GPage> pages;
    int rows = 0; // in the data set
};

const char* className(GKind k) {
    switch (k) {
    case GKind::Title:
        return "TfrxReportTitle";
    case GKind::PageHeader:
        return "TfrxPageHeader";
    case GKind::Header:
        return "TfrxHeader";
    case GKind::Master:
        return "TfrxMasterData";
    case GKind::Footer:
        return "TfrxFooter";
    case GKind::Summary:
        return "TfrxReportSummary";
    case GKind::PageFooter:
        return "TfrxPageFooter";
    default:
        return "TfrxChild";
    }
}

std::string num(double v) {
    std::ostringstream s;
    s.precision(12);
    s << v;
    return s.str();
}

std::string boolText(bool v) {
    return v ? "True" : "False";
}

std::string bandXml(const GBand& b, double top) {
    const char* cls = className(b.kind);
    std::string x = std::string("<") + cls + " Name=\"" + b.name + "\" Top=\"" + num(top) + "\" Height=\"" +
                    num(b.height) + "\"";
    if (!b.visible)
        x += " Visible=\"False\"";
    if (!b.child.empty())
        x += " Child=\"" + b.child + "\"";
    if (b.stretched)
        x += " Stretched=\"True\"";
    if (b.kind == GKind::PageHeader || b.kind == GKind::PageFooter)
        x += " PrintOnFirstPage=\"" + boolText(b.printOnFirst) + "\"";
    if (b.kind == GKind::PageFooter)
        x += " PrintOnLastPage=\"" + boolText(b.printOnLast) + "\"";
    if (b.kind == GKind::Header && b.reprint)
        x += " ReprintOnNewPage=\"True\"";
    if (b.kind == GKind::Master) {
        if (b.withDataSet)
            x += " DataSet=\"ds\" DataSetName=\"ds\"";
        if (b.rowCount != 0)
            x += " RowCount=\"" + std::to_string(b.rowCount) + "\"";
        if (b.startNewPage)
            x += " StartNewPage=\"True\"";
    }
    if (b.text == GText::None)
        return x + "/>\n";
    std::string text;
    switch (b.text) {
    case GText::Lines:
        for (int i = 0; i < b.lines; ++i)
            text += (i ? "&#13;&#10;" : "") + std::string("linha");
        break;
    case GText::LineNumber:
        text = "[Line#]";
        break;
    default:
        text = "[Page#]";
    }
    return x + ">\n  <TfrxMemoView Name=\"" + b.name + "Text\" Left=\"0\" Top=\"" + num(b.memoTop) +
           "\" Width=\"" + num(b.memoWidth) + "\" Height=\"10\" StretchMode=\"smActualHeight\" Text=\"" +
           text + "\"/>\n</" + cls + ">\n";
}

std::string templateXml(const GTemplate& t) {
    std::string x = "<TfrxReport><Datasets><item DataSet=\"ds\" DataSetName=\"ds\"/></Datasets>\n";
    for (const GPage& p : t.pages) {
        x += "<TfrxReportPage PaperWidth=\"100\" PaperHeight=\"" + num(p.paperHeight) + "\" TopMargin=\"" +
             num(p.topMargin) + "\" BottomMargin=\"" + num(p.bottomMargin) + "\" TitleBeforeHeader=\"" +
             boolText(p.titleBeforeHeader) + "\"" + (p.visible ? "" : " Visible=\"False\"") + ">\n";
        double top = 0;
        for (const GBand& b : p.bands)
            x += bandXml(b, p.sameTops ? 0 : top += 10);
        x += "</TfrxReportPage>\n";
    }
    return x + "</TfrxReport>";
}

// ---- the reference ----
// Where the rules leave a choice, the reference takes the engine's: a template page's own first sheet is
// its "first page"; StartNewPage breaks before every row but the first; the reprinted header stops with
// the last row, so a footer that moves on prints without it; the page footer's room is kept on the last
// page too, whose end is not known while it is filled.

struct Placed {
    int page;
    std::string name;
    double top;
    bool operator==(const Placed&) const = default;
};

// Positions are worked out in whole billionths of a pixel, finer than any step a template's heights, a
// page's millimetres (3.77953 px each) or a measured text take, so a band as tall as the room left is seen
// to fit exactly.
using Units = long long;
constexpr double kUnits = 1e9;

Units units(double pixels) {
    return std::llround(pixels * kUnits);
}

class Reference {
public:
    explicit Reference(const GTemplate& t) : t_(t) {}

    std::vector<Placed> run() {
        for (const GPage& p : t_.pages)
            if (p.visible)
                runPage(p);
        return out_;
    }

    int pages() const { return page_; }

private:
    // Each page of the template prints on sheets of its own; page numbers run on across them.
    void runPage(const GPage& p) {
        p_ = &p;
        sheet_ = 0;
        reprinted_ = nullptr;
        title_ = first(GKind::Title);
        pageHeader_ = first(GKind::PageHeader);
        pageFooter_ = first(GKind::PageFooter);
        summary_ = first(GKind::Summary);
        children_.clear();
        headers_.clear();
        footers_.clear();
        std::vector<const GBand*> masters;
        // In Top order, a header belongs to the data band right below it and a footer to the one right
        // above it.
        for (size_t i = 0; i < p.bands.size(); ++i) {
            const GBand& b = p.bands[i];
            if (b.kind == GKind::Child)
                children_[b.name] = &b;
            if (b.kind == GKind::Master)
                masters.push_back(&b);
            if (b.kind == GKind::Header)
                for (size_t j = i + 1; j < p.bands.size(); ++j)
                    if (p.bands[j].kind == GKind::Master) {
                        headers_[&p.bands[j]] = &b;
                        break;
                    }
            if (b.kind == GKind::Footer)
                for (size_t j = i; j-- > 0;)
                    if (p.bands[j].kind == GKind::Master) {
                        footers_[&p.bands[j]] = &b;
                        break;
                    }
        }
        openPage();
        for (const GBand* m : masters)
            printGroup(*m);
        if (summary_)
            flow(*summary_);
        closePage(true);
    }

    const GBand* first(GKind kind) const {
        for (const GBand& b : p_->bands)
            if (b.kind == kind && b.visible)
                return &b;
        return nullptr;
    }

    Units printable() const {
        return units((p_->paperHeight - p_->topMargin - p_->bottomMargin) * kPixelsPerMm);
    }

    // The page footer prints on every page, but on the first only with PrintOnFirstPage; PrintOnLastPage is
    // only known to matter once the page ends, so its room is kept on every page it may print on.
    bool footerOn() const { return pageFooter_ && (sheet_ > 1 || pageFooter_->printOnFirst); }

    Units roomBottom() const { return printable() - (footerOn() ? heightOf(*pageFooter_) : 0); }

    // Rule 6: a stretched band grows to hold its memo, which grows to fit its text as printed here.
    Units heightOf(const GBand& b) const {
        if (!b.stretched || b.text == GText::None)
            return units(b.height);
        PreparedObject memo;
        memo.Rect = QRectF(0, b.memoTop, b.memoWidth, 10);
        switch (b.text) {
        case GText::Lines:
            for (int i = 0; i < b.lines; ++i)
                memo.Text += (i ? QStringLiteral("\r\n") : QString()) + QStringLiteral("linha");
            break;
        case GText::LineNumber:
            memo.Text = QString::number(line_);
            break;
        default:
            memo.Text = QString::number(page_);
        }
        return units(std::max(b.height, b.memoTop + memoTextHeight(memo)));
    }

    // Rule 1: the title (first page only, before or after the page header), the page header (not on the
    // first page without PrintOnFirstPage), then the reprinted header of the data being printed. Each with
    // its children. They open the page together, without a break among them.
    void openPage() {
        ++page_;
        ++sheet_;
        y_ = 0;
        const bool first = sheet_ == 1;
        if (first && p_->titleBeforeHeader && title_)
            putOpening(*title_);
        if (pageHeader_ && (!first || pageHeader_->printOnFirst))
            putOpening(*pageHeader_);
        if (first && !p_->titleBeforeHeader && title_)
            putOpening(*title_);
        if (reprinted_ && reprinted_->visible)
            putOpening(*reprinted_);
        openedAt_ = y_;
        // The title is part of the report's flow: a band that does not fit below it goes to page 2.
        flowOnPage_ = first && title_;
    }

    // Rule 5: at page height minus its height.
    void closePage(bool last) {
        if (footerOn() && (!last || pageFooter_->printOnLast))
            out_.push_back({page_, pageFooter_->name,
                            static_cast<double>(printable() - heightOf(*pageFooter_)) / kUnits});
    }

    void record(const GBand& b) {
        out_.push_back({page_, b.name, static_cast<double>(y_) / kUnits});
        y_ += heightOf(b);
    }

    void putOpening(const GBand& b) {
        if (!b.visible)
            return;
        record(b);
        for (const GBand* c = childOf(b); c && c->visible; c = childOf(*c))
            record(*c);
    }

    const GBand* childOf(const GBand& b) const {
        if (b.child.empty())
            return nullptr;
        const auto it = children_.find(b.child);
        return it == children_.end() ? nullptr : it->second;
    }

    // Rule 4, with what a fresh page would give: a band on a page that so far holds only the bands that
    // opened it stays there (a new page would not hold it better); a child band right after that first
    // band goes on when it fits below the opening bands of a page (judged by this page's, as kept).
    void flow(const GBand& b) {
        if (!b.visible)
            return;
        placeWithBreak(b, false);
        for (const GBand* c = childOf(b); c && c->visible; c = childOf(*c))
            placeWithBreak(*c, true);
        flowOnPage_ = true;
    }

    void placeWithBreak(const GBand& b, bool isChild) {
        if (y_ + heightOf(b) > roomBottom()) {
            const bool freshWouldHold = openedAt_ + heightOf(b) <= roomBottom();
            if (flowOnPage_ || (isChild && freshWouldHold)) {
                closePage(false);
                openPage();
            }
        }
        record(b);
    }

    // Rules 2 and 3.
    void printGroup(const GBand& m) {
        if (!m.visible)
            return;
        const GBand* header = headers_.count(&m) ? headers_.at(&m) : nullptr;
        const GBand* footer = footers_.count(&m) ? footers_.at(&m) : nullptr;
        int rows = m.withDataSet ? t_.rows : m.rowCount;
        if (m.withDataSet && m.rowCount > 0)
            rows = std::min(rows, m.rowCount);
        for (int r = 0; r < rows; ++r) {
            line_ = r + 1;
            if (r == 0 && header) {
                flow(*header);
                if (header->reprint)
                    reprinted_ = header;
            }
            if (r > 0 && m.startNewPage) {
                closePage(false);
                openPage();
            }
            flow(m);
        }
        reprinted_ = nullptr;
        if (rows > 0 && footer)
            flow(*footer);
    }

    const GTemplate& t_;
    const GPage* p_ = nullptr;
    const GBand *title_ = nullptr, *pageHeader_ = nullptr, *pageFooter_ = nullptr, *summary_ = nullptr;
    std::map<std::string, const GBand*> children_;
    std::map<const GBand*, const GBand*> headers_, footers_;
    std::vector<Placed> out_;
    const GBand* reprinted_ = nullptr;
    int page_ = 0;
    int sheet_ = 0;
    int line_ = 0;
    Units y_ = 0;
    Units openedAt_ = 0;
    bool flowOnPage_ = false;
};

// ---- the engine ----

std::vector<Placed> engine(const GTemplate& t, size_t& pages) {
    reporttest::app();
    ListDataSet ds = ListDataSet::withRows(t.rows);
    DataSetRegistry registry;
    registry.add(QStringLiteral("ds"), &ds);
    const PreparedReport r =
        prepareReport(readTemplate(QByteArray::fromStdString(templateXml(t))), registry,
                      BrazilianReportSettings(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    std::vector<Placed> out;
    for (size_t i = 0; i < r.Pages.size(); ++i)
        for (const PreparedBand& b : r.Pages[i].Bands)
            out.push_back({static_cast<int>(i + 1), b.Name.toStdString(), b.Top});
    pages = r.Pages.size();
    return out;
}

// ---- generation ----

// SEMENTE in the environment moves the generator to other templates, for a longer search by hand.
uint32_t semente(uint32_t base) {
    const char* s = std::getenv("SEMENTE");
    return base + static_cast<uint32_t>(s != nullptr ? std::atoi(s) : 0);
}

class Generator {
public:
    Generator(uint32_t seed, bool stretching) : g_(seed), stretching_(stretching) {}

    GTemplate operator()() {
        GTemplate t;
        children_ = 0;
        whole_ = chance(0.4);
        const int pages = chance(0.15) ? 2 : 1;
        for (int i = 0; i < pages; ++i)
            t.pages.push_back(page(pages > 1 ? "P" + std::to_string(i + 1) : std::string()));
        t.rows = chance(0.15) ? 0 : range(1, 200);
        return t;
    }

private:
    GPage page(const std::string& prefix) {
        GPage p;
        p.paperHeight = pick({60.0, 100.0, 150.0, 297.0});
        p.topMargin = pick({0.0, 5.0, 10.0});
        p.bottomMargin = pick({0.0, 10.0, 20.0});
        p.titleBeforeHeader = chance(0.5);
        p.visible = !chance(0.05);
        p.sameTops = chance(0.1);
        const double room = (p.paperHeight - p.topMargin - p.bottomMargin) * kPixelsPerMm;
        std::vector<GBand> pageLevel, data;
        if (chance(0.6))
            pageLevel.push_back(band(GKind::Title, prefix + "T", room, true, someNumber()));
        if (chance(0.7)) {
            pageLevel.push_back(band(GKind::PageHeader, prefix + "PH", room, true, someNumber()));
            pageLevel.back().printOnFirst = chance(0.7);
        }
        if (chance(0.5))
            pageLevel.push_back(band(GKind::Summary, prefix + "S", room, true, someNumber()));
        if (chance(0.7)) {
            pageLevel.push_back(band(GKind::PageFooter, prefix + "PF", room, false, GText::PageNumber));
            pageLevel.back().printOnFirst = chance(0.75);
            pageLevel.back().printOnLast = chance(0.75);
        }
        // A footer above every data band and a header below them all belong to none.
        if (chance(0.05))
            data.push_back(band(GKind::Footer, prefix + "F0", room));
        const int groups = chance(0.25) ? 2 : 1;
        for (int i = 0; i < groups; ++i) {
            const std::string n = prefix + std::to_string(i + 1);
            if (chance(0.6)) {
                data.push_back(band(GKind::Header, "H" + n, room, true, someNumber()));
                data.back().reprint = chance(0.5);
            }
            GBand m = band(GKind::Master, "M" + n, room, true, someNumber());
            m.withDataSet = chance(0.8);
            m.rowCount = chance(0.3) ? range(0, 40) : 0;
            m.startNewPage = chance(0.1);
            data.push_back(std::move(m));
            if (chance(0.6))
                data.push_back(band(GKind::Footer, "F" + n, room, true, someNumber()));
        }
        if (chance(0.05))
            data.push_back(band(GKind::Header, prefix + "H9", room));
        // Bands of the page itself may lie anywhere among the data bands.
        p.bands = std::move(data);
        pageLevel.insert(pageLevel.end(), pendingChildren_.begin(), pendingChildren_.end());
        pendingChildren_.clear();
        for (GBand& b : pageLevel) {
            const auto at = p.bands.begin() + range(0, static_cast<int>(p.bands.size()));
            p.bands.insert(at, std::move(b));
        }
        return p;
    }

    // The page footer is measured when its page opens: only its page number is sure not to change by the
    // time it prints.
    GText someNumber() { return chance(0.5) ? GText::LineNumber : GText::PageNumber; }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(g_) < p; }
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
    double pick(std::initializer_list<double> values) {
        return *(values.begin() + range(0, static_cast<int>(values.size()) - 1));
    }

    // Mostly small bands, now and then one near or above a whole page. A designer sets heights in whole
    // millimetres, whose bands often fill a page's room exactly.
    double height(double page) {
        const double r = std::uniform_real_distribution<double>(0, 1)(g_);
        const int px = r < 0.85   ? range(0, 80)
                       : r < 0.97 ? range(80, static_cast<int>(page))
                                  : range(static_cast<int>(page), static_cast<int>(page * 1.5));
        if (!whole_)
            return px;
        return static_cast<double>(std::lround(px / kPixelsPerMm) * 377953) / 1e5;
    }

    GBand band(GKind kind, const std::string& name, double page, bool withChild = true,
               GText numbered = GText::None) {
        GBand b;
        b.kind = kind;
        b.name = name;
        b.height = height(page);
        b.visible = !chance(0.07);
        if (stretching_ && chance(0.3)) {
            b.stretched = !chance(0.2);
            b.memoTop = range(0, static_cast<int>(std::min(b.height, 40.0)));
            // A memo a digit wide holds a number of one line per digit.
            if (numbered != GText::None && chance(0.6)) {
                b.text = numbered;
                b.memoWidth = 14;
            } else {
                b.text = GText::Lines;
                b.lines = range(1, 12);
            }
        }
        if (withChild && chance(0.25)) {
            GBand c = band(GKind::Child, "C" + std::to_string(++children_), page, chance(0.3), someNumber());
            b.child = c.name;
            pendingChildren_.push_back(std::move(c));
        }
        return b;
    }

    std::mt19937 g_;
    bool stretching_;
    bool whole_ = false;
    int children_ = 0;
    std::vector<GBand> pendingChildren_;
};

std::string describe(const std::vector<Placed>& list) {
    std::string s;
    int page = 0;
    for (const Placed& p : list) {
        if (p.page != page) {
            page = p.page;
            s += "\n  page " + std::to_string(page) + ":";
        }
        s += " " + p.name + "@" + num(p.top);
    }
    return s;
}

bool same(const std::vector<Placed>& a, const std::vector<Placed>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].page != b[i].page || a[i].name != b[i].name || std::abs(a[i].top - b[i].top) > 1e-6)
            return false;
    return true;
}

void compareOnGenerated(uint32_t seed, bool stretching, int templates) {
    reporttest::app(); // the reference measures texts too
    Generator generate(semente(seed), stretching);
    int failures = 0;
    for (int i = 0; i < templates && failures < 3; ++i) {
        const GTemplate t = generate();
        Reference reference(t);
        const std::vector<Placed> expected = reference.run();
        size_t pages = 0;
        const std::vector<Placed> actual = engine(t, pages);
        if (!same(expected, actual) || static_cast<int>(pages) != reference.pages()) {
            ++failures;
            ADD_FAILURE() << "template " << i << " with " << t.rows << " rows:\n"
                          << templateXml(t) << "\nexpected:" << describe(expected)
                          << "\nactual:" << describe(actual) << "\npages " << reference.pages() << " and "
                          << pages;
        }
    }
}

} // namespace

TEST(LayoutReference, FixedHeightBandsLayOutAsTheRulesSay) {
    compareOnGenerated(20261213, false, 400);
}

TEST(LayoutReference, StretchedBandsLayOutAsTheRulesSay) {
    compareOnGenerated(20261214, true, 200);
}
