// Storage of the settings file: INI values read one at a time, written one
// at a time or several in one replacement of the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "text/text_types.h"

namespace vorbel {

// One value of an INI file.
struct IniEntry {
    Text section, key, value;
    bool operator==(const IniEntry&) const = default;
};

enum class RenameOutcome { renamed, name_taken, failed };

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The program's own folder, without a trailing separator.
    virtual Text program_dir() = 0;
    // The value of `key` in `section` of `file`, cut to its first 10,239
    // bytes. Empty when the file, the section or the key is missing or the
    // file cannot be read.
    virtual Text read(const Text& file, const Text& section, const Text& key) = 0;
    // Creates the file, section or key when missing, replaces an existing
    // value, and appends a new key at the end of its section. Returns false
    // when nothing could be written (the file exists but cannot be read,
    // the names or the value would break its lines, the file is read-only,
    // or another program held its lock past the wait); the file then keeps
    // its old content.
    virtual bool write(const Text& file, const Text& section, const Text& key, const Text& value) = 0;
    // Every entry, in order, as write() would, in one replacement of the
    // file: a failure part-way leaves the file as it was, never half of the
    // entries in it. False when nothing was written.
    virtual bool write_all(const Text& file, const std::vector<IniEntry>& entries) = 0;
    // Adds the hidden attribute to the file's attributes (a read-only mark
    // stays). False on failure.
    virtual bool set_hidden(const Text& file) = 0;
    // True when the file exists but cannot be read as a settings file: no
    // read access, or far larger than one.
    virtual bool unreadable(const Text& file) = 0;
    // Gives the file the name `new_name` unless a file of that name exists;
    // an existing file is never replaced.
    virtual RenameOutcome rename(const Text& file, const Text& new_name) = 0;
    // Runs `update` while the file is locked against the read-modify-writes
    // of other programs (and other instances of this one), and returns true.
    // Returns false without running `update` when another program held the
    // lock for the whole of a bounded wait. Calls may nest.
    virtual bool locked(const Text& file, const std::function<void()>& update) = 0;
};

}  // namespace vorbel
