#pragma once
// The in-memory invoice table behind the grid, the gap check and the report.
#include "rtl/RtlString.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

enum class Column : uint8_t { Serie, Numero, Emissao, Chave, Valor, Fantasia };

enum class FieldType : uint8_t { Text, Double };

struct FieldDef {
    Column column;
    const char16_t* name;
    FieldType type;
    int32_t size; // bytes of a text field
};

// Serie keeps 3 bytes and Fantasia 60: a series runs to 999 and an issuer's name to 60 characters.
inline constexpr std::array<FieldDef, 6> kFields{{
    {Column::Serie, u"Serie", FieldType::Text, 3},
    {Column::Numero, u"Numero", FieldType::Text, 10},
    {Column::Emissao, u"Emissao", FieldType::Text, 10},
    {Column::Chave, u"Chave", FieldType::Text, 50},
    {Column::Valor, u"Valor", FieldType::Double, 0},
    {Column::Fantasia, u"Fantasia", FieldType::Text, 60},
}};
inline constexpr int32_t kFieldCount = static_cast<int32_t>(kFields.size());

constexpr const FieldDef& fieldDef(Column column) {
    return kFields[static_cast<size_t>(column)];
}

// The bytes a field takes in a row: a text field its size, a double its eight.
constexpr size_t fieldWidth(const FieldDef& f) {
    return f.type == FieldType::Text ? static_cast<size_t>(f.size) : sizeof(double);
}

inline constexpr size_t kRecordBytes = [] {
    size_t bytes = 0;
    for (const FieldDef& f : kFields) {
        bytes += fieldWidth(f);
    }
    return bytes;
}();

// Rows stay in the order they were appended or inserted; closing keeps them, emptying drops them.
class InvoiceTable {
public:
    bool Active() const { return active_; }
    void Open() { active_ = true; }
    void Close() { active_ = false; }
    void Clear() { records_.clear(); }

    int32_t RecordCount() const { return static_cast<int32_t>(records_.size()); }

    // A new empty row at the end; rtl::Exception "Cannot perform this operation on a closed dataset" when
    // closed.
    int32_t Append();
    // A new empty row before recordIndex (at the end when it equals RecordCount); same error when closed.
    void Insert(int32_t recordIndex);
    void Delete(int32_t recordIndex);

    // Converted to Windows-1252 and cut to the field's size in bytes, without error.
    void SetText(int32_t recordIndex, Column column, rtl::StringView value);
    void SetDouble(int32_t recordIndex, Column column, double value);

    // rtl::EArgumentOutOfRangeException "Argument out of range" outside 0..RecordCount-1. The text lasts
    // until the table next changes.
    std::string_view Text(int32_t recordIndex, Column column) const;
    double Double(int32_t recordIndex, Column column) const;

private:
    // A row holds every field in place, a text field as Windows-1252 bytes: a month of rows is one block of
    // memory, not a small allocation per value scattered among the ones each loaded file leaves behind.
    struct Record {
        std::array<char, kRecordBytes> bytes{};
        std::array<uint8_t, kFields.size()> lengths{}; // of the text fields
    };
    static_assert(std::all_of(kFields.begin(), kFields.end(),
                              [](const FieldDef& f) { return f.size <= UINT8_MAX; }),
                  "a text field's length must fit its byte");

    Record& record(int32_t recordIndex);
    const Record& record(int32_t recordIndex) const;
    void checkActive() const;
    static char* bytesOf(Record& r, Column column, FieldType type);
    static const char* bytesOf(const Record& r, Column column, FieldType type);

    bool active_ = false;
    std::vector<Record> records_;
};

} // namespace app
