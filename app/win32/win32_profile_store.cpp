// Settings file access on Windows.
//
// Paths are code page 936 texts inside the program; they become UTF-16 here
// and only the W functions are called, so names with Chinese characters work
// whatever the system's ANSI code page is.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <utility>

#include "app/ini_file_store.h"
#include "app/platform_app.h"
#include "app/settings_file_io.h"
#include "text/codepage.h"

namespace vorbel {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when the close reported an error.
    bool close() {
        if (!valid()) return true;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};

std::wstring wide_path(const Text& path) {
    const std::u16string wide = cp936_to_utf16(path);
    return std::wstring(wide.begin(), wide.end());
}

bool write_all(HANDLE file, std::string_view content) {
    while (!content.empty()) {
        const DWORD chunk = content.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(content.size());
        DWORD written = 0;
        if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0) return false;
        content.remove_prefix(written);
    }
    return true;
}

constexpr DWORD attributes_that_block_replacing = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A name no other program or earlier write uses: the process and a count.
std::wstring temporary_name(const std::wstring& target) {
    static std::atomic<unsigned long> count{0};
    return target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count) + L".tmp";
}

}  // namespace


FileContent read_whole_file(const Text& path) {
    FileContent content;
    // Share everything: reading must not fail because another program (an
    // editor, a virus scanner) has the file open.
    Handle file(CreateFileW(wide_path(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        content.state = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                            ? FileContent::State::missing
                            : FileContent::State::unreadable;
        return content;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > largest_settings_file) {
        content.state = FileContent::State::unreadable;
        return content;
    }
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) ||
            content.bytes.size() + got > largest_settings_file) {
            content.bytes.clear();
            content.state = FileContent::State::unreadable;
            return content;
        }
        if (got == 0) break;
        content.bytes.append(buffer, got);
    }
    content.state = FileContent::State::present;
    return content;
}

bool replace_whole_file(const Text& path, std::string_view content) {
    const std::wstring target = wide_path(path);
    const std::wstring temporary = temporary_name(target);
    const DWORD old_attributes = GetFileAttributesW(target.c_str());
    const bool existed = old_attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only settings file stays as the user locked it, as with the
    // system's own INI functions.
    if (existed && (old_attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;

    // CREATE_NEW guarantees we write a file of our own, not one someone else holds.
    Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const bool written = write_all(file.get(), content) && FlushFileBuffers(file.get());
    if (!file.close() || !written) {
        DeleteFileW(temporary.c_str());
        return false;
    }

    // Renaming over a hidden or system file is refused on some systems, so
    // those attributes are cleared for the move and given back afterwards
    // (to the new file, or to the old one when the move fails).
    const bool clear_first = existed && (old_attributes & attributes_that_block_replacing);
    if (clear_first) SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    const bool moved = MoveFileExW(temporary.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!moved) DeleteFileW(temporary.c_str());
    if (existed && (moved || clear_first)) SetFileAttributesW(target.c_str(), old_attributes);
    return moved;
}

MoveOutcome move_file_to_new_name(const Text& path, const Text& new_path) {
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a taken name, so a
    // file already there keeps its content and its attributes.
    if (MoveFileExW(wide_path(path).c_str(), wide_path(new_path).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return MoveOutcome::moved;
    }
    const DWORD error = GetLastError();
    return (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) ? MoveOutcome::name_taken
                                                                          : MoveOutcome::failed;
}

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), busy_(other.busy_) {}

FileLock::~FileLock() {
    if (!handle_) return;
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
}

FileLock lock_settings_file(const Text& path, std::chrono::milliseconds wait) {
    FileLock lock;
    HANDLE file = CreateFileW((wide_path(path) + L".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lock;
    // A blocking LockFileEx has no time-out: try without blocking until the
    // wait runs out.
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) break;
        const bool held_by_another = GetLastError() == ERROR_LOCK_VIOLATION;
        if (!held_by_another || std::chrono::steady_clock::now() >= give_up) {
            CloseHandle(file);
            lock.busy_ = held_by_another;
            return lock;
        }
        Sleep(10);
    }
    lock.handle_ = file;
    return lock;
}

bool make_file_hidden(const Text& path) {
    const std::wstring wide = wide_path(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    // Added to what the file has: a read-only mark the user set stays.
    return SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != FALSE;
}

Text running_program_dir() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return Text();
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        if (buffer.size() >= 32768) return Text();
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind(L'\\');
    if (slash == std::wstring::npos) return Text();
    buffer.resize(slash);
    return utf16_to_cp936(std::u16string(buffer.begin(), buffer.end()));
}

std::unique_ptr<ProfileStore> make_platform_profile_store() {
    return std::make_unique<IniFileStore>(running_program_dir());
}

}  // namespace vorbel
