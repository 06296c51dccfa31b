#include "rtl/FileIO.h"

#include "rtl/CodePage.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace rtl {

namespace {

namespace fs = std::filesystem;

// Length of the well-formed UTF-8 sequence at bytes[i], 0 when there is none.
size_t utf8SequenceAt(std::string_view bytes, size_t i) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() - i < length) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(bytes[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

constexpr char16_t kStrayByte = 0xDC00; // a byte that is not UTF-8 becomes the lone surrogate 0xDC00 + byte

bool isStrayByte(StringView name, size_t i) {
    return name[i] >= kStrayByte + 0x80 && name[i] <= kStrayByte + 0xFF &&
           !(i > 0 && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF);
}

// File names are bytes that need not be UTF-8; a name listed from the folder must open the same file again.
String nameFromBytes(std::string_view bytes) {
    String name;
    size_t run = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t length = utf8SequenceAt(bytes, i);
        if (length != 0) {
            i += length;
            continue;
        }
        name += Utf8ToNative(bytes.substr(run, i - run));
        name += static_cast<char16_t>(kStrayByte + static_cast<uint8_t>(bytes[i]));
        run = ++i;
    }
    return name + Utf8ToNative(bytes.substr(run));
}

std::string bytesFromName(StringView name) {
    std::string bytes;
    size_t run = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (isStrayByte(name, i)) {
            bytes += NativeToUtf8(name.substr(run, i - run));
            bytes += static_cast<char>(name[i] - kStrayByte);
            run = i + 1;
        }
    }
    return bytes + NativeToUtf8(name.substr(run));
}

[[noreturn]] void throwOpenError(const String& path, int error) {
    std::error_code ec;
    // The full path as the system expands it: "." and ".." folders and doubled separators resolved.
    const fs::path full = fs::absolute(fs::path(bytesFromName(path)), ec).lexically_normal();
    const String shown = ec ? path : nameFromBytes(full.string());
    throw EFOpenError(u"Cannot open file \"" + shown + u"\". " +
                      FromUtf8(std::error_code(error, std::generic_category()).message()));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Wildcard match with "*" (any run) and "?" (one character), the names compared ignoring case.
bool matchesMask(StringView name, StringView mask) {
    size_t n = 0;
    size_t m = 0;
    size_t starMask = StringView::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != StringView::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') {
        ++m;
    }
    return m == mask.size();
}

} // namespace

std::string ReadAllBytes(const String& path, size_t maxBytes) {
    // A pipe would block the open and a device may never end; a folder is let through to fail on reading.
    const std::string name = bytesFromName(path);
    std::error_code statusError;
    const fs::file_type type = fs::status(fs::path(name), statusError).type();
    if (!statusError && type != fs::file_type::regular && type != fs::file_type::directory) {
        throwOpenError(path, ENOTSUP);
    }
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        throwOpenError(path, errno);
    }
    std::string bytes;
    // Left unset: fread writes what is appended, and clearing it would cost more than a small file's read.
    std::array<char, 65536> buffer;
    while (bytes.size() < maxBytes) {
        const size_t want = std::min(buffer.size(), maxBytes - bytes.size());
        const size_t got = std::fread(buffer.data(), 1, want, file.get());
        bytes.append(buffer.data(), got);
        if (got < want) {
            break;
        }
    }
    // A folder opens but cannot be read; it is reported as a file that cannot be opened.
    if (std::ferror(file.get())) {
        throwOpenError(path, errno != 0 ? errno : EIO);
    }
    return bytes;
}

std::vector<TSearchRec> FindEntries(const String& mask) {
    const size_t slash = mask.rfind(u'/');
    const String folder =
        slash == String::npos ? String(u".") : (slash == 0 ? String(u"/") : mask.substr(0, slash));
    const String pattern =
        AnsiUpperCase(slash == String::npos ? StringView(mask) : StringView(mask).substr(slash + 1));

    std::vector<std::pair<String, TSearchRec>> found;
    std::error_code ec;
    fs::directory_iterator it(fs::path(bytesFromName(folder)), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const String name = nameFromBytes(it->path().filename().string());
        String key = AnsiUpperCase(name);
        if (!matchesMask(key, pattern)) {
            continue;
        }
        std::error_code typeError;
        TSearchRec rec{name, it->is_directory(typeError)};
        found.emplace_back(std::move(key), std::move(rec));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.Name < b.second.Name;
    });
    std::vector<TSearchRec> entries;
    entries.reserve(found.size());
    for (auto& entry : found) {
        entries.push_back(std::move(entry.second));
    }
    return entries;
}

} // namespace rtl
