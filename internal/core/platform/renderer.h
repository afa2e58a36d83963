// The renderer interface: what the window and the items ask of the renderer that a window
// adapter hands out (WindowAdapter::renderer). One table in a fixed slot order; the renderer
// type supplies the operations it has as member functions, and make() fills the slots it leaves
// out with neutral answers (no text measured, nothing kept, no transformations).
//
// It sits beside the window adapter rather than with the window because the item layers call
// it too: text items measure their text with it, item geometry asks whether transformations
// apply, and the item tree has it free what it kept for a destroyed component.
#pragma once

#include "core/base/boxed_fn.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/geometry/window_geometry.h"
#include "core/platform/platform.h"
#include "core/rendering/dirty_region.h"
#include "core/rendering/font_request.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/render_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva {

// Declarations are enough, since the table mentions these types only by reference or as arguments
// of handle types.
class ItemRc;
class WindowAdapter;
struct BitmapFont;
struct ItemTreeVTable;
struct ItemVTable;
struct TextInput;

// The narrowest a text can be (its widest unbreakable fragment) and its width without
// wrapping.
struct TextContentWidths {
    // For a text such as "to wrap here" that breaks at spaces, preferred covers the whole line,
    // while min covers only the widest of the three words.
    LogicalLength min;
    LogicalLength preferred;

    friend constexpr bool operator==(TextContentWidths, TextContentWidths) = default;
};

// A renderer that supplies no font_metrics yields a default-constructed value here, so callers
// cannot tell it from a font whose metrics really are zero.
struct FontMetrics {
    LogicalLength ascent;
    LogicalLength descent;
    LogicalLength x_height;
    LogicalLength cap_height;

    friend constexpr bool operator==(FontMetrics, FontMetrics) = default;
};

// The moments a rendering notifier would be told about.
enum class RenderingState : std::uint8_t {
    RenderingSetup = 0,
    BeforeRendering = 1,
    AfterRendering = 2,
    RenderingTeardown = 3,
};
using RenderingNotifier = BoxedFn<void(RenderingState)>;

// make() itself produces only Unsupported, for a renderer without the operation. AlreadySet can
// come only from a renderer that has it.
enum class SetRenderingNotifierError : std::uint8_t {
    Unsupported = 0,
    AlreadySet = 1,
};

// Each slot takes Self by value, a reference that pairs the renderer object with its table. Unlike
// PlatformVTable there is no destroy, size or align entry, so the table offers no way to free a
// renderer; whoever owns the object has to do that.
struct RendererVTable {
    using Self = VRefMut<RendererVTable>;

    // 1 to 7: text measurement, in the text's resolved font. max_width none: unbounded.
    LogicalSize (*text_size)(Self self, RenderTextRef text, const ItemRc& text_rc,
                             std::optional<LogicalLength> max_width, TextWrap wrap);
    // None when the renderer cannot tell.
    std::optional<TextContentWidths> (*text_content_widths)(Self self, RenderTextRef text,
                                                            const ItemRc& text_rc);
    LogicalSize (*char_size)(Self self, RenderTextRef text, const ItemRc& text_rc,
                             char32_t character);
    FontMetrics (*font_metrics)(Self self, const FontRequest& font);
    LogicalLength (*text_line_height)(Self self, const FontRequest& font);
    // This slot and the next work in opposite directions: from a point to a byte offset in the
    // text, and from a byte offset to the rectangle of the cursor. Offsets count bytes, not
    // characters.
    std::size_t (*text_input_byte_offset_for_position)(Self self, const TextInput& input,
                                                       const ItemRc& input_rc, LogicalPoint pos);
    LogicalRect (*text_input_cursor_rect_for_byte_offset)(Self self, const TextInput& input,
                                                          const ItemRc& input_rc,
                                                          std::size_t byte_offset);
    // 8: a component is being destroyed: drop what is kept for it and its items (base is the
    // component's address, items its item array).
    Result<Ok, PlatformError> (*free_graphics_resources)(
        Self self, VRef<ItemTreeVTable> component, const void* base,
        std::span<const VOffset<ItemVTable>> items);
    // 9: draws the region again in the next frame, whatever else changed.
    void (*mark_dirty_region)(Self self, const DirtyRegion& region);
    // 10
    void (*register_bitmap_font)(Self self, const BitmapFont& font);
    // 11
    Result<Ok, SetRenderingNotifierError> (*set_rendering_notifier)(Self self,
                                                                    RenderingNotifier notifier);
    // 12 to 14: the adapter the renderer draws for.
    void (*set_window_adapter)(Self self, const Rc<WindowAdapter>& adapter);
    // The result is an owning handle, so the adapter stays alive at least as long as the caller
    // keeps it.
    std::optional<Rc<WindowAdapter>> (*window_adapter)(Self self);
    std::optional<ScaleFactor> (*scale_factor)(Self self);
    // 15: the window's new size in physical pixels.
    Result<Ok, PlatformError> (*resize)(Self self, PhysicalSize size);
    // 16: whether children transforms (rotation, scale) are applied; translations always are.
    bool (*supports_transformations)(Self self);
    // 17: the font size of texts that neither they nor their windows size.
    std::optional<LogicalLength> (*default_font_size)(Self self);

    template <typename T>
    static constexpr RendererVTable make();
};

// Slots are numbered from 1 and no header precedes them, so slot n sits n - 1 words in:
// free_graphics_resources is slot 8 and lies at word 7. Inserting a slot shifts the later ones and
// trips these checks.
static_assert(offsetof(RendererVTable, text_size) == 0);
static_assert(offsetof(RendererVTable, free_graphics_resources) == 7 * sizeof(void*));
static_assert(offsetof(RendererVTable, set_window_adapter) == 11 * sizeof(void*));
static_assert(offsetof(RendererVTable, supports_transformations) == 15 * sizeof(void*));
// One word for each of the 17 slots. A new slot has to raise this number and also needs its two
// branches in make().
static_assert(sizeof(RendererVTable) == 17 * sizeof(void*));

using RendererRef = VRefMut<RendererVTable>;

namespace detail {

// The address in self carries no type, so the cast is right only when self was formed with the
// table made for this T.
template <typename T>
T& renderer_of(RendererRef self) {
    return *static_cast<T*>(self.as_ptr());
}

} // namespace detail

// Each slot is settled at compile time: when T accepts the probe's arguments, a captureless lambda
// forwards to the member, otherwise a second lambda gives the neutral answer. A member whose
// parameters do not fit is treated like a missing one, without a compile error. The definition
// stands outside the struct because a table can be built only once its type is complete.
template <typename T>
constexpr RendererVTable RendererVTable::make() {
    using detail::renderer_of;
    // The slots start out null, and both branches of each test below must assign theirs, or a call
    // through the table would go to a null pointer.
    RendererVTable table{};
    if constexpr (requires(T & r, RenderTextRef t, const ItemRc& i) {
                      // The width is passed as an optional, so a text_size that takes a plain
                      // LogicalLength is not found, and every text then measures as a default
                      // size.
                      r.text_size(t, i, std::optional<LogicalLength>(), TextWrap());
                  }) {
        table.text_size = [](Self self, RenderTextRef text, const ItemRc& text_rc,
                             std::optional<LogicalLength> max_width, TextWrap wrap) {
            return renderer_of<T>(self).text_size(text, text_rc, max_width, wrap);
        };
    } else {
        table.text_size = [](Self, RenderTextRef, const ItemRc&, std::optional<LogicalLength>,
                             TextWrap) { return LogicalSize{}; };
    }
    if constexpr (requires(T & r, RenderTextRef t, const ItemRc& i) {
                      r.text_content_widths(t, i);
                  }) {
        table.text_content_widths = [](Self self, RenderTextRef text, const ItemRc& text_rc) {
            return renderer_of<T>(self).text_content_widths(text, text_rc);
        };
    } else {
        // None keeps "cannot tell" apart from a text whose widths really are zero.
        table.text_content_widths = [](Self, RenderTextRef, const ItemRc&) {
            return std::optional<TextContentWidths>{};
        };
    }
    // The character in the probe only provides an argument of type char32_t; its value plays no
    // part.
    if constexpr (requires(T & r, RenderTextRef t, const ItemRc& i) { r.char_size(t, i, U'x'); }) {
        table.char_size = [](Self self, RenderTextRef text, const ItemRc& text_rc,
                             char32_t character) {
            return renderer_of<T>(self).char_size(text, text_rc, character);
        };
    } else {
        table.char_size = [](Self, RenderTextRef, const ItemRc&, char32_t) {
            return LogicalSize{};
        };
    }
    if constexpr (requires(T & r, const FontRequest& f) { r.font_metrics(f); }) {
        table.font_metrics = [](Self self, const FontRequest& font) {
            return renderer_of<T>(self).font_metrics(font);
        };
    } else {
        table.font_metrics = [](Self, const FontRequest&) { return FontMetrics{}; };
    }
    if constexpr (requires(T & r, const FontRequest& f) { r.text_line_height(f); }) {
        table.text_line_height = [](Self self, const FontRequest& font) {
            return renderer_of<T>(self).text_line_height(font);
        };
    } else {
        // Callers that divide by the line height have to be ready for this default length.
        table.text_line_height = [](Self, const FontRequest&) { return LogicalLength{}; };
    }
    if constexpr (requires(T & r, const TextInput& t, const ItemRc& i) {
                      r.text_input_byte_offset_for_position(t, i, LogicalPoint());
                  }) {
        table.text_input_byte_offset_for_position = [](Self self, const TextInput& input,
                                                       const ItemRc& input_rc, LogicalPoint pos) {
            return renderer_of<T>(self).text_input_byte_offset_for_position(input, input_rc, pos);
        };
    } else {
        // Offset 0 is the start of the text and so a valid position even when the text is empty;
        // the point asked about is ignored.
        table.text_input_byte_offset_for_position = [](Self, const TextInput&, const ItemRc&,
                                                       LogicalPoint) { return std::size_t{0}; };
    }
    if constexpr (requires(T & r, const TextInput& t, const ItemRc& i) {
                      r.text_input_cursor_rect_for_byte_offset(t, i, std::size_t());
                  }) {
        table.text_input_cursor_rect_for_byte_offset =
            [](Self self, const TextInput& input, const ItemRc& input_rc, std::size_t offset) {
                return renderer_of<T>(self).text_input_cursor_rect_for_byte_offset(input, input_rc,
                                                                                   offset);
            };
    } else {
        table.text_input_cursor_rect_for_byte_offset = [](Self, const TextInput&, const ItemRc&,
                                                          std::size_t) { return LogicalRect{}; };
    }
    if constexpr (requires(T & r, VRef<ItemTreeVTable> c,
                           std::span<const VOffset<ItemVTable>> items) {
                      // The probe's nullptr would fit any pointer parameter, but the forwarding
                      // call passes a const void*. A member that takes another pointer type is
                      // therefore found here and then fails to compile below.
                      r.free_graphics_resources(c, nullptr, items);
                  }) {
        table.free_graphics_resources = [](Self self, VRef<ItemTreeVTable> component,
                                           const void* base,
                                           std::span<const VOffset<ItemVTable>> items) {
            return renderer_of<T>(self).free_graphics_resources(component, base, items);
        };
    } else {
        table.free_graphics_resources = [](Self, VRef<ItemTreeVTable>, const void*,
                                           std::span<const VOffset<ItemVTable>>) {
            // A renderer that keeps nothing for a component has nothing to free, so this is a
            // plain success and not an error.
            return Result<Ok, PlatformError>();
        };
    }
    if constexpr (requires(T & r, const DirtyRegion& d) { r.mark_dirty_region(d); }) {
        table.mark_dirty_region = [](Self self, const DirtyRegion& region) {
            renderer_of<T>(self).mark_dirty_region(region);
        };
    } else {
        // The request is dropped without a sign to the caller, so a renderer that redraws only
        // parts of the window has to define this member.
        table.mark_dirty_region = [](Self, const DirtyRegion&) {};
    }
    if constexpr (requires(T & r, const BitmapFont& f) { r.register_bitmap_font(f); }) {
        table.register_bitmap_font = [](Self self, const BitmapFont& font) {
            renderer_of<T>(self).register_bitmap_font(font);
        };
    } else {
        table.register_bitmap_font = [](Self, const BitmapFont&) {};
    }
    if constexpr (requires(T & r, RenderingNotifier n) {
                      r.set_rendering_notifier(std::move(n));
                  }) {
        table.set_rendering_notifier = [](Self self, RenderingNotifier notifier) {
            // The notifier is moved on at each step, so the callable passes from the caller to the
            // renderer without a copy.
            return renderer_of<T>(self).set_rendering_notifier(std::move(notifier));
        };
    } else {
        // The notifier given is destroyed when the call ends, and the error tells the caller that
        // it will not be called. The full Result type is written out because the lambda's return
        // type must equal the slot's; a bare Err would deduce another type.
        table.set_rendering_notifier = [](Self, RenderingNotifier) {
            return Result<Ok, SetRenderingNotifierError>(
                Err(SetRenderingNotifierError::Unsupported));
        };
    }
    if constexpr (requires(T & r, const Rc<WindowAdapter>& a) { r.set_window_adapter(a); }) {
        table.set_window_adapter = [](Self self, const Rc<WindowAdapter>& adapter) {
            renderer_of<T>(self).set_window_adapter(adapter);
        };
    } else {
        table.set_window_adapter = [](Self, const Rc<WindowAdapter>&) {};
    }
    // Detected apart from set_window_adapter: a renderer that only stores the adapter it is given
    // still answers none here.
    if constexpr (requires(T & r) { r.window_adapter(); }) {
        table.window_adapter = [](Self self) { return renderer_of<T>(self).window_adapter(); };
    } else {
        table.window_adapter = [](Self) { return std::optional<Rc<WindowAdapter>>{}; };
    }
    if constexpr (requires(T & r) { r.scale_factor(); }) {
        table.scale_factor = [](Self self) { return renderer_of<T>(self).scale_factor(); };
    } else {
        // None rather than a factor of 1, so that callers can tell an unknown scale from an
        // unscaled window.
        table.scale_factor = [](Self) { return std::optional<ScaleFactor>{}; };
    }
    if constexpr (requires(T & r) { r.resize(PhysicalSize()); }) {
        table.resize = [](Self self, PhysicalSize size) {
            return renderer_of<T>(self).resize(size);
        };
    } else {
        // Unlike the notifier slot this reports success, so a renderer that keeps nothing
        // dependent on the size can simply leave resize out.
        table.resize = [](Self, PhysicalSize) { return Result<Ok, PlatformError>(); };
    }
    if constexpr (requires(T & r) { r.supports_transformations(); }) {
        table.supports_transformations = [](Self self) {
            return renderer_of<T>(self).supports_transformations();
        };
    } else {
        // A renderer that does rotate or scale children must define this member. With the default
        // false, item geometry would leave those transforms out, and its results would not match
        // what is drawn.
        table.supports_transformations = [](Self) { return false; };
    }
    if constexpr (requires(T & r) { r.default_font_size(); }) {
        table.default_font_size = [](Self self) {
            return renderer_of<T>(self).default_font_size();
        };
    } else {
        // None leaves the choice of a fallback size to the caller.
        table.default_font_size = [](Self) { return std::optional<LogicalLength>{}; };
    }
    return table;
}

} // namespace korva
