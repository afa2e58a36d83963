// The scene builder's state and rectangles: the stack of offset, clip and opacity the tree walk
// saves and restores, the mapping of an item's rectangles to buffer pixels, plain and bordered
// rectangles as rectangle commands, and the item filter.
#include "renderers/software/scene_builder.h"

#include "core/base/fatal.h"
#include "core/base/heap_owner.h"
#include "core/base/numeric_cast.h"
#include "core/items/item_geometry.h"
#include "core/items/opacity.h"
#include "core/properties/current_binding.h"
#include "renderers/software/render_component_items.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace korva {
namespace {

// Ends in fatal and does not return, so callers may dereference the optional, stack top or pointer
// they have just checked.
[[noreturn]] void unwrap_none() {
    fatal("called `Option::unwrap()` on a `None` value");
}

PhysicalSizeF32 to_float(PhysicalSizeI16 size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

} // namespace

// The first state has the whole logical window as its clip, no offset and full opacity. The frame
// is copied, but window is kept as a bare pointer and must outlive the builder.
SceneBuilder::SceneBuilder(const FrameGeometry& frame, TargetPixelSlice buffer,
                           const PhysicalRegion& region, WindowInner* window)
    : frame_(frame)
    , processor_(buffer, region)
    , current_{LogicalRect::from_size(frame.logical_window_size()), {}, 1.0f}
    , window_(window) {
    // Deeper than the panel's trees, so that a frame allocates its stack once.
    constexpr std::size_t usual_depth = 16;
    // Declared ahead of the reserve so that the stack's allocation falls inside the scope, which
    // lasts until the constructor returns.
    const HeapOwnerScope owner(HeapOwner::RendererCache);
    state_stack_.reserve(usual_depth);
}

bool SceneBuilder::should_draw(const LogicalRect& rect) const {
    // The clip can be compared with an item's own rectangle because translate keeps it relative to
    // the current origin.
    return !rect.is_empty() && current_.alpha > 0.01f && rect.intersects(current_.clip);
}

PhysicalRectI16 SceneBuilder::to_whole_pixels(const PhysicalRect& rect) {
    const std::optional<PhysicalRectI16> whole = rect.round().try_cast<std::int16_t>();
    if (!whole) {
        unwrap_none();
    }
    return *whole;
}

PhysicalRect SceneBuilder::physical_window_rect(const LogicalRect& rect) const {
    // The offset is logical, so it is added before scaling: x 5 at offset 10 and scale 2 lands at
    // 30.
    return LogicalRect{rect.origin + current_.offset, rect.size} * frame_.scale_factor;
}

PhysicalRect SceneBuilder::physical_geometry(const LogicalRect& rect) const {
    // Rotation comes after scaling because the window size it turns within is in physical pixels.
    return rotated_rect(physical_window_rect(rect), to_float(frame_.window_size), frame_.rotation);
}

PhysicalRectI16 SceneBuilder::physical_clip() const {
    const LogicalRect& clip = current_.clip;
    // Adding the offset takes the clip back to window coordinates. It is rounded before it is
    // rotated, whereas physical_geometry stays in floats.
    const PhysicalRectI16 in_window = to_whole_pixels(
        LogicalRect{clip.origin + current_.offset, clip.size} * frame_.scale_factor);
    return rotated_rect(in_window, frame_.window_size, frame_.rotation);
}

std::uint8_t SceneBuilder::alpha_byte() const {
    // apply_opacity multiplies without a bound, so an opacity above 1 is held at 255 here.
    return saturating_cast<std::uint8_t>(std::clamp(current_.alpha * 255.0f, 0.0f, 255.0f));
}

void SceneBuilder::process_rectangle(const PhysicalRect& geometry, DrawRectangleArgs args) {
    // Position, size, rotation and opacity in args are overwritten; callers set only the brushes,
    // radii and border width. The geometry is already rotated.
    args.x = geometry.origin.x;
    args.y = geometry.origin.y;
    args.width = geometry.size.width;
    args.height = geometry.size.height;
    args.rotation = quarter_turns(frame_.rotation);
    args.alpha = alpha_byte();
    processor_.process_rectangle(args, physical_clip());
}

void SceneBuilder::draw_rectangle(RenderRectangleRef item, const ItemRc&, LogicalSize size) {
    const LogicalRect rect = LogicalRect::from_size(size);
    if (!should_draw(rect)) {
        return;
    }
    process_rectangle(physical_geometry(rect), {.background = item.vtable()->background(item)});
}

void SceneBuilder::draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc&,
                                         LogicalSize size) {
    const LogicalRect rect = LogicalRect::from_size(size);
    if (!should_draw(rect)) {
        return;
    }
    const RenderBorderRectangleVTable& table = *item.vtable();
    const PhysicalRect geometry = physical_geometry(rect);
    // Half the shorter side, so that two corners never overlap: in a 100 by 40 rectangle a radius
    // of 30 becomes 20.
    const float limit = std::min(geometry.width(), geometry.height()) / 2;
    // The radii turn with the geometry, so each one stays at its own corner in the buffer.
    const PhysicalBorderRadius radius =
        rotated_radius(table.border_radius(item) * frame_.scale_factor, frame_.rotation);
    const float border_width = table.border_width(item).get() * frame_.scale_factor.get();
    process_rectangle(geometry,
                      {
                          .background = table.background(item),
                          .border = border_width > 0.01f ? table.border_color(item) : Brush(),
                          .top_left_radius = std::min(radius.top_left, limit),
                          .top_right_radius = std::min(radius.top_right, limit),
                          .bottom_right_radius = std::min(radius.bottom_right, limit),
                          .bottom_left_radius = std::min(radius.bottom_left, limit),
                          .border_width = border_width,
                      });
}

RenderingResult SceneBuilder::visit_opacity(const Opacity& item, const ItemRc&, LogicalSize) {
    // Nested opacities multiply, 0.5 inside 0.5 giving 0.25, until restore_state brings the saved
    // value back.
    apply_opacity(item.opacity.get());
    return RenderingResult::ContinueRenderingChildren;
}

void SceneBuilder::translate(LogicalVector distance) {
    // Offset and clip origin move in opposite directions, so their sum, and with it physical_clip,
    // stays put: after moving by 10 from zero they are 10 and -10.
    current_.offset += distance;
    current_.clip.origin -= distance;
}

void SceneBuilder::restore_state() {
    if (state_stack_.empty()) {
        unwrap_none();
    }
    current_ = state_stack_.back();
    state_stack_.pop_back();
    // Rounded clips live in the processor, not in the saved state. Without cutting them back to
    // the recorded depth, a clip entered since the save would go on shaping later items.
    processor_.rounded_clips().set_depth(current_.rounded_clips);
}

ItemFilterResult SceneBuilder::filter_item(const ItemRc& item, WindowAdapter& window_adapter) {
    const LogicalRect geometry = item.geometry();
    const LogicalRect bounds = current_binding_storage::set(
        nullptr, [&] { return bounding_rect(item, geometry, window_adapter); });
    // The bounding rectangle only decides visibility; the geometry handed back is the item's own.
    return {geometry, bounds.intersects(current_.clip)};
}

WindowInner& SceneBuilder::window() {
    if (window_ == nullptr) {
        unwrap_none();
    }
    return *window_;
}

void render_component_to_buffer(const ItemTreeRc& component, WindowAdapter& window_adapter,
                                const FrameGeometry& frame, TargetPixelSlice buffer,
                                const PhysicalRegion& region, LogicalPoint origin) {
    // No window is passed, so an item that asks for window() during this walk ends in fatal.
    SceneBuilder builder(frame, buffer, region);
    render_component_items(component, builder.as_item_renderer(), origin, window_adapter);
}

} // namespace korva
