/*
 * Draws commands into small grey frames through RenderToBuffer and checks the pixels without a
 * golden image. A renderer gets the frame's target and a region of boxes, a command draws, and the
 * test reads the frame back with at(). Expected values are constants, the pixel's own blend, or a
 * second frame drawn in one piece. The last test counts allocations instead of looking at pixels.
 */
#include "core/base/allocator.h"
#include "renderers/software/render_to_buffer.h"
#include "support/golden_image.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;

constexpr Rgb565Pixel grey = Rgb565Pixel::from_rgb(128, 128, 128);

// Pushes the rectangles as they come, so overlapping boxes are handed to the region unmerged.
PhysicalRegion region_of(std::initializer_list<PhysicalRectI16> rects) {
    PhysicalRegion region;
    for (const PhysicalRectI16& r : rects) {
        region.push(r.to_box());
    }
    return region;
}

TEST(RenderToBufferTest, OverlappingRegionBoxesBlendEachPixelOnce) {
    Frame frame(40, 30, grey);
    // The boxes share x and y 10 to 19. One blend halves the grey's fields from 16, 32, 16 to 8,
    // 16, 8; a second pass over the shared part would leave 4, 8, 4 at (15, 15).
    RenderToBuffer renderer(frame.target(), region_of({{{0, 0}, {20, 20}}, {{10, 10}, {20, 20}}}));
    const PremultipliedRgbaColor half_black{0, 0, 0, 128};
    renderer.process_simple_rectangle({{0, 0}, {40, 30}}, half_black);
    Rgb565Pixel once = grey;
    once.blend(half_black);
    EXPECT_EQ(frame.at(5, 5), once);
    EXPECT_EQ(frame.at(15, 15), once); // in both boxes
    EXPECT_EQ(frame.at(25, 25), once);
    EXPECT_EQ(frame.at(25, 5), grey); // outside the region
    EXPECT_EQ(frame.at(35, 29), grey);
}

TEST(RenderToBufferTest, FillRegionOverwritesOnlyTheRegion) {
    Frame frame(10, 10, grey);
    // Origin 2 and size 3 cover pixels 2 to 4, so (4, 4) is the last one inside and (5, 5) the
    // first outside.
    RenderToBuffer renderer(frame.target(), region_of({{{2, 2}, {3, 3}}}));
    renderer.fill_region(Rgb565Pixel{0x1234});
    EXPECT_EQ(frame.at(2, 2), Rgb565Pixel{0x1234});
    EXPECT_EQ(frame.at(4, 4), Rgb565Pixel{0x1234});
    EXPECT_EQ(frame.at(5, 5), grey);
    EXPECT_EQ(frame.at(1, 2), grey);
}

TEST(RenderToBufferTest, CommandsPassTheirSpanOffsetsToTheLineRoutines) {
    // A rounded rectangle drawn through two region boxes equals the one drawn in one piece.
    Frame whole(60, 40, grey);
    Frame pieces(60, 40, grey);
    const RoundedRectangle command{.radius = {12, 12, 12, 12},
                                   .width = 2,
                                   .border_color = {0, 0, 0, 255},
                                   .inner_color = {200, 200, 200, 255}};
    const PhysicalRectI16 rect{{5, 5}, {50, 30}};
    RenderToBuffer(whole.target(), region_of({{{0, 0}, {60, 40}}}))
        .process_rounded_rectangle(rect, command);
    // The first box holds 18 pixels of a full line and lacks 32 on the right; the second holds 25
    // and lacks 25 on the left. Without these offsets the corners would bend at the cut instead of
    // at the card's edge.
    RenderToBuffer(pieces.target(), region_of({{{0, 0}, {23, 40}}, {{30, 0}, {30, 17}}}))
        .process_rounded_rectangle(rect, command);
    for (std::uint32_t y = 0; y < 40; ++y) {
        for (std::uint32_t x = 0; x < 60; ++x) {
            const bool drawn = x < 23 || (x >= 30 && y < 17);
            EXPECT_EQ(pieces.at(x, y), drawn ? whole.at(x, y) : grey) << x << ", " << y;
        }
    }
}

TEST(RenderToBufferTest, DrawingCommandsAllocateNothing) {
    Frame frame(120, 80, grey);
    RenderToBuffer renderer(frame.target(), region_of({{{0, 0}, {120, 80}}}));
    const std::uint8_t texels[] = {10, 200, 30, 128, 40, 50, 60, 255};
    const SceneTexture texture{.data = texels,
                               .pixel_stride = 2,
                               .format = TexturePixelFormat::RgbaPremultiplied,
                               .source_width = 2,
                               .source_height = 1,
                               .extra = {.dx = 64, .dy = 64}};
    const RadialGradientCommand radial{.stops = {{{0, 0, 0, 255}, 0}, {{255, 255, 255, 255}, 1}},
                                       .radius = 30};
    const ConicGradientCommand conic{.stops = radial.stops, .center_x = 20, .center_y = 20};
    const DrawRectangleArgs card{.background = Color::from_rgb_u8(255, 255, 255),
                                 .border = Color::from_argb_encoded(0x80000000),
                                 .x = 10,
                                 .y = 10,
                                 .width = 60,
                                 .height = 40,
                                 .top_left_radius = 14,
                                 .top_right_radius = 14,
                                 .bottom_right_radius = 14,
                                 .bottom_left_radius = 14,
                                 .border_width = 2};

    // Created after the frame, renderer and commands, so that memory taken while building them
    // stays out of the count.
    const AllocationCounter counter;
    renderer.fill_region(grey);
    renderer.process_simple_rectangle({{0, 0}, {120, 80}}, {10, 20, 30, 255});
    // An opaque colour overwrites and a translucent one blends, so both cases are run.
    renderer.process_simple_rectangle({{0, 0}, {120, 80}}, {10, 20, 30, 128});
    renderer.process_rectangle(card, {{0, 0}, {120, 80}});
    renderer.process_linear_gradient({{0, 0}, {60, 40}},
                                     {.start_color = {0, 0, 0, 255},
                                      .end_color = {90, 0, 0, 90},
                                      .slope = 100,
                                      .flags = linear_gradient_flags::FROM_TOP_LEFT});
    renderer.process_radial_gradient({{0, 0}, {60, 40}}, radial);
    renderer.process_conic_gradient({{0, 0}, {60, 40}}, conic);
    renderer.process_scene_texture({{10, 10}, {20, 10}}, texture);
    EXPECT_EQ(counter.allocations(), 0u);
}

} // namespace
} // namespace korva
