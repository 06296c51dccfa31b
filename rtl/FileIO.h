#pragma once
// Whole-file reads and the folder listing of the import.
#include "rtl/RtlString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// The file's bytes, at most maxBytes from its start; EFOpenError "Cannot open file "%s". %s" (full path, the
// system's text for the error), also for a pipe or a device.
std::string ReadAllBytes(const String& path, size_t maxBytes = SIZE_MAX);

struct TSearchRec {
    String Name; // without the folder
    bool IsDirectory = false;
};

// Entries matching mask (a folder, "/", and a wildcard name with "*" and "?", such as "*.xml"), matched
// ignoring case, every entry type included (hidden files, directories), sorted by name ignoring case.
// A missing or unreadable folder gives none.
std::vector<TSearchRec> FindEntries(const String& mask);

} // namespace rtl
