#include "renderers/software/rgb565_pixel.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace korva {
namespace {

// Two neighbouring pixels of a buffer as one word (both halves hold the same pixel, so the byte
// order does not matter); the type may alias the pixels it is stored over.
using PixelPair [[gnu::may_alias]] = std::uint32_t;

// Four source bytes at any address, read as one word (the Cortex-M7 loads unaligned words).
struct [[gnu::packed, gnu::may_alias]] SourceWord {
    std::uint32_t value;
};

// The source pixel of a row of three-byte pixels at an 8.8 position.
[[gnu::always_inline]] inline Rgb565Pixel rgb_at(const std::uint8_t* row, std::uint32_t position) {
    const std::uint8_t* p = row + (position >> 8) * 3;
    return Rgb565Pixel::from_rgb(p[0], p[1], p[2]);
}

// Two pixels as the word that holds them in memory, the first at the lower address.
std::uint32_t pixel_pair(Rgb565Pixel first, Rgb565Pixel second) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::uint32_t{first.value} | std::uint32_t{second.value} << 16;
    } else {
        return std::uint32_t{first.value} << 16 | std::uint32_t{second.value};
    }
}

} // namespace

// The fields' masks, held in registers: each field is then one AND of the mask with the
// shifted word (the Cortex-M7 shifts an operand for free), where an immediate mask would need
// the shift as an instruction of its own.
struct FieldMasks {
    std::uint32_t red = 0xF800;
    std::uint32_t green = 0x07E0;
    std::uint32_t blue = 0x001F;

    FieldMasks() {
        // Opaque to the optimiser, so that it keeps them in registers instead of folding them
        // back into immediates.
        asm("" : "+r"(red), "+r"(green), "+r"(blue));
    }
};

// Four pixels from their twelve source bytes read as three little-endian words, as from_rgb
// converts them, into two words of the buffer.
[[gnu::always_inline]] inline void convert_four_rgb(PixelPair* words, const SourceWord* in,
                                                    const FieldMasks& m) {
    // w0 = r0 g0 b0 r1, w1 = g1 b1 r2 g2, w2 = b2 r3 g3 b3, the first byte lowest.
    const std::uint32_t w0 = in[0].value;
    const std::uint32_t w1 = in[1].value;
    const std::uint32_t w2 = in[2].value;
    const std::uint32_t p0 = (w0 << 8 & m.red) | (w0 >> 5 & m.green) | (w0 >> 19 & m.blue);
    const std::uint32_t p1 = (w0 >> 16 & m.red) | (w1 << 3 & m.green) | (w1 >> 11 & m.blue);
    const std::uint32_t p2 = (w1 >> 8 & m.red) | (w1 >> 21 & m.green) | (w2 >> 3 & m.blue);
    const std::uint32_t p3 = (w2 & m.red) | (w2 >> 13 & m.green) | w2 >> 27;
    words[0] = p0 | p1 << 16;
    words[1] = p2 | p3 << 16;
}

void Rgb565Pixel::convert_rgb(std::span<Rgb565Pixel> span, const std::uint8_t* source) {
    Rgb565Pixel* at = span.data();
    Rgb565Pixel* const end = at + span.size();
    if (at != end && (reinterpret_cast<std::uintptr_t>(at) & 2) != 0) {
        *at++ = from_rgb(source[0], source[1], source[2]);
        source += 3;
    }
    auto* words = static_cast<PixelPair*>(static_cast<void*>(at));
    std::size_t pairs = static_cast<std::size_t>(end - at) / 2;
    if constexpr (std::endian::native == std::endian::little) {
        const FieldMasks masks;
        const auto* in = static_cast<const SourceWord*>(static_cast<const void*>(source));
        for (PixelPair* const quads_end = words + pairs / 2 * 2; words != quads_end; words += 2) {
            convert_four_rgb(words, in, masks);
            in += 3;
        }
        source = static_cast<const std::uint8_t*>(static_cast<const void*>(in));
        pairs %= 2;
    }
    for (; pairs != 0; --pairs) {
        *words++ = pixel_pair(from_rgb(source[0], source[1], source[2]),
                              from_rgb(source[3], source[4], source[5]));
        source += 6;
    }
    at = static_cast<Rgb565Pixel*>(static_cast<void*>(words));
    if (at != end) {
        *at = from_rgb(source[0], source[1], source[2]);
    }
}

void Rgb565Pixel::blend_premultiplied_rgba(std::span<Rgb565Pixel> span,
                                           const std::uint8_t* source) {
    if constexpr (std::endian::native == std::endian::little) {
        // Each pixel one word, red lowest: its fields masked out as convert_four_rgb does.
        const FieldMasks m;
        const auto* in = static_cast<const SourceWord*>(static_cast<const void*>(source));
        for (Rgb565Pixel& pixel : span) {
            const std::uint32_t w = (in++)->value;
            if (w >= 0xFF00'0000u) {
                pixel.value = static_cast<std::uint16_t>((w << 8 & m.red) | (w >> 5 & m.green) |
                                                         (w >> 19 & m.blue));
            } else if (w != 0) {
                pixel.blend({static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
                             static_cast<std::uint8_t>(w >> 16),
                             static_cast<std::uint8_t>(w >> 24)});
            }
        }
    } else {
        for (Rgb565Pixel& pixel : span) {
            const PremultipliedRgbaColor color{source[0], source[1], source[2], source[3]};
            if (color.alpha == 255) {
                pixel = from_opaque(color);
            } else if (color != PremultipliedRgbaColor{}) {
                pixel.blend(color);
            }
            source += 4;
        }
    }
}

void Rgb565Pixel::convert_rgb_scaled(std::span<Rgb565Pixel> span, const std::uint8_t* base,
                                     std::uint32_t position, std::uint32_t step) {
    Rgb565Pixel* at = span.data();
    Rgb565Pixel* const end = at + span.size();
    // Enlarged at least twice (a nine-slice image's stretched middle, say), neighbours mostly
    // show the same source pixel: it is converted once and filled over all of them.
    if (step != 0 && step <= 128) {
        while (at != end) {
            const std::uint32_t next_pixel = ((position >> 8) + 1) << 8;
            const std::size_t same = std::min<std::size_t>(
                static_cast<std::size_t>(end - at), (next_pixel - position + step - 1) / step);
            fill({at, same}, rgb_at(base, position));
            at += same;
            position += static_cast<std::uint32_t>(same) * step;
        }
        return;
    }
    if (at != end && (reinterpret_cast<std::uintptr_t>(at) & 2) != 0) {
        *at++ = rgb_at(base, position);
        position += step;
    }
    auto* words = static_cast<PixelPair*>(static_cast<void*>(at));
    for (std::size_t pairs = static_cast<std::size_t>(end - at) / 2; pairs != 0; --pairs) {
        const Rgb565Pixel first = rgb_at(base, position);
        *words++ = pixel_pair(first, rgb_at(base, position + step));
        position += 2 * step;
    }
    at = static_cast<Rgb565Pixel*>(static_cast<void*>(words));
    if (at != end) {
        *at = rgb_at(base, position);
    }
}

void Rgb565Pixel::fill(std::span<Rgb565Pixel> span, Rgb565Pixel pixel) {
    Rgb565Pixel* at = span.data();
    Rgb565Pixel* const end = at + span.size();
    if (at == end) {
        return;
    }
    // A span may start on the odd pixel of a word.
    if ((reinterpret_cast<std::uintptr_t>(at) & 2) != 0) {
        *at++ = pixel;
    }
    const std::uint32_t pair = std::uint32_t{pixel.value} * 0x10001u;
    // The start is word-aligned now: the pairs are whole words.
    auto* words = static_cast<PixelPair*>(static_cast<void*>(at));
    std::size_t pairs = static_cast<std::size_t>(end - at) / 2;
    // Thirty-two pixels a loop, counted down: the loop's own instructions are few against its
    // sixteen word stores (eight double-word stores on the Cortex-M7).
    for (std::size_t blocks = pairs / 16; blocks != 0; --blocks) {
        words[0] = pair;
        words[1] = pair;
        words[2] = pair;
        words[3] = pair;
        words[4] = pair;
        words[5] = pair;
        words[6] = pair;
        words[7] = pair;
        words[8] = pair;
        words[9] = pair;
        words[10] = pair;
        words[11] = pair;
        words[12] = pair;
        words[13] = pair;
        words[14] = pair;
        words[15] = pair;
        words += 16;
    }
    for (pairs %= 16; pairs != 0; --pairs) {
        *words++ = pair;
    }
    at = static_cast<Rgb565Pixel*>(static_cast<void*>(words));
    if (at != end) {
        *at = pixel;
    }
}

} // namespace korva
