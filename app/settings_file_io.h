// The few file operations the INI store needs, one implementation per
// platform (win32/, posix/). Paths are texts in the platform's file name
// encoding (code page 936 on Windows), and a backslash separates folders on
// every platform: the POSIX implementation turns each one into "/".
#pragma once

#include <chrono>
#include <string_view>

#include "text/text_types.h"

namespace vorbel {

struct FileContent {
    enum class State { present, missing, unreadable };
    State state = State::missing;
    Bytes bytes;  // the whole file when present
};

// Files larger than this are refused as unreadable: config.ini is tiny, and
// a huge file there is not one the program wrote.
inline constexpr std::size_t largest_settings_file = 4 * 1024 * 1024;

// The whole file. `missing` when the file does not exist; `unreadable` when
// it exists but cannot be read or is larger than largest_settings_file.
FileContent read_whole_file(const Text& path);

// Replaces the file's content with `content` in one step: the new content
// goes to a temporary file beside it (named after the process and a count,
// so two programs never share one), which then takes the file's place, so
// the file is never seen half-written. The file's attributes are kept.
// Returns true on success; on failure the file keeps its old content and no
// temporary file is left.
bool replace_whole_file(const Text& path, std::string_view content);

enum class MoveOutcome { moved, name_taken, failed };

// Gives the file at `path` the name `new_path` unless a file of that name
// exists: an existing file is never replaced (nor its attributes touched).
MoveOutcome move_file_to_new_name(const Text& path, const Text& new_path);

// Holds an exclusive lock on a lock file beside the settings file
// ("config.ini.lock") until destroyed. Every read-modify-write of the
// settings file runs under it, so two programs never publish each other's
// half of an update.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    ~FileLock();
    bool held() const { return handle_ != nullptr; }
    // Another holder kept the lock for the whole wait.
    bool busy() const { return busy_; }

private:
    friend FileLock lock_settings_file(const Text& path, std::chrono::milliseconds wait);
    void* handle_ = nullptr;  // the platform's open lock file
    bool busy_ = false;
};

// Locks the lock file of the settings file at `path`, waiting at most
// `wait` for another holder to let go (another program's update takes
// milliseconds; a holder that keeps it longer is stuck or hostile, and the
// user-interface thread must not freeze behind it). A FileLock that holds
// nothing when the lock file cannot be opened, or that is busy() when the
// wait ran out.
FileLock lock_settings_file(const Text& path, std::chrono::milliseconds wait);

// Adds the hidden attribute to the file's attributes; every other attribute
// (read-only above all) stays. Platforms without a hidden attribute leave
// the file as it is. False when the file does not exist or its attributes
// cannot be set.
bool make_file_hidden(const Text& path);

// The folder of the running program, without a trailing separator; empty
// when it cannot be found.
Text running_program_dir();

}  // namespace vorbel
