#include "app/InvoiceTable.h"

#include "rtl/CodePage.h"
#include "rtl/Exceptions.h"

#include <utility>

namespace app {
namespace {

Record emptyRecord() {
    Record r;
    for (const FieldDef& f : kFields) {
        r[static_cast<size_t>(f.column)] =
            f.type == FieldType::Text ? FieldValue{rtl::AnsiString{}} : FieldValue{0.0};
    }
    return r;
}

size_t slot(Column column) {
    return static_cast<size_t>(column);
}

} // namespace

void InvoiceTable::checkActive() const {
    if (!active_) {
        throw rtl::Exception(u"Cannot perform this operation on a closed dataset");
    }
}

int32_t InvoiceTable::Append() {
    checkActive();
    records_.push_back(emptyRecord());
    return RecordCount() - 1;
}

void InvoiceTable::Insert(int32_t recordIndex) {
    checkActive();
    if (recordIndex < 0 || recordIndex > RecordCount()) {
        throw rtl::EArgumentOutOfRangeException(rtl::kArgumentOutOfRange);
    }
    records_.insert(records_.begin() + recordIndex, emptyRecord());
}

void InvoiceTable::Delete(int32_t recordIndex) {
    record(recordIndex);
    records_.erase(records_.begin() + recordIndex);
}

void InvoiceTable::SetText(int32_t recordIndex, Column column, rtl::StringView value) {
    const FieldDef& def = fieldDef(column);
    rtl::AnsiString bytes = rtl::NativeToAnsi(value);
    if (bytes.size() > static_cast<size_t>(def.size)) {
        bytes.resize(static_cast<size_t>(def.size));
    }
    std::get<rtl::AnsiString>(record(recordIndex)[slot(column)]) = std::move(bytes);
}

void InvoiceTable::SetDouble(int32_t recordIndex, Column column, double value) {
    std::get<double>(record(recordIndex)[slot(column)]) = value;
}

const FieldValue& InvoiceTable::Value(int32_t recordIndex, Column column) const {
    return record(recordIndex)[slot(column)];
}

const rtl::AnsiString& InvoiceTable::Text(int32_t recordIndex, Column column) const {
    return std::get<rtl::AnsiString>(Value(recordIndex, column));
}

double InvoiceTable::Double(int32_t recordIndex, Column column) const {
    return std::get<double>(Value(recordIndex, column));
}

Record& InvoiceTable::record(int32_t recordIndex) {
    return const_cast<Record&>(std::as_const(*this).record(recordIndex));
}

const Record& InvoiceTable::record(int32_t recordIndex) const {
    if (recordIndex < 0 || recordIndex >= RecordCount()) {
        throw rtl::EArgumentOutOfRangeException(rtl::kArgumentOutOfRange);
    }
    return records_[static_cast<size_t>(recordIndex)];
}

} // namespace app
