#include "app/win32/single_instance.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace vorbel {
namespace {

class Mutex {
public:
    explicit Mutex(const std::wstring& name) : handle_(CreateMutexW(nullptr, FALSE, name.c_str())) {}
    ~Mutex() {
        if (handle_) CloseHandle(handle_);
    }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    bool made() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

TEST(SingleInstanceGuard, IsNamedAfterTheSessionAndTheUser) {
    const std::wstring name = single_instance_guard_name();
    EXPECT_EQ(name.rfind(L"Local\\Vorbel1.0.single-instance.S-1-", 0), 0u);
}

// Another process of the session that takes the guard's old, guessable name
// no longer keeps Vorbel from starting.
TEST(SingleInstanceGuard, TheOldNameHeldElsewhereDoesNotCount) {
    const Mutex squatter(L"Local\\Vorbel1.0.single-instance");
    ASSERT_TRUE(squatter.made());
    const SingleInstance instance;
    EXPECT_TRUE(instance.first());
}

TEST(SingleInstanceGuard, ASecondClaimInTheSessionIsNotFirst) {
    const SingleInstance first;
    ASSERT_TRUE(first.first());
    const SingleInstance second;
    EXPECT_FALSE(second.first());
}

// The guard is held but no Vorbel window answers: nothing is brought
// forward, and the caller goes on with its start.
TEST(SingleInstanceGuard, WithoutARunningWindowThereIsNothingToHandOverTo) {
    const SingleInstance first;
    EXPECT_FALSE(bring_running_copy_forward(200));
}

}  // namespace
}  // namespace vorbel
