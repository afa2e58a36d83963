/*
 * Builds component roots through new_root_component and checks the order of construction, the
 * errors handed back, the cleanup on drop and the show, loop and hide sequence of run_window.
 * Root's hooks and make_adapter append to the shared `steps` vector, which the fixture empties
 * before each test. A test picks the adapter it gets by setting create_window_adapter on the
 * shared platform state before it builds a root, and the fixture resets that hook afterwards. The
 * test without a platform needs a process in which none has been installed.
 */
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/window/shared_window_adapter.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// What the steps of construction saw, in order.
std::vector<std::string> steps;

// A page shown while its condition holds. It carries the root's globals, so that it still
// finds the window adapter when it is destroyed together with the root.
struct Page {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<SharedWindowAdapter>> globals;
    Empty root;
    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(Page, root)}; }
};

// A root with a conditional page, recording its construction.
struct Root {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    Empty window;
    Conditional<Page> page;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::dynamic_node(0, 0),
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(Root, window)}; }
    // std::tie hands out a reference, so the page that gets instantiated is the root's own member
    // and not a copy.
    auto dynamic_nodes() { return std::tie(page); }

    // The root owns these globals, so they take it weakly; a strong reference back would form a
    // cycle that keeps both alive.
    static Rc<SharedWindowAdapter> make_globals(ItemTreeWeak root) {
        steps.emplace_back("globals");
        return Rc<SharedWindowAdapter>::make(std::move(root));
    }
    // The recorded text depends on whether the window already has a component, so the step list
    // also proves that the root was set before this hook ran.
    void window_adapter_created(WindowAdapter& adapter) {
        steps.push_back(adapter.window().inner().try_component() ? "adapter shows the root"
                                                                 : "adapter without root");
    }
    // Turning the condition on here gives the conditional a page to create, which
    // BuildsInOrderAndInstantiatesTheTree then finds without asking for it.
    void init(const VRc<ItemTreeVTable, Root>&) {
        steps.emplace_back("init");
        page.model.set(true);
    }
};

WindowAdapterResult make_adapter() {
    steps.emplace_back("adapter");
    return testing::make_test_window_adapter({320, 240});
}

// Records no step, so a failed construction leaves just the "globals" entry.
WindowAdapterResult fail_to_make_adapter() {
    return Err(PlatformError::unsupported());
}

// Creating the adapter asks for the adapter again.
Rc<SharedWindowAdapter>* creating = nullptr;
// `creating` must point to live globals before this runs, because it is dereferenced unchecked.
WindowAdapterResult make_adapter_reentrantly() {
    return (*creating)->window_adapter_impl();
}

// The page serves as a component to refer to weakly. The last call enters
// make_adapter_reentrantly, which calls window_adapter_impl on the same globals while the first
// call is still creating the adapter.
void create_adapter_reentrantly() {
    test_support::installed_test_platform()->create_window_adapter = &make_adapter_reentrantly;
    const VRc<ItemTreeVTable, Page> page = make_root_component<Page>();
    Rc<SharedWindowAdapter> globals = Rc<SharedWindowAdapter>::make(page.downgrade());
    creating = &globals;
    static_cast<void>(globals->window_adapter_impl());
}

class RootComponentTest : public ::testing::Test {
protected:
    RootComponentTest() { steps.clear(); }
    ~RootComponentTest() override {
        // Without a context there is no hook to reset, and the check avoids asking for the
        // platform in a process that must stay without one.
        if (global_context()) {
            test_support::installed_test_platform()->create_window_adapter = nullptr;
        }
    }
};

// First in the program: nothing has installed a platform yet.
TEST_F(RootComponentTest, WithoutAPlatformTheErrorIsReturned) {
    ASSERT_FALSE(global_context());
    const Result<VRc<ItemTreeVTable, Root>, PlatformError> root = new_root_component<Root>();
    ASSERT_TRUE(root.is_err());
    EXPECT_EQ(root.error(), PlatformError::no_platform());
    // No step at all means that the missing platform is noticed before the globals are made.
    EXPECT_TRUE(steps.empty());
}

TEST_F(RootComponentTest, BuildsInOrderAndInstantiatesTheTree) {
    test_support::installed_test_platform()->create_window_adapter = &make_adapter;
    const VRc<ItemTreeVTable, Root> root = new_root_component<Root>().unwrap();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"globals", "adapter", "adapter shows the root", "init"}));
    // One instance, at index 0: the conditional page exists as soon as construction returns.
    EXPECT_EQ(root->page.range(), (IndexRange{0, 1}));
    EXPECT_TRUE(window_adapter_of(root)->window().inner().component() == ItemTreeRc(root));
}

TEST_F(RootComponentTest, AFailedAdapterCreationIsReturned) {
    test_support::installed_test_platform()->create_window_adapter = &fail_to_make_adapter;
    const Result<VRc<ItemTreeVTable, Root>, PlatformError> root = new_root_component<Root>();
    ASSERT_TRUE(root.is_err());
    EXPECT_EQ(root.error(), PlatformError::unsupported());
    // The globals come before the adapter, so their step remains; "init" is absent because the
    // error ends the construction first.
    EXPECT_EQ(steps, (std::vector<std::string>{"globals"}));
}

TEST_F(RootComponentTest, DroppingTheRootUnregistersItsTree) {
    test_support::installed_test_platform()->create_window_adapter = &make_adapter;
    std::optional<VRc<ItemTreeVTable, Root>> root = new_root_component<Root>().unwrap();
    // This separate reference keeps the adapter, and with it the renderer, alive after the root is
    // gone, so that the counter can still be read.
    const Rc<WindowAdapter> adapter = (*root)->globals.value()->window_adapter_impl().unwrap();
    testing::TestRenderer& renderer = testing::test_renderer(adapter);
    const int freed = renderer.freed_components;
    root = std::nullopt;
    // The root and its page.
    EXPECT_EQ(renderer.freed_components, freed + 2);
}

TEST_F(RootComponentTest, RunShowsTheWindowRunsTheLoopAndHidesTheWindow) {
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    platform->create_window_adapter = &make_adapter;
    const VRc<ItemTreeVTable, Root> root = new_root_component<Root>().unwrap();
    const Rc<WindowAdapter> adapter = root->globals.value()->window_adapter_impl().unwrap();
    testing::TestWindowAdapter& window = testing::test_adapter(adapter);
    // Two passes of 10 ms each move the clock by 20 ms, which shows below that the loop really
    // ran.
    platform->loop_passes = 2;
    platform->loop_step_millis = 10;
    const std::uint64_t start = platform->now.as_millis();

    EXPECT_FALSE(run_window(adapter->window()).is_err());
    EXPECT_EQ(window.visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(platform->now.as_millis(), start + 20);

    // A window that cannot be shown is not run, nor hidden.
    window.visibility_error = PlatformError::other("no display");
    const Result<Ok, PlatformError> ran = run_window(adapter->window());
    ASSERT_TRUE(ran.is_err());
    EXPECT_EQ(ran.error(), PlatformError::other("no display"));
    // The failed attempt still records its `true`, but no `false` follows, and the clock has not
    // moved.
    EXPECT_EQ(window.visibility, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(platform->now.as_millis(), start + 20);
    // The platform state outlives this test, so the pass count is put back for the tests that
    // follow.
    platform->loop_passes = 0;
    // The window holds its root from the attempt on; hiding it lets the root go.
    window.visibility_error = std::nullopt;
    EXPECT_FALSE(adapter->window().hide().is_err());
}

using RootComponentDeathTest = RootComponentTest;

// GoogleTest runs suites named *DeathTest ahead of others, but the statement executes in a child
// process, so the platform and hook it sets up do not reach this one.
TEST_F(RootComponentDeathTest, CreatingTheAdapterMustNotAskForItAgain) {
    EXPECT_DEATH(create_adapter_reentrantly(), "reentrant init");
}

} // namespace
} // namespace korva
