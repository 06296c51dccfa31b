#pragma once
// The template as read: pages, bands and the objects on them, every absent property at its default.
#include "report/ReportFormat.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace report {

constexpr double kPixelsPerMm = 3.77953;
constexpr qint64 kNoColor = 536870911;

enum class HAlignment : uint8_t { Left, Right, Center, Block };
enum class VAlignment : uint8_t { Top, Bottom, Center };
enum class ObjectKind : uint8_t { Memo, Line, Shape };
enum class ShapeKind : uint8_t {
    Rectangle,
    RoundRectangle,
    Ellipse,
    Triangle,
    Diamond,
    Diagonal1,
    Diagonal2
};
enum class FrameStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Double };
enum class BandKind : uint8_t {
    ReportTitle,
    PageHeader,
    Header,
    MasterData,
    Footer,
    ReportSummary,
    PageFooter,
    Child,
    Unsupported
};

// Only the font properties a template states; the rest come from the band, the page or the defaults.
struct FontOverride {
    std::optional<QString> Name;
    std::optional<int> Height;
    std::optional<int> Style;
    std::optional<qint64> Color;
};

struct FrameProps {
    int Typ = 0; // bits: 1 left, 2 right, 4 top, 8 bottom
    double Width = 1;
    qint64 Color = 0;
    FrameStyle Style = FrameStyle::Solid;
};

struct TemplateObject {
    ObjectKind Kind = ObjectKind::Memo;
    QString ClassName;
    QString Name;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    FrameProps Frame;
    qint64 FillColor = kNoColor;
    // memos
    QString Text;
    QString DataSetName;
    QString DataField;
    HAlignment HAlign = HAlignment::Left;
    VAlignment VAlign = VAlignment::Top;
    bool WordWrap = true;
    bool Clipped = true;
    double GapX = 2, GapY = 1;
    FontOverride Font;
    bool ParentFont = true;
    bool AllowExpressions = true;
    QString ExpressionDelimiters = QStringLiteral("[,]");
    bool HideZeros = false;
    bool StretchActualHeight = false;
    DisplayFormat Format;
    // lines and shapes
    bool Diagonal = false;
    ShapeKind Shape = ShapeKind::Rectangle;
};

struct TemplateBand {
    BandKind Kind = BandKind::Unsupported;
    QString ClassName;
    QString Name;
    double Top = 0, Height = 0, Width = 0;
    bool Visible = true;
    bool Stretched = false;
    FontOverride Font;
    bool ParentFont = true;
    bool PrintOnFirstPage = true;
    bool PrintOnLastPage = true;
    bool ReprintOnNewPage = false;
    QString DataSet;
    QString DataSetName;
    int RowCount = 0;
    bool StartNewPage = false;
    QString Child;
    std::vector<TemplateObject> Objects;
};

struct TemplatePage {
    QString Name;
    double PaperWidth = 210, PaperHeight = 297;
    int PaperSize = 9;
    bool Landscape = false;
    double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
    FontOverride Font;
    bool TitleBeforeHeader = true;
    bool Visible = true; // a hidden page is kept in the template but not printed
    std::vector<TemplateBand> Bands;
    std::vector<TemplateObject> Objects; // lying on the page itself: drawn once on its first sheet
};

struct TemplateVariable {
    QString Name;
    QString Value; // an expression; empty prints empty
};

struct TemplateDataSet {
    QString DataSet;
    QString DataSetName;
};

struct ReportTemplate {
    std::vector<TemplateDataSet> DataSets;
    std::vector<TemplateVariable> Variables;
    std::vector<TemplatePage> Pages;
};

} // namespace report
