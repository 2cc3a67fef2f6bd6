/*
 * Builds the child's command line, runs the model check inside that child, and turns the child's
 * exit code back into a verdict for the parent. The parent passes the model's path and the digest
 * of the bytes it read. The child rereads the file, compares digests, tests the section table and
 * only then loads it, so its exit code tells a changed file from a refused one.
 */
#include "services/tesseract/model_check.h"

#include <tesseract/baseapi.h>

#include "services/tesseract/model_file.h"
#include "text/md5.h"

namespace vorbel {

namespace {

// The child's exit codes; anything else (an abort, a crash, a signal) means
// the library could not cope with the file.
constexpr int child_loaded = 0;
constexpr int child_refused = 10;
constexpr int child_saw_change = 11;

std::filesystem::path path_from_utf8(const std::string& utf8) {
    // Going through char8_t makes the bytes read as UTF-8, not in the platform's narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string model_digest(std::string_view bytes) { return md5_text(bytes); }

std::vector<std::string> model_check_arguments(const std::filesystem::path& model, const std::string& digest) {
    return {std::string(model_check_option), utf8_of(model), digest};
}

bool is_model_check_call(const std::vector<std::string>& arguments) {
    return arguments.size() == 3 && arguments[0] == model_check_option;
}

int run_model_check(const std::vector<std::string>& arguments) {
    if (!is_model_check_call(arguments)) return child_refused;
    const std::optional<std::string> data = read_model_file(path_from_utf8(arguments[1]));
    if (!data) return child_saw_change;  // it was there for the parent
    // A different digest means the file was replaced between the parent's read and this one.
    if (model_digest(*data) != arguments[2]) return child_saw_change;
    if (!looks_like_model(*data)) return child_refused;
    return load_model(*data) ? child_loaded : child_refused;
}

// child_refused, like any crash or unknown code, falls to damaged.
ModelVerdict verdict_of_exit_code(int code) {
    switch (code) {
        case child_loaded:
            return ModelVerdict::loads;
        case child_saw_change:
            return ModelVerdict::changed;
        default:
            return ModelVerdict::damaged;
    }
}

}  // namespace vorbel
