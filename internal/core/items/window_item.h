// WindowItem: the root item of a window or of a popup. It holds the window's size, background,
// title and window-manager wishes, and the font defaults of every text inside it: a text
// without a family, weight or size of its own takes the first one set on the window items
// that enclose it, going outwards.
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/image.h"
#include "core/item_tree/item_vtable.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

#include <cstdint>
#include <optional>

namespace korva {

class ItemRc;

struct WindowItem {
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    Property<LogicalEdges> safe_area_insets;
    Property<LogicalPoint> virtual_keyboard_position;
    Property<LogicalSize> virtual_keyboard_size;
    Property<Brush> background;
    Property<SharedString> title;
    Property<bool> no_frame;
    Property<LogicalLength> resize_border_width;
    Property<bool> always_on_top;
    // Window-manager wishes that the adapters of this system ignore.
    Property<bool> full_screen;
    Property<bool> maximized;
    Property<bool> minimized;
    Property<Image> icon;
    Property<SharedString> default_font_family;
    Property<LogicalLength> default_font_size;
    Property<std::int32_t> default_font_weight;
    CachedRenderingData cached_rendering_data;

    // A window fills what it is given.
    LayoutInfo layout_info(Orientation, LogicalLength, WindowAdapter&, const ItemRc&) const {
        return LayoutInfo{.stretch = 0};
    }

    // A window item inside another item (a popup shown within the window) draws its background
    // like a rectangle; the window's own background is the renderer's.
    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc, LogicalSize size) const;

    // The font defaults from this window item outwards (self_rc is this item): the first
    // non-empty family, the first non-zero weight, and the first size greater than 0, else the
    // renderer's default size.
    std::optional<SharedString> font_family(const ItemRc& self_rc) const;
    std::optional<std::int32_t> font_weight(const ItemRc& self_rc) const;
    std::optional<LogicalLength> font_size(const ItemRc& self_rc) const;
};

// The nearest window item: the item itself if it is one, else its nearest ancestor that is
// one, across popups.
std::optional<ItemRc> nearest_window_item(const ItemRc& item);

// The default font size of the renderer of the item's window; none without a window.
std::optional<LogicalLength> renderer_default_font_size(const ItemRc& item);

} // namespace korva
