/*
 * Keeps each file's INI text in a map and edits it with the same ini_text rules as IniFileStore,
 * while the public test switches make reads, writes, renames and locking fail in chosen ways.
 * Every write is logged, along with whether it ran inside locked(), before any check can fail it.
 */
#include "app/fake/memory_profile_store.h"

#include <utility>

#include "app/ini_file_store.h"
#include "app/ini_text.h"

namespace vorbel {

MemoryProfileStore::MemoryProfileStore(Text program_dir) : program_dir_(std::move(program_dir)) {}

Text MemoryProfileStore::read(const Text& file, const Text& section, const Text& key) {
    if (unreadable(file)) return Text();
    auto it = files_.find(file);
    if (it == files_.end()) return Text();
    Text value = ini_value(it->second, section, key).value_or(Text());
    // Cut to the buffer size less one byte, as IniFileStore::read does, so a 10,240-byte value
    // comes back as 10,239 bytes.
    if (value.size() > profile_value_buffer - 1) value.resize(profile_value_buffer - 1);
    return value;
}

bool MemoryProfileStore::write(const Text& file, const Text& section, const Text& key, const Text& value) {
    return write_all(file, {IniEntry{section, key, value}});
}

bool MemoryProfileStore::write_all(const Text& file, const std::vector<IniEntry>& entries) {
    for (const IniEntry& entry : entries) {
        writes.push_back({file, entry.section, entry.key, entry.value});
        writes_locked.push_back(lock_depth > 0);
    }
    // Checked only after logging, so the log shows failed writes too; a replacements_left of 0
    // fails the write, and a negative one never does.
    if (fail_writes || (lock_busy && lock_depth == 0) || unreadable(file) || replacements_left == 0) return false;
    Text updated = file_text(file);
    for (const IniEntry& entry : entries) {
        auto with_entry = ini_with_value(updated, entry.section, entry.key, entry.value);
        // One entry that cannot be stored stops the write before files_ changes, so none of the
        // entries is kept.
        if (!with_entry) return false;
        updated = std::move(*with_entry);
    }
    files_[file] = std::move(updated);
    if (replacements_left > 0) --replacements_left;
    return true;
}

bool MemoryProfileStore::set_hidden(const Text& file) {
    if (!exists(file)) return false;
    hidden_.insert(file);
    return true;
}

RenameOutcome MemoryProfileStore::rename(const Text& file, const Text& new_name) {
    renames_locked.push_back(lock_depth > 0);
    if (fail_writes || !exists(file)) return RenameOutcome::failed;
    if (exists(new_name)) return RenameOutcome::name_taken;
    files_[new_name] = files_[file];
    files_.erase(file);
    if (unreadable_files.erase(file)) unreadable_files.insert(new_name);
    return RenameOutcome::renamed;
}

bool MemoryProfileStore::locked(const Text&, const std::function<void()>& update) {
    // At a depth above zero the update runs even while lock_busy is set, as under a lock this
    // program already holds.
    if (lock_busy && lock_depth == 0) return false;
    ++lock_depth;
    update();
    --lock_depth;
    return true;
}

Text MemoryProfileStore::file_text(const Text& file) const {
    auto it = files_.find(file);
    return it == files_.end() ? Text() : it->second;
}

}  // namespace vorbel
