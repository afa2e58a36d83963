/*
 * Checks how `ClickState` counts repeated presses from the place, time and button of the press
 * before. The tests set the clock of a test context by hand between calls to `check_repeat`, which
 * returns the event with its count filled in. The count starts at 0, so the second press of a
 * double click has 1.
 */
#include "core/window/mouse_input_state.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

MouseEvent press_at(LogicalPoint at, PointerEventButton button = PointerEventButton::Left) {
    return MouseEvent::pressed(at, button, 0, false);
}

TEST(ClickState, APressCloseToThePreviousOneCountsOneMore) {
    // Both limits are exclusive. The distance is compared squared: (3, 9.4868) gives 9 + 90, just
    // under 100, and still counts, while 10 pixels give exactly 100 and do not.
    const struct {
        const char* what;
        LogicalVector apart;
        std::uint64_t gap;
        PointerEventButton button;
        std::uint8_t count;
    } cases[] = {
        {"same place, soon after", {0, 0}, 100, PointerEventButton::Left, 1},
        {"9 pixels apart", {0, 9}, 100, PointerEventButton::Left, 1},
        {"10 pixels apart", {0, 10}, 100, PointerEventButton::Left, 0},
        {"a squared distance of 99", {3, 9.4868f}, 100, PointerEventButton::Left, 1},
        {"just within the click interval", {0, 0}, 499, PointerEventButton::Left, 1},
        {"at the click interval", {0, 0}, 500, PointerEventButton::Left, 0},
        {"another button", {0, 0}, 100, PointerEventButton::Right, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context and state for each case, so no earlier press is left to be compared with.
        test_support::TestContext test;
        ClickState clicks;
        test.state->set_millis(1000);
        EXPECT_EQ(clicks.check_repeat(press_at({50, 50}), test.context).click_count(), 0);
        test.state->set_millis(1000 + c.gap);
        EXPECT_EQ(
            clicks.check_repeat(press_at(LogicalPoint{50, 50} + c.apart, c.button), test.context)
                .click_count(),
            c.count);
    }
}

TEST(ClickState, EachPressIsComparedWithTheOneBefore) {
    test_support::TestContext test;
    ClickState clicks;
    for (std::uint64_t i = 0; i < 4; ++i) {
        // The last press comes 900 ms after the first, beyond the interval, but 300 after its
        // predecessor, so the count still rises to 3.
        test.state->set_millis(1000 + 300 * i);
        EXPECT_EQ(clicks.check_repeat(press_at({50, 50}), test.context).click_count(), i);
    }
}

TEST(ClickState, AReleaseCarriesTheCountOfItsPress) {
    test_support::TestContext test;
    ClickState clicks;
    clicks.check_repeat(press_at({50, 50}), test.context);
    test.state->set_millis(100);
    clicks.check_repeat(press_at({50, 50}), test.context);
    const MouseEvent release = MouseEvent::released({50, 50}, PointerEventButton::Left, 0, false);
    // The release repeats the count of the second press and does not add to it.
    EXPECT_EQ(clicks.check_repeat(release, test.context).click_count(), 1);
    const MouseEvent move = MouseEvent::moved({60, 60}, false);
    // A move passes through unchanged.
    EXPECT_EQ(clicks.check_repeat(move, test.context), move);
}

} // namespace
} // namespace korva
