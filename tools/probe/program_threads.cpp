/*
 * Lists every thread of each running process whose executable file name matches, each with the
 * module its start address falls in, as a JSON array on standard output. processes_named picks the
 * process ids, modules_of maps each process's loaded modules to address ranges, and one thread
 * snapshot per process is filtered by owner. start_address asks ntdll for each thread's start
 * address, and module_holding turns that address into a module name, or an empty string when none
 * holds it.
 */
#include "program_threads.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <string>
#include <vector>

#include "json_writer.h"

namespace vorbel::probe {
namespace {

constexpr ULONG thread_start_address_class = 9;  // ThreadQuerySetWin32StartAddress
using QueryThread = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);

struct Module {
    std::uintptr_t base = 0;
    std::uintptr_t size = 0;
    std::wstring name;
};

// Owns one toolhelp snapshot handle and closes it once on destruction; copying is deleted so the
// handle is never closed twice. A failed creation leaves it invalid.
class Snapshot {
public:
    Snapshot(DWORD what, DWORD process) : handle_(CreateToolhelp32Snapshot(what, process)) {}
    ~Snapshot() {
        if (valid()) CloseHandle(handle_);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::vector<DWORD> processes_named(const std::wstring& exe_name) {
    std::vector<DWORD> found;
    Snapshot snapshot(TH32CS_SNAPPROCESS, 0);
    if (!snapshot.valid()) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // Matches the file name only and ignores case, so several processes can match and each one
        // is listed.
        if (_wcsicmp(entry.szExeFile, exe_name.c_str()) == 0) found.push_back(entry.th32ProcessID);
    }
    return found;
}

std::vector<Module> modules_of(DWORD process) {
    std::vector<Module> found;
    // When this snapshot fails, the list is empty and every thread of that process gets an empty
    // start_module.
    Snapshot snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, process);
    if (!snapshot.valid()) return found;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot.get(), &entry); more; more = Module32NextW(snapshot.get(), &entry)) {
        found.push_back(Module{reinterpret_cast<std::uintptr_t>(entry.modBaseAddr), entry.modBaseSize, entry.szModule});
    }
    return found;
}

std::wstring module_holding(const std::vector<Module>& modules, std::uintptr_t address) {
    for (const Module& m : modules) {
        // Subtracting instead of adding base and size cannot overflow; with base 0x1000 and size
        // 0x200, 0x11FF is inside and 0x1200 is not.
        if (address >= m.base && address - m.base < m.size) return m.name;
    }
    return L"";
}

std::uintptr_t start_address(DWORD thread, QueryThread query) {
    // Every failure gives 0.
    if (!query) return 0;
    HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread);
    if (!handle) return 0;
    void* address = nullptr;
    const LONG status = query(handle, thread_start_address_class, &address, sizeof address, nullptr);
    CloseHandle(handle);
    return status == 0 ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

}  // namespace

int program_threads(const std::wstring& exe_name) {
    const auto query =
        // Through void*: the system hands every function out under one type.
        reinterpret_cast<QueryThread>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    std::string out = "[";
    bool first = true;
    for (DWORD process : processes_named(exe_name)) {
        const std::vector<Module> modules = modules_of(process);
        // A thread snapshot covers the whole system, so threads of other processes are skipped by
        // owner id below.
        Snapshot threads(TH32CS_SNAPTHREAD, 0);
        if (!threads.valid()) return 1;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(threads.get(), &entry); more; more = Thread32Next(threads.get(), &entry)) {
            if (entry.th32OwnerProcessID != process) continue;
            const std::wstring module = module_holding(modules, start_address(entry.th32ThreadID, query));
            out += first ? "\n" : ",\n";
            first = false;
            out += "  {\"pid\": " + std::to_string(process) + ", \"tid\": " + std::to_string(entry.th32ThreadID) +
                   ", \"start_module\": " + json_string(to_utf8(module)) + "}";
        }
    }
    out += "\n]\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    return 0;
}

}  // namespace vorbel::probe
