/*
 * Asks a root component for its window adapter and checks that the platform's factory is called on
 * first need only, and what happens when it fails. The fixture puts its own factory into the
 * shared platform state and counts the calls in adapters_made.
 */
#include "core/window/shared_window_adapter.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"
#include "support/window_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::FocusScene;

int adapters_made = 0;

WindowAdapterResult make_adapter() {
    ++adapters_made;
    return testing::make_test_window_adapter({320, 240});
}

class SharedWindowAdapterTest : public ::testing::Test {
protected:
    SharedWindowAdapterTest() {
        platform->create_window_adapter = &make_adapter;
        adapters_made = 0;
        // The scene owns this object through its globals, so the way back is weak; a strong
        // reference would keep both alive for ever.
        scene->globals = Rc<SharedWindowAdapter>::make(ItemTreeWeak(scene.downgrade()));
    }
    // The platform state outlives the test, so the factory is taken out again.
    ~SharedWindowAdapterTest() override { platform->create_window_adapter = nullptr; }

    SharedWindowAdapter& shared() { return **scene->globals; }

    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    VRc<ItemTreeVTable, FocusScene> scene = make_root_component<FocusScene>();
};

TEST_F(SharedWindowAdapterTest, TheAdapterIsMadeOnceOnFirstNeedAndShowsTheRoot) {
    WindowAdapter* out = nullptr;
    // With false the call only looks: nothing is created and out is left as it was.
    shared().window_adapter(false, out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(adapters_made, 0);

    shared().window_adapter(true, out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(adapters_made, 1);
    EXPECT_TRUE(out->window().inner().try_component() == ItemTreeRc(scene));
    EXPECT_EQ(scene->window.width.get(), LogicalLength(320));

    WindowAdapter* again = nullptr;
    // The component's own vtable function leads to the same adapter, without a second call of the
    // factory.
    scene.vtable()->window_adapter(scene.borrow(), true, again);
    EXPECT_EQ(again, out);
    EXPECT_EQ(adapters_made, 1);
}

TEST_F(SharedWindowAdapterTest, APlatformErrorIsReturned) {
    platform->create_window_adapter = nullptr;
    const Result<Rc<WindowAdapter>, PlatformError> made = shared().window_adapter_impl();
    ASSERT_TRUE(made.is_err());
    EXPECT_EQ(made.error(), PlatformError::unsupported());
    // A failed attempt stores nothing.
    EXPECT_FALSE(shared().existing());
}

using SharedWindowAdapterDeathTest = SharedWindowAdapterTest;

TEST_F(SharedWindowAdapterDeathTest, WhereNoErrorCanBeReturnedAFailureIsFatal) {
    platform->create_window_adapter = nullptr;
    WindowAdapter* out = nullptr;
    // This call has only an out parameter and no result to carry the error.
    EXPECT_DEATH(shared().window_adapter(true, out),
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
