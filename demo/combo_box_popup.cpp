/*
 * Lays out the drop-down list and turns touches into callbacks. The popup holds no selection of
 * its own: it reads the bound model and index, repeats an entry per row and a line between rows,
 * and solves the entries' positions into entries_cache. Each entry finds the popup through its
 * parent to learn its position and whether it is selected. A touch only invokes chosen or
 * dismissed; changing the index and closing the list is left to the handlers, which have to be
 * installed from outside.
 */
#include "demo/combo_box_popup.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "core/layout/box_layout_cells.h"
#include "core/models/int_model.h"
#include "demo/assets/embedded_images.h"
#include "demo/natural_size.h"

namespace korva {
namespace {

constexpr Color SELECTED_TEXT = Color::from_argb_encoded(0xffffffff);
constexpr Color TEXT = Color::from_argb_encoded(0xff473f74);
constexpr Color LINE = Color::from_argb_encoded(0xffe2e8f0);
constexpr LogicalLength LIST_RADIUS(14);

// The result is empty when no popup owns the entry, so callers test it and fall back to a neutral
// value or do nothing.
std::optional<VRc<ItemTreeVTable, ComboBoxPopup>> popup_of(const ItemWeak& parent) {
    return owner_component<ComboBoxPopup>(parent);
}

} // namespace

// Entries.

void ComboBoxPopupEntry::setup(const VRc<ItemTreeVTable, ComboBoxPopupEntry>&) {
    const ComponentInit<ComboBoxPopupEntry> install(self_weak, *this);
    install.bind<&ComboBoxPopupEntry::row_text>(text.text);
    install.bind<&ComboBoxPopupEntry::text_color>(text.color);
    // One binding serves both corners of an edge, so left and right cannot differ.
    install.bind<&ComboBoxPopupEntry::top_radius>(root.border_top_left_radius);
    install.bind<&ComboBoxPopupEntry::top_radius>(root.border_top_right_radius);
    install.bind<&ComboBoxPopupEntry::bottom_radius>(root.border_bottom_left_radius);
    install.bind<&ComboBoxPopupEntry::bottom_radius>(root.border_bottom_right_radius);
    install.handle<&ComboBoxPopupEntry::touched>(touch_area.clicked);
    install.set(check.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_8));
    install.set(touch_area.enabled, true);
    // The text, its colour and the radii depend on the row, its index or the selection, so they
    // stay bound and are not listed.
    install.mark_constant(check.source, touch_area.enabled);
}

SharedString ComboBoxPopupEntry::row_text() const {
    return repeated.model_data.get();
}

bool ComboBoxPopupEntry::is_selected() const {
    const std::optional<VRc<ItemTreeVTable, ComboBoxPopup>> popup = popup_of(parent);
    // Reading current_index here makes the text colour follow the selection; without a popup the
    // entry counts as not selected.
    return popup && (*popup)->current_index.get() == repeated.index.get();
}

Brush ComboBoxPopupEntry::text_color() const {
    return is_selected() ? SELECTED_TEXT : TEXT;
}

LogicalLength ComboBoxPopupEntry::top_radius() const {
    // The first entry touches the list's rounded top and takes the same radius, so its corners do
    // not stick out; the others are square there.
    return repeated.index.get() == 0 ? LIST_RADIUS : LogicalLength();
}

LogicalLength ComboBoxPopupEntry::bottom_radius() const {
    const std::optional<VRc<ItemTreeVTable, ComboBoxPopup>> popup = popup_of(parent);
    if (!popup) {
        return {};
    }
    const std::uint32_t rows = (*popup)->model.get().row_count();
    // Of three rows, the entry at index 2 is rounded, as 2 + 1 == 3. A single entry is both first
    // and last and gets all four corners. Adding to the index avoids rows - 1, which would wrap
    // for an unsigned zero.
    return repeated.subtree_index() + 1 == rows ? LIST_RADIUS : LogicalLength();
}

void ComboBoxPopupEntry::touched() {
    if (std::optional<VRc<ItemTreeVTable, ComboBoxPopup>> popup = popup_of(parent)) {
        (*popup)->chosen.call(std::tuple<std::int32_t>(repeated.index.get()));
    }
}

LayoutInfo ComboBoxPopupEntry::layout_info(Orientation orientation) const {
    // Both directions are fixed, so three entries fill the list's 174 exactly.
    return fixed_size_constraint(orientation == Orientation::Vertical ? HEIGHT : WIDTH);
}

LogicalRect ComboBoxPopupEntry::item_geometry(std::uint32_t node) const {
    switch (node) {
    case 0: {
        const std::optional<VRc<ItemTreeVTable, ComboBoxPopup>> popup = popup_of(parent);
        // The position comes from the popup's solved layout, by the entry's place among the
        // instances.
        const float y =
            popup ? read_layout_instance((*popup)->entries_cache, 0, repeated.subtree_index()).pos
                  : 0;
        return {{0, y}, {WIDTH, HEIGHT}};
    }
    case 1: {
        const LogicalSize size = natural_size(self_weak, 1);
        return {{12, (HEIGHT - size.height) / 2}, size};
    }
    case 2: {
        const PhysicalSizeU32 image = check.source.get().size();
        // Scales the check mark to 20 wide and keeps its proportions: an image of 40 x 30 becomes
        // 15 high and sits at y 21.5. An image without width gets height 0 instead of a division
        // by zero.
        const float height =
            image.width == 0 ? 0 : 20.0f * static_cast<float>(image.height) / image.width;
        return {{160, (HEIGHT - height) / 2}, {20, height}};
    }
    case 3:
        return {{0, 0}, {WIDTH, HEIGHT}};
    default:
        return {};
    }
}

// Separators.

void ComboBoxSeparator::setup(const VRc<ItemTreeVTable, ComboBoxSeparator>&) {
    const ComponentInit<ComboBoxSeparator> install(self_weak, *this);
    install.set(line.background, LINE);
    install.mark_constant(line.background);
}

LogicalRect ComboBoxSeparator::item_geometry(std::uint32_t) const {
    // Row 0 lies at y 58 and row 1 at 116. This is computed from the entry height and not read
    // from entries_cache, so it relies on entries being exactly HEIGHT high and stacked without
    // gaps.
    const float row = static_cast<float>(repeated.subtree_index());
    return {{0, ComboBoxPopupEntry::HEIGHT * (row + 1)}, {ComboBoxPopupEntry::WIDTH, 1}};
}

// The popup.

void ComboBoxPopup::setup(const VRc<ItemTreeVTable, ComboBoxPopup>&) {
    const ComponentInit<ComboBoxPopup> install(self_weak, *this);
    install.bind<&ComboBoxPopup::entry_model>(entries.model());
    install.bind<&ComboBoxPopup::separator_model>(separators.model());
    install.bind<&ComboBoxPopup::solve_entries>(entries_cache);
    install.handle<&ComboBoxPopup::close_area_clicked>(close_area.clicked);
    // show_popup writes the size back, so it is not constant.
    install.set(root.width, LogicalLength(SIZE.width));
    install.set(root.height, LogicalLength(SIZE.height));
    install.set(close_area.enabled, true);
    install.set(background.background, Color::from_argb_encoded(0xffffffff));
    install.set(frame.border_color, Color::from_argb_encoded(0xff212e4a));
    install.set(frame.border_radius, LogicalLength(30));
    install.set(frame.border_width, LogicalLength(10));
    install.set(shadow_holder.border_radius, LIST_RADIUS);
    Image shadow_image = Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_6);
    // The edges are set before the image is installed, because shadow.source is marked constant
    // below.
    shadow_image.set_nine_slice_edges(50, 50, 100, 100);
    install.set(shadow.source, shadow_image);
    install.set(list.border_radius, LIST_RADIUS);
    install.set(highlight.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_7));
    install.set(list_border.border_color, LINE);
    install.set(list_border.border_radius, LIST_RADIUS);
    install.set(list_border.border_width, LogicalLength(3));
    install.mark_constant(close_area.enabled, background.background, frame.border_color,
                          frame.border_radius, frame.border_width, shadow_holder.border_radius,
                          shadow.source, list.border_radius, highlight.source,
                          list_border.border_color, list_border.border_radius,
                          list_border.border_width);
}

ModelRc<SharedString> ComboBoxPopup::entry_model() const {
    return model.get();
}

ModelRc<std::int32_t> ComboBoxPopup::separator_model() const {
    const ModelRc<SharedString> rows = model.get();
    // Lets the number of lines follow rows being added or removed, not just a change of the whole
    // model.
    rows.model_tracker().track_row_count_changes();
    // Three rows give two lines. The count becomes a double before the subtraction, so an empty
    // model yields -1 and not a wrapped unsigned number.
    return int_model_from_number(static_cast<double>(rows.row_count()) - 1);
}

SharedVector<float> ComboBoxPopup::solve_entries() const {
    BoxLayoutCells cells;
    // Collects a cell from each entry's vertical layout_info; three entries end up at 0, 58 and
    // 116, where item_geometry of the entry reads them back.
    add_instance_cells(cells, entries, Orientation::Vertical);
    return cells.solve(LIST_GEOMETRY.size.height, 0, Padding{}, BoxAlignment::Stretch);
}

void ComboBoxPopup::close_area_clicked() {
    dismissed.call(std::tuple<>());
}

LogicalRect ComboBoxPopup::item_geometry(std::uint32_t node) const {
    const LogicalRect whole = LogicalRect::from_size(SIZE);
    const LogicalRect list_rect = LogicalRect::from_size(LIST_GEOMETRY.size);
    switch (node) {
    case 0:
    case 1:
    case 2:
        return whole;
    case 3:
        // Reaches 10 past the popup on every side, as much as the border is wide.
        return {{-10, -10}, {SIZE.width + 20, SIZE.height + 20}};
    case 4:
    case 5:
        return LIST_GEOMETRY;
    case 6:
        // Relative to the shadow holder, so the shadow starts at 29, 24 in the popup. It extends
        // 35 beyond the list on the left and right, 9 above and 61 below.
        return {{-35, -9}, {262, 244}};
    case 7:
    case 11:
        // The parents already stand at LIST_GEOMETRY, so these start at 0, 0; using the offset
        // again would shift them twice.
        return list_rect;
    case HIGHLIGHT: {
        const LogicalSize size = natural_size(self_weak, HIGHLIGHT);
        const float list_height = LIST_GEOMETRY.size.height;
        const std::int32_t index = current_index.get();
        // With a highlight 56 high, index 0 gives y 1, index 1 gives (174 - 56) / 2 = 59 and index
        // 2 gives 117, each 1 below the top of its 58 high entry.
        const float y = index == 0   ? 1
                        : index == 1 ? (list_height - size.height) / 2
                                     : list_height - size.height - 1;
        return {{(LIST_GEOMETRY.size.width - size.width) / 2, y}, size};
    }
    default:
        return {};
    }
}

} // namespace korva
