/*
 * Checks how WindowAdapter::create joins a back end to its shared handle. The back end receives a
 * weak handle while it is being built, keeps one copy and gives the other to its Window, and the
 * first test follows both back to the same adapter. The second test calls operations that
 * BareAdapter does not define and expects the table's defaults to answer for them.
 */
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// An adapter with only the operations every adapter must have.
class BareAdapter {
public:
    // self_weak is declared before window_, so the handle is copied before it is moved away.
    explicit BareAdapter(Weak<WindowAdapter> self)
        : self_weak(self)
        , window_(std::move(self)) {}

    Window& window() { return window_; }
    PhysicalSize size() const { return {8, 4}; }
    void request_redraw() { ++redraws; }
    RendererRef renderer() { return RendererRef::of(renderer_); }

    Weak<WindowAdapter> self_weak;
    int redraws = 0;

private:
    testing::TestRenderer renderer_;
    Window window_;
};

TEST(WindowAdapterTest, TheBackEndIsBuiltWithAWeakHandleToItsAdapter) {
    const Rc<WindowAdapter> adapter = WindowAdapter::create<BareAdapter>();
    BareAdapter* bare = adapter->downcast<BareAdapter>();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(*bare->self_weak.upgrade() == adapter);
    EXPECT_EQ(&adapter->window(), &bare->window());
    EXPECT_TRUE(adapter->window().inner().window_adapter() == adapter);
    // A downcast to a different back end type gives null, not a miscast pointer.
    EXPECT_EQ(adapter->downcast<testing::TestWindowAdapter>(), nullptr);
    EXPECT_EQ(&adapter->vtable(), &WindowAdapter::vtable_for<BareAdapter>);
}

TEST(WindowAdapterTest, OperationsLeftOutTakeTheirDefaults) {
    const Rc<WindowAdapter> adapter = WindowAdapter::create<BareAdapter>();
    EXPECT_TRUE(adapter->set_visible(true).is_ok());
    EXPECT_EQ(adapter->position(), std::nullopt);
    adapter->set_position(WindowPosition{PhysicalPosition{1, 2}});
    adapter->set_size(WindowSize{PhysicalSize{3, 4}});
    // BareAdapter has no set_size, so the request for 3 by 4 changes nothing.
    EXPECT_EQ(adapter->size(), (PhysicalSize{8, 4}));
    adapter->update_window_properties(WindowProperties{});
    EXPECT_FALSE(adapter->internal());
    adapter->request_redraw();
    EXPECT_EQ(adapter->downcast<BareAdapter>()->redraws, 1);
    EXPECT_EQ(WindowAdapter::vtable_for<BareAdapter>.object_size, sizeof(BareAdapter));
}

} // namespace
} // namespace korva
