// In-memory settings store for tests: one INI text per file name, kept
// with the same rules as the real store, and a log of every write.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/profile_store.h"

namespace vorbel {

class MemoryProfileStore : public ProfileStore {
public:
    struct Write {
        Text file, section, key, value;
        bool operator==(const Write&) const = default;
    };

    explicit MemoryProfileStore(Text program_dir = "C:\\Vorbel");

    Text program_dir() override { return program_dir_; }
    Text read(const Text& file, const Text& section, const Text& key) override;
    // Logged whether or not it succeeds; fails while fail_writes or
    // lock_busy is set and for a file in unreadable_files.
    bool write(const Text& file, const Text& section, const Text& key, const Text& value) override;
    // Each entry logged as a write; all or none of them kept.
    bool write_all(const Text& file, const std::vector<IniEntry>& entries) override;
    // Records the file as hidden; false for a file that does not exist.
    bool set_hidden(const Text& file) override;
    // True for the files named in unreadable_files.
    bool unreadable(const Text& file) override { return unreadable_files.count(file) != 0; }
    // Moves the text (and the unreadable mark) to a name no file has; fails
    // for a missing file or while fail_writes is set.
    RenameOutcome rename(const Text& file, const Text& new_name) override;
    // Runs `update`, counting the depth so that tests can see what ran
    // locked; false without running it while lock_busy is set.
    bool locked(const Text& file, const std::function<void()>& update) override;

    // --- Test controls ---
    // The file's whole text; empty when it does not exist.
    Text file_text(const Text& file) const;
    void set_file_text(const Text& file, const Text& text) { files_[file] = text; }
    bool exists(const Text& file) const { return files_.count(file) != 0; }
    bool hidden(const Text& file) const { return hidden_.count(file) != 0; }

    bool fail_writes = false;
    bool lock_busy = false;  // another program holds the lock past the wait
    // Replacements of a file that succeed before every later one fails (a
    // disk that fills up part-way); negative for no limit.
    int replacements_left = -1;
    std::vector<Write> writes;
    std::set<Text> unreadable_files;
    int lock_depth = 0;
    std::vector<bool> writes_locked;   // per write: whether it ran inside locked()
    std::vector<bool> renames_locked;  // per rename: whether it ran inside locked()

private:
    Text program_dir_;
    std::map<Text, Text> files_;
    std::set<Text> hidden_;
};

}  // namespace vorbel
