/*
 * Saves prepared reports to a device and loads them back through QDataStream at a fixed stream
 * version. The file holds a magic number, a format version, then each page's paper size and
 * margins, its page objects, and its bands with their objects, with every list preceded by its
 * count. write and read must keep the same field order, since nothing in the stream marks where a
 * field starts. Loading stops at the first stream error and raises ReportError. It then bounds
 * every page measure and replaces non-finite object numbers, so the painters get usable values.
 */
#include "report/PreparedReport.h"

#include "report/ReportError.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

constexpr quint32 kMagic = 0x55585052; // "UXPR"
constexpr quint32 kVersion = 1;
// Upper bound for any count read back. A larger count marks the stream corrupt and reads as zero,
// so a damaged count cannot drive billions of reads.
constexpr quint32 kMaxItems = 10'000'000;

// Enums are stored as one unsigned byte of their underlying value.
template <typename Enum> void writeEnum(QDataStream& s, Enum e) {
    s << static_cast<quint8>(e);
}

// last is the enum's highest member. A byte above it marks the stream corrupt and still yields
// last, so the caller never holds a value outside the enum. For example, with last at 3, a byte 7
// gives 3 and ReadCorruptData.
template <typename Enum> Enum readEnum(QDataStream& s, Enum last) {
    quint8 v = 0;
    s >> v;
    if (v > static_cast<quint8>(last))
        s.setStatus(QDataStream::ReadCorruptData);
    return static_cast<Enum>(std::min(v, static_cast<quint8>(last)));
}

// The field order here is the file format, and read must mirror it exactly.
void write(QDataStream& s, const PreparedObject& o) {
    writeEnum(s, o.Kind);
    s << o.Name << o.Rect << o.Text << o.Font.Family << o.Font.PointSize << qint32(o.Font.Style)
      << o.Font.Color;
    writeEnum(s, o.HAlign);
    writeEnum(s, o.VAlign);
    s << o.WordWrap << o.Clipped << o.GapX << o.GapY << qint32(o.FrameTyp) << o.FrameWidth << o.FrameColor;
    writeEnum(s, o.LineStyle);
    s << o.Filled << o.Fill << o.Diagonal;
    writeEnum(s, o.Shape);
}

void read(QDataStream& s, PreparedObject& o) {
    o.Kind = readEnum(s, ObjectKind::Shape);
    // Style and frame type travel as qint32, so they are read into locals and then assigned to the
    // int fields.
    qint32 style = 0, typ = 0;
    s >> o.Name >> o.Rect >> o.Text >> o.Font.Family >> o.Font.PointSize >> style >> o.Font.Color;
    o.Font.Style = style;
    o.HAlign = readEnum(s, HAlignment::Block);
    o.VAlign = readEnum(s, VAlignment::Center);
    s >> o.WordWrap >> o.Clipped >> o.GapX >> o.GapY >> typ >> o.FrameWidth >> o.FrameColor;
    o.FrameTyp = typ;
    o.LineStyle = readEnum(s, FrameStyle::Double);
    s >> o.Filled >> o.Fill >> o.Diagonal;
    o.Shape = readEnum(s, ShapeKind::Diagonal2);
}

void writeObjects(QDataStream& s, const std::vector<PreparedObject>& objects) {
    s << static_cast<quint32>(objects.size());
    for (const auto& o : objects)
        write(s, o);
}

// Also returns 0 when the count itself could not be read. The callers' loops then do not run, and
// the corrupt status carries the failure to the end of loading.
quint32 readCount(QDataStream& s) {
    quint32 n = 0;
    s >> n;
    if (n > kMaxItems || s.status() != QDataStream::Ok) {
        s.setStatus(QDataStream::ReadCorruptData);
        return 0;
    }
    return n;
}

// A number that is not finite can only come from a damaged or forged file; painting it can keep the preview
// busy for seconds per shape, so it reads as the value a new object has.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

// A default-constructed object supplies the fallbacks: point size 10, gaps 2 and 1, frame width 1.
// Each part of the rectangle falls back to 0 separately.
void makeFinite(PreparedObject& o) {
    const PreparedObject fresh;
    o.Rect = QRectF(finiteOr(o.Rect.x(), 0), finiteOr(o.Rect.y(), 0), finiteOr(o.Rect.width(), 0),
                    finiteOr(o.Rect.height(), 0));
    o.Font.PointSize = finiteOr(o.Font.PointSize, fresh.Font.PointSize);
    o.GapX = finiteOr(o.GapX, fresh.GapX);
    o.GapY = finiteOr(o.GapY, fresh.GapY);
    o.FrameWidth = finiteOr(o.FrameWidth, fresh.FrameWidth);
}

// Objects are appended one at a time, and the loop stops at the first stream error. A truncated
// file can leave a partly read last object, which the caller's final status check rejects.
void readObjects(QDataStream& s, std::vector<PreparedObject>& objects) {
    const quint32 n = readCount(s);
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i)
        read(s, objects.emplace_back());
}

} // namespace

// Page-level memos come first, then each band's memos in band order. Objects of other kinds are
// skipped.
QString pageText(const PreparedPage& page) {
    QStringList lines;
    for (const auto& o : page.Objects)
        if (o.Kind == ObjectKind::Memo)
            lines << o.Text;
    for (const auto& b : page.Bands)
        for (const auto& o : b.Objects)
            if (o.Kind == ObjectKind::Memo)
                lines << o.Text;
    return lines.join(u'\n');
}

// Errors are checked once at the end, because the stream's status stays at its first failure.
void savePreparedReport(const PreparedReport& report, QIODevice& device) {
    QDataStream s(&device);
    s.setVersion(QDataStream::Qt_6_0);
    s << kMagic << kVersion << static_cast<quint32>(report.Pages.size());
    for (const auto& p : report.Pages) {
        s << p.PaperWidth << p.PaperHeight << p.LeftMargin << p.RightMargin << p.TopMargin << p.BottomMargin
          << p.Landscape;
        writeObjects(s, p.Objects);
        s << static_cast<quint32>(p.Bands.size());
        for (const auto& b : p.Bands) {
            s << b.Name;
            writeEnum(s, b.Kind);
            s << b.Top << b.Height;
            writeObjects(s, b.Objects);
        }
    }
    if (s.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("The prepared report could not be written"));
}

// The magic and the version must both match exactly. A file of any other version is refused.
PreparedReport loadPreparedReport(QIODevice& device) {
    QDataStream s(&device);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    s >> magic >> version;
    if (magic != kMagic || version != kVersion)
        throw ReportError(QStringLiteral("The file is not a saved prepared report"));
    PreparedReport report;
    const quint32 pages = readCount(s);
    for (quint32 i = 0; i < pages && s.status() == QDataStream::Ok; ++i) {
        PreparedPage& p = report.Pages.emplace_back();
        s >> p.PaperWidth >> p.PaperHeight >> p.LeftMargin >> p.RightMargin >> p.TopMargin >>
            p.BottomMargin >> p.Landscape;
        readObjects(s, p.Objects);
        const quint32 bands = readCount(s);
        for (quint32 j = 0; j < bands && s.status() == QDataStream::Ok; ++j) {
            PreparedBand& b = p.Bands.emplace_back();
            s >> b.Name;
            b.Kind = readEnum(s, BandKind::Unsupported);
            s >> b.Top >> b.Height;
            readObjects(s, b.Objects);
        }
    }
    // Every read error lands here, including a count over the limit or an out-of-range enum byte,
    // so no partial report is returned.
    if (s.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("The saved prepared report is damaged"));
    for (PreparedPage& p : report.Pages) {
        // Paper sizes outside 1 to 10000 are pulled to the nearest bound, and a non-finite size
        // becomes 210. Margins are held between 0 and half the paper size, so two opposing margins
        // never exceed the paper. For example, a left margin of 300 on paper 210 wide becomes 105.
        auto clampSize = [](double v) { return std::isfinite(v) ? std::clamp(v, 1.0, 10000.0) : 210.0; };
        auto clampMargin = [](double v, double size) {
            return std::isfinite(v) ? std::clamp(v, 0.0, size / 2) : 0.0;
        };
        // Sizes are bounded before the margins because the margin limits depend on them.
        p.PaperWidth = clampSize(p.PaperWidth);
        p.PaperHeight = clampSize(p.PaperHeight);
        p.LeftMargin = clampMargin(p.LeftMargin, p.PaperWidth);
        p.RightMargin = clampMargin(p.RightMargin, p.PaperWidth);
        p.TopMargin = clampMargin(p.TopMargin, p.PaperHeight);
        p.BottomMargin = clampMargin(p.BottomMargin, p.PaperHeight);
        for (PreparedObject& o : p.Objects)
            makeFinite(o);
        for (PreparedBand& b : p.Bands) {
            b.Top = finiteOr(b.Top, 0);
            b.Height = finiteOr(b.Height, 0);
            for (PreparedObject& o : b.Objects)
                makeFinite(o);
        }
    }
    return report;
}

} // namespace report
