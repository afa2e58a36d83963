// TextInput: an editable text with a cursor and a selection. The device has no keyboard; the
// item holds its values, is drawn by the renderer's text-input path and answers the default
// input, focus and key results.
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/item_renderer.h"

#include <cstdint>

namespace korva {

struct TextInput {
    Property<SharedString> text;
    Property<SharedString> font_family;
    Property<LogicalLength> font_size;
    Property<std::int32_t> font_weight;
    Property<bool> font_italic;
    Property<Brush> color;
    Property<Color> selection_foreground_color;
    Property<Color> selection_background_color;
    Property<TextHorizontalAlignment> horizontal_alignment;
    Property<TextVerticalAlignment> vertical_alignment;
    Property<TextWrap> wrap;
    Property<LogicalLength> letter_spacing;
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    // Byte offsets into text.
    Property<std::int32_t> cursor_position;
    Property<std::int32_t> anchor_position;
    Property<LogicalLength> text_cursor_width;
    Property<bool> cursor_visible;
    Property<bool> has_focus;
    Property<bool> enabled;
    Property<bool> single_line;
    Property<bool> read_only;
    Callback<> accepted;
    Callback<> edited;
    CachedRenderingData cached_rendering_data;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_text_input(renderer, *this, self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
