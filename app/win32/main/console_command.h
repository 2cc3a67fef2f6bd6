// vorbel.exe started with arguments: the offline recognition of
// app/recognize_command.h, with no window, printing to whoever started it.
#pragma once

#include <string>
#include <vector>

namespace vorbel {

// The program's arguments after its own name, in UTF-8.
std::vector<std::string> program_arguments();

// Runs the command and writes what it prints to the standard handles it
// inherited, or else to its parent's console; returns the exit code.
int run_console_command(const std::vector<std::string>& arguments);

}  // namespace vorbel
