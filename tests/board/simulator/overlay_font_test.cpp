/*
 * Checks the overlay's font against the text it has to draw: real lines from LoopFigures are
 * looked up character by character, then the glyphs themselves are compared. A character without a
 * glyph yields an empty optional.
 */
#include "board/simulator/loop_figures.h"
#include "board/simulator/overlay_font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva::sim {
namespace {

TEST(OverlayFontTest, EveryCharacterOfTheFiguresHasAGlyph) {
    LoopFigures figures(LoopFigures::Clock::time_point{});
    // One second is past the first half second, so the lines hold measured rates, and the pixel
    // count brings in the text of a drawn frame.
    figures.count_pass(LoopFigures::Clock::time_point{} + std::chrono::seconds(1),
                       std::chrono::microseconds(1234), 56'789);
    figures.set_heap(FirstFitHeapStats{.used_bytes = 1, .largest_free_block = 2}, 3);
    for (const std::pmr::string& line : figures.lines()) {
        for (char c : line) {
            EXPECT_TRUE(overlay_glyph(c).has_value()) << "'" << c << "' in " << line;
        }
    }
}

TEST(OverlayFontTest, SmallLettersAreDrawnAsCapitals) {
    for (char c = 'a'; c <= 'z'; ++c) {
        const char capital = static_cast<char>(c - 'a' + 'A');
        // Two empty optionals compare equal, so the glyph must be known to exist before the
        // comparison means anything.
        ASSERT_TRUE(overlay_glyph(c).has_value()) << c;
        EXPECT_EQ(overlay_glyph(c), overlay_glyph(capital)) << c;
    }
}

TEST(OverlayFontTest, GlyphsAreFiveColumnsWideAndAllDifferent) {
    std::vector<std::pair<char, OverlayGlyph>> seen;
    for (int code = 32; code < 127; ++code) {
        const char c = static_cast<char>(code);
        // Small letters share their capitals' glyphs and would fail the comparison below.
        if (c >= 'a' && c <= 'z') {
            continue;
        }
        const std::optional<OverlayGlyph> glyph = overlay_glyph(c);
        if (!glyph) {
            continue;
        }
        // Each row is a bit mask with one bit per column, so a width of 5 allows values up to 31.
        for (std::uint8_t row : *glyph) {
            EXPECT_LT(row, 1u << OVERLAY_GLYPH_WIDTH) << c;
        }
        for (const auto& [other, other_glyph] : seen) {
            EXPECT_NE(*glyph, other_glyph) << "'" << c << "' looks like '" << other << "'";
        }
        seen.emplace_back(c, *glyph);
    }
    EXPECT_GE(seen.size(), 10u + 26u);
    EXPECT_FALSE(overlay_glyph('#').has_value());
}

} // namespace
} // namespace korva::sim
