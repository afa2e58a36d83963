// PremultipliedRgbaColor: the colour every drawing command carries. Four bytes in the memory
// order red, green, blue, alpha, with the colour channels already multiplied by alpha, so that
// blending is one multiply-accumulate per channel and a fully transparent colour is all zero.
#pragma once

#include "core/graphics/color.h"

#include <cstddef>
#include <cstdint>

namespace korva {

struct PremultipliedRgbaColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    // Each colour channel becomes channel × alpha / 255, truncated; alpha is kept.
    [[gnu::always_inline]] static constexpr PremultipliedRgbaColor
    premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return {scale(r, a), scale(g, a), scale(b, a), a};
    }
    static constexpr PremultipliedRgbaColor from_color(Color c) {
        return premultiply(c.red, c.green, c.blue, c.alpha);
    }

    // Every channel, alpha included, times factor / 255: the colour at a coverage of factor.
    [[gnu::always_inline]] constexpr PremultipliedRgbaColor scaled(std::uint32_t factor) const {
        return {scale(red, factor), scale(green, factor), scale(blue, factor),
                scale(alpha, factor)};
    }

    friend constexpr bool operator==(PremultipliedRgbaColor, PremultipliedRgbaColor) = default;

private:
    [[gnu::always_inline]] static constexpr std::uint8_t scale(std::uint32_t channel,
                                                               std::uint32_t factor) {
        return static_cast<std::uint8_t>(channel * factor / 255);
    }
};

static_assert(sizeof(PremultipliedRgbaColor) == 4);
static_assert(offsetof(PremultipliedRgbaColor, red) == 0);
static_assert(offsetof(PremultipliedRgbaColor, alpha) == 3);

// One channel of the mix below: a's share u and b's share t, out of 255.
[[gnu::always_inline]] constexpr std::uint8_t mix_channel(std::uint32_t ca, std::uint32_t cb,
                                                          std::uint32_t u, std::uint32_t t) {
    return static_cast<std::uint8_t>((ca * u + cb * t) / 255);
}

// The mix of two premultiplied colours: t = 0 gives a, t = 255 gives b. Two transparent
// colours give transparent black whatever t is.
[[gnu::always_inline]] constexpr PremultipliedRgbaColor
interpolate_color(std::uint32_t t, PremultipliedRgbaColor a, PremultipliedRgbaColor b) {
    const std::uint32_t u = 255 - t;
    const std::uint32_t alpha_sum = a.alpha * u + b.alpha * t;
    if (alpha_sum == 0) {
        return {};
    }
    return {mix_channel(a.red, b.red, u, t), mix_channel(a.green, b.green, u, t),
            mix_channel(a.blue, b.blue, u, t), static_cast<std::uint8_t>(alpha_sum / 255)};
}

} // namespace korva
