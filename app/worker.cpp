#include "app/worker.h"

#include <utility>

namespace vorbel {

bool start_worker(const ThreadStarter& start_thread, std::function<void()> routine) {
    if (!start_thread) return false;
    return start_thread([routine = std::move(routine)] {
        try {
            routine();
        } catch (...) {
            // Nothing to hand the failure to: the worker's work is lost, and
            // the rest of the program goes on.
        }
    });
}

}  // namespace vorbel
