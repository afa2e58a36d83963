// Bitmap fonts made by hand for tests, with numbers that are easy to follow: the metrics of
// Inter (2048 units per em), and three characters: "A" (a 3 x 5 bitmap whose bottom is 2 pixels
// below the baseline, 1 pixel right of the origin, 450/64 pixels advance), the space (no bitmap)
// and "…" (a 2 x 1 bitmap).
#pragma once

#include "core/rendering/bitmap_font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korva::testing {

class HandMadeBitmapFont {
public:
    static constexpr std::int16_t GLYPH_X = 64;
    static constexpr std::int16_t GLYPH_Y = -128;
    static constexpr std::uint8_t GLYPH_WIDTH = 3;
    static constexpr std::uint8_t GLYPH_HEIGHT = 5;
    static constexpr std::int16_t X_ADVANCE = 450;

    struct Options {
        std::string family = "Hand";
        std::uint16_t weight = 400;
        bool italic = false;
        std::vector<std::int16_t> sizes = {12};
        bool sdf = false;
    };

    explicit HandMadeBitmapFont(Options options)
        : family_(std::move(options.family)) {
        for (const std::int16_t size : options.sizes) {
            glyphs_.push_back({
                {GLYPH_X, GLYPH_Y, GLYPH_WIDTH, GLYPH_HEIGHT, X_ADVANCE, bitmap_},
                {0, 0, 0, 0, 256, nullptr},
                {0, 0, 2, 1, 640, bitmap_},
            });
            sets_.push_back({size, {glyphs_.back().data(), 3}});
        }
        font_ = BitmapFont{
            {reinterpret_cast<const std::uint8_t*>(family_.data()),
             static_cast<std::uint32_t>(family_.size())},
            {map_, 3},
            2048.0f,
            1984.0f,
            -494.0f,
            1084.0f,
            1490.0f,
            {sets_.data(), static_cast<std::uint32_t>(sets_.size())},
            options.weight,
            options.italic,
            options.sdf,
        };
    }
    HandMadeBitmapFont(const HandMadeBitmapFont&) = delete;
    HandMadeBitmapFont& operator=(const HandMadeBitmapFont&) = delete;

    const BitmapFont& font() const { return font_; }
    // Lets a test break the font's records.
    BitmapFont& font() { return font_; }
    CharacterMapEntry* character_map() { return map_; }
    BitmapGlyph& glyph(std::size_t set, std::size_t index) { return glyphs_[set][index]; }

private:
    std::string family_;
    CharacterMapEntry map_[3] = {{U' ', 1}, {U'A', 0}, {U'\u2026', 2}};
    std::uint8_t bitmap_[15] = {0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 0, 255, 255, 0, 255};
    // Each size's glyphs. The sets point into the inner vectors, whose blocks stay put when the
    // outer vector grows.
    std::vector<std::vector<BitmapGlyph>> glyphs_;
    std::vector<BitmapGlyphs> sets_;
    BitmapFont font_{};
};

} // namespace korva::testing
