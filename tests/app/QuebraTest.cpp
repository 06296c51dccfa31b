/*
 * Tests the gap check of the main window by loading rows straight into its table and pressing the
 * check button, recording every modal window the check opens in order through
 * apptest::runThroughModals. The Gap fixture fills the table and the count box as an import leaves
 * them, under Brazilian format settings, and checkList expects exactly one gap window and returns
 * its list. The cases cover missing numbers listed once in ascending order, grid sorting and
 * filtering, error messages followed by an empty gap window, a list cut off at
 * TfrmQuebra::kMaxListed with a count of the rest, the closing and freeing of the window, the sort
 * routine and line wrapping.
 */
#include "AppTestSupport.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceGrid.h"
#include "app/Principal.h"
#include "app/QtText.h"
#include "app/Quebra_Sequencia.h"
#include "rtl/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

using apptest::ModalSeen;

namespace {

class Gap : public ::testing::Test {
protected:
    // The window is shown but not waited on. These tests click buttons or call handlers directly
    // and do not send keys to the focused widget.
    Gap() { window.show(); }

    // Rows as an import leaves them: numbers (and series) in load order, the count in its box.
    void loadRows(const std::vector<std::pair<int, const char16_t*>>& rows) {
        window.ds1.changeTable([&] {
            window.tblNotasXML.Clear();
            window.tblNotasXML.Open();
            // Each pair is series first, then number. The number is written as given, so text such
            // as "-2" or "1.003" reaches the table as it was typed.
            for (const auto& [serie, numero] : rows) {
                const int32_t r = window.tblNotasXML.Append();
                window.tblNotasXML.SetText(r, app::Column::Serie, app::toNative(QString::number(serie)));
                window.tblNotasXML.SetText(r, app::Column::Numero, numero);
            }
        });
        // The check reads the count from this box and not from the table. The "more counted than
        // the table holds" case sets it to 3 over two rows, and the check then reports
        // "RecordIndex out of range".
        window.edtNotas->setText(QString::number(rows.size()));
    }
    // Puts every row in series 1, for the tests where the series does not matter.
    void loadNumbers(std::initializer_list<const char16_t*> numbers) {
        std::vector<std::pair<int, const char16_t*>> rows;
        for (const char16_t* n : numbers) {
            rows.emplace_back(1, n);
        }
        loadRows(rows);
    }

    std::vector<ModalSeen> check() {
        // Clicks the button so that the window's own handler runs. Each modal window it opens is
        // closed and recorded in the order it appeared.
        return apptest::runThroughModals([this] { window.btnVerif->click(); });
    }
    // The list of the one gap window that opened, and no message.
    QString checkList() {
        const std::vector<ModalSeen> seen = check();
        EXPECT_EQ(seen.size(), 1u);
        // The size has already been checked, but returning early also covers a single window of
        // another kind. The empty string makes the caller's comparison fail too, instead of
        // reading a missing entry.
        if (seen.size() != 1 || seen[0].kind != ModalSeen::Kind::Gap) {
            ADD_FAILURE() << "no gap window alone";
            return {};
        }
        return seen[0].text;
    }

    rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    TfrmPrincipal window;
};

// Builds the expected list with one number per line and no trailing newline. For example,
// lines({2, 4}) gives "2\n4", and an empty list gives an empty string, as a window with no gap
// shows.
QString lines(std::initializer_list<int> numbers) {
    QStringList l;
    for (int n : numbers) {
        l << QString::number(n);
    }
    return l.join(u'\n');
}

} // namespace

// Traced cases: 5, 1, 3 gives 2 and 4. The repeat in 1, 2, 2, 4 gives 3 alone. Series 1 number 10
// and series 2 number 12 give 11. Under Brazilian settings "1.003" and "1.000,0" are read as 1003
// and 1000, which gives 1001 and 1002.
TEST_F(Gap, ListsEachMissingNumberOnceInAscendingOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char16_t*>> rows;
        QString list;
    };
    const Case cases[] = {
        {"unsorted load order", {{1, u"5"}, {1, u"1"}, {1, u"3"}}, lines({2, 4})},
        {"no gap", {{1, u"1"}, {1, u"2"}, {1, u"3"}}, QString()},
        {"one row", {{1, u"7"}}, QString()},
        {"repeated number", {{1, u"1"}, {1, u"2"}, {1, u"2"}, {1, u"4"}}, lines({3})},
        {"series ignored", {{1, u"10"}, {2, u"12"}}, lines({11})},
        {"negative numbers typed in", {{1, u"-2"}, {1, u"1"}}, lines({-1, 0})},
        {"whole numbers typed with separators", {{1, u"1.003"}, {1, u"1.000,0"}}, lines({1001, 1002})},
        {"no rows", {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadRows(c.rows);
        EXPECT_EQ(checkList(), c.list);
    }
}

// Sorting and filtering change only what the grid shows. With one row left visible, the list still
// runs over the whole table, giving 2, 3, 5, 7 and 8.
TEST_F(Gap, SortingOrFilteringTheGridChangesNothing) {
    loadNumbers({u"9", u"4", u"6", u"1"});
    const QString expected = lines({2, 3, 5, 7, 8});
    EXPECT_EQ(checkList(), expected);
    window.cxGrid1->sortByColumn(static_cast<int>(app::Column::Numero), Qt::DescendingOrder);
    EXPECT_EQ(checkList(), expected);
    window.cxGrid1->proxy().setColumnFilter(static_cast<int>(app::Column::Numero), QStringLiteral("9"));
    EXPECT_EQ(window.cxGrid1->model()->rowCount(), 1);
    EXPECT_EQ(checkList(), expected);
}

TEST_F(Gap, ErrorsAreShownAndTheWindowOpensEmpty) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    const Case cases[] = {
        {"before any import", [] {}, QStringLiteral("'' is not a valid integer value")},
        {"more counted than the table holds",
         [this] {
             loadNumbers({u"1", u"3"});
             window.edtNotas->setText(QStringLiteral("3"));
         },
         QStringLiteral("RecordIndex out of range")},
        {"a number typed as text",
         [this] {
             loadNumbers({u"1", u"3"});
             window.ds1.setData(window.ds1.index(1, static_cast<int>(app::Column::Numero)),
                                QStringLiteral("três"));
         },
         QStringLiteral("Could not convert variant of type (UnicodeString) into type (Integer)")},
        {"a number with a fraction typed in",
         [this] {
             loadNumbers({u"1", u"3"});
             window.ds1.setData(window.ds1.index(1, static_cast<int>(app::Column::Numero)),
                                QStringLiteral("2,5"));
         },
         QStringLiteral("Could not convert variant of type (UnicodeString) into type (Integer)")},
        {"an emptied number",
         [this] {
             loadNumbers({u"1", u"3"});
             window.ds1.setData(window.ds1.index(0, static_cast<int>(app::Column::Numero)), QString());
         },
         QStringLiteral("Could not convert variant of type (UnicodeString) into type (Integer)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case prepares its own state on top of the state left by the cases before it. The
        // check shows one message and then a gap window with an empty list.
        c.prepare();
        const std::vector<ModalSeen> seen = check();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].kind, ModalSeen::Kind::Message);
        EXPECT_EQ(seen[0].text, c.message);
        EXPECT_EQ(seen[1].kind, ModalSeen::Kind::Gap);
        EXPECT_EQ(seen[1].text, QString());
    }
}

TEST_F(Gap, ARowDeletedInTheGridFailsTheCheck) {
    loadNumbers({u"1", u"3", u"5"});
    window.cxGrid1->setCurrentIndex(window.cxGrid1->model()->index(1, 0));
    const std::vector<ModalSeen> cancelled =
        apptest::runThroughModals([this] { window.cxGrid1->deleteRecord(); }, QMessageBox::Cancel);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(window.tblNotasXML.RecordCount(), 3);

    apptest::runThroughModals([this] { window.cxGrid1->deleteRecord(); });
    EXPECT_EQ(window.tblNotasXML.RecordCount(), 2);
    const std::vector<ModalSeen> seen = check();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, QStringLiteral("RecordIndex out of range"));
}

TEST_F(Gap, AWideRangeIsListedUpToTheBound) {
    // The numbers 1 and 999999999 leave 999999997 missing. The list shows kMaxListed of them,
    // starting at 2, so entry kMaxListed-1 is 100001. One summary line follows: 999999997 - 100000
    // = 999899997 not listed.
    loadNumbers({u"999999999", u"1"});
    const QStringList list = checkList().split(u'\n');
    ASSERT_EQ(list.size(), TfrmQuebra::kMaxListed + 1);
    EXPECT_EQ(list.front(), QStringLiteral("2"));
    EXPECT_EQ(list[TfrmQuebra::kMaxListed - 1], QStringLiteral("100001"));
    EXPECT_EQ(list.back(), QStringLiteral("... e mais 999899997 não listadas"));
}

TEST_F(Gap, RepeatedNumbersDoNotChangeTheCountLeftOut) {
    // Repeating both ends leaves the set of missing numbers the same, so the summary count is
    // unchanged.
    loadNumbers({u"999999999", u"1", u"1", u"999999999"});
    const QStringList list = checkList().split(u'\n');
    ASSERT_EQ(list.size(), TfrmQuebra::kMaxListed + 1);
    EXPECT_EQ(list.back(), QStringLiteral("... e mais 999899997 não listadas"));
}

TEST_F(Gap, EscAndSairCloseAndEachCheckBuildsANewWindow) {
    loadNumbers({u"1", u"4"});
    EXPECT_EQ(checkList(), lines({2, 3}));
    loadNumbers({u"1", u"3"});
    // After 1 and 3 the list holds only 2. A window reused from the first check would still show
    // "2\n3".
    EXPECT_EQ(checkList(), lines({2})) << "a new window, not the first one's list";

    bool closedByEsc = false;
    // The zero-delay timer fires inside the modal loop that the check starts. Esc goes to the
    // list, which has the focus. If Esc did not close the window, closing it here still lets
    // btnVerifClick return.
    QTimer::singleShot(0, [&closedByEsc] {
        auto* gap = qobject_cast<TfrmQuebra*>(QApplication::activeModalWidget());
        ASSERT_NE(gap, nullptr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(gap->memQuebra, &esc);
        closedByEsc = !gap->isVisible();
        if (!closedByEsc) {
            gap->close();
        }
    });
    window.btnVerifClick();
    EXPECT_TRUE(closedByEsc);
}

// The program stays open all day: a gap window, which is never shown again once closed, must not keep its
// list (up to the bound's lines each time) in memory until exit.
TEST_F(Gap, AClosedGapWindowIsNotKept) {
    // This range reaches the bound on every check, so each window holds the longest list.
    loadNumbers({u"999999999", u"1"});
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    for (int check = 0; check < 3; ++check) {
        SCOPED_TRACE(check);
        EXPECT_EQ(checkList().count(u'\n'), TfrmQuebra::kMaxListed);
        // Pending events are processed so that a window scheduled for deletion is gone before the
        // child windows and top-level windows are counted.
        QApplication::processEvents();
        EXPECT_TRUE(window.findChildren<TfrmQuebra*>().isEmpty());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    }
}

// insertionSort(v, hi) sorts only indices 0 through hi. With hi = 1, {3, 2, 1} becomes {2, 3, 1},
// and with hi = 0 or -1 it is left as it is. The fixed seed 7 makes the 100000-value comparison
// with std::sort repeatable.
TEST(InsertionSort, SortsAscendingAndStableWithinTheGivenBound) {
    std::vector<int32_t> a{5, -1, 3, 3, 0};
    TfrmQuebra::insertionSort(a, 4);
    EXPECT_EQ(a, (std::vector<int32_t>{-1, 0, 3, 3, 5}));
    std::vector<int32_t> b{3, 2, 1};
    TfrmQuebra::insertionSort(b, 1);
    EXPECT_EQ(b, (std::vector<int32_t>{2, 3, 1})) << "only up to the highest index";
    TfrmQuebra::insertionSort(b, 0);
    TfrmQuebra::insertionSort(b, -1);
    EXPECT_EQ(b, (std::vector<int32_t>{2, 3, 1}));

    std::vector<int32_t> big(100000);
    std::mt19937 random(7);
    for (int32_t& v : big) {
        v = static_cast<int32_t>(random() % 1000000);
    }
    std::vector<int32_t> expected = big;
    std::sort(expected.begin(), expected.end());
    TfrmQuebra::insertionSort(big, static_cast<int32_t>(big.size()) - 1);
    EXPECT_EQ(big, expected);
}

// A line wider than the list wraps within it: the list has a vertical scroll bar only.
TEST_F(Gap, AWideLineWrapsWithinTheList) {
    struct Case {
        const char* name;
        std::function<void(TfrmQuebra&)> widen;
        QString lastLine;
    };
    const Case cases[] = {
        {"the count of numbers left out", [](TfrmQuebra&) {},
         QStringLiteral("... e mais 999899997 não listadas")},
        {"digits typed in", [](TfrmQuebra& gap) { gap.memQuebra->appendPlainText(QString(40, u'9')); },
         QString(40, u'9')},
    };
    loadNumbers({u"999999999", u"1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each gap window is built directly over the loaded table. Its last line is either the
        // summary line or 40 nines appended to it. Events are processed so that the layout has run
        // before the scroll bars and wrapped lines are checked.
        TfrmQuebra gap(window, &window);
        gap.show();
        c.widen(gap);
        QApplication::processEvents();
        ASSERT_EQ(gap.memQuebra->document()->lastBlock().text(), c.lastLine);
        EXPECT_TRUE(gap.memQuebra->verticalScrollBar()->isVisible());
        EXPECT_FALSE(gap.memQuebra->horizontalScrollBar()->isVisible());
        EXPECT_GT(gap.memQuebra->document()->lastBlock().layout()->lineCount(), 1);
        gap.close();
    }
}
