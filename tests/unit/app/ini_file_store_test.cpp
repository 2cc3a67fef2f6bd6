/*
 * Runs IniFileStore against real files in a temporary folder. Writes keep each key where it was
 * first written and use CRLF line ends, and reads ignore the case of section and key. A missing
 * file, section or key reads as empty, and values are cut to the read buffer. Refused values,
 * unreadable or oversized files and missing folders leave the disk as it was, and another
 * program's temporary file is left untouched. One test goes through Settings to show that an
 * oversized file is set aside at start and a fresh one is written.
 */
#include "app/ini_file_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/fake/fake_clock.h"
#include "app/settings.h"
#include "app/settings_file_io.h"
#include "tests/support/mode_names.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Members are built in declaration order, so dir exists before store, file and native are made
// from it. file is the path in the form the store takes, and native is the same file as
// std::filesystem sees it, for direct checks.
struct IniFileStoreFixture : ::testing::Test {
    TempDir dir;
    IniFileStore store{dir.text()};
    // The program's way of naming the file: folder, backslash, name.
    Text file = dir.text() + "\\config.ini";
    std::filesystem::path native = dir / "config.ini";

    // Sorting the names makes the comparisons independent of the order directory iteration returns
    // entries in.
    std::vector<std::string> folder_listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IniFileStoreFixture, ProgramDirIsTheFolderGiven) { EXPECT_EQ(store.program_dir(), dir.text()); }

TEST_F(IniFileStoreFixture, WritesCreateTheFileInKeyOrder) {
    ASSERT_TRUE(store.write(file, "config", "option", "1"));
    ASSERT_TRUE(store.write(file, "config", "fr0", "50"));
    ASSERT_TRUE(store.write(file, "config", "option", "2"));
    // The third write replaces option in place instead of appending it, so option stays ahead of
    // fr0 in the file.
    EXPECT_EQ(read_file(native), "[config]\r\noption=2\r\nfr0=50\r\n");
    EXPECT_EQ(store.read(file, "config", "option"), "2");
    // An upper-case section and key still find the values, so lookups ignore case.
    EXPECT_EQ(store.read(file, "CONFIG", "FR0"), "50");
    // Beside it only the lock file that guards each read-modify-write.
    EXPECT_EQ(folder_listing(), (std::vector<std::string>{"config.ini", "config.ini.lock"}));
}

TEST_F(IniFileStoreFixture, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(store.read(file, "config", "option"), "");
    ASSERT_TRUE(write_file(native, "[other]\r\noption=1\r\n"));
    EXPECT_EQ(store.read(file, "config", "option"), "");
    EXPECT_EQ(store.read(file, "other", "fr0"), "");
}

TEST_F(IniFileStoreFixture, ValuesAreReadThroughTheBuffer) {
    // The sizes sit around profile_value_buffer. A value shorter than the buffer comes back whole,
    // and a longer one is cut to profile_value_buffer - 1 bytes, as the want formula below
    // computes.
    const std::vector<std::size_t> sizes = {0, 1, 10238, 10239, 10240, 20000};
    for (std::size_t size : sizes) {
        const std::string value(size, 'a');
        ASSERT_TRUE(write_file(native, "[config]\r\nkey=" + value + "\r\n"));
        const std::size_t want = size < profile_value_buffer ? size : profile_value_buffer - 1;
        EXPECT_EQ(store.read(file, "config", "key").size(), want) << "value of " << size << " bytes";
    }
}

TEST_F(IniFileStoreFixture, RefusedValueLeavesTheOldFile) {
    const std::string before = "[config]\r\nfr0=50\r\n";
    ASSERT_TRUE(write_file(native, before));
    // A value holding CR LF and a section header would add lines to the file, so write refuses it
    // and returns false.
    EXPECT_FALSE(store.write(file, "config", "fr0", "1\r\n[x]"));
    EXPECT_EQ(read_file(native), before);
}

// Each write has a temporary name of its own: a file under a name another
// program could be writing is neither used nor removed.
TEST_F(IniFileStoreFixture, OthersTemporaryFilesAreLeftAlone) {
    ASSERT_TRUE(write_file(dir / "config.ini.tmp", "another program's update"));
    ASSERT_TRUE(store.write(file, "config", "option", "1"));
    ASSERT_TRUE(store.write(file, "config", "fr0", "50"));
    EXPECT_EQ(read_file(native), "[config]\r\noption=1\r\nfr0=50\r\n");
    EXPECT_EQ(read_file(dir / "config.ini.tmp"), "another program's update");
    EXPECT_EQ(folder_listing(), (std::vector<std::string>{"config.ini", "config.ini.lock", "config.ini.tmp"}));
}

// A 5 MB config.ini (more than a settings file ever holds) is not read; the
// next start sets it aside whole as config.ini.bad and writes a new file.
TEST_F(IniFileStoreFixture, OversizedFileIsKeptAsBadAndReplacedAtStart) {
    // A valid config at the top followed by 5 MiB of ';' means the keys would be found if the
    // store read the file regardless of its size.
    const std::string huge = "[config]\r\noption=2\r\nfr0=0\r\n" + std::string(5 * 1024 * 1024, ';');
    ASSERT_TRUE(write_file(native, huge));
    FakeClock clock{FakeClock::date_time(2019, 3, 7, 9, 5, 0)};
    Settings settings{store, clock};
    // The oversized file is not read, so Settings finds no stored day and treats this as a first
    // start. It writes option 1, fr0 50, fr1 10 and the clock's day.
    EXPECT_EQ(settings.start_day().outcome, DayOutcome::first_start);
    EXPECT_EQ(read_file(native),
              "[config]\r\noption=1\r\nfr0=50\r\nfr1=10\r\ndate=2019\xC4\xEA" "3\xD4\xC2" "7\xC8\xD5\r\n");
    EXPECT_EQ(read_file(dir / "config.ini.bad"), huge);
    // The normal-mode quota comes from the freshly written fr0.
    EXPECT_EQ(settings.quota_left(RecognitionMode::normal), 50);
}

TEST_F(IniFileStoreFixture, UnreadableFileIsNeitherReadNorOverwritten) {
    // A folder named config.ini cannot be read as a file.
    std::filesystem::create_directory(native);
    EXPECT_EQ(store.read(file, "config", "option"), "");
    EXPECT_FALSE(store.write(file, "config", "option", "1"));
    // The directory is still there, so the failed write neither replaced nor removed it.
    EXPECT_TRUE(std::filesystem::is_directory(native));
}

TEST_F(IniFileStoreFixture, OversizedFileIsLeftAlone) {
    // Adding largest_settings_file bytes of padding to the header lines puts the file over the
    // limit by the length of those lines.
    const std::string huge = "[config]\r\noption=1\r\n" + std::string(largest_settings_file, ';');
    ASSERT_TRUE(write_file(native, huge));
    EXPECT_EQ(store.read(file, "config", "option"), "");
    EXPECT_FALSE(store.write(file, "config", "option", "2"));
    // The size is unchanged, so the refused write neither rewrote nor truncated the file.
    EXPECT_EQ(std::filesystem::file_size(native), huge.size());
}

TEST_F(IniFileStoreFixture, MissingFolderWritesNothing) {
    const Text elsewhere = dir.text() + "\\missing\\config.ini";
    // The store does not create missing folders: write returns false and read returns an empty
    // value.
    EXPECT_FALSE(store.write(elsewhere, "config", "option", "1"));
    EXPECT_EQ(store.read(elsewhere, "config", "option"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Nothing has been written in this fresh folder, so there is no file to hide and set_hidden
// returns false.
TEST_F(IniFileStoreFixture, HidingAMissingFileFails) { EXPECT_FALSE(store.set_hidden(file)); }

}  // namespace
}  // namespace vorbel
