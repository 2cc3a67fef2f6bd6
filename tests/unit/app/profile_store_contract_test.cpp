// What every settings store promises (app/profile_store.h), checked over the
// in-memory store the other tests use and over the store of config.ini on
// this platform's file system, so the first cannot promise what the second
// does not do.
#include "app/profile_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/fake/memory_profile_store.h"
#include "app/ini_file_store.h"
#include "app/settings_file_io.h"
#include "tests/support/temp_dir.h"

namespace vorbel {
namespace {

// The in-memory store, and what a test does to its files from outside.
class MemoryStoreKind {
public:
    // Every kind hands the fixture one ProfileStore, and the tests reach it only through that
    // interface. Only the helpers below touch the files directly.
    ProfileStore& store() { return store_; }
    // Joins with a backslash as the store's own paths do. For example, "config.ini" becomes the
    // program folder, then "\", then "config.ini".
    Text file(const std::string& name) const { return store_dir_ + "\\" + name; }
    // Sets the fake's text directly, so a test can lay down bytes the store's write path would
    // never produce.
    void put(const Text& file, const std::string& bytes) { store_.set_file_text(file, bytes); }
    std::optional<std::string> contents(const Text& file) const {
        // A missing file gives nullopt rather than "", so the rename test can tell a file that
        // went away from one left empty.
        if (!store_.exists(file)) return std::nullopt;
        return store_.file_text(file);
    }
    // A file that exists and cannot be read.
    void put_unreadable(const Text& file) {
        // Gives the file readable content first, so the test's empty read shows the store refused
        // a file that holds option=2, rather than simply finding no key.
        put(file, "[config]\r\noption=2\r\n");
        // The content stays in the fake; only this mark makes the store treat the file as
        // unreadable.
        store_.unreadable_files.insert(file);
    }
    // Another program takes the file's lock and keeps it.
    void hold_lock(const Text&) { store_.lock_busy = true; }
    void release_lock() { store_.lock_busy = false; }

private:
    MemoryProfileStore store_;
    // Initialised from store_, which works only because store_ is declared above and so is built
    // first.
    Text store_dir_ = store_.program_dir();
};

// The store of config.ini in a folder of its own. The lock's wait is short,
// as a test holds it for the whole wait.
class DiskStoreKind {
public:
    ProfileStore& store() { return store_; }
    Text file(const std::string& name) const { return dir_.text() + "\\" + name; }
    // An ASSERT inside a void helper ends only this helper; the test goes on, but gtest has
    // already recorded the failure.
    void put(const Text& file, const std::string& bytes) { ASSERT_TRUE(test::write_file(native(file), bytes)); }
    std::optional<std::string> contents(const Text& file) const {
        if (!std::filesystem::exists(native(file))) return std::nullopt;
        return test::read_file(native(file));
    }
    // Larger than any settings file: refused as unreadable on every system.
    void put_unreadable(const Text& file) {
        // The header and option line come before the padding, so the file is longer than
        // largest_settings_file by their length. It is refused on size, not on its content.
        put(file, "[config]\r\noption=2\r\n" + std::string(largest_settings_file, ';'));
    }
    // A second hold of the lock file, as another program's would be.
    void hold_lock(const Text& file) {
        // A zero wait takes the lock at once or not at all. The assert below makes sure the test
        // really starts with the lock held elsewhere.
        other_.emplace(lock_settings_file(file, std::chrono::milliseconds(0)));
        ASSERT_TRUE(other_->held());
    }
    // Destroying the FileLock must give the lock up, because the test after this expects writes to
    // succeed again.
    void release_lock() { other_.reset(); }

private:
    static std::filesystem::path native(const Text& file) {
        // The store's paths are joined with backslashes. Each one is turned into a slash before
        // std::filesystem sees it, so "dir\config.ini" becomes "dir/config.ini".
        std::string path = file;
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        return std::filesystem::path(path);
    }

    test::TempDir dir_;
    // Built after dir_, which it reads; the declaration order of these two members matters. A 50
    // ms wait keeps the held-lock test short.
    IniFileStore store_{dir_.text(), std::chrono::milliseconds(50)};
    std::optional<FileLock> other_;
};

template <typename Kind>
struct ProfileStoreContract : ::testing::Test {
    // Each test gets a fresh Kind, so files and lock state never carry over between tests. kind is
    // declared first because store and config are taken from it.
    Kind kind;
    ProfileStore& store = kind.store();
    Text config = kind.file("config.ini");
};

using StoreKinds = ::testing::Types<MemoryStoreKind, DiskStoreKind>;
// Every TYPED_TEST below runs once over the memory store and once over the disk store.
TYPED_TEST_SUITE(ProfileStoreContract, StoreKinds);

TYPED_TEST(ProfileStoreContract, WritesMakeAnIniTextInKeyOrder) {
    auto& store = this->store;
    const Text& config = this->config;
    ASSERT_TRUE(store.write(config, "config", "option", "1"));
    ASSERT_TRUE(store.write(config, "config", "fr0", "50"));
    ASSERT_TRUE(store.write(config, "hotkey", "key", "F"));
    // Section and key match without regard to case. Writing "CONFIG"/"OPTION" replaces the value
    // but keeps the first spelling and position. A new key goes at the end of its section,
    // sections follow the order of first write, and lines end in CRLF.
    ASSERT_TRUE(store.write(config, "CONFIG", "OPTION", "2"));
    EXPECT_EQ(this->kind.contents(config), "[config]\r\noption=2\r\nfr0=50\r\n[hotkey]\r\nkey=F\r\n");
    struct Case {
        const char *section, *key, *want;
    };
    const std::vector<Case> cases = {
        {"config", "option", "2"}, {"Config", "FR0", "50"}, {"hotkey", "key", "F"},
        {"config", "fr1", ""},     {"other", "option", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(store.read(config, c.section, c.key), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(store.read(this->kind.file("missing.ini"), "config", "option"), "");
}

TYPED_TEST(ProfileStoreContract, ValuesAreReadThroughTheBuffer) {
    for (const std::size_t size : {std::size_t{10238}, std::size_t{10239}, std::size_t{10240}, std::size_t{20000}}) {
        this->kind.put(this->config, "[config]\r\nkey=" + std::string(size, 'a') + "\r\n");
        // A value one shorter than the buffer comes back whole. One as long as the buffer, or
        // longer, comes back cut to the buffer's size minus one.
        const std::size_t want = size < profile_value_buffer ? size : profile_value_buffer - 1;
        EXPECT_EQ(this->store.read(this->config, "config", "key").size(), want) << size << " bytes";
    }
}

TYPED_TEST(ProfileStoreContract, WriteAllIsOneReplacementOfAllOrNothing) {
    const std::string before = "[config]\r\noption=1\r\n";
    this->kind.put(this->config, before);
    const std::vector<IniEntry> refused_midway = {
        {"accounts", "ocr_key", "new"}, {"accounts", "bad=key", "x"}, {"accounts", "ocr_secret", "new"}};
    EXPECT_FALSE(this->store.write_all(this->config, refused_midway));
    EXPECT_EQ(this->kind.contents(this->config), before);

    const std::vector<IniEntry> entries = {
        {"accounts", "ocr_key", "k"}, {"accounts", "ocr_secret", "s"}, {"hotkey", "key", "F"}};
    EXPECT_TRUE(this->store.write_all(this->config, entries));
    // New sections go after the content already there, which is kept as it was.
    EXPECT_EQ(this->kind.contents(this->config),
              before + "[accounts]\r\nocr_key=k\r\nocr_secret=s\r\n[hotkey]\r\nkey=F\r\n");
}

TYPED_TEST(ProfileStoreContract, UnreadableFileIsNeitherReadNorWrittenOver) {
    EXPECT_FALSE(this->store.unreadable(this->config)) << "missing";
    this->kind.put(this->config, "[config]\r\noption=1\r\n");
    EXPECT_FALSE(this->store.unreadable(this->config)) << "ordinary";

    this->kind.put_unreadable(this->config);
    const auto before = this->kind.contents(this->config);
    EXPECT_TRUE(this->store.unreadable(this->config));
    // The file holds option=2, yet the read gives "". A write would replace content the store
    // could not read, so both write paths are refused too.
    EXPECT_EQ(this->store.read(this->config, "config", "option"), "");
    EXPECT_FALSE(this->store.write(this->config, "config", "option", "1"));
    EXPECT_FALSE(this->store.write_all(this->config, {{"config", "option", "1"}}));
    EXPECT_TRUE(this->kind.contents(this->config) == before) << "the unreadable file changed";
}

TYPED_TEST(ProfileStoreContract, RenameNeverReplacesAFile) {
    const Text bad = this->kind.file("config.ini.bad");
    const Text bad_1 = this->kind.file("config.ini.bad.1");
    this->kind.put(this->config, "newest");
    this->kind.put(bad, "earlier");
    // A taken target is never overwritten: the rename is refused and both files keep their
    // content.
    EXPECT_EQ(this->store.rename(this->config, bad), RenameOutcome::name_taken);
    EXPECT_EQ(this->kind.contents(this->config), "newest");
    EXPECT_EQ(this->kind.contents(bad), "earlier");

    EXPECT_EQ(this->store.rename(this->config, bad_1), RenameOutcome::renamed);
    EXPECT_EQ(this->kind.contents(this->config), std::nullopt);
    EXPECT_EQ(this->kind.contents(bad_1), "newest");
    EXPECT_EQ(this->kind.contents(bad), "earlier");

    // config.ini was moved away just above, so renaming a file that no longer exists fails.
    EXPECT_EQ(this->store.rename(this->config, this->kind.file("config.ini.bad.2")), RenameOutcome::failed);
}

TYPED_TEST(ProfileStoreContract, LockedRunsTheUpdateAndNests) {
    int ran = 0;
    const bool outer = this->store.locked(this->config, [&] {
        ++ran;
        // Taking the lock again on the same file inside its own update succeeds and runs. A plain
        // write inside the update is allowed as well.
        EXPECT_TRUE(this->store.locked(this->config, [&] { ++ran; }));
        EXPECT_TRUE(this->store.write(this->config, "config", "fr0", "49"));
    });
    EXPECT_TRUE(outer);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(this->store.read(this->config, "config", "fr0"), "49");
}

// Another program holds the lock and does not let go: nothing waits for
// ever, nothing is written, and once the lock is free the store works.
TYPED_TEST(ProfileStoreContract, ALockHeldElsewhereIsWaitedForOnlyAWhile) {
    const std::string before = "[config]\r\nfr0=50\r\n";
    this->kind.put(this->config, before);
    this->kind.hold_lock(this->config);
    bool ran = false;
    // The update is not run at all when the lock cannot be had within the store's wait.
    EXPECT_FALSE(this->store.locked(this->config, [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(this->store.write(this->config, "config", "fr0", "49"));
    EXPECT_FALSE(this->store.write_all(this->config, {{"config", "fr0", "48"}}));
    // Reads do not wait for the lock: the value still comes back while it is held elsewhere.
    EXPECT_EQ(this->store.read(this->config, "config", "fr0"), "50");
    EXPECT_EQ(this->kind.contents(this->config), before);

    this->kind.release_lock();
    EXPECT_TRUE(this->store.write(this->config, "config", "fr0", "47"));
    EXPECT_EQ(this->store.read(this->config, "config", "fr0"), "47");
}

TYPED_TEST(ProfileStoreContract, HidingNeedsTheFileAndKeepsItsContent) {
    // Hiding a file that does not exist fails.
    EXPECT_FALSE(this->store.set_hidden(this->config));
    this->kind.put(this->config, "[config]\r\noption=1\r\n");
    EXPECT_TRUE(this->store.set_hidden(this->config));
    EXPECT_EQ(this->kind.contents(this->config), "[config]\r\noption=1\r\n");
    EXPECT_EQ(this->store.read(this->config, "config", "option"), "1");
}

}  // namespace
}  // namespace vorbel
