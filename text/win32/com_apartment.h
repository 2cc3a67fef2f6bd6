// COM for the calling thread while an object of this class lives.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace vorbel {

// Enters a single-threaded apartment and leaves it again at the end of the
// scope. A thread that already has COM in another apartment model keeps it
// untouched: the object then does nothing, and COM calls work as that model
// allows.
class ComApartment {
public:
    // `extra_flags` are added to COINIT_APARTMENTTHREADED.
    explicit ComApartment(DWORD extra_flags = 0)
        : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | extra_flags))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

}  // namespace vorbel
