/*
 * Checks the printer state's starting values: the home page without a subpage, and four ink levels
 * in a fixed order, each an opaque colour with a fraction.
 */
#include "demo/ui/globals.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

TEST(PrinterStateTest, StartsOnTheHomePageWithTheDefaultInkLevels) {
    described::PrinterState state;
    EXPECT_EQ(state.current_page.get(), described::Pages::Home);
    EXPECT_EQ(state.current_subpage.get(), described::SubPage::None);
    const std::vector<described::InkLevel> levels = state.ink_levels.get().iter().collect();
    // The comparison covers order, colour and level; the levels are the same float literals, so
    // they compare exactly.
    EXPECT_EQ(levels, (std::vector<described::InkLevel>{
                          {Color::from_argb_encoded(0xff00ffff), 0.6f},
                          {Color::from_argb_encoded(0xffffff00), 0.8f},
                          {Color::from_argb_encoded(0xffff00ff), 0.7f},
                          {Color::from_argb_encoded(0xff000000), 0.3f},
                      }));
}

} // namespace
} // namespace korva
