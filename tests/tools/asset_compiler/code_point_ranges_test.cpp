/*
 * Checks both list parsers on mixed prefixes, repeats and unsorted input, and on lists that must
 * be rejected whole.
 */
#include "code_point_ranges.h"

#include <gtest/gtest.h>

namespace korva::assets {
namespace {

TEST(CodePointRangesTest, ListsAndRangesInAnyPrefixSortedWithoutDuplicates) {
    // The bare 42 is hexadecimal too, so it repeats the B of the range and must appear once.
    const auto parsed = parse_code_points("U+2026,0x41-0x43,42,25cf");
    ASSERT_TRUE(parsed);
    const std::vector<char32_t> expected = {U'A', U'B', U'C', U'\u2026', U'\u25CF'};
    EXPECT_EQ(*parsed, expected);
}

TEST(CodePointRangesTest, RejectsWhatIsNoCodePoint) {
    for (const char* list :
         {"", "0x43-0x41", "0xD800", "0x110000", "0x41-0x42-0x43", "G", "0x41,"}) {
        EXPECT_FALSE(parse_code_points(list)) << list;
    }
}

TEST(CodePointRangesTest, PixelSizesAreAscendingAndPositive) {
    const auto parsed = parse_pixel_sizes("16,12,14,12");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (std::vector<std::int16_t>{12, 14, 16}));
    // 40000 is a number but exceeds 32767, the largest std::int16_t.
    for (const char* list : {"", "0", "-3", "12,x", "40000"}) {
        EXPECT_FALSE(parse_pixel_sizes(list)) << list;
    }
}

} // namespace
} // namespace korva::assets
