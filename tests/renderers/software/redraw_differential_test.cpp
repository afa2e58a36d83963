// What a window drawing into two swapped buffers shows equals a whole redraw of its scene: the
// cases that once differed, and random scenes with random changes (KORVA_REDRAW_SEEDS seeds
// from KORVA_REDRAW_FIRST_SEED: a few hundred by default, a thousand in the release build;
// tools/redraw_differential runs many more).
#include "support/redraw_differential.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using testing::first_mismatch;
using testing::SceneChange;
using testing::SceneSteps;
using Kind = SceneChange::Kind;

constexpr std::uint32_t OPAQUE_RED = 0xFFD03030;
constexpr std::uint32_t OPAQUE_BLUE = 0xFF3050D0;
constexpr std::uint32_t OPAQUE_GREEN = 0xFF30A050;

SceneChange geometry(std::uint32_t item, float x, float y, float w, float h) {
    return {.kind = Kind::Geometry, .item = item, .values = {x, y, w, h}};
}
SceneChange background(std::uint32_t item, std::uint32_t colour) {
    return {.kind = Kind::Background, .item = item, .colour = colour};
}
SceneChange clip_on(std::uint32_t item, bool on) {
    return {.kind = Kind::ClipOn, .item = item, .other = on ? 1u : 0u};
}
SceneChange text(std::uint32_t item, std::uint32_t number) {
    return {.kind = Kind::TextContent,
            .item = item,
            .other = number,
            .colour = 0xFF000000,
            .values = {12}};
}
SceneChange row_geometry(std::uint32_t row, std::uint32_t part, float x, float y, float w,
                         float h) {
    return {.kind = Kind::RowGeometry, .item = row, .other = part, .values = {x, y, w, h}};
}
SceneChange row_colour(std::uint32_t row, std::uint32_t part, std::uint32_t colour) {
    return {.kind = Kind::RowColour, .item = row, .other = part, .colour = colour, .values = {1}};
}

::testing::AssertionResult shows_whole_redraws(const SceneSteps& steps) {
    if (const std::optional<testing::RedrawMismatch> mismatch = first_mismatch(steps)) {
        return ::testing::AssertionFailure()
               << mismatch->where() << " differ after step " << mismatch->step << " of\n"
               << testing::describe(steps);
    }
    return ::testing::AssertionSuccess();
}

// The fade covers the window, so that its card can stand beside the top-level one.
std::vector<SceneChange> two_cards_apart() {
    return {geometry(2, 0, 0, 0, 0), geometry(3, 0, 0, 200, 150), geometry(6, 0, 0, 0, 0)};
}

// A clip that starts clipping must have its children's old places outside it drawn again:
// both buffers held them drawn unclipped.
TEST(RedrawDifferentialTest, AClipTurnedOnRedrawsWhereItsChildrenReachedOut) {
    EXPECT_TRUE(shows_whole_redraws({
        {geometry(2, 40, 40, 60, 40), clip_on(2, false), geometry(7, -20, -20, 50, 90),
         background(7, OPAQUE_RED), geometry(6, 0, 0, 0, 0)},
        {text(5, 1), geometry(5, 120, 10, 70, 16)},
        {clip_on(2, true)},
    }));
}

// The frame clears its region rounded out to whole pixels; an item whose first row lies in
// the extra pixel must be drawn there.
TEST(RedrawDifferentialTest, AnItemStartingInTheRoundedOutPixelIsDrawnThere) {
    std::vector<SceneChange> first = two_cards_apart();
    first.insert(first.end(), {geometry(1, 10, 50.3f, 50, 10), background(1, OPAQUE_RED),
                               geometry(9, 10, 60.4f, 50, 10), background(9, OPAQUE_BLUE)});
    EXPECT_TRUE(shows_whole_redraws({
        first,
        {geometry(1, 100, 50.3f, 50, 10)},
        {geometry(1, 100, 20, 50, 10)},
    }));
}

// Swapped rows change the stacking of everything in them, also of a child that reaches out of
// its row over the other row's child.
TEST(RedrawDifferentialTest, SwappedRowsRestackTheirChildrenWhereTheyReachOut) {
    EXPECT_TRUE(shows_whole_redraws({
        {geometry(6, 0, 0, 200, 150), geometry(2, 0, 0, 0, 0), geometry(3, 0, 0, 0, 0),
         SceneChange{.kind = Kind::InsertRow, .item = 0},
         SceneChange{.kind = Kind::InsertRow, .item = 1}, row_geometry(0, 0, 6, 4, 120, 18),
         row_geometry(0, 1, 110, 10, 20, 20), row_colour(0, 1, OPAQUE_RED),
         row_geometry(1, 0, 6, 26, 120, 18), row_geometry(1, 1, 110, -6, 20, 20),
         row_colour(1, 1, OPAQUE_BLUE)},
        {text(5, 1), geometry(5, 130, 100, 60, 16)},
        {SceneChange{.kind = Kind::SwapRows, .item = 0, .other = 1}},
    }));
}

// A new window background is drawn everywhere, in the next frame and in both buffers.
TEST(RedrawDifferentialTest, ANewWindowBackgroundIsDrawnEverywhere) {
    std::vector<SceneChange> first = two_cards_apart();
    first.push_back(geometry(1, 10, 10, 50, 30));
    first.push_back(background(1, OPAQUE_GREEN));
    EXPECT_TRUE(shows_whole_redraws({
        first,
        {SceneChange{.kind = Kind::WindowColour, .colour = 0xFF203040}},
        {geometry(1, 20, 10, 50, 30)},
        {SceneChange{.kind = Kind::WindowColour, .colour = 0xFFFFFFFF}},
    }));
}

// An image fitted to cover its item, and a nine-slice image in an item smaller than its
// edges, paint nothing outside the item: moving them leaves nothing behind.
TEST(RedrawDifferentialTest, MovedImagesLeaveNothingBehind) {
    struct Case {
        std::uint32_t image;
        bool nine_slice;
        ImageFit fit;
        float width;
        float height;
    };
    const Case cases[] = {
        {12, false, ImageFit::Cover, 37.3f, 23.7f},  {12, false, ImageFit::Cover, 23.5f, 41.2f},
        {1, false, ImageFit::Preserve, 10.4f, 9.6f}, {6, true, ImageFit::Fill, 30.0f, 20.0f},
        {6, true, ImageFit::Fill, 12.5f, 60.0f},
    };
    for (const Case& c : cases) {
        std::vector<SceneChange> first = two_cards_apart();
        first.push_back(geometry(4, 20.5f, 30, c.width, c.height));
        first.push_back(SceneChange{.kind = Kind::ImageSource,
                                    .item = 4,
                                    .other = c.image,
                                    .values = {c.nine_slice ? 1.0f : 0.0f, 25, 25, 25}});
        first.push_back(SceneChange{
            .kind = Kind::ImageFit, .item = 4, .other = static_cast<std::uint32_t>(c.fit)});
        EXPECT_TRUE(shows_whole_redraws({
            first,
            {geometry(4, 100.5f, 70, c.width, c.height)},
            {geometry(4, 60.5f, 90, c.width, c.height)},
        })) << "image "
            << c.image;
    }
}

std::uint32_t seeds_to_run() {
    if (const char* text = std::getenv("KORVA_REDRAW_SEEDS")) {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return KORVA_REDRAW_DEFAULT_SEEDS;
}

std::uint64_t first_seed() {
    if (const char* text = std::getenv("KORVA_REDRAW_FIRST_SEED")) {
        return std::strtoull(text, nullptr, 10);
    }
    return 1;
}

// Random scenes and changes: on a difference, the shrunk list of changes is printed.
TEST(RedrawDifferentialTest, RandomScenesShowWholeRedrawsAfterEveryStep) {
    constexpr std::uint32_t STEPS = 16;
    const std::uint64_t first = first_seed();
    const std::uint32_t seeds = seeds_to_run();
    std::uint32_t failures = 0;
    testing::RedrawCounts counts;
    for (std::uint64_t seed = first; seed < first + seeds && failures < 3; ++seed) {
        testing::SeededChoices choices(seed);
        const SceneSteps steps = testing::random_steps(choices, STEPS);
        if (const std::optional<testing::RedrawMismatch> mismatch =
                first_mismatch(steps, &counts)) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << mismatch->where() << " differ after step "
                          << mismatch->step << "; the fewest changes that differ:\n"
                          << testing::describe(testing::shrink(steps));
        }
    }
    std::printf("%u seeds from seed %llu: %llu steps compared, %llu of them drawn frames\n", seeds,
                static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(counts.steps),
                static_cast<unsigned long long>(counts.frames));
}

} // namespace
} // namespace korva
