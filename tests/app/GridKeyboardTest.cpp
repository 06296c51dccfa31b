#include "AppTestSupport.h"
#include "app/FilterHeader.h"
#include "app/InvoiceGrid.h"
#include "app/Principal.h"
#include "rtl/FormatSettings.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

enum class Target { Grid, FilterRow };

// The numbers in table order, joined by ",".
std::string tableNumbers(const TfrmPrincipal& window) {
    std::string numbers;
    for (int r = 0; r < window.tblNotasXML.RecordCount(); ++r) {
        numbers += (r > 0 ? "," : "") + std::string(window.tblNotasXML.Text(r, app::Column::Numero));
    }
    return numbers;
}

// Qt's complaints about model indexes, which tell of a model whose bookkeeping went wrong.
QStringList indexWarnings;

void keepIndexWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(u"index"_s, Qt::CaseInsensitive)) {
        indexWarnings << message;
    }
}

// Another window takes the activation, so a cell editor opened after it never has the focus and nothing
// settles it when a confirmation shows: Insert and Ctrl+Delete themselves have to.
void activateAnother(QWidget& window, QWidget& other) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
}

// The numbers as the grid shows them, joined by ",".
std::string gridNumbers(const app::InvoiceGrid& grid) {
    std::string numbers;
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        numbers +=
            (r > 0 ? "," : "") +
            grid.model()->index(r, static_cast<int>(app::Column::Numero)).data().toString().toStdString();
    }
    return numbers;
}

} // namespace

// Keys pressed on the grid's current record "10"; a deletion is confirmed.
TEST(GridKeyboard, InsertAndCtrlDeleteActOnTheCurrentRecord) {
    struct Case {
        const char* name;
        Target target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* numbers;
    };
    const Case cases[] = {
        {"Insert", Target::Grid, Qt::Key_Insert, Qt::NoModifier, "30,,10,20"},
        {"Insert of the keypad", Target::Grid, Qt::Key_Insert, Qt::KeypadModifier, "30,,10,20"},
        {"Ctrl+Delete", Target::Grid, Qt::Key_Delete, Qt::ControlModifier, "30,20"},
        {"Ctrl+Delete of the keypad", Target::Grid, Qt::Key_Delete, Qt::ControlModifier | Qt::KeypadModifier,
         "30,20"},
        {"Delete alone", Target::Grid, Qt::Key_Delete, Qt::NoModifier, "30,10,20"},
        // Typed into the filter row, the keys belong to the filter, never to the records.
        {"Insert in the filter row", Target::FilterRow, Qt::Key_Insert, Qt::NoModifier, "30,10,20"},
    };
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmPrincipal window;
        window.show();
        window.ds1.changeTable([&] {
            window.tblNotasXML.Open();
            for (const char16_t* numero : {u"30", u"10", u"20"}) {
                window.tblNotasXML.SetText(window.tblNotasXML.Append(), app::Column::Numero, numero);
            }
        });
        app::InvoiceGrid* grid = window.cxGrid1;
        grid->setCurrentIndex(grid->model()->index(1, static_cast<int>(app::Column::Numero)));
        QWidget* target = c.target == Target::Grid
                              ? static_cast<QWidget*>(grid)
                              : grid->filterHeader().filterEditor(static_cast<int>(app::Column::Fantasia));
        apptest::runThroughModals([&] { QTest::keyClick(target, c.key, c.modifiers); });
        EXPECT_EQ(tableNumbers(window), c.numbers);
    }
}

// A record is deleted from under its open editor: the edit, which sorts it elsewhere, is settled first.
TEST(GridKeyboard, DeletingTheRowUnderAnOpenEditorKeepsTheGridOnTheTable) {
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    window.show();
    window.ds1.changeTable([&] {
        window.tblNotasXML.Open();
        for (const char16_t* numero : {u"60", u"50", u"40", u"30", u"20", u"10"}) {
            const int32_t row = window.tblNotasXML.Append();
            window.tblNotasXML.SetText(row, app::Column::Serie, u"1");
            window.tblNotasXML.SetText(row, app::Column::Numero, numero);
        }
    });
    app::InvoiceGrid* grid = window.cxGrid1;
    grid->sortByColumn(static_cast<int>(app::Column::Serie), Qt::AscendingOrder);
    grid->setCurrentIndex(grid->model()->index(3, static_cast<int>(app::Column::Serie)));
    QWidget other;
    activateAnother(window, other);
    // Typed into the cell, the series would sort after every other row.
    QTest::keyClick(grid, Qt::Key_A);
    apptest::runThroughModals([&] { grid->deleteRecord(); }, QMessageBox::Ok);
    EXPECT_EQ(tableNumbers(window), "60,50,40,20,10");
    // Each record once, as the table holds it, also after a filter goes through the grid's rows.
    for (const QString& filter : {QString(), u"0"_s, QString()}) {
        grid->filterHeader().filterEditor(static_cast<int>(app::Column::Numero))->setText(filter);
        EXPECT_EQ(gridNumbers(*grid), "60,50,40,20,10") << "filter '" << filter.toStdString() << "'";
    }
}

// A record is inserted while an edit that the value filter hides is open, then deleted again.
TEST(GridKeyboard, InsertingBesideAnOpenEditorKeepsTheModelIndexesRight) {
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    window.show();
    window.ds1.changeTable([&] {
        window.tblNotasXML.Open();
        window.tblNotasXML.SetText(window.tblNotasXML.Append(), app::Column::Numero, u"10");
    });
    app::InvoiceGrid* grid = window.cxGrid1;
    grid->sortByColumn(static_cast<int>(app::Column::Valor), Qt::DescendingOrder);
    grid->setValueFilter(static_cast<int>(app::Column::Serie), QString());
    grid->setCurrentIndex(grid->model()->index(0, static_cast<int>(app::Column::Serie)));
    QWidget other;
    activateAnother(window, other);
    indexWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepIndexWarning);
    QTest::keyClick(grid, Qt::Key_7);
    grid->insertRecord();
    EXPECT_EQ(tableNumbers(window), ",10");
    EXPECT_EQ(grid->model()->rowCount(), 1) << "the new record is shown, the edited one hidden";
    apptest::runThroughModals([&] { grid->deleteRecord(); }, QMessageBox::Ok);
    qInstallMessageHandler(previous);
    EXPECT_EQ(tableNumbers(window), "10");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(indexWarnings.isEmpty()) << indexWarnings.join(u" | "_s).toStdString();
}
