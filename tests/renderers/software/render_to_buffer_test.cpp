/*
 * Draws commands through a renderer confined to a region of a small in-memory frame, then compares
 * the pixels with written-out values, a single blended pixel or a second frame. Frames start grey,
 * so grey that survives shows where nothing was drawn. The renderer writes into the frame that
 * supplied its target, and the tests read the result from that frame. A background can be filled
 * at once or left waiting; left waiting, it needs finish() after the last command. The last test
 * counts allocations instead of comparing pixels.
 */
#include "core/base/allocator.h"
#include "renderers/software/render_to_buffer.h"
#include "support/golden_image.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using test_support::Frame;

constexpr Rgb565Pixel grey = Rgb565Pixel::from_rgb(128, 128, 128);

// Rectangles are origin and size, so {{10, 10}, {20, 20}} covers columns and rows 10 to 29. They
// are pushed as they come, overlaps included; drawing shared pixels once is left to the renderer.
PhysicalRegion region_of(std::initializer_list<PhysicalRectI16> rects) {
    PhysicalRegion region;
    for (const PhysicalRectI16& r : rects) {
        region.push(r.to_box());
    }
    return region;
}

TEST(RenderToBufferTest, OverlappingRegionBoxesBlendEachPixelOnce) {
    Frame frame(40, 30, grey);
    RenderToBuffer renderer(frame.target(), region_of({{{0, 0}, {20, 20}}, {{10, 10}, {20, 20}}}));
    const PremultipliedRgbaColor half_black{0, 0, 0, 128};
    renderer.process_simple_rectangle({{0, 0}, {40, 30}}, half_black);
    // The reference is one blend of the same colour. At alpha 128 the pixel keeps 16/32 of itself,
    // so the grey fields 16, 32, 16 become 8, 16, 8. A second blend would give 4, 8, 4, which is
    // how an overlap drawn twice would show.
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
    RenderToBuffer renderer(frame.target(), region_of({{{2, 2}, {3, 3}}}));
    renderer.fill_region(Rgb565Pixel{0x1234});
    EXPECT_EQ(frame.at(2, 2), Rgb565Pixel{0x1234});
    EXPECT_EQ(frame.at(4, 4), Rgb565Pixel{0x1234});
    // The far edge is exclusive: origin 2 and size 3 end at pixel 4, so 5 keeps its old colour.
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
    // The cuts fall inside the rectangle, which spans columns 5 to 54. The second box begins 25
    // pixels into its rows and holds the top right corner, so a routine that took the box's edge
    // for the rectangle's would misplace the curve and border.
    RenderToBuffer(pieces.target(), region_of({{{0, 0}, {23, 40}}, {{30, 0}, {30, 17}}}))
        .process_rounded_rectangle(rect, command);
    for (std::uint32_t y = 0; y < 40; ++y) {
        for (std::uint32_t x = 0; x < 60; ++x) {
            // Columns 23 to 29, and the rows from 17 on to the right of them, lie in neither box
            // although the rectangle crosses them.
            const bool drawn = x < 23 || (x >= 30 && y < 17);
            EXPECT_EQ(pieces.at(x, y), drawn ? whole.at(x, y) : grey) << x << ", " << y;
        }
    }
}

// The background left until the commands need it gives the pixels the background filled first
// gives: under opaque rectangles that tile the region, inside them, around them, past the
// rectangles it remembers, and through a region of two boxes.
TEST(RenderToBufferTest, TheBackgroundBeforeCommandsIsTheBackgroundFilledFirst) {
    struct Command {
        PhysicalRectI16 rect;
        PremultipliedRgbaColor color;
        bool rounded = false;
    };
    constexpr PremultipliedRgbaColor blue{0, 0, 255, 255};
    constexpr PremultipliedRgbaColor white{255, 255, 255, 255};
    constexpr PremultipliedRgbaColor half_red{128, 0, 0, 128};
    struct Case {
        const char* name;
        std::vector<Command> commands;
    };
    std::vector<Command> many_small;
    // Ten squares of 3 pixels, 4 apart, end at column 38 and leave one-pixel gaps. The veil added
    // after them blends over those gaps, so the background has to be there by then.
    for (std::int16_t i = 0; i < 10; ++i) {
        many_small.push_back({{{static_cast<std::int16_t>(4 * i), 0}, {3, 3}}, blue});
    }
    many_small.push_back({{{0, 0}, {40, 30}}, half_red});
    const Case cases[] = {
        {"no command", {}},
        {"an opaque rectangle over everything", {{{{0, 0}, {40, 30}}, blue}}},
        {"a bar and a page, then a translucent veil",
         {{{{0, 0}, {8, 30}}, blue}, {{{8, 0}, {32, 30}}, white}, {{{0, 0}, {40, 30}}, half_red}}},
        {"a bar, a card on it, then the rest shows through",
         {{{{0, 0}, {8, 30}}, blue}, {{{1, 2}, {6, 6}}, white, true}}},
        {"a card across the bar's edge",
         {{{{0, 0}, {8, 30}}, blue}, {{{4, 2}, {10, 6}}, white, true}}},
        {"a translucent rectangle first", {{{{5, 5}, {10, 10}}, half_red}}},
        {"overlapping rectangles with a hole",
         {{{{0, 0}, {40, 10}}, blue}, {{{0, 5}, {10, 25}}, white}, {{{30, 5}, {10, 25}}, white}}},
        {"more opaque rectangles than it remembers", many_small},
    };
    // One step below grey in each field (15, 31, 15 against 16, 32, 16), so a pixel the background
    // never reached still differs from a filled one.
    const Rgb565Pixel background{0x7BEF};
    for (const auto& boxes :
         {std::vector<PhysicalRectI16>{{{0, 0}, {40, 30}}},
          std::vector<PhysicalRectI16>{{{2, 1}, {20, 20}}, {{15, 12}, {25, 18}}}}) {
        PhysicalRegion region;
        for (const PhysicalRectI16& box : boxes) {
            region.push(box.to_box());
        }
        for (const Case& c : cases) {
            Frame expected(40, 30, grey);
            Frame actual(40, 30, grey);
            RenderToBuffer first(expected.target(), region);
            RenderToBuffer later(actual.target(), region);
            first.fill_region(background);
            // Must come before the first command: a translucent one blends with what is beneath
            // it, and that has to be this background, not the frame's grey.
            later.fill_region_before_commands(background);
            for (const Command& command : c.commands) {
                for (RenderToBuffer* renderer : {&first, &later}) {
                    if (command.rounded) {
                        renderer->process_rounded_rectangle(command.rect,
                                                            {.radius = {3, 3, 3, 3},
                                                             .width = 1,
                                                             .border_color = half_red,
                                                             .inner_color = command.color});
                    } else {
                        renderer->process_simple_rectangle(command.rect, command.color);
                    }
                }
            }
            // Background that no command called for may still be outstanding, as in the case
            // without commands, so it is settled before the comparison. The other renderer filled
            // its region at the start and needs no such call.
            later.finish();
            EXPECT_EQ(actual.pixels, expected.pixels) << c.name << ", " << boxes.size() << " boxes";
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

    // Declared after the frame, the renderer and the command values are built, so that only the
    // drawing calls lie between it and the reading of its count.
    const AllocationCounter counter;
    renderer.fill_region(grey);
    renderer.process_simple_rectangle({{0, 0}, {120, 80}}, {10, 20, 30, 255});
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
