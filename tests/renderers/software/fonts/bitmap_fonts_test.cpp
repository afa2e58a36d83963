/*
 * Registers two fonts, one of them twice, and reads the list back: fonts are kept by address in
 * the order they came, and a repeated one is entered again.
 */
#include "renderers/software/fonts/bitmap_fonts.h"
#include "support/hand_made_bitmap_font.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::HandMadeBitmapFont;

TEST(BitmapFontsTest, StartsEmptyAndKeepsTheRegistrationOrder) {
    // This holds only while nothing has been registered in the same process, so it has to come
    // before the first registration.
    EXPECT_TRUE(registered_bitmap_fonts().empty());
    const HandMadeBitmapFont first({.weight = 500});
    const HandMadeBitmapFont second({.weight = 400});
    register_bitmap_font(first.font());
    register_bitmap_font(second.font());
    register_bitmap_font(first.font());
    const std::span<const BitmapFont* const> fonts = registered_bitmap_fonts();
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0], &first.font());
    EXPECT_EQ(fonts[1], &second.font());
    EXPECT_EQ(fonts[2], &first.font());
}

} // namespace
} // namespace korva
