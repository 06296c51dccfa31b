#pragma once
// A named table the report walks: field names and types, rows in order. The application implements it.
#include "report/ReportValue.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace report {

enum class FieldType : uint8_t { Text, Float, Integer, Boolean, DateTime };

class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual FieldType fieldType(int field) const = 0;
    virtual int rowCount() const = 0;
    // Only called with a row below rowCount() and a field below fieldCount().
    virtual Value value(int row, int field) const = 0;

    // -1 when the data set has no such field; names compare ignoring case.
    int fieldIndex(const QString& name) const {
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// The data sets a report may use, each under the name templates address it by; not owned.
class DataSetRegistry {
public:
    void add(const QString& name, ReportDataSet* dataSet) {
        for (auto& entry : entries_)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
                entry.second = dataSet;
                return;
            }
        entries_.emplace_back(name, dataSet);
    }
    ReportDataSet* find(const QString& name) const {
        for (const auto& entry : entries_)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
                return entry.second;
        return nullptr;
    }

private:
    std::vector<std::pair<QString, ReportDataSet*>> entries_;
};

} // namespace report
