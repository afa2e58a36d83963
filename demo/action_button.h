// ActionButton: one of the home page's large action tiles, a repeated component over the home
// page's actions. The tile's picture, 104 pixels wide at its aspect ratio, with the caption in
// white centred on it at y 50; a tap anywhere on the tile opens the action's sub-page.
//
//   node  item        x, y, width, height               values
//   0     ImageItem   0, column layout, 104, its height the row's picture, fit contain
//   1     SimpleText  (104 - w) / 2, 50, natural w, h   the row's caption, white, size 14.4
//   2     TouchArea   0, 0, 104, the picture's height   enabled; clicked opens the sub-page
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/graphics/image.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/items/image_item.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_cache.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

// A row of the home page's actions: the sub-page the action opens, its picture and caption.
struct PageAction {
    described::SubPage page = described::SubPage::None;
    Image image;
    SharedString caption;

    friend bool operator==(const PageAction&, const PageAction&) = default;
};

struct ActionButton {
    enum Node : std::uint32_t { IMAGE = 0, CAPTION = 1, TOUCH_AREA = 2 };

    static constexpr float WIDTH = 104;
    static constexpr float CAPTION_Y = 50;
    static constexpr float CAPTION_FONT_SIZE = 14.4f;
    static constexpr Color CAPTION_COLOR = Color::from_argb_encoded(0xffffffff);

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<PageAction> repeated;

    ImageItem image;
    SimpleText caption;
    TouchArea touch_area;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), // 0 picture
        ItemTreeNode::item_node(0, 3, 0, 1), // 1 caption
        ItemTreeNode::item_node(0, 3, 0, 2), // 2 touch area
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(ActionButton, image), KORVA_ITEM(ActionButton, caption),
                          KORVA_ITEM(ActionButton, touch_area)};
    }

    void setup(const VRc<ItemTreeVTable, ActionButton>& self);

    LogicalRect item_geometry(std::uint32_t node) const;
    // 104 wide; as high as the picture at that width.
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings and handlers.
    Image picture() const { return repeated.model_data.get().image; }
    SharedString caption_text() const { return repeated.model_data.get().caption; }
    LogicalLength caption_width() const;
    LogicalLength caption_height() const;
    LogicalLength image_height() const;
    void clicked();

private:
    LayoutCell column_cell() const;
};

} // namespace korva
