#include "board/asset_section.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/assets/embedded_images.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace korva {
namespace {

// The external RAM the board sets aside for the section.
constexpr std::size_t RESERVED_ASSET_BYTES = 527052;

// The coverage of all glyphs of a font, set after set: where it starts and how long it is.
struct GlyphBlock {
    const std::uint8_t* start = nullptr;
    std::size_t bytes = 0;
};

// Fails the test unless the glyphs with data follow each other without gaps.
GlyphBlock glyph_block(const BitmapFont& font) {
    GlyphBlock block;
    for (const BitmapGlyphs& set : font.glyphs.as_slice()) {
        for (const BitmapGlyph& glyph : set.glyph_data.as_slice()) {
            if (glyph.coverage().empty()) {
                continue;
            }
            if (block.start == nullptr) {
                block.start = glyph.data;
            }
            EXPECT_EQ(glyph.data, block.start + block.bytes);
            block.bytes += glyph.coverage().size();
        }
    }
    return block;
}

// The images' pixels, then each font's glyphs, in the order of their numbers, and nothing else.
TEST(EmbeddedAssetSectionTest, HoldsImagesThenFontsWithoutGaps) {
    const std::span<const std::uint8_t> section = embedded_asset_section();
    std::size_t offset = 0;
    for (std::size_t n = 0; n < EMBEDDED_IMAGES.size(); ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        EXPECT_EQ(EMBEDDED_IMAGES[n]->data.ptr, section.data() + offset);
        offset += EMBEDDED_IMAGES[n]->data.len;
    }
    for (std::size_t f = 0; f < EMBEDDED_FONTS.size(); ++f) {
        SCOPED_TRACE("font " + std::to_string(13 + f));
        const GlyphBlock block = glyph_block(*EMBEDDED_FONTS[f]);
        EXPECT_EQ(block.start, section.data() + offset);
        offset += block.bytes;
    }
    EXPECT_EQ(section.size(), offset);
    EXPECT_LE(section.size(), RESERVED_ASSET_BYTES);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(section.data()) % 4, 0u);
}

// The file the firmware's asset image is checked against.
TEST(EmbeddedAssetSectionTest, TheFlashImageIsTheSection) {
    std::ifstream file(KORVA_FLASH_IMAGE, std::ios::binary);
    ASSERT_TRUE(file) << KORVA_FLASH_IMAGE;
    const std::vector<std::uint8_t> flash{std::istreambuf_iterator<char>(file), {}};
    const std::span<const std::uint8_t> section = embedded_asset_section();
    EXPECT_TRUE(std::equal(flash.begin(), flash.end(), section.begin(), section.end()));
}

} // namespace
} // namespace korva
