// A scene drawing for the software renderer's tests: an item renderer that keeps the state of
// the walk (offset and clip, saved and restored) as the scene builder does, reads what a
// drawing reads (a rectangle's background, an opacity), and writes each drawn item with its
// rectangle in window coordinates into a journal instead of drawing pixels; and a tree walk in
// painting order that drives it. Each frame's region is kept as well.
#pragma once

#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_visitor.h"
#include "core/items/clip.h"
#include "core/items/item_geometry.h"
#include "core/items/opacity.h"
#include "core/properties/current_binding.h"
#include "core/rendering/item_renderer.h"
#include "renderers/software/render_to_buffer.h"
#include "renderers/software/scene_drawing.h"
#include "support/dirty_scene.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace korva::testing {

struct RecordingSceneBuilder {
    struct State {
        LogicalVector offset;
        LogicalRect clip;
    };

    RecordingSceneBuilder(WindowInner& window, LogicalSize size, std::vector<std::string>& journal)
        : current{{}, LogicalRect::from_size(size)}
        , window_(window)
        , journal_(journal) {}

    ItemRendererRef as_ref() { return ItemRendererRef::of(*this); }

    void record(const char* what, const ItemRc& item, LogicalSize size) {
        const LogicalRect at{LogicalPoint{} + current.offset, size};
        journal_.push_back(std::string(what) + " " + dirty_item_name(item) + " " +
                           std::to_string(static_cast<int>(at.origin.x)) + "," +
                           std::to_string(static_cast<int>(at.origin.y)) + " " +
                           std::to_string(static_cast<int>(size.width)) + "x" +
                           std::to_string(static_cast<int>(size.height)));
    }

    void draw_rectangle(RenderRectangleRef item, const ItemRc& rc, LogicalSize size) {
        item.vtable()->background(item);
        record("rectangle", rc, size);
    }
    void draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc& rc, LogicalSize size) {
        item.vtable()->background(item);
        record("border", rc, size);
    }
    void draw_window_background(RenderRectangleRef, const ItemRc& rc, LogicalSize size) {
        record("window", rc, size);
    }
    void draw_image(RenderImageRef, const ItemRc& rc, LogicalSize size) {
        record("image", rc, size);
    }
    void draw_text(RenderTextRef, const ItemRc& rc, LogicalSize size) { record("text", rc, size); }
    void draw_text_input(const TextInput&, const ItemRc& rc, LogicalSize size) {
        record("input", rc, size);
    }
    void draw_box_shadow(const BoxShadow&, const ItemRc& rc, LogicalSize size) {
        record("shadow", rc, size);
    }
    // The visits only change the state; the journal holds what is drawn.
    RenderingResult visit_opacity(const Opacity& item, const ItemRc&, LogicalSize) {
        item.opacity.get();
        return RenderingResult::ContinueRenderingChildren;
    }
    RenderingResult visit_layer(const Layer&, const ItemRc&, LogicalSize) {
        return RenderingResult::ContinueRenderingChildren;
    }
    RenderingResult visit_clip(const Clip& item, const ItemRc&, LogicalSize size) {
        if (item.clip.get() && !combine_clip(LogicalRect::from_size(size), {}, {})) {
            return RenderingResult::ContinueRenderingWithoutChildren;
        }
        return RenderingResult::ContinueRenderingChildren;
    }
    bool combine_clip(LogicalRect rect, LogicalBorderRadius, LogicalLength) {
        current.clip = current.clip.intersection(rect).value_or(LogicalRect{});
        return !current.clip.is_empty();
    }
    LogicalRect get_current_clip() { return current.clip; }
    void translate(LogicalVector distance) {
        current.offset = current.offset + distance;
        current.clip.origin = current.clip.origin - distance;
    }
    LogicalTransform current_transform() { return LogicalTransform::translation(current.offset); }
    void rotate(float) {}
    void scale(float, float) {}
    void apply_opacity(float) {}
    bool global_alpha_transparent() { return false; }
    void save_state() { stack.at(depth++) = current; }
    void restore_state() { current = stack.at(--depth); }
    float scale_factor() { return 1; }
    void draw_cached_pixmap(const ItemRc&, CachedPixmapSource) {}
    void draw_string(std::string_view, const FontRequest&, Color) {}
    void draw_image_direct(const Image&) {}
    ItemFilterResult filter_item(const ItemRc& item, WindowAdapter& window_adapter) {
        const LogicalRect geometry = item.geometry();
        const LogicalRect bounds = current_binding_storage::set(
            nullptr, [&] { return bounding_rect(item, geometry, window_adapter); });
        return {geometry, bounds.intersects(current.clip)};
    }
    WindowInner& window() { return window_; }

    State current;
    // Fixed, so that drawing a frame allocates nothing of its own.
    std::array<State, 16> stack{};
    std::size_t depth = 0;

private:
    WindowInner& window_;
    std::vector<std::string>& journal_;
};

// The items of the component below node index (-1: the root), each inside a saved state: the
// filter decides, the state moves to the item's origin, the item renders when it must be drawn
// or clips its children or is an opacity, and its children follow unless it answered otherwise.
inline void walk_item_children(const ItemTreeRc& component, std::intptr_t index,
                               ItemRendererRef renderer, WindowAdapter& window_adapter) {
    auto visit = [&](const ItemTreeRc& owner, std::uint32_t node, ItemRef item) {
        const ItemRendererVTable& r = *renderer.vtable();
        const ItemRc item_rc(owner, node);
        r.save_state(renderer);
        const ItemFilterResult filter = r.filter_item(renderer, item_rc, window_adapter);
        r.translate(renderer, filter.geometry.origin.to_vector());
        const bool affects_children =
            item.vtable()->clips_children(item) || item.downcast_pin<Opacity>() != nullptr;
        bool children = true;
        if (filter.must_draw || affects_children) {
            children = item.vtable()->render(item, renderer, item_rc, filter.geometry.size) ==
                       RenderingResult::ContinueRenderingChildren;
        }
        if (children) {
            walk_item_children(owner, node, renderer, window_adapter);
        }
        r.restore_state(renderer);
        return VisitChildrenResult::CONTINUE;
    };
    FnItemVisitor<decltype(visit)> visitor(visit);
    component.vtable()->visit_children_item(component.borrow(), index, TraversalOrder::Forward,
                                            visitor.as_ref());
}

inline void walk_component_items(const ItemTreeRc& component, ItemRendererRef renderer,
                                 LogicalPoint origin, WindowAdapter& window_adapter) {
    renderer.vtable()->save_state(renderer);
    renderer.vtable()->translate(renderer, origin.to_vector());
    walk_item_children(component, -1, renderer, window_adapter);
    renderer.vtable()->restore_state(renderer);
}

struct RecordingSceneDrawing {
    // What the frames drew, in order, and the region of the last frame.
    static inline std::vector<std::string> journal;
    static inline PhysicalRegion last_region;

    static void with_scene_builder(const FrameGeometry& frame, TargetPixelSlice buffer,
                                   const PhysicalRegion& region, Rgb565Pixel background,
                                   WindowInner& window, SceneDrawing::DrawFn draw, void* context) {
        last_region = region;
        RenderToBuffer(buffer, region).fill_region(background);
        RecordingSceneBuilder builder(window, frame.logical_window_size(), journal);
        draw(context, builder.as_ref());
    }

    static constexpr SceneDrawing drawing{&with_scene_builder, &walk_component_items};

    // The journal since the last call.
    static std::vector<std::string> take() { return std::exchange(journal, {}); }
};

} // namespace korva::testing
