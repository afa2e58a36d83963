/*
 * Pins down the state a new panel starts with: the home page, no subpage, and four ink levels
 * compared in order, each a colour packed as alpha, red, green, blue (0xff00ffff is opaque cyan)
 * and a fraction.
 */
#include "demo/printer_state.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

TEST(PrinterStateTest, StartsOnTheHomePageWithTheDefaultInkLevels) {
    PrinterState state;
    EXPECT_EQ(state.current_page.get(), Pages::Home);
    EXPECT_EQ(state.current_subpage.get(), SubPage::None);
    const std::vector<InkLevel> levels = state.ink_levels.get().iter().collect();
    EXPECT_EQ(levels, (std::vector<InkLevel>{
                          {Color::from_argb_encoded(0xff00ffff), 0.6f},
                          {Color::from_argb_encoded(0xffffff00), 0.8f},
                          {Color::from_argb_encoded(0xffff00ff), 0.7f},
                          {Color::from_argb_encoded(0xff000000), 0.3f},
                      }));
}

} // namespace
} // namespace korva
