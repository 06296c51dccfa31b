/*
 * Unit tests for the invoice table and the Qt model built over it, with no main window. The table
 * stores rows of fixed fields, text as Windows-1252 bytes cut to each field's size and amounts as
 * doubles, and rows can be appended only while it is open. The model reads and writes records
 * through the table, shows no rows while it is closed, and changeTable is called after the table
 * changes beneath it.
 */
#include "app/InvoiceTable.h"
#include "ExpectThrowMsg.h"
#include "app/InvoiceModel.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

using app::Column;
using app::InvoiceModel;
using app::InvoiceTable;

TEST(InvoiceTable, StartsClosedAndEmptyAndAppendsOnlyWhenOpen) {
    InvoiceTable table;
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);
    // Appending to a closed table throws; opening twice is accepted, and Append returns the new
    // row's index.
    EXPECT_THROW_MSG(table.Append(), rtl::Exception, u"Cannot perform this operation on a closed dataset");
    table.Open();
    table.Open();
    EXPECT_EQ(table.Append(), 0);
    EXPECT_EQ(table.Append(), 1);
    // A new row's text fields are empty and its amount is zero.
    EXPECT_EQ(table.Text(1, Column::Numero), "");
    EXPECT_EQ(table.Double(1, Column::Valor), 0.0);
    table.Close();
    EXPECT_EQ(table.RecordCount(), 2) << "closing keeps the rows";
    // Only Clear drops the rows.
    table.Clear();
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST(InvoiceTable, TextIsWindows1252CutToTheFieldSizeInBytes) {
    struct Case {
        const char* name;
        Column column;
        rtl::String value;
        rtl::AnsiString stored;
    };
    // Sizes count bytes after conversion, and each accented letter takes one: 58 x plus three
    // letters is 61 bytes, so the cut at 60 keeps the first two letters. A letter the code page
    // lacks becomes '?', and the 52-digit key keeps 50.
    const Case cases[] = {
        {"series of three digits kept whole", Column::Serie, u"123", "123"},
        {"series cut at three", Column::Serie, u"1234", "123"},
        {"accented letters take one byte", Column::Fantasia, u"Padaria São João", "Padaria S\xE3o Jo\xE3o"},
        {"a name of 60 kept whole", Column::Fantasia, rtl::String(60, u'x'), std::string(60, 'x')},
        {"a longer name cut at 60", Column::Fantasia, rtl::String(58, u'x') + u"çãé",
         std::string(58, 'x') + "\xE7\xE3"},
        {"a letter outside the code page", Column::Fantasia, u"Ωmega", "?mega"},
        {"number of ten digits", Column::Numero, u"2147483647", "2147483647"},
        {"key of fifty digits", Column::Chave, rtl::String(52, u'7'), std::string(50, '7')},
    };
    InvoiceTable table;
    table.Open();
    const int32_t row = table.Append();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.SetText(row, c.column, c.value);
        EXPECT_EQ(table.Text(row, c.column), c.stored);
    }
}

TEST(InvoiceTable, FieldsFilledToTheirWidthKeepToThemselves) {
    const char letters[] = "abc";
    InvoiceTable table;
    table.Open();
    for (int32_t row = 0; row < 3; ++row) {
        table.Append();
        for (const app::FieldDef& f : app::kFields) {
            if (f.type == app::FieldType::Text) {
                // Each text is written five bytes past its field's size, so any spill into a
                // neighbouring field would show when the others are read back.
                const std::string text(static_cast<size_t>(f.size) + 5, letters[row]);
                table.SetText(row, f.column, rtl::AnsiToNative(text));
            } else {
                // Amounts are -0.5, 0.5 and 1.5 for rows 0 to 2.
                table.SetDouble(row, f.column, row - 0.5);
            }
        }
    }
    // Inserting at 1 moves old rows 1 and 2 to 2 and 3; filled maps row k's letter to its new
    // position, and the inserted row reads empty.
    table.Insert(1);
    const int32_t filled[] = {0, 2, 3};
    for (int32_t k = 0; k < 3; ++k) {
        for (const app::FieldDef& f : app::kFields) {
            if (f.type == app::FieldType::Text) {
                EXPECT_EQ(table.Text(filled[k], f.column),
                          std::string(static_cast<size_t>(f.size), letters[k]));
                EXPECT_EQ(table.Text(1, f.column), "");
            } else {
                EXPECT_EQ(table.Double(filled[k], f.column), k - 0.5);
            }
        }
    }
    // Using the accessor of the wrong field type throws logic_error.
    EXPECT_THROW(table.SetDouble(0, Column::Serie, 1.0), std::logic_error);
    EXPECT_THROW(table.Text(0, Column::Valor), std::logic_error);
}

TEST(InvoiceTable, InsertAndDeleteKeepTheOrderOfTheOthers) {
    InvoiceTable table;
    table.Open();
    for (const char16_t* n : {u"1", u"2", u"3"}) {
        table.SetText(table.Append(), Column::Numero, n);
    }
    // 1, 2, 3 becomes 1, new, 2, 3; the new row gets 9 and deleting index 3 removes 3, leaving 1,
    // 9, 2. With three rows left, index 3 is out of range.
    table.Insert(1);
    table.SetText(1, Column::Numero, u"9");
    table.Delete(3);
    std::vector<rtl::AnsiString> numbers;
    for (int32_t i = 0; i < table.RecordCount(); ++i) {
        numbers.emplace_back(table.Text(i, Column::Numero));
    }
    EXPECT_EQ(numbers, (std::vector<rtl::AnsiString>{"1", "9", "2"}));
    EXPECT_THROW_MSG(table.Delete(3), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    EXPECT_THROW_MSG(table.Text(-1, Column::Numero), rtl::EArgumentOutOfRangeException,
                     u"Argument out of range");
}

TEST(InvoiceModel, ShowsNoRowsWhileClosedAndReadsRecordsInTableOrder) {
    InvoiceTable table;
    InvoiceModel model(table);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 6);
    // Six columns exist even while the table is closed, but no record can be read.
    EXPECT_THROW_MSG(model.GetValue(0, 1), rtl::Exception, u"RecordIndex out of range");

    table.Open();
    const int32_t row = table.Append();
    table.SetText(row, Column::Numero, u"42");
    table.SetText(row, Column::Fantasia, u"Açougue");
    table.SetDouble(row, Column::Valor, 12.5);
    // The table was changed without going through the model; changeTable is called with an empty
    // change before the model is read.
    model.changeTable([] {});
    ASSERT_EQ(model.rowCount(), 1);
    // GetValue takes model columns: 1 is the number, read back as an integer from the stored text
    // "42", 4 the amount and 5 the name.
    EXPECT_EQ(model.GetValue(0, 1).AsInteger(), 42);
    EXPECT_EQ(model.GetValue(0, 5).AsString(), u"Açougue");
    EXPECT_EQ(model.GetValue(0, 4).AsDouble(), 12.5);
    EXPECT_THROW_MSG(model.GetValue(1, 1), rtl::Exception, u"RecordIndex out of range");
    EXPECT_THROW_MSG(model.GetValue(0, 6), rtl::Exception, u"ItemIndex out of range");

    const QStringList headers = [&] {
        QStringList h;
        for (int c = 0; c < model.columnCount(); ++c) {
            h << model.headerData(c, Qt::Horizontal).toString();
        }
        return h;
    }();
    EXPECT_EQ(headers.join(u','), QStringLiteral("Serie,Numero,Emissao,Chave,Valor,Fantasia"));
    EXPECT_EQ(model.index(0, 5).data().toString(), QStringLiteral("Açougue"));
    // SortRole returns the amount as a double, not as display text.
    EXPECT_EQ(model.index(0, 4).data(InvoiceModel::SortRole).toDouble(), 12.5);
}

TEST(InvoiceModel, EditsGoIntoTheTable) {
    InvoiceTable table;
    InvoiceModel model(table);
    EXPECT_FALSE(model.insertRows(0, 1)) << "no insertion into a closed table";
    table.Open();
    model.changeTable([] {});
    ASSERT_TRUE(model.insertRows(0, 1));
    // Writing through the model applies the table's cuts, so "1234" in Serie is stored as "123".
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("1234")));
    EXPECT_EQ(table.Text(0, Column::Serie), "123");
    EXPECT_TRUE(model.setData(model.index(0, 4), QStringLiteral("7.25")));
    EXPECT_EQ(table.Double(0, Column::Valor), 7.25);
    // Text that is not a number is refused and the stored amount stays as it was.
    EXPECT_FALSE(model.setData(model.index(0, 4), QStringLiteral("sete")));
    EXPECT_EQ(table.Double(0, Column::Valor), 7.25);
    // Removing the row through the model deletes it from the table.
    ASSERT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ(table.RecordCount(), 0);
}
