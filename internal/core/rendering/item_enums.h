// The enumerations of built-in item properties: how an image is sampled, and how a text
// wraps, overflows, aligns and is stroked. Each is one byte; a property of these types starts
// at the first value. The image fit modes are in core/image_fit.h.
#pragma once

#include <cstdint>

namespace korva {

enum class ImageRendering : std::uint8_t {
    Smooth = 0,
    Pixelated = 1,
};

enum class TextWrap : std::uint8_t {
    // Lines end only at mandatory breaks.
    NoWrap = 0,
    // At word boundaries; a word too long for a line is broken between characters.
    WordWrap = 1,
    // Anywhere between characters.
    CharWrap = 2,
};

enum class TextOverflow : std::uint8_t {
    Clip = 0,
    // The last visible line ends in "…".
    Elide = 1,
};

// Start and End are the left and right edges of left-to-right text, the only direction the
// text layout has.
enum class TextHorizontalAlignment : std::uint8_t {
    Start = 0,
    End = 1,
    Left = 2,
    Center = 3,
    Right = 4,
};

enum class TextVerticalAlignment : std::uint8_t {
    Top = 0,
    Center = 1,
    Bottom = 2,
};

// Where a text's outline lies relative to the glyph edges.
enum class TextStrokeStyle : std::uint8_t {
    Outside = 0,
    Center = 1,
};

} // namespace korva
