/*
 * Tests which size and alignment pairs Layout accepts, and the pair it derives from a type.
 */
#include "core/base/memory_layout.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(LayoutTest, ValidWhenAlignmentIsAPowerOfTwoAndSizeFitsBelowTwoToThe31) {
    constexpr std::uint32_t two_to_31 = std::uint32_t{1} << 31;
    struct Case {
        Layout layout;
        bool valid;
    };
    // The size is judged after rounding up to the alignment: 2^31 - 31 with alignment 32 rounds to
    // 2^31 and fails, while 2^31 - 32 is already a multiple.
    const Case cases[] = {
        {{0, 1}, true},
        {{24, 8}, true},
        {{8, 3}, false},
        {{8, 0}, false},
        {{8, 12}, false},
        {{two_to_31 - 1, 1}, true},
        {{two_to_31, 1}, false},
        {{two_to_31 - 32, 32}, true},
        {{two_to_31 - 31, 32}, false},
        {{0, two_to_31}, true},
        {{1, two_to_31}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.is_valid(), c.valid)
            << "size " << c.layout.size << ", align " << c.layout.align;
    }
}

TEST(LayoutTest, OfTakesSizeAndAlignmentOfTheType) {
    struct alignas(16) Wide {
        char bytes[40];
    };
    // The 40 bytes are padded to 48, the next multiple of 16.
    EXPECT_EQ(Layout::of<Wide>(), (Layout{48, 16}));
    EXPECT_EQ(Layout::of<std::uint16_t>(), (Layout{2, 2}));
}

} // namespace
} // namespace korva
