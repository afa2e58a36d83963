// Color: a non-premultiplied colour of four bytes in the order red, green, blue, alpha (alpha
// 255 is opaque). The default is transparent black. The renderer premultiplies when it draws.
#pragma once

#include "core/base/numeric_cast.h"

#include <cstdint>

namespace korva {

// The bytes of a colour in the order alpha, red, green, blue.
struct ArgbBytes {
    std::uint8_t alpha = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(ArgbBytes, ArgbBytes) = default;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    static constexpr Color from_rgb_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return {r, g, b, 255};
    }
    static constexpr Color from_argb_u8(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                        std::uint8_t b) {
        return {r, g, b, a};
    }
    // value is 0xAARRGGBB.
    static constexpr Color from_argb_encoded(std::uint32_t value) {
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
    }
    constexpr std::uint32_t as_argb_encoded() const {
        return std::uint32_t{alpha} << 24 | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 |
               std::uint32_t{blue};
    }
    constexpr ArgbBytes to_argb_u8() const { return {alpha, red, green, blue}; }

    // The same colour with alpha clamped to [0, 1] and scaled to a byte. A fraction of exactly
    // one half rounds down (0.5 gives 127, not 128); not-a-number gives 0.
    constexpr Color with_alpha(float a) const {
        const float clamped = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
        return {red, green, blue, channel_to_byte(clamped * 255.0f)};
    }

    friend constexpr bool operator==(Color, Color) = default;

private:
    // The red, green and blue bytes pass through the same conversion as byte-valued floats,
    // which gives them back unchanged; only alpha needs it.
    static constexpr std::uint8_t channel_to_byte(float c) {
        const std::uint8_t whole = saturating_cast<std::uint8_t>(c);
        const float fraction = c - static_cast<float>(whole);
        return fraction > 0.5f ? saturating_cast<std::uint8_t>(c + 0.5f) : whole;
    }
};

} // namespace korva
