// ItemRenderer: the interface through which items draw themselves. The renderer walks the item
// tree and calls each item's render entry, which calls back into the renderer with what the
// item is (a rectangle, an image, a text, a clip, ...); the renderer then reads the item's
// properties through the small accessor tables below while it draws. The state operations
// (clip, offset, opacity) nest with save_state and restore_state.
//
// Drawing operations receive the item, the item's handle and its size; the ones named visit_
// answer whether the item's children are to be rendered.
#pragma once

#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/color.h"
#include "core/graphics/image.h"
#include "core/graphics/image_fit.h"
#include "core/graphics/shared_pixel_buffer.h"
#include "core/rendering/font_request.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/render_text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

class ItemRc;
class WindowAdapter;
class WindowInner;
struct BoxShadow;
struct Clip;
struct Layer;
struct Opacity;
struct TextInput;

enum class RenderingResult : std::uint8_t {
    ContinueRenderingChildren = 0,
    ContinueRenderingWithoutChildren = 1,
};

// A filled rectangle: the rectangle item, and a window item drawn as one.
struct RenderRectangleVTable {
    using Self = VRef<RenderRectangleVTable>;

    Brush (*background)(Self self);

    // T has a `background` brush property.
    template <typename T>
    static constexpr RenderRectangleVTable make() {
        return RenderRectangleVTable{
            [](Self self) { return static_cast<const T*>(self.as_ptr())->background.get(); },
        };
    }
};
using RenderRectangleRef = VRef<RenderRectangleVTable>;

// A rectangle with a border and rounded corners.
struct RenderBorderRectangleVTable {
    using Self = VRef<RenderBorderRectangleVTable>;

    Brush (*background)(Self self);
    LogicalLength (*border_width)(Self self);
    LogicalBorderRadius (*border_radius)(Self self);
    Brush (*border_color)(Self self);

    // T has the background, border_width and border_color properties and
    // logical_border_radius().
    template <typename T>
    static constexpr RenderBorderRectangleVTable make() {
        return RenderBorderRectangleVTable{
            [](Self self) { return item<T>(self).background.get(); },
            [](Self self) { return item<T>(self).border_width.get(); },
            [](Self self) { return item<T>(self).logical_border_radius(); },
            [](Self self) { return item<T>(self).border_color.get(); },
        };
    }

private:
    template <typename T>
    static const T& item(Self self) {
        return *static_cast<const T*>(self.as_ptr());
    }
};
using RenderBorderRectangleRef = VRef<RenderBorderRectangleVTable>;

// An image fitted into the item.
struct RenderImageVTable {
    using Self = VRef<RenderImageVTable>;

    Image (*source)(Self self);
    // The size the image is fitted into.
    LogicalSize (*target_size)(Self self);
    ImageFit (*image_fit)(Self self);
    ImageRendering (*rendering)(Self self);
    Brush (*colorize)(Self self);
    ImageAlignment2D (*alignment)(Self self);
    ImageTiling2D (*tiling)(Self self);
    // The part of the source to draw, in image pixels; none for the whole image.
    std::optional<PhysicalRectI32> (*source_clip)(Self self);

    // T has the source, width, height, image_fit, image_rendering and colorize properties; it
    // is drawn centred, untiled and from its whole source.
    template <typename T>
    static constexpr RenderImageVTable make() {
        return RenderImageVTable{
            [](Self self) { return item<T>(self).source.get(); },
            [](Self self) {
                const T& image = item<T>(self);
                return LogicalSize::from_lengths(image.width.get(), image.height.get());
            },
            [](Self self) { return item<T>(self).image_fit.get(); },
            [](Self self) { return item<T>(self).image_rendering.get(); },
            [](Self self) { return item<T>(self).colorize.get(); },
            [](Self) { return ImageAlignment2D{}; },
            [](Self) { return ImageTiling2D{}; },
            [](Self) { return std::optional<PhysicalRectI32>{}; },
        };
    }

private:
    template <typename T>
    static const T& item(Self self) {
        return *static_cast<const T*>(self.as_ptr());
    }
};
using RenderImageRef = VRef<RenderImageVTable>;

// What filter_item decides for an item.
struct ItemFilterResult {
    // The item's geometry relative to its parent.
    LogicalRect geometry;
    // Whether the item itself must be drawn (its children are decided on their own).
    bool must_draw = false;
};

// Produces the pixels of a cached pixmap when the renderer needs them; none draws nothing.
struct CachedPixmapSource {
    std::optional<SharedPixelBuffer<Rgba8Pixel>> (*produce)(void* context);
    void* context;
};

struct ItemRendererVTable {
    using Self = VRefMut<ItemRendererVTable>;

    // 1-7: drawing.
    void (*draw_rectangle)(Self self, RenderRectangleRef item, const ItemRc& self_rc,
                           LogicalSize size);
    void (*draw_border_rectangle)(Self self, RenderBorderRectangleRef item, const ItemRc& self_rc,
                                  LogicalSize size);
    void (*draw_window_background)(Self self, RenderRectangleRef item, const ItemRc& self_rc,
                                   LogicalSize size);
    void (*draw_image)(Self self, RenderImageRef item, const ItemRc& self_rc, LogicalSize size);
    void (*draw_text)(Self self, RenderTextRef item, const ItemRc& self_rc, LogicalSize size);
    void (*draw_text_input)(Self self, const TextInput& item, const ItemRc& self_rc,
                            LogicalSize size);
    void (*draw_box_shadow)(Self self, const BoxShadow& item, const ItemRc& self_rc,
                            LogicalSize size);
    // 8-10: items that change how their children are drawn.
    RenderingResult (*visit_opacity)(Self self, const Opacity& item, const ItemRc& self_rc,
                                     LogicalSize size);
    RenderingResult (*visit_layer)(Self self, const Layer& item, const ItemRc& self_rc,
                                   LogicalSize size);
    RenderingResult (*visit_clip)(Self self, const Clip& item, const ItemRc& self_rc,
                                  LogicalSize size);
    // 11-20: the state. combine_clip answers whether the clip is still non-empty.
    bool (*combine_clip)(Self self, LogicalRect rect, LogicalBorderRadius radius,
                         LogicalLength border_width);
    LogicalRect (*get_current_clip)(Self self);
    void (*translate)(Self self, LogicalVector distance);
    LogicalTransform (*current_transform)(Self self);
    void (*rotate)(Self self, float angle_in_degrees);
    void (*scale)(Self self, float x_factor, float y_factor);
    void (*apply_opacity)(Self self, float opacity);
    bool (*global_alpha_transparent)(Self self);
    void (*save_state)(Self self);
    void (*restore_state)(Self self);
    // 21-27.
    float (*scale_factor)(Self self);
    void (*draw_cached_pixmap)(Self self, const ItemRc& item, CachedPixmapSource source);
    void (*draw_string)(Self self, std::string_view text, const FontRequest& font, Color color);
    void (*draw_image_direct)(Self self, const Image& image);
    ItemFilterResult (*filter_item)(Self self, const ItemRc& item, WindowAdapter& window_adapter);
    WindowInner& (*window)(Self self);
    // The concrete renderer behind the table.
    void* (*as_any)(Self self);

    // T implements every operation as a member function of the same name.
    template <typename T>
    static constexpr ItemRendererVTable make() {
        return ItemRendererVTable{
            [](Self s, RenderRectangleRef i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_rectangle(i, rc, z);
            },
            [](Self s, RenderBorderRectangleRef i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_border_rectangle(i, rc, z);
            },
            [](Self s, RenderRectangleRef i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_window_background(i, rc, z);
            },
            [](Self s, RenderImageRef i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_image(i, rc, z);
            },
            [](Self s, RenderTextRef i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_text(i, rc, z);
            },
            [](Self s, const TextInput& i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_text_input(i, rc, z);
            },
            [](Self s, const BoxShadow& i, const ItemRc& rc, LogicalSize z) {
                r<T>(s).draw_box_shadow(i, rc, z);
            },
            [](Self s, const Opacity& i, const ItemRc& rc, LogicalSize z) {
                return r<T>(s).visit_opacity(i, rc, z);
            },
            [](Self s, const Layer& i, const ItemRc& rc, LogicalSize z) {
                return r<T>(s).visit_layer(i, rc, z);
            },
            [](Self s, const Clip& i, const ItemRc& rc, LogicalSize z) {
                return r<T>(s).visit_clip(i, rc, z);
            },
            [](Self s, LogicalRect rect, LogicalBorderRadius radius, LogicalLength border_width) {
                return r<T>(s).combine_clip(rect, radius, border_width);
            },
            [](Self s) { return r<T>(s).get_current_clip(); },
            [](Self s, LogicalVector distance) { r<T>(s).translate(distance); },
            [](Self s) { return r<T>(s).current_transform(); },
            [](Self s, float angle) { r<T>(s).rotate(angle); },
            [](Self s, float x, float y) { r<T>(s).scale(x, y); },
            [](Self s, float opacity) { r<T>(s).apply_opacity(opacity); },
            [](Self s) { return r<T>(s).global_alpha_transparent(); },
            [](Self s) { r<T>(s).save_state(); },
            [](Self s) { r<T>(s).restore_state(); },
            [](Self s) { return r<T>(s).scale_factor(); },
            [](Self s, const ItemRc& item, CachedPixmapSource source) {
                r<T>(s).draw_cached_pixmap(item, source);
            },
            [](Self s, std::string_view text, const FontRequest& font, Color color) {
                r<T>(s).draw_string(text, font, color);
            },
            [](Self s, const Image& image) { r<T>(s).draw_image_direct(image); },
            [](Self s, const ItemRc& item, WindowAdapter& window_adapter) {
                return r<T>(s).filter_item(item, window_adapter);
            },
            [](Self s) -> WindowInner& { return r<T>(s).window(); },
            [](Self s) -> void* { return &r<T>(s); },
        };
    }

private:
    template <typename T>
    static T& r(Self self) {
        return *static_cast<T*>(self.as_ptr());
    }
};

using ItemRendererRef = VRefMut<ItemRendererVTable>;

} // namespace korva
