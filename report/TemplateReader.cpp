/*
 * Turns template bytes into a ReportTemplate: bytes that begin with the gzip signature are
 * inflated first, then scanned as XML, and the last TfrxReport root is walked for data sets,
 * variables and pages. readPage, readBand and readObject each wrap their element in an Attributes
 * reader, which decodes raw attribute bytes by the file's flavour and parses numbers, integers and
 * flags. Any missing or malformed value falls back to the struct's default. Child elements whose
 * class is not in the band or object tables are skipped. Oversized input is rejected both after
 * inflating and by the XML scanner's TooLarge flag.
 */
#include "report/TemplateReader.h"

#include "report/ReportError.h"
#include "report/TemplateXml.h"

#include <zlib.h>

#include <cmath>
#include <limits>

namespace report {
namespace {

// Checked after each inflated chunk, so the output can pass this bound by up to one buffer before
// reading stops.
constexpr qsizetype kMaxInflated = qsizetype{256} * 1024 * 1024;

// Decodes attributes by the file's flavour: all UTF-8, or UTF-8 texts among Windows-1252 properties.
class Attributes {
public:
    // Holds a reference to the element, so it must not outlive it; each reader below builds one
    // locally per element.
    Attributes(const XmlElement& e, bool utf8) : e_(e), utf8_(utf8) {}

    // The first attribute with a matching key wins. Only Text and Memo.Text count as texts for
    // decoding, and references are resolved on the already decoded string. Absent gives nullopt,
    // which differs from present but empty.
    std::optional<QString> get(QByteArrayView name) const {
        for (const auto& [key, raw] : e_.Attributes)
            if (key == name)
                return resolveReferences(decode(raw, name == "Text" || name == "Memo.Text"));
        return std::nullopt;
    }

    QString text(QByteArrayView name, const QString& fallback = {}) const {
        return get(name).value_or(fallback);
    }

    // Works on a copy with commas turned into points, so "12,5" reads as 12.5. "1,234.5" becomes
    // "1.234.5" and fails, as do infinities and NaN, so the caller's fallback applies.
    std::optional<double> number(QByteArrayView name) const {
        const auto v = get(name);
        if (!v)
            return std::nullopt;
        bool ok = false;
        const double d = QString(*v).replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return d;
    }

    double real(QByteArrayView name, double fallback) const { return number(name).value_or(fallback); }

    // Rounds half away from zero ("2.5" gives 3). Magnitudes above 9e15 are refused, which stays
    // inside the range where a double holds integers exactly and well inside qint64.
    std::optional<qint64> integer(QByteArrayView name) const {
        const auto d = number(name);
        if (!d || std::fabs(*d) > 9.0e15)
            return std::nullopt;
        return static_cast<qint64>(std::llround(*d));
    }

    // Values outside int range give the fallback instead of wrapping.
    int whole(QByteArrayView name, int fallback) const {
        const auto v = integer(name);
        if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min())
            return fallback;
        return static_cast<int>(*v);
    }

    // Accepts True/False in any case, or 1/0, after trimming; anything else, such as "yes", gives
    // the fallback.
    bool flag(QByteArrayView name, bool fallback) const {
        const auto v = get(name);
        if (!v)
            return fallback;
        const QString t = v->trimmed();
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == u"1")
            return true;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || t == u"0")
            return false;
        return fallback;
    }

private:
    // In an all-UTF-8 file every attribute is UTF-8. Otherwise only text properties that are valid
    // UTF-8 are read as UTF-8, and everything else goes through decodeWindows1252.
    QString decode(const QByteArray& raw, bool isText) const {
        if (utf8_ || (isText && isValidUtf8(raw)))
            return QString::fromUtf8(raw);
        return decodeWindows1252(raw);
    }

    const XmlElement& e_;
    bool utf8_;
};

// Matches the trimmed value against the table names ignoring case, first entry first. "  HACENTER
// " gives HAlignment::Center, and an absent or unknown value gives the fallback.
template <typename Enum, size_t N>
Enum enumFrom(const std::optional<QString>& v, const std::pair<const char16_t*, Enum> (&table)[N],
              Enum fallback) {
    if (v)
        for (const auto& [name, value] : table)
            if (v->trimmed().compare(QStringView(name), Qt::CaseInsensitive) == 0)
                return value;
    return fallback;
}

// Sets are decimal bit masks; the names of the set's members, bit 0 first, are accepted as well.
int bitSet(const QString& v, std::initializer_list<const char16_t*> names) {
    bool ok = false;
    const int bits = v.trimmed().toInt(&ok);
    if (ok)
        return bits;
    int out = 0, bit = 1;
    for (const char16_t* name : names) {
        if (v.contains(QStringView(name)))
            out |= bit;
        bit <<= 1;
    }
    return out;
}

// Sets only the properties the element states, leaving the rest empty for the band, page or
// defaults to fill. The height is clamped to ±2000, and the colour is kept as the raw integer.
FontOverride readFont(const Attributes& a) {
    FontOverride f;
    if (auto v = a.get("Font.Name"))
        f.Name = *v;
    if (auto v = a.integer("Font.Height"))
        f.Height = static_cast<int>(std::clamp<qint64>(*v, -2000, 2000));
    if (auto v = a.get("Font.Style"))
        f.Style = bitSet(*v, {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"});
    if (auto v = a.integer("Font.Color"))
        f.Color = *v;
    return f;
}

const std::pair<const char16_t*, HAlignment> kHAligns[] = {{u"haLeft", HAlignment::Left},
                                                           {u"haRight", HAlignment::Right},
                                                           {u"haCenter", HAlignment::Center},
                                                           {u"haBlock", HAlignment::Block}};
const std::pair<const char16_t*, VAlignment> kVAligns[] = {
    {u"vaTop", VAlignment::Top}, {u"vaBottom", VAlignment::Bottom}, {u"vaCenter", VAlignment::Center}};
const std::pair<const char16_t*, FrameStyle> kFrameStyles[] = {{u"fsSolid", FrameStyle::Solid},
                                                               {u"fsDash", FrameStyle::Dash},
                                                               {u"fsDot", FrameStyle::Dot},
                                                               {u"fsDashDot", FrameStyle::DashDot},
                                                               {u"fsDashDotDot", FrameStyle::DashDotDot},
                                                               {u"fsDouble", FrameStyle::Double}};
const std::pair<const char16_t*, ShapeKind> kShapes[] = {
    {u"skRectangle", ShapeKind::Rectangle}, {u"skRoundRectangle", ShapeKind::RoundRectangle},
    {u"skEllipse", ShapeKind::Ellipse},     {u"skTriangle", ShapeKind::Triangle},
    {u"skDiamond", ShapeKind::Diamond},     {u"skDiagonal1", ShapeKind::Diagonal1},
    {u"skDiagonal2", ShapeKind::Diagonal2}};
const std::pair<const char16_t*, FormatKind> kFormatKinds[] = {{u"fkText", FormatKind::Text},
                                                               {u"fkNumeric", FormatKind::Numeric},
                                                               {u"fkDateTime", FormatKind::DateTime},
                                                               {u"fkBoolean", FormatKind::Boolean}};
// Serves both as the kind lookup and as the list of element classes read as objects; two classes
// map to Memo.
const std::pair<const char16_t*, ObjectKind> kObjects[] = {{u"TfrxMemoView", ObjectKind::Memo},
                                                           {u"TfrxSysMemoView", ObjectKind::Memo},
                                                           {u"TfrxLineView", ObjectKind::Line},
                                                           {u"TfrxShapeView", ObjectKind::Shape}};
// The classes mapped to Unsupported are still read as bands, objects included, so they stay in the
// template with Kind Unsupported.
const std::pair<const char16_t*, BandKind> kBands[] = {{u"TfrxReportTitle", BandKind::ReportTitle},
                                                       {u"TfrxPageHeader", BandKind::PageHeader},
                                                       {u"TfrxHeader", BandKind::Header},
                                                       {u"TfrxMasterData", BandKind::MasterData},
                                                       {u"TfrxFooter", BandKind::Footer},
                                                       {u"TfrxReportSummary", BandKind::ReportSummary},
                                                       {u"TfrxPageFooter", BandKind::PageFooter},
                                                       {u"TfrxChild", BandKind::Child},
                                                       {u"TfrxGroupHeader", BandKind::Unsupported},
                                                       {u"TfrxGroupFooter", BandKind::Unsupported},
                                                       {u"TfrxDetailData", BandKind::Unsupported},
                                                       {u"TfrxSubdetailData", BandKind::Unsupported},
                                                       {u"TfrxDataBand4", BandKind::Unsupported},
                                                       {u"TfrxDataBand5", BandKind::Unsupported},
                                                       {u"TfrxDataBand6", BandKind::Unsupported},
                                                       {u"TfrxColumnHeader", BandKind::Unsupported},
                                                       {u"TfrxColumnFooter", BandKind::Unsupported},
                                                       {u"TfrxOverlay", BandKind::Unsupported},
                                                       {u"TfrxVerticalBand", BandKind::Unsupported}};

// Compares exactly and with case, unlike enumFrom, so a class written in another case is skipped
// altogether.
bool isObject(const QString& className) {
    for (const auto& entry : kObjects)
        if (className == QStringView(entry.first))
            return true;
    return false;
}

bool isBand(const QString& className) {
    for (const auto& entry : kBands)
        if (className == QStringView(entry.first))
            return true;
    return false;
}

// CRLF is replaced before lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
QString normaliseLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Every property is read whatever the kind, so lines and shapes also carry memo fields at their
// parsed or default values.
TemplateObject readObject(const XmlElement& e, const QString& className, bool utf8) {
    const Attributes a(e, utf8);
    TemplateObject o;
    o.ClassName = className;
    o.Kind = enumFrom(std::optional<QString>(className), kObjects, ObjectKind::Memo);
    o.Name = a.text("Name");
    o.Left = a.real("Left", 0);
    o.Top = a.real("Top", 0);
    o.Width = a.real("Width", 0);
    o.Height = a.real("Height", 0);
    o.Visible = a.flag("Visible", true);
    o.Frame.Typ = bitSet(a.text("Frame.Typ"), {u"ftLeft", u"ftRight", u"ftTop", u"ftBottom"});
    o.Frame.Width = std::clamp(a.real("Frame.Width", 1), 0.0, 100.0);
    o.Frame.Color = a.integer("Frame.Color").value_or(0);
    o.Frame.Style = enumFrom(a.get("Frame.Style"), kFrameStyles, FrameStyle::Solid);
    // Fill.BackColor is preferred, then Color, then kNoColor when neither parses as an integer.
    o.FillColor = a.integer("Fill.BackColor").value_or(a.integer("Color").value_or(kNoColor));
    // The Text attribute wins over Memo.Text even when it is empty.
    o.Text = normaliseLineBreaks(a.get("Text").value_or(a.text("Memo.Text")));
    o.DataSetName = a.text("DataSetName", a.text("DataSet"));
    o.DataField = a.text("DataField");
    o.HAlign = enumFrom(a.get("HAlign"), kHAligns, HAlignment::Left);
    o.VAlign = enumFrom(a.get("VAlign"), kVAligns, VAlignment::Top);
    o.WordWrap = a.flag("WordWrap", true);
    o.Clipped = a.flag("Clipped", true);
    o.GapX = std::clamp(a.real("GapX", 2), -1000.0, 1000.0);
    o.GapY = std::clamp(a.real("GapY", 1), -1000.0, 1000.0);
    o.Font = readFont(a);
    o.ParentFont = a.flag("ParentFont", true);
    o.AllowExpressions = a.flag("AllowExpressions", true);
    o.ExpressionDelimiters = a.text("ExpressionDelimiters", QStringLiteral("[,]"));
    o.HideZeros = a.flag("HideZeros", false);
    // Only the exact, case-sensitive "smActualHeight" turns this on.
    o.StretchActualHeight = a.text("StretchMode") == u"smActualHeight";
    o.Format.Kind = enumFrom(a.get("DisplayFormat.Kind"), kFormatKinds, FormatKind::Text);
    o.Format.FormatStr = a.text("DisplayFormat.FormatStr");
    o.Format.DecimalSeparator = a.text("DisplayFormat.DecimalSeparator");
    o.Format.ThousandSeparator = a.text("DisplayFormat.ThousandSeparator");
    o.Diagonal = a.flag("Diagonal", false);
    o.Shape = enumFrom(a.get("Shape"), kShapes, ShapeKind::Rectangle);
    return o;
}

// A negative height becomes 0 and a negative RowCount becomes 0. Only children whose class is an
// object are kept, so nested bands and other elements are dropped.
TemplateBand readBand(const XmlElement& e, const QString& className, bool utf8) {
    const Attributes a(e, utf8);
    TemplateBand b;
    b.ClassName = className;
    b.Kind = enumFrom(std::optional<QString>(className), kBands, BandKind::Unsupported);
    b.Name = a.text("Name");
    b.Top = a.real("Top", 0);
    b.Height = std::max(0.0, a.real("Height", 0));
    b.Width = a.real("Width", 0);
    b.Visible = a.flag("Visible", true);
    b.Stretched = a.flag("Stretched", false);
    b.Font = readFont(a);
    b.ParentFont = a.flag("ParentFont", true);
    b.PrintOnFirstPage = a.flag("PrintOnFirstPage", true);
    b.PrintOnLastPage = a.flag("PrintOnLastPage", true);
    b.ReprintOnNewPage = a.flag("ReprintOnNewPage", false);
    b.DataSet = a.text("DataSet");
    b.DataSetName = a.text("DataSetName");
    b.RowCount = std::max(0, a.whole("RowCount", 0));
    b.StartNewPage = a.flag("StartNewPage", false);
    b.Child = a.text("Child");
    for (const XmlElement& child : e.Children) {
        const QString cls = QString::fromLatin1(child.Name);
        if (isObject(cls))
            b.Objects.push_back(readObject(child, cls, utf8));
    }
    return b;
}

// The paper size is clamped first because each margin is then limited to half of the clamped
// dimension. With PaperWidth 210 and LeftMargin 300, the left margin becomes 105.
TemplatePage readPage(const XmlElement& e, bool utf8) {
    const Attributes a(e, utf8);
    TemplatePage p;
    p.Name = a.text("Name");
    p.PaperWidth = std::clamp(a.real("PaperWidth", 210), 1.0, 10000.0);
    p.PaperHeight = std::clamp(a.real("PaperHeight", 297), 1.0, 10000.0);
    p.PaperSize = a.whole("PaperSize", 9);
    // Exact match; any other orientation value, absent included, reads as portrait.
    p.Landscape = a.text("Orientation") == u"poLandscape";
    p.LeftMargin = std::clamp(a.real("LeftMargin", 10), 0.0, p.PaperWidth / 2);
    p.RightMargin = std::clamp(a.real("RightMargin", 10), 0.0, p.PaperWidth / 2);
    p.TopMargin = std::clamp(a.real("TopMargin", 10), 0.0, p.PaperHeight / 2);
    p.BottomMargin = std::clamp(a.real("BottomMargin", 10), 0.0, p.PaperHeight / 2);
    p.Font = readFont(a);
    p.TitleBeforeHeader = a.flag("TitleBeforeHeader", true);
    p.Visible = a.flag("Visible", true);
    for (const XmlElement& child : e.Children) {
        const QString cls = QString::fromLatin1(child.Name);
        if (isBand(cls))
            p.Bands.push_back(readBand(child, cls, utf8));
        else if (isObject(cls))
            p.Objects.push_back(readObject(child, cls, utf8));
    }
    return p;
}

// A byte order mark, or standalone="no" in the declaration with either quote style, marks the
// whole file as UTF-8. Otherwise the mixed flavour is assumed.
bool wholeFileIsUtf8(const XmlDocument& doc) {
    if (doc.Bom)
        return true;
    const QByteArray decl = doc.Declaration;
    return decl.contains("standalone=\"no\"") || decl.contains("standalone='no'");
}

} // namespace

// Window bits 15 + 32 let zlib detect a zlib or gzip header on its own. Each round refills the 64
// KiB output buffer and appends what inflate produced, until inflate stops returning Z_OK or the
// size bound is passed.
QByteArray inflateTemplate(const QByteArray& compressed) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK)
        throw ReportError(QStringLiteral("The compressed template cannot be read"));
    QByteArray out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        if (out.size() > kMaxInflated || (rc == Z_BUF_ERROR && z.avail_in == 0))
            break;
    }
    // Releases the zlib state before any of the throws below.
    inflateEnd(&z);
    // Past the bound the stream is whole as far as it was read: the file is not damaged but too large.
    if (out.size() > kMaxInflated)
        throw ReportError(QStringLiteral("The template is too large"));
    // Any other end than Z_STREAM_END counts as damage. This includes input that runs out before
    // the stream ends (Z_BUF_ERROR) and corrupt data.
    if (rc != Z_STREAM_END)
        throw ReportError(QStringLiteral("The compressed template is damaged"));
    return out;
}

// Only the two gzip signature bytes decide whether to inflate; zlib-wrapped input without them is
// handed to the XML scanner as it is.
ReportTemplate readTemplate(const QByteArray& bytes) {
    const bool gzip = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
                      static_cast<unsigned char>(bytes[1]) == 0x8B;
    const XmlDocument doc = scanXml(gzip ? inflateTemplate(bytes) : bytes);
    if (doc.TooLarge)
        throw ReportError(QStringLiteral("The template is too large"));
    const XmlElement* root = nullptr;
    // The loop does not stop at the first match, so with several TfrxReport roots the last one is
    // read.
    for (const XmlElement& e : doc.Roots)
        if (e.Name == "TfrxReport")
            root = &e;
    if (!root)
        throw ReportError(QStringLiteral("The file is not a report template"));
    const bool utf8 = wholeFileIsUtf8(doc);
    ReportTemplate t;
    // Only Datasets, Variables and TfrxReportPage children are read, in file order, so pages keep
    // their order; any other child is ignored.
    for (const XmlElement& e : root->Children) {
        if (e.Name == "Datasets") {
            // Every child of Datasets becomes an entry whatever its element name, with empty
            // strings for missing attributes.
            for (const XmlElement& item : e.Children) {
                const Attributes a(item, utf8);
                t.DataSets.push_back({a.text("DataSet"), a.text("DataSetName")});
            }
        } else if (e.Name == "Variables") {
            for (const XmlElement& item : e.Children) {
                const Attributes a(item, utf8);
                const QString name = a.text("Name");
                // A name starting with a blank is a category heading, not a variable.
                if (!name.isEmpty() && !name.at(0).isSpace())
                    t.Variables.push_back({name, a.text("Value")});
            }
        } else if (e.Name == "TfrxReportPage") {
            t.Pages.push_back(readPage(e, utf8));
        }
    }
    return t;
}

} // namespace report
