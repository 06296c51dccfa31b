/*
 * Tests rtl::ReadAllBytes and rtl::FindEntries on real files. Before each test the FileIO fixture
 * makes a fresh directory, and afterwards it removes the directory with everything in it, so tests
 * share no files. write stores raw bytes in that directory, and native turns a path into an
 * rtl::String through FromUtf8. The tests cover exact bytes, the byte limit, a file past 2 GiB and
 * EFOpenError messages, then case-insensitive wildcard listing, sorting and names that are not
 * UTF-8.
 */
#include "rtl/FileIO.h"
#include "ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using rtl::String;

class FileIO : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "uxml-fileio-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so templ then holds the created path; if it fails,
        // the ASSERT ends the test before anything runs.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // FromUtf8 turns malformed bytes into U+FFFD, so the non-UTF-8 names below are opened by the
    // names FindEntries returns and not through native.
    String native(const fs::path& p) const { return rtl::FromUtf8(p.string()); }

    fs::path dir_;
};

TEST_F(FileIO, ReadAllBytesGivesTheBytesAsTheyAre) {
    // Six bytes with a NUL, high bytes and CR LF; the explicit length keeps the NUL, where a plain
    // C string would end.
    const std::string bytes("a\0\xe9\xff\r\n", 6);
    write("x.xml", bytes);
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "x.xml")), bytes);
    write("empty.xml", "");
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "empty.xml")), "");
}

TEST_F(FileIO, ReadAllBytesStopsAtTheLimit) {
    std::string bytes(200000, 'x');
    // The last byte inside the 70000 limit is 'y', so a limit that is off by one shows up as a
    // mismatch.
    bytes[69999] = 'y';
    write("big.xml", bytes);
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "big.xml"), 70000), bytes.substr(0, 70000));
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "big.xml"), 3), "xxx");
    // A limit of 0 gives nothing, and a limit above the file size gives the whole file.
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "big.xml"), 0), "");
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "big.xml"), 500000), bytes);
}

// A file past 2 GiB, sparse so that it takes no room, opens on 32-bit systems too.
TEST_F(FileIO, ReadAllBytesReadsTheStartOfAFileBeyondTwoGigabytes) {
    write("huge.xml", "<NFe>");
    std::error_code ec;
    // Grows the file to 2 GiB plus 4096 bytes; where the filesystem cannot do this, the test is
    // skipped rather than failed.
    fs::resize_file(dir_ / "huge.xml", (std::uintmax_t{1} << 31) + 4096, ec);
    if (ec) {
        GTEST_SKIP() << "no sparse file here: " << ec.message();
    }
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "huge.xml"), 5), "<NFe>");
}

TEST_F(FileIO, ReadAllBytesOfAMissingFileRaisesWithTheFullPath) {
    const String path = native(dir_ / "missing.xml");
    EXPECT_THROW_MSG(rtl::ReadAllBytes(path), rtl::EFOpenError,
                     u"Cannot open file \"" + path + u"\". No such file or directory");
    // Opening a directory also raises EFOpenError, with the system's message for it.
    EXPECT_THROW_MSG(rtl::ReadAllBytes(native(dir_)), rtl::EFOpenError,
                     u"Cannot open file \"" + native(dir_) + u"\". Is a directory");
}

TEST_F(FileIO, TheOpenErrorShowsThePathWithoutDotFoldersOrDoubledSeparators) {
    // Each spelling of the same path must show up in the message in its normal form.
    const String expected =
        u"Cannot open file \"" + native(dir_ / "missing.xml") + u"\". No such file or directory";
    const struct {
        const char* name;
        String path;
    } cases[] = {
        {"a folder and its parent", native(dir_) + u"/sub/../missing.xml"},
        {"the current folder", native(dir_) + u"/./missing.xml"},
        {"a doubled separator", native(dir_) + u"//missing.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(rtl::ReadAllBytes(c.path), rtl::EFOpenError, expected);
    }
}

TEST_F(FileIO, FindEntriesMatchesIgnoringCaseAndSortsByName) {
    write("b.XML", "");
    write("A.xml", "");
    // Six names must match *.xml: a hidden file, names in mixed case, é.xml, a dangling symlink
    // and a directory. c.xml.bak and note.txt must not match.
    write(".hidden.xml", "");
    write("c.xml.bak", "");
    write("note.txt", "");
    write("é.xml", "");
    fs::create_directory(dir_ / "dir.xml");
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.xml");
    const auto entries = rtl::FindEntries(native(dir_) + u"/*.xml");
    std::vector<String> names;
    for (const auto& e : entries) {
        names.push_back(e.Name);
    }
    EXPECT_EQ(names, (std::vector<String>{u".hidden.xml", u"A.xml", u"b.XML", u"dangling.xml", u"dir.xml",
                                          u"é.xml"}));
    // Index 4 is dir.xml in the sorted list, the only directory.
    EXPECT_TRUE(entries[4].IsDirectory);
    EXPECT_FALSE(entries[0].IsDirectory);
    // ? matches exactly one character: A.xml, b.XML and é.xml, with é counted as a single
    // character.
    EXPECT_EQ(rtl::FindEntries(native(dir_) + u"/?.xml").size(), 3u);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(rtl::FindEntries(native(dir_) + u"/missing/*.xml").empty());
}

TEST_F(FileIO, ReadAllBytesRaisesOnAPipeInsteadOfWaitingForAWriter) {
    // Opening a named pipe for reading would block until a writer appears, so ReadAllBytes must
    // fail at once instead.
    ASSERT_EQ(mkfifo((dir_ / "pipe.xml").c_str(), 0644), 0);
    EXPECT_THROW_MSG(rtl::ReadAllBytes(native(dir_ / "pipe.xml")), rtl::EFOpenError,
                     u"Cannot open file \"" + native(dir_ / "pipe.xml") + u"\". Operation not supported");
}

TEST_F(FileIO, ANameThatIsNotUtf8IsListedSoThatItOpens) {
    // Four names that are not valid UTF-8 and one that is; each file holds its own name as
    // content, so reading it shows which file was reached.
    const std::string names[] = {"pre\xE7o.xml", "\x80\xC3.xml", "\xED\xA0\x80.xml",
                                 "\xF0\x9F\x98\x80\xFF.xml", "ok\xC3\xA7.xml"};
    for (const std::string& name : names) {
        write(name, name);
    }
    const auto entries = rtl::FindEntries(native(dir_) + u"/*.xml");
    // Each file must be listed exactly once.
    ASSERT_EQ(entries.size(), std::size(names));
    std::vector<std::string> read;
    for (const auto& e : entries) {
        read.push_back(rtl::ReadAllBytes(native(dir_) + u"/" + e.Name));
    }
    // Sorting both sides compares the contents as sets, whatever order the listing gives.
    std::sort(read.begin(), read.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.Name == u"ok\u00E7.xml"; }),
              1)
        << "a UTF-8 name reads as it always did";
}

} // namespace
