#include "ReportTestSupport.h"

#include "report/ReportOutput.h"

#include <QMap>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace report;

namespace {

// A printer as a print system presents one: it holds upright A4 sheets, turned by the orientation asked for;
// it cannot print within a few millimetres of the sheet's edges and refuses a layout whose margins are
// narrower; its painting starts at the printable area unless told to take the full page. With no
// unprintable margin it stands for a PDF file, which takes any layout as it is. A printer that takes sheets
// of any size, as most drivers declare, behaves as Qt's own print engines do: it holds whether it takes the
// full page as its layout's mode, and of a layout asked for it takes the sheet, the orientation and the mode,
// with margins no narrower than what it cannot print unless the mode is the full page. Each text painted is
// kept with its place on the sheet.
class SheetPrinterEngine : public QPrintEngine, public QPaintEngine {
public:
    struct Text {
        QString text;
        QPointF at; // millimetres from the sheet's top-left corner
    };
    struct Sheet {
        QSizeF size; // millimetres, as the sheet lies
        std::vector<Text> texts;
        bool held = false; // one of the printer's own upright sheets, turned or not
    };
    std::vector<Sheet> sheets;

    explicit SheetPrinterEngine(double unprintable, bool anySheet = false)
        : QPaintEngine(AllFeatures), unprintable_(unprintable), anySheet_(anySheet),
          layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                  QMarginsF(unprintable, unprintable, unprintable, unprintable), QPageLayout::Millimeter,
                  QMarginsF(unprintable, unprintable, unprintable, unprintable)) {}

    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        const QMarginsF unprintable(unprintable_, unprintable_, unprintable_, unprintable_);
        switch (key) {
        case PPK_QPageLayout: {
            if (anySheet_) {
                const QPageLayout asked = value.value<QPageLayout>();
                const QMarginsF m = asked.margins(QPageLayout::Millimeter);
                const bool full = asked.mode() == QPageLayout::FullPageMode;
                const auto clamp = [&](double v) { return full ? v : std::max(v, unprintable_); };
                layout_ = QPageLayout(
                    asked.pageSize(), asked.orientation(),
                    QMarginsF(clamp(m.left()), clamp(m.top()), clamp(m.right()), clamp(m.bottom())),
                    QPageLayout::Millimeter, unprintable);
                layout_.setMode(asked.mode());
                break;
            }
            // A layout is taken whole or not at all: its sheet must be one the printer holds, and its
            // margins no narrower than what the printer cannot print.
            const QPageLayout asked = value.value<QPageLayout>();
            const QMarginsF m = asked.margins(QPageLayout::Millimeter);
            if (unprintable_ <= 0 ||
                (holds(asked.pageSize()) && m.left() >= unprintable_ && m.top() >= unprintable_ &&
                 m.right() >= unprintable_ && m.bottom() >= unprintable_))
                layout_ = asked;
            break;
        }
        case PPK_QPageSize: {
            const QPageSize asked = value.value<QPageSize>();
            if (anySheet_) {
                const QPageLayout::Mode mode = layout_.mode();
                layout_ = QPageLayout(asked, layout_.orientation(), layout_.margins(QPageLayout::Millimeter),
                                      QPageLayout::Millimeter, unprintable);
                layout_.setMode(mode);
                break;
            }
            layout_ = QPageLayout(holds(asked) ? QPageSize(QPageSize::A4) : asked, layout_.orientation(),
                                  unprintable, QPageLayout::Millimeter, unprintable);
            break;
        }
        case PPK_Orientation:
            layout_.setOrientation(static_cast<QPageLayout::Orientation>(value.toInt()));
            break;
        case PPK_FullPage:
            if (anySheet_) {
                layout_.setMode(value.toBool() ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
                break;
            }
            properties_[key] = value;
            break;
        default:
            properties_[key] = value;
        }
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        switch (key) {
        case PPK_QPageLayout:
            return QVariant::fromValue(layout_);
        case PPK_FullPage:
            return fullPage();
        case PPK_Resolution:
            return kResolution;
        case PPK_SupportsMultipleCopies:
            return true;
        case PPK_CopyCount:
            return 1;
        case PPK_CollateCopies:
            return true;
        case PPK_PageRect:
            return paintRect();
        case PPK_PaperRect:
            return layout_.fullRectPixels(kResolution);
        default:
            return properties_.value(key);
        }
    }
    bool newPage() override {
        sheets.push_back({layout_.fullRect(QPageLayout::Millimeter).size(), {}, holds(layout_.pageSize())});
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override {
        const QRect r = paintRect();
        switch (m) {
        case QPaintDevice::PdmWidth:
            return r.width();
        case QPaintDevice::PdmHeight:
            return r.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(r.width() * 25.4 / kResolution);
        case QPaintDevice::PdmHeightMM:
            return qRound(r.height() * 25.4 / kResolution);
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return kResolution;
        }
    }
    QPrinter::PrinterState printerState() const override { return state_; }

    bool begin(QPaintDevice*) override {
        state_ = QPrinter::Active;
        newPage();
        return true;
    }
    bool end() override {
        state_ = QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        QPointF at = state->transform().map(p) * (25.4 / kResolution);
        if (!fullPage())
            at += layout_.paintRect(QPageLayout::Millimeter).topLeft();
        sheets.back().texts.push_back({item.text(), at});
    }
    // Qt's printers are PDF engines, whose sheets may change while printing.
    Type type() const override { return Pdf; }

private:
    static constexpr int kResolution = 1200;
    // The one sheet the printer holds, listed upright.
    static bool holds(const QPageSize& size) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        return std::abs(mm.width() - 210) < 0.5 && std::abs(mm.height() - 297) < 0.5;
    }
    bool fullPage() const {
        return anySheet_ ? layout_.mode() == QPageLayout::FullPageMode
                         : properties_.value(PPK_FullPage, false).toBool();
    }
    QRect paintRect() const {
        return fullPage() ? layout_.fullRectPixels(kResolution) : layout_.paintRectPixels(kResolution);
    }

    double unprintable_;
    bool anySheet_;
    QPageLayout layout_;
    QPrinter::PrinterState state_ = QPrinter::Idle;
    QMap<PrintEnginePropertyKey, QVariant> properties_;
};

class SheetPrinter : public QPrinter {
public:
    explicit SheetPrinter(SheetPrinterEngine& engine) : QPrinter(QPrinter::HighResolution) {
        setEngines(&engine, &engine);
    }
};

std::vector<SheetPrinterEngine::Sheet> printed(const PreparedReport& report, double unprintable,
                                               bool anySheet = false) {
    SheetPrinterEngine engine(unprintable, anySheet);
    {
        SheetPrinter printer(engine);
        printReport(report, printer);
    }
    return engine.sheets;
}

} // namespace

// Paper shows what the preview and the PDF file show: the sheet turned as the page is, and each text at its
// place from the sheet's corner, also on a printer that cannot print at the sheet's edges.
TEST(Printer, PrintsEachPageWhereThePdfFileHasIt) {
    reporttest::app();
    struct Case {
        const char* name;
        double width, height;
        bool landscape;
        bool a4; // the printer's own sheet is asked for
    };
    const Case cases[] = {{"upright A4", 210, 297, false, true},
                          {"turned A4", 297, 210, true, true},
                          {"sheet the printer does not hold", 215.9, 219.5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedReport report;
        PreparedPage& page = report.Pages.emplace_back();
        page.PaperWidth = c.width;
        page.PaperHeight = c.height;
        page.Landscape = c.landscape;
        const double printableWidth = (c.width - page.LeftMargin - page.RightMargin) * kPixelsPerMm;
        const double printableHeight = (c.height - page.TopMargin - page.BottomMargin) * kPixelsPerMm;
        const struct {
            const char* text;
            QPointF at;
        } memos[] = {
            {"TOPO", {0, 0}}, {"DIREITA", {printableWidth - 100, 40}}, {"RODAPE", {0, printableHeight - 20}}};
        for (const auto& m : memos) {
            PreparedObject memo;
            memo.Rect = QRectF(m.at, QSizeF(100, 20));
            memo.Text = QString::fromUtf8(m.text);
            page.Objects.push_back(memo);
        }

        const auto file = printed(report, 0);
        ASSERT_EQ(file.size(), 1u);
        EXPECT_NEAR(file[0].size.width(), c.width, 0.5);
        EXPECT_NEAR(file[0].size.height(), c.height, 0.5);
        ASSERT_EQ(file[0].texts.size(), std::size(memos));
        for (const bool anySheet : {false, true}) {
            SCOPED_TRACE(anySheet ? "a printer that takes sheets of any size" : "a printer of A4 sheets");
            const auto paper = printed(report, 6.35, anySheet);
            ASSERT_EQ(paper.size(), 1u);
            EXPECT_NEAR(paper[0].size.width(), c.width, 0.5) << "the sheet lies as the page does";
            EXPECT_NEAR(paper[0].size.height(), c.height, 0.5);
            EXPECT_EQ(paper[0].held, c.a4) << "the sheet is asked for upright, turned by the orientation";
            ASSERT_EQ(paper[0].texts.size(), file[0].texts.size());
            for (size_t i = 0; i < file[0].texts.size(); ++i) {
                SCOPED_TRACE(file[0].texts[i].text.toStdString());
                EXPECT_EQ(paper[0].texts[i].text, file[0].texts[i].text);
                EXPECT_NEAR(paper[0].texts[i].at.x(), file[0].texts[i].at.x(), 0.1);
                EXPECT_NEAR(paper[0].texts[i].at.y(), file[0].texts[i].at.y(), 0.1);
            }
        }
    }
}

// The print dialog's reverse order reaches the printer only as its page order, which the printer itself does
// not act on: the report gives it the pages last first, within the range asked for and with each copy it
// makes.
TEST(Printer, PrintsThePagesLastFirstWhenAskedTo) {
    reporttest::app();
    PreparedReport report;
    for (int n = 1; n <= 3; ++n) {
        PreparedPage& page = report.Pages.emplace_back();
        PreparedObject memo;
        memo.Rect = QRectF(0, 0, 100, 20);
        memo.Text = QStringLiteral("P%1").arg(n);
        page.Objects.push_back(memo);
    }
    const struct {
        const char* name;
        QPrinter::PageOrder order;
        int from, to;
        std::vector<std::string> pages;
    } cases[] = {
        {"first first", QPrinter::FirstPageFirst, 0, 0, {"P1", "P2", "P3"}},
        {"last first", QPrinter::LastPageFirst, 0, 0, {"P3", "P2", "P1"}},
        {"last first of a range", QPrinter::LastPageFirst, 2, 3, {"P3", "P2"}},
        {"last first of one page", QPrinter::LastPageFirst, 2, 2, {"P2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetPrinterEngine engine(6.35, true);
        {
            SheetPrinter printer(engine);
            printer.setPageOrder(c.order);
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            printReport(report, printer);
        }
        std::vector<std::string> pages;
        for (const auto& sheet : engine.sheets)
            pages.push_back(sheet.texts.empty() ? std::string() : sheet.texts.front().text.toStdString());
        EXPECT_EQ(pages, c.pages);
    }
}
