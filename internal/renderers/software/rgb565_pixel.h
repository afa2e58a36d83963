// Rgb565Pixel: one pixel of the frame buffer, a 16-bit word with red in bits 15..11, green in
// bits 10..5 and blue in bits 4..0. It is the target pixel type of every span routine: `blend`
// composites one premultiplied colour over a pixel, `blend_slice` over a span of a buffer line.
#pragma once

#include "renderers/software/premultiplied_rgba_color.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>

namespace korva {

// The per-pixel helpers are always inlined: the span loops call them once a pixel, and a call
// would cost more than their few instructions, whatever the build's optimisation level.
struct Rgb565Pixel {
    std::uint16_t value = 0;

    // Truncates each channel to its field.
    [[gnu::always_inline]] static constexpr Rgb565Pixel from_rgb(std::uint8_t r, std::uint8_t g,
                                                                 std::uint8_t b) {
        return {static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))};
    }
    // The colour channels of an opaque colour, written without reading the pixel.
    [[gnu::always_inline]] static constexpr Rgb565Pixel from_opaque(PremultipliedRgbaColor c) {
        return from_rgb(c.red, c.green, c.blue);
    }

    // The fields widened to eight bits, the top bits repeated below, so that white stays 255.
    constexpr std::uint8_t red() const {
        const unsigned r = value >> 11;
        return static_cast<std::uint8_t>(r << 3 | r >> 2);
    }
    constexpr std::uint8_t green() const {
        const unsigned g = (value >> 5) & 0x3F;
        return static_cast<std::uint8_t>(g << 2 | g >> 4);
    }
    constexpr std::uint8_t blue() const {
        const unsigned b = value & 0x1F;
        return static_cast<std::uint8_t>(b << 3 | b >> 2);
    }

    // Each field becomes (d × f + s × 32) / 32 with f = ((255 − alpha) + 4) / 8 and s the source
    // channel cut to the field's width. Red and blue keep their places and green moves to bits
    // 26..21, so one multiplication scales all three with room to spare; premultiplied input
    // cannot overflow a field.
    [[gnu::always_inline]] constexpr void blend(PremultipliedRgbaColor s) {
        const std::uint32_t f = ((255u - s.alpha) + 4) >> 3;
        const std::uint32_t spread = (value & 0xF81Fu) | (std::uint32_t{value} & 0x07E0u) << 16;
        const std::uint32_t source = std::uint32_t{s.red} >> 3 << 16 |
                                     std::uint32_t{s.green} >> 2 << 26 |
                                     std::uint32_t{s.blue} >> 3 << 5;
        const std::uint32_t sum = spread * f + source;
        value = static_cast<std::uint16_t>(((sum >> 5) & 0xF81Fu) + ((sum >> 21) & ~0x1Fu));
    }

    // Every pixel of the span becomes this one: two pixels a store, thirty-two a loop.
    static void fill(std::span<Rgb565Pixel> span, Rgb565Pixel pixel);
    // Every pixel of the span becomes the next opaque source pixel of three bytes (red, green,
    // blue), as from_rgb converts it: two pixels a store.
    static void convert_rgb(std::span<Rgb565Pixel> span, const std::uint8_t* source);
    // Every pixel of the span takes the next premultiplied RGBA source pixel of four bytes (red,
    // green, blue, alpha): an opaque one replaces it, a transparent one leaves it, any other is
    // blended.
    static void blend_premultiplied_rgba(std::span<Rgb565Pixel> span, const std::uint8_t* source);
    // The same, scaled: pixel i is the source pixel at 8.8 position + i * step along the row
    // at base (which the positions must not leave).
    // Never inlined: inside the texture walk's large function its loop would lack registers.
    [[gnu::noinline]] static void convert_rgb_scaled(std::span<Rgb565Pixel> span,
                                                     const std::uint8_t* base,
                                                     std::uint32_t position, std::uint32_t step);

    // An opaque colour overwrites the span without reading it; any other is blended pixel by
    // pixel.
    static void blend_slice(std::span<Rgb565Pixel> span, PremultipliedRgbaColor s) {
        if (s.alpha == 255) {
            fill(span, from_opaque(s));
            return;
        }
        for (Rgb565Pixel& pixel : span) {
            pixel.blend(s);
        }
    }

    friend constexpr bool operator==(Rgb565Pixel, Rgb565Pixel) = default;
};

static_assert(sizeof(Rgb565Pixel) == 2);

// What a pixel type offers the span routines.
template <typename Pixel>
concept TargetPixel = requires(Pixel& pixel, std::span<Pixel> span, PremultipliedRgbaColor c) {
    pixel.blend(c);
    Pixel::blend_slice(span, c);
};

static_assert(TargetPixel<Rgb565Pixel>);

} // namespace korva
