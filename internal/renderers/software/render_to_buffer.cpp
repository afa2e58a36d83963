/*
 * Turns drawing commands into pixel writes, line by line, inside the region being redrawn. A
 * command that paints pixels itself first calls before_command, which settles whether a postponed
 * background must be filled now, then walks its rectangle with for_each_span or
 * for_each_clipped_span, whose callback paints each run of pixels. Two things carry over between
 * commands: the pending background with its list of opaque rectangles, and the stack of rounded
 * clips. A frame that postpones its background calls fill_region_before_commands first, then the
 * commands, and finish last.
 */
#include "renderers/software/render_to_buffer.h"

#include "renderers/software/gradient_lines.h"
#include "renderers/software/line_ranges.h"
#include "renderers/software/process_rectangle.h"
#include "renderers/software/rounded_rectangle_line.h"
#include "renderers/software/texture_line.h"

#include <algorithm>
#include <array>
#include <optional>

namespace korva {
namespace {

// Draws a run of pixels that rounded clips cover in part: the run is drawn whole over a copy of
// what lay below, a piece at a time, and each pixel keeps its covered part of the change.
template <typename Draw, typename Coverage>
void draw_over_copy(Draw& draw, std::int16_t line, std::span<Rgb565Pixel> run,
                    std::int16_t x_offset, std::int16_t extra_right, Coverage coverage) {
    // The copy lives in a fixed array on the stack, so a run of any length needs no allocation. A
    // run of 70 pixels is drawn in pieces of 32, 32 and 6.
    constexpr std::size_t piece = 32;
    std::array<Rgb565Pixel, piece> below;
    for (std::size_t start = 0; start < run.size(); start += piece) {
        const std::size_t length = std::min(piece, run.size() - start);
        const std::span<Rgb565Pixel> pixels = run.subspan(start, length);
        std::copy(pixels.begin(), pixels.end(), below.begin());
        // Each piece gets its own distances to the rectangle's edges, so the routine can place it
        // as it would in the undivided run: of 70 pixels, the second piece has x_offset + 32 and
        // extra_right + 6.
        draw(line, pixels, static_cast<std::int16_t>(x_offset + start),
             static_cast<std::int16_t>(extra_right + (run.size() - start - length)));
        for (std::size_t i = 0; i < length; ++i) {
            // coverage counts from the start of the run, not of the piece, hence start + i.
            pixels[i] = mix_by_coverage(below[i], pixels[i], coverage(start + i));
        }
    }
}

} // namespace

// Inlined: every command calls it once per line.
[[gnu::always_inline]] inline RenderToBuffer::LineSpan
RenderToBuffer::line_span(const PhysicalRectI16& rect, std::int16_t line, std::int16_t begin,
                          std::int16_t end) const {
    // Only begin and end are cut below. The line must already be one of the buffer's, as a
    // negative number would become a huge index in the cast.
    const std::span<Rgb565Pixel> pixels = buffer_.line_slice(static_cast<std::size_t>(line));
    // The region lies inside the buffer; a span beyond it is cut rather than overrun.
    const auto first = static_cast<std::size_t>(std::max<std::int16_t>(begin, 0));
    // end is raised to 0 before the cast; a negative end would otherwise turn into a huge size and
    // be cut to the full buffer width instead of to nothing.
    const std::size_t last =
        std::min(static_cast<std::size_t>(std::max<std::int16_t>(end, 0)), pixels.size());
    if (first >= last) {
        return {};
    }
    // Both distances are measured after the cut. With rect from x 10 to 50, a range from 20 to 60
    // and a buffer 40 pixels wide, the span is 20 to 40, x_offset is 10 and extra_right is 10.
    return {std::span<Rgb565Pixel>(pixels.data() + first, last - first),
            static_cast<std::int16_t>(static_cast<std::int32_t>(first) - rect.min_x()),
            static_cast<std::int16_t>(rect.max_x() - static_cast<std::int32_t>(last))};
}

// draw may be called several times for one line when the region has boxes side by side, and not at
// all for lines outside the region, so it has to take its position from its arguments rather than
// count calls.
template <typename Draw>
void RenderToBuffer::for_each_span(const PhysicalRectI16& rect, Draw draw) {
    if (inside_one_box(rect)) {
        // The region lies inside the buffer, so does the box, and so does every line of rect.
        const auto width = static_cast<std::size_t>(rect.width());
        // With the whole rectangle in one box, no line needs cutting: the first pixel is found
        // once, each further line is one stride on, and both edge distances are 0.
        Rgb565Pixel* row = buffer_.data +
                           static_cast<std::size_t>(rect.min_y()) * buffer_.pixel_stride +
                           static_cast<std::size_t>(rect.min_x());
        for (std::int16_t line = rect.min_y(); line < rect.max_y(); ++line) {
            draw(line, std::span<Rgb565Pixel>(row, width), std::int16_t{0}, std::int16_t{0});
            row += buffer_.pixel_stride;
        }
        return;
    }
    foreach_ranges(region_, rect, [&](std::int16_t line, std::int16_t begin, std::int16_t end) {
        const LineSpan span = line_span(rect, line, begin, end);
        if (!span.pixels.empty()) {
            draw(line, span.pixels, span.x_offset, span.extra_right);
        }
    });
}

template <typename Draw, typename DrawEdge>
void RenderToBuffer::for_each_clipped_span(const PhysicalRectI16& rect, Draw draw,
                                           DrawEdge draw_edge) {
    // Without a rounded clip whose corners the command reaches, the plain walk of the region.
    if (rounded_clips_.depth() != 0 && drew_through_rounded_clips(rect, draw, draw_edge)) {
        return;
    }
    // Reached with draw still unused: the walk through the clips returns false before painting
    // anything, so no pixel is blended twice.
    for_each_span(rect, draw);
}

template <typename Draw, typename DrawEdge>
bool RenderToBuffer::drew_through_rounded_clips(const PhysicalRectI16& rect, Draw& draw,
                                                DrawEdge& draw_edge) {
    const RoundedClipSet clips = rounded_clips_.meeting(rect);
    if (clips.is_empty()) {
        return false;
    }
    // Kept across calls of the lambda, so that the clips' edges are worked out once per line and
    // not once per span.
    std::optional<RoundedClipLine> on_line;
    std::int16_t line_of_clip = 0;
    for_each_span(rect, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                            std::int16_t extra_right) {
        // A line's boxes of the region give up to three spans; the clips' edges are the same.
        if (!on_line || line_of_clip != line) {
            on_line.emplace(clips.clips(), line);
            line_of_clip = line;
        }
        const RoundedClipLine& clip = *on_line;
        // The clips are in buffer coordinates, so the span's offset within rect is turned into an
        // absolute x before comparing.
        const std::int32_t first = rect.min_x() + x_offset;
        const std::int32_t last = first + static_cast<std::int32_t>(span.size());
        const std::int32_t begin = std::max(first, clip.visible_begin());
        const std::int32_t end = std::min(last, clip.visible_end());
        if (begin >= end) {
            return;
        }
        // The nested clamps give begin <= full_begin <= full_end <= end, so the three parts below
        // meet without gap or overlap. If a line has no fully covered pixel, the middle part is
        // empty and the two edge parts share the run.
        const std::int32_t full_begin = std::clamp(clip.full_begin(), begin, end);
        const std::int32_t full_end = std::clamp(clip.full_end(), full_begin, end);
        // Passes on the pixels between two absolute x positions with adjusted edge distances. For
        // a rect and span from 10 to 30, visible from 12 to 28 and full from 15 to 25, the offsets
        // are 2, 5 and 15 and the right distances 15, 5 and 2.
        const auto part = [&](std::int32_t from, std::int32_t to, auto paint) {
            if (from < to) {
                paint(std::span<Rgb565Pixel>(span.data() + (from - first),
                                             static_cast<std::size_t>(to - from)),
                      static_cast<std::int16_t>(x_offset + (from - first)),
                      static_cast<std::int16_t>(extra_right + (last - to)), from);
            }
        };
        const auto whole = [&](std::span<Rgb565Pixel> pixels, std::int16_t offset,
                               std::int16_t right,
                               std::int32_t) { draw(line, pixels, offset, right); };
        const auto edge = [&](std::span<Rgb565Pixel> pixels, std::int16_t offset,
                              std::int16_t right, std::int32_t x) {
            draw_edge(line, pixels, offset, right, [&clip, x](std::size_t i) {
                return clip.coverage(x + static_cast<std::int32_t>(i));
            });
        };
        part(begin, full_begin, edge);
        part(full_begin, full_end, whole);
        part(full_end, end, edge);
    });
    // Also true when the clips hid every pixel; false would make the caller draw the rectangle
    // again without them.
    return true;
}

// For commands whose pixel routine knows nothing of coverage: draw serves both the whole pixels
// and, over a copy, the edge runs.
template <typename Draw>
void RenderToBuffer::for_each_clipped_span(const PhysicalRectI16& rect, Draw draw) {
    for_each_clipped_span(rect, draw,
                          [&draw](std::int16_t line, std::span<Rgb565Pixel> run,
                                  std::int16_t x_offset, std::int16_t extra_right, auto coverage) {
                              draw_over_copy(draw, line, run, x_offset, extra_right, coverage);
                          });
}

// A rectangle that only several boxes together cover gives false, as does an empty one. That
// merely sends the caller to the general walk, which yields the same pixels.
bool RenderToBuffer::inside_one_box(const PhysicalRectI16& rect) const {
    if (rect.width() <= 0 || rect.height() <= 0) {
        return false;
    }
    for (const PhysicalBoxI16& box : region_.iter_box()) {
        if (box.min.x <= rect.min_x() && box.min.y <= rect.min_y() && rect.max_x() <= box.max.x &&
            rect.max_y() <= box.max.y) {
            return true;
        }
    }
    return false;
}

bool RenderToBuffer::drawn_plain(const PhysicalRectI16& rect) const {
    return rounded_clips_.depth() == 0 || rounded_clips_.meeting(rect).is_empty();
}

// The bounding rectangle only limits the walk: pixels between the region's boxes are left alone.
// Rounded clips are not applied here.
void RenderToBuffer::fill_region(Rgb565Pixel pixel) {
    const PhysicalRectI16 all = region_.bounding_rect();
    for_each_span(all, [pixel](std::int16_t, std::span<Rgb565Pixel> span, std::int16_t,
                               std::int16_t) { Rgb565Pixel::fill(span, pixel); });
}

namespace {

// Whether the rectangles together cover area: band by band between their top and bottom edges,
// each band's first line is covered from the left edge to the right one.
bool covers(std::span<const PhysicalRectI16> rects, const PhysicalRectI16& area) {
    std::int32_t y = area.min_y();
    while (y < area.max_y()) {
        // The band ends at the nearest top or bottom edge below y. No rectangle starts or ends
        // inside it, so what holds for line y holds for the whole band.
        std::int32_t next = area.max_y();
        for (const PhysicalRectI16& r : rects) {
            if (r.min_y() > y && r.min_y() < next) {
                next = r.min_y();
            }
            if (r.max_y() > y && r.max_y() < next) {
                next = r.max_y();
            }
        }
        std::int32_t x = area.min_x();
        // Repeats until a pass makes no progress, since the rectangles are in no particular order.
        // For an area 100 wide, one from 0 to 60 and one from 50 to 100 move x to 60 and then 100;
        // without the second, x stops at 60 and the area is not covered.
        for (bool advanced = true; x < area.max_x() && advanced;) {
            advanced = false;
            for (const PhysicalRectI16& r : rects) {
                if (r.min_y() <= y && y < r.max_y() && r.min_x() <= x && x < r.max_x()) {
                    x = r.max_x();
                    advanced = true;
                }
            }
        }
        if (x < area.max_x()) {
            return false;
        }
        y = next;
    }
    return true;
}

} // namespace

// Nothing is painted yet. A background still pending from before is replaced, along with its list
// of opaque rectangles.
void RenderToBuffer::fill_region_before_commands(Rgb565Pixel pixel) {
    pending_background_ = PendingBackground{.pixel = pixel};
}

// Needed even when every command was opaque: pixels that none of them reached would otherwise keep
// their former contents.
void RenderToBuffer::finish() {
    if (pending_background_) {
        fill_pending_background();
    }
}

// Has to run before the command's first pixel is written, because a background filled later would
// paint over it. An opaque rectangle is noted here before it is drawn, so the caller must draw it
// straight afterwards.
void RenderToBuffer::before_command(const PhysicalRectI16& rect, bool opaque_fill) {
    if (!pending_background_) {
        return;
    }
    PendingBackground& pending = *pending_background_;
    const std::span<const PhysicalRectI16> covered(pending.covered, pending.covered_count);
    // Tested first, so an opaque rectangle nested in an earlier one takes none of the limited
    // places in the list.
    if (std::any_of(covered.begin(), covered.end(),
                    [&rect](const PhysicalRectI16& c) { return c.contains_rect(rect); })) {
        return;
    }
    if (opaque_fill && pending.covered_count < PendingBackground::MAX_COVERED) {
        pending.covered[pending.covered_count++] = rect;
        // Once the opaque rectangles cover the region, no pixel of the background would show.
        if (covers(std::span<const PhysicalRectI16>(pending.covered, pending.covered_count),
                   region_.bounding_rect())) {
            pending_background_.reset();
        }
        return;
    }
    // Also reached by an opaque rectangle once the list holds 8. The fill leaves out the listed
    // ones, so what was drawn in them survives.
    fill_pending_background();
}

void RenderToBuffer::fill_pending_background() {
    // The fill reads the pending state, so it may only be reset afterwards.
    fill_background_in(region_.bounding_rect());
    pending_background_.reset();
}

void RenderToBuffer::fill_background_in(const PhysicalRectI16& area) {
    const PendingBackground& pending = *pending_background_;
    const std::span<const PhysicalRectI16> covered(pending.covered, pending.covered_count);
    for_each_span(area, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                            std::int16_t) {
        const std::int32_t span_x = area.min_x() + x_offset;
        const std::int32_t end = span_x + static_cast<std::int32_t>(span.size());
        std::int32_t x = span_x;
        // For a span from 0 to 100 with covered rectangles from 20 to 40 and 40 to 60, this fills
        // 0 to 20, skips to 60 and fills 60 to 100. Each round moves x forward, so the loop ends.
        while (x < end) {
            // Past the covered rectangles that hold x on this line, then up to the next one.
            std::int32_t stop = end;
            bool inside = false;
            for (const PhysicalRectI16& c : covered) {
                if (c.min_y() > line || line >= c.max_y()) {
                    continue;
                }
                if (c.min_x() <= x && x < c.max_x()) {
                    x = c.max_x();
                    inside = true;
                } else if (c.min_x() > x && c.min_x() < stop) {
                    stop = c.min_x();
                }
            }
            if (inside) {
                // x has moved, so stop may belong to its old place; the next round looks for it
                // afresh. If x has passed end, the loop ends without filling.
                continue;
            }
            Rgb565Pixel::fill({span.data() + (x - span_x), static_cast<std::size_t>(stop - x)},
                              pending.pixel);
            x = stop;
        }
    });
}

void RenderToBuffer::process_rectangle(const DrawRectangleArgs& args, const PhysicalRectI16& clip) {
    // No before_command here: the simpler commands come back to this object, and each makes the
    // call for its own rectangle.
    process_rectangle_impl(*this, args, clip);
}

void RenderToBuffer::process_simple_rectangle(const PhysicalRectI16& rect,
                                              PremultipliedRgbaColor color) {
    // Full alpha is not enough to count as opaque: where a rounded clip's corner reaches the
    // rectangle, the background shows through the cut pixels.
    before_command(rect, color.alpha == 255 && drawn_plain(rect));
    // On the clips' edges the colour is faded by the coverage, as a rounded rectangle fades it.
    for_each_clipped_span(
        rect,
        [color](std::int16_t, std::span<Rgb565Pixel> span, std::int16_t, std::int16_t) {
            Rgb565Pixel::blend_slice(span, color);
        },
        [color](std::int16_t, std::span<Rgb565Pixel> run, std::int16_t, std::int16_t,
                auto coverage) {
            for (std::size_t i = 0; i < run.size(); ++i) {
                // Scaling the colour and blending once gives the faded edge directly, without the
                // copy that other commands need.
                run[i].blend(color.scaled(coverage(i)));
            }
        });
}

void RenderToBuffer::process_rounded_rectangle(const PhysicalRectI16& rect,
                                               const RoundedRectangle& command) {
    // Not an opaque fill even with an opaque colour, because the background shows at the rounded
    // corners.
    before_command(rect, false);
    // Coverage can differ on every line near a clip's corner, so the repeating of straight lines
    // below is not used here and each line is drawn by itself.
    if (!drawn_plain(rect)) {
        for_each_clipped_span(rect, [&](std::int16_t line, std::span<Rgb565Pixel> span,
                                        std::int16_t x_offset, std::int16_t extra_right) {
            draw_rounded_rectangle_line(rect, line, command, span, x_offset, extra_right);
        });
        return;
    }
    RoundedRectangleLines lines(rect, command);
    foreach_range_runs(
        region_, rect,
        [&](std::int16_t line_begin, std::int16_t line_end, std::int16_t begin, std::int16_t end) {
            for (std::int16_t y = line_begin; y < line_end;) {
                const LineSpan first = line_span(rect, y, begin, end);
                auto next = static_cast<std::int16_t>(y + 1);
                // An empty span skips the drawing, and then, as when draw returns false, just this
                // one line is passed over.
                if (!first.pixels.empty() &&
                    lines.draw(y, first.pixels, first.x_offset, first.extra_right)) {
                    // The straight lines after it over the same pixels paint what it painted;
                    // a line's span is the first one's, a stride further on per line (the
                    // lines lie inside the region, and so inside the buffer).
                    const std::int16_t run_end = lines.straight_run_end(y, line_end);
                    Rgb565Pixel* row = first.pixels.data();
                    for (; next < run_end; ++next) {
                        row += buffer_.pixel_stride;
                        lines.repeat({row, first.pixels.size()});
                    }
                }
                y = next;
            }
        });
}

void RenderToBuffer::process_linear_gradient(const PhysicalRectI16& rect,
                                             const LinearGradientCommand& command) {
    // A gradient is treated as letting the background through whatever its colours are, so the
    // background beneath has to be there before it blends.
    before_command(rect, false);
    for_each_clipped_span(
        rect, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                  std::int16_t) { draw_linear_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_radial_gradient(const PhysicalRectI16& rect,
                                             const RadialGradientCommand& command) {
    before_command(rect, false);
    for_each_clipped_span(
        rect, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                  std::int16_t) { draw_radial_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_conic_gradient(const PhysicalRectI16& rect,
                                            const ConicGradientCommand& command) {
    // As for the other gradients, x_offset tells the routine where the span starts within rect, so
    // a line cut into several spans still shows one continuous gradient.
    before_command(rect, false);
    for_each_clipped_span(
        rect, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                  std::int16_t) { draw_conic_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_target_texture(const DrawTextureArgs& args,
                                            const PhysicalRectI16& destination,
                                            const PhysicalRectI16& clip) {
    // Without a resulting command nothing is drawn, and a pending background stays pending.
    if (const std::optional<TextureCommand> command = make_scene_texture(args, destination, clip)) {
        process_scene_texture(command->rect, command->texture);
    }
}

void RenderToBuffer::process_scene_texture(const PhysicalRectI16& rect,
                                           const SceneTexture& texture) {
    before_command(rect, false);
    // Checked once per command, before either path below reads the texture's pixels.
    check_texture_data(texture);
    // The shortcut needs both conditions: a texture that UnscaledTexture accepts still takes the
    // general path when a clip's corner reaches rect, since the plain walk knows nothing of
    // coverage.
    if (const std::optional<UnscaledTexture> unscaled = UnscaledTexture::of(rect, texture);
        unscaled && drawn_plain(rect)) {
        for_each_span(rect,
                      [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                          std::int16_t) { unscaled->draw_line(line, span, x_offset); });
        return;
    }
    for_each_clipped_span(
        rect, [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                  std::int16_t) { draw_texture_line(rect, line, texture, span, x_offset); });
}

} // namespace korva
