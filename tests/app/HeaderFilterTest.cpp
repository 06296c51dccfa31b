/*
 * Drives the invoice grid's column drop-down filters through real mouse and key events on a shown
 * main window, then compares what the grid's model shows with what the underlying table holds. The
 * fixture writes four invoice files into a temporary folder and imports them, so every test starts
 * from invoice numbers 30, 10, 20 and 9 in that table order. Helpers open a column's list by
 * clicking its header button, pick an entry, read a grid column or the table, and sample the
 * button's pixels to see whether a filter is marked. The tests expect picks, header text filters
 * and sorting to change the view while the table keeps its own rows and order.
 */
#include "AppTestSupport.h"
#include "app/AppStyle.h"
#include "app/DirectoryEdit.h"
#include "app/FilterHeader.h"
#include "app/HeaderFilterPopup.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceGrid.h"
#include "app/Principal.h"
#include "app/QtText.h"
#include "rtl/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using apptest::invoiceXml;
using apptest::ModalSeen;
using apptest::writeFile;
using namespace Qt::StringLiterals;

namespace {

// Column enum values turned into the int section and column indexes that the header and the models
// take.
constexpr int kNumero = static_cast<int>(app::Column::Numero);
constexpr int kValor = static_cast<int>(app::Column::Valor);
constexpr int kFantasia = static_cast<int>(app::Column::Fantasia);

// Sends a left press and then a release straight to the widget, with the global position derived
// from the local one, so the target's handlers run synchronously without a real pointer or event
// loop.
void click(QWidget* target, const QPoint& at) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

class HeaderFilter : public ::testing::Test {
protected:
    // Shows the window, then writes files a to d: three of series 1 with numbers 30, 10 and 20 and
    // one of series 2 with number 9. Only b carries the issuer "Outra Loja", and a and c share the
    // amount 10.50, so a single pick matches two rows.
    HeaderFilter() {
        window.show();
        const QDir folder(dir.path());
        writeFile(folder, QStringLiteral("a.xml"), invoiceXml({.nNF = 30, .vNF = QStringLiteral("10.50")}));
        writeFile(
            folder, QStringLiteral("b.xml"),
            invoiceXml({.nNF = 10, .vNF = QStringLiteral("2.00"), .xNome = QStringLiteral("Outra Loja")}));
        writeFile(folder, QStringLiteral("c.xml"), invoiceXml({.nNF = 20, .vNF = QStringLiteral("10.50")}));
        writeFile(folder, QStringLiteral("d.xml"),
                  invoiceXml({.serie = 2, .nNF = 9, .vNF = QStringLiteral("100.00")}));
        importFolder();
    }

    // Imports the way a user does, by typing the folder into the directory edit and clicking the
    // import button; tests call it again to reload after changing the files.
    void importFolder() {
        window.diredtPasta->setText(dir.path());
        window.AdvSmoothButton1->click();
    }

    app::InvoiceGrid& grid() const { return *window.cxGrid1; }
    app::FilterHeader& header() const { return grid().filterHeader(); }

    // Presses the column's drop-down button as a user would; the list it opened.
    app::HeaderFilterPopup* openPopup(int column) {
        // EXPECT rather than ASSERT because gtest's fatal assertions compile only in functions
        // returning void; a failed open returns null and the callers assert on that.
        const QRect button = header().filterButtonRect(column);
        EXPECT_FALSE(button.isEmpty());
        click(header().viewport(), button.center());
        app::HeaderFilterPopup* popup = grid().filterPopup();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(popup != nullptr && popup->isVisible());
        return popup;
    }
    // Reads every list entry in display order; a null popup gives an empty list, so a failed open
    // shows as a mismatch instead of a crash.
    static QStringList entries(const app::HeaderFilterPopup* popup) {
        QStringList texts;
        for (int row = 0; popup != nullptr && row < popup->list()->count(); ++row) {
            texts << popup->list()->item(row)->text();
        }
        return texts;
    }
    // Opens the column's drop-down and clicks the entry with the given text.
    void pick(int column, const QString& entry) {
        app::HeaderFilterPopup* popup = openPopup(column);
        ASSERT_NE(popup, nullptr);
        // Exact matching and a count of one keep a text such as "10,5" from also hitting a longer
        // entry; scrolling first puts the item's rect inside the viewport so the click lands on
        // it.
        const QList<QListWidgetItem*> found = popup->list()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        popup->list()->scrollToItem(found[0]);
        click(popup->list()->viewport(), popup->list()->visualItemRect(found[0]).center());
        // A pick is expected to close the list.
        EXPECT_FALSE(popup->isVisible());
    }

    // Reads through the grid's model, so the values follow its current sort and filters, unlike
    // tableNumbers, which reads the table in its stored order.
    QStringList gridColumn(int column) const {
        QStringList values;
        const QAbstractItemModel* shown = grid().model();
        for (int r = 0; r < shown->rowCount(); ++r) {
            values << shown->index(r, column).data().toString();
        }
        return values;
    }
    QStringList tableNumbers() const {
        QStringList numbers;
        for (int r = 0; r < window.tblNotasXML.RecordCount(); ++r) {
            numbers << QString::fromLatin1(window.tblNotasXML.Text(r, app::Column::Numero));
        }
        return numbers;
    }
    QString gapList() {
        // Presses the verify button and collects the dialogs it raises; only a single gap dialog
        // yields its text, anything else gives "?" so the comparison fails visibly.
        const std::vector<ModalSeen> seen = apptest::runThroughModals([this] { window.btnVerif->click(); });
        return seen.size() == 1 && seen[0].kind == ModalSeen::Kind::Gap ? seen[0].text : u"?"_s;
    }
    // The drop-down button is filled with the highlight only while its column is filtered.
    bool buttonHighlighted(int column) const {
        // The header viewport is grabbed again on each call, so the latest repaint is what gets
        // compared; the sample sits three pixels in from the button's top-left corner.
        const QRect button = header().filterButtonRect(column);
        const QImage picture = header().viewport()->grab().toImage();
        return picture.pixelColor(button.topLeft() + QPoint(3, 3)) == app::kActiveCaption;
    }

    // Fields are built in declaration order: the Brazilian settings take effect before the window
    // exists, so amounts show with a comma, and they outlive it.
    rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    QTemporaryDir dir;
    TfrmPrincipal window;
};

} // namespace

TEST_F(HeaderFilter, TheDropDownListsEachShownValueOnceInTheColumnsSortOrder) {
    struct Case {
        const char* name;
        int column;
        QStringList entries;
    };
    // Each value is listed once: a and c share 10,5, which appears a single time, and Serie's 1,
    // 1, 1, 2 becomes 1 and 2. Valor sorts by amount while showing the Brazilian form, 10.50
    // becoming "10,5".
    const Case cases[] = {
        // The number is text in the table, so it lists as the header sorts it.
        {"Numero", kNumero, {u"(Todos)"_s, u"10"_s, u"20"_s, u"30"_s, u"9"_s}},
        {"Valor as shown, by amount", kValor, {u"(Todos)"_s, u"2"_s, u"10,5"_s, u"100"_s}},
        {"Fantasia", kFantasia, {u"(Todos)"_s, u"Mercado Exemplo Ltda"_s, u"Outra Loja"_s}},
        {"Serie", static_cast<int>(app::Column::Serie), {u"(Todos)"_s, u"1"_s, u"2"_s}},
    };
    // Each case opens a list, checks it and closes it before the next, so only one drop-down is
    // open at a time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::HeaderFilterPopup* popup = openPopup(c.column);
        EXPECT_EQ(entries(popup), c.entries);
        EXPECT_EQ(popup->list()->currentRow(), 0) << "no filter yet";
        popup->close();
    }
}

TEST_F(HeaderFilter, PickingAValueFiltersTheViewButNotTheTable) {
    // Series 1 holds 10, 20 and 30, so the gaps are 11 to 19 and 21 to 29: 18 lines joined by 17
    // line breaks. Getting the same text after filtering shows the check reads the table, not the
    // view.
    const QString gaps = gapList();
    ASSERT_EQ(gaps.count(u'\n'), 17) << "11 to 29 but 20";

    // Picking 10,5 keeps a and c, shown as 30 and 20 in table order, while the table still lists
    // all four.
    pick(kValor, u"10,5"_s);
    EXPECT_EQ(grid().model()->rowCount(), 2);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s, u"20"_s}));
    EXPECT_TRUE(buttonHighlighted(kValor));
    EXPECT_FALSE(buttonHighlighted(kNumero));
    EXPECT_EQ(tableNumbers(), (QStringList{u"30"_s, u"10"_s, u"20"_s, u"9"_s}));
    EXPECT_EQ(gapList(), gaps);

    app::HeaderFilterPopup* popup = openPopup(kValor);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->list()->currentItem()->text(), u"10,5"_s) << "the filtered value is marked";
    EXPECT_EQ(entries(popup).size(), 4) << "the list still holds every value";
    // Escape goes to the list widget itself; it must close the popup without applying the marked
    // entry.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup->list(), &escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(grid().model()->rowCount(), 2) << "Escape leaves the filter as it was";

    pick(kValor, u"(Todos)"_s);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s, u"10"_s, u"20"_s, u"9"_s}));
    EXPECT_FALSE(buttonHighlighted(kValor));
}

TEST_F(HeaderFilter, TheOpenListTakesTheKeys) {
    // QPointer because the closed popup may be deleted, which the later check allows for.
    const QPointer<app::HeaderFilterPopup> popup = openPopup(kNumero);
    ASSERT_NE(popup, nullptr);
    // Through the window, as the platform delivers keys to an open drop-down.
    QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    // Lets queued events run before the popup and the grid are checked.
    QApplication::processEvents();
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"10"_s}));
}

TEST_F(HeaderFilter, EveryColumnsFiltersMustPass) {
    // Filters combine: Fantasia drops b (10), Valor then keeps 30 and 20, and the text "3" in
    // Numero leaves 30. Clearing Fantasia still leaves 30, and Valor 2 matches only b, whose
    // number 10 lacks "3", so nothing shows until the text is cleared.
    pick(kFantasia, u"Mercado Exemplo Ltda"_s);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s, u"20"_s, u"9"_s}));
    pick(kValor, u"10,5"_s);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s, u"20"_s}));
    // Setting the editor's text applies the text filter directly, with no key event.
    header().filterEditor(kNumero)->setText(u"3"_s);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s}));
    pick(kFantasia, u"(Todos)"_s);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"30"_s}));
    pick(kValor, u"2"_s);
    EXPECT_EQ(gridColumn(kNumero), QStringList()) << "10 has the value but not the text";
    header().filterEditor(kNumero)->clear();
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"10"_s}));
}

TEST_F(HeaderFilter, AFilterHidingTheRowUnderAnOpenEditorKeepsTheEdit) {
    struct Case {
        const char* name;
        std::function<void()> filter;
    };
    const Case cases[] = {
        {"a value picked from the drop-down", [this] { pick(kFantasia, u"Mercado Exemplo Ltda"_s); }},
        // As a text dropped into the filter row leaves the cell editor open.
        {"a text put into the filter row", [this] { header().filterEditor(kFantasia)->setText(u"merc"_s); }},
    };
    // Each case starts from the same state: the text filter is cleared and the import rerun, which
    // also drops a pick left by the previous case and restores number 10 from b.xml.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header().filterEditor(kFantasia)->clear();
        importFolder();
        // Row 1 is b, the "Outra Loja" invoice that both filters hide; typing "7" opens its cell
        // editor with that text.
        grid().setCurrentIndex(grid().model()->index(1, kNumero));
        QTest::keyClicks(&grid(), u"7"_s);
        const QList<QLineEdit*> editors = grid().viewport()->findChildren<QLineEdit*>();
        ASSERT_TRUE(std::any_of(editors.begin(), editors.end(), [](const QLineEdit* e) {
            return e->isVisible();
        })) << "the cell is being edited";
        c.filter();
        QApplication::processEvents();
        // The table keeps the edit, 10 becoming 7, while the grid hides the row; "merc" matching
        // "Mercado" means the text filter ignores case.
        EXPECT_EQ(tableNumbers().join(u',').toStdString(), "30,7,20,9");
        EXPECT_EQ(gridColumn(kNumero).join(u',').toStdString(), "30,20,9");
    }
}

TEST_F(HeaderFilter, TheTitleSortsAndTheButtonOnlyOpensTheList) {
    const QRect button = header().filterButtonRect(kNumero);
    // Five pixels into the Numero section at the button's height hits the title, not the button:
    // the first click sorts ascending, which as text gives 10, 20, 30, 9.
    click(header().viewport(), QPoint(header().sectionViewportPosition(kNumero) + 5, button.center().y()));
    EXPECT_EQ(header().sortIndicatorSection(), kNumero);
    EXPECT_EQ(header().sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(gridColumn(kNumero), (QStringList{u"10"_s, u"20"_s, u"30"_s, u"9"_s}));

    // Opening lists, first on another column and then on the sorted one, must leave the sort
    // section and order as they were, and sorting never reorders the table.
    app::HeaderFilterPopup* popup = openPopup(kValor);
    EXPECT_EQ(header().sortIndicatorSection(), kNumero);
    ASSERT_NE(popup, nullptr);
    popup->close();
    openPopup(kNumero)->close();
    EXPECT_EQ(header().sortIndicatorOrder(), Qt::AscendingOrder) << "the button does not reverse the sort";
    EXPECT_EQ(tableNumbers(), (QStringList{u"30"_s, u"10"_s, u"20"_s, u"9"_s}));
}

TEST_F(HeaderFilter, ANewImportClearsThePickedValues) {
    // Only b is "Outra Loja"; after b.xml is deleted and the folder imported again, the pick is
    // gone, three rows show and the list offers only the remaining issuer.
    pick(kFantasia, u"Outra Loja"_s);
    ASSERT_EQ(grid().model()->rowCount(), 1);
    QDir(dir.path()).remove(u"b.xml"_s);
    importFolder();
    EXPECT_EQ(grid().model()->rowCount(), 3);
    EXPECT_FALSE(buttonHighlighted(kFantasia));
    EXPECT_EQ(entries(openPopup(kFantasia)), (QStringList{u"(Todos)"_s, u"Mercado Exemplo Ltda"_s}));
}

// A filtered column and an open drop-down, painted together; UXML_SCREENSHOT names where to keep it.
TEST_F(HeaderFilter, PaintsTheFilteredHeaderAndTheOpenList) {
    // A descending number sort plus a Valor pick give a header showing both a sort indicator and a
    // highlighted button.
    grid().sortByColumn(kNumero, Qt::DescendingOrder);
    pick(kValor, u"10,5"_s);
    app::HeaderFilterPopup* popup = openPopup(kFantasia);
    ASSERT_NE(popup, nullptr);
    // The popup is grabbed separately and drawn onto the window's picture at its position mapped
    // from global to window coordinates, so one image holds both.
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    painter.end();
    EXPECT_TRUE(buttonHighlighted(kValor));
    // The picture is saved only when the variable is set, with a fixed suffix appended to its
    // value.
    if (const QByteArray path = qgetenv("UXML_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path) + QStringLiteral(".filtro.png")));
    }
}
