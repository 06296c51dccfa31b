/*
 * Checks that readTemplate turns template bytes, plain or gzip-compressed, into a ReportTemplate
 * of pages, bands, objects, variables and data sets, or throws ReportError. Input comes from
 * fixtures read through reporttest::readFixture or from markup built inline. The assertions cover
 * decoded values, the defaults of absent attributes, how each kind of attribute is decoded, and
 * the size bounds. Two local helpers build gzip input: gzipped compresses a whole buffer in one
 * call, and gzippedWithBlanks streams a long run of blanks so that the inflated size is never held
 * in memory. objectNamed finds objects by name, so the assertions do not depend on object order.
 */
#include "ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/ReportPreparer.h"
#include "report/TemplateReader.h"
#include "report/TemplateXml.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace report;

namespace {

// Linear search on Name that returns the first match, or nullptr when there is none; callers
// ASSERT_TRUE the result before dereferencing it.
const TemplateObject* objectNamed(const TemplateBand& band, const char* name) {
    for (const auto& o : band.Objects)
        if (o.Name == QString::fromUtf8(name))
            return &o;
    return nullptr;
}

// windowBits 15 + 16 asks zlib for a gzip header and trailer rather than a bare zlib stream, so
// the output starts with the 0x1F lead byte the reader looks for.
QByteArray gzipped(const QByteArray& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer for the worst case, so the single Z_FINISH call below can
    // finish the stream; the buffer is then cut to total_out, the bytes actually written.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// `bytes` and then `blanks` blanks, compressed a piece at a time: the blanks are never held whole.
QByteArray gzippedWithBlanks(const QByteArray& bytes, qsizetype blanks) {
    z_stream z{};
    // Z_BEST_SPEED keeps compressing hundreds of megabytes of blanks quick; the gzip wrapper is
    // the same as in gzipped.
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    // One 1 MiB block of blanks is reused for every piece, so memory holds that block, the 64 KiB
    // buffer and the compressed output.
    const QByteArray piece(qsizetype{1} << 20, ' ');
    char buffer[65536];
    // Gives one input to deflate and keeps draining until a call leaves room in the buffer; a full
    // buffer (avail_out == 0) means deflate may have more to write, so the loop calls again.
    const auto feed = [&](const QByteArray& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(bytes, Z_NO_FLUSH);
    // Whole pieces are fed while more than one piece is left, so the final Z_FINISH call gets 1 to
    // piece.size() blanks; for 257 MiB that is 256 whole pieces, then the last 1 MiB with
    // Z_FINISH.
    for (; blanks > piece.size(); blanks -= piece.size())
        feed(piece, Z_NO_FLUSH);
    feed(piece.left(blanks), Z_FINISH);
    deflateEnd(&z);
    return out;
}

} // namespace

// Texts are UTF-8 (or Windows-1252 when they are not valid UTF-8); every other attribute is Windows-1252.
TEST(TemplateReader, MixedFlavourDecodesEachAttributeByItsKind) {
    // The fixture gives one page with a single ReportTitle band; the checks below compare each
    // field with what the file holds or with its default.
    const ReportTemplate t = readTemplate(reporttest::readFixture("mixed_flavour.fr3"));
    ASSERT_EQ(t.Pages.size(), 1u);
    ASSERT_EQ(t.Variables.size(), 2u) << "the category \" var\" is not a variable";
    EXPECT_EQ(t.Variables[0].Name, QStringLiteral("periodo"));
    EXPECT_EQ(t.Variables[0].Value, QStringLiteral("'Período'"));
    EXPECT_TRUE(t.Variables[1].Value.isEmpty());
    ASSERT_EQ(t.DataSets.size(), 1u);
    EXPECT_EQ(t.DataSets[0].DataSetName, QStringLiteral("frxDBDataset1"));

    const TemplatePage& page = t.Pages[0];
    EXPECT_DOUBLE_EQ(page.PaperWidth, 215.9);
    EXPECT_DOUBLE_EQ(page.PaperHeight, 219.5);
    EXPECT_EQ(page.PaperSize, 256);
    ASSERT_EQ(page.Bands.size(), 1u);
    const TemplateBand& title = page.Bands[0];
    EXPECT_EQ(title.Kind, BandKind::ReportTitle);
    EXPECT_DOUBLE_EQ(title.Height, 56.69295);
    // Four objects remain, Memo1, Memo2, Memo3 and Line1, and objectNamed looks each one up by
    // name.
    ASSERT_EQ(title.Objects.size(), 4u) << "the picture is skipped";

    const TemplateObject* memo1 = objectNamed(title, "Memo1");
    ASSERT_TRUE(memo1);
    EXPECT_EQ(memo1->Text, QStringLiteral("RELATÓRIO DE VENDAS"));
    EXPECT_DOUBLE_EQ(memo1->Left, 302.3624);
    EXPECT_EQ(memo1->Font.Height, -13);
    EXPECT_EQ(memo1->Font.Style, 1);
    EXPECT_FALSE(memo1->ParentFont);

    const TemplateObject* memo2 = objectNamed(title, "Memo2");
    ASSERT_TRUE(memo2);
    EXPECT_EQ(memo2->Text, QStringLiteral("Página\n\"um\" <&>")) << "a Text that is not UTF-8 falls back";
    // Absent attributes take their defaults.
    EXPECT_EQ(memo2->HAlign, HAlignment::Left);
    EXPECT_EQ(memo2->VAlign, VAlignment::Top);
    EXPECT_TRUE(memo2->WordWrap);
    EXPECT_TRUE(memo2->Clipped);
    EXPECT_DOUBLE_EQ(memo2->GapX, 2);
    EXPECT_DOUBLE_EQ(memo2->GapY, 1);
    EXPECT_TRUE(memo2->ParentFont);
    // Memo2 takes its parent's font, and its Font.Name is an empty optional rather than an empty
    // string.
    EXPECT_FALSE(memo2->Font.Name.has_value());
    EXPECT_EQ(memo2->FillColor, kNoColor);
    EXPECT_EQ(memo2->Frame.Typ, 0);
    EXPECT_EQ(memo2->ExpressionDelimiters, QStringLiteral("[,]"));
    EXPECT_EQ(memo2->Format.Kind, FormatKind::Text);

    const TemplateObject* memo3 = objectNamed(title, "Memo3");
    ASSERT_TRUE(memo3);
    // value_or(QString()) turns an absent name into an empty string, so a missing font fails the
    // comparison instead of throwing bad_optional_access.
    EXPECT_EQ(memo3->Font.Name.value_or(QString()), QStringLiteral("Lucida Console ½"));
    EXPECT_EQ(memo3->Frame.Typ, 15);
    EXPECT_DOUBLE_EQ(memo3->Frame.Width, 0.5);
    EXPECT_EQ(memo3->HAlign, HAlignment::Right);
    EXPECT_EQ(memo3->VAlign, VAlignment::Center);
    EXPECT_FALSE(memo3->WordWrap);
    EXPECT_EQ(memo3->FillColor, 255);

    const TemplateObject* line = objectNamed(title, "Line1");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Kind, ObjectKind::Line);
    EXPECT_EQ(line->Frame.Color, 16711680);
}

TEST(TemplateReader, GzipUtf8FlavourDecodesEveryAttributeAsUtf8) {
    const QByteArray bytes = reporttest::readFixture("utf8_flavour.fr3.gz");
    // Confirms that the fixture really starts with the gzip lead byte, so the test goes through
    // decompression and not the plain path.
    ASSERT_EQ(static_cast<unsigned char>(bytes.at(0)), 0x1F);
    const ReportTemplate t = readTemplate(bytes);
    ASSERT_EQ(t.Pages.size(), 1u);
    const TemplatePage& page = t.Pages[0];
    EXPECT_EQ(page.Name, QStringLiteral("Página1"));
    EXPECT_FALSE(page.TitleBeforeHeader);
    EXPECT_DOUBLE_EQ(page.LeftMargin, 10) << "absent margins default to 10 mm";
    ASSERT_EQ(t.Variables.size(), 1u);
    EXPECT_EQ(t.Variables[0].Value, QStringLiteral("'Início'"));
    ASSERT_EQ(page.Bands.size(), 1u);
    EXPECT_FALSE(page.Bands[0].PrintOnFirstPage);
    EXPECT_DOUBLE_EQ(page.Bands[0].Height, 20.5);
    ASSERT_EQ(page.Bands[0].Objects.size(), 1u);
    EXPECT_EQ(page.Bands[0].Objects[0].Font.Name.value_or(QString()), QStringLiteral("Fonte Ação"));
    EXPECT_EQ(page.Bands[0].Objects[0].Text, QStringLiteral("Ação [inicio]"));
}

TEST(TemplateReader, RejectsWhatIsNotATemplate) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each input must throw ReportError: no bytes at all, XML whose root is not a template, and a
    // gzip header followed by bytes that do not inflate.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"other XML", QByteArrayLiteral("<?xml version=\"1.0\"?><html><body/></html>")},
        {"damaged gzip", QByteArrayLiteral("\x1F\x8B\x08\x00garbage")},
    };
    for (const Case& c : cases) {
        // One loop checks every case, so SCOPED_TRACE tags any failure with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_THROW(readTemplate(c.bytes), ReportError);
    }
}

TEST(TemplateReader, TemplateOfMoreElementsAndAttributesThanAnyListHoldsIsTooLarge) {
    // Each element or attribute read costs tens of bytes, so a compressed file of a few kilobytes holding
    // millions of them took gigabytes.
    // The report, its page and the page's name are three items.
    auto page = [](qsizetype attributes, qsizetype elements, const char* element) {
        // Builds a report whose page carries `attributes` empty a="" pairs and `elements` copies
        // of `element`. With the three fixed items the total is attributes + elements + 3, so
        // kMaxXmlItems - 3 lands exactly on the bound and kMaxXmlItems - 2 is one past it.
        return "<TfrxReport><TfrxReportPage Name=\"P\" " + QByteArray("a=\"\" ").repeated(attributes) + ">" +
               QByteArray(element).repeated(elements) + "</TfrxReportPage></TfrxReport>";
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool tooLarge;
    };
    // In the compressed element case each <a b=""/> counts as two items, so kMaxXmlItems / 2 of
    // them plus the three fixed items reach at least kMaxXmlItems + 2. The blanks case is expected
    // to be refused with the same message before all 257 MiB are inflated.
    const Case cases[] = {
        {"attributes up to the bound", page(kMaxXmlItems - 3, 0, ""), false},
        {"elements up to the bound", page(0, kMaxXmlItems - 3, "<a/>"), false},
        {"attributes past the bound", page(kMaxXmlItems - 2, 0, ""), true},
        {"elements past the bound", page(0, kMaxXmlItems - 2, "<a/>"), true},
        {"compressed attributes past the bound", gzipped(page(kMaxXmlItems, 0, "")), true},
        {"compressed elements past the bound", gzipped(page(0, kMaxXmlItems / 2, "<a b=\"\"/>")), true},
        // Whole and well formed, only longer once inflated than any template is.
        {"compressed file of more bytes than the reader inflates",
         gzippedWithBlanks(page(0, 0, ""), qsizetype{257} * 1024 * 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases inside the bound must read fully, shown by the single page named P.
        if (!c.tooLarge) {
            const ReportTemplate t = readTemplate(c.bytes);
            ASSERT_EQ(t.Pages.size(), 1u);
            EXPECT_EQ(t.Pages[0].Name, QStringLiteral("P"));
            continue;
        }
        // Past the bound, readTemplate must throw ReportError with exactly this message. A normal
        // return fails through ADD_FAILURE, and any other exception type escapes and fails the
        // test.
        try {
            readTemplate(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The template is too large"));
        }
    }
}

TEST(TemplateReader, ToleratesBrokenMarkup) {
    // Unclosed elements, a stray end tag, an unquoted value and a truncated tail still give what they hold.
    const QByteArray bytes =
        QByteArrayLiteral("<TfrxReport><TfrxReportPage PaperWidth=100 PaperHeight=\"abc\"></Nothing>"
                          "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" RowCount=\"-3\"><TfrxMemoView "
                          "Name=\"M\" Text=\"x");
    const ReportTemplate t = readTemplate(bytes);
    ASSERT_EQ(t.Pages.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Pages[0].PaperWidth, 100);
    EXPECT_DOUBLE_EQ(t.Pages[0].PaperHeight, 297) << "an unreadable number keeps the default";
    ASSERT_EQ(t.Pages[0].Bands.size(), 1u);
    // The RowCount of -3 in the markup is expected to read as 0.
    EXPECT_EQ(t.Pages[0].Bands[0].RowCount, 0);
    ASSERT_EQ(t.Pages[0].Bands[0].Objects.size(), 1u);
    // The tail Text="x has no closing quote and is still read as x.
    EXPECT_EQ(t.Pages[0].Bands[0].Objects[0].Text, QStringLiteral("x"));
}

// Cuts the fixture at every length from 0 to its full size, then reads and prepares each prefix
// with an empty DataSetRegistry. Only ReportError is caught, so a crash or any other exception
// fails the test.
TEST(TemplateReader, EveryTruncationOfATemplateReadsOrFailsCleanly) {
    // Preparing needs fonts, which need a QApplication; app() creates one on first call and keeps
    // it for the rest of the process.
    reporttest::app();
    const QByteArray whole = reporttest::readFixture("mixed_flavour.fr3");
    // An empty fixture would leave the loop testing only n = 0.
    ASSERT_FALSE(whole.isEmpty());
    DataSetRegistry none;
    for (qsizetype n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        try {
            const ReportTemplate t = readTemplate(whole.left(n));
            prepareReport(t, none, ReportSettings(), QDateTime::currentDateTime());
        } catch (const ReportError&) {
            // a cut inside an expression or before the root is an error, not a crash
        }
    }
}

TEST(TemplateReader, StrayAmpersandsAreKeptWithoutRescanningTheText) {
    // Looking for the ";" of each "&" as far as the end of the text would take minutes here.
    const QByteArray ampersands(1'000'000, '&');
    const QByteArray bytes =
        "<TfrxReport><TfrxReportPage><TfrxReportTitle Name=\"T\"><TfrxMemoView Name=\"M\" Text=\"" +
        ampersands + "&#60;&amp;; &lt\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
    const ReportTemplate t = readTemplate(bytes);
    ASSERT_EQ(t.Pages.size(), 1u);
    ASSERT_EQ(t.Pages[0].Bands.size(), 1u);
    ASSERT_EQ(t.Pages[0].Bands[0].Objects.size(), 1u);
    EXPECT_EQ(t.Pages[0].Bands[0].Objects[0].Text,
              QString::fromLatin1(ampersands) + QStringLiteral("<&; &lt"));
}

TEST(TemplateReader, AttributeSpellingsTheFormatAllows) {
    // Mixed flavour: texts are UTF-8, "Memo.Text" as much as "Text"; other attributes Windows-1252.
    const QByteArray mixed =
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport><TfrxReportPage>"
                   "<TfrxReportTitle Name=\"T\" Stretched=\"1\" Visible=\"0\">"
                   "<TfrxMemoView Name=\"A\" Memo.Text=\"A\xC3\xA7\xC3\xA3o\" "
                   "Font.Name=\"Fonte \x9F\" WordWrap=\"0\"/>"
                   "<TfrxMemoView Name=\"B\" Text=\"&#128512;&#x10FFFF;\"/>"
                   "</TfrxReportTitle></TfrxReportPage></TfrxReport>");
    // A's Memo.Text is expected as UTF-8 and its Font.Name byte as Windows-1252. B's numeric
    // references reach characters beyond 16 bits, up to U+10FFFF.
    const ReportTemplate t = readTemplate(mixed);
    ASSERT_EQ(t.Pages.size(), 1u);
    ASSERT_EQ(t.Pages[0].Bands.size(), 1u);
    const TemplateBand& band = t.Pages[0].Bands[0];
    // Stretched="1" and Visible="0" read as true and false.
    EXPECT_TRUE(band.Stretched);
    EXPECT_FALSE(band.Visible);
    const TemplateObject* a = objectNamed(band, "A");
    const TemplateObject* b = objectNamed(band, "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Text, QStringLiteral("Ação"));
    EXPECT_EQ(a->Font.Name.value_or(QString()), QStringLiteral("Fonte Ÿ"));
    EXPECT_FALSE(a->WordWrap);
    // fromUcs4 builds the surrogate pairs the reader must produce for the two numeric references.
    EXPECT_EQ(b->Text, QString::fromUcs4(U"\U0001F600\U0010FFFF"));

    // A header whose standalone is in single quotes still says the whole file is UTF-8.
    const ReportTemplate utf8 =
        readTemplate(QByteArray("<?xml version='1.0' encoding='utf-8' standalone='no'?><TfrxReport>"
                                "<TfrxReportPage Name=\"P\xC3\xA1gina\"/></TfrxReport>"));
    ASSERT_EQ(utf8.Pages.size(), 1u);
    EXPECT_EQ(utf8.Pages[0].Name, QStringLiteral("Página"));
}

TEST(TemplateReader, PageSizeOrientationAndBackgroundColour) {
    // Page A has no size or orientation attributes, and page B says poLandscape. M sets only
    // Color; N sets both Color and Fill.BackColor, and N's FillColor comes from Fill.BackColor,
    // 65280 rather than 255.
    const ReportTemplate t = readTemplate(QByteArray(
        "<TfrxReport><TfrxReportPage Name=\"A\"/><TfrxReportPage Name=\"B\" Orientation=\"poLandscape\">"
        "<TfrxReportTitle Name=\"T\"><TfrxMemoView Name=\"M\" Color=\"255\"/>"
        "<TfrxMemoView Name=\"N\" Color=\"255\" Fill.BackColor=\"65280\"/></TfrxReportTitle>"
        "</TfrxReportPage></TfrxReport>"));
    ASSERT_EQ(t.Pages.size(), 2u);
    EXPECT_DOUBLE_EQ(t.Pages[0].PaperWidth, 210) << "an absent size is A4";
    EXPECT_DOUBLE_EQ(t.Pages[0].PaperHeight, 297);
    EXPECT_FALSE(t.Pages[0].Landscape);
    EXPECT_TRUE(t.Pages[1].Landscape);
    ASSERT_EQ(t.Pages[1].Bands.size(), 1u);
    const TemplateObject* m = objectNamed(t.Pages[1].Bands[0], "M");
    const TemplateObject* n = objectNamed(t.Pages[1].Bands[0], "N");
    ASSERT_TRUE(m && n);
    EXPECT_EQ(m->FillColor, 255);
    EXPECT_EQ(n->FillColor, 65280);
}
