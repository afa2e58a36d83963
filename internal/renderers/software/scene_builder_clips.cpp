// The scene builder's clips: a clip item's content box inside its border, intersected with the
// current clip, and, where the box has rounded corners, a rounded clip entered on the command
// processor so that the children are drawn through those corners too.
#include "core/base/numeric_cast.h"
#include "core/items/clip.h"
#include "renderers/software/scene_builder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace korva {

ClipContentBox clip_content_box(const LogicalRect& rect, LogicalLength border_width,
                                const LogicalBorderRadius& radius) {
    // Written so that a border width that is not a number counts as 0.
    const float half = std::min(rect.width(), rect.height()) / 2;
    const float border = std::max(0.0f, std::min(border_width.get(), half));
    const auto reduced = [border](float r) { return std::max(r - border, 0.0f); };
    return {rect.deflate(border, border),
            {reduced(radius.top_left), reduced(radius.top_right), reduced(radius.bottom_right),
             reduced(radius.bottom_left)}};
}

RenderingResult SceneBuilder::visit_clip(const Clip& item, const ItemRc&, LogicalSize size) {
    if (!item.clip.get()) {
        return RenderingResult::ContinueRenderingChildren;
    }
    const ClipContentBox content = clip_content_box(
        LogicalRect::from_size(size), item.border_width.get(), item.logical_border_radius());
    return combine_clip(content.rect, content.radius, LogicalLength(0))
               ? RenderingResult::ContinueRenderingChildren
               : RenderingResult::ContinueRenderingWithoutChildren;
}

bool SceneBuilder::combine_clip(LogicalRect rect, LogicalBorderRadius radius,
                                LogicalLength border_width) {
    const ClipContentBox content = clip_content_box(rect, border_width, radius);
    const std::optional<LogicalRect> common = current_.clip.intersection(content.rect);
    if (!common) {
        current_.clip = LogicalRect{};
        return false;
    }
    current_.clip = *common;
    if (!content.radius.is_zero()) {
        enter_rounded_clip(content);
    }
    return true;
}

void SceneBuilder::enter_rounded_clip(const ClipContentBox& content) {
    // The shape in whole buffer pixels, rounded as the rectangle clip is, with the radii kept
    // within half the shape and cut to whole pixels as a rounded rectangle's are.
    const PhysicalRect geometry = physical_geometry(content.rect);
    const PhysicalRectI16 rect = to_whole_pixels(geometry);
    const PhysicalBorderRadius radius =
        rotated_radius(content.radius * frame_.scale_factor, frame_.rotation);
    const float half = std::min(geometry.width(), geometry.height()) / 2;
    const auto limit = static_cast<std::int16_t>(std::min(rect.width(), rect.height()) / 2);
    const auto clamp = [half, limit](float r) {
        return std::clamp<std::int16_t>(saturating_cast<std::int16_t>(std::min(r, half)), 0, limit);
    };
    const PhysicalBorderRadiusI16 whole{clamp(radius.top_left), clamp(radius.top_right),
                                        clamp(radius.bottom_right), clamp(radius.bottom_left)};
    if (whole.is_zero()) {
        return;
    }
    RoundedClipStack& clips = processor_.rounded_clips();
    clips.push({rect, whole});
    current_.rounded_clips = static_cast<std::uint8_t>(clips.depth());
}

} // namespace korva
