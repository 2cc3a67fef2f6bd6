/*
 * Implements the profile store on real files. Reads go through read_whole_file and ini_value, and
 * every write reads, edits and replaces the whole file inside locked(), where nested calls share
 * the one lock. Renames map the file layer's outcomes onto RenameOutcome.
 */
#include "app/ini_file_store.h"

#include <string>
#include <utility>

#include "app/ini_text.h"
#include "app/settings_file_io.h"

namespace vorbel {

IniFileStore::IniFileStore(Text program_dir, std::chrono::milliseconds lock_wait)
    : program_dir_(std::move(program_dir)), lock_wait_(lock_wait) {}

Text IniFileStore::program_dir() { return program_dir_; }

Text IniFileStore::read(const Text& file, const Text& section, const Text& key) {
    const FileContent content = read_whole_file(file);
    if (content.state != FileContent::State::present) return Text();
    Text value = ini_value(content.bytes, section, key).value_or(Text());
    if (value.size() > profile_value_buffer - 1) value.resize(profile_value_buffer - 1);
    return value;
}

bool IniFileStore::write(const Text& file, const Text& section, const Text& key, const Text& value) {
    return write_all(file, {IniEntry{section, key, value}});
}

bool IniFileStore::write_all(const Text& file, const std::vector<IniEntry>& entries) {
    bool written = false;
    locked(file, [&] {
        const FileContent content = read_whole_file(file);
        // Writing over a file we could not read would lose whatever it holds.
        if (content.state == FileContent::State::unreadable) return;
        std::string updated = content.bytes;
        for (const IniEntry& entry : entries) {
            auto with_entry = ini_with_value(updated, entry.section, entry.key, entry.value);
            // One entry that cannot be stored leaves written false and the file untouched.
            if (!with_entry) return;
            updated = std::move(*with_entry);
        }
        // When an existing file would come out byte-for-byte the same, nothing is replaced and the
        // write still counts as done; a missing file goes to replace_whole_file even when the
        // result is unchanged.
        written = (content.state == FileContent::State::present && updated == content.bytes) ||
                  replace_whole_file(file, updated);
    });
    return written;
}

bool IniFileStore::set_hidden(const Text& file) { return make_file_hidden(file); }

bool IniFileStore::unreadable(const Text& file) {
    return read_whole_file(file).state == FileContent::State::unreadable;
}

RenameOutcome IniFileStore::rename(const Text& file, const Text& new_name) {
    switch (move_file_to_new_name(file, new_name)) {
        case MoveOutcome::moved: return RenameOutcome::renamed;
        case MoveOutcome::name_taken: return RenameOutcome::name_taken;
        // A failed move, or any value outside the three cases, falls through to failed.
        case MoveOutcome::failed: break;
    }
    return RenameOutcome::failed;
}

bool IniFileStore::locked(const Text& file, const std::function<void()>& update) {
    // Inside an update that already holds the lock, nested calls run at once instead of waiting on
    // the lock this program holds.
    if (lock_depth_ > 0) {
        update();
        return true;
    }
    // Without a lock (a folder that takes no new file) the update still
    // runs: the single-instance guard keeps this program's own runs apart.
    const FileLock lock = lock_settings_file(file, lock_wait_);
    if (lock.busy()) return false;
    ++lock_depth_;
    // The depth is restored before an exception leaves; otherwise every later call would skip
    // locking.
    try {
        update();
    } catch (...) {
        --lock_depth_;
        throw;
    }
    --lock_depth_;
    return true;
}

}  // namespace vorbel
