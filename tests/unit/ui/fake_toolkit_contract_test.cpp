// The fake toolkit keeps the promises of the platform's.
#include "tests/unit/ui/toolkit_contract.h"
#include "ui/fake/fake_toolkit.h"

namespace vorbel::test {
namespace {

struct FakeToolkitTraits {
    using Toolkit = FakeToolkit;
    static void run_posted(FakeToolkit& toolkit) { toolkit.run_posted(); }
    static void press_hotkey(FakeToolkit& toolkit, WindowId, int id) { toolkit.press_hotkey(id); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ToolkitContract, FakeToolkitTraits);

}  // namespace
}  // namespace vorbel::test
