/*
 * Checks the arithmetic of a 16-bit pixel and the routines that apply it to whole spans. Single
 * blends are compared with written-out words and with a formula worked field by field. The span
 * routines are then compared with a plain loop over from_rgb, from_opaque and blend, so their
 * results are only as good as those single-pixel operations. Spans are placed inside a longer line
 * of known pixels, which shows a write before the start or past the end.
 */
#include "renderers/software/rgb565_pixel.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

// The words hold red in the top five bits, green in the middle six and blue in the low five.
// Expected words are literals, independent of the code under test.
struct BlendCase {
    std::uint16_t destination;
    PremultipliedRgbaColor source;
    std::uint16_t expected;
};

TEST(Rgb565PixelTest, BlendExamples) {
    // Half blue over red, traced: alpha 127 gives f = (128 + 4) >> 3 = 16. Red becomes 31 × 16 /
    // 32 = 15, the half dropped, and blue is 127 >> 3 = 15, which packs to 0x780F.
    const BlendCase cases[] = {
        {0x1234, {255, 0, 0, 255}, 0xF800},     // opaque replaces
        {0x1234, {0, 0, 0, 0}, 0x1234},         // transparent leaves the pixel alone
        {0x0000, {128, 128, 128, 128}, 0x8410}, // half white over black: 16, 32, 16
        {0xFFFF, {128, 128, 128, 128}, 0xFFFF}, // half white over white stays white
        {0xF800, {0, 0, 127, 127}, 0x780F},     // half blue over red: red and blue 15
        {0x07E0, {0, 0, 0, 4}, 0x07A0},         // a trace of black: f = 31, green 63 -> 61
    };
    for (const BlendCase& c : cases) {
        Rgb565Pixel pixel{c.destination};
        pixel.blend(c.source);
        EXPECT_EQ(pixel.value, c.expected) << std::hex << c.destination;
    }
}

// Each field is (d × f + s × 32) / 32 on its own: the packed arithmetic must never carry from
// one field into the next.
TEST(Rgb565PixelTest, BlendKeepsTheFieldsApart) {
    const std::array<std::uint16_t, 6> destinations = {0x0000, 0xFFFF, 0xF800,
                                                       0x07E0, 0x001F, 0xA5A5};
    for (std::uint16_t d : destinations) {
        for (unsigned alpha = 0; alpha < 256; alpha += 3) {
            for (unsigned level = 0; level <= alpha; level += 17) {
                const auto a = static_cast<std::uint8_t>(alpha);
                const auto v = static_cast<std::uint8_t>(level);
                // No channel exceeds alpha, as premultiplied colour requires; that is what keeps
                // each sum within its field. Alpha 0 with red 255 would give 31 + 31 = 62, too
                // much for five bits. Green falls as red and blue rise, so neighbouring fields
                // carry different loads.
                const PremultipliedRgbaColor source{v, static_cast<std::uint8_t>(alpha - level), v,
                                                    a};
                Rgb565Pixel pixel{d};
                pixel.blend(source);
                // The weight of the old pixel, in 32nds. Adding 4 makes both ends exact: alpha 0
                // gives 259 >> 3 = 32, which keeps the pixel whole, and alpha 255 gives 0. Without
                // it alpha 0 would give 31 and darken the pixel.
                const unsigned f = ((255 - alpha) + 4) >> 3;
                const auto field = [f](unsigned dst, unsigned src) {
                    return (dst * f + src * 32) / 32;
                };
                EXPECT_EQ(pixel.value >> 11, field(d >> 11, source.red >> 3));
                EXPECT_EQ((pixel.value >> 5) & 0x3F, field((d >> 5) & 0x3F, source.green >> 2));
                EXPECT_EQ(pixel.value & 0x1F, field(d & 0x1F, source.blue >> 3));
            }
        }
    }
}

TEST(Rgb565PixelTest, BlendSliceOverwritesWithAnOpaqueColourAndBlendsOtherwise) {
    std::array<Rgb565Pixel, 4> span = {{{0x0000}, {0xFFFF}, {0x1234}, {0x8000}}};
    Rgb565Pixel::blend_slice(span, {200, 100, 50, 255});
    for (Rgb565Pixel pixel : span) {
        EXPECT_EQ(pixel, Rgb565Pixel::from_rgb(200, 100, 50));
    }

    std::array<Rgb565Pixel, 3> blended = {{{0x0000}, {0xFFFF}, {0x1234}}};
    const PremultipliedRgbaColor half{64, 0, 64, 128};
    Rgb565Pixel::blend_slice(blended, half);
    // The starting words again, because blend_slice has overwritten them in place.
    const std::array<std::uint16_t, 3> before = {0x0000, 0xFFFF, 0x1234};
    for (std::size_t i = 0; i < blended.size(); ++i) {
        Rgb565Pixel one{before[i]};
        one.blend(half);
        EXPECT_EQ(blended[i], one);
    }
}

TEST(Rgb565PixelTest, FillWritesEveryPixelOfTheSpanAndNoOther) {
    // Every start on an even or odd pixel, every length past two whole loops of thirty-two
    // pixels.
    constexpr std::size_t line = 80;
    // The alignment fixes where the line starts, so an even first lands on a four-byte boundary
    // and an odd one two bytes past it.
    alignas(4) std::array<Rgb565Pixel, line> pixels{};
    const Rgb565Pixel untouched{0x1234};
    const Rgb565Pixel filled{0xBEEF};
    for (std::size_t first = 0; first < 4; ++first) {
        for (std::size_t count = 0; first + count <= line; ++count) {
            // Reset for each span; pixels filled in an earlier round would otherwise hide a missed
            // write or look like a stray one.
            pixels.fill(untouched);
            Rgb565Pixel::fill(std::span(pixels).subspan(first, count), filled);
            for (std::size_t i = 0; i < line; ++i) {
                const bool inside = i >= first && i < first + count;
                EXPECT_EQ(pixels[i], inside ? filled : untouched)
                    << "first " << first << ", count " << count << ", pixel " << i;
            }
        }
    }
}

TEST(Rgb565PixelTest, ConvertRgbGivesEachPixelAsFromRgbAndTouchesNoOther) {
    // Long enough for several four-pixel steps from every start.
    constexpr std::size_t line = 20;
    std::array<std::uint8_t, 3 * line> source{};
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The factor is odd, so all 60 bytes differ, and neighbours are far enough apart to differ
        // after truncation to five bits. A wrong offset or swapped channels therefore shows.
        source[i] = static_cast<std::uint8_t>(37 * i + 11);
    }
    alignas(4) std::array<Rgb565Pixel, line> pixels{};
    const Rgb565Pixel untouched{0x1234};
    for (std::size_t first = 0; first < 4; ++first) {
        for (std::size_t count = 0; first + count <= line; ++count) {
            pixels.fill(untouched);
            Rgb565Pixel::convert_rgb(std::span(pixels).subspan(first, count), source.data());
            for (std::size_t i = 0; i < line; ++i) {
                // The source is read from its start wherever the span begins: with first 2, pixel
                // 5 takes bytes 9 to 11. Before the span the unsigned subtraction wraps, but the
                // index is then not used.
                const std::size_t at = 3 * (i - first);
                const Rgb565Pixel expected =
                    i >= first && i < first + count
                        ? Rgb565Pixel::from_rgb(source[at], source[at + 1], source[at + 2])
                        : untouched;
                EXPECT_EQ(pixels[i], expected)
                    << "first " << first << ", count " << count << ", pixel " << i;
            }
        }
    }
}

TEST(Rgb565PixelTest, ConvertRgbScaledTakesThePixelAtEachStepAndTouchesNoOther) {
    constexpr std::size_t line = 12;
    // Enough for the farthest read: the largest step, 769, reaches 11 × 769 = 8459 at the twelfth
    // pixel, which is source pixel 33.
    constexpr std::size_t source_pixels = 40;
    std::array<std::uint8_t, 3 * source_pixels> source{};
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<std::uint8_t>(53 * i + 7);
    }
    struct Walk {
        std::uint32_t position; // 8.8
        std::uint32_t step;
    };
    // Enlarging (far, and by runs of one source pixel), shrinking, uneven steps, a fractional
    // start.
    const Walk walks[] = {{0, 128},   {0, 512},         {0x180, 300}, {0x2FF, 77},
                          {0x37, 40}, {0, 256 * 3 + 1}, {0xF0, 1},    {0x80, 100}};
    alignas(4) std::array<Rgb565Pixel, line> pixels{};
    const Rgb565Pixel untouched{0x1234};
    for (const Walk& walk : walks) {
        for (std::size_t first = 0; first < 2; ++first) {
            for (std::size_t count = 0; first + count <= line; ++count) {
                pixels.fill(untouched);
                Rgb565Pixel::convert_rgb_scaled(std::span(pixels).subspan(first, count),
                                                source.data(), walk.position, walk.step);
                for (std::size_t i = 0; i < line; ++i) {
                    Rgb565Pixel expected = untouched;
                    if (i >= first && i < first + count) {
                        // The position is in 256ths of a source pixel and its fraction is dropped,
                        // with no mixing of neighbours. From 0x180 in steps of 300 the positions
                        // 384, 684 and 984 take pixels 1, 2 and 3.
                        const std::size_t at = 3 * ((walk.position + (i - first) * walk.step) >> 8);
                        expected =
                            Rgb565Pixel::from_rgb(source[at], source[at + 1], source[at + 2]);
                    }
                    EXPECT_EQ(pixels[i], expected) << "step " << walk.step << ", first " << first
                                                   << ", count " << count << ", pixel " << i;
                }
            }
        }
    }
}

TEST(Rgb565PixelTest, BlendPremultipliedRgbaReplacesLeavesOrBlendsEachPixel) {
    // Opaque, transparent, half covered, nearly transparent, and a zero alpha over colour.
    const std::array<PremultipliedRgbaColor, 6> colors = {{{200, 100, 50, 255},
                                                           {0, 0, 0, 0},
                                                           {64, 32, 16, 128},
                                                           {1, 2, 3, 4},
                                                           {255, 255, 255, 255},
                                                           {10, 0, 0, 0}}};
    std::vector<std::uint8_t> source;
    for (const PremultipliedRgbaColor& c : colors) {
        source.insert(source.end(), {c.red, c.green, c.blue, c.alpha});
    }
    const Rgb565Pixel below{0x8410};
    for (std::size_t first = 0; first < 3; ++first) {
        // Six colours starting at 2 at the latest end at pixel 7, so at least one pixel after them
        // must stay untouched.
        std::array<Rgb565Pixel, 9> pixels{};
        pixels.fill(below);
        Rgb565Pixel::blend_premultiplied_rgba(std::span(pixels).subspan(first, colors.size()),
                                              source.data());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            Rgb565Pixel expected = below;
            if (i >= first && i < first + colors.size()) {
                const PremultipliedRgbaColor c = colors[i - first];
                if (c.alpha == 255) {
                    expected = Rgb565Pixel::from_opaque(c);
                } else if (c != PremultipliedRgbaColor{}) {
                    // Only an all-zero colour is skipped, not every zero alpha. {10, 0, 0, 0} is
                    // still blended: f is 32 and 10 >> 3 adds 1, so red goes from 16 to 17.
                    expected.blend(c);
                }
            }
            EXPECT_EQ(pixels[i], expected) << "first " << first << ", pixel " << i;
        }
    }
}

TEST(Rgb565PixelTest, ChannelsWidenSoThatWhiteStaysWhite) {
    const Rgb565Pixel white = Rgb565Pixel::from_rgb(255, 255, 255);
    EXPECT_EQ(white.value, 0xFFFF);
    // The five-bit 31 must widen to 255; a bare shift by three would stop at 248.
    EXPECT_EQ(white.red(), 255);
    EXPECT_EQ(white.green(), 255);
    EXPECT_EQ(white.blue(), 255);
    // Widening and truncating again gives the same word for every field value.
    for (unsigned value = 0; value < 0x10000; value += 7) {
        const Rgb565Pixel pixel{static_cast<std::uint16_t>(value)};
        EXPECT_EQ(Rgb565Pixel::from_rgb(pixel.red(), pixel.green(), pixel.blue()), pixel);
    }
}

} // namespace
} // namespace korva
