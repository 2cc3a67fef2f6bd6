// One running copy of the windowed program per user session: a second copy
// would find the F hotkey taken and share config.ini with the first. A
// second start brings the first copy's window forward and ends.
#pragma once

#include <windows.h>

#include <string>

namespace vorbel {

// The name of the guard: in the session's own namespace ("Local\") and
// carrying the user's SID, so a process of another user, or one that does
// not know the SID, cannot take the name first. Without a SID to be had,
// the session's name alone.
std::wstring single_instance_guard_name();

// Holds the session's claim for as long as it lives (in practice, the
// process's life).
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy already runs in this session.
    bool first() const { return first_; }

private:
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};

// Brings the running copy's main_window to the front, restored when it is
// minimized, and activates it; while a modal window of that copy is open,
// that window instead. A hidden main_window (capture_window is open) stays
// hidden. Waits up to `wait_ms` for a copy that is still starting. False
// when no copy's main_window turned up: whatever holds the guard is not a
// running copy that answers, and this start should go on.
bool bring_running_copy_forward(DWORD wait_ms = 5000);

}  // namespace vorbel
