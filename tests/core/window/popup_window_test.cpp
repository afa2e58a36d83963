#include "core/window/popup_window.h"

#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

TEST(PlacePopupTest, APopupIsMovedAndShrunkOnlyAsFarAsTheBoundsNeed) {
    const LogicalRect window{{0, 0}, {480, 272}};
    const struct {
        LogicalRect popup;
        LogicalRect placed;
    } cases[] = {
        // Inside: unchanged.
        {{{10, 20}, {100, 50}}, {{10, 20}, {100, 50}}},
        // Past the right and bottom edges: moved back in.
        {{{450, 250}, {100, 50}}, {{380, 222}, {100, 50}}},
        // Past the left and top edges.
        {{{-20, -5}, {100, 50}}, {{0, 0}, {100, 50}}},
        // Larger than the window: the window's size, at its origin.
        {{{30, 40}, {600, 400}}, {{0, 0}, {480, 272}}},
        // Empty popups stay where they are.
        {{{500, 300}, {0, 50}}, {{500, 300}, {0, 50}}},
        {{{500, 300}, {100, -1}}, {{500, 300}, {100, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup.origin.x);
        EXPECT_EQ(place_popup(c.popup, window), c.placed);
    }
    // Bounds of their own origin.
    EXPECT_EQ(place_popup({{0, 0}, {50, 50}}, {{100, 100}, {200, 200}}),
              (LogicalRect{{100, 100}, {50, 50}}));
}

TEST(PlacePopupDeathTest, BoundsThatAreNotANumberAreFatal) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_DEATH(place_popup({{10, 10}, {100, 50}}, {{0, 0}, {nan, 272}}),
                 "^min > max, or either was NaN\n$");
}

} // namespace
} // namespace korva
