// PushButton: the panel's image button, a sub-component. A stretched button picture behind a
// white caption, a touch area over the button that invokes `clicked`, and an icon before the
// caption that is shown only while the button's `icon` has a size (no button of this panel
// sets one). The icon and the caption are the cells of a horizontal box layout over the
// button's width (spacing 10, no padding), whose cache is `layout_cache`. Its user sets `text`,
// `width` and the root's place, and handles `clicked`; the button is 66 high.
//
//   local node  item        x, y, width, height            values
//   0           Empty       (the user's), width, 66
//   1           ImageItem   -3, 0, width + 8, 66           embedded image 11
//   2           SimpleText  cache[2], 0, cache[3], 66      white, 18 px, centred both ways
//   3           dynamic     cache[0], 24.5, 17, 17         PushButtonIcon, while icon has a size
//   4           TouchArea   0, 0, width, 66                enabled; clicked invokes `clicked`
#pragma once

#include "core/base/shared_string.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/image.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

// The icon of a push button, a conditional component: one 17 x 17 image fitted inside.
struct PushButtonIcon {
    static constexpr float SIZE = 17;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    ImageItem image;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(PushButtonIcon, image)}; }

    void setup(const VRc<ItemTreeVTable, PushButtonIcon>& self);
    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const;

    Image button_icon() const;
};

struct PushButton {
    enum Node : std::uint32_t { ROOT = 0, BACKGROUND = 1, CAPTION = 2, ICON = 3, TOUCH_AREA = 4 };
    static constexpr float HEIGHT = 66;
    static constexpr float SPACING = 10;

    // First, so that the icon finds the button from the root item it stands under.
    Empty root;
    ImageItem background;
    SimpleText caption;
    Conditional<PushButtonIcon> icon_instance;
    TouchArea touch_area;

    Property<SharedString> text;
    Property<Image> icon;
    Property<LogicalLength> width;
    Callback<> clicked;
    Property<SharedVector<float>> layout_cache;

    SubComponentLink<PushButton> link;

    void init(const VRcMapped<ItemTreeVTable, PushButton>& self_rc, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the button's children; none for other nodes.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const;

    // The button whose root item this is.
    static const PushButton& of_root(const Empty& root);

    // Bindings and handlers.
    SharedString caption_text() const;
    bool shows_icon() const;
    SharedVector<float> solve_layout() const;
    void touch_area_clicked();

private:
    BoxLayoutCells cells() const;
};

} // namespace korva
