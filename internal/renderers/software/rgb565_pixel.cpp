#include "renderers/software/rgb565_pixel.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace korva {
namespace {

// Two neighbouring pixels of a buffer as one word (both halves hold the same pixel, so the byte
// order does not matter); the type may alias the pixels it is stored over.
using PixelPair [[gnu::may_alias]] = std::uint32_t;

// Two pixels as the word that holds them in memory, the first at the lower address.
std::uint32_t pixel_pair(Rgb565Pixel first, Rgb565Pixel second) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::uint32_t{first.value} | std::uint32_t{second.value} << 16;
    } else {
        return std::uint32_t{first.value} << 16 | std::uint32_t{second.value};
    }
}

} // namespace

void Rgb565Pixel::convert_rgb(std::span<Rgb565Pixel> span, const std::uint8_t* source) {
    Rgb565Pixel* at = span.data();
    Rgb565Pixel* const end = at + span.size();
    if (at != end && (reinterpret_cast<std::uintptr_t>(at) & 2) != 0) {
        *at++ = from_rgb(source[0], source[1], source[2]);
        source += 3;
    }
    auto* words = static_cast<PixelPair*>(static_cast<void*>(at));
    for (std::size_t pairs = static_cast<std::size_t>(end - at) / 2; pairs != 0; --pairs) {
        *words++ = pixel_pair(from_rgb(source[0], source[1], source[2]),
                              from_rgb(source[3], source[4], source[5]));
        source += 6;
    }
    at = static_cast<Rgb565Pixel*>(static_cast<void*>(words));
    if (at != end) {
        *at = from_rgb(source[0], source[1], source[2]);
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
