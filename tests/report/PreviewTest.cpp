/*
 * Tests for the report preview window and the functions behind it: the actions and navigation of
 * the preview, saving and reloading prepared reports, rendering pages to images, PDF export and
 * printing. ExampleReport loads and prepares the example template against a list dataset, and
 * SmallPages gives ten pages at a zoom where several are in sight at once. Modal dialogs are
 * handled by scheduling a QTimer::singleShot(0) callback before the action that opens them, so the
 * callback runs inside the dialog's own event loop and can inspect, fill or close it. PDF output
 * is checked by running the pdftotext and pdfinfo tools on the written file.
 */
#include "ReportTestSupport.h"

#include "report/Report.h"
#include "report/ReportOutput.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using reporttest::ListDataSet;

using namespace Qt::StringLiterals;

namespace {

// ds is declared before report, so it is built first and destroyed after the report that holds its
// address.
struct ExampleReport {
    ListDataSet ds;
    Report report;

    explicit ExampleReport(int rows) : ds(ListDataSet::withRows(rows)) {
        reporttest::app();
        // The dataset is registered under the name the template refers to before the template is
        // loaded, and preparing the report afterwards fills its pages from the rows.
        report.Settings() = BrazilianReportSettings();
        report.RegisterDataSet(QStringLiteral("frxDBDataset1"), &ds);
        report.LoadFromFile(QString::fromUtf8(UXML_EXAMPLES "/F000001.fr3"), false);
        report.PrepareReport();
    }
};

} // namespace

// Checks that each named action exists and that all are enabled except pbEdit. It also checks two
// shortcuts, the navigator widget, the single prepared page, the starting zoom and the text
// search. The example prints LOJA EXEMPLO, so finding "loja exemplo" shows that the search ignores
// case.
TEST(Preview, HasTheOriginalsButtons) {
    ExampleReport example(3);
    ReportPreview preview(&example.report);
    const char* const buttons[] = {"pbPrint",       "pbLoad",     "pbSave",    "pbExport",    "pbExportQuick",
                                   "pbZoom",        "pbFind",     "pbOutline", "pbPageSetup", "pbTools",
                                   "pbEdit",        "pbClose",    "zoomIn",    "zoomOut",     "zoomWholePage",
                                   "zoomPageWidth", "fullScreen", "findNext",  "firstPage",   "priorPage",
                                   "nextPage",      "lastPage"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        const auto* action = preview.findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_TRUE(action);
        // The name is compared as a std::string because comparing the raw const char* would
        // compare addresses.
        EXPECT_EQ(action->isEnabled(), std::string(name) != "pbEdit") << "there is no designer to edit in";
    }
    EXPECT_EQ(preview.findChild<QAction*>(QStringLiteral("pbPrint"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(preview.findChild<QAction*>(QStringLiteral("findNext"))->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(preview.findChild<QWidget*>(QStringLiteral("pbNavigator")));
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    EXPECT_TRUE(preview.findText(QStringLiteral("loja exemplo"), 0));
    EXPECT_FALSE(preview.findText(QStringLiteral("não está"), 0));
}

// ShowReport blocks in the modal preview, so the checks run from a timer callback inside its event
// loop. A failed ASSERT there only leaves the lambda, which is why seen is checked after
// ShowReport returns.
TEST(Preview, ShowReportPreparesAnewAndWaitsForTheModalMaximisedPreview) {
    ExampleReport example(2);
    // Rows are numbered from 101, so dropping the second row removes 102. Its absence from the
    // shown page proves that ShowReport prepared the report again instead of reusing the pages
    // prepared in the constructor.
    example.ds.rows.pop_back();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_TRUE(preview);
        seen = true;
        EXPECT_TRUE(preview->isModal());
        EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(preview->pageCount(), 1);
        EXPECT_FALSE(pageText(preview->shownReport().Pages[0]).contains(QStringLiteral("102")));
        preview->close();
    });
    example.report.ShowReport();
    EXPECT_TRUE(seen);
}

TEST(Preview, EmptyReportShowsNoPages) {
    reporttest::app();
    Report report;
    // The path does not exist, so nothing loads and preparing gives no pages.
    report.LoadFromFile(QStringLiteral("/nonexistent folder/F000001.fr3"), false);
    report.PrepareReport();
    ReportPreview preview(&report);
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_EQ(preview.currentPage(), 0);
    // With no pages, going to page 3 has nowhere to go and the current page stays 0.
    preview.goToPage(3);
    preview.setZoom(100);
    // 100 lies above the allowed range, so the zoom is clamped to its upper bound of 8.
    EXPECT_DOUBLE_EQ(preview.zoom(), 8.0) << "zoom stays within its range";
    EXPECT_FALSE(preview.findText(QStringLiteral("x"), 0));
}

TEST(Preview, EmptyReportsPageNumberStaysZeroWhateverIsTyped) {
    reporttest::app();
    ReportPreview preview(nullptr);
    preview.show();
    auto* box = preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
    ASSERT_TRUE(box);
    // Whether the typed number is in range, above it, or zero, the box returns to 0 after Return.
    for (const char* typed : {"1", "2", "0"}) {
        SCOPED_TRACE(typed);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->value(), 0) << "there is no page to stand on";
    }
}

TEST(Preview, SavedPreparedReportOpensAgainWithoutData) {
    ExampleReport example(2);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    savePreparedReport(example.report.Prepared(), buffer);
    // Writing left the buffer's position at its end, so it is rewound before reading back.
    buffer.seek(0);
    const PreparedReport loaded = loadPreparedReport(buffer);
    ASSERT_EQ(loaded.Pages.size(), 1u);
    EXPECT_EQ(pageText(loaded.Pages[0]), pageText(example.report.Prepared().Pages[0]));
    // 219.5 mm is the example template's sheet height; the test checks that it survives the round
    // trip.
    EXPECT_DOUBLE_EQ(loaded.Pages[0].PaperHeight, 219.5);

    QBuffer junk;
    junk.setData(QByteArrayLiteral("not a prepared report"));
    junk.open(QIODevice::ReadOnly);
    // Input that is not a prepared report makes the loader throw rather than return an empty
    // report.
    EXPECT_THROW(loadPreparedReport(junk), std::exception);
}

// Paints the only page into a white image of the page's pixel size, then looks for dark pixels
// where the title is drawn.
TEST(Preview, PageRendersToAnImage) {
    ExampleReport example(2);
    const PreparedReport& prepared = example.report.Prepared();
    ASSERT_EQ(prepared.Pages.size(), 1u);
    const QSizeF size = pageSizePixels(prepared.Pages[0]);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(prepared, 0, painter);
    painter.end();
    // The title line "RELATÓRIO DE VENDAS" starts 80 mm + margin in, 1 mm + margin down.
    int dark = 0;
    // With a 10 mm margin, the title's 80 mm across and 1 mm down put it at 90 mm and 11 mm. The
    // window spans 40 mm across and 5 mm down from there.
    for (int y = static_cast<int>(11 * kPixelsPerMm); y < static_cast<int>(16 * kPixelsPerMm); ++y)
        for (int x = static_cast<int>(90 * kPixelsPerMm); x < static_cast<int>(130 * kPixelsPerMm); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    // The margin stays blank.
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, 5), qRgb(255, 255, 255));
}

TEST(Preview, ExampleTemplateExportsToPdf) {
    ExampleReport example(3);
    const PreparedReport& prepared = example.report.Prepared();
    ASSERT_EQ(prepared.Pages.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    PdfExport().exportReport(prepared, pdf);

    QProcess pdftotext;
    // -layout keeps the report's columns on their lines, which the regular expression below relies
    // on, and "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected :
         {"RELATÓRIO DE VENDAS", "LOJA EXEMPLO LTDA", "Página: 0001", "101", "102", "103", "10,25", "20,25",
          "30,25", "Total de notas:", "Valor Total:", "R$ 60,75"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.toStdString();
    }
    // The \b stops a count such as 30 from matching where 3 is expected.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total de notas:\\s+3\\b"))))
        << text.toStdString();
}

// The export's author and subject are in the file's information as PDF readers show it, next to the
// program's name as its creator; the pages and their text stay readable.
TEST(Preview, PdfExportSetsItsAuthorAndSubject) {
    ExampleReport example(3);
    struct Case {
        const char* author;
        const char* subject;
    };
    // An ASCII pair, a pair with accented letters, parentheses and a backslash (which PDF strings
    // must escape), and an empty pair.
    const Case cases[] = {
        {"FastReport", "FastReport PDF export"},
        {"Padaria São João", "Relatório (mês) \\ ç"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author);
        PdfExport exporter;
        exporter.Author = QString::fromUtf8(c.author);
        exporter.Subject = QString::fromUtf8(c.subject);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
        exporter.exportReport(example.report.Prepared(), pdf);

        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(pdfinfo.waitForFinished(30000));
        EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        // Reads one field of pdfinfo's output. MultilineOption makes ^ and $ match at each line,
        // so the capture is the rest of the line after the colon and spaces. When the field is
        // missing the lambda returns an empty string, so the empty case passes whether the field
        // is blank or absent.
        const auto line = [&info](const QString& key) {
            const QRegularExpressionMatch m =
                QRegularExpression(u"^"_s + key + u":[ ]*(.*)$"_s, QRegularExpression::MultilineOption)
                    .match(info);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        EXPECT_EQ(line(u"Author"_s), QString::fromUtf8(c.author)) << info.toStdString();
        EXPECT_EQ(line(u"Subject"_s), QString::fromUtf8(c.subject));
        EXPECT_EQ(line(u"Creator"_s), u"Utilitário para XML"_s);
        EXPECT_EQ(line(u"Pages"_s), u"1"_s);

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(u"RELATÓRIO DE VENDAS"_s));
    }
}

// Three one-line pages marked PAGINA1 to PAGINA3 are printed to a PDF file. Since a PDF printer
// cannot make copies itself, printReport must repeat the pages.
TEST(Preview, PrintingMakesTheCopiesThePrinterCannotMake) {
    reporttest::app();
    PreparedReport report;
    for (int n = 1; n <= 3; ++n) {
        PreparedObject memo;
        memo.Rect = QRectF(0, 0, 200, 20);
        memo.Text = QStringLiteral("PAGINA%1").arg(n);
        report.Pages.emplace_back().Objects.push_back(memo);
    }
    struct Case {
        int copies;
        bool collate;
        int from, to;
        const char* pages;
    };
    // A from of 0 means no range is set and all pages print. For example, two uncollated copies
    // print each page twice before moving on, giving 112233, while three collated copies of pages
    // 2 to 3 give 232323.
    const Case cases[] = {{1, true, 0, 0, "123"},
                          {2, true, 0, 0, "123123"},
                          {2, false, 0, 0, "112233"},
                          {3, true, 2, 3, "232323"},
                          {2, false, 2, 2, "22"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(pdf);
        ASSERT_FALSE(printer.supportsMultipleCopies()) << "a PDF file makes no copies of its own";
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        printReport(report, printer);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        QString printed;
        // pdftotext ends each page with a form feed. The character right after "PAGINA" is each
        // printed page's number, and these are joined in order.
        for (const QString& page : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f'))
            if (const qsizetype at = page.indexOf(QStringLiteral("PAGINA")); at >= 0)
                printed += page.at(at + 6);
        EXPECT_EQ(printed.toStdString(), std::string(c.pages));
    }
}

// For each case the page setup dialog is answered from a timer callback: it must show the custom
// entry, optionally switch to the second orientation, and is then accepted.
TEST(Preview, PageSetupKeepsACustomSheetAndTurnsIt) {
    // The example's sheet, 215.9 x 219.5 mm, is no standard size.
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn);
        ExampleReport example(2);
        ReportPreview preview(&example.report);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog && dialog != &preview);
            seen = true;
            auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
            ASSERT_TRUE(paper);
            EXPECT_EQ(paper->currentIndex(), 0) << "a custom sheet";
            if (turn) {
                auto* orientation = dialog->findChild<QComboBox*>(QStringLiteral("orientation"));
                ASSERT_TRUE(orientation);
                orientation->setCurrentIndex(1);
            }
            dialog->accept();
        });
        preview.findChild<QAction*>(QStringLiteral("pbPageSetup"))->trigger();
        ASSERT_TRUE(seen);
        ASSERT_GE(preview.pageCount(), 1);
        const PreparedPage& page = preview.shownReport().Pages[0];
        // Turning the sheet swaps its sides, so 215.9 x 219.5 becomes 219.5 x 215.9, while the 10
        // mm margins stay as they were.
        EXPECT_DOUBLE_EQ(page.PaperWidth, turn ? 219.5 : 215.9);
        EXPECT_DOUBLE_EQ(page.PaperHeight, turn ? 215.9 : 219.5);
        EXPECT_EQ(page.Landscape, turn);
        EXPECT_DOUBLE_EQ(page.LeftMargin, 10);
        EXPECT_DOUBLE_EQ(page.TopMargin, 10);
        EXPECT_DOUBLE_EQ(page.RightMargin, 10);
        EXPECT_DOUBLE_EQ(page.BottomMargin, 10);
    }
}

TEST(Preview, PdfExportOverwritesWithoutAsking) {
    ExampleReport example(1);
    ReportPreview preview(&example.report);
    // Both the quick export and the PDF export open a file dialog that must not ask before
    // overwriting. Rejecting the dialog leaves nothing written.
    for (const char* button : {"pbExportQuick", "exportPdf"}) {
        SCOPED_TRACE(button);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            seen = true;
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            dialog->reject();
        });
        preview.findChild<QAction*>(QString::fromLatin1(button))->trigger();
        EXPECT_TRUE(seen);
    }
}

TEST(Preview, EveryPageOfALongReportIsReachable) {
    reporttest::app();
    // Far taller, at the largest zoom, than a widget may be; the tall sheets beyond what 32 bits count.
    for (const auto& [count, sheet] : {std::pair{3000, 297.0}, std::pair{8000, 10000.0}}) {
        SCOPED_TRACE(count);
        PreparedReport many;
        many.Pages.resize(static_cast<size_t>(count));
        for (PreparedPage& p : many.Pages)
            p.PaperHeight = sheet;
        PreparedObject memo;
        memo.Rect = QRectF(0, 0, 300, 20);
        memo.Text = QStringLiteral("ULTIMA");
        many.Pages.back().Objects.push_back(memo);
        QTemporaryDir dir;
        ReportPreview preview(nullptr);
        preview.resize(800, 600);
        preview.show();
        ASSERT_TRUE(reporttest::openPages(preview, many, dir.filePath(QStringLiteral("muitas.rpp"))));
        const int last = count - 1;
        for (double zoom : {1.0, 8.0}) {
            SCOPED_TRACE(zoom);
            preview.setZoom(zoom);
            QApplication::processEvents();
            preview.goToPage(last);
            QApplication::processEvents();
            EXPECT_EQ(preview.currentPage(), last);
            preview.goToPage(last / 2);
            EXPECT_EQ(preview.currentPage(), last / 2);
            // The search is given lowercase text and starts from page 0, and finding the match
            // must move the navigator from the middle page to the last.
            EXPECT_TRUE(preview.findText(QStringLiteral("ultima"), 0));
            EXPECT_EQ(preview.currentPage(), last);
        }
        // Only the 3000-page case checks the painting of the page in sight.
        if (count != 3000)
            continue;
        // The page in sight is painted.
        auto* pages = preview.findChild<QAbstractScrollArea*>(QStringLiteral("pages"));
        ASSERT_TRUE(pages);
        preview.setZoom(1.0);
        preview.goToPage(last);
        const QImage shot = pages->viewport()->grab().toImage();
        int dark = 0, white = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 100;
                white += shot.pixel(x, y) == qRgb(255, 255, 255);
            }
        // The grabbed view must be more than a quarter pure white, from the page, and hold more
        // than 20 dark pixels, from the text.
        EXPECT_GT(white, shot.width() * shot.height() / 4);
        EXPECT_GT(dark, 20);
    }
}

TEST(Preview, OutlineThumbnailsFitTheirBox) {
    reporttest::app();
    struct Sheet {
        double width, height;
    };
    // A sheet as narrow and as tall as a template may have; a wide one; the example's.
    for (const Sheet sheet : {Sheet{1, 10000}, Sheet{10000, 1}, Sheet{215.9, 219.5}}) {
        SCOPED_TRACE(sheet.height);
        PreparedReport r;
        r.Pages.resize(20);
        for (PreparedPage& p : r.Pages) {
            p.PaperWidth = sheet.width;
            p.PaperHeight = sheet.height;
            p.LeftMargin = p.RightMargin = p.TopMargin = p.BottomMargin = 0;
        }
        QTemporaryDir dir;
        ReportPreview preview(nullptr);
        ASSERT_TRUE(reporttest::openPages(preview, r, dir.filePath(QStringLiteral("estreitas.rpp"))));
        preview.findChild<QAction*>(QStringLiteral("pbOutline"))->trigger();
        auto* outline = preview.findChild<QListWidget*>(QStringLiteral("outline"));
        ASSERT_TRUE(outline);
        ASSERT_EQ(outline->count(), 20);
        for (int i = 0; i < outline->count(); ++i) {
            // Each icon must have exactly one size, fit inside the list's icon box, and have a
            // longer side of at least 119 pixels. That way even the extreme sheets are scaled down
            // to fit without shrinking to nothing.
            const QList<QSize> sizes = outline->item(i)->icon().availableSizes();
            ASSERT_EQ(sizes.size(), 1);
            EXPECT_LE(sizes[0].width(), outline->iconSize().width());
            EXPECT_LE(sizes[0].height(), outline->iconSize().height());
            EXPECT_GE(std::max(sizes[0].width(), sizes[0].height()), 119);
        }
    }
}

// Resident memory of the process in bytes, as the system counts it.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

TEST(Preview, OutlineOfALongReportPaintsOnlyTheThumbnailsInSight) {
    // Painted up front, the thumbnails of twenty thousand pages held over a gigabyte of images.
    reporttest::app();
    constexpr int kPages = 20000;
    PreparedReport r;
    r.Pages.resize(kPages);
    // Every page holds a filled black box at its top left, so any painted thumbnail has a known
    // dark area.
    for (PreparedPage& p : r.Pages) {
        PreparedObject box;
        box.Kind = ObjectKind::Shape;
        box.Rect = QRectF(0, 0, 300, 400);
        box.Filled = true;
        box.Fill = qRgb(0, 0, 0);
        p.Objects.push_back(box);
    }
    QTemporaryDir dir;
    ReportPreview preview(nullptr);
    ASSERT_TRUE(reporttest::openPages(preview, r, dir.filePath(QStringLiteral("longo.rpp"))));
    preview.show();
    QCoreApplication::processEvents();
    const qint64 before = residentBytes();
    preview.findChild<QAction*>(QStringLiteral("pbOutline"))->trigger();
    QCoreApplication::processEvents();
    // The growth in resident memory from opening the outline must stay under 200 MiB, which
    // painting every thumbnail up front would exceed.
    EXPECT_LT(residentBytes() - before, qint64{200} * 1024 * 1024);
    auto* outline = preview.findChild<QListWidget*>(QStringLiteral("outline"));
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->count(), kPages);
    // A thumbnail asked for shows its page: the dark box near its top left corner, white elsewhere.
    for (const int n : {0, kPages - 1}) {
        SCOPED_TRACE(n);
        // Asking the icon for a pixmap makes it paint on demand; the first and last entries both
        // have to be drawn correctly.
        const QImage thumbnail = outline->item(n)->icon().pixmap(outline->iconSize()).toImage();
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_LT(qGray(thumbnail.pixel(20, 20)), 100);
        EXPECT_EQ(thumbnail.pixel(thumbnail.width() - 2, thumbnail.height() - 2), qRgb(255, 255, 255));
    }
}

TEST(Preview, EachThumbnailShowsItsOwnPage) {
    // Only the third of four pages holds the dark box: its thumbnail alone shows it.
    reporttest::app();
    constexpr int kPages = 4, kMarked = 2;
    PreparedReport r;
    r.Pages.resize(kPages);
    PreparedObject box;
    box.Kind = ObjectKind::Shape;
    box.Rect = QRectF(0, 0, 300, 400);
    box.Filled = true;
    box.Fill = qRgb(0, 0, 0);
    r.Pages[kMarked].Objects.push_back(box);
    QTemporaryDir dir;
    ReportPreview preview(nullptr);
    ASSERT_TRUE(reporttest::openPages(preview, r, dir.filePath(QStringLiteral("marcada.rpp"))));
    preview.findChild<QAction*>(QStringLiteral("pbOutline"))->trigger();
    auto* outline = preview.findChild<QListWidget*>(QStringLiteral("outline"));
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->count(), kPages);
    // Asked for smaller than its box, a thumbnail shows the whole page smaller: the box covers its top left
    // part alone.
    for (const QSize size : {outline->iconSize(), outline->iconSize() / 2}) {
        for (int n = 0; n < kPages; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "page " << n << " at " << size.width() << "x" << size.height());
            const QImage thumbnail = outline->item(n)->icon().pixmap(size).toImage();
            ASSERT_FALSE(thumbnail.isNull());
            // The point one fifth across and down lies inside the box's corner and must be dark
            // only on the marked page. The point three fifths across and down must be white on
            // every page.
            EXPECT_EQ(qGray(thumbnail.pixel(thumbnail.width() / 5, thumbnail.height() / 5)) < 100,
                      n == kMarked);
            EXPECT_EQ(thumbnail.pixel(thumbnail.width() * 3 / 5, thumbnail.height() * 3 / 5),
                      qRgb(255, 255, 255));
        }
    }
}

// Each case first writes "antes" into an existing file and then saves over it through the save
// dialog. A PDF must replace the file without asking, while a prepared report must ask and is
// answered Yes.
TEST(Preview, SavingAsPdfReplacesAFileWithoutAskingAndAPreparedReportAsks) {
    ExampleReport example(1);
    ReportPreview preview(&example.report);
    struct Case {
        const char* filter;
        const char* name;
        bool asks;
    };
    const Case cases[] = {{"Arquivo PDF (*.pdf)", "existente.pdf", false},
                          {"Relatório preparado (*.rpp)", "existente.rpp", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antes");
        }
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->selectNameFilter(QString::fromUtf8(c.filter));
            dialog->selectFile(path);
            // This callback is queued before the dialog is accepted, so it runs in the
            // confirmation box's event loop if one opens. When no box opens, it finds no message
            // box and does nothing.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(QMessageBox::Yes)->click();
                }
            });
            static_cast<QDialog*>(dialog)->accept();
        });
        preview.findChild<QAction*>(QStringLiteral("pbSave"))->trigger();
        EXPECT_EQ(asked, c.asks);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Either way, the file must have been replaced.
        EXPECT_NE(f.readAll(), QByteArrayLiteral("antes"));
    }
}

namespace {

// Ten tall pages at a zoom that shows about two at once: the view cannot scroll the last ones to its top.
struct SmallPages {
    QApplication& app = reporttest::app();
    ReportPreview preview{nullptr};
    QTemporaryDir dir;

    // Only the last page holds lastText. At a quarter zoom several pages are in sight, so the view
    // cannot scroll the last pages to its top.
    explicit SmallPages(const QString& lastText) {
        PreparedReport r;
        r.Pages.resize(10);
        PreparedObject memo;
        memo.Rect = QRectF(0, 0, 300, 20);
        memo.Text = lastText;
        r.Pages.back().Objects.push_back(memo);
        preview.resize(800, 600);
        preview.show();
        reporttest::openPages(preview, r, dir.filePath(QStringLiteral("dez.rpp")));
        preview.setZoom(0.25);
        QApplication::processEvents();
    }
    QSpinBox* box() { return preview.findChild<QSpinBox*>(QStringLiteral("pageNumber")); }
    void trigger(const char* name) { preview.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
};

} // namespace

// Each case reaches the last page by a different route: the last page button, pressing next twelve
// times past the end, typing 10 into the box (which counts from one), and searching for the text
// on the last page.
TEST(Preview, TheNavigatorReachesTheLastPageWhenSeveralAreInSight) {
    struct Case {
        const char* how;
        std::function<void(SmallPages&)> act;
    };
    const Case cases[] = {
        {"last", [](SmallPages& s) { s.trigger("lastPage"); }},
        {"next, again and again",
         [](SmallPages& s) {
             for (int i = 0; i < 12; ++i)
                 s.trigger("nextPage");
         }},
        {"the number typed into the box",
         [](SmallPages& s) {
             s.box()->setFocus();
             s.box()->selectAll();
             QTest::keyClicks(s.box(), QStringLiteral("10"));
             QTest::keyClick(s.box(), Qt::Key_Return);
         }},
        {"the text found", [](SmallPages& s) { EXPECT_TRUE(s.preview.findText(QStringLiteral("fim"), 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SmallPages s(QStringLiteral("FIM"));
        c.act(s);
        QApplication::processEvents();
        EXPECT_EQ(s.preview.currentPage(), 9);
        EXPECT_EQ(s.box()->value(), 10);
        // Next on the last page keeps the box at 10, and prior then steps back to 9.
        s.trigger("nextPage");
        EXPECT_EQ(s.box()->value(), 10);
        s.trigger("priorPage");
        EXPECT_EQ(s.box()->value(), 9);
        // Scrolled by hand, the navigator follows the page at the top of the view again.
        s.preview.findChild<QAbstractScrollArea*>(QStringLiteral("pages"))->verticalScrollBar()->setValue(0);
        EXPECT_EQ(s.box()->value(), 1);
    }
}

TEST(Preview, FindNextPastTheLastMatchSaysSo) {
    SmallPages s(QStringLiteral("FIM"));
    QStringList said;
    QTimer answer;
    // Every 10 ms, the timer answers whichever modal window is open. A find dialog gets "fim" and
    // is accepted; a message box has its text recorded and is closed.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            said << box->text();
            box->accept();
        } else if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
            ask->setTextValue(QStringLiteral("fim"));
            ask->accept();
        }
    });
    answer.start(10);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.preview));
    // Ctrl+F asks for the text and goes to its only match, which is on page 10.
    QTest::keyClick(&s.preview, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(s.box()->value(), 10);
    for (int press = 0; press < 2; ++press) {
        // Keys go to the active window, so the preview is activated again before each F3 press.
        s.preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.preview));
        QTest::keyClick(&s.preview, Qt::Key_F3);
        EXPECT_EQ(s.box()->value(), 10);
    }
    // Each F3 press past the last match must say so, once per press, and must leave the box at 10.
    EXPECT_EQ(said.join(u'|').toStdString(), "Texto não encontrado.|Texto não encontrado.");
}

// The view pulled up to its new bottom by a taller window still shows the page gone to.
TEST(Preview, TheNavigatorStaysOnTheLastPageWhenTheViewChanges) {
    struct Case {
        const char* how;
        std::function<void(SmallPages&)> act;
    };
    // Each case changes the size of the view, whether by the window, full screen, the outline
    // panel or the zoom. After any of them the navigator must still stand on the last page.
    const Case cases[] = {
        {"a taller window", [](SmallPages& s) { s.preview.resize(800, 700); }},
        {"full screen", [](SmallPages& s) { s.trigger("fullScreen"); }},
        {"the outline shown",
         [](SmallPages& s) { s.preview.findChild<QAction*>(QStringLiteral("pbOutline"))->setChecked(true); }},
        {"zoomed out", [](SmallPages& s) { s.trigger("zoomOut"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SmallPages s(QStringLiteral("FIM"));
        s.trigger("lastPage");
        QApplication::processEvents();
        ASSERT_EQ(s.box()->value(), 10);
        c.act(s);
        QApplication::processEvents();
        EXPECT_EQ(s.preview.currentPage(), 9);
        EXPECT_EQ(s.box()->value(), 10);
        s.trigger("priorPage");
        EXPECT_EQ(s.box()->value(), 9);
    }
}

// Each page of an export keeps its own sheet and its own text, in order, and a range exports only its pages.
TEST(Preview, PdfPagesKeepTheirOwnSheetsAndRanges) {
    reporttest::app();
    struct Sheet {
        double width, height;
        const char* size; // as the PDF reader prints it, in points
    };
    // Sizes are in points, at 72 per inch. For example, 210 mm x 72 / 25.4 is 595.3, which pdfinfo
    // prints as 595, and 215.9 x 219.5 mm gives 612 x 622.
    const Sheet sheets[] = {{210, 297, "595 x 842"}, {297, 210, "842 x 595"}, {215.9, 219.5, "612 x 622"}};
    PreparedReport report;
    for (int n = 0; n < 3; ++n) {
        PreparedPage& p = report.Pages.emplace_back();
        p.PaperWidth = sheets[n].width;
        p.PaperHeight = sheets[n].height;
        PreparedObject memo;
        memo.Rect = QRectF(0, 0, 200, 20);
        memo.Text = QStringLiteral("FOLHA%1").arg(n + 1);
        p.Objects.push_back(memo);
    }
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("folhas.pdf"));
    PdfExport().exportReport(report, whole);
    // -f and -l make pdfinfo print a separate size line for each of pages 1 to 3.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("3"), whole});
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page +%1 size: +([0-9.]+ x [0-9.]+) pts").arg(n + 1))
                .match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_EQ(m.captured(1).toStdString(), sheets[n].size);
    }
    // Joins the digit after "FOLHA" on each form-feed-separated page, in the order of the pages in
    // the file.
    const auto printed = [&run](const QString& pdf) {
        QString pages;
        for (const QString& page : run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(u'\f'))
            if (const qsizetype at = page.indexOf(QStringLiteral("FOLHA")); at >= 0)
                pages += page.at(at + 5);
        return pages.toStdString();
    };
    EXPECT_EQ(printed(whole), "123");
    struct Range {
        int from, to;
        const char* pages;
        const char* firstSize;
    };
    // Page numbers count from one. A from of 0 starts at the first page and a to of 0 runs to the
    // last. A to beyond the last page stops at the last, so 2 to 9 gives "23".
    for (const Range& r : {Range{2, 3, "23", "842 x 595"}, Range{0, 2, "12", "595 x 842"},
                           Range{3, 0, "3", "612 x 622"}, Range{2, 9, "23", "842 x 595"}}) {
        SCOPED_TRACE(r.pages);
        const QString part = dir.filePath(QStringLiteral("parte%1%2.pdf").arg(r.from).arg(r.to));
        {
            QPdfWriter writer(part);
            renderPages(report, writer, r.from, r.to);
        }
        EXPECT_EQ(printed(part), r.pages);
        const QString partInfo = run(QStringLiteral("pdfinfo"), {part});
        // The expected page count is the number of digits in the expected pages string.
        EXPECT_TRUE(
            partInfo.contains(QRegularExpression(QStringLiteral("Pages: +%1\\n").arg(qstrlen(r.pages)))))
            << partInfo.toStdString();
        EXPECT_TRUE(partInfo.contains(
            QRegularExpression(QStringLiteral("Page size: +%1 pts").arg(QString::fromLatin1(r.firstSize)))))
            << partInfo.toStdString();
    }
}

// The author and subject are added as a well-formed update at the file's end, which strict readers accept
// too: its cross-reference entry is exactly 20 bytes and points at the new information, and its trailer
// counts the new object, names it, links back to the writer's own cross-reference and keeps the writer's
// other entries (the catalog, and the file's identifier where the writer gives one).
TEST(Preview, PdfInformationUpdateIsWellFormed) {
    ExampleReport example(1);
    PdfExport exporter;
    exporter.Author = QStringLiteral("Autor");
    exporter.Subject = QStringLiteral("Assunto");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("relatorio.pdf"));
    exporter.exportReport(example.report.Prepared(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The captures are, in order: 1 the writer's startxref offset; 2 the new object's number; 3
    // the start of the xref subsection; 4 its ten-digit offset; 5 /Size; 6 the /Info object; 7 the
    // other entries carried over; 8 /Prev; and 9 the final startxref.
    const QRegularExpression tail(QStringLiteral(
        "\\nstartxref\\n(\\d+) ?\\n%%EOF\\n(\\d+) 0 obj\\n<<\\n[\\s\\S]*?\\n>>\\nendobj\\nxref\\n(\\d+) 1\\n"
        "(\\d{10}) 00000 n \\ntrailer\\n<<\\n/Size (\\d+)\\n/Info (\\d+) 0 R\\n((?:/[^\\n]*\\n)*?)/Prev "
        "(\\d+)\\n>>\\n"
        "startxref\\n(\\d+)\\n%%EOF\\n$"));
    // Latin-1 maps each byte to one character, so the file's binary streams pass through
    // unchanged.
    const QRegularExpressionMatch m = tail.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch()) << pdf.right(400).toStdString();
    // The writer's trailer is the file's first one, because the appended update comes after it.
    const qsizetype writerTrailer = pdf.indexOf("\ntrailer\n<<\n");
    ASSERT_GE(writerTrailer, 0);
    QString writerEntries;
    const QByteArray writerDictionary =
        pdf.mid(writerTrailer, pdf.indexOf("\n>>", writerTrailer) - writerTrailer);
    // Every entry of the writer's trailer except /Size and /Info must reappear, in the same order,
    // in the update's trailer.
    for (const QByteArray& entry : writerDictionary.split('\n'))
        if (entry.startsWith('/') && !entry.startsWith("/Size") && !entry.startsWith("/Info"))
            writerEntries += QString::fromLatin1(entry) + u'\n';
    EXPECT_TRUE(writerEntries.contains(u"/Root "_s));
    EXPECT_EQ(m.captured(7).toStdString(), writerEntries.toStdString());
    const QString object = m.captured(2);
    EXPECT_EQ(m.captured(3), object);
    EXPECT_EQ(m.captured(6), object);
    // /Size counts objects from 0, so it is one more than the new object's number.
    EXPECT_EQ(m.captured(5).toLongLong(), object.toLongLong() + 1);
    EXPECT_EQ(m.captured(8), m.captured(1)) << "linked to the writer's cross-reference";
    // Each offset is checked against the bytes found there. The writer's startxref points at its
    // xref table, the entry points at the new object, and the final startxref points at the new
    // xref section.
    EXPECT_TRUE(pdf.mid(m.captured(1).toLongLong()).startsWith("xref\n"));
    EXPECT_TRUE(pdf.mid(m.captured(4).toLongLong()).startsWith((object + u" 0 obj\n"_s).toLatin1()));
    EXPECT_TRUE(pdf.mid(m.captured(9).toLongLong()).startsWith("xref\n" + object.toLatin1() + " 1\n"));
}

// The navigator's buttons and the outline's entries go to their own page, and stepping past the last page
// leaves the view where it is.
TEST(Preview, TheNavigatorAndTheOutlineGoToTheirPage) {
    struct Case {
        const char* how;
        std::function<void(SmallPages&)> act;
        int page;
    };
    // From page 4 at zoom 1: first goes to 0, prior to 3, next to 5, and outline row 2 to page 2.
    const Case cases[] = {
        {"first", [](SmallPages& s) { s.trigger("firstPage"); }, 0},
        {"prior", [](SmallPages& s) { s.trigger("priorPage"); }, 3},
        {"next", [](SmallPages& s) { s.trigger("nextPage"); }, 5},
        {"an outline entry",
         [](SmallPages& s) {
             s.preview.findChild<QAction*>(QStringLiteral("pbOutline"))->setChecked(true);
             s.preview.findChild<QListWidget*>(QStringLiteral("outline"))->setCurrentRow(2);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SmallPages s(QStringLiteral("FIM"));
        s.preview.setZoom(1.0);
        s.preview.goToPage(4);
        QApplication::processEvents();
        c.act(s);
        QApplication::processEvents();
        EXPECT_EQ(s.preview.currentPage(), c.page);
        EXPECT_EQ(s.box()->value(), c.page + 1);
    }
    // Pressing next on the last page must change neither the scroll position nor the page number.
    SmallPages s(QStringLiteral("FIM"));
    s.preview.setZoom(1.0);
    s.trigger("lastPage");
    QApplication::processEvents();
    QScrollBar* bar = s.preview.findChild<QAbstractScrollArea*>(QStringLiteral("pages"))->verticalScrollBar();
    const int atLast = bar->value();
    ASSERT_GT(atLast, 0);
    s.trigger("nextPage");
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), atLast);
    EXPECT_EQ(s.box()->value(), 10);
}
