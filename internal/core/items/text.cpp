/*
 * Turns the renderer's text measurements into layout constraints and settles which font a text
 * asks for. Both text items pass themselves as a RenderTextRef to text_layout_info, so they share
 * one set of rules. The horizontal answer does not look at the width the item has, while the
 * vertical one does once the text wraps: a wrapped text's height follows from its width. Font
 * values left unset on an item come from the nearest window item.
 */
#include "core/items/text.h"

#include "core/item_tree/item_rc.h"
#include "core/items/window_item.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"

#include <cmath>

namespace korva {
namespace {

constexpr char32_t ELLIPSIS = U'\u2026';

// Rounds up rather than to the nearest, so the cell is not smaller than the text: 41.2 becomes 42,
// where 41 would cut it off or force another wrap.
float round_up(float length) {
    return std::ceil(length);
}

LogicalSize text_size(WindowAdapter& window_adapter, RenderTextRef text, const ItemRc& self_rc,
                      std::optional<LogicalLength> max_width, TextWrap wrap) {
    const RendererRef renderer = window_adapter.renderer();
    return renderer.vtable()->text_size(renderer, text, self_rc, max_width, wrap);
}

LayoutInfo horizontal_text_layout_info(RenderTextRef text, WindowAdapter& window_adapter,
                                       const ItemRc& self_rc) {
    const TextWrap wrap = text.vtable()->wrap(text);
    const TextOverflow overflow = text.vtable()->overflow(text);
    const RendererRef renderer = window_adapter.renderer();
    // Here the renderer can give the minimum and preferred widths in one answer. If it gives none,
    // the measurement below is used and the minimum becomes 0.
    if (wrap == TextWrap::WordWrap && overflow == TextOverflow::Clip) {
        if (std::optional<TextContentWidths> widths =
                renderer.vtable()->text_content_widths(renderer, text, self_rc)) {
            return LayoutInfo{.min = round_up(widths->min.get()),
                              .preferred = round_up(widths->preferred.get()),
                              .stretch = 0};
        }
    }
    // Measured without wrapping even for a text that wraps, since the preferred width is the one
    // at which it needs no extra lines.
    const float unwrapped =
        text_size(window_adapter, text, self_rc, std::nullopt, TextWrap::NoWrap).width;
    float min = 0;
    switch (overflow) {
    case TextOverflow::Elide: {
        const float ellipsis =
            renderer.vtable()->char_size(renderer, text, self_rc, ELLIPSIS).width;
        // An elided text can shrink to its ellipsis, but a shorter text needs no more than itself:
        // with an ellipsis of 9, a width of 120 gives 9 and a width of 6 gives 6.
        min = std::fmin(unwrapped, ellipsis);
        break;
    }
    case TextOverflow::Clip:
        // A text that cannot wrap keeps its full width as minimum; one that can may be squeezed to
        // 0.
        min = wrap == TextWrap::NoWrap ? unwrapped : 0;
        break;
    }
    return LayoutInfo{.min = round_up(min), .preferred = round_up(unwrapped), .stretch = 0};
}

LayoutInfo vertical_text_layout_info(RenderTextRef text, const Property<LogicalLength>& width,
                                     LogicalLength cross_axis_constraint,
                                     WindowAdapter& window_adapter, const ItemRc& self_rc) {
    const TextWrap wrap = text.vtable()->wrap(text);
    std::optional<LogicalLength> max_width;
    if (wrap != TextWrap::NoWrap) {
        // A negative constraint means the layout gave no width, so the item's own is read. An
        // unwrapped text skips this, and its height does not depend on the width property.
        max_width = cross_axis_constraint.get() >= 0 ? cross_axis_constraint : width.get();
    }
    const float height = round_up(text_size(window_adapter, text, self_rc, max_width, wrap).height);
    return LayoutInfo{.min = height, .preferred = height, .stretch = 0};
}

} // namespace

LayoutInfo text_layout_info(RenderTextRef text, const Property<LogicalLength>& width,
                            Orientation orientation, LogicalLength cross_axis_constraint,
                            WindowAdapter& window_adapter, const ItemRc& self_rc) {
    switch (orientation) {
    case Orientation::Horizontal:
        return horizontal_text_layout_info(text, window_adapter, self_rc);
    case Orientation::Vertical:
        return vertical_text_layout_info(text, width, cross_axis_constraint, window_adapter,
                                         self_rc);
    }
    return LayoutInfo{};
}

// An empty family, a weight of 0 and a size of 0 each count as unset and fall back separately.
// Weight 700 with size 0, in a window whose font size is 14, gives 700 and 14.
FontRequest resolve_font_request(const ItemRc& self_rc, const SharedString& family,
                                 std::int32_t weight, LogicalLength size) {
    FontRequest request;
    const std::optional<ItemRc> window_rc = nearest_window_item(self_rc);
    // The pointer is borrowed from window_rc, which has to stay in scope for as long as window is
    // used.
    const WindowItem* window = window_rc ? window_rc->borrow().downcast_pin<WindowItem>() : nullptr;
    if (!family.is_empty()) {
        request.family = family;
    } else if (window != nullptr) {
        request.family = window->font_family(*window_rc);
    }
    if (weight != 0) {
        request.weight = weight;
    } else if (window != nullptr) {
        request.weight = window->font_weight(*window_rc);
    }
    if (size.get() != 0) {
        request.pixel_size = size;
    } else if (window != nullptr) {
        request.pixel_size = window->font_size(*window_rc);
    } else {
        // Only the size has a fallback without a window item; family and weight then keep the
        // defaults of FontRequest.
        request.pixel_size = renderer_default_font_size(self_rc);
    }
    return request;
}

FontRequest SimpleText::font_request(const ItemRc& self_rc) const {
    // This item has no family property, so the family is left for the window item to supply.
    return resolve_font_request(self_rc, SharedString(), font_weight.get(), font_size.get());
}

LayoutInfo SimpleText::layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                                   WindowAdapter& window_adapter, const ItemRc& self_rc) const {
    return text_layout_info(RenderTextRef::of(*this), width, orientation, cross_axis_constraint,
                            window_adapter, self_rc);
}

FontRequest ComplexText::font_request(const ItemRc& self_rc) const {
    FontRequest request =
        resolve_font_request(self_rc, font_family.get(), font_weight.get(), font_size.get());
    request.letter_spacing = letter_spacing.get();
    // A factor of 0 or below leaves the request's default line height in place.
    if (const float factor = line_height_factor.get(); factor > 0) {
        request.line_height_factor = factor;
    }
    request.italic = font_italic.get();
    return request;
}

LayoutInfo ComplexText::layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                                    WindowAdapter& window_adapter, const ItemRc& self_rc) const {
    return text_layout_info(RenderTextRef::of(*this), width, orientation, cross_axis_constraint,
                            window_adapter, self_rc);
}

} // namespace korva
