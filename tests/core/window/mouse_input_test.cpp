/*
 * Sends pointer presses, moves and releases through the window's event dispatch, then compares
 * what the touch areas reported, how far the list's content moved and which popups are open with
 * what is expected. The touch areas write their reports into one journal that the whole fixture
 * shares, so a test clears it where an earlier step could have left entries. Time passes only
 * through at(), which has to be called before an event whose timing matters. The tests built on a
 * table move the clock on by 10 seconds per case, so that a click of one case cannot pair with a
 * click of the next.
 */
#include "core/base/allocator.h"
#include "core/items/detail/flickable_data.h"
#include "core/platform/korva_context.h"
#include "core/window/mouse_input.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "support/pointer_scene.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::make_pointer_popup;
using testing::make_pointer_scene;
using testing::make_test_window_adapter;
using testing::PointerPopupRc;
using testing::PointerSceneRc;
using Journal = std::vector<std::string>;

// Pointer sequences through the window, on a clock of the test's own: each test starts later
// than the one before, since the animation clock never goes back.
class MouseInputTest : public ::testing::Test {
protected:
    // The static next_start gives each test a span of 1,000,000 ms: the first starts at 10,000,
    // the second at 1,010,000. A test has to stay within its span, or the next one would set the
    // clock back. The adapter and the scene already exist when this body runs, so at(0) brings
    // their timers to the new start.
    MouseInputTest() {
        start_ = next_start;
        next_start += 1'000'000;
        at(0);
        testing::record_touch_area(scene->first, journal, "first");
        testing::record_touch_area(scene->second, journal, "second");
        testing::record_touch_area(scene->button, journal, "button");
    }
    // The body runs before the members are destroyed, so popups that a test left open are closed
    // while the scene, the adapter and the journal still exist.
    ~MouseInputTest() override { window().close_all_popups(); }

    WindowInner& window() { return adapter->window().inner(); }
    Flickable& list() { return scene->list; }
    float content_y() { return list().content_y.get().get(); }

    // The clock at millis after the test's start, with the timers due by then fired.
    void at(std::uint64_t millis) {
        // Moving the clock alone fires nothing; the update after it runs what has become due, such
        // as the press that the list holds back for 100 ms.
        platform->set_millis(start_ + millis);
        update_timers_and_animations();
    }
    // The bool is the window's answer to whether an item took the event. The helpers below pass it
    // on, and many tests ignore it.
    bool dispatch(WindowEvent event) {
        return adapter->window().dispatch_event_with_result(event).value();
    }
    bool press(LogicalPoint p) {
        return dispatch(WindowEvent{WindowEvent::PointerPressed{LogicalPosition::from_point(p)}});
    }
    bool release(LogicalPoint p) {
        return dispatch(WindowEvent{WindowEvent::PointerReleased{LogicalPosition::from_point(p)}});
    }
    bool move(LogicalPoint p) {
        return dispatch(WindowEvent{WindowEvent::PointerMoved{LogicalPosition::from_point(p)}});
    }
    bool leave() { return dispatch(WindowEvent{WindowEvent::PointerExited{}}); }
    // Both events carry the same clock time, so in the list the press is still held back when the
    // release arrives.
    void tap(LogicalPoint p) {
        press(p);
        release(p);
    }

    // Lets the content's flick run to its end, from millis on, a frame at a time.
    void settle_flick(std::uint64_t millis) {
        // The flick is a binding on content_y, so the loop ends once the property has no binding
        // left. Without a flick it does not run at all.
        const std::uint64_t from = millis;
        for (; list().content_y.handle().has_binding(); millis += 16) {
            at(millis);
            // Reads the offset at each frame, so that the binding is evaluated for this time as it
            // would be by drawing.
            static_cast<void>(content_y());
            // Turns an endless flick into a failure instead of a hanging test: with steps of 16 ms
            // the limit is passed at 10,016 ms.
            if (millis - from > 10'000) {
                ADD_FAILURE() << "the flick does not end";
                break;
            }
        }
    }

    // The popup is opened from the scene's root, so the point is its place in the window. The
    // function captures the point by value because the window keeps the function and can call it
    // after this helper has returned. In here the parameter hides the fixture's at().
    std::uint32_t open_popup(const PointerPopupRc& popup, LogicalPoint at, PopupClosePolicy policy,
                             PopupKind kind = PopupKind::Ordinary) {
        return window().show_popup(
            popup, BoxedFn<LogicalPosition()>([at] { return LogicalPosition::from_point(at); }),
            policy, ItemRc::new_root(scene), kind, BoxedFn<void(bool)>());
    }
    bool popup_open() const { return !adapter->window().inner().active_popups().borrow()->empty(); }

    static inline std::uint64_t next_start = 10'000;
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    // Stands before the scene, which is built from it. Members are destroyed in reverse order, so
    // the scene goes before this reference to its adapter.
    Rc<WindowAdapter> adapter = make_test_window_adapter({480, 272});
    PointerSceneRc scene = make_pointer_scene(adapter);
    Journal journal;

private:
    std::uint64_t start_ = 0;
};

// The list lies at (10, 10), 200 x 100; its first row covers (10, 10) to (210, 60) in the
// window, the button (300, 10) to (400, 60).
constexpr LogicalPoint ON_FIRST_ROW{50, 40};
// Lies 50 to the right of the button's left edge at 300, which is the mouse_x that the hover test
// expects.
constexpr LogicalPoint ON_BUTTON{350, 30};

// The journal is compared twice: before the release, to see whether the press has already been
// forwarded, and after it, with the earlier entries still in front. A hold of 50 ms ends before
// the list's delay of 100 ms, so the release first delivers the press and then the click. The last
// case lifts at x 450, beyond the button's right edge at 400.
TEST_F(MouseInputTest, ATapReachesTheTouchAreaUnderTheFinger) {
    const struct {
        const char* what;
        LogicalPoint pressed;
        std::uint64_t held;
        LogicalPoint released;
        Journal before_release;
        Journal after_release;
    } cases[] = {
        {"in the list, lifted at once: the press waits for the release",
         ON_FIRST_ROW,
         50,
         ON_FIRST_ROW,
         {},
         {"first down", "first clicked", "first up"}},
        {"in the list, held: the press follows after 100 ms",
         ON_FIRST_ROW,
         150,
         ON_FIRST_ROW,
         {"first down"},
         {"first down", "first clicked", "first up"}},
        {"beside the list: at once",
         ON_BUTTON,
         50,
         ON_BUTTON,
         {"button down"},
         {"button down", "button clicked", "button up"}},
        {"lifted off the area: the release still reaches it, without a click",
         ON_BUTTON,
         50,
         {450, 30},
         {"button down"},
         {"button down", "button up"}},
    };
    std::uint64_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        t += 10'000;
        at(t);
        EXPECT_TRUE(press(c.pressed));
        // For the case held 150 ms this fires the list's delay timer, which is what puts "first
        // down" into the journal before the release.
        at(t + c.held);
        EXPECT_EQ(journal, c.before_release);
        EXPECT_TRUE(release(c.released));
        EXPECT_EQ(journal, c.after_release);
    }
}

TEST_F(MouseInputTest, AfterTheReleaseHoverFollowsThePointer) {
    press(ON_BUTTON);
    EXPECT_TRUE(scene->button.has_hover.get());
    EXPECT_TRUE(scene->button.pressed.get());
    // The button held the pointer until now. Since this point is outside it, the release clears
    // the hover together with the pressed state.
    release({450, 30});
    EXPECT_FALSE(scene->button.has_hover.get());
    EXPECT_FALSE(scene->button.pressed.get());
    move(ON_BUTTON);
    EXPECT_TRUE(scene->button.has_hover.get());
    // The position is relative to the touch area: 350 - 300 = 50.
    EXPECT_EQ(scene->button.mouse_x.get(), LogicalLength(50));
    move({450, 30});
    EXPECT_FALSE(scene->button.has_hover.get());
    move(ON_BUTTON);
    leave();
    EXPECT_FALSE(scene->button.has_hover.get());
    // The moves and the exit after the release add no entries, since nothing is pressed during
    // them.
    EXPECT_EQ(journal, (Journal{"button down", "button up"}));
}

// The list takes over only for a move of more than 8 pixels within 500 ms of the press. If the
// area had already been told of the press, it gets a cancel and no release. If it had not, it
// hears nothing. A move of 8 pixels during the delay is not reported either: the fourth case has
// no "first moved", while the third has one. The content follows by the whole distance, so 9
// pixels give an offset of -9 and not -1.
TEST_F(MouseInputTest, ADragOfMoreThanEightPixelsTakesTheGestureFromTheTouchArea) {
    const struct {
        const char* what;
        std::uint64_t wait;
        float dy;
        Journal journal;
        float content_y;
    } cases[] = {
        {"before the press was forwarded", 0, -9, {}, -9},
        {"after: the area is cancelled", 150, -9, {"first down", "first cancel"}, -9},
        {"8 pixels do not capture",
         150,
         -8,
         {"first down", "first moved", "first clicked", "first up"},
         0},
        {"8 pixels, before the press was forwarded",
         0,
         -8,
         {"first down", "first clicked", "first up"},
         0},
        {"later than 500 ms after the press",
         600,
         -20,
         {"first down", "first moved", "first clicked", "first up"},
         0},
    };
    std::uint64_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case leaves the content at -9, which would shift both the row under the
        // finger and the expected offset.
        list().content_y.set(LogicalLength(0));
        journal.clear();
        t += 10'000;
        at(t);
        press(ON_FIRST_ROW);
        at(t + c.wait);
        // Moves of 8 and 20 pixels up end at y 32 and y 20, still on the first row, so the release
        // counts as a click there.
        const LogicalPoint moved{ON_FIRST_ROW.x, ON_FIRST_ROW.y + c.dy};
        move(moved);
        release(moved);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(content_y(), c.content_y);
        // The single move has the same clock time as the release, and no flick starts from it.
        EXPECT_FALSE(list().content_y.handle().has_binding());
    }
}

TEST_F(MouseInputTest, ContentSmallerThanTheViewportDoesNotMove) {
    // 80 is less than the viewport's height of 100.
    list().content_height.set(LogicalLength(80));
    press({50, 45});
    // Nothing to scroll: the press is not held back.
    EXPECT_EQ(journal, (Journal{"first down"}));
    // Goes 30 pixels left and 30 up, far beyond the 8 that would start a drag if there were
    // anything to scroll. The touch area therefore keeps the gesture and sees both moves.
    move({20, 15});
    move({80, 15});
    release({80, 15});
    EXPECT_EQ(content_y(), 0);
    EXPECT_EQ(list().content_x.get().get(), 0);
    EXPECT_EQ(journal,
              (Journal{"first down", "first moved", "first moved", "first clicked", "first up"}));
}

// The content is 400 high in a viewport of 100, so the offset runs from 0 down to -300. At 2000
// px/s the glide would cover 2000² / (2 * 2000) = 1000 pixels, more than the whole range, so it
// ends at an edge. At 1000 px/s it covers 250 and ends at -40 - 250 = -290, just before the edge.
TEST_F(MouseInputTest, AFlickGlidesOnAndStopsAtTheEdges) {
    // Four moves 10 ms apart, then the release after a rest; 2000 px/s for steps of 20.
    const struct {
        const char* what;
        float start_y;
        float step;
        std::uint64_t rest;
        float expected;
        bool flicks;
    } cases[] = {
        {"towards the end: stops exactly at height - content height", 0, -20, 0, 100 - 400, true},
        {"towards the start: stops exactly at 0", -250, 20, 0, 0, true},
        // 1000 px/s: it glides v² / 2a = 250 pixels.
        {"on its own before the end", 0, -10, 0, -40 - 1000.0f * 1000.0f / (2 * 2000), true},
        {"after 99 ms of rest", 0, -20, 99, 100 - 400, true},
        {"not after 100 ms of rest", 0, -20, 100, -80, false},
    };
    std::uint64_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list().content_y.set(LogicalLength(c.start_y));
        int flicked = 0;
        // Set anew for each case, because the handler refers to the counter of this case.
        list().flicked.set_handler([&flicked](const std::tuple<>&) { ++flicked; });
        t += 10'000;
        at(t);
        LogicalPoint finger{100, 60};
        press(finger);
        for (int i = 1; i <= 4; ++i) {
            at(t + 10 * static_cast<std::uint64_t>(i));
            finger.y += c.step;
            move(finger);
        }
        // The content has followed the finger by all four steps, the first included: -80 from 0,
        // or -170 from -250.
        EXPECT_EQ(content_y(), c.start_y + 4 * c.step);
        // Drag moves may raise the callback too, so the release is measured against the count
        // reached before it.
        const int while_dragging = flicked;
        at(t + 40 + c.rest);
        release(finger);
        EXPECT_EQ(list().content_y.handle().has_binding(), c.flicks);
        EXPECT_EQ(flicked, while_dragging + (c.flicks ? 1 : 0));
        settle_flick(t + 40 + c.rest);
        EXPECT_NEAR(content_y(), c.expected, 0.01f);
        // A stop at an edge has to be exact, as a tolerance would hide content left slightly past
        // it. A glide that ends on its own is held only to 0.01.
        if (c.expected == 0 || c.expected == 100 - 400) {
            EXPECT_EQ(content_y(), c.expected);
        }
    }
    // The first step is at least 10 pixels and comes 10 ms after the press, so the list takes the
    // gesture before its 100 ms delay is over and the rows hear nothing.
    EXPECT_TRUE(journal.empty());
}

// Drags by 80 pixels in 40 ms, as the 2000 px/s case above does, and looks at the content 60 ms
// after the release.
TEST_F(MouseInputTest, APressStopsARunningFlick) {
    press({100, 100});
    for (int i = 1; i <= 4; ++i) {
        at(10 * static_cast<std::uint64_t>(i));
        move({100, 100 - 20.0f * static_cast<float>(i)});
    }
    release({100, 20});
    at(100);
    const float gliding = content_y();
    // The content has to be past the drag's -80 and short of the end at -300. Otherwise no flick
    // would be running and the press below would prove nothing.
    ASSERT_GT(gliding, -300);
    ASSERT_LT(gliding, -80);
    press({100, 20});
    EXPECT_FALSE(list().content_y.handle().has_binding());
    at(500);
    // The clock has moved on by 400 ms, and the offset is still the one at which the press caught
    // the content.
    EXPECT_EQ(content_y(), gliding);
    release({100, 20});
}

// The lowest valid offset is the viewport's height minus the content's: 100 - 200 = -100, so -250
// is brought back to that. Content of 50 is smaller than the viewport, which leaves 0 as the only
// place.
TEST_F(MouseInputTest, ContentThatShrinksUnderTheViewportIsBroughtBack) {
    list().content_y.set(LogicalLength(-250));
    list().content_height.set(LogicalLength(200));
    at(10);
    EXPECT_EQ(content_y(), -100);
    list().content_height.set(LogicalLength(50));
    at(20);
    EXPECT_EQ(content_y(), 0);
}

// The straight-line distance counts and has to be less than 10: (6, 8) gives √(36 + 64) = 10 and
// fails although neither side reaches 10. The time between the clicks has to be less than 500 ms.
// Even 10 pixels to the right the second tap is still on the button, so it is a plain click at the
// least.
TEST_F(MouseInputTest, ASecondClickCloseByIsADoubleClick) {
    const struct {
        const char* what;
        LogicalVector apart;
        std::uint64_t gap;
        bool double_click;
    } cases[] = {
        {"9 pixels apart", {9, 0}, 200, true},
        {"10 pixels apart", {10, 0}, 200, false},
        {"10 pixels apart diagonally", {6, 8}, 200, false},
        {"within the click interval", {0, 0}, 499, true},
        {"at the click interval", {0, 0}, 500, false},
    };
    std::uint64_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        t += 10'000;
        at(t);
        tap(ON_BUTTON);
        at(t + c.gap);
        tap(ON_BUTTON + c.apart);
        Journal expected{"button down", "button clicked", "button up", "button down",
                         "button clicked"};
        if (c.double_click) {
            // The double click comes in addition to the second click, after it and before the
            // release.
            expected.push_back("button double");
        }
        expected.push_back("button up");
        EXPECT_EQ(journal, expected);
    }
}

// The journal shows who received the events, apart from whether the popup closed. An ordinary
// popup that closes on an outside press swallows that press, but the release goes to the button
// below, hence the lone "button up". A popup that stays open on an outside click keeps both away
// from the button.
TEST_F(MouseInputTest, PopupsCloseByTheirPolicy) {
    // The popup covers (300, 100) to (400, 160); the button lies above it.
    constexpr LogicalPoint ON_POPUP{350, 130};
    const struct {
        const char* what;
        PopupClosePolicy policy;
        PopupKind kind;
        LogicalPoint pressed;
        bool open_after_press;
        bool open_after_release;
        Journal journal;
    } cases[] = {
        {"outside closes on click outside; the press reaches nothing",
         PopupClosePolicy::CloseOnClickOutside,
         PopupKind::Ordinary,
         ON_BUTTON,
         false,
         false,
         {"button up"}},
        {"inside stays open on click outside",
         PopupClosePolicy::CloseOnClickOutside,
         PopupKind::Ordinary,
         ON_POPUP,
         true,
         true,
         {"entry down", "entry clicked", "entry up"}},
        {"outside closes on any click",
         PopupClosePolicy::CloseOnClick,
         PopupKind::Ordinary,
         ON_BUTTON,
         false,
         false,
         {"button up"}},
        {"inside closes on any click, after the release",
         PopupClosePolicy::CloseOnClick,
         PopupKind::Ordinary,
         ON_POPUP,
         true,
         false,
         {"entry down", "entry clicked", "entry up"}},
        {"a menu level lets the press through",
         PopupClosePolicy::CloseOnClickOutside,
         PopupKind::MenuLevel,
         ON_BUTTON,
         false,
         false,
         {"button down", "button clicked", "button up"}},
        {"never closes",
         PopupClosePolicy::NoAutoClose,
         PopupKind::Ordinary,
         ON_BUTTON,
         true,
         true,
         {}},
    };
    std::uint64_t t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t += 10'000;
        at(t);
        PointerPopupRc popup = make_pointer_popup(scene);
        testing::record_touch_area(popup->entry, journal, "entry");
        open_popup(popup, {300, 100}, c.policy, c.kind);
        // Cleared after opening, so the comparison covers only this case's press and release.
        journal.clear();
        press(c.pressed);
        EXPECT_EQ(popup_open(), c.open_after_press);
        release(c.pressed);
        EXPECT_EQ(popup_open(), c.open_after_release);
        EXPECT_EQ(journal, c.journal);
        // Some cases end with the popup still open. It must not receive the next case's events.
        window().close_all_popups();
    }
}

TEST_F(MouseInputTest, APopupOpenedByThePressStaysOpenAtTheRelease) {
    PointerPopupRc popup = make_pointer_popup(scene);
    // Over the button, as a combo box's list opens over the box.
    scene->button.pointer_event.set_handler([this, &popup](const std::tuple<PointerEvent>& args) {
        // The handler is called for the release and the click as well. Without this check each of
        // them would open the popup again.
        if (std::get<0>(args).kind == PointerEventKind::Down) {
            // It covers (300, 10) to (400, 70), so the release at (350, 30) falls inside a popup
            // that closes on any click. It has to stay open, because the press came before it was
            // there.
            open_popup(popup, {300, 10}, PopupClosePolicy::CloseOnClick);
        }
    });
    press(ON_BUTTON);
    EXPECT_TRUE(popup_open());
    release(ON_BUTTON);
    EXPECT_TRUE(popup_open());
    // A click inside it now closes it.
    at(1000);
    tap(ON_BUTTON);
    EXPECT_FALSE(popup_open());
}

TEST_F(MouseInputTest, APressOutsideNestedMenuLevelsClosesThemAll) {
    PointerPopupRc menu = make_pointer_popup(scene);
    PointerPopupRc submenu = make_pointer_popup(scene);
    testing::record_touch_area(menu->entry, journal, "menu");
    open_popup(menu, {300, 100}, PopupClosePolicy::CloseOnClickOutside, PopupKind::MenuLevel);
    // Opened from the menu's entry, below it: (300, 170) to (400, 230).
    window().show_popup(submenu, BoxedFn<LogicalPosition()>([] {
                            return LogicalPosition{0, 70};
                        }),
                        PopupClosePolicy::CloseOnClickOutside, ItemRc(menu, 1),
                        PopupKind::MenuLevel, BoxedFn<void(bool)>());
    // In the menu: the submenu above it closes, the menu stays.
    tap({350, 130});
    // The tap at y 130 is outside the submenu, which starts at y 170, but inside the menu, so
    // closing stops at the menu.
    EXPECT_EQ(adapter->window().inner().active_popups().borrow()->size(), 1u);
    EXPECT_EQ(journal, (Journal{"menu down", "menu clicked", "menu up"}));
    // The tap has closed the submenu, so it is opened again to have two levels for the press
    // outside.
    window().show_popup(submenu, BoxedFn<LogicalPosition()>([] {
                            return LogicalPosition{0, 70};
                        }),
                        PopupClosePolicy::CloseOnClickOutside, ItemRc(menu, 1),
                        PopupKind::MenuLevel, BoxedFn<void(bool)>());
    journal.clear();
    at(1000);
    press(ON_BUTTON);
    EXPECT_FALSE(popup_open());
    // Both levels close at the press itself, and since they are menu levels the press still
    // reaches the button.
    EXPECT_EQ(journal, (Journal{"button down"}));
    release(ON_BUTTON);
}

TEST_F(MouseInputTest, AGrabEndsWhenTheGrabbingItemGoes) {
    scene->cells.wanted = 1;
    window().ensure_tree_instantiated();
    testing::record_touch_area(scene->cells.instances[0]->touch, journal, "cell");
    EXPECT_TRUE(press({20, 160}));
    // Only the wish changes here; no instantiation is asked for. The next event must already find
    // the cell gone.
    scene->cells.wanted = 0;
    EXPECT_FALSE(move({20, 165}));
    EXPECT_FALSE(release({20, 165}));
    // The cell that went away gets neither a release nor a cancel.
    EXPECT_EQ(journal, (Journal{"cell down"}));
    // The pointer goes on to what is still there.
    tap(ON_BUTTON);
    EXPECT_EQ(journal.back(), "button up");
}

TEST_F(MouseInputTest, TheAnswerSaysWhetherAnItemTookTheEvent) {
    EXPECT_FALSE(move({450, 250}));
    EXPECT_TRUE(move(ON_BUTTON));
    EXPECT_TRUE(press(ON_BUTTON));
    // The same empty point was refused above. Now the button holds the pointer from the press to
    // the release, so it takes events wherever they are.
    EXPECT_TRUE(move({450, 250}));
    EXPECT_TRUE(release({450, 250}));
    // The list holds the press back: taken too.
    EXPECT_TRUE(press(ON_FIRST_ROW));
    release(ON_FIRST_ROW);
}

TEST_F(MouseInputTest, DispatchingAllocatesNothingOnceWarm) {
    scene->cells.wanted = 30;
    window().ensure_tree_instantiated();
    for (const auto& cell : scene->cells.instances) {
        cell->touch.enabled.set(true);
    }
    int clicks = 0;
    // This cell lies under the press and the release of the round below, as the count at the end
    // confirms.
    scene->cells.instances[15]->touch.clicked.set_handler(
        [&clicks](const std::tuple<>&) { ++clicks; });
    // Hovers over the cells, clicks, then moves off and leaves. Rounds start 1000 ms apart, so the
    // clicks never join into a double click.
    auto round = [this](std::uint64_t t) {
        at(t);
        move({5, 155});
        move({205, 185});
        press({215, 185});
        move({225, 190});
        release({225, 190});
        move({450, 250});
        leave();
    };
    round(1000);
    round(2000);
    // Counts from here on. The two rounds before it give buffers the chance to grow to the size
    // they need.
    const AllocationCounter counter;
    round(3000);
    EXPECT_EQ(counter.allocations(), 0u);
    // One click per round proves that the events reached a cell, so the zero above does not come
    // from events that hit nothing.
    EXPECT_EQ(clicks, 3);
}

} // namespace
} // namespace korva
