// Files the native commands read: the copy beside the program when there
// is one, as vorbel.exe has them, or else the one the build made.
#pragma once

#include <filesystem>
#include <system_error>

namespace vorbel {

inline std::filesystem::path beside_program_or(const char* name, const char* built) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / name;
        if (std::filesystem::exists(beside, error)) return beside;
    }
    return built;
}

}  // namespace vorbel
