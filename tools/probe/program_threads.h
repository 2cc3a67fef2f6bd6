// The threads of running programs and where each began, so that a test can
// wait for a program's worker threads to end rather than for a while.
#pragma once

#include <string>

namespace vorbel::probe {

// Prints [{"pid", "tid", "start_module"}] for every thread of every process
// whose file name is `exe_name` (case ignored); "start_module" is the file
// name of the module holding the thread's start address ("" when unknown).
// Threads the program starts itself begin in the C run-time library's
// thread start (msvcrt.dll), the system's own threads elsewhere.
int program_threads(const std::wstring& exe_name);

}  // namespace vorbel::probe
