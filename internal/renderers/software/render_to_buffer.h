// RenderToBuffer: the command processor that draws into a frame buffer. Each command's
// rectangle is cut into spans of buffer lines that lie inside the frame's region, and each span
// is handed to the command's pixel routine. Inside rounded clips a span is cut to what the
// clips let through on its line, and the pixels on their curved edges take the clips'
// coverage: a solid colour is faded by it as a rounded rectangle's edge is, anything else is
// drawn and then mixed with what lay below.
#pragma once

#include "renderers/software/physical_region.h"
#include "renderers/software/process_scene.h"
#include "renderers/software/rounded_clip.h"
#include "renderers/software/target_pixel_slice.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva {

class RenderToBuffer final : public ProcessScene {
public:
    RenderToBuffer(TargetPixelSlice buffer, const PhysicalRegion& region)
        : buffer_(buffer)
        , region_(region) {}

    const PhysicalRegion& region() const { return region_; }

    // The rounded clips every command is drawn through, innermost last. The scene builder
    // pushes one as it enters a clip with radii and sets the depth back as it leaves.
    RoundedClipStack& rounded_clips() { return rounded_clips_; }

    // Overwrites the whole region with one pixel value, as a frame's background.
    void fill_region(Rgb565Pixel pixel);
    // The same, as the commands that follow need it: the background is filled once the first
    // command comes that may show it, and never where opaque rectangles drawn before that
    // overwrote it; finish() fills what is left of it. The pixels are those of fill_region
    // followed by the commands.
    void fill_region_before_commands(Rgb565Pixel pixel);
    void finish();

    void process_rectangle(const DrawRectangleArgs& args, const PhysicalRectI16& clip) override;
    void process_simple_rectangle(const PhysicalRectI16& rect,
                                  PremultipliedRgbaColor color) override;
    void process_rounded_rectangle(const PhysicalRectI16& rect,
                                   const RoundedRectangle& command) override;
    void process_linear_gradient(const PhysicalRectI16& rect,
                                 const LinearGradientCommand& command) override;
    void process_radial_gradient(const PhysicalRectI16& rect,
                                 const RadialGradientCommand& command) override;
    void process_conic_gradient(const PhysicalRectI16& rect,
                                const ConicGradientCommand& command) override;
    void process_target_texture(const DrawTextureArgs& args, const PhysicalRectI16& destination,
                                const PhysicalRectI16& clip) override;
    void process_scene_texture(const PhysicalRectI16& rect, const SceneTexture& texture) override;

private:
    // The pixels of one line of rect from begin to end, cut to the buffer, and how far they lie
    // from the rectangle's left and right edges; no pixels when the cut leaves none.
    struct LineSpan {
        std::span<Rgb565Pixel> pixels;
        std::int16_t x_offset = 0;
        std::int16_t extra_right = 0;
    };
    LineSpan line_span(const PhysicalRectI16& rect, std::int16_t line, std::int16_t begin,
                       std::int16_t end) const;

    // Calls draw(line, span, x_offset, extra_right) for each span of rect inside the region.
    template <typename Draw>
    void for_each_span(const PhysicalRectI16& rect, Draw draw);
    // Whether one box of the region holds all of rect, which has pixels: then each of its lines
    // is one span, the whole line of rect.
    bool inside_one_box(const PhysicalRectI16& rect) const;
    // The same through the rounded clips: the pixels they cover whole go to draw, a run of
    // pixels they cover in part to draw_edge(line, span, x_offset, extra_right, coverage),
    // where coverage(i) is that of the run's pixel i. Without a clip whose corners rect
    // meets, this is for_each_span.
    template <typename Draw, typename DrawEdge>
    void for_each_clipped_span(const PhysicalRectI16& rect, Draw draw, DrawEdge draw_edge);
    // The walk through the clips whose corners rect meets, if any; false when there are none.
    // Kept out of line, so that a command without rounded clips pays for them with a test.
    template <typename Draw, typename DrawEdge>
    [[gnu::noinline]] bool drew_through_rounded_clips(const PhysicalRectI16& rect, Draw& draw,
                                                      DrawEdge& draw_edge);
    // Edge runs drawn by draw itself, then mixed with what they were by the coverage.
    template <typename Draw>
    void for_each_clipped_span(const PhysicalRectI16& rect, Draw draw);

    // Whether a command over rect is drawn span by span as it stands: no rounded clip's corner
    // reaches it.
    bool drawn_plain(const PhysicalRectI16& rect) const;

    // Before a command draws inside rect: a command inside one of the opaque rectangles drawn
    // over the pending background needs no background; an opaque rectangle (opaque_fill) is
    // drawn over it and remembered, and once those cover the region the background is done
    // with; any other command has the background filled first.
    void before_command(const PhysicalRectI16& rect, bool opaque_fill);
    // Fills the pending background wherever it is still needed, and forgets it.
    void fill_pending_background();
    // Fills the pending background over area, where it is still needed.
    void fill_background_in(const PhysicalRectI16& area);

    // The background not filled yet, and the opaque rectangles drawn over it since.
    struct PendingBackground {
        static constexpr std::size_t MAX_COVERED = 8;
        Rgb565Pixel pixel;
        PhysicalRectI16 covered[MAX_COVERED] = {};
        std::size_t covered_count = 0;
    };

    TargetPixelSlice buffer_;
    PhysicalRegion region_;
    RoundedClipStack rounded_clips_;
    std::optional<PendingBackground> pending_background_;
};

} // namespace korva
