#pragma once
// The owning object list of the original platform.
#include "rtl/Exceptions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rtl {

template <class T> class TOwningObjectList {
public:
    TOwningObjectList() = default;
    TOwningObjectList(const TOwningObjectList&) = delete;
    TOwningObjectList& operator=(const TOwningObjectList&) = delete;

    // Appends a new default item and returns it.
    T& New() {
        Add(std::make_unique<T>());
        return *items_.back();
    }
    int32_t Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        fIsSorted = false;
        return static_cast<int32_t>(items_.size()) - 1;
    }
    // EArgumentOutOfRangeException "Argument out of range" outside 0..Count-1.
    T& Items(int32_t index) const {
        if (index < 0 || index >= Count()) {
            throw EArgumentOutOfRangeException(kArgumentOutOfRange);
        }
        return *items_[static_cast<size_t>(index)];
    }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Clear() { items_.clear(); }

    bool fIsSorted = false;

private:
    std::vector<std::unique_ptr<T>> items_;
};

} // namespace rtl
