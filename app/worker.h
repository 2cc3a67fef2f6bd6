// Worker threads: started and never waited for.
#pragma once

#include <functional>

namespace vorbel {

// Runs a routine on a new thread; false when no thread could be started
// (the routine then never runs).
using ThreadStarter = std::function<bool(std::function<void()>)>;

// Starts `routine` through `start_thread` behind a guard that stops every
// exception at the top of the thread: a failure (an allocation refused, an
// error of any library) ends that worker only, never the program. False
// when the thread could not be started.
bool start_worker(const ThreadStarter& start_thread, std::function<void()> routine);

}  // namespace vorbel
