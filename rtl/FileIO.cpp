#include "rtl/FileIO.h"

#include "rtl/CodePage.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace rtl {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwOpenError(const String& path, int error) {
    std::error_code ec;
    fs::path full = fs::absolute(fs::path(ToUtf8(path)), ec);
    const String shown = ec ? path : FromUtf8(full.string());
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

std::string ReadAllBytes(const String& path) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(ToUtf8(path).c_str(), "rb"));
    if (!file) {
        throwOpenError(path, errno);
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        bytes.append(buffer.data(), got);
        if (got < buffer.size()) {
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
    fs::directory_iterator it(fs::path(ToUtf8(folder)), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const String name = FromUtf8(it->path().filename().string());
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
