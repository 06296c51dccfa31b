/*
 * Round-trips PreparedReport through savePreparedReport and loadPreparedReport, and checks how the
 * loader answers bad input and how ReportPreview answers a write that cannot finish. sampleReport
 * gives a small two-page report, saved turns it into bytes in memory, and loadError turns a load
 * into its ReportError message or an empty string. The tests cut, forge or poison those bytes and
 * expect either the foreign-file message or the damaged-file message. A file-size resource limit
 * makes writes fail part-way, and the test then expects the file already at the path to be left as
 * it was.
 */
#include "ReportTestSupport.h"

#include "report/PreparedReport.h"
#include "report/ReportError.h"
#include "report/ReportPreview.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <vector>

#include <sys/resource.h>

using namespace report;

namespace {

// Each of the two pages has one page-level memo, whose text has a non-ASCII letter, and one band
// holding a line object, so a save covers strings, bands and two object kinds.
PreparedReport sampleReport() {
    PreparedReport r;
    for (int n = 1; n <= 2; ++n) {
        PreparedPage& p = r.Pages.emplace_back();
        PreparedObject memo;
        memo.Name = QStringLiteral("Memo%1").arg(n);
        memo.Rect = QRectF(0, 0, 200, 20);
        memo.Text = QStringLiteral("PÁGINA %1").arg(n);
        p.Objects.push_back(memo);
        PreparedBand& b = p.Bands.emplace_back();
        b.Name = QStringLiteral("MasterData1");
        b.Top = 40;
        b.Height = 20;
        PreparedObject line;
        line.Kind = ObjectKind::Line;
        line.Rect = QRectF(0, 0, 300, 1);
        b.Objects.push_back(line);
    }
    return r;
}

// Saves into an in-memory QBuffer and returns its bytes, without touching the disk.
QByteArray saved(const PreparedReport& r) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    savePreparedReport(r, buffer);
    return buffer.data();
}

// The error a load raises, or "" when it loads.
QString loadError(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only ReportError is caught, so any other exception during a load fails the test instead of
    // passing as a message.
    try {
        loadPreparedReport(buffer);
    } catch (const ReportError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(PreparedFile, DamagedOrForeignFilesRaiseTheirMessage) {
    const QString notOurs = QStringLiteral("The file is not a saved prepared report");
    const QString damaged = QStringLiteral("The saved prepared report is damaged");
    const QByteArray good = saved(sampleReport());
    ASSERT_EQ(loadError(good), QString());
    // Every cut of a saved report, down to nothing.
    for (qsizetype n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(loadError(good.left(n)), n < 8 ? notOurs : damaged);
    }
    // Writes a first word, a second word and any further 32-bit words in QDataStream order, so a
    // case can forge a header followed by a page count.
    auto header = [](quint32 magic, quint32 version, const std::vector<quint32>& words) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << magic << version;
        for (quint32 w : words)
            s << w;
        return bytes;
    };
    // A page's sizes and orientation, then one object whose name says it is four gigabytes long.
    auto enormousName = [] {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s << quint32(0x55585052) << quint32(1) << quint32(1);
        for (int i = 0; i < 6; ++i)
            s << 100.0;
        // 0xFFFFFFFE is the length the name claims, about 4 GB, yet only 1000 bytes follow it; the
        // load must end as damaged.
        s << false << quint32(1) << quint8(0) << quint32(0xFFFFFFFE);
        return bytes + QByteArray(1000, 'a');
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // A second word of 2 is refused like foreign text. A page count the remaining bytes cannot
    // back, up to 0xFFFFFFFF, counts as damage.
    const Case cases[] = {
        {"text", QByteArrayLiteral("not a prepared report at all"), notOurs},
        {"another version", header(0x55585052, 2, {0}), notOurs},
        {"more pages than may be", header(0x55585052, 1, {0xFFFFFFFF}), damaged},
        {"pages announced, none there", header(0x55585052, 1, {1000000}), damaged},
        {"an enormous name", enormousName(), damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadError(c.bytes), c.message);
    }
    // Zero pages is a valid, empty report, so the page-count check must accept 0.
    EXPECT_EQ(loadError(header(0x55585052, 1, {0})), QString()) << "a report without pages";
}

// NaN and both infinities, placed in every geometric and font-size value, must reload as finite
// numbers.
TEST(PreparedFile, NumbersThatAreNotFiniteLoadAsFiniteOnes) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const double v : {nan, inf, -inf}) {
        SCOPED_TRACE(v);
        PreparedReport r = sampleReport();
        for (PreparedPage& p : r.Pages) {
            p.PaperWidth = p.PaperHeight = p.LeftMargin = p.TopMargin = p.RightMargin = p.BottomMargin = v;
            for (PreparedBand& b : p.Bands) {
                b.Top = b.Height = v;
                // The page's memo is copied into each band, so the page holds three objects: its
                // own memo, the band's line and the copy.
                b.Objects.push_back(p.Objects.front());
            }
            // The page memo and the band copy become shapes whose geometry, point size, gaps and
            // frame width are all non-finite.
            for (PreparedObject* o : {&p.Objects.front(), &p.Bands.front().Objects.back()}) {
                o->Kind = ObjectKind::Shape;
                o->Rect = QRectF(v, v, v, v);
                o->Font.PointSize = o->GapX = o->GapY = o->FrameWidth = v;
            }
        }
        QBuffer buffer;
        buffer.setData(saved(r));
        buffer.open(QIODevice::ReadOnly);
        // This load is not wrapped in a try, so a throw fails the test: the loader has to accept
        // these values and give finite ones back.
        const PreparedReport loaded = loadPreparedReport(buffer);
        ASSERT_EQ(loaded.Pages.size(), 2u);
        for (const PreparedPage& p : loaded.Pages) {
            for (double d :
                 {p.PaperWidth, p.PaperHeight, p.LeftMargin, p.TopMargin, p.RightMargin, p.BottomMargin})
                EXPECT_TRUE(std::isfinite(d));
            std::vector<const PreparedObject*> objects;
            for (const PreparedObject& o : p.Objects)
                objects.push_back(&o);
            for (const PreparedBand& b : p.Bands) {
                EXPECT_TRUE(std::isfinite(b.Top) && std::isfinite(b.Height));
                for (const PreparedObject& o : b.Objects)
                    objects.push_back(&o);
            }
            ASSERT_EQ(objects.size(), 3u);
            for (const PreparedObject* o : objects) {
                SCOPED_TRACE(o->Name.toStdString());
                for (double d : {o->Rect.x(), o->Rect.y(), o->Rect.width(), o->Rect.height(),
                                 o->Font.PointSize, o->GapX, o->GapY, o->FrameWidth})
                    EXPECT_TRUE(std::isfinite(d)) << d;
            }
        }
    }
}

namespace {

// Files grow no larger than `bytes` while it lives, as on a disk that is nearly full.
class FileSizeLimit {
public:
    // Only the soft limit (rlim_cur) is lowered while the hard limit stays as it was, so the
    // destructor can raise the soft limit back without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        // Writing past the limit fails with an error instead of ending the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // The whole previous limit is kept, so the destructor restores both the soft and the hard
        // value.
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The destructor restores the limit first and the signal handler second, undoing the
    // constructor's steps in reverse order.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Copying is disabled because a copy would restore the saved limit and handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // These hold the limit and handler in force before construction; the destructor puts them
    // back.
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// Under the file-size limit, any save or export fails part-way. The preview must report the
// failure, keep the file that was already at the path unchanged, and leave no other file in the
// folder.
TEST(PreparedFile, AFileThatCannotBeWrittenWholeIsReportedAndTheOneThereKept) {
    reporttest::app();
    QTemporaryDir dir;
    // A non-ASCII file name checks that paths pass through to the file system intact.
    const QString shownFile = dir.filePath(QStringLiteral("relatório.rpp"));
    {
        QFile f(shownFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved(sampleReport()));
    }
    // The preview holds the two-page file, and both cases below write from it.
    ReportPreview preview(nullptr);
    preview.openPrepared(shownFile);
    ASSERT_EQ(preview.pageCount(), 2);
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const Case cases[] = {
        {"anterior.rpp", [&](const QString& path) { preview.savePrepared(path); }},
        {"anterior.pdf", [&](const QString& path) { preview.exportPdf(path); }},
    };
    // The earlier content is more than 256 bytes, longer than the 100-byte limit, so any write
    // into this file in place shows up in the byte comparison below.
    const QByteArray before =
        QByteArrayLiteral("what the file held before, longer than the limit below; ") + QByteArray(200, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        QString error;
        {
            // The limit is scoped so that it is lifted before the test reads the file back and
            // before the next case writes its own file.
            const FileSizeLimit full(100);
            try {
                c.write(path);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        }
        // The message starts with the quoted path followed by a space; whatever detail follows is
        // not checked.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(path)))
            << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // The folder must hold the shown file plus one file per case so far: &c - cases is 0 and
        // then 1, giving 2 and then 3 entries.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), &c - cases + 2) << "nothing left beside it";
    }
}

namespace {

// Every saved property of an object, compared one by one so that a failure names it.
void expectSameObject(const PreparedObject& a, const PreparedObject& b) {
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Rect, b.Rect);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Font.Family, b.Font.Family);
    // Doubles are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place;
    // every other property must match exactly.
    EXPECT_DOUBLE_EQ(a.Font.PointSize, b.Font.PointSize);
    EXPECT_EQ(a.Font.Style, b.Font.Style);
    EXPECT_EQ(a.Font.Color, b.Font.Color);
    EXPECT_EQ(a.HAlign, b.HAlign);
    EXPECT_EQ(a.VAlign, b.VAlign);
    EXPECT_EQ(a.WordWrap, b.WordWrap);
    EXPECT_EQ(a.Clipped, b.Clipped);
    EXPECT_DOUBLE_EQ(a.GapX, b.GapX);
    EXPECT_DOUBLE_EQ(a.GapY, b.GapY);
    EXPECT_EQ(a.FrameTyp, b.FrameTyp);
    EXPECT_DOUBLE_EQ(a.FrameWidth, b.FrameWidth);
    EXPECT_EQ(a.FrameColor, b.FrameColor);
    EXPECT_EQ(a.LineStyle, b.LineStyle);
    EXPECT_EQ(a.Filled, b.Filled);
    EXPECT_EQ(a.Fill, b.Fill);
    EXPECT_EQ(a.Diagonal, b.Diagonal);
    EXPECT_EQ(a.Shape, b.Shape);
}

} // namespace

// A saved prepared report reloads as it was: every page's sheet and margins, every band and every object
// with all it is painted with, up to the last value of each kind.
TEST(PreparedFile, EveryPropertyReloadsAsSaved) {
    // defaults keeps every default, and rich moves every property away from its default. middle
    // then changes the enums and flags again, so each enum is saved with more than one value.
    PreparedObject defaults;
    PreparedObject rich;
    rich.Kind = ObjectKind::Shape;
    rich.Name = QStringLiteral("Memo Ç");
    rich.Rect = QRectF(1.25, 2.5, 300.75, 40.125);
    rich.Text = QStringLiteral("Linha 1\r\nLinha 2 — ação");
    // The font values are family, point size, style and colour, in that order.
    rich.Font = {QStringLiteral("Courier New"), 14.5, 15, qRgb(1, 2, 3)};
    rich.HAlign = HAlignment::Block;
    rich.VAlign = VAlignment::Center;
    rich.WordWrap = false;
    rich.Clipped = true;
    rich.GapX = 3.5;
    rich.GapY = 4.25;
    rich.FrameTyp = 13;
    rich.FrameWidth = 2.5;
    rich.FrameColor = qRgb(10, 20, 30);
    rich.LineStyle = FrameStyle::Double;
    rich.Filled = true;
    rich.Fill = qRgb(200, 100, 50);
    rich.Diagonal = true;
    rich.Shape = ShapeKind::Diagonal2;
    PreparedObject middle = rich;
    middle.Kind = ObjectKind::Line;
    middle.HAlign = HAlignment::Center;
    middle.VAlign = VAlignment::Bottom;
    middle.LineStyle = FrameStyle::DashDot;
    middle.Shape = ShapeKind::Ellipse;
    middle.WordWrap = true;
    middle.Clipped = false;

    PreparedReport r;
    for (int n = 0; n < 2; ++n) {
        PreparedPage& p = r.Pages.emplace_back();
        p.PaperWidth = 215.9 + n;
        p.PaperHeight = 219.5 + n;
        p.LeftMargin = 11 + n;
        p.RightMargin = 12 + n;
        p.TopMargin = 13 + n;
        p.BottomMargin = 14 + n;
        p.Landscape = n == 1;
        p.Objects = {rich, defaults};
        // BandKind::Unsupported is saved among supported kinds and must reload as itself.
        const BandKind kinds[] = {BandKind::ReportTitle, BandKind::Unsupported, BandKind::PageFooter};
        for (int k = 0; k < 3; ++k) {
            PreparedBand& b = p.Bands.emplace_back();
            b.Name = QStringLiteral("Band%1").arg(k);
            b.Kind = kinds[k];
            b.Top = 10.5 * k + n;
            b.Height = 20.25 + k;
            b.Objects = {middle, rich};
            // Truncating to k leaves Band0 empty, Band1 with middle, and Band2 with middle then
            // rich, so both empty and filled bands are saved.
            b.Objects.resize(static_cast<size_t>(k));
        }
    }
    // The largest and smallest sheets a page may have, with the widest margins page setup gives them.
    for (const auto& [width, height] : {std::pair{1.0, 10000.0}, std::pair{10000.0, 1.0}}) {
        PreparedPage& p = r.Pages.emplace_back();
        p.PaperWidth = width;
        p.PaperHeight = height;
        // Margins of half the sheet on each side leave no printable room, yet must reload
        // unchanged.
        p.LeftMargin = p.RightMargin = width / 2;
        p.TopMargin = p.BottomMargin = height / 2;
    }
    QBuffer buffer;
    buffer.setData(saved(r));
    buffer.open(QIODevice::ReadOnly);
    const PreparedReport loaded = loadPreparedReport(buffer);
    // atEnd shows that the loader read every byte the saver wrote.
    EXPECT_TRUE(buffer.atEnd()) << "the whole file is read";
    ASSERT_EQ(loaded.Pages.size(), r.Pages.size());
    for (size_t i = 0; i < r.Pages.size(); ++i) {
        SCOPED_TRACE(i);
        const PreparedPage &a = r.Pages[i], &b = loaded.Pages[i];
        EXPECT_DOUBLE_EQ(a.PaperWidth, b.PaperWidth);
        EXPECT_DOUBLE_EQ(a.PaperHeight, b.PaperHeight);
        EXPECT_DOUBLE_EQ(a.LeftMargin, b.LeftMargin);
        EXPECT_DOUBLE_EQ(a.RightMargin, b.RightMargin);
        EXPECT_DOUBLE_EQ(a.TopMargin, b.TopMargin);
        EXPECT_DOUBLE_EQ(a.BottomMargin, b.BottomMargin);
        EXPECT_EQ(a.Landscape, b.Landscape);
        ASSERT_EQ(a.Objects.size(), b.Objects.size());
        for (size_t j = 0; j < a.Objects.size(); ++j) {
            SCOPED_TRACE(j);
            expectSameObject(a.Objects[j], b.Objects[j]);
        }
        ASSERT_EQ(a.Bands.size(), b.Bands.size());
        for (size_t k = 0; k < a.Bands.size(); ++k) {
            SCOPED_TRACE(a.Bands[k].Name.toStdString());
            EXPECT_EQ(a.Bands[k].Name, b.Bands[k].Name);
            EXPECT_EQ(a.Bands[k].Kind, b.Bands[k].Kind);
            EXPECT_DOUBLE_EQ(a.Bands[k].Top, b.Bands[k].Top);
            EXPECT_DOUBLE_EQ(a.Bands[k].Height, b.Bands[k].Height);
            ASSERT_EQ(a.Bands[k].Objects.size(), b.Bands[k].Objects.size());
            for (size_t j = 0; j < a.Bands[k].Objects.size(); ++j)
                expectSameObject(a.Bands[k].Objects[j], b.Bands[k].Objects[j]);
        }
    }
}
