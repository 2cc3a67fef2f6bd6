// The first load of a model file happens in a child process of the program.
// The recognition library trusts its model: a file with a sound section
// table but damaged sections can make it abort, which in the program's own
// process would end the program. A child that dies on the file costs nothing;
// once a child has loaded a file, the program loads the same bytes itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorbel {

// How a child's load of a model file went.
enum class ModelVerdict {
    loads,        // the library loaded it and the child ended normally
    damaged,      // the library refused it, or the child died or hung on it
    changed,      // the file no longer holds the bytes the caller read
    not_checked,  // no child could be run
};

class ModelLoadCheck {
public:
    virtual ~ModelLoadCheck() = default;
    // Loads the model file at `model` in a child process; `digest` is
    // model_digest of the bytes the caller read from it. Blocks until the
    // child has ended (or been ended: a child that takes longer than
    // model_check_time_limit is taken as hung).
    virtual ModelVerdict check(const std::filesystem::path& model, const std::string& digest) = 0;
};

// Loading takes well under a second; a child that takes this long is stuck.
inline constexpr int model_check_time_limit_ms = 120'000;

// The check run as a child process of this executable: model_check_call in
// its main, before anything else.
std::unique_ptr<ModelLoadCheck> make_child_model_check();

// The digest of a model file's bytes by which a checked file is known again:
// 32 hexadecimal digits, empty when no digest could be made.
std::string model_digest(std::string_view bytes);

// The arguments (after the program's name) that make a program the child of
// make_child_model_check: the option, the model's path in UTF-8, its digest.
inline constexpr std::string_view model_check_option = "--check-model-file";
std::vector<std::string> model_check_arguments(const std::filesystem::path& model, const std::string& digest);
bool is_model_check_call(const std::vector<std::string>& arguments);

// What the child does: loads the model named by `arguments` (as
// model_check_arguments made them) and returns the exit code that tells the
// parent how it went. A model that makes the library abort never returns.
int run_model_check(const std::vector<std::string>& arguments);

// The child's whole life, for the program's main: makes a crash or an abort
// end the process at once, with no window asking the user about it, runs
// run_model_check and ends the process with its exit code, skipping
// anything registered to run at exit.
[[noreturn]] void run_model_check_process(const std::vector<std::string>& arguments);

// The verdict a child's exit code gives (not_checked is never one).
ModelVerdict verdict_of_exit_code(int code);

}  // namespace vorbel
