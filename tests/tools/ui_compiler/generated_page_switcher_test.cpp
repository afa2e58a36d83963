// The page switcher as the UI compiler generates it from demo/ui/page_switcher.kui, beside the
// hand-written one the main window still holds: the same node array and item types, one
// conditional per main page in the same dynamic slots, and no larger.
#include "demo/page_switcher.h"
#include "page_comparison.h"
#include "page_switcher.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(GeneratedPageSwitcherTest, TheNodeArrayAndItemTypesAreTheHandWrittenOnes) {
    test_support::expect_same_tree<generated::PageSwitcher, PageSwitcher>();
    EXPECT_EQ(generated::PageSwitcher::HOME_PAGE, 1u);
    EXPECT_EQ(generated::PageSwitcher::INK_PAGE, 2u);
    EXPECT_EQ(generated::PageSwitcher::SETTINGS_PAGE, 3u);
}

TEST(GeneratedPageSwitcherTest, TheClassIsNoLargerThanTheHandWrittenOne) {
    EXPECT_LE(sizeof(generated::PageSwitcher), sizeof(PageSwitcher));
}

} // namespace
} // namespace korva
