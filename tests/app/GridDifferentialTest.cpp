// Random user sequences on the main window, step by step against a reference of what the table and the grid
// hold: rows in table order, the rows shown with their order and texts, the current row, an open cell edit,
// the drop-down lists, the gap list, the count and the total. SEMENTE moves it to other sequences.
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/FilterHeader.h"
#include "app/HeaderFilterPopup.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "app/QtText.h"
#include "rtl/CodePage.h"
#include "rtl/FormatSettings.h"
#include "rtl/RtlString.h"
#include "rtl/SysUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// This is the number of columns in the reference's rows; loops over Row.text and over the grid's
// columns use it.
constexpr int kColumns = app::kFieldCount;
// Column index of the invoice number, used to index Row.text and to pick what TypeInEditor types.
constexpr int kNumero = static_cast<int>(app::Column::Numero);
// Column index of the amount. Its value is kept as a number in Row.valor, and its shown text comes
// from FloatToStr.
constexpr int kValor = static_cast<int>(app::Column::Valor);
// Few enough rows for the grid to show them all without scrolling.
constexpr int kMaxRows = 12;

// One record as the reference sees it. id is the reference's own identity for the record and is
// never reused, so a record can still be followed after the table sorts, inserts or deletes.
struct Row {
    int id = 0;
    std::array<QString, kColumns> text; // Valor's stays empty
    double valor = 0.0;
};

// A text column's value as the table keeps it: in the single-byte code page, cut to the column's bytes.
QString stored(int column, const QString& value) {
    // The value goes to the single-byte code page and is then cut to the column's size in bytes.
    // Text no longer than the column is kept whole because of the min.
    rtl::AnsiString bytes = rtl::NativeToAnsi(app::toNative(value));
    bytes.resize(std::min(bytes.size(), static_cast<size_t>(app::kFields[static_cast<size_t>(column)].size)));
    // The bytes are converted back so that the reference holds the same text the grid shows for
    // that cell.
    return app::toQString(rtl::AnsiToNative(bytes));
}

// A file to write into a folder and the issue date its row is expected to show, in the table's own
// text form.
struct Fixture {
    QString file;
    apptest::Invoice invoice; // serie < 0: a file without a document
    QString emissao;
};

// The reference: what the user's steps leave in the table and on the screen.
class Reference {
public:
    // The open cell edit: the record by id, the logical column, and the text typed so far.
    struct Editor {
        int id;
        int column;
        QString text;
    };

    // Rows are kept in table order, not in display order; insertions and deletions happen at table
    // positions.
    std::vector<Row> rows;
    // While the table is closed, visible() and distinct() yield nothing.
    bool active = false;
    // -1 means the rows are not sorted; compare checks this against the header's sort indicator.
    int sortColumn = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    // An empty text filter matches every row, because contains("") is true.
    std::array<QString, kColumns> textFilter;
    std::array<std::optional<QString>, kColumns> valueFilter;
    // The current record; unknown where the grid is free to pick a neighbour (a deleted or hidden one).
    std::optional<int> current;
    // When false, compare only checks that any current record is a shown one. settleCurrent then
    // takes the grid's choice before a step that depends on it.
    bool currentKnown = true;
    int currentColumn = 0;
    std::optional<Editor> editor;
    // The count is kept as the text edtNotas shows; expectedGap parses this text, not the number
    // of rows.
    QString count;
    double total = 0.0;

    // The amount is formatted through FloatToStr under the format settings in force, so filters
    // and drop-downs see the same text the grid shows.
    static QString shown(const Row& row, int column) {
        return column == kValor ? app::toQString(rtl::FloatToStr(row.valor))
                                : row.text[static_cast<size_t>(column)];
    }

    // A row passes only if, in every column, its shown text contains that column's text filter
    // (ignoring case) and equals the column's value filter when one is set.
    bool passes(const Row& row) const {
        for (int c = 0; c < kColumns; ++c) {
            const QString text = shown(row, c);
            if (!text.contains(textFilter[static_cast<size_t>(c)], Qt::CaseInsensitive)) {
                return false;
            }
            if (valueFilter[static_cast<size_t>(c)] && text != *valueFilter[static_cast<size_t>(c)]) {
                return false;
            }
        }
        return true;
    }

    // Ascending order of a column: amounts as numbers, texts by their characters.
    static bool less(const Row& a, const Row& b, int column) {
        // Amounts compare as numbers: 2 sorts before 10.5, whereas as texts "10,5" would come
        // before "2".
        if (column == kValor) {
            return a.valor < b.valor;
        }
        // QString::compare is case-sensitive and works by UTF-16 code unit, so "Outra Loja" sorts
        // before "outra loja".
        return a.text[static_cast<size_t>(column)].compare(b.text[static_cast<size_t>(column)]) < 0;
    }

    // Linear search by id. It returns -1 for a record deleted meanwhile, which callers use to drop
    // stale edits.
    int indexOf(int id) const {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Table indexes of the rows shown, in table order.
    std::vector<int> visible() const {
        // The active test in the loop condition makes a closed table show no row at all.
        std::vector<int> shownRows;
        for (size_t i = 0; active && i < rows.size(); ++i) {
            if (passes(rows[i])) {
                shownRows.push_back(static_cast<int>(i));
            }
        }
        return shownRows;
    }

    bool isVisible(int id) const {
        const int at = indexOf(id);
        // Also false for a deleted id, because indexOf returns -1 for it.
        return at >= 0 && active && passes(rows[static_cast<size_t>(at)]);
    }

    // The drop-down's entries after "(Todos)": each shown value of every row once, in the column's order.
    QStringList distinct(int column) const {
        // The drop-down list is built from every row, whether the filters hide it or not. The
        // stable sort keeps the first of equal keys in table order, and duplicates of a shown
        // value are then dropped.
        std::vector<const Row*> sorted;
        for (const Row& row : rows) {
            sorted.push_back(&row);
        }
        std::stable_sort(sorted.begin(), sorted.end(),
                         [column](const Row* a, const Row* b) { return less(*a, *b, column); });
        QStringList values;
        for (const Row* row : sorted) {
            if (!values.contains(shown(*row, column))) {
                values << shown(*row, column);
            }
        }
        if (!active) {
            values.clear();
        }
        return values;
    }

    // A committed cell edit.
    void apply(int id, int column, const QString& text) {
        // An edit whose record was deleted while the editor was open changes nothing.
        const int at = indexOf(id);
        if (at < 0) {
            return;
        }
        Row& row = rows[static_cast<size_t>(at)];
        if (column != kValor) {
            // Text columns are stored cut to the column's bytes, as the table would store them.
            row.text[static_cast<size_t>(column)] = stored(column, text);
            return;
        }
        const rtl::String native = app::toNative(text);
        double number = 0.0;
        // An emptied amount is zero; text that is no number leaves it as it was.
        if (rtl::Trim(native).empty() || rtl::TryStrToFloat(native, number)) {
            // For an empty or all-blank text, number stays at 0.0, so the amount becomes zero.
            // When TryStrToFloat fails, as for "abc", nothing is written.
            row.valor = number;
        }
    }

    // Settling after the commit is needed because the edited value may stop passing the filters
    // and so hide the current record.
    void commit() {
        if (editor) {
            apply(editor->id, editor->column, editor->text);
            editor.reset();
            settle();
        }
    }

    // A current record the filters hide leaves the grid to pick another.
    void settle() {
        // This only ever drops knowledge of the current record; settleCurrent and the steps that
        // move the current record restore it.
        if (currentKnown && current && !isVisible(*current)) {
            currentKnown = false;
        }
    }
};

// Qt's complaints, which tell of a view or model whose bookkeeping went wrong.
QStringList warnings;

// Installed as Qt's message handler for the whole test. compare reports each collected message as
// a difference and clears the list.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // An edit that its own commit hides has its editor closed with the row, before the delegate's own call to
    // commit and close it comes.
    const bool hiddenEdit = message.startsWith(u"QAbstractItemView::"_s) &&
                            message.endsWith(u" called with an editor that does not belong to this view"_s);
    // Debug and info output is ignored, as are messages with that prefix and the editor warning
    // described above; everything else counts as a failure.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(u"This plugin does not support"_s) &&
        !hiddenEdit) {
        warnings << message;
    }
}

// What the user does.
enum class Op {
    ClickHeader,
    TypeFilter,
    PickValue,
    ClickCell,
    DoubleClickCell,
    F2,
    TypeInEditor,
    Enter,
    Escape,
    Tab,
    TypeOnGrid,
    Arrow,
    MoveColumn,
    Insert,
    CtrlDelete,
    InsertInFilterRow,
    GapCheck,
    Import,
};

// The name written to the step log, so a failing sequence can be read back; "?" only for a value
// outside the enum.
const char* opName(Op op) {
    switch (op) {
    case Op::ClickHeader:
        return "ClickHeader";
    case Op::TypeFilter:
        return "TypeFilter";
    case Op::PickValue:
        return "PickValue";
    case Op::ClickCell:
        return "ClickCell";
    case Op::DoubleClickCell:
        return "DoubleClickCell";
    case Op::F2:
        return "F2";
    case Op::TypeInEditor:
        return "TypeInEditor";
    case Op::Enter:
        return "Enter";
    case Op::Escape:
        return "Escape";
    case Op::Tab:
        return "Tab";
    case Op::TypeOnGrid:
        return "TypeOnGrid";
    case Op::Arrow:
        return "Arrow";
    case Op::MoveColumn:
        return "MoveColumn";
    case Op::Insert:
        return "Insert";
    case Op::CtrlDelete:
        return "CtrlDelete";
    case Op::InsertInFilterRow:
        return "InsertInFilterRow";
    case Op::GapCheck:
        return "GapCheck";
    case Op::Import:
        return "Import";
    }
    return "?";
}

// Types text as keys, letters beyond ASCII too.
void typeText(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        // The key code is the uppercase character's code unit, while the event text carries the
        // character itself, so "ã" reaches the widget as that letter. Press and release are sent
        // straight to the target, whatever has the focus.
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(ch), Qt::NoModifier);
    }
}

// The gap list the reference expects, or the message the check fails with.
std::vector<apptest::ModalSeen> expectedGap(const Reference& ref) {
    using Kind = apptest::ModalSeen::Kind;
    // This mirrors the window's gap check. An unparsable count gives an error message followed by
    // an empty gap window, because failure lists both.
    bool ok = false;
    const int n = ref.count.toInt(&ok);
    auto failure = [](const QString& message) {
        return std::vector<apptest::ModalSeen>{{Kind::Message, message}, {Kind::Gap, QString()}};
    };
    if (!ok) {
        return failure(u"'%1' is not a valid integer value"_s.arg(ref.count));
    }
    std::vector<int> numbers;
    // The check reads the first n rows in table order, where n is the count from the import. After
    // deletions leave fewer rows, it fails with "RecordIndex out of range"; rows inserted beyond n
    // are never read.
    for (int i = 0; i < n; ++i) {
        if (!ref.active || i >= static_cast<int>(ref.rows.size())) {
            return failure(u"RecordIndex out of range"_s);
        }
        const QString numero = ref.rows[static_cast<size_t>(i)].text[kNumero];
        double number = 0.0;
        // Whole numbers, also in the locale's decimal form; anything else fails the conversion.
        if (!rtl::TryStrToFloat(app::toNative(numero), number) || number != static_cast<int>(number)) {
            return failure(u"Could not convert variant of type (UnicodeString) into type (Integer)"_s);
        }
        numbers.push_back(static_cast<int>(number));
    }
    // Duplicate numbers produce no gap, and the inner loop adds nothing between equal neighbours.
    std::sort(numbers.begin(), numbers.end());
    QStringList missing;
    for (size_t k = 1; k < numbers.size(); ++k) {
        for (int j = numbers[k - 1] + 1; j < numbers[k]; ++j) {
            missing << QString::number(j);
        }
    }
    // On success only the gap window appears, with the missing numbers one per line; its text is
    // empty when there is no gap.
    return {{Kind::Gap, missing.join(u'\n')}};
}

class Driver {
public:
    // folders_ is held by reference and must outlive the driver; paths_ is copied.
    Driver(TfrmPrincipal& window, const std::vector<std::vector<Row>>& folders, const QStringList& paths)
        : window_(window), folders_(folders), paths_(paths) {}

    app::InvoiceGrid& grid() const { return *window_.cxGrid1; }
    app::FilterHeader& header() const { return grid().filterHeader(); }
    const QAbstractItemModel& shownModel() const { return *grid().model(); }

    // Only the visible line edit inside the viewport counts as the cell editor. The filter row's
    // editors are taken from the header instead, through filterEditor.
    QLineEdit* openEditor() const {
        for (QLineEdit* e : grid().viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible()) {
                return e;
            }
        }
        return nullptr;
    }

    // Importing resets the reference: rows get fresh ids, value filters are cleared, text filters
    // and the sort stay, and any open edit is dropped without being applied.
    void import(int folder) {
        window_.diredtPasta->setText(paths_[folder]);
        QTest::mouseClick(window_.AdvSmoothButton1, Qt::LeftButton);
        ref.editor.reset();
        const std::vector<Row>& loaded = folders_[static_cast<size_t>(folder)];
        ref.rows.clear();
        double total = 0.0;
        for (const Row& row : loaded) {
            Row copy = row;
            copy.id = nextId_++;
            ref.rows.push_back(copy);
            total += row.valor;
        }
        // A file that loads, even without a document, opens the table; a missing folder leaves it closed.
        ref.active = QDir(paths_[folder]).exists();
        ref.valueFilter.fill(std::nullopt);
        // After loading, the last record is current; with no rows there is no current record.
        ref.current = ref.rows.empty() ? std::nullopt : std::optional<int>(ref.rows.back().id);
        ref.currentKnown = true;
        ref.currentColumn = 0;
        ref.count = QString::number(loaded.size());
        // The total is rounded to cents, halves to even, in long double. For example, 0.125 alone
        // gives 12.5 cents, which rounds to 12, so 0.12.
        ref.total = static_cast<double>(
            static_cast<long double>(rtl::RoundHalfEven(static_cast<long double>(total) * 100.0L)) * 0.01L);
    }

    // Gives the grid the keyboard, as a user's click on it would without moving the current row.
    void focusGrid() {
        // Moving focus away from an open cell editor commits it, so the reference commits too, but
        // only when the focus actually changes.
        if (QApplication::focusWidget() != &grid()) {
            grid().setFocus();
            ref.commit();
            // Focus coming to a grid without a current row makes its first row current.
            if (!ref.current) {
                ref.currentKnown = false;
            }
        }
    }

    void step(Op op, std::mt19937& random, std::string& log) {
        std::ostringstream out;
        out << opName(op);
        const auto pickOf = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // The number of shown rows is taken before the step acts; ClickCell and Arrow work from
        // it.
        const int shownRows = shownModel().rowCount();
        // Recorded before the step, so focusCame can tell whether this step's press was the one
        // that brought focus to the grid.
        const bool gridHadFocus = QApplication::focusWidget() == &grid();
        // Focus coming to a grid without a current row makes its first row current.
        const auto focusCame = [&] {
            if (!gridHadFocus && !ref.current) {
                ref.currentKnown = false;
            }
        };
        switch (op) {
        case Op::ClickHeader: {
            const int column = pickOf(kColumns);
            out << " " << column;
            const QRect button = header().filterButtonRect(column);
            // The click lands five pixels into the section at the height of its filter button,
            // away from the button itself, so it sorts rather than opening the drop-down.
            QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header().sectionViewportPosition(column) + 5, button.center().y()));
            // The press gives the grid the focus, which settles an open edit.
            ref.commit();
            focusCame();
            // Clicking the sorted column again reverses the order; a different column starts
            // ascending.
            if (ref.sortColumn == column) {
                ref.order = ref.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            } else {
                ref.sortColumn = column;
                ref.order = Qt::AscendingOrder;
            }
            break;
        }
        case Op::TypeFilter: {
            // Mostly a clearing or a piece of a value the column holds, so that rows stay in sight.
            int column = pickOf(kColumns);
            QString text;
            // In four cases out of ten, or when there are no rows, the text stays empty. The last
            // column holding a text filter is then cleared, or, when none is set, a random
            // column's filter that is already empty.
            if (const int kind = pickOf(10); kind < 4 || ref.rows.empty()) {
                // A filter set before, wherever there is one.
                for (int c = 0; c < kColumns; ++c) {
                    if (!ref.textFilter[static_cast<size_t>(c)].isEmpty()) {
                        column = c;
                    }
                }
            } else if (kind < 9) {
                const QString value = Reference::shown(
                    ref.rows[static_cast<size_t>(pickOf(static_cast<int>(ref.rows.size())))], column);
                // An empty value gives an empty piece, so the step clears the filter. The piece is
                // 1 to 3 characters long and is uppercased half the time, which still matches
                // because filtering ignores case.
                const int from = value.isEmpty() ? 0 : pickOf(static_cast<int>(value.size()));
                text = value.mid(from, 1 + pickOf(3));
                if (pickOf(2) == 0) {
                    text = text.toUpper();
                }
            } else {
                static const QStringList odd{u"ã"_s, u"x"_s, u","_s};
                text = odd[pickOf(static_cast<int>(odd.size()))];
            }
            out << " " << column << " '" << text.toStdString() << "'";
            QLineEdit* editor = header().filterEditor(column);
            // The click takes focus from any cell editor, which commits it before the filter
            // changes.
            QTest::mouseClick(editor, Qt::LeftButton);
            ref.commit();
            // Ctrl+A and Backspace empty the filter editor before the new text is typed.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            typeText(editor, text);
            // The reference takes the filter as typed, since the grid filters while the text
            // changes.
            ref.textFilter[static_cast<size_t>(column)] = text;
            break;
        }
        case Op::PickValue: {
            int column = pickOf(kColumns);
            // Half the time "(Todos)" for a column filtered before, wherever there is one.
            const bool clear = pickOf(2) == 0;
            for (int c = 0; clear && c < kColumns; ++c) {
                if (ref.valueFilter[static_cast<size_t>(c)]) {
                    column = c;
                }
            }
            out << " " << column;
            // Clicking the filter button's centre opens the column's drop-down.
            QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::NoModifier,
                              header().filterButtonRect(column).center());
            // The press gives the grid the focus, which settles an open edit before the list is made.
            ref.commit();
            focusCame();
            app::HeaderFilterPopup* popup = grid().filterPopup();
            // The problem is recorded here and reported by the following compare.
            if (popup == nullptr || !popup->isVisible()) {
                problem_ = "no drop-down opened";
                break;
            }
            QStringList entries;
            for (int r = 0; r < popup->list()->count(); ++r) {
                entries << popup->list()->item(r)->text();
            }
            const QStringList expected = QStringList{u"(Todos)"_s} + ref.distinct(column);
            if (entries != expected) {
                problem_ = "drop-down lists [" + entries.join(u'|').toStdString() + "], expected [" +
                           expected.join(u'|').toStdString() + "]";
                popup->close();
                break;
            }
            const auto& value = ref.valueFilter[static_cast<size_t>(column)];
            const qsizetype marked = value ? expected.indexOf(*value) : 0;
            if (popup->list()->currentRow() != std::max<qsizetype>(marked, 0)) {
                problem_ = "drop-down marks entry " + std::to_string(popup->list()->currentRow());
            }
            const int entry = clear ? 0 : pickOf(static_cast<int>(entries.size()));
            out << " '" << entries[entry].toStdString() << "'";
            QListWidgetItem* item = popup->list()->item(entry);
            popup->list()->scrollToItem(item);
            // The list is scrolled first so that the item's rectangle lies inside the viewport
            // when it is clicked.
            QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              popup->list()->visualItemRect(item).center());
            // Picking an entry closes the drop-down and sets the filter to that text; entry 0
            // removes it.
            ref.valueFilter[static_cast<size_t>(column)] =
                entry == 0 ? std::nullopt : std::optional<QString>(entries[entry]);
            break;
        }
        case Op::ClickCell:
        case Op::DoubleClickCell: {
            if (shownRows == 0) {
                out << " (no row)";
                break;
            }
            const int row = pickOf(shownRows);
            const int column = pickOf(kColumns);
            out << " " << row << "," << column;
            // The row and column are in display coordinates; the point is the cell's centre, which
            // is why kMaxRows keeps every row on screen.
            const QPoint at = grid().visualRect(shownModel().index(row, column)).center();
            QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
            if (op == Op::DoubleClickCell) {
                QTest::mouseDClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            // The press takes focus from an open editor, so the edit is applied before the record
            // under the pointer is read.
            ref.commit();
            // The record under the pointer once the edit is settled, whichever of equal keys the grid shows
            // there.
            const QModelIndex under = grid().indexAt(at);
            // The index is read again after the commit, because the edit may have moved rows under
            // the pointer.
            const int source = grid().proxy().mapToSource(under).row();
            if (source < 0 || source >= static_cast<int>(ref.rows.size())) {
                // The edit hid its record and the rows below moved up: the press hit no row.
                ref.currentKnown = false;
                break;
            }
            ref.current = ref.rows[static_cast<size_t>(source)].id;
            ref.currentKnown = true;
            ref.currentColumn = column;
            if (op == Op::DoubleClickCell) {
                const Row& r = ref.rows[static_cast<size_t>(source)];
                // A double click opens the editor holding the cell's current shown text.
                ref.editor = Reference::Editor{r.id, column, Reference::shown(r, column)};
            }
            break;
        }
        case Op::F2:
            focusGrid();
            // The grid's own pick of the current record is adopted first, so F2 is known to open
            // on that record.
            settleCurrent();
            QTest::keyClick(&grid(), Qt::Key_F2);
            // Without a current record, F2 opens no editor.
            if (ref.current) {
                const Row& r = ref.rows[static_cast<size_t>(ref.indexOf(*ref.current))];
                ref.editor =
                    Reference::Editor{r.id, ref.currentColumn, Reference::shown(r, ref.currentColumn)};
            }
            break;
        case Op::TypeInEditor: {
            static const QStringList numbers{u""_s,    u"7"_s,   u"12"_s,  u"25"_s, u"40"_s,
                                             u"abc"_s, u"2,5"_s, u"3,0"_s, u"99"_s};
            static const QStringList texts{
                u""_s,          u"1"_s, u"Loja Nova"_s, u"zz"_s, u"12345678901234"_s,
                u"Ação Ltda"_s, u"A"_s, u"123456"_s};
            static const QStringList amounts{u""_s,      u"5"_s,  u"10,5"_s,   u"abc"_s,
                                             u"0,125"_s, u"-3"_s, u"1234,56"_s};
            QLineEdit* editor = openEditor();
            // Either side may lack an editor. That skips the step, but a mismatch between the two
            // is itself a problem.
            if (!ref.editor || editor == nullptr) {
                out << " (no editor)";
                if (static_cast<bool>(ref.editor) != (editor != nullptr)) {
                    problem_ = "an editor is open in one and not the other";
                }
                break;
            }
            // The number column gets whole numbers, decimals and non-numbers to exercise the gap
            // check's conversion. The amount column gets texts that are and are not numbers; other
            // columns get texts of varied length and letters.
            const QStringList& choices = ref.editor->column == kNumero  ? numbers
                                         : ref.editor->column == kValor ? amounts
                                                                        : texts;
            const QString text = choices[pickOf(static_cast<int>(choices.size()))];
            out << " '" << text.toStdString() << "'";
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            typeText(editor, text);
            // The typed text is only held here. It reaches the rows on Enter, Tab, or when the
            // editor loses focus.
            ref.editor->text = text;
            break;
        }
        case Op::Enter:
        case Op::Escape: {
            QLineEdit* editor = openEditor();
            if (editor == nullptr) {
                out << " (no editor)";
                break;
            }
            // Enter commits the edit; Escape discards it. Both close the editor.
            QTest::keyClick(editor, op == Op::Enter ? Qt::Key_Return : Qt::Key_Escape);
            if (op == Op::Enter) {
                ref.commit();
            }
            ref.editor.reset();
            break;
        }
        case Op::Tab: {
            QLineEdit* editor = openEditor();
            if (editor == nullptr || !ref.editor) {
                out << " (no editor)";
                break;
            }
            const int id = ref.editor->id;
            const int column = ref.editor->column;
            QTest::keyClick(editor, Qt::Key_Tab);
            // Events are processed so that the queued commit and the move to the next cell are
            // done before the reference follows.
            QApplication::processEvents();
            ref.commit();
            if (!ref.isVisible(id)) {
                // The edit hid its own record: the grid is free to pick a neighbour.
                ref.currentKnown = false;
                break;
            }
            // The next cell to the right as the columns stand, or the first of the next record shown,
            // wrapping round.
            int nextId = id;
            // The next cell is found by visual position, since MoveColumn may have reordered the
            // columns; the modulo wraps past the last column to the first one.
            const int place = header().visualIndex(column) + 1;
            int nextColumn = header().logicalIndex(place % kColumns);
            if (place == kColumns) {
                std::vector<int> order;
                for (int r = 0; r < shownModel().rowCount(); ++r) {
                    order.push_back(grid().proxy().mapToSource(shownModel().index(r, 0)).row());
                }
                // order lists the table index of each shown row in display order. Tabbing out of
                // the last visual column moves to the next shown record, or wraps to the first.
                const auto at = std::find(order.begin(), order.end(), ref.indexOf(id));
                if (at != order.end()) {
                    nextId =
                        ref.rows[static_cast<size_t>(at + 1 == order.end() ? order.front() : *(at + 1))].id;
                }
            }
            ref.current = nextId;
            ref.currentKnown = true;
            ref.currentColumn = nextColumn;
            const Row& next = ref.rows[static_cast<size_t>(ref.indexOf(nextId))];
            // Tab opens the editor on the next cell, holding that cell's text.
            ref.editor = Reference::Editor{nextId, nextColumn, Reference::shown(next, nextColumn)};
            break;
        }
        case Op::TypeOnGrid: {
            // Keys typed during an edit would go to the editor, so this step is skipped.
            if (openEditor() != nullptr) {
                out << " (editing)";
                break;
            }
            focusGrid();
            settleCurrent();
            static const QStringList keys{u"5"_s, u"a"_s, u"Z"_s, u"1"_s};
            const QString key = keys[pickOf(static_cast<int>(keys.size()))];
            out << " '" << key.toStdString() << "'";
            typeText(&grid(), key);
            // A typed character on the grid opens the current cell's editor holding just that
            // character.
            if (!ref.current) {
                // Without a current cell the key searches the rows for a text it begins.
                ref.currentKnown = false;
            } else {
                // The key opens the current cell's editor and replaces its text.
                ref.editor = Reference::Editor{*ref.current, ref.currentColumn, key};
            }
            break;
        }
        case Op::Arrow: {
            if (openEditor() != nullptr) {
                out << " (editing)";
                break;
            }
            focusGrid();
            settleCurrent();
            const bool down = pickOf(2) == 0;
            out << (down ? " down" : " up");
            QTest::keyClick(&grid(), down ? Qt::Key_Down : Qt::Key_Up);
            if (!ref.current) {
                ref.currentKnown = false;
                break;
            }
            // The record shown next above or below, staying put at the edge.
            int at = -1;
            // This finds the current record's display position. When the record is not shown, at
            // stays -1 and the current record is left alone.
            for (int r = 0; r < shownRows; ++r) {
                if (grid().proxy().mapToSource(shownModel().index(r, 0)).row() == ref.indexOf(*ref.current)) {
                    at = r;
                }
            }
            // The clamp keeps the current record at the edge: Up on the first shown row stays
            // there.
            const int to = std::clamp(at + (down ? 1 : -1), 0, shownRows - 1);
            if (at >= 0) {
                ref.current =
                    ref.rows[static_cast<size_t>(grid().proxy().mapToSource(shownModel().index(to, 0)).row())]
                        .id;
            }
            break;
        }
        case Op::MoveColumn: {
            const int from = pickOf(kColumns);
            const int to = pickOf(kColumns);
            out << " " << from << " to " << to;
            // Only the header's display order changes; the rows and the reference stay as they
            // are, and Tab reads the new order from the header.
            header().moveSection(from, to);
            break;
        }
        case Op::Insert:
        case Op::CtrlDelete: {
            const bool insert = op == Op::Insert;
            // Inserting stops at kMaxRows so that every row stays on screen for the clicks.
            if (insert && static_cast<int>(ref.rows.size()) >= kMaxRows) {
                out << " (full)";
                break;
            }
            if (QLineEdit* editor = openEditor()) {
                // The key goes to the cell being edited, which keeps it.
                out << " (into the editor)";
                // At the end of the text with nothing selected, Ctrl+Delete has no word to delete.
                QTest::keyClick(editor, Qt::Key_End);
                // The key is run through runThroughModals in case the editor opens a dialog. The
                // reference expects no change to the rows.
                apptest::runThroughModals([&] {
                    QTest::keyClick(editor, insert ? Qt::Key_Insert : Qt::Key_Delete,
                                    insert ? Qt::NoModifier : Qt::ControlModifier);
                });
                break;
            }
            focusGrid();
            settleCurrent();
            // Two cases out of three confirm the deletion.
            const bool confirm = pickOf(3) != 0;
            if (!insert) {
                out << (confirm ? " Ok" : " Cancel");
            }
            const std::vector<apptest::ModalSeen> seen = apptest::runThroughModals(
                [&] {
                    QTest::keyClick(&grid(), insert ? Qt::Key_Insert : Qt::Key_Delete,
                                    insert ? Qt::NoModifier : Qt::ControlModifier);
                },
                confirm ? QMessageBox::Ok : QMessageBox::Cancel);
            if (insert) {
                // On a closed table, Insert adds nothing.
                if (!ref.active) {
                    break;
                }
                // The empty record goes before the current one, or at the end when there is no
                // current record. It becomes current with an editor on column 0 only if it passes
                // the filters; any non-empty text filter hides it.
                const int at = ref.current ? ref.indexOf(*ref.current) : static_cast<int>(ref.rows.size());
                Row fresh;
                fresh.id = nextId_++;
                ref.rows.insert(ref.rows.begin() + at, fresh);
                if (ref.isVisible(fresh.id)) {
                    ref.current = fresh.id;
                    ref.currentColumn = 0;
                    ref.editor = Reference::Editor{fresh.id, 0, QString()};
                }
                break;
            }
            // The reference counts a deletion as asked for only when exactly one message box with
            // this text appeared.
            const bool asked = seen.size() == 1 && seen[0].kind == apptest::ModalSeen::Kind::Message &&
                               seen[0].text == u"Delete record?"_s;
            // A confirmation is expected exactly when there is a current record.
            if (static_cast<bool>(ref.current) != asked) {
                problem_ = ref.current ? "no confirmation asked" : "a confirmation without a current record";
                break;
            }
            if (ref.current && confirm) {
                // After a deletion the grid picks a neighbour itself, so the current record
                // becomes unknown.
                ref.rows.erase(ref.rows.begin() + ref.indexOf(*ref.current));
                ref.currentKnown = false;
            }
            break;
        }
        case Op::InsertInFilterRow: {
            // Insert typed into a filter editor must not add a row; the only change to the
            // reference is the commit caused by the focus change.
            QLineEdit* editor = header().filterEditor(pickOf(kColumns));
            QTest::mouseClick(editor, Qt::LeftButton);
            ref.commit();
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClick(editor, Qt::Key_Insert);
            break;
        }
        case Op::GapCheck: {
            // The click takes focus from an open editor, so the reference commits before working
            // out what the check should read.
            const std::vector<apptest::ModalSeen> seen =
                apptest::runThroughModals([&] { QTest::mouseClick(window_.btnVerif, Qt::LeftButton); });
            ref.commit();
            const std::vector<apptest::ModalSeen> expected = expectedGap(ref);
            // Each seen item is turned into its kind number and text, so the two lists compare as
            // one string and print readably.
            auto describe = [](const std::vector<apptest::ModalSeen>& list) {
                std::string text;
                for (const auto& s : list) {
                    text += "[" + std::to_string(static_cast<int>(s.kind)) + ":" + s.text.toStdString() + "]";
                }
                return text;
            };
            if (describe(seen) != describe(expected)) {
                problem_ = "gap check shows " + describe(seen) + ", expected " + describe(expected);
            }
            break;
        }
        case Op::Import: {
            // Any of the four folders may be picked: the two with invoices, the missing one, or
            // the one holding only a file without a document.
            const int folder = pickOf(static_cast<int>(folders_.size()));
            out << " " << folder;
            import(folder);
            break;
        }
        }
        // The view settles an edit closed by Enter or Escape in a queued call.
        QApplication::processEvents();
        // The window system gives the window back its activation when a list or a dialog closes.
        if (!window_.isActiveWindow()) {
            // The wait confirms the window is active again; otherwise later key events would miss
            // it.
            window_.activateWindow();
            if (!QTest::qWaitForWindowActive(&window_)) {
                problem_ = "the window stays inactive";
            }
        }
        // This runs after every step, in case the step hid the current record.
        ref.settle();
        // Where the grid stands after the step, for reading a failing sequence.
        out << "   [current " << grid().proxy().mapToSource(grid().currentIndex()).row() << ", "
            << shownModel().rowCount() << " of " << ref.rows.size() << " shown"
            << (openEditor() != nullptr ? ", editing" : "") << "]";
        // Every step is logged with the grid's state after it, and the log is printed when the
        // sequence fails.
        log += out.str() + "\n";
    }

    // Where the grid may pick the current record itself, the reference takes its pick once it is a shown row.
    void settleCurrent() {
        // Once the current record is known, the reference keeps it instead of the grid's choice.
        if (ref.currentKnown) {
            return;
        }
        const int source = grid().proxy().mapToSource(grid().currentIndex()).row();
        // The grid's current index is adopted when it maps to a table row; otherwise there is no
        // current record. An invalid column of -1 becomes 0.
        ref.current = source >= 0 && source < static_cast<int>(ref.rows.size())
                          ? std::optional<int>(ref.rows[static_cast<size_t>(source)].id)
                          : std::nullopt;
        ref.currentColumn = std::max(grid().currentIndex().column(), 0);
        ref.currentKnown = true;
    }

    // The differences between the window and the reference; empty when they agree.
    std::string compare() {
        // Differences are gathered as text; an empty result means the window agrees with the
        // reference.
        std::ostringstream out;
        if (!problem_.empty()) {
            out << problem_ << "\n";
            problem_.clear();
        }
        // Any Qt warning collected since the last compare counts as a difference.
        if (!warnings.isEmpty()) {
            out << "warned: " << warnings.join(u" | "_s).toStdString() << "\n";
            warnings.clear();
        }
        const app::InvoiceTable& table = window_.tblNotasXML;
        if (table.Active() != ref.active) {
            out << "table open " << table.Active() << ", expected " << ref.active << "\n";
        }
        // When the row counts differ, the comparison stops here, because comparing row by row
        // would index past the shorter side.
        if (table.RecordCount() != static_cast<int>(ref.rows.size())) {
            out << "table holds " << table.RecordCount() << " rows, expected " << ref.rows.size() << "\n";
            return out.str();
        }
        for (int r = 0; r < table.RecordCount(); ++r) {
            const Row& row = ref.rows[static_cast<size_t>(r)];
            for (int c = 0; c < kColumns; ++c) {
                const auto column = app::InvoiceModel::columnAt(c);
                // The amount is checked both as shown text and as the exact double, so two values
                // that format alike but differ still fail.
                const QString held = c == kValor ? app::toQString(rtl::FloatToStr(table.Double(r, column)))
                                                 : app::toQString(rtl::AnsiToNative(table.Text(r, column)));
                if (held != Reference::shown(row, c) ||
                    (c == kValor && table.Double(r, column) != row.valor)) {
                    out << "table row " << r << " column " << c << " holds '" << held.toStdString()
                        << "', expected '" << Reference::shown(row, c).toStdString() << "'\n";
                }
            }
        }
        // The rows shown: the reference's, each once, in the sorted column's order or else table order.
        const std::vector<int> visible = ref.visible();
        // The grid's rows are compared with their own records, not with the reference's display
        // order.
        const QAbstractItemModel& shown = shownModel();
        std::vector<int> sources;
        for (int r = 0; r < shown.rowCount(); ++r) {
            const int source = grid().proxy().mapToSource(shown.index(r, 0)).row();
            sources.push_back(source);
            // The comparison stops here, because a row outside the table gives no record to
            // compare with.
            if (source < 0 || source >= static_cast<int>(ref.rows.size())) {
                out << "grid row " << r << " maps to no record\n";
                return out.str();
            }
            for (int c = 0; c < kColumns; ++c) {
                const QString text = shown.index(r, c).data().toString();
                if (text != Reference::shown(ref.rows[static_cast<size_t>(source)], c)) {
                    out << "grid row " << r << " column " << c << " shows '" << text.toStdString()
                        << "', its record holds '"
                        << Reference::shown(ref.rows[static_cast<size_t>(source)], c).toStdString() << "'\n";
                }
            }
            if (r > 0) {
                const Row& previous = ref.rows[static_cast<size_t>(sources[static_cast<size_t>(r - 1)])];
                const Row& here = ref.rows[static_cast<size_t>(source)];
                // Without sorting, the table indexes must rise. Ascending means no row may be less
                // than the one above it; descending is the reverse. Equal keys may come in any
                // order.
                const bool wrong = ref.sortColumn < 0 ? sources[static_cast<size_t>(r - 1)] > source
                                   : ref.order == Qt::AscendingOrder
                                       ? Reference::less(here, previous, ref.sortColumn)
                                       : Reference::less(previous, here, ref.sortColumn);
                if (wrong) {
                    out << "grid rows " << r - 1 << " and " << r << " out of order\n";
                }
            }
        }
        // Sorting the sources and comparing them with visible checks that every row that should
        // show does, each exactly once.
        std::vector<int> sortedSources = sources;
        std::sort(sortedSources.begin(), sortedSources.end());
        if (sortedSources != visible) {
            out << "grid shows records";
            for (int s : sortedSources) {
                out << " " << s;
            }
            out << ", expected";
            for (int s : visible) {
                out << " " << s;
            }
            out << "\n";
        }
        const int indicator = header().sortIndicatorSection();
        // A sort indicator outside the columns counts as unsorted; the order is compared only
        // while a column is sorted.
        if ((indicator >= 0 && indicator < kColumns ? indicator : -1) != ref.sortColumn ||
            (ref.sortColumn >= 0 && header().sortIndicatorOrder() != ref.order)) {
            out << "sorted by " << indicator << " order " << header().sortIndicatorOrder() << ", expected "
                << ref.sortColumn << " order " << ref.order << "\n";
        }
        // The current record.
        const int current = grid().proxy().mapToSource(grid().currentIndex()).row();
        // A known current record must match exactly, with -1 expected when there is none. An
        // unknown one must merely be a shown row, if there is one.
        if (ref.currentKnown) {
            const int expected = ref.current ? ref.indexOf(*ref.current) : -1;
            if (current != expected) {
                out << "current record " << current << ", expected " << expected << "\n";
            } else if (current >= 0 && grid().currentIndex().column() != ref.currentColumn) {
                out << "current column " << grid().currentIndex().column() << ", expected "
                    << ref.currentColumn << "\n";
            }
        } else if (current >= 0 && std::find(visible.begin(), visible.end(), current) == visible.end()) {
            out << "current record " << current << " is not shown\n";
        }
        // The open cell edit.
        QLineEdit* editor = openEditor();
        // The editor's position is read from the grid's current index, so the edit must sit on the
        // current cell.
        if (static_cast<bool>(ref.editor) != (editor != nullptr)) {
            out << "cell editor open " << (editor != nullptr) << ", expected "
                << static_cast<bool>(ref.editor) << "\n";
        } else if (editor != nullptr) {
            const QModelIndex at = grid().proxy().mapToSource(grid().currentIndex());
            if (editor->text() != ref.editor->text || at.row() != ref.indexOf(ref.editor->id) ||
                at.column() != ref.editor->column) {
                out << "cell editor on " << at.row() << "," << at.column() << " holds '"
                    << editor->text().toStdString() << "', expected " << ref.indexOf(ref.editor->id) << ","
                    << ref.editor->column << " '" << ref.editor->text.toStdString() << "'\n";
            }
        }
        // The hint covers the filter row while every filter is empty and none has the keyboard.
        bool filterFocused = false;
        // The filter hint is expected only when every text filter is empty and no filter editor
        // has the focus.
        for (int c = 0; c < kColumns; ++c) {
            filterFocused = filterFocused || QApplication::focusWidget() == header().filterEditor(c);
        }
        const bool hint = std::all_of(ref.textFilter.begin(), ref.textFilter.end(),
                                      [](const QString& t) { return t.isEmpty(); }) &&
                          !filterFocused;
        if (header().hintLabel()->isVisible() != hint) {
            out << "filter hint shown " << header().hintLabel()->isVisible() << ", expected " << hint << "\n";
        }
        // The strip's grid never shows a row, and the report reads the table's rows.
        if (window_.cxGrid2->model()->rowCount() != 0) {
            // The second grid must show no rows.
            out << "the strip's grid shows rows\n";
        }
        // The report's data set must follow the table's row count while the table is open, and
        // hold no rows once it is closed.
        if (window_.dsXML.rowCount() != (ref.active ? static_cast<int>(ref.rows.size()) : 0)) {
            out << "the report's data set has " << window_.dsXML.rowCount() << " rows\n";
        }
        // The count and the total stay as the import left them.
        if (window_.edtNotas->text() != ref.count) {
            // Edits, insertions and deletions leave the count and the total as the import set
            // them.
            out << "count '" << window_.edtNotas->text().toStdString() << "', expected '"
                << ref.count.toStdString() << "'\n";
        }
        // The total is compared as an exact double, because both sides round the same way.
        if (window_.edtSoma->value() != ref.total) {
            out << "total " << window_.edtSoma->value() << ", expected " << ref.total << "\n";
        }
        return out.str();
    }

    Reference ref;

private:
    TfrmPrincipal& window_;
    const std::vector<std::vector<Row>>& folders_;
    QStringList paths_;
    // Ids count up across imports as well, so an id from an earlier folder never names a new
    // record.
    int nextId_ = 0;
    // Set by step and reported, then cleared, by the next compare.
    std::string problem_;
};

// The rows a folder's invoices give, as the reference expects them.
std::vector<Row> expectedRows(const std::vector<Fixture>& fixtures) {
    // A fixture with a negative series is a file without a document and gives no row. The key
    // column holds the file name's digits: "nota01.xml" gives "01", and "semnumero.xml" gives an
    // empty key.
    std::vector<Row> rows;
    for (const Fixture& f : fixtures) {
        if (f.invoice.serie < 0) {
            continue;
        }
        Row row;
        row.text[static_cast<size_t>(app::Column::Serie)] = stored(0, QString::number(f.invoice.serie));
        row.text[kNumero] = QString::number(f.invoice.nNF);
        row.text[static_cast<size_t>(app::Column::Emissao)] = f.emissao;
        QString digits;
        for (const QChar ch : f.file) {
            if (ch >= u'0' && ch <= u'9') {
                digits += ch;
            }
        }
        row.text[static_cast<size_t>(app::Column::Chave)] = digits;
        row.valor = f.invoice.vNF.toDouble();
        row.text[static_cast<size_t>(app::Column::Fantasia)] =
            stored(static_cast<int>(app::Column::Fantasia), f.invoice.xNome);
        rows.push_back(row);
    }
    return rows;
}

void writeFolder(const QString& path, const std::vector<Fixture>& fixtures) {
    for (const Fixture& f : fixtures) {
        // A file without a document is written as a well-formed XML element that holds no invoice.
        apptest::writeFile(QDir(path), f.file,
                           f.invoice.serie < 0 ? std::string("<nada/>") : apptest::invoiceXml(f.invoice));
    }
}

} // namespace

TEST(GridDifferential, RandomUserStepsAgreeWithTheReference) {
    // The scoped settings stay in force for the whole test and are restored when it ends.
    const rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    // arg(day, 2, 10, '0') pads the day to two digits, so 1 becomes "01".
    const QString noon = u"2026-12-%1T12:00:00-03:00"_s;
    // The first folder has amounts that are equal, names that differ only in case, a series of
    // three digits, a file without a document, an invoice with no issue date, a long name, and a
    // file name with no digits.
    const std::vector<Fixture> first{
        {u"nota01.xml"_s,
         {.serie = 1, .nNF = 30, .dhEmi = noon.arg(1, 2, 10, QChar(u'0')), .vNF = u"10.50"_s},
         u"01/12/2026"_s},
        {u"nota02.xml"_s,
         {.serie = 2,
          .nNF = 10,
          .dhEmi = noon.arg(2, 2, 10, QChar(u'0')),
          .vNF = u"2.00"_s,
          .xNome = u"Outra Loja"_s},
         u"02/12/2026"_s},
        {u"nota03.xml"_s,
         {.serie = 1,
          .nNF = 20,
          .dhEmi = noon.arg(2, 2, 10, QChar(u'0')),
          .vNF = u"10.50"_s,
          .xNome = u"Padaria São João"_s},
         u"02/12/2026"_s},
        {u"nota04.xml"_s,
         {.serie = 123, .nNF = 9, .dhEmi = noon.arg(11, 2, 10, QChar(u'0')), .vNF = u"1234.56"_s},
         u"11/12/2026"_s},
        {u"nota05.xml"_s, {.serie = -1}, QString()},
        {u"nota06.xml"_s,
         {.serie = 1,
          .nNF = 12,
          .dhEmi = QString(),
          .vNF = u"0.125"_s,
          .xNome = u"Comércio de Alimentos e Bebidas do Vale do Paraíba Sociedade Limitada ME"_s},
         u"30/12/1899"_s},
        {u"semnumero.xml"_s,
         {.serie = 3,
          .nNF = 11,
          .dhEmi = noon.arg(3, 2, 10, QChar(u'0')),
          .vNF = u"7.00"_s,
          .xNome = u"outra loja"_s},
         u"03/12/2026"_s},
    };
    // The files are not written in name order; listing by name puts b41 between b40 and b42.
    const std::vector<Fixture> second{
        {u"b40.xml"_s,
         {.serie = 1, .nNF = 40, .dhEmi = noon.arg(5, 2, 10, QChar(u'0')), .vNF = u"1.10"_s},
         u"05/12/2026"_s},
        {u"b42.xml"_s,
         {.serie = 1, .nNF = 42, .dhEmi = noon.arg(5, 2, 10, QChar(u'0')), .vNF = u"2.20"_s},
         u"05/12/2026"_s},
        {u"b41.xml"_s,
         {.serie = 2, .nNF = 41, .dhEmi = noon.arg(6, 2, 10, QChar(u'0')), .vNF = u"3.30"_s},
         u"06/12/2026"_s},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "nenhuma" is never created, so importing it leaves the table closed. "sem-notas" holds only
    // a file without a document, so the table opens with no rows.
    const QStringList paths{dir.filePath(u"a"_s), dir.filePath(u"b"_s), dir.filePath(u"nenhuma"_s),
                            dir.filePath(u"sem-notas"_s)};
    QDir().mkpath(paths[0]);
    QDir().mkpath(paths[1]);
    writeFolder(paths[0], first);
    writeFolder(paths[1], second);
    QDir().mkpath(paths[3]);
    writeFolder(paths[3], {{u"vazia.xml"_s, {.serie = -1}, QString()}});
    std::vector<Row> secondRows = expectedRows(second);
    // The folder lists by name.
    std::swap(secondRows[1], secondRows[2]);
    // The two empty entries are the expected rows for the missing folder and the folder without
    // notes.
    const std::vector<std::vector<Row>> folders{expectedRows(first), secondRows, {}, {}};

    // With SEMENTE set, 20 sequences run from that seed; otherwise 8 run from 2112. Each sequence
    // uses seed plus its number, so a failing sequence's logged number passed as SEMENTE reruns it
    // first.
    const unsigned seed = qEnvironmentVariableIsSet("SEMENTE")
                              ? static_cast<unsigned>(qEnvironmentVariableIntValue("SEMENTE"))
                              : 2112u;
    const int sequences = qEnvironmentVariableIsSet("SEMENTE") ? 20 : 8;
    // These are relative weights, summing to 65, so TypeInEditor, for example, is picked 8 times
    // in 65.
    const std::array<std::pair<Op, int>, 18> weights{{
        {Op::ClickHeader, 6},
        {Op::TypeFilter, 5},
        {Op::PickValue, 5},
        {Op::ClickCell, 6},
        {Op::DoubleClickCell, 4},
        {Op::F2, 3},
        {Op::TypeInEditor, 8},
        {Op::Enter, 4},
        {Op::Escape, 2},
        {Op::Tab, 3},
        {Op::TypeOnGrid, 3},
        {Op::Arrow, 3},
        {Op::MoveColumn, 1},
        {Op::Insert, 4},
        {Op::CtrlDelete, 4},
        {Op::InsertInFilterRow, 1},
        {Op::GapCheck, 2},
        {Op::Import, 1},
    }};
    std::vector<int> weightList;
    for (const auto& w : weights) {
        weightList.push_back(w.second);
    }
    warnings.clear();
    // Restore puts the previous handler back on every way out of the test, including a failing
    // ASSERT.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    struct Restore {
        QtMessageHandler handler;
        ~Restore() { qInstallMessageHandler(handler); }
    } restore{previous};
    for (int sequence = 0; sequence < sequences; ++sequence) {
        std::mt19937 random(seed + static_cast<unsigned>(sequence));
        std::discrete_distribution<int> nextOp(weightList.begin(), weightList.end());
        // A new window per sequence, so no sequence inherits another's filters, sort or column
        // order.
        TfrmPrincipal window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Driver driver(window, folders, paths);
        std::string log =
            "sequence " + std::to_string(seed + static_cast<unsigned>(sequence)) + "\nImport 0\n";
        driver.import(0);
        std::string difference = driver.compare();
        // At most 80 steps run, stopping at the first difference, which is then reported with the
        // log of the steps that led to it.
        for (int step = 0; step < 80 && difference.empty(); ++step) {
            driver.step(weights[static_cast<size_t>(nextOp(random))].first, random, log);
            difference = driver.compare();
        }
        ASSERT_EQ(difference, "") << log;
    }
}
