#include "renderers/software/render_to_buffer.h"

#include "renderers/software/gradient_lines.h"
#include "renderers/software/line_ranges.h"
#include "renderers/software/process_rectangle.h"
#include "renderers/software/rounded_rectangle_line.h"
#include "renderers/software/texture_line.h"

#include <algorithm>

namespace korva {

// Inlined: every command calls it once per line.
[[gnu::always_inline]] inline RenderToBuffer::LineSpan
RenderToBuffer::line_span(const PhysicalRectI16& rect, std::int16_t line, std::int16_t begin,
                          std::int16_t end) const {
    const std::span<Rgb565Pixel> pixels = buffer_.line_slice(static_cast<std::size_t>(line));
    // The region lies inside the buffer; a span beyond it is cut rather than overrun.
    const auto first = static_cast<std::size_t>(std::max<std::int16_t>(begin, 0));
    const std::size_t last =
        std::min(static_cast<std::size_t>(std::max<std::int16_t>(end, 0)), pixels.size());
    if (first >= last) {
        return {};
    }
    return {pixels.subspan(first, last - first),
            static_cast<std::int16_t>(static_cast<std::int32_t>(first) - rect.min_x()),
            static_cast<std::int16_t>(rect.max_x() - static_cast<std::int32_t>(last))};
}

template <typename Draw>
void RenderToBuffer::for_each_span(const PhysicalRectI16& rect, Draw draw) {
    foreach_ranges(region_, rect, [&](std::int16_t line, std::int16_t begin, std::int16_t end) {
        const LineSpan span = line_span(rect, line, begin, end);
        if (!span.pixels.empty()) {
            draw(line, span.pixels, span.x_offset, span.extra_right);
        }
    });
}

void RenderToBuffer::fill_region(Rgb565Pixel pixel) {
    const PhysicalRectI16 all = region_.bounding_rect();
    for_each_span(all, [pixel](std::int16_t, std::span<Rgb565Pixel> span, std::int16_t,
                               std::int16_t) { Rgb565Pixel::fill(span, pixel); });
}

void RenderToBuffer::process_rectangle(const DrawRectangleArgs& args, const PhysicalRectI16& clip) {
    process_rectangle_impl(*this, args, clip);
}

void RenderToBuffer::process_simple_rectangle(const PhysicalRectI16& rect,
                                              PremultipliedRgbaColor color) {
    for_each_span(rect, [color](std::int16_t, std::span<Rgb565Pixel> span, std::int16_t,
                                std::int16_t) { Rgb565Pixel::blend_slice(span, color); });
}

void RenderToBuffer::process_rounded_rectangle(const PhysicalRectI16& rect,
                                               const RoundedRectangle& command) {
    RoundedRectangleLines lines(rect, command);
    foreach_range_runs(
        region_, rect,
        [&](std::int16_t line_begin, std::int16_t line_end, std::int16_t begin, std::int16_t end) {
            for (std::int16_t y = line_begin; y < line_end;) {
                const LineSpan first = line_span(rect, y, begin, end);
                auto next = static_cast<std::int16_t>(y + 1);
                if (!first.pixels.empty() &&
                    lines.draw(y, first.pixels, first.x_offset, first.extra_right)) {
                    // The straight lines after it over the same pixels paint what it painted.
                    for (const std::int16_t run_end = lines.straight_run_end(y, line_end);
                         next < run_end; ++next) {
                        const LineSpan span = line_span(rect, next, begin, end);
                        if (span.pixels.size() != first.pixels.size() ||
                            span.x_offset != first.x_offset ||
                            span.extra_right != first.extra_right) {
                            break;
                        }
                        lines.repeat(span.pixels);
                    }
                }
                y = next;
            }
        });
}

void RenderToBuffer::process_linear_gradient(const PhysicalRectI16& rect,
                                             const LinearGradientCommand& command) {
    for_each_span(rect,
                  [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                      std::int16_t) { draw_linear_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_radial_gradient(const PhysicalRectI16& rect,
                                             const RadialGradientCommand& command) {
    for_each_span(rect,
                  [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                      std::int16_t) { draw_radial_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_conic_gradient(const PhysicalRectI16& rect,
                                            const ConicGradientCommand& command) {
    for_each_span(rect,
                  [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                      std::int16_t) { draw_conic_gradient(rect, line, command, span, x_offset); });
}

void RenderToBuffer::process_target_texture(const DrawTextureArgs& args,
                                            const PhysicalRectI16& destination,
                                            const PhysicalRectI16& clip) {
    if (const std::optional<TextureCommand> command = make_scene_texture(args, destination, clip)) {
        process_scene_texture(command->rect, command->texture);
    }
}

void RenderToBuffer::process_scene_texture(const PhysicalRectI16& rect,
                                           const SceneTexture& texture) {
    check_texture_data(texture);
    if (const std::optional<UnscaledTexture> unscaled = UnscaledTexture::of(rect, texture)) {
        for_each_span(rect,
                      [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                          std::int16_t) { unscaled->draw_line(line, span, x_offset); });
        return;
    }
    for_each_span(rect,
                  [&](std::int16_t line, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                      std::int16_t) { draw_texture_line(rect, line, texture, span, x_offset); });
}

} // namespace korva
