/*
 * Checks how fit() and fit9slice() map a source rectangle onto a target size. A FitResult combines
 * the part of the source to draw, a scale per axis, an offset and size in the target, and a tile
 * offset if the image repeats. The fit mode chooses the scale, the alignment distributes free
 * space or decides what is cropped, and tiling on an axis replaces the usual scale choice there.
 * fit9slice() applies the same idea to nine cells, leaving a cell unset when it has no area. The
 * expected numbers can mostly be worked out by hand from the sizes passed in.
 */
#include "core/graphics/image_fit.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

constexpr ImageAlignment2D centred{};
constexpr ImageTiling2D untiled{};

// A source rectangle at the origin, so a non-zero clip position in a result comes from cropping.
PhysicalRectI32 source(std::int32_t w, std::int32_t h) {
    return {{0, 0}, {w, h}};
}

TEST(ImageFitTest, ContainCentresTheSmallerAxis) {
    // A 20 × 20 icon in a 40 × 30 item.
    const FitResult r =
        fit(ImageFit::Contain, source(20, 20), ScaleFactor(1), {40, 30}, centred, untiled);
    // Contain takes the smaller ratio: 40 / 20 = 2 and 30 / 20 = 1.5 give 1.5. The image becomes
    // 30 × 30, and half of the remaining 40 − 30 = 10 pixels goes to the left.
    EXPECT_EQ(r.source_to_target_x, 1.5f);
    EXPECT_EQ(r.source_to_target_y, 1.5f);
    EXPECT_EQ(r.offset, (PhysicalPoint{5, 0}));
    EXPECT_EQ(r.size, (PhysicalSizeF32{30, 30}));
    EXPECT_EQ(r.clip_rect, source(20, 20));
    EXPECT_EQ(r.tiled, std::nullopt);
}

TEST(ImageFitTest, ContainAlignsTheFreeSpace) {
    // The same fit leaves 10 free pixels in x: centre puts 5 in front, start none and end all 10.
    const struct {
        ImageAlignment alignment;
        float offset_x;
    } cases[] = {
        {ImageAlignment::Center, 5}, {ImageAlignment::Start, 0}, {ImageAlignment::End, 10}};
    for (const auto& c : cases) {
        const FitResult r = fit(ImageFit::Contain, source(20, 20), ScaleFactor(1), {40, 30},
                                {c.alignment, ImageAlignment::Center}, untiled);
        EXPECT_EQ(r.offset.x, c.offset_x);
    }
}

TEST(ImageFitTest, CoverCropsTheSourceByTheAlignment) {
    // Scale 2: the 40 × 20 target shows 20 × 10 source pixels, so 10 rows are cropped.
    const struct {
        ImageAlignment alignment;
        std::int32_t clip_y;
    } cases[] = {
        {ImageAlignment::Center, 5}, {ImageAlignment::Start, 0}, {ImageAlignment::End, 10}};
    for (const auto& c : cases) {
        const FitResult r = fit(ImageFit::Cover, source(20, 20), ScaleFactor(1), {40, 20},
                                {ImageAlignment::Center, c.alignment}, untiled);
        // Alignment moves the clip rectangle: the 10 surplus rows are split 5 and 5, or taken
        // wholly from the bottom (start) or the top (end).
        EXPECT_EQ(r.clip_rect, (PhysicalRectI32{{0, c.clip_y}, {20, 10}}));
        EXPECT_EQ(r.source_to_target_x, 2.0f);
        EXPECT_EQ(r.source_to_target_y, 2.0f);
        EXPECT_EQ(r.size, (PhysicalSizeF32{40, 20}));
        // The target is filled completely, so alignment must not show up here as well.
        EXPECT_EQ(r.offset, (PhysicalPoint{0, 0}));
    }
}

TEST(ImageFitTest, CoverCropsWholePixelsAndStillCoversTheTarget) {
    // 30 rows of target at scale 2 hold 15 source rows; 20 − 15 = 5 rows go, 2 above.
    const FitResult r =
        fit(ImageFit::Cover, source(20, 20), ScaleFactor(1), {40, 30}, centred, untiled);
    EXPECT_EQ(r.clip_rect, (PhysicalRectI32{{0, 2}, {20, 15}}));
    // Whole-pixel cropping must not leave a bare strip: 15 rows × 2 = 30, which just reaches the
    // target height. Dropping one row more would fall short.
    EXPECT_GE(static_cast<float>(r.clip_rect.size.height) * r.source_to_target_y, r.size.height);
}

TEST(ImageFitTest, FillStretchesEachAxis) {
    const FitResult r = fit(ImageFit::Fill, source(20, 10), ScaleFactor(1), {40, 30}, centred,
                            {ImageTiling::None, ImageTiling::None});
    // Each axis has its own ratio, 40 / 20 = 2 and 30 / 10 = 3, so nothing is cropped and no space
    // is left over.
    EXPECT_EQ(r, (FitResult{source(20, 10), 2, 3, {40, 30}, {0, 0}, std::nullopt}));
}

// The x ratio would be 0 / 0, which is not a number, so x borrows the y ratio 30 / 10 = 3.
TEST(ImageFitTest, FillOfAnEmptyAxisTakesTheOtherRatio) {
    const FitResult r =
        fit(ImageFit::Fill, source(0, 10), ScaleFactor(1), {0, 30}, centred, untiled);
    EXPECT_EQ(r.source_to_target_x, 3.0f);
    EXPECT_EQ(r.source_to_target_y, 3.0f);
}

TEST(ImageFitTest, PreserveUsesTheScaleFactor) {
    const FitResult r =
        fit(ImageFit::Preserve, source(20, 20), ScaleFactor(2), {100, 100}, centred, untiled);
    // The target size plays no part in the scale. 20 × 2 = 40 pixels are drawn, and centring
    // leaves (100 − 40) / 2 = 30 on each side.
    EXPECT_EQ(r.source_to_target_x, 2.0f);
    EXPECT_EQ(r.size, (PhysicalSizeF32{40, 40}));
    EXPECT_EQ(r.offset, (PhysicalPoint{30, 30}));
}

TEST(ImageFitTest, RepeatPlacesThePatternByTheAlignment) {
    // 50 target pixels of a 20-pixel tile at scale 1.
    const struct {
        ImageAlignment alignment;
        std::uint32_t tile_x;
    } cases[] = {
        {ImageAlignment::Center, 5}, // 15 + 20 + 15
        {ImageAlignment::Start, 0},
        {ImageAlignment::End, 10}, // 10 + 20 + 20, a whole tile at the end
    };
    for (const auto& c : cases) {
        const FitResult r =
            fit(ImageFit::Contain, source(20, 20), ScaleFactor(1), {50, 20},
                {c.alignment, ImageAlignment::Start}, {ImageTiling::Repeat, ImageTiling::None});
        ASSERT_TRUE(r.tiled.has_value());
        EXPECT_EQ(*r.tiled, (TileOffset{c.tile_x, 0}));
        EXPECT_EQ(r.source_to_target_x, 1.0f); // any tiling means the scale factor, not contain
        // A repeated axis covers the whole target, so its size is the full 50 and the alignment
        // appears in the tile offset alone.
        EXPECT_EQ(r.size.width, 50.0f);
        EXPECT_EQ(r.offset.x, 0.0f);
    }
}

TEST(ImageFitTest, RoundFitsAWholeNumberOfTiles) {
    // The tile count is the target divided by the tile size, rounded to a whole number of at least
    // one, with an exact half going down. For 58 pixels, 58 / 20 = 2.9 gives 3 tiles, and each is
    // scaled by 58 / 60.
    const struct {
        float target;
        float tile_scale;
    } cases[] = {
        {25, 1.25f},         // up to one and a half tiles: one stretched tile
        {50, 50.0f / 40.0f}, // 2.5 tiles become 2 stretched ones
        {58, 58.0f / 60.0f}, // 2.9 tiles become 3 slightly smaller ones
        {60, 1.0f},          // exactly 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const FitResult r = fit(ImageFit::Fill, source(20, 20), ScaleFactor(1), {c.target, 20},
                                centred, {ImageTiling::Round, ImageTiling::None});
        EXPECT_FLOAT_EQ(r.source_to_target_x, c.tile_scale);
        // Dividing the target by the scaled tile width must give back a whole number, or a partial
        // tile would be visible.
        const float tiles = c.target / (20 * r.source_to_target_x);
        EXPECT_FLOAT_EQ(tiles, std::round(tiles));
    }
}

TEST(ImageFitTest, NineSliceCutsTheSourceAndTheTargetIntoNineCells) {
    // Edges: top 10, right 20, bottom 10, left 20.
    const NineSliceFit cells =
        fit9slice({100, 60}, {10, 20, 10, 20}, {200, 100}, ScaleFactor(1), centred, untiled);
    // Cells run row by row from the top left. The middle column is what the edges leave: 100 − 20
    // − 20 = 60 source pixels.
    const PhysicalRectI32 expected_clip[9] = {
        {{0, 0}, {20, 10}},  {{20, 0}, {60, 10}},  {{80, 0}, {20, 10}},
        {{0, 10}, {20, 40}}, {{20, 10}, {60, 40}}, {{80, 10}, {20, 40}},
        {{0, 50}, {20, 10}}, {{20, 50}, {60, 10}}, {{80, 50}, {20, 10}},
    };
    // Corners keep their size at scale factor 1, so the middle takes the rest: 200 − 40 = 160 wide
    // and 100 − 20 = 80 high.
    const PhysicalRect expected_target[9] = {
        {{0, 0}, {20, 10}},  {{20, 0}, {160, 10}},  {{180, 0}, {20, 10}},
        {{0, 10}, {20, 80}}, {{20, 10}, {160, 80}}, {{180, 10}, {20, 80}},
        {{0, 90}, {20, 10}}, {{20, 90}, {160, 10}}, {{180, 90}, {20, 10}},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(cells[i].has_value());
        EXPECT_EQ(cells[i]->clip_rect, expected_clip[i]);
        EXPECT_EQ((PhysicalRect{cells[i]->offset, cells[i]->size}), expected_target[i]);
        // Horizontal scale differs per cell: a corner has 20 / 20 = 1, the centre 160 / 60 ≈ 2.67.
        EXPECT_FLOAT_EQ(cells[i]->source_to_target_x,
                        expected_target[i].width() / static_cast<float>(expected_clip[i].width()));
    }
}

TEST(ImageFitTest, NineSliceCornersFollowTheScaleFactor) {
    const NineSliceFit cells =
        fit9slice({100, 60}, {10, 20, 10, 20}, {400, 200}, ScaleFactor(2), centred, untiled);
    // Cell 8 is the bottom right corner. Its 20 × 10 source pixels become 40 × 20 at scale factor
    // 2, so it starts at 400 − 40 = 360 and 200 − 20 = 180.
    ASSERT_TRUE(cells[8].has_value());
    EXPECT_EQ((PhysicalRect{cells[8]->offset, cells[8]->size}),
              (PhysicalRect{{360, 180}, {40, 20}}));
    EXPECT_EQ(cells[8]->source_to_target_x, 2.0f);
}

TEST(ImageFitTest, NineSliceLeavesOutEmptyCells) {
    // A zero left edge has no left column; a target too small for the corners has no middle.
    const NineSliceFit no_left =
        fit9slice({100, 60}, {10, 20, 10, 0}, {200, 100}, ScaleFactor(1), centred, untiled);
    EXPECT_FALSE(no_left[0] || no_left[3] || no_left[6]);
    EXPECT_TRUE(no_left[1] && no_left[4]);
    const NineSliceFit squeezed =
        fit9slice({100, 60}, {10, 20, 10, 20}, {30, 100}, ScaleFactor(1), centred, untiled);
    // The corners need 20 + 20 = 40 pixels but the target has 30, so the whole middle column drops
    // out while both side columns remain.
    EXPECT_FALSE(squeezed[1] || squeezed[4] || squeezed[7]);
    EXPECT_TRUE(squeezed[0] && squeezed[2]);
}

TEST(ImageFitTest, NineSliceOfASourceSmallerThanItsEdgesIsEmpty) {
    const NineSliceFit cells =
        fit9slice({30, 60}, {10, 20, 10, 20}, {200, 100}, ScaleFactor(1), centred, untiled);
    // The left and right edges take 40 columns of a source that has 30, so the slices cannot be
    // cut and no cell is set, not even a corner.
    for (const auto& cell : cells) {
        EXPECT_FALSE(cell.has_value());
    }
}

TEST(ImageFitDeathTest, NineSliceSourceMustFitSixteenBits) {
    // 70000 exceeds 65535, the largest 16-bit value, and the failed conversion is fatal instead of
    // wrapping.
    EXPECT_DEATH(fit9slice({70000, 10}, {1, 1, 1, 1}, {10, 10}, ScaleFactor(1), centred, untiled),
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
