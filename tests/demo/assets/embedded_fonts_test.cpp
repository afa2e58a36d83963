/*
 * Checks the two embedded bitmap fonts first as stored data and then as the font lookup uses them.
 * One table of expected fonts drives the record, bitmap and cap-height tests, and the record test
 * ties both the character map and the length of each glyph set to one character list, so a
 * character's position there is its glyph index. The remaining tests go through
 * register_embedded_fonts and match_font. The tests share constants but no mutable state, so they
 * can run in any order.
 */
#include "demo/assets/embedded_fonts.h"
#include "renderers/software/fonts/match_font.h"
#include "renderers/software/fonts/pixel_font.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace korva {
namespace {

// The characters both fonts hold: printable ASCII without the grave accent, then the ellipsis
// and the black circle.
std::vector<char32_t> panel_characters() {
    // The order matters, since a position here is the expected glyph index. 0x20 to 0x7E is 95
    // characters, 94 without the grave accent and 96 with the two additions; characters after the
    // gap move down by one, so 'a' is at 0x61 - 0x20 - 1 = 64.
    std::vector<char32_t> characters;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        if (c != U'`') {
            characters.push_back(c);
        }
    }
    characters.push_back(U'\u2026');
    characters.push_back(U'\u25CF');
    return characters;
}

// Compared with the glyph sets by position, so the sets must be stored in this ascending order.
constexpr std::int16_t PIXEL_SIZES[] = {12, 14, 15, 16, 18, 22, 30};

struct ListedFont {
    const BitmapFont* font;
    std::string_view family;
    std::uint16_t weight;
};

const ListedFont LISTED_FONTS[] = {
    {&KORVA_EMBEDDED_RESOURCE_13, "Inter 24pt Medium", 500},
    {&KORVA_EMBEDDED_RESOURCE_14, "Inter 24pt", 400},
};

// The view borrows the font's bytes and takes its length from the record, so no terminator is
// needed.
std::string_view family_of(const BitmapFont& font) {
    return {reinterpret_cast<const char*>(font.family_name.ptr), font.family_name.len};
}

TEST(EmbeddedFontsTest, RecordsMatchTheFontList) {
    const std::vector<char32_t> characters = panel_characters();
    ASSERT_EQ(characters.size(), 96u);
    for (const ListedFont& listed : LISTED_FONTS) {
        SCOPED_TRACE(std::string(listed.family));
        const BitmapFont& font = *listed.font;
        EXPECT_EQ(family_of(font), listed.family);
        EXPECT_EQ(font.weight, listed.weight);
        EXPECT_FALSE(font.italic);
        EXPECT_FALSE(font.sdf);
        EXPECT_EQ(font.units_per_em, 2048.0f);
        EXPECT_EQ(font.ascent, 1984.0f);
        EXPECT_EQ(font.descent, -494.0f);
        EXPECT_EQ(font.x_height, 1084.0f);
        EXPECT_EQ(font.cap_height, 1490.0f);

        // Fatal on a mismatch, because the loop below indexes the map by the expected count and a
        // shorter one would be read past its end.
        ASSERT_EQ(font.character_map.len, characters.size());
        for (std::size_t i = 0; i < characters.size(); ++i) {
            EXPECT_EQ(font.character_map.ptr[i].code_point, characters[i]) << i;
            EXPECT_EQ(font.character_map.ptr[i].glyph_index, i);
        }
        ASSERT_EQ(font.glyphs.len, std::size(PIXEL_SIZES));
        for (std::size_t s = 0; s < std::size(PIXEL_SIZES); ++s) {
            EXPECT_EQ(font.glyphs.ptr[s].pixel_size, PIXEL_SIZES[s]);
            EXPECT_EQ(font.glyphs.ptr[s].glyph_data.len, characters.size());
        }
    }
}

// Every glyph but the space has a bitmap with its coverage bytes; the space has an advance and
// nothing to draw.
TEST(EmbeddedFontsTest, GlyphBitmapsCoverTheirGlyphs) {
    for (const ListedFont& listed : LISTED_FONTS) {
        for (const BitmapGlyphs& set : listed.font->glyphs.as_slice()) {
            SCOPED_TRACE(std::string(listed.family) + " " + std::to_string(set.pixel_size));
            for (std::size_t g = 0; g < set.glyph_data.len; ++g) {
                const BitmapGlyph& glyph = set.glyph_data.ptr[g];
                EXPECT_GT(glyph.x_advance, 0) << g;
                // Index 0 is the space, as the character list starts at 0x20.
                if (g == 0) {
                    EXPECT_TRUE(glyph.coverage().empty());
                    EXPECT_EQ(glyph.data, nullptr);
                    continue;
                }
                EXPECT_FALSE(glyph.coverage().empty()) << g;
                EXPECT_NE(glyph.data, nullptr) << g;
            }
        }
    }
}

// Each set was rasterised at its own pixel size: a capital H stands as tall as the stored cap
// height at that size, within a pixel of hinting, on the baseline.
TEST(EmbeddedFontsTest, CapitalsStandAsTallAsTheCapHeight) {
    for (const ListedFont& listed : LISTED_FONTS) {
        const BitmapFont& font = *listed.font;
        for (const BitmapGlyphs& set : font.glyphs.as_slice()) {
            SCOPED_TRACE(std::string(listed.family) + " " + std::to_string(set.pixel_size));
            // Built at the set's own size, so the bitmap height and the cap height compare at the
            // same scale.
            const PixelFont pixel_font(font, set, set.pixel_size);
            const std::optional<Glyph> glyph = pixel_font.glyph_for_char(U'H');
            ASSERT_TRUE(glyph);
            // Glyph ids count from one here, array positions from zero: H is at 0x48 - 0x20 = 40
            // and is expected to have id 41.
            const BitmapGlyph& h = set.glyph_data.ptr[glyph->glyph_id - 1];
            EXPECT_EQ(h.y, 0);
            EXPECT_NEAR(h.height, pixel_font.cap_height(), 1);
        }
    }
}

// Keeps addresses in call order, so the test can check which fonts were registered, how often and
// in what order.
struct RecordingRenderer {
    std::vector<const BitmapFont*> fonts;
    void register_bitmap_font(const BitmapFont& font) { fonts.push_back(&font); }
};

TEST(EmbeddedFontsTest, RegistersTheDefaultFamilyFirst) {
    RecordingRenderer renderer;
    register_embedded_fonts(RendererRef::of(renderer));
    const std::vector<const BitmapFont*> expected = {&KORVA_EMBEDDED_RESOURCE_13,
                                                     &KORVA_EMBEDDED_RESOURCE_14};
    EXPECT_EQ(renderer.fonts, expected);
}

// Texts find the fonts by family and size as the pages ask for them.
TEST(EmbeddedFontsTest, TextsFindTheirFamilyAndStoredSize) {
    // A missing family or size leaves that field of the request at its default. Sizes between two
    // stored ones expect the smaller, 13 giving 12 and 20 giving 18, while 11, below the smallest
    // set, expects 12.
    const struct {
        std::optional<std::string_view> family;
        std::optional<float> pixel_size;
        const BitmapFont* font;
        std::int16_t rendered_size;
    } cases[] = {
        {"Inter 24pt Medium", std::nullopt, &KORVA_EMBEDDED_RESOURCE_13, 12},
        {"Inter 24pt Medium", 13.0f, &KORVA_EMBEDDED_RESOURCE_13, 12},
        {"Inter 24pt Medium", 30.0f, &KORVA_EMBEDDED_RESOURCE_13, 30},
        {"Inter 24pt", 16.0f, &KORVA_EMBEDDED_RESOURCE_14, 16},
        {"Inter 24pt", 11.0f, &KORVA_EMBEDDED_RESOURCE_14, 12},
        {std::nullopt, 20.0f, &KORVA_EMBEDDED_RESOURCE_14, 18},
    };
    for (const auto& c : cases) {
        FontRequest request;
        if (c.family) {
            request.family = SharedString(*c.family);
        }
        if (c.pixel_size) {
            request.pixel_size = LogicalLength(*c.pixel_size);
        }
        // Searches the font list directly, without registering anything. A scale factor of 1 keeps
        // the requested sizes equal to physical pixels.
        const PixelFont font = match_font(EMBEDDED_FONTS, request, ScaleFactor(1.0f));
        EXPECT_EQ(&font.bitmap_font(), c.font) << c.family.value_or("(none)");
        EXPECT_EQ(font.pixel_size(), c.rendered_size) << c.pixel_size.value_or(0);
    }
}

} // namespace
} // namespace korva
