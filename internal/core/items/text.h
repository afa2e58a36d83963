// The text items: SimpleText, a text in one font with alignment and a line limit, and
// ComplexText, which adds a family, italics, wrapping, eliding, letter spacing, line height and
// an outline. Both reach the renderer through their text interface (core/render_text.h), which
// also measures them for layout; the font defaults come from the enclosing window items.
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/item_tree/item_vtable.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/font_request.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/item_renderer.h"
#include "core/rendering/render_text.h"

#include <cstdint>

namespace korva {

class ItemRc;

struct SimpleText {
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    Property<SharedString> text;
    Property<LogicalLength> font_size;
    Property<std::int32_t> font_weight;
    Property<Brush> color;
    Property<TextHorizontalAlignment> horizontal_alignment;
    Property<TextVerticalAlignment> vertical_alignment;
    Property<std::int32_t> max_lines;
    CachedRenderingData cached_rendering_data;

    FontRequest font_request(const ItemRc& self_rc) const;

    LayoutInfo layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                           WindowAdapter& window_adapter, const ItemRc& self_rc) const;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_text(renderer, RenderTextRef::of(*this), self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

struct ComplexText {
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    Property<SharedString> text;
    Property<LogicalLength> font_size;
    Property<std::int32_t> font_weight;
    Property<Brush> color;
    Property<TextHorizontalAlignment> horizontal_alignment;
    Property<TextVerticalAlignment> vertical_alignment;
    Property<std::int32_t> max_lines;
    Property<SharedString> font_family;
    Property<bool> font_italic;
    Property<TextWrap> wrap;
    Property<TextOverflow> overflow;
    Property<LogicalLength> letter_spacing;
    // 0: the font's own line height.
    Property<float> line_height_factor;
    Property<Brush> stroke;
    Property<LogicalLength> stroke_width;
    Property<TextStrokeStyle> stroke_style;
    CachedRenderingData cached_rendering_data;

    FontRequest font_request(const ItemRc& self_rc) const;

    LayoutInfo layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                           WindowAdapter& window_adapter, const ItemRc& self_rc) const;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_text(renderer, RenderTextRef::of(*this), self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

// The layout constraints of a text along one axis, measured by the window's renderer. When no
// cross-axis constraint is given, a wrapping text is wrapped to width. Only then is width read:
// a text at its natural size has its width bound to these answers.
LayoutInfo text_layout_info(RenderTextRef text, const Property<LogicalLength>& width,
                            Orientation orientation, LogicalLength cross_axis_constraint,
                            WindowAdapter& window_adapter, const ItemRc& self_rc);

// The font of a text with the given own family (empty: none), weight (0: none) and size (0:
// none), the missing parts taken from the enclosing window items and the platform.
FontRequest resolve_font_request(const ItemRc& self_rc, const SharedString& family,
                                 std::int32_t weight, LogicalLength size);

} // namespace korva
