/*
 * Checks the records of two generated fonts, INTER_REGULAR and INTER_MEDIUM. One parameterised
 * test takes a pointer to a font, looks at its name, metrics and character map, and then walks the
 * glyph table of each pixel size through that map. A plain test compares weights and the italic
 * flag. The fonts are only read, so the tests do not depend on their order.
 */
#include "core/rendering/bitmap_font.h"
#include "support/fonts/inter_test_fonts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string_view>

namespace korva {
namespace {

class GeneratedFontTest : public ::testing::TestWithParam<const BitmapFont*> {};

// What the renderer relies on in every font the asset compiler writes.
TEST_P(GeneratedFontTest, RecordsAreConsistent) {
    const BitmapFont& font = *GetParam();
    EXPECT_EQ(
        std::string_view(reinterpret_cast<const char*>(font.family_name.ptr), font.family_name.len),
        "Inter");
    const std::span<const CharacterMapEntry> map = font.character_map.as_slice();
    EXPECT_TRUE(std::ranges::is_sorted(map, {}, &CharacterMapEntry::code_point));
    EXPECT_EQ(map.size(), 96u);
    EXPECT_GT(font.ascent, 0);
    EXPECT_LT(font.descent, 0);
    EXPECT_FALSE(font.sdf);
    const std::span<const BitmapGlyphs> sets = font.glyphs.as_slice();
    // An empty list would skip the loop below and pass without looking at a single glyph.
    ASSERT_FALSE(sets.empty());
    EXPECT_TRUE(std::ranges::is_sorted(sets, {}, &BitmapGlyphs::pixel_size));
    for (const BitmapGlyphs& set : sets) {
        SCOPED_TRACE(set.pixel_size);
        ASSERT_EQ(set.glyph_data.len, map.size());
        for (const CharacterMapEntry& entry : map) {
            // The glyph table is indexed through its bare pointer next, so a bad index has to end
            // the test here.
            ASSERT_LT(entry.glyph_index, set.glyph_data.len);
            const BitmapGlyph& glyph = set.glyph_data.ptr[entry.glyph_index];
            // Blank glyphs, and only they, have no coverage.
            EXPECT_EQ(glyph.data == nullptr, glyph.coverage().empty()) << entry.code_point;
            EXPECT_GT(glyph.x_advance, 0) << entry.code_point;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inter, GeneratedFontTest,
                         ::testing::Values(&testing::INTER_REGULAR, &testing::INTER_MEDIUM));

TEST(GeneratedFontTest, WeightsAndStyle) {
    EXPECT_EQ(testing::INTER_REGULAR.weight, 400);
    EXPECT_EQ(testing::INTER_MEDIUM.weight, 500);
    EXPECT_FALSE(testing::INTER_REGULAR.italic);
}

} // namespace
} // namespace korva
