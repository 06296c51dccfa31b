#include "report/ReportPreparer.h"

#include "report/ReportError.h"
#include "report/ReportExpression.h"
#include "report/ReportPainter.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace report {
namespace {

struct Segment {
    QString text;   // printed as it stands when there is no expression
    QString source; // the expression's text
    ExprPtr expr;
};

struct CompiledMemo {
    const TemplateObject* object = nullptr;
    std::vector<Segment> segments;
};

struct CompiledBand {
    const TemplateBand* band = nullptr;
    std::vector<CompiledMemo> memos;
    const CompiledBand* child = nullptr;
    const CompiledBand* header = nullptr; // data bands only
    const CompiledBand* footer = nullptr;
};

struct Accumulator {
    const ExprNode* call = nullptr;
    const TemplateObject* memo = nullptr;
    QString source;   // the memo's expression holding the call
    QString function; // upper case
    QString band;     // the data band whose rows it adds up
    bool running = false;
    double sum = 0;
    int count = 0;
    Value min, max;
};

QRgb colorOf(qint64 c) {
    if (c < 0) {
        // System colours: the window is white, the button face light grey, the rest (text) black.
        switch (c & 0xFF) {
        case 5:
            return qRgb(255, 255, 255);
        case 15:
            return qRgb(240, 240, 240);
        default:
            return qRgb(0, 0, 0);
        }
    }
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

void overlay(FontDesc& f, const FontOverride& o) {
    if (o.Name && !o.Name->isEmpty())
        f.Family = *o.Name;
    if (o.Height && *o.Height != 0)
        f.PointSize = std::max(1.0, std::round(std::abs(*o.Height) * 72.0 / 96.0));
    if (o.Style)
        f.Style = *o.Style;
    if (o.Color)
        f.Color = colorOf(*o.Color);
}

// Levels of the tree below and including the node.
int treeDepth(const ExprNode& node) {
    int deepest = 0;
    for (const auto& a : node.args)
        deepest = std::max(deepest, treeDepth(*a));
    return deepest + 1;
}

bool lessThan(const Value& a, const Value& b) {
    if (isNumber(a) && isNumber(b))
        return std::get<double>(a) < std::get<double>(b);
    if (isDate(a) && isDate(b))
        return std::get<QDateTime>(a) < std::get<QDateTime>(b);
    if (isText(a) && isText(b))
        return std::get<QString>(a) < std::get<QString>(b);
    return false;
}

class Preparer final : public ExpressionContext {
public:
    Preparer(const ReportTemplate& tpl, const DataSetRegistry& dataSets, const ReportSettings& settings,
             const QDateTime& started, int totalPages)
        : tpl_(tpl), dataSets_(dataSets), settings_(settings), started_(started), totalPages_(totalPages) {
        compileVariables();
        for (const TemplatePage& page : tpl_.Pages)
            compilePage(page);
    }

    bool usesTotalPages() const { return usesTotalPages_; }

    void openDataSets() {
        for (const QString& name : usedDataSets_)
            if (ReportDataSet* ds = dataSets_.find(name); ds && !ds->IsOpen())
                ds->Open();
    }

    PreparedReport run() {
        for (size_t i = 0; i < tpl_.Pages.size(); ++i)
            if (tpl_.Pages[i].Visible)
                runPage(tpl_.Pages[i], pages_[i]);
        return std::move(out_);
    }

    // ExpressionContext
    Value field(const QString& alias, const QString& fieldName) override {
        ReportDataSet* ds = dataSets_.find(alias);
        if (!ds)
            return {};
        const int index = ds->fieldIndex(fieldName);
        const int row = cursor_[ds];
        if (index < 0 || row < 0 || row >= ds->rowCount())
            return {};
        return ds->value(row, index);
    }

    Value name(const QString& identifier) override {
        const QString upper = identifier.toUpper();
        if (const auto found = variableIndex_.find(identifier.toCaseFolded());
            found != variableIndex_.end()) {
            Variable& var = variables_[found->second];
            if (!var.error.isEmpty())
                throw ReportError(var.error);
            if (!var.expr)
                return {};
            if (var.generation == generation_)
                return var.value;
            if (++variableDepth_ > 32)
                throw ReportError(QStringLiteral("the variable \"%1\" refers to itself").arg(identifier));
            // Each variable's tree is walked on top of the trees of the variables naming it: the parser's
            // bound on one tree does not hold for a chain of them.
            levelsInVariables_ += var.depth;
            if (levelsInVariables_ > kMaxLevelsInVariables)
                throw ReportError(QStringLiteral("expression nested too deeply"));
            var.value = evaluate(*var.expr, *this);
            var.generation = generation_;
            levelsInVariables_ -= var.depth;
            --variableDepth_;
            return var.value;
        }
        // Kept off the local time zone: a midnight that clocks skip would make the date invalid.
        if (upper == u"DATE")
            return Value(QDateTime(started_.date(), QTime(0, 0), QTimeZone::utc()));
        if (upper == u"TIME")
            return Value(QDateTime(QDate(1899, 12, 30), started_.time(), QTimeZone::utc()));
        if (upper == u"PAGE" || upper == u"PAGE#")
            return Value(static_cast<double>(pageNumber_));
        if (upper == u"TOTALPAGES#" || upper == u"TOTALPAGES")
            return Value(static_cast<double>(totalPages_));
        if (upper == u"LINE" || upper == u"LINE#")
            return Value(static_cast<double>(line_));
        throw ReportError(QStringLiteral("unknown name \"%1\"").arg(identifier));
    }

    QString text(const Value& value) override { return formatValue(value, DisplayFormat{}, settings_); }

    // Every text an operator reads counts towards one budget for the report: texts built up to the largest
    // size on every row, or read as numbers over and over, would otherwise take time and memory far beyond
    // the template and the data.
    void readingText(qsizetype characters) override {
        textRead_ += characters;
        if (textRead_ > kMaxTextRead)
            throw ReportError(QStringLiteral("the report's texts grow too long"));
    }

    Value aggregate(const ExprNode& call) override {
        const auto it = accumulators_.find(&call);
        if (it == accumulators_.end())
            return {};
        const Accumulator& a = it->second;
        if (a.function == u"COUNT")
            return Value(static_cast<double>(a.count));
        if (a.function == u"SUM")
            return Value(a.sum);
        if (a.function == u"AVG")
            return a.count == 0 ? Value(0.0) : Value(a.sum / a.count);
        return a.function == u"MIN" ? a.min : a.max;
    }

private:
    struct PageBands {
        const CompiledBand* title = nullptr;
        const CompiledBand* pageHeader = nullptr;
        const CompiledBand* pageFooter = nullptr;
        const CompiledBand* summary = nullptr;
        std::vector<const CompiledBand*> masters;
        std::vector<std::unique_ptr<CompiledBand>> all;
        // The memos lying on the page itself, apart from every other page's: a template may hold thousands
        // of pages.
        std::vector<CompiledMemo> objectMemos;
    };

    // Nothing an expression reads changes while it is evaluated.
    Value evaluateExpression(const ExprNode& node) {
        ++generation_;
        variableDepth_ = 0;
        levelsInVariables_ = 0;
        return evaluate(node, *this);
    }

    [[noreturn]] static void expressionError(const TemplateObject& o, const QString& source,
                                             const ReportError& e) {
        throw ReportError(
            QStringLiteral("%1: error in expression \"%2\": %3").arg(o.Name, source, e.message()));
    }

    void noteExpression(const ExprNode& node) {
        if (node.kind == ExprNode::Kind::Field)
            usedDataSets_.push_back(node.alias);
        if (node.kind == ExprNode::Kind::Name &&
            (node.name.compare(QStringLiteral("TotalPages#"), Qt::CaseInsensitive) == 0 ||
             node.name.compare(QStringLiteral("TotalPages"), Qt::CaseInsensitive) == 0))
            usesTotalPages_ = true;
        for (const auto& a : node.args)
            noteExpression(*a);
    }

    // A variable no memo uses may hold what the engine cannot read without failing the report.
    void compileVariables() {
        for (const TemplateVariable& v : tpl_.Variables) {
            ExprPtr expr;
            QString error;
            if (!v.Value.trimmed().isEmpty()) {
                try {
                    expr = parseExpression(v.Value);
                    noteExpression(*expr);
                } catch (const ReportError& e) {
                    error = QStringLiteral("%1: error in expression \"%2\": %3")
                                .arg(v.Name, v.Value, e.message());
                }
            }
            const int depth = expr ? treeDepth(*expr) : 0;
            // The first of several variables of one name is the one read.
            variableIndex_.emplace(v.Name.toCaseFolded(), variables_.size());
            variables_.push_back({v.Name, std::move(expr), std::move(error), depth, 0, Value()});
        }
    }

    // Splits memo text at its delimiters, brackets matched with nesting and ignored inside quotes.
    CompiledMemo compileMemo(const TemplateObject& o) {
        CompiledMemo m;
        m.object = &o;
        if (!o.DataField.isEmpty()) {
            usedDataSets_.push_back(o.DataSetName);
            return m;
        }
        const QStringList delimiters = o.ExpressionDelimiters.split(u',');
        const QString open = delimiters.value(0), close = delimiters.value(1);
        const QString& text = o.Text;
        if (!o.AllowExpressions || open.isEmpty() || close.isEmpty()) {
            m.segments.push_back({text, {}, nullptr});
            return m;
        }
        qsizetype pos = 0;
        while (pos < text.size()) {
            const qsizetype start = text.indexOf(open, pos);
            const qsizetype end = start < 0 ? -1 : matchingClose(text, start + open.size(), open, close);
            if (end < 0) {
                m.segments.push_back({text.mid(pos), {}, nullptr});
                break;
            }
            if (start > pos)
                m.segments.push_back({text.mid(pos, start - pos), {}, nullptr});
            Segment s;
            s.source = text.mid(start + open.size(), end - start - open.size());
            // A variable's whole name between the delimiters names it, even when it holds blanks.
            if (isVariableName(s.source.trimmed())) {
                s.expr = std::make_unique<ExprNode>();
                s.expr->kind = ExprNode::Kind::Name;
                s.expr->name = s.source.trimmed();
            } else {
                try {
                    s.expr = parseExpression(s.source);
                } catch (const ReportError& e) {
                    expressionError(o, s.source, e);
                }
            }
            noteExpression(*s.expr);
            m.segments.push_back(std::move(s));
            pos = end + close.size();
        }
        return m;
    }

    bool isVariableName(const QString& text) const { return variableIndex_.contains(text.toCaseFolded()); }

    static qsizetype matchingClose(const QString& text, qsizetype from, const QString& open,
                                   const QString& close) {
        int depth = 0;
        QChar quote;
        for (qsizetype i = from; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (QStringView(text).mid(i).startsWith(close)) {
                if (depth == 0)
                    return i;
                --depth;
            } else if (QStringView(text).mid(i).startsWith(open)) {
                ++depth;
            }
        }
        return -1;
    }

    void compileAccumulators(const CompiledMemo& m) {
        for (const Segment& s : m.segments) {
            if (!s.expr)
                continue;
            std::vector<const ExprNode*> calls;
            collectAggregates(*s.expr, calls);
            for (const ExprNode* call : calls) {
                Accumulator a;
                a.call = call;
                a.memo = m.object;
                a.source = s.source;
                a.function = call->name.toUpper();
                const size_t bandArg = a.function == u"COUNT" ? 0 : 1;
                a.band = call->args[bandArg]->name;
                if (call->args.size() > bandArg + 1) {
                    try {
                        const Value flags = evaluateExpression(*call->args[bandArg + 1]);
                        // Flags beyond a whole number's range hold no bits to read.
                        a.running = isNumber(flags) && std::fabs(std::get<double>(flags)) < 9.0e15 &&
                                    (static_cast<qint64>(std::get<double>(flags)) & 2);
                    } catch (const ReportError& e) {
                        expressionError(*m.object, s.source, e);
                    }
                }
                accumulators_.emplace(call, std::move(a));
            }
        }
    }

    void compilePage(const TemplatePage& page) {
        PageBands& pb = pages_.emplace_back();
        std::vector<const TemplateBand*> order;
        for (const TemplateBand& b : page.Bands)
            order.push_back(&b);
        std::stable_sort(order.begin(), order.end(),
                         [](const TemplateBand* a, const TemplateBand* b) { return a->Top < b->Top; });
        std::map<const TemplateBand*, CompiledBand*> compiled;
        for (const TemplateBand* b : order) {
            if (b->Kind == BandKind::Unsupported && page.Visible && b->Visible)
                throw ReportError(
                    QStringLiteral("%1: bands of the kind %2 are not supported").arg(b->Name, b->ClassName));
            auto cb = std::make_unique<CompiledBand>();
            cb->band = b;
            for (const TemplateObject& o : b->Objects)
                if (o.Kind == ObjectKind::Memo)
                    cb->memos.push_back(compileMemo(o));
            for (const CompiledMemo& m : cb->memos)
                compileAccumulators(m);
            if (!b->DataSetName.isEmpty() || !b->DataSet.isEmpty())
                usedDataSets_.push_back(b->DataSetName.isEmpty() ? b->DataSet : b->DataSetName);
            compiled[b] = cb.get();
            pb.all.push_back(std::move(cb));
        }
        for (const TemplateObject& o : page.Objects)
            if (o.Kind == ObjectKind::Memo)
                pb.objectMemos.push_back(compileMemo(o));
        for (const auto& m : pb.objectMemos)
            compileAccumulators(m);
        linkBands(pb, order, compiled);
    }

    static void linkBands(PageBands& pb, const std::vector<const TemplateBand*>& order,
                          std::map<const TemplateBand*, CompiledBand*>& compiled) {
        auto first = [&](BandKind kind) -> const CompiledBand* {
            for (const TemplateBand* b : order)
                if (b->Kind == kind && b->Visible)
                    return compiled[b];
            return nullptr;
        };
        pb.title = first(BandKind::ReportTitle);
        pb.pageHeader = first(BandKind::PageHeader);
        pb.pageFooter = first(BandKind::PageFooter);
        pb.summary = first(BandKind::ReportSummary);
        // Child bands by name, in page order: a band takes the last one of its child's name other than
        // itself.
        const auto caseless = [](const QString& x, const QString& y) {
            return x.compare(y, Qt::CaseInsensitive) < 0;
        };
        std::map<QString, std::vector<const TemplateBand*>, decltype(caseless)> children(caseless);
        for (const TemplateBand* c : order)
            if (c->Kind == BandKind::Child)
                children[c->Name].push_back(c);
        // The data band below each band and the one above it are carried along the page's order: a template
        // may hold thousands of headers or footers with no data band near them.
        std::vector<const TemplateBand*> masterBelow(order.size() + 1, nullptr);
        for (size_t i = order.size(); i-- > 0;)
            masterBelow[i] = order[i]->Kind == BandKind::MasterData ? order[i] : masterBelow[i + 1];
        const TemplateBand* masterAbove = nullptr;
        for (size_t i = 0; i < order.size(); ++i) {
            const TemplateBand* b = order[i];
            if (const auto named = children.find(b->Child); !b->Child.isEmpty() && named != children.end())
                for (auto c = named->second.rbegin(); c != named->second.rend(); ++c)
                    if (*c != b) {
                        compiled[b]->child = compiled[*c];
                        break;
                    }
            if (b->Kind == BandKind::MasterData) {
                pb.masters.push_back(compiled[b]);
                masterAbove = b;
            }
            if (b->Kind == BandKind::Header && masterBelow[i + 1])
                compiled[masterBelow[i + 1]]->header = compiled[b];
            if (b->Kind == BandKind::Footer && masterAbove)
                compiled[masterAbove]->footer = compiled[b];
        }
        // A chain of child bands that leads back into itself would print for ever: the link that closes the
        // loop is dropped. A band has one child at most, so a walk stops at a band an earlier walk reached:
        // what follows it was already freed of loops.
        enum class Walk { OnChain, Done };
        std::map<const CompiledBand*, Walk> walked;
        for (const TemplateBand* b : order) {
            CompiledBand* c = compiled[b];
            if (!walked.emplace(c, Walk::OnChain).second)
                continue;
            std::vector<const CompiledBand*> chain{c};
            for (; c->child; c = compiled[c->child->band]) {
                const auto [at, added] = walked.emplace(c->child, Walk::OnChain);
                if (!added) {
                    if (at->second == Walk::OnChain)
                        c->child = nullptr;
                    break;
                }
                chain.push_back(c->child);
            }
            for (const CompiledBand* done : chain)
                walked[done] = Walk::Done;
        }
    }

    // Layout

    double printableHeight() const {
        return (page_->PaperHeight - page_->TopMargin - page_->BottomMargin) * kPixelsPerMm;
    }

    bool pageFooterOnThisPage() const {
        return bands_->pageFooter && (sheetOfPage_ > 1 || bands_->pageFooter->band->PrintOnFirstPage);
    }

    double freeBottom() const { return printableHeight() - footerHeight_; }

    // Heights are millimetres turned into pixels and then added up: a band exactly as tall as the room left
    // fits in it, whatever the last bits of those sums say.
    bool fits(double top, double height) const { return top + height <= freeBottom() + 1e-6; }

    void runPage(const TemplatePage& page, const PageBands& bands) {
        page_ = &page;
        bands_ = &bands;
        sheetOfPage_ = 0;
        activeHeader_ = nullptr;
        startSheet();
        for (const PreparedObject& o : renderObjects(page.Objects, bands.objectMemos, nullptr))
            out_.Pages.back().Objects.push_back(o);
        for (const CompiledBand* master : bands.masters)
            runMaster(*master);
        if (bands.summary)
            printBand(*bands.summary);
        endSheet();
        if (bands.pageFooter && !bands.pageFooter->band->PrintOnLastPage && sheetOfPage_ > 0) {
            auto& last = out_.Pages.back().Bands;
            std::erase_if(last, [](const PreparedBand& b) { return b.Kind == BandKind::PageFooter; });
        }
    }

    void startSheet() {
        PreparedPage& p = out_.Pages.emplace_back();
        p.PaperWidth = page_->PaperWidth;
        p.PaperHeight = page_->PaperHeight;
        p.LeftMargin = page_->LeftMargin;
        p.RightMargin = page_->RightMargin;
        p.TopMargin = page_->TopMargin;
        p.BottomMargin = page_->BottomMargin;
        p.Landscape = page_->Landscape;
        ++pageNumber_;
        ++sheetOfPage_;
        curY_ = 0;
        contentOnSheet_ = false;
        // A stretched page footer takes the room its text needs on this sheet, so what prints above it ends
        // there.
        footerHeight_ = pageFooterOnThisPage() ? render(*bands_->pageFooter).Height : 0;
        const bool first = sheetOfPage_ == 1;
        // The bands that open a sheet are placed as one block: a break among them would leave the rest of
        // the block to the next sheet, which opens with the same bands again.
        openingSheet_ = true;
        if (first && bands_->title && page_->TitleBeforeHeader)
            place(*bands_->title);
        if (bands_->pageHeader && (!first || bands_->pageHeader->band->PrintOnFirstPage))
            place(*bands_->pageHeader);
        if (first && bands_->title && !page_->TitleBeforeHeader)
            place(*bands_->title);
        if (activeHeader_ && activeHeader_->band->ReprintOnNewPage && activeHeader_->band->Visible)
            place(*activeHeader_);
        openingSheet_ = false;
        openedAt_ = curY_;
        // Later sheets open without the title, so what does not fit below it may fit on the next one.
        contentOnSheet_ = first && bands_->title != nullptr;
    }

    void endSheet() {
        if (!pageFooterOnThisPage())
            return;
        const CompiledBand& footer = *bands_->pageFooter;
        PreparedBand b = render(footer);
        b.Top = printableHeight() - b.Height;
        out_.Pages.back().Bands.push_back(std::move(b));
        resetAccumulators(footer);
    }

    void newSheet() {
        endSheet();
        startSheet();
    }

    // Places a band at the current height without a page break check, then its child bands.
    void place(const CompiledBand& cb) {
        put(cb, render(cb));
        placeChildren(cb);
    }

    void put(const CompiledBand& cb, PreparedBand b) {
        b.Top = curY_;
        curY_ += b.Height;
        out_.Pages.back().Bands.push_back(std::move(b));
        resetAccumulators(cb);
        // The row counts on the page it printed on, also when its child band goes on to the next one.
        if (cb.band->Kind == BandKind::MasterData)
            accumulate(cb.band->Name);
    }

    // The chain of child bands is followed in a loop: a template may chain more of them than the stack
    // could hold calls for. The sheet counts as holding content from the end of the chain on.
    void placeChildren(const CompiledBand& cb) {
        bool placed = false;
        for (const CompiledBand* c = cb.child; c && c->band->Visible; c = c->child) {
            fit(*c);
            placed = true;
        }
        if (placed)
            contentOnSheet_ = true;
    }

    void fit(const CompiledBand& cb) {
        PreparedBand b = render(cb);
        // A band taller than a whole page is placed anyway, so preparation always ends. The child of the
        // sheet's first band goes on to the next sheet when it fits there below the bands opening it.
        const bool moves = contentOnSheet_ || (curY_ > openedAt_ && fits(openedAt_, b.Height));
        if (!fits(curY_, b.Height) && moves && !openingSheet_) {
            newSheet();
            b = render(cb); // the page number changed
        }
        put(cb, std::move(b));
    }

    void printBand(const CompiledBand& cb) {
        if (!cb.band->Visible)
            return;
        fit(cb);
        placeChildren(cb);
        contentOnSheet_ = true;
    }

    void runMaster(const CompiledBand& master) {
        const TemplateBand& b = *master.band;
        if (!b.Visible)
            return;
        ReportDataSet* ds = dataSets_.find(b.DataSetName.isEmpty() ? b.DataSet : b.DataSetName);
        // Without a data set the template alone sets how many times the band prints: a count of billions,
        // a few bytes of the template, would take hours and far more memory than the machine has.
        if (!ds && b.RowCount > kMaxRowCount)
            throw ReportError(QStringLiteral("%1: RowCount %2 is too large").arg(b.Name).arg(b.RowCount));
        int rows = ds ? ds->rowCount() : b.RowCount;
        if (ds && b.RowCount > 0)
            rows = std::min(rows, b.RowCount);
        for (int r = 0; r < rows; ++r) {
            if (ds)
                cursor_[ds] = r;
            line_ = r + 1;
            if (r == 0 && master.header) {
                printBand(*master.header);
                activeHeader_ = master.header;
            }
            if (r > 0 && b.StartNewPage)
                newSheet();
            printBand(master);
        }
        activeHeader_ = nullptr;
        if (rows > 0 && master.footer)
            printBand(*master.footer);
    }

    void accumulate(const QString& bandName) {
        for (auto& [call, a] : accumulators_) {
            if (a.band.compare(bandName, Qt::CaseInsensitive) != 0)
                continue;
            ++a.count;
            if (a.function == u"COUNT")
                continue;
            Value v;
            try {
                v = evaluateExpression(*call->args[0]);
            } catch (const ReportError& e) {
                expressionError(*a.memo, a.source, e);
            }
            // A number field the data set keeps as text adds up, as it does with "+".
            if (const auto* d = std::get_if<double>(&v))
                a.sum += *d;
            else if (const std::optional<double> n = numberInText(v))
                a.sum += *n;
            if (!isNull(v) && (isNull(a.min) || lessThan(v, a.min)))
                a.min = v;
            if (!isNull(v) && (isNull(a.max) || lessThan(a.max, v)))
                a.max = v;
        }
    }

    void resetAccumulators(const CompiledBand& cb) {
        for (const CompiledMemo& m : cb.memos)
            for (const Segment& s : m.segments) {
                if (!s.expr)
                    continue;
                std::vector<const ExprNode*> calls;
                collectAggregates(*s.expr, calls);
                for (const ExprNode* call : calls)
                    if (auto it = accumulators_.find(call);
                        it != accumulators_.end() && !it->second.running) {
                        it->second.sum = 0;
                        it->second.count = 0;
                        it->second.min = Value();
                        it->second.max = Value();
                    }
            }
    }

    FontDesc bandFont(const TemplateBand* band) const {
        FontDesc f;
        overlay(f, page_->Font);
        if (band)
            overlay(f, band->Font);
        return f;
    }

    QString memoText(const CompiledMemo& m) {
        const TemplateObject& o = *m.object;
        auto show = [&](const Value& v) {
            if (o.HideZeros && isNumber(v) && std::get<double>(v) == 0)
                return QString();
            return formatValue(v, o.Format, settings_);
        };
        if (!o.DataField.isEmpty())
            return show(field(o.DataSetName, o.DataField));
        QString text;
        for (const Segment& s : m.segments) {
            if (!s.expr) {
                text += s.text;
                continue;
            }
            try {
                text += show(evaluateExpression(*s.expr));
            } catch (const ReportError& e) {
                expressionError(o, s.source, e);
            }
        }
        return text;
    }

    PreparedObject renderObject(const TemplateObject& o, const CompiledMemo* memo, const TemplateBand* band) {
        PreparedObject p;
        p.Kind = o.Kind;
        p.Name = o.Name;
        p.Rect = QRectF(o.Left, o.Top, o.Width, o.Height);
        p.FrameTyp = o.Frame.Typ;
        p.FrameWidth = o.Frame.Width;
        p.FrameColor = colorOf(o.Frame.Color);
        p.LineStyle = o.Frame.Style;
        p.Filled = o.FillColor != kNoColor;
        p.Fill = colorOf(o.FillColor);
        p.Diagonal = o.Diagonal;
        p.Shape = o.Shape;
        if (!memo)
            return p;
        p.Font = o.ParentFont ? bandFont(band) : FontDesc{};
        overlay(p.Font, o.Font);
        p.HAlign = o.HAlign;
        p.VAlign = o.VAlign;
        p.WordWrap = o.WordWrap;
        p.Clipped = o.Clipped;
        p.GapX = o.GapX;
        p.GapY = o.GapY;
        p.Text = memoText(*memo);
        if (o.StretchActualHeight)
            p.Rect.setHeight(memoTextHeight(p));
        return p;
    }

    std::vector<PreparedObject> renderObjects(const std::vector<TemplateObject>& objects,
                                              const std::vector<CompiledMemo>& memos,
                                              const TemplateBand* band) {
        std::vector<PreparedObject> out;
        size_t memo = 0;
        for (const TemplateObject& o : objects) {
            const CompiledMemo* m = nullptr;
            if (o.Kind == ObjectKind::Memo) {
                while (memo < memos.size() && memos[memo].object != &o)
                    ++memo;
                m = memo < memos.size() ? &memos[memo] : nullptr;
            }
            if (o.Visible)
                out.push_back(renderObject(o, m, band));
        }
        return out;
    }

    PreparedBand render(const CompiledBand& cb) {
        const TemplateBand& b = *cb.band;
        PreparedBand out;
        out.Name = b.Name;
        out.Kind = b.Kind;
        out.Height = b.Height;
        out.Objects = renderObjects(b.Objects, cb.memos, &b);
        if (b.Stretched)
            for (const PreparedObject& o : out.Objects)
                out.Height = std::max(out.Height, o.Rect.bottom());
        return out;
    }

    const ReportTemplate& tpl_;
    const DataSetRegistry& dataSets_;
    const ReportSettings& settings_;
    QDateTime started_;
    int totalPages_;
    bool usesTotalPages_ = false;
    std::vector<QString> usedDataSets_;
    // A variable keeps its value for the rest of one expression: variables naming each other several times
    // over would otherwise be evaluated a number of times that doubles with each level.
    struct Variable {
        QString name;
        ExprPtr expr;
        QString error; // why the value cannot be read
        int depth = 0; // levels of its tree
        quint64 generation = 0;
        Value value;
    };
    std::vector<Variable> variables_;
    // By name folded to one case: a template may hold many variables, and each name in an expression is
    // looked up on every row.
    std::unordered_map<QString, size_t> variableIndex_;
    quint64 generation_ = 1;
    int variableDepth_ = 0;
    // Far more than any template chains, and still a walk the stack holds in a sanitizer build.
    static constexpr int kMaxLevelsInVariables = 5000;
    int levelsInVariables_ = 0;
    // Far more than any list of invoices reads, and still a few seconds of work and some hundreds of
    // megabytes at most.
    static constexpr qint64 kMaxTextRead = qint64{1} << 28;
    // Far more lines than a band printed without data is used for, and still a report of moderate size.
    static constexpr int kMaxRowCount = 1000000;
    qint64 textRead_ = 0;
    std::vector<PageBands> pages_;
    std::map<const ExprNode*, Accumulator> accumulators_;
    std::map<const ReportDataSet*, int> cursor_;

    PreparedReport out_;
    const TemplatePage* page_ = nullptr;
    const PageBands* bands_ = nullptr;
    const CompiledBand* activeHeader_ = nullptr;
    int pageNumber_ = 0;
    int sheetOfPage_ = 0;
    int line_ = 0;
    double curY_ = 0;
    double openedAt_ = 0;     // where the bands opening the sheet end
    double footerHeight_ = 0; // of the page footer printed at the bottom of this sheet
    bool contentOnSheet_ = false;
    bool openingSheet_ = false;
};

} // namespace

PreparedReport prepareReport(const ReportTemplate& tpl, const DataSetRegistry& dataSets,
                             const ReportSettings& settings, const QDateTime& started) {
    Preparer first(tpl, dataSets, settings, started, 0);
    first.openDataSets();
    PreparedReport prepared = first.run();
    if (!first.usesTotalPages())
        return prepared;
    // The page count is only known once the pages are laid out; the first pass's pages are dropped before
    // the second lays them out again, so that a long report is not held twice.
    const int totalPages = static_cast<int>(prepared.Pages.size());
    prepared = PreparedReport();
    Preparer second(tpl, dataSets, settings, started, totalPages);
    return second.run();
}

} // namespace report
