#include "rtl/FileIO.h"
#include "ExpectThrowMsg.h"

#include <gtest/gtest.h>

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
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    String native(const fs::path& p) const { return rtl::FromUtf8(p.string()); }

    fs::path dir_;
};

TEST_F(FileIO, ReadAllBytesGivesTheBytesAsTheyAre) {
    const std::string bytes("a\0\xe9\xff\r\n", 6);
    write("x.xml", bytes);
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "x.xml")), bytes);
    write("empty.xml", "");
    EXPECT_EQ(rtl::ReadAllBytes(native(dir_ / "empty.xml")), "");
}

TEST_F(FileIO, ReadAllBytesOfAMissingFileRaisesWithTheFullPath) {
    const String path = native(dir_ / "missing.xml");
    EXPECT_THROW_MSG(rtl::ReadAllBytes(path), rtl::EFOpenError,
                     u"Cannot open file \"" + path + u"\". No such file or directory");
    EXPECT_THROW_MSG(rtl::ReadAllBytes(native(dir_)), rtl::EFOpenError,
                     u"Cannot open file \"" + native(dir_) + u"\". Is a directory");
}

TEST_F(FileIO, FindEntriesMatchesIgnoringCaseAndSortsByName) {
    write("b.XML", "");
    write("A.xml", "");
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
    EXPECT_TRUE(entries[4].IsDirectory);
    EXPECT_FALSE(entries[0].IsDirectory);
    EXPECT_EQ(rtl::FindEntries(native(dir_) + u"/?.xml").size(), 3u);
    EXPECT_TRUE(rtl::FindEntries(native(dir_) + u"/missing/*.xml").empty());
}

} // namespace
