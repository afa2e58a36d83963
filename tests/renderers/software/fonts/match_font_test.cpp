/*
 * Checks how a font request is turned into one bitmap font and one of its stored sizes. The font
 * is chosen first, by family and style and then by the nearest weight. The size is chosen next,
 * from the requested pixels times the scale factor. Most tests pass their own list of fonts, while
 * one uses the registered fonts. The death tests cover requests that cannot be met and records
 * that cannot be read.
 */
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/fonts/match_font.h"
#include "support/fonts/inter_test_fonts.h"
#include "support/hand_made_bitmap_font.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using testing::HandMadeBitmapFont;

// A value that is not given stays unset in the request, so the tests can tell a missing size,
// weight or family from a given one.
FontRequest request_of(std::optional<float> pixel_size, std::optional<std::int32_t> weight = {},
                       const char* family = nullptr, bool italic = false) {
    FontRequest request;
    if (pixel_size) {
        request.pixel_size = LogicalLength(*pixel_size);
    }
    request.weight = weight;
    if (family != nullptr) {
        request.family = SharedString(family);
    }
    request.italic = italic;
    return request;
}

// Fonts registered in this order: the index of each is its name in the cases below.
struct Registry {
    // Both families have two upright weights, but only Sans has an italic font. The cases below
    // depend on that gap.
    HandMadeBitmapFont sans_400{{.family = "Sans", .weight = 400}};
    HandMadeBitmapFont sans_700{{.family = "Sans", .weight = 700}};
    HandMadeBitmapFont sans_italic_400{{.family = "Sans", .weight = 400, .italic = true}};
    HandMadeBitmapFont serif_500{{.family = "Serif", .weight = 500}};
    HandMadeBitmapFont serif_300{{.family = "Serif", .weight = 300}};
    // The list points to the fonts of the members above, so it has to be declared after them. A
    // copied Registry would still point into the first one.
    std::vector<const BitmapFont*> fonts = {&sans_400.font(), &sans_700.font(),
                                            &sans_italic_400.font(), &serif_500.font(),
                                            &serif_300.font()};
};

struct MatchCase {
    const char* name;
    FontRequest request;
    // The index in Registry::fonts of the font that should be chosen.
    std::size_t expected;
};

class MatchFontTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchFontTest, ChoosesFamilyStyleAndNearestWeight) {
    const Registry registry;
    const PixelFont font = match_font(registry.fonts, GetParam().request, ScaleFactor(1.0f));
    // Comparing addresses tells which of the fonts was taken, which equal weights or names could
    // not.
    EXPECT_EQ(&font.bitmap_font(), registry.fonts[GetParam().expected]);
}

// The distance in weight decides. For 600 in Sans, 700 is 100 away and 400 is 200 away. For 320 in
// an unknown family, Serif 300 is 20 away and Sans 400 is 80 away. For 480 without a family, Serif
// 500 is 20 away. The style comes before the weight: an italic request for 900 gets the only
// italic font, of weight 400.
INSTANTIATE_TEST_SUITE_P(
    Matching, MatchFontTest,
    ::testing::Values(
        MatchCase{"NoWeightMeans400", request_of(12, {}, "Sans"), 0},
        MatchCase{"NearestWeightInTheFamily", request_of(12, 600, "Sans"), 1},
        // 400 is 100 from both Serif fonts: the first registered wins.
        MatchCase{"TiesGoToTheFirstRegistered", request_of(12, 400, "Serif"), 3},
        MatchCase{"ItalicInTheFamily", request_of(12, 900, "Sans", true), 2},
        MatchCase{"UnknownFamilyFallsBackToAnyFamily", request_of(12, 320, "Mono"), 4},
        MatchCase{"NoFamilyTakesTheNearestWeightOfAll", request_of(12, 480), 3},
        // Serif has no italic font: the italic fonts of any family are next.
        MatchCase{"FamilyWithoutTheStyleFallsBack", request_of(12, 300, "Serif", true), 2},
        MatchCase{"AWeightBeyondU16Means400", request_of(12, 70000, "Sans"), 0}),
    [](const auto& test) { return test.param.name; });

struct SizeCase {
    const char* name;
    float requested;
    float scale_factor;
    // The size expected in pixels, after the scale factor has been applied.
    std::int16_t rendered;
};

class MatchSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MatchSizeTest, RendersAtTheLargestStoredSizeNotAboveTheRequest) {
    // The stored sizes have gaps, so a request can fall below, between, on and above them.
    const HandMadeBitmapFont hand_made({.sizes = {12, 14, 16, 22}});
    const BitmapFont* fonts[] = {&hand_made.font()};
    const PixelFont font =
        match_font(fonts, request_of(GetParam().requested), ScaleFactor(GetParam().scale_factor));
    EXPECT_EQ(font.pixel_size(), GetParam().rendered);
    // A plain bitmap font is not scaled, so the size it reports and the size of its glyph set are
    // the same.
    EXPECT_EQ(font.glyphs().pixel_size, GetParam().rendered);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MatchSizeTest,
                         ::testing::Values(SizeCase{"ThirteenRendersAtTwelve", 13, 1, 12},
                                           SizeCase{"ElevenRendersAtTheSmallest", 11, 1, 12},
                                           SizeCase{"AStoredSizeItself", 14, 1, 14},
                                           SizeCase{"LargerThanAllStored", 40, 1, 22},
                                           SizeCase{"FractionsTruncate", 15.9f, 1, 14},
                                           SizeCase{"TheScaleFactorApplies", 8, 2, 16}),
                         [](const auto& test) { return test.param.name; });

// The default is scaled like a given size: 12 * 1.5 = 18. A size of 18 is stored so that the
// result is not hidden by rounding down to 12.
TEST(MatchFontTest, WithoutASizeTheRequestIsTwelveLogicalPixels) {
    const HandMadeBitmapFont hand_made({.sizes = {12, 18, 24}});
    const BitmapFont* fonts[] = {&hand_made.font()};
    EXPECT_EQ(match_font(fonts, request_of({}), ScaleFactor(1.5f)).pixel_size(), 18);
}

// A distance field can be drawn at any size, so the font reports the wanted 20 while its glyphs
// come from the set stored at 12, the largest not above 20.
TEST(MatchFontTest, DistanceFieldFontsKeepTheWantedSize) {
    const HandMadeBitmapFont hand_made({.sizes = {12, 24}, .sdf = true});
    const BitmapFont* fonts[] = {&hand_made.font()};
    const PixelFont font = match_font(fonts, request_of(20), ScaleFactor(1.0f));
    EXPECT_EQ(font.pixel_size(), 20);
    EXPECT_EQ(font.glyphs().pixel_size, 12);
}

TEST(MatchFontTest, TheRegisteredInterFontsPreferRegularWithoutAWeight) {
    // Medium is registered first on purpose. Regular can then win only by its weight, since the
    // order would favour Medium.
    register_bitmap_font(testing::INTER_MEDIUM);
    register_bitmap_font(testing::INTER_REGULAR);
    // Without a list of fonts, the registered ones are searched.
    const PixelFont font = match_font(request_of(13), ScaleFactor(1.0f));
    EXPECT_EQ(&font.bitmap_font(), &testing::INTER_REGULAR);
    EXPECT_EQ(font.pixel_size(), 12);
    EXPECT_EQ(&match_font(request_of(13, 500), ScaleFactor(1.0f)).bitmap_font(),
              &testing::INTER_MEDIUM);
}

// There is no empty result to test for: a request without any usable font ends the program. The
// message tells the user which compile option embeds fonts.
TEST(MatchFontDeathTest, WithoutFontsTheFirstRequestStops) {
    EXPECT_DEATH(match_font({}, request_of(12), ScaleFactor(1.0f)),
                 "No font fallback found. The software renderer requires enabling the "
                 "`EmbedForSoftwareRenderer` option when compiling korva files.");
    // Fonts exist, but none of the italic style asked for.
    const HandMadeBitmapFont upright({});
    const BitmapFont* fonts[] = {&upright.font()};
    // The style is not given up when the family is: an upright font does not stand in for an
    // italic one.
    EXPECT_DEATH(match_font(fonts, request_of(12, {}, nullptr, true), ScaleFactor(1.0f)),
                 "No font fallback found");
}

// 40000 is above 32767, the largest value of the 16-bit pixel size, and is not cut down to the
// largest stored size. The parentheses are escaped because the expected text is a regular
// expression.
TEST(MatchFontDeathTest, APixelSizeBeyondI16IsFatal) {
    const HandMadeBitmapFont hand_made({});
    const BitmapFont* fonts[] = {&hand_made.font()};
    EXPECT_DEATH(match_font(fonts, request_of(40000), ScaleFactor(1.0f)),
                 "called `Option::unwrap\\(\\)` on a `None` value");
}

// The byte 0xFF cannot occur in UTF-8. The name is checked when a request with a family is
// compared with it, so the font can be built without an error.
TEST(MatchFontDeathTest, AFamilyNameThatIsNotUtf8IsFatal) {
    const HandMadeBitmapFont broken({.family = "Bad\xFF"});
    const BitmapFont* fonts[] = {&broken.font()};
    EXPECT_DEATH(match_font(fonts, request_of(12, {}, "Bad"), ScaleFactor(1.0f)),
                 "font family name is not valid UTF-8");
}

} // namespace
} // namespace korva
