#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "services/tesseract/model_check.h"

extern char** environ;

namespace vorbel {

namespace {

// Runs this very executable (/proc/self/exe) with the check's arguments, its
// standard streams on /dev/null so the library's complaints stay unseen.
class ChildModelCheck final : public ModelLoadCheck {
public:
    ModelVerdict check(const std::filesystem::path& model, const std::string& digest) override {
        std::vector<std::string> arguments = model_check_arguments(model, digest);
        arguments.insert(arguments.begin(), "vorbel-model-check");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        if (posix_spawn_file_actions_init(&actions) != 0) return ModelVerdict::not_checked;
        for (int stream = 0; stream <= 2; ++stream) {
            posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
        }
        pid_t child = 0;
        const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return ModelVerdict::not_checked;
        return verdict_of(wait_for(child));
    }

private:
    // The child's wait status; a child past the time limit is killed first.
    static int wait_for(pid_t child) {
        using clock = std::chrono::steady_clock;
        const clock::time_point give_up = clock::now() + std::chrono::milliseconds(model_check_time_limit_ms);
        int status = 0;
        for (;;) {
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child) return status;
            if (ended < 0) return -1;
            if (clock::now() >= give_up) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static ModelVerdict verdict_of(int status) {
        if (status == -1) return ModelVerdict::damaged;
        if (WIFEXITED(status)) return verdict_of_exit_code(WEXITSTATUS(status));
        return ModelVerdict::damaged;  // killed by a signal: an abort or a crash
    }
};

}  // namespace

std::unique_ptr<ModelLoadCheck> make_child_model_check() { return std::make_unique<ChildModelCheck>(); }

void run_model_check_process(const std::vector<std::string>& arguments) {
    // An abort or a crash already ends a process here with a signal, which
    // the parent reads. _Exit: nothing of the library is left to tidy.
    std::_Exit(run_model_check(arguments));
}

}  // namespace vorbel
