// The list that a ComboBox opens, a popup component, with its two repeated components: one
// entry per row of the combo box's model, and one separator line between two entries. The
// popup is 320 x 240 and looks like a small screen of its own: white, with the screen frame
// again, and in the middle the list over a nine-slice shadow; a highlight behind the selected
// entry follows `current_index`. The combo box binds `model` and `current_index` to its own
// and handles `chosen` (an entry was touched) and `dismissed` (the popup was touched beside
// the entries).
//
//   node  item                  parent  x, y, width, height  values
//   0     WindowItem            -       0, 0, 320, 240
//   1     TouchArea             0       0, 0, 320, 240       clicked invokes `dismissed`
//   2     Rectangle             0       0, 0, 320, 240       white
//   3     BasicBorderRectangle  0       -10, -10, 340, 260   border 0xff212e4a 10 wide,
//                                                            radius 30
//   4     BasicBorderRectangle  2       64, 33, 192, 174     radius 14; holds the shadow
//   5     Empty                 2       64, 33, 192, 174     holds the list
//   6     ImageItem             4       -35, -9, 262, 244    image 6, nine slices 50, 50, 100, 100
//   7     BasicBorderRectangle  5       0, 0, 192, 174       radius 14
//   8     ImageItem             7       centred, y by index  image 7, natural size
//   9     dynamic 0             7                            ComboBoxPopupEntry per row
//   10    dynamic 1             7                            ComboBoxSeparator per row but one
//   11    BasicBorderRectangle  7       0, 0, 192, 174       border 0xffe2e8f0 3 wide, radius 14
#pragma once

#include "core/base/shared_string.h"
#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeater.h"
#include "core/items/border_rectangle.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/rectangle.h"
#include "core/items/text.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

// One entry of the list (a repeated component over the model): the row's text, white on the
// selected row, a check mark (white: it shows only on the highlight) and a touch area; the
// list's outer corners are rounded.
//
//   node  item             x, y, width, height
//   0     BorderRectangle  0, layout position, 192, 58
//   1     SimpleText       12, (58 - h) / 2, natural size
//   2     ImageItem        160, (58 - h) / 2, 20, h = 20 x image height / image width; image 8
//   3     TouchArea        0, 0, 192, 58
struct ComboBoxPopupEntry {
    static constexpr float WIDTH = 192;
    static constexpr float HEIGHT = 58;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<SharedString> repeated;
    BorderRectangle root;
    SimpleText text;
    ImageItem check;
    TouchArea touch_area;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), // 0 root
        ItemTreeNode::item_node(0, 4, 0, 1), // 1 text
        ItemTreeNode::item_node(0, 4, 0, 2), // 2 check
        ItemTreeNode::item_node(0, 4, 0, 3), // 3 touch area
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(ComboBoxPopupEntry, root), KORVA_ITEM(ComboBoxPopupEntry, text),
            KORVA_ITEM(ComboBoxPopupEntry, check), KORVA_ITEM(ComboBoxPopupEntry, touch_area)};
    }

    void setup(const VRc<ItemTreeVTable, ComboBoxPopupEntry>& self);
    LogicalRect item_geometry(std::uint32_t node) const;
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings and handlers.
    SharedString row_text() const;
    Brush text_color() const;
    LogicalLength top_radius() const;
    LogicalLength bottom_radius() const;
    void touched();

private:
    bool is_selected() const;
};

// The line between two entries (a repeated component over a count model): row r lies on the
// boundary under entry r.
struct ComboBoxSeparator {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<std::int32_t> repeated;
    Rectangle line;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(ComboBoxSeparator, line)}; }

    void setup(const VRc<ItemTreeVTable, ComboBoxSeparator>& self);
    LogicalRect item_geometry(std::uint32_t node) const;
};

struct ComboBoxPopup {
    enum Node : std::uint32_t { HIGHLIGHT = 8 };
    static constexpr LogicalSize SIZE{320, 240};
    static constexpr LogicalRect LIST_GEOMETRY{{64, 33}, {192, 174}};

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    WindowItem root;
    TouchArea close_area;
    Rectangle background;
    BasicBorderRectangle frame;
    BasicBorderRectangle shadow_holder;
    Empty list_holder;
    ImageItem shadow;
    BasicBorderRectangle list;
    ImageItem highlight;
    Repeater<ComboBoxPopupEntry> entries;
    Repeater<ComboBoxSeparator> separators;
    BasicBorderRectangle list_border;

    Property<ModelRc<SharedString>> model;
    Property<std::int32_t> current_index;
    // Takes the index of the entry touched.
    Callback<std::tuple<std::int32_t>> chosen;
    Callback<> dismissed;
    Property<SharedVector<float>> entries_cache;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0),  // 0 root
        ItemTreeNode::item_node(0, 4, 0, 1),  // 1 close area
        ItemTreeNode::item_node(2, 4, 0, 2),  // 2 background
        ItemTreeNode::item_node(0, 6, 0, 3),  // 3 frame
        ItemTreeNode::item_node(1, 6, 2, 4),  // 4 shadow holder
        ItemTreeNode::item_node(1, 7, 2, 5),  // 5 list holder
        ItemTreeNode::item_node(0, 8, 4, 6),  // 6 shadow
        ItemTreeNode::item_node(4, 8, 5, 7),  // 7 list
        ItemTreeNode::item_node(0, 12, 7, 8), // 8 highlight
        ItemTreeNode::dynamic_node(0, 7),     // 9 entries
        ItemTreeNode::dynamic_node(1, 7),     // 10 separators
        ItemTreeNode::item_node(0, 12, 7, 9), // 11 list border
    };
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(ComboBoxPopup, root),          KORVA_ITEM(ComboBoxPopup, close_area),
            KORVA_ITEM(ComboBoxPopup, background),    KORVA_ITEM(ComboBoxPopup, frame),
            KORVA_ITEM(ComboBoxPopup, shadow_holder), KORVA_ITEM(ComboBoxPopup, list_holder),
            KORVA_ITEM(ComboBoxPopup, shadow),        KORVA_ITEM(ComboBoxPopup, list),
            KORVA_ITEM(ComboBoxPopup, highlight),     KORVA_ITEM(ComboBoxPopup, list_border),
        };
    }
    auto dynamic_nodes() { return std::tie(entries, separators); }

    void setup(const VRc<ItemTreeVTable, ComboBoxPopup>& self);
    LogicalRect item_geometry(std::uint32_t node) const;

    // Bindings and handlers.
    ModelRc<SharedString> entry_model() const;
    ModelRc<std::int32_t> separator_model() const;
    SharedVector<float> solve_entries() const;
    void close_area_clicked();
};

} // namespace korva
