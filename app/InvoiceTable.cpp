/*
 * Keeps each record as one fixed block of bytes, with every field at an offset from kFieldOffsets
 * and the text lengths in a side array. Each accessor finds the record through record(), which
 * checks the range, and the field through bytesOf, which checks the type, then copies bytes in or
 * out. Only Append and Insert require the table to be open. A returned text view points into
 * records_, so any insertion that reallocates it leaves the view dangling.
 */
#include "app/InvoiceTable.h"

#include "rtl/CodePage.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace app {
namespace {

// Offsets are indexed by Column value and laid out in kFields order: Serie 0, Numero 3, Emissao
// 13, Chave 23, Valor 73, Fantasia 81, for 141 bytes.
constexpr std::array<size_t, kFields.size()> kFieldOffsets = [] {
    std::array<size_t, kFields.size()> offsets{};
    size_t at = 0;
    for (const FieldDef& f : kFields) {
        offsets[static_cast<size_t>(f.column)] = at;
        at += fieldWidth(f);
    }
    return offsets;
}();

size_t slot(Column column) {
    return static_cast<size_t>(column);
}

} // namespace

// Forwards to the const overload so that the type check lives in one place.
char* InvoiceTable::bytesOf(Record& r, Column column, FieldType type) {
    return const_cast<char*>(bytesOf(std::as_const(r), column, type));
}

const char* InvoiceTable::bytesOf(const Record& r, Column column, FieldType type) {
    // A field used as the other type is the caller's mistake, not a value to make up from its bytes.
    if (fieldDef(column).type != type) {
        throw std::logic_error("a field used as the wrong type");
    }
    return r.bytes.data() + kFieldOffsets[slot(column)];
}

void InvoiceTable::checkActive() const {
    if (!active_) {
        throw rtl::Exception(u"Cannot perform this operation on a closed dataset");
    }
}

int32_t InvoiceTable::Append() {
    checkActive();
    records_.emplace_back();
    return RecordCount() - 1;
}

void InvoiceTable::Insert(int32_t recordIndex) {
    checkActive();
    if (recordIndex < 0 || recordIndex > RecordCount()) {
        throw rtl::EArgumentOutOfRangeException(rtl::kArgumentOutOfRange);
    }
    // A value-initialised Record has zero lengths, so its text fields read as empty.
    records_.insert(records_.begin() + recordIndex, Record{});
}

void InvoiceTable::Delete(int32_t recordIndex) {
    // Called only for its range check before the erase.
    record(recordIndex);
    records_.erase(records_.begin() + recordIndex);
}

void InvoiceTable::SetText(int32_t recordIndex, Column column, rtl::StringView value) {
    const rtl::AnsiString bytes = rtl::NativeToAnsi(value);
    // The cut is in bytes: "1234" in Serie keeps "123" with length 3.
    const size_t size = std::min(bytes.size(), static_cast<size_t>(fieldDef(column).size));
    Record& r = record(recordIndex);
    std::memcpy(bytesOf(r, column, FieldType::Text), bytes.data(), size);
    // Bytes past the new length may keep older text; the length hides them.
    r.lengths[slot(column)] = static_cast<uint8_t>(size);
}

void InvoiceTable::SetDouble(int32_t recordIndex, Column column, double value) {
    // Copied byte by byte because Valor sits at offset 73, which is not aligned for a double.
    std::memcpy(bytesOf(record(recordIndex), column, FieldType::Double), &value, sizeof value);
}

std::string_view InvoiceTable::Text(int32_t recordIndex, Column column) const {
    const Record& r = record(recordIndex);
    return {bytesOf(r, column, FieldType::Text), r.lengths[slot(column)]};
}

double InvoiceTable::Double(int32_t recordIndex, Column column) const {
    double value = 0.0;
    std::memcpy(&value, bytesOf(record(recordIndex), column, FieldType::Double), sizeof value);
    return value;
}

InvoiceTable::Record& InvoiceTable::record(int32_t recordIndex) {
    return const_cast<Record&>(std::as_const(*this).record(recordIndex));
}

const InvoiceTable::Record& InvoiceTable::record(int32_t recordIndex) const {
    if (recordIndex < 0 || recordIndex >= RecordCount()) {
        throw rtl::EArgumentOutOfRangeException(rtl::kArgumentOutOfRange);
    }
    return records_[static_cast<size_t>(recordIndex)];
}

} // namespace app
