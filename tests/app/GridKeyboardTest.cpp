#include "AppTestSupport.h"
#include "app/FilterHeader.h"
#include "app/InvoiceGrid.h"
#include "app/Principal.h"
#include "rtl/FormatSettings.h"

#include <QLineEdit>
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
