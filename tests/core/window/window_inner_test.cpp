/*
 * Drives the inner window directly: setting and showing a component, drawing, settling the item
 * tree, opening and closing popups, and moving the focus. The results are read from test doubles:
 * the adapter and renderer record what they are asked, the scene's items record the focus and key
 * events they receive, and popup_news records the popups' visibility. Much of the work is
 * deferred, so a test writes a property, calls pass() or ensure_tree_instantiated() and only then
 * looks. The context and the platform are shared between tests, so counts in them are compared
 * with a value taken before.
 */
#include "core/base/allocator.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"
#include "support/window_scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::FocusItem;
using testing::FocusPopupRc;
using testing::FocusSceneRc;
using testing::make_focus_popup;
using testing::make_focus_scene;
using testing::make_test_window_adapter;
using testing::test_adapter;
using testing::test_renderer;

// What the popups' visibility functions were told, as "<name> shown" and "<name> gone".
std::vector<std::string> popup_news;

// The function keeps the pointer and not a copy of the text, so the name has to outlive the popup.
// The callers pass string literals.
BoxedFn<void(bool)> news_of(const char* name) {
    return BoxedFn<void(bool)>([name](bool shown) {
        popup_news.push_back(std::string(name) + (shown ? " shown" : " gone"));
    });
}

BoxedFn<LogicalPosition()> at_offset(float x, float y) {
    return BoxedFn<LogicalPosition()>([x, y] { return LogicalPosition{x, y}; });
}

// Compares whole lines, so a message with anything added to it is not counted.
int log_lines(const std::string& line) {
    const std::vector<std::string>& log = test_support::installed_test_platform()->log;
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class WindowInnerTest : public ::testing::Test {
protected:
    // The list is global and would otherwise still hold the news of the test before.
    WindowInnerTest() { popup_news.clear(); }
    // Runs while the adapter and the scene still exist, as both are members. Hiding also takes a
    // window that a test has shown out of the context's window count, which later tests share. Its
    // result does not matter here.
    ~WindowInnerTest() override {
        window().close_all_popups();
        static_cast<void>(window().hide());
    }

    WindowInner& window() { return adapter->window().inner(); }
    testing::TestWindowAdapter& backend() { return test_adapter(adapter); }
    // The indexes used below are 0 for the root, 1 for "first", 2 for the clip, 3 for "last" and 5
    // for "clipped", which lies inside the clip.
    ItemRc item(std::uint32_t index) const { return ItemRc(scene, index); }
    // One pass of the event loop's timers and change handlers.
    static void pass() { update_timers_and_animations(); }

    // Opens at an offset of (5, 5) from the parent item. A second popup from the same parent
    // closes the first, so tests that need several open at once give each its own parent.
    std::uint32_t open_popup(const FocusPopupRc& popup, std::uint32_t parent, const char* name,
                             PopupKind kind = PopupKind::Ordinary,
                             PopupClosePolicy policy = PopupClosePolicy::CloseOnClick) {
        return window().show_popup(popup, at_offset(5, 5), policy, item(parent), kind,
                                   news_of(name));
    }
    // The ids come in the order in which the window holds its popups, the one opened last at the
    // end.
    std::vector<std::uint32_t> open_ids() const {
        std::vector<std::uint32_t> ids;
        auto popups = adapter->window().inner().active_popups().borrow();
        for (const PopupWindow& popup : *popups) {
            ids.push_back(popup.popup_id);
        }
        return ids;
    }

    // Stands before the scene, which is created for this adapter and set as its component.
    Rc<WindowAdapter> adapter = make_test_window_adapter({480, 272});
    FocusSceneRc scene = make_focus_scene(adapter);
};

TEST_F(WindowInnerTest, SettingTheComponentSizesTheWindowItemAndAsksForARedraw) {
    EXPECT_EQ(scene->window.width.get(), LogicalLength(480));
    EXPECT_EQ(scene->window.height.get(), LogicalLength(272));
    EXPECT_EQ(test_renderer(adapter).set_window_adapter_calls, 1);
    EXPECT_GE(backend().redraw_requests, 1);
    EXPECT_TRUE(window().try_component() == ItemTreeRc(scene));
    EXPECT_TRUE(window().window_item());

    // In a window of scale factor 2 with a safe area, both in logical pixels.
    const Rc<WindowAdapter> scaled = make_test_window_adapter({480, 272});
    // The safe area is offered by the adapter's internal interface, so that has to be switched on
    // before the scene is made.
    test_adapter(scaled).offers_internal = true;
    test_adapter(scaled).test_internal().safe_area = {10, 20, 30, 40};
    // Set before the scene is made, since the sizes are worked out when the component is set: 480
    // / 2 = 240 and 272 / 2 = 136. The insets are halved likewise, from 10, 20, 30, 40 to 5, 10,
    // 15, 20.
    scaled->window().inner().set_scale_factor(2);
    const FocusSceneRc other = make_focus_scene(scaled);
    EXPECT_EQ(other->window.width.get(), LogicalLength(240));
    EXPECT_EQ(other->window.height.get(), LogicalLength(136));
    EXPECT_EQ(other->window.safe_area_insets.get(), (LogicalEdges{5, 10, 15, 20}));
}

TEST_F(WindowInnerTest, WindowPropertiesReachTheAdapterFromATimerWhenTheyChange) {
    scene->window.title.set(SharedString("Printer"));
    EXPECT_TRUE(backend().window_properties.empty());
    // The first properties also wait for the event loop, so a title set before this pass is part
    // of them.
    pass();
    ASSERT_EQ(backend().window_properties.size(), 1u);
    EXPECT_EQ(backend().window_properties[0].title, SharedString("Printer"));

    scene->window.title.set(SharedString("Queue"));
    // Not from inside the write: the tracker only schedules the update.
    EXPECT_EQ(backend().window_properties.size(), 1u);
    pass();
    ASSERT_EQ(backend().window_properties.size(), 2u);
    EXPECT_EQ(backend().window_properties[1].title, SharedString("Queue"));
    // A pass without a change sends nothing, which keeps an idle loop from updating the native
    // window again and again.
    pass();
    EXPECT_EQ(backend().window_properties.size(), 2u);
}

TEST_F(WindowInnerTest, ShownWindowKeepsItsComponentAndTheLoopAlive) {
    // A weak reference shows whether the component is alive without keeping it so.
    const ItemTreeWeak weak = ItemTreeRc(scene).downgrade();
    // The context is shared with other tests, so the count is compared with this value and not
    // with zero.
    const std::int32_t windows = *window().context().window_count().borrow();
    ASSERT_TRUE(window().show().is_ok());
    // Showing again is allowed. The adapter is told each time and gets the properties each time,
    // but the window is counted once.
    ASSERT_TRUE(window().show().is_ok());
    EXPECT_EQ(*window().context().window_count().borrow(), windows + 1);
    EXPECT_EQ(backend().visibility, (std::vector<bool>{true, true}));
    ASSERT_FALSE(test_renderer(adapter).resizes.empty());
    EXPECT_EQ(test_renderer(adapter).resizes.back(), (PhysicalSize{480, 272}));
    EXPECT_EQ(backend().window_properties.size(), 2u);

    // Drops the fixture's reference to the first scene by putting another in its place. From here
    // only the shown window keeps that component alive, and hiding it has to release the
    // component.
    scene = make_focus_scene(make_test_window_adapter());
    EXPECT_TRUE(weak.upgrade());
    ASSERT_TRUE(window().hide().is_ok());
    EXPECT_EQ(backend().visibility.back(), false);
    EXPECT_EQ(*window().context().window_count().borrow(), windows);
    EXPECT_FALSE(weak.upgrade());
    EXPECT_FALSE(window().is_shown());
}

TEST_F(WindowInnerTest, ShowingReturnsTheErrorOfTheNativeWindowAndTellsTheHook) {
    backend().visibility_error = PlatformError::other("no display");
    const Result<Ok, PlatformError> shown = window().show();
    ASSERT_TRUE(shown.is_err());
    EXPECT_EQ(shown.error().message(), "no display");
    // The error ends the call before the renderer is resized.
    EXPECT_TRUE(test_renderer(adapter).resizes.empty());

    // Static, so that the hook can use them without capturing anything. The hook itself lives in
    // the context and not in the window, so it is removed at the end; otherwise later tests would
    // call it.
    static int hook_calls = 0;
    static WindowAdapter* hook_adapter = nullptr;
    *window().context().inner().window_shown_hook.borrow_mut() =
        WindowShownHook([](const Rc<WindowAdapter>& shown_adapter) {
            ++hook_calls;
            hook_adapter = shown_adapter.get();
        });
    backend().visibility_error = std::nullopt;
    ASSERT_TRUE(window().show().is_ok());
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(hook_adapter, adapter.get());
    *window().context().inner().window_shown_hook.borrow_mut() = std::nullopt;
}

TEST_F(WindowInnerTest, DrawingWithoutAComponentDrawsNothingAndTracksNothing) {
    const Rc<WindowAdapter> empty = make_test_window_adapter();
    Property<int> value{1};
    bool rendered = false;
    // The callback would read value, and a tracked read would make the write below ask for a
    // redraw. Since there is no component, the callback is not run and the result is empty.
    const std::optional<bool> drawn =
        empty->window().inner().draw_contents([&](const ItemTreeRc&, WindowInner&) {
            rendered = true;
            (void)value.get();
        });
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(rendered);
    value.set(2);
    EXPECT_EQ(test_adapter(empty).redraw_requests, 0);
}

TEST_F(WindowInnerTest, ChangingWhatTheLastFrameReadAsksForOneRedraw) {
    Property<int> read_by_frame{1};
    Property<int> not_read{1};
    // Returns ten times what it read, which shows that draw_contents hands back the callback's
    // result and that the frame saw the latest value.
    const auto frame = [&](const ItemTreeRc& root, WindowInner&) {
        EXPECT_TRUE(root == ItemTreeRc(scene));
        return read_by_frame.get() * 10;
    };
    EXPECT_EQ(window().draw_contents(frame), std::optional<int>(10));
    // Setting up the scene has asked for redraws already, so only the difference counts.
    const int before = backend().redraw_requests;

    not_read.set(2);
    EXPECT_EQ(backend().redraw_requests, before);
    read_by_frame.set(2);
    // The first change after a frame asks for the redraw and uses up the tracking, which the next
    // frame sets up again.
    EXPECT_EQ(backend().redraw_requests, before + 1);
    // Until the next frame, further changes ask nothing more.
    read_by_frame.set(3);
    EXPECT_EQ(backend().redraw_requests, before + 1);

    // Draws with the value 3, the second of the two writes, and starts the tracking anew, so the
    // write of 4 is noticed.
    EXPECT_EQ(window().draw_contents(frame), std::optional<int>(30));
    read_by_frame.set(4);
    EXPECT_EQ(backend().redraw_requests, before + 2);
}

TEST_F(WindowInnerTest, ALoopPassWithNothingChangedAllocatesNothing) {
    ASSERT_TRUE(window().show().is_ok());
    // Reads two properties, so that the pass is measured with a frame whose reads are tracked.
    window().draw_contents([&](const ItemTreeRc&, WindowInner&) {
        (void)scene->window.background.get();
        (void)scene->geometry[1].get();
    });
    // Takes the work left over from showing and drawing, so that the measured pass below has
    // nothing to do.
    pass();
    const int redraws = backend().redraw_requests;
    const AllocationCounter counter;
    pass();
    window().ensure_tree_instantiated();
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(backend().redraw_requests, redraws);
}

TEST_F(WindowInnerTest, SettlingInstantiatesTheTreeAndRunsTheChangeHandlers) {
    // The model only says that there should be a page; the instance appears when the tree is
    // settled.
    scene->page.model.set(true);
    EXPECT_FALSE(scene->page.instance_at(0));
    window().ensure_tree_instantiated();
    EXPECT_TRUE(scene->page.instance_at(0));
    // This tree settles before the limit of ten passes, so the warning is not logged.
    EXPECT_EQ(log_lines("Korva: long callback/instantiation chain detected"), 0);
}

// A tree that is never done: its dynamic node reports a change at every pass.
struct Restless {
    using Instance = testing::FocusPage;

    // Returning true means that something changed, which makes the window go round once more. The
    // factory is never used, so no instance is made.
    template <typename Factory>
    bool ensure_updated(Factory&&) {
        ++passes;
        return true;
    }
    VisitChildrenResult visit(TraversalOrder, ItemVisitorRefMut) {
        return VisitChildrenResult::CONTINUE;
    }
    // The range is empty and instance_at finds nothing, so the node adds no items to the tree.
    IndexRange range() const { return {}; }
    std::optional<VRc<ItemTreeVTable, Instance>> instance_at(std::uint32_t) const {
        return std::nullopt;
    }

    int passes = 0;
};

// A root item with a single child, the dynamic node at index 1.
struct RestlessScene {
    ItemTreeWeak self_weak;
    WindowItem root;
    Restless restless;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::dynamic_node(0, 0),
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(RestlessScene, root)}; }
    // Hands out references, so the passes are counted in the scene's own member, where the test
    // reads them.
    auto dynamic_nodes() { return std::tie(restless); }
};

TEST_F(WindowInnerTest, TenBusyPassesAreLoggedOnceAndGivenUp) {
    const auto restless = make_root_component<RestlessScene>();
    // Takes the place of the fixture's scene as the window's component.
    window().set_component(restless);
    const int before = log_lines("Korva: long callback/instantiation chain detected");
    window().ensure_tree_instantiated();
    // The tree would ask for more without end; the window stops after the tenth pass and logs one
    // line for the whole run, not one for each pass.
    EXPECT_EQ(restless->restless.passes, 10);
    EXPECT_EQ(log_lines("Korva: long callback/instantiation chain detected"), before + 1);
}

// Popups.

TEST_F(WindowInnerTest, APopupTakesItsPreferredSizeAndOpensAtItsParentsOffset) {
    const FocusPopupRc popup = make_focus_popup(scene);
    // The ids of a new window start at 1, and 0 belongs to no popup.
    const std::uint32_t id = open_popup(popup, 1, "menu");
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(popup->root.width.get(), LogicalLength(100));
    EXPECT_EQ(popup->root.height.get(), LogicalLength(50));
    auto popups = window().active_popups().borrow();
    ASSERT_EQ(popups->size(), 1u);
    // The parent "first" is at (10, 10); the popup asks to be 5 further right and down.
    ASSERT_NE((*popups)[0].embedded_at(), nullptr);
    EXPECT_EQ(*(*popups)[0].embedded_at(), (LogicalPoint{15, 15}));
    EXPECT_EQ(popup_news, std::vector<std::string>{"menu shown"});
}

// The width is set, so it is used instead of the preferred one, but 300 is cut to the maximum of
// 250. The height is not set: the preferred 50 applies and is raised to the minimum of 80.
TEST_F(WindowInnerTest, APopupsOwnSizeWinsWithinItsConstraints) {
    const FocusPopupRc popup = make_focus_popup(scene);
    popup->root.width.set(LogicalLength(300));
    popup->horizontal.max = 250;
    popup->vertical = LayoutInfo{.min = 80, .preferred = 50};
    open_popup(popup, 1, "menu");
    EXPECT_EQ(popup->root.width.get(), LogicalLength(250));
    EXPECT_EQ(popup->root.height.get(), LogicalLength(80));
}

// 600 x 400 exceeds the window's 480 x 272 on both axes, so neither the parent's place nor the
// offset has any say.
TEST_F(WindowInnerTest, APopupLargerThanTheWindowIsPlacedAtTheOrigin) {
    const FocusPopupRc popup = make_focus_popup(scene);
    popup->horizontal.preferred = 600;
    popup->vertical.preferred = 400;
    open_popup(popup, 3, "big");
    auto popups = window().active_popups().borrow();
    EXPECT_EQ(*(*popups)[0].embedded_at(), (LogicalPoint{0, 0}));
}

TEST_F(WindowInnerTest, OpeningASecondPopupFromTheSameParentClosesTheFirst) {
    const std::uint32_t first = open_popup(make_focus_popup(scene), 1, "first");
    const std::uint32_t second = open_popup(make_focus_popup(scene), 1, "second");
    EXPECT_NE(first, second);
    EXPECT_EQ(open_ids(), std::vector<std::uint32_t>{second});
    // The first popup is gone before the second is shown, so the two are never open together.
    EXPECT_EQ(popup_news, (std::vector<std::string>{"first shown", "first gone", "second shown"}));
    // Another parent keeps its own.
    const std::uint32_t third = open_popup(make_focus_popup(scene), 3, "third");
    EXPECT_EQ(open_ids(), (std::vector<std::uint32_t>{second, third}));
}

// The window holds the popups in the order below, 1, 2, 3, above. Closing level 1 takes the menu
// levels after it along and passes over "above", although that was opened last. They are told from
// the lowest level up.
TEST_F(WindowInnerTest, ClosingAMenuLevelClosesTheLevelsAboveItButNoOrdinaryPopup) {
    const std::uint32_t below = open_popup(make_focus_popup(scene, 0), 0, "below");
    const std::uint32_t level1 =
        open_popup(make_focus_popup(scene, 1), 1, "1", PopupKind::MenuLevel);
    open_popup(make_focus_popup(scene, 2), 2, "2", PopupKind::MenuLevel);
    open_popup(make_focus_popup(scene, 5), 5, "3", PopupKind::MenuLevel);
    const std::uint32_t above = open_popup(make_focus_popup(scene, 3), 3, "above");
    // Drops the news of the opening, so that only the closing is compared.
    popup_news.clear();
    window().close_popup(level1);
    EXPECT_EQ(open_ids(), (std::vector<std::uint32_t>{below, above}));
    EXPECT_EQ(popup_news, (std::vector<std::string>{"1 gone", "2 gone", "3 gone"}));
}

TEST_F(WindowInnerTest, ClosingAnUnknownPopupChangesNothing) {
    const std::uint32_t id = open_popup(make_focus_popup(scene), 1, "menu");
    const int redraws = backend().redraw_requests;
    // Neither id is in use: the next one has not been given out yet, and 0 never is. Not even a
    // redraw is asked for.
    window().close_popup(id + 1);
    window().close_popup(0);
    EXPECT_EQ(open_ids(), std::vector<std::uint32_t>{id});
    EXPECT_EQ(backend().redraw_requests, redraws);
}

TEST_F(WindowInnerTest, AClosedPopupLeavesItsAreaDirty) {
    const std::uint32_t id = open_popup(make_focus_popup(scene), 1, "menu");
    // Opening marks an area too, so the marks are cleared to leave only those of the closing.
    test_renderer(adapter).dirty_marks.clear();
    const int redraws = backend().redraw_requests;
    window().close_popup(id);
    ASSERT_EQ(test_renderer(adapter).dirty_marks.size(), 1u);
    // The popup's place and size: the parent's 10 plus the offset of 5, and the preferred 100 x
    // 50. What lay under the popup has to be drawn again there.
    EXPECT_EQ(test_renderer(adapter).dirty_marks[0], DirtyRegion(LogicalRect{{15, 15}, {100, 50}}));
    EXPECT_EQ(backend().redraw_requests, redraws + 1);
}

TEST_F(WindowInnerTest, TopAndAllPopupsClose) {
    open_popup(make_focus_popup(scene, 1), 1, "a");
    open_popup(make_focus_popup(scene, 3), 3, "b");
    open_popup(make_focus_popup(scene, 5), 5, "c");
    popup_news.clear();
    window().close_top_popup();
    EXPECT_EQ(popup_news, std::vector<std::string>{"c gone"});
    window().close_all_popups();
    // After "c" was closed as the top one, the rest go in the order in which they were opened.
    EXPECT_EQ(popup_news, (std::vector<std::string>{"c gone", "a gone", "b gone"}));
    EXPECT_TRUE(open_ids().empty());
    // With no popup open this does nothing.
    window().close_top_popup();
}

TEST_F(WindowInnerTest, APopupFollowsItsParentFromATimer) {
    open_popup(make_focus_popup(scene), 1, "menu");
    test_renderer(adapter).dirty_marks.clear();
    // The popup's new place will be 30 + 5 and 60 + 5. Until the next pass it stays where it was.
    scene->geometry[1].set(LogicalRect{{30, 60}, {50, 20}});
    {
        // The block gives the borrow back before pass(), which has to change the popup.
        auto popups = window().active_popups().borrow();
        EXPECT_EQ(*(*popups)[0].embedded_at(), (LogicalPoint{15, 15}));
    }
    pass();
    auto popups = window().active_popups().borrow();
    EXPECT_EQ(*(*popups)[0].embedded_at(), (LogicalPoint{35, 65}));
    // Both places have to be redrawn: the old one to uncover what lies below, the new one to show
    // the popup.
    const std::vector<DirtyRegion> expected = {DirtyRegion(LogicalRect{{15, 15}, {100, 50}}),
                                               DirtyRegion(LogicalRect{{35, 65}, {100, 50}})};
    EXPECT_EQ(test_renderer(adapter).dirty_marks, expected);
}

TEST_F(WindowInnerTest, DestroyingTheComponentAPopupWasOpenedFromClosesIt) {
    scene->page.model.set(true);
    window().ensure_tree_instantiated();
    {
        // Kept in a block of its own. This reference keeps the page's instance alive, and while it
        // lasts the instance could not be destroyed below.
        const ItemRc field(ItemTreeRc(*scene->page.instance_at(0)), 1);
        window().show_popup(make_focus_popup(scene), at_offset(0, 0),
                            PopupClosePolicy::CloseOnClick, field, PopupKind::Ordinary,
                            news_of("menu"));
    }
    open_popup(make_focus_popup(scene), 3, "other");
    // The instance goes when the tree is next settled, and the popup opened from it goes with it.
    // "other" was opened from the scene and stays.
    scene->page.model.set(false);
    window().ensure_tree_instantiated();
    EXPECT_EQ(open_ids().size(), 1u);
    EXPECT_EQ(popup_news, (std::vector<std::string>{"menu shown", "other shown", "menu gone"}));
}

// A popup whose component belongs to another window, the one own_window names.
Rc<WindowAdapter>* own_window = nullptr;

// Answers the question for its window with an adapter of its own instead of its parent's, which is
// how the window can tell that the popup is not to be embedded.
struct OwnWindowPopup {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    WindowItem root;
    FocusItem entry;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(OwnWindowPopup, root), KORVA_ITEM(OwnWindowPopup, entry)};
    }
    // 40 for both orientations, so the popup asks for 40 x 40.
    LayoutInfo layout_info(Orientation) const { return LayoutInfo{.preferred = 40}; }
    void window_adapter(bool, WindowAdapter*& out) const {
        // With no window named, out is left untouched. Whether an adapter may be created makes no
        // difference here.
        if (own_window != nullptr) {
            out = own_window->get();
        }
    }
};

TEST_F(WindowInnerTest, APopupInAWindowOfItsOwnIsShownThereAndHiddenWhenClosed) {
    Rc<WindowAdapter> separate = make_test_window_adapter({40, 40});
    // The global points to a local variable, so it is set back to null before the test ends.
    own_window = &separate;
    const auto popup = make_child_component<OwnWindowPopup>(ItemWeak(scene->self_weak, 0));
    const std::uint32_t id =
        window().show_popup(popup, at_offset(5, 5), PopupClosePolicy::CloseOnClick, item(3),
                            PopupKind::Ordinary, news_of("own"));
    testing::TestWindowAdapter& other = test_adapter(separate);
    EXPECT_TRUE(separate->window().inner().try_component() == ItemTreeRc(popup));
    EXPECT_EQ(other.visibility, std::vector<bool>{true});
    ASSERT_FALSE(other.positions.empty());
    // The offset of 5 is added to the place of "last", and the result goes to the popup's own
    // native window as its position.
    EXPECT_EQ(other.positions.back().to_physical(ScaleFactor(1)), (PhysicalPosition{15, 45}));
    EXPECT_EQ(other.set_sizes, (std::vector<PhysicalSize>{PhysicalSize{40, 40}}));
    window().close_popup(id);
    // Closing hides the separate window instead of marking an area of the main one.
    EXPECT_EQ(other.visibility, (std::vector<bool>{true, false}));
    own_window = nullptr;
}

TEST_F(WindowInnerTest, APopupThatTakesTheFocusGivesItBack) {
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    const std::uint32_t id = open_popup(make_focus_popup(scene), 3, "menu", PopupKind::TakesFocus);
    // The popup has taken the focus from "first" but given it to none of its own items.
    EXPECT_FALSE(window().focus_item());
    window().close_popup(id);
    EXPECT_TRUE(window().focus_item() == item(1));
    // The number is the reason of the focus event. Taking the focus for the popup and giving it
    // back both carry 3, unlike the 0 of the programmatic request.
    EXPECT_EQ(scene->first.received, (std::vector<std::string>{"in 0", "out 3", "in 3"}));
}

// Focus.

TEST_F(WindowInnerTest, FocusMovesFromItemToItem) {
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    // The item already has the focus, so it gets no second event: "in 0" stands in its list only
    // once.
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    window().set_focus_item(item(3), true, FocusReason::PointerClick);
    EXPECT_TRUE(window().focus_item() == item(3));
    // The item that loses the focus is told the reason of the change, here 2 for the pointer
    // click, and not the one with which it got the focus.
    EXPECT_EQ(scene->first.received, (std::vector<std::string>{"in 0", "out 2"}));
    EXPECT_EQ(scene->last.received, std::vector<std::string>{"in 2"});

    // Taking the focus from an item that does not have it does nothing.
    window().set_focus_item(item(1), false, FocusReason::Programmatic);
    EXPECT_TRUE(window().focus_item() == item(3));
    window().set_focus_item(item(3), false, FocusReason::Programmatic);
    EXPECT_FALSE(window().focus_item());
    EXPECT_EQ(scene->last.received, (std::vector<std::string>{"in 2", "out 0"}));
}

TEST_F(WindowInnerTest, FocusGoesToTheNextItemThatAcceptsIt) {
    // "first" is asked and refuses. "clipped" then comes before "last", as the chain goes down
    // into the clip before it goes on to the clip's sibling.
    scene->first.accepts_focus = false;
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    // The chain after "first" is the clip, which ignores focus, then "clipped".
    EXPECT_TRUE(window().focus_item() == item(5));
}

TEST_F(WindowInnerTest, AChainWhereNothingAcceptsTheFocusEndsWithNone) {
    scene->first.accepts_focus = false;
    scene->clipped.accepts_focus = false;
    scene->last.accepts_focus = false;
    // The search starts at "last", goes around through the root to the items before it and has to
    // stop where it began, or it would never end.
    window().set_focus_item(item(3), true, FocusReason::Programmatic);
    EXPECT_FALSE(window().focus_item());
    // Each item of the chain was asked once.
    EXPECT_EQ(scene->first.received, std::vector<std::string>{"in 0"});
    EXPECT_EQ(scene->last.received, std::vector<std::string>{"in 0"});
}

TEST_F(WindowInnerTest, FocusChangesAreToldToTheAdaptersInternalInterface) {
    // Without the internal interface the adapter is not told of focus changes.
    backend().offers_internal = true;
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    window().set_focus_item(item(1), false, FocusReason::Programmatic);
    EXPECT_EQ(backend().journal,
              (std::vector<std::string>{"focus none -> item", "focus item -> none"}));
}

TEST_F(WindowInnerTest, PreventingFocusChangesKeepsTheFocus) {
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    window().set_prevent_focus_change(true);
    // While changes are prevented, the request leaves the focus as it is.
    window().set_focus_item(item(3), true, FocusReason::Programmatic);
    EXPECT_TRUE(window().focus_item() == item(1));
    window().set_prevent_focus_change(false);
}

TEST_F(WindowInnerTest, AFocusItemBehindAClosingVisibilityClipLosesTheFocus) {
    window().set_focus_item(item(5), true, FocusReason::Programmatic);
    // With the clip still open a pass takes nothing away. This makes sure that the loss below
    // comes from the change of the clip.
    pass();
    EXPECT_TRUE(window().focus_item() == item(5));
    scene->page_clip.clip.set(true);
    // The write alone does not move the focus; the change is acted on in the next pass.
    pass();
    EXPECT_FALSE(window().focus_item());
    EXPECT_EQ(scene->clipped.received, (std::vector<std::string>{"in 0", "out 0"}));
}

TEST_F(WindowInnerTest, AFocusItemOnAPageThatIsHiddenLosesTheFocus) {
    scene->page.model.set(true);
    window().ensure_tree_instantiated();
    {
        // The block lets go of the field, so that this test does not keep the page alive when its
        // model turns false.
        const ItemRc field(ItemTreeRc(*scene->page.instance_at(0)), 1);
        window().set_focus_item(field, true, FocusReason::Programmatic);
        EXPECT_TRUE(window().focus_item() == field);
    }
    pass();
    // The item is still there although the test holds no reference to it: the page owns it.
    EXPECT_TRUE(window().focus_item());
    scene->page.model.set(false);
    window().ensure_tree_instantiated();
    // The page went with the settling above; the check is made after a pass of the loop has run as
    // well.
    pass();
    EXPECT_FALSE(window().focus_item());
}

TEST_F(WindowInnerTest, ActivationIsToldToTheFocusItem) {
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    *window().context().inner().keyboard_modifiers.borrow_mut() = KeyboardModifiers{.shift = true};
    // The item keeps the focus while the window's activation changes. It is told through focus
    // events with the reason 4.
    window().set_active(true);
    EXPECT_TRUE(window().active());
    window().set_active(false);
    EXPECT_FALSE(window().active());
    EXPECT_EQ(scene->first.received, (std::vector<std::string>{"in 0", "in 4", "out 4"}));
    // The shift set above is forgotten, so a key let go while the window is inactive does not
    // count as held afterwards.
    EXPECT_EQ(*window().context().inner().keyboard_modifiers.borrow(), KeyboardModifiers{});
}

// The key is named by its text alone: "\t" is Tab, "\x19" is Backtab and "\x1b" is Escape. An
// event counts as a press unless the type says otherwise.
KeyEvent key(std::string_view text, KeyboardModifiers modifiers = {},
             KeyEventType type = KeyEventType::KeyPressed) {
    KeyEvent event;
    event.text = SharedString(text);
    event.modifiers = modifiers;
    event.event_type = type;
    return event;
}

TEST_F(WindowInnerTest, TabAndBacktabWalkTheFocusChain) {
    // Nothing has the focus yet, so the walk starts at the beginning of the chain and finds
    // "first".
    EXPECT_TRUE(window().process_key_input(key("\t")));
    EXPECT_TRUE(window().focus_item() == item(1));
    EXPECT_TRUE(window().process_key_input(key("\t")));
    EXPECT_TRUE(window().focus_item() == item(5));
    EXPECT_TRUE(window().process_key_input(key("\x19")));
    EXPECT_TRUE(window().focus_item() == item(1));
    // Tab with shift does the same as Backtab.
    EXPECT_TRUE(window().process_key_input(key("\t", KeyboardModifiers{.shift = true})));
    // Backwards from the first item: around through the root to the last one.
    EXPECT_TRUE(window().focus_item() == item(3));
    // Releases and tabs with other modifiers move nothing.
    EXPECT_FALSE(window().process_key_input(key("\t", {}, KeyEventType::KeyReleased)));
    EXPECT_FALSE(window().process_key_input(key("\t", KeyboardModifiers{.control = true})));
    EXPECT_TRUE(window().focus_item() == item(3));
}

TEST_F(WindowInnerTest, KeysGoToTheFocusItemFirst) {
    window().set_focus_item(item(1), true, FocusReason::Programmatic);
    scene->first.accepts_keys = true;
    // The item takes the key, so the window does not use it to move the focus.
    EXPECT_TRUE(window().process_key_input(key("\t")));
    EXPECT_TRUE(window().focus_item() == item(1));
    EXPECT_EQ(scene->first.received.back(), "key \t");
}

TEST_F(WindowInnerTest, EscapeClosesTheTopPopupUnlessItNeverClosesByItself) {
    open_popup(make_focus_popup(scene, 1), 1, "stays", PopupKind::Ordinary,
               PopupClosePolicy::NoAutoClose);
    // The popup does not close by itself, so Escape is not taken and the answer is false.
    EXPECT_FALSE(window().process_key_input(key("\x1b")));
    EXPECT_EQ(open_ids().size(), 1u);
    open_popup(make_focus_popup(scene, 3), 3, "goes", PopupKind::Ordinary,
               PopupClosePolicy::CloseOnClickOutside);
    EXPECT_TRUE(window().process_key_input(key("\x1b")));
    // Only "goes" was closed; "stays" is still open below it.
    EXPECT_EQ(open_ids().size(), 1u);
}

TEST(ContextForRootTest, TheRootsWindowGivesItsContext) {
    const Rc<WindowAdapter> adapter = make_test_window_adapter();
    const FocusSceneRc scene = make_focus_scene(adapter);
    const std::optional<KorvaContext> context = context_for_root(scene);
    ASSERT_TRUE(context);
    // The adapter's window uses the one global context, so both handles are equal.
    EXPECT_TRUE(*context == *global_context());
    // Without a parent this component leads to no window, and so to no context.
    const auto orphan = make_child_component<testing::FocusPopup>(ItemWeak());
    EXPECT_FALSE(context_for_root(orphan));
}

using WindowInnerDeathTest = WindowInnerTest;

TEST_F(WindowInnerDeathTest, OnlyAFocusOutTakesTheFocus) {
    // Taking the focus tells the item that it loses it, so only a focus-out event makes sense. A
    // focus-in ends the process.
    EXPECT_DEATH(window().take_focus_item(FocusEvent::focus_in(FocusReason::Programmatic)),
                 "^assertion failed: matches!\\(event, FocusEvent::FocusOut\\(_\\)\\)\n$");
}

TEST_F(WindowInnerDeathTest, APopupWithoutAWindowIsFatal) {
    // Its parent reference is empty, so no window adapter can be found through it and the popup
    // has nowhere to be shown.
    const auto orphan = make_child_component<testing::FocusPopup>(ItemWeak());
    EXPECT_DEATH(window().show_popup(orphan, at_offset(0, 0), PopupClosePolicy::CloseOnClick,
                                     item(1), PopupKind::Ordinary, news_of("orphan")),
                 "^it must be there\n$");
}

TEST_F(WindowInnerDeathTest, APopupWindowThatCannotBeShownIsFatal) {
    Rc<WindowAdapter> separate = make_test_window_adapter({40, 40});
    // The popup's own window is the one that fails; the window it is opened from works.
    test_adapter(separate).visibility_error = PlatformError::other("no display");
    own_window = &separate;
    const auto popup = make_child_component<OwnWindowPopup>(ItemWeak(scene->self_weak, 0));
    EXPECT_DEATH(window().show_popup(popup, at_offset(0, 0), PopupClosePolicy::CloseOnClick,
                                     item(3), PopupKind::Ordinary, news_of("own")),
                 "^unable to show popup window\n$");
    // The death test runs its statement in a child process. This process goes on, so the pointer
    // to the local adapter has to be cleared here.
    own_window = nullptr;
}

TEST_F(WindowInnerDeathTest, AResizeTheRendererRefusesWhileShowingIsFatal) {
    // show() returns an error of the native window to its caller, but a failed resize of the
    // renderer ends the process.
    test_renderer(adapter).resize_error = PlatformError::other("too large");
    EXPECT_DEATH(static_cast<void>(window().show()),
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
