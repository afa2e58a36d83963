// SettingsPage: the panel's settings, a conditional component of the page switcher. Under the
// page frame ("Settings") a flickable list of three cards: the print quality (a ComboBox over
// "Best", "Medium" and "Draft"), and the "TURBO mode" and "Eco mode" switches. The list is
// 0.9 of the page wide and as high as it prefers: its cards are the cells of a vertical box
// layout (spacing 16, padding 12 at both ends; 108 for the quality card, 74 for each switch),
// whose cache is `list_cache`. The settings live only as long as the page: every visit starts
// with "Best" and both switches off.
//
// The page fills the item that hosts it and takes the globals of its owner.
//
//   node  item                     parent  x, y, width, height
//   0-5   (page frame)
//   6     Flickable                3       0, 0, content area
//   7     Empty                    6       content x and y, 0.9 P, preferred height
//   8     (ComboBox quality)       7       12, cache[0], 0.9 P - 24, 108
//   9     (Switch turbo)           7       12, cache[2], 0.9 P - 24, 74
//   10    (Switch eco)             7       12, cache[4], 0.9 P - 24, 74
//   11-17 the quality card's children, 18-25 the turbo card's, 26-33 the eco card's
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/items/flickable.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/combo_box.h"
#include "demo/page_frame.h"
#include "demo/switch.h"
#include "demo/translation_domain.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

struct SettingsPage {
    enum Node : std::uint32_t { FLICKABLE = 6, LIST = 7, QUALITY = 8, TURBO = 9, ECO = 10 };
    static constexpr float LIST_SPACING = 16;
    static constexpr Padding LIST_PADDING{12, 12};
    static constexpr float CARD_X = 12;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;

    PageFrame frame;
    Flickable list_view;
    Empty list;
    ComboBox quality;
    Switch turbo;
    Switch eco;

    Property<SharedVector<float>> list_cache;

    static constexpr auto item_tree = PageFrame::page_item_tree(
        1, std::array{
               ItemTreeNode::item_node(1, 7, PageFrame::CONTENT, 6), // 6 flickable
               ItemTreeNode::item_node(3, 8, 6, 7),                  // 7 list
               ItemTreeNode::item_node(5, 11, 7, 8),                 // 8 quality card
               ItemTreeNode::item_node(4, 18, 7, 9),                 // 9 turbo card
               ItemTreeNode::item_node(4, 26, 7, 10),                // 10 eco card
               ItemTreeNode::item_node(0, 16, 8, 11),                // 11 quality shadow
               ItemTreeNode::item_node(0, 16, 8, 12),                // 12 quality face
               ItemTreeNode::item_node(0, 16, 8, 13),                // 13 quality label
               ItemTreeNode::item_node(2, 16, 8, 14),                // 14 value box
               ItemTreeNode::item_node(0, 16, 8, 15),                // 15 quality touch area
               ItemTreeNode::item_node(0, 18, 14, 16),               // 16 value text
               ItemTreeNode::item_node(0, 18, 14, 17),               // 17 arrow
               ItemTreeNode::item_node(0, 22, 9, 18),                // 18 turbo shadow
               ItemTreeNode::item_node(0, 22, 9, 19),                // 19 turbo face
               ItemTreeNode::item_node(0, 22, 9, 20),                // 20 turbo label
               ItemTreeNode::item_node(2, 22, 9, 21),                // 21 turbo switch frame
               ItemTreeNode::item_node(1, 24, 21, 22),               // 22 turbo clip
               ItemTreeNode::item_node(0, 24, 21, 23),               // 23 turbo touch area
               ItemTreeNode::item_node(1, 25, 22, 24),               // 24 turbo face image
               ItemTreeNode::item_node(0, 26, 24, 25),               // 25 turbo check image
               ItemTreeNode::item_node(0, 30, 10, 26),               // 26 eco shadow
               ItemTreeNode::item_node(0, 30, 10, 27),               // 27 eco face
               ItemTreeNode::item_node(0, 30, 10, 28),               // 28 eco label
               ItemTreeNode::item_node(2, 30, 10, 29),               // 29 eco switch frame
               ItemTreeNode::item_node(1, 32, 29, 30),               // 30 eco clip
               ItemTreeNode::item_node(0, 32, 29, 31),               // 31 eco touch area
               ItemTreeNode::item_node(1, 33, 30, 32),               // 32 eco face image
               ItemTreeNode::item_node(0, 34, 32, 33),               // 33 eco check image
           });
    static constexpr auto item_array() {
        return std::array{
            KORVA_PAGE_FRAME_ITEMS(SettingsPage, frame),
            KORVA_ITEM(SettingsPage, list_view),
            KORVA_ITEM(SettingsPage, list),
            KORVA_ITEM(SettingsPage, quality.card.root),
            KORVA_ITEM(SettingsPage, turbo.card.root),
            KORVA_ITEM(SettingsPage, eco.card.root),
            KORVA_ITEM(SettingsPage, quality.card.shadow),
            KORVA_ITEM(SettingsPage, quality.card.face),
            KORVA_ITEM(SettingsPage, quality.label),
            KORVA_ITEM(SettingsPage, quality.value_box),
            KORVA_ITEM(SettingsPage, quality.touch_area),
            KORVA_ITEM(SettingsPage, quality.value_text),
            KORVA_ITEM(SettingsPage, quality.arrow),
            KORVA_ITEM(SettingsPage, turbo.card.shadow),
            KORVA_ITEM(SettingsPage, turbo.card.face),
            KORVA_ITEM(SettingsPage, turbo.label),
            KORVA_ITEM(SettingsPage, turbo.frame),
            KORVA_ITEM(SettingsPage, turbo.clip),
            KORVA_ITEM(SettingsPage, turbo.touch_area),
            KORVA_ITEM(SettingsPage, turbo.face),
            KORVA_ITEM(SettingsPage, turbo.check),
            KORVA_ITEM(SettingsPage, eco.card.shadow),
            KORVA_ITEM(SettingsPage, eco.card.face),
            KORVA_ITEM(SettingsPage, eco.label),
            KORVA_ITEM(SettingsPage, eco.frame),
            KORVA_ITEM(SettingsPage, eco.clip),
            KORVA_ITEM(SettingsPage, eco.touch_area),
            KORVA_ITEM(SettingsPage, eco.face),
            KORVA_ITEM(SettingsPage, eco.check),
        };
    }

    void setup(const VRc<ItemTreeVTable, SettingsPage>& self);
    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const { return frame.layout_info(orientation); }

    // Bindings.
    LogicalLength list_width() const;
    LogicalLength card_width() const;
    LogicalLength list_height() const;
    SharedVector<float> solve_list() const;

private:
    BoxLayoutCells list_cells() const;
};

} // namespace korva
