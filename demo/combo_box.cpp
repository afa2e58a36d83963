/*
 * Wires up the drop-down's items, places them, and opens and closes its list. Values are pulled
 * through the bindings that init installs, so the value text and an open list both read the combo
 * box's own model and current_index. A pointer up leads to open_popup, and a touched entry comes
 * back through popup_chosen, which writes current_index and closes the list. popup_id is the state
 * these steps share: it is filled when a list is shown and emptied by close_popup or by the list's
 * visibility handler. init has to run first, because the other methods find their nodes and their
 * window through link.
 */
#include "demo/combo_box.h"

#include "core/base/boxed_fn.h"
#include "core/components/component_init.h"
#include "core/item_tree/item_tree.h"
#include "core/items/layout_cells_of_items.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/assets/embedded_images.h"
#include "demo/combo_box_popup.h"
#include "demo/natural_size.h"

#include <utility>

namespace korva {
namespace {

constexpr Color TEXT = Color::from_argb_encoded(0xff473f74);

// The window the component is shown in; none before it has one.
WindowInner* window_of(const ItemTreeRc& component) {
    WindowAdapter* adapter = window_adapter_of(component);
    return adapter != nullptr ? &adapter->window().inner() : nullptr;
}

// A child at its natural size, vertically centred in a parent of the given height.
LogicalRect vertically_centred(float x, LogicalSize child, float parent_height) {
    // A child 20 high in the 48 high value box gets y = (48 - 20) / 2 = 14; one taller than its
    // parent gets a negative y and sticks out equally at both ends.
    return {{x, (parent_height - child.height) / 2}, child};
}

} // namespace

void ComboBox::init(const VRcMapped<ItemTreeVTable, ComboBox>& self_rc,
                    const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
                    std::uint32_t tree_index_of_first_child) {
    // The link comes first because the installer below takes its weak reference from it.
    link.init(self_rc, tree_index, tree_index_of_first_child);
    if (!globals) {
        globals = shared;
    }
    // The card receives the same tree indices as the combo box, so both share one root node and
    // the card's own children come before LABEL.
    card.init(map_part(self_rc, &ComboBox::card), tree_index, tree_index_of_first_child);
    const ComponentInit<ComboBox> install(link.component_weak(), *this);
    install.bind<&ComboBox::card_width>(card.width);
    install.set(card.height, LogicalLength(HEIGHT));
    install.bind<&ComboBox::current_value>(value_text.text);
    install.handle<&ComboBox::touch_area_pointer_event>(touch_area.pointer_event);
    install.set(label.color, TEXT);
    install.set(label.font_size, LogicalLength(16));
    install.set(value_box.border_color, Color::from_argb_encoded(0xffcad5e2));
    install.set(value_box.border_radius, LogicalLength(10));
    install.set(value_box.border_width, LogicalLength(2));
    install.set(touch_area.enabled, true);
    install.set(value_text.color, TEXT);
    install.set(value_text.font_size, LogicalLength(16));
    install.set(value_text.horizontal_alignment, TextHorizontalAlignment::Left);
    install.set(value_text.vertical_alignment, TextVerticalAlignment::Center);
    install.set(arrow.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_5));
    // Only properties given a fixed value above belong in this list. The card's width and the
    // value text are bound and must stay able to change.
    install.mark_constant(card.height, label.color, label.font_size, value_box.border_color,
                          value_box.border_radius, value_box.border_width, touch_area.enabled,
                          value_text.color, value_text.font_size, value_text.horizontal_alignment,
                          value_text.vertical_alignment, arrow.source);
}

SharedString ComboBox::current_value() const {
    const ModelRc<SharedString> rows = model.get();
    const std::int32_t index = current_index.get();
    if (index < 0) {
        return {};
    }
    // Tracking the row as well as reading it lets an edit of that row's text refresh the value
    // while model and index stay the same.
    rows.model_tracker().track_row_data_changes(static_cast<std::uint32_t>(index));
    // An index for which the model has no row shows as empty text, like a negative one.
    return rows.row_data(static_cast<std::uint32_t>(index)).value_or(SharedString());
}

LayoutInfo ComboBox::layout_info(Orientation orientation) const {
    // Only the height is fixed; horizontally the default constraints apply, as the width comes
    // from the user's property.
    return orientation == Orientation::Vertical ? fixed_size_constraint(HEIGHT) : LayoutInfo{};
}

std::optional<LogicalRect> ComboBox::item_geometry(std::uint32_t node) const {
    const float w = width.get().get();
    const float box_width = w - 2 * MARGIN;
    if (std::optional<LogicalRect> card_part = card.item_geometry(node)) {
        return card_part;
    }
    if (node == link.node_index(LABEL)) {
        return LogicalRect{{MARGIN, MARGIN}, natural_size(link.item_rc(LABEL))};
    }
    if (node == link.node_index(VALUE_BOX)) {
        return LogicalRect{{MARGIN, VALUE_BOX_Y}, {box_width, VALUE_BOX_HEIGHT}};
    }
    if (node == link.node_index(TOUCH_AREA)) {
        return LogicalRect{{0, 0}, {w, HEIGHT}};
    }
    if (node == link.node_index(VALUE_TEXT)) {
        return vertically_centred(12, natural_size(link.item_rc(VALUE_TEXT)), VALUE_BOX_HEIGHT);
    }
    if (node == link.node_index(ARROW)) {
        const LogicalSize size = natural_size(link.item_rc(ARROW));
        // The value box is this node's parent, so x counts from the box's left edge: with w = 300
        // the box is 274 wide, and an arrow 20 wide starts at 274 - 20 - 13 = 241, leaving 13 free
        // on its right.
        return vertically_centred(box_width - size.width - MARGIN, size, VALUE_BOX_HEIGHT);
    }
    // The root ends here too, since its place is set by the combo box's user.
    return std::nullopt;
}

// Only the finger lifting opens the list: the press and the moves before it do not.
void ComboBox::touch_area_pointer_event(const PointerEvent& event) {
    if (event.kind == PointerEventKind::Up) {
        open_popup();
    }
}

void ComboBox::open_popup() {
    const ItemRc parent_item = link.item_rc(TOUCH_AREA);
    WindowInner* window = window_of(parent_item.item_tree());
    if (window == nullptr || !globals) {
        return;
    }
    // The software window offers no child windows: the list shares the panel's globals.
    const VRc<ItemTreeVTable, ComboBoxPopup> popup =
        make_child_component<ComboBoxPopup>(parent_item.downgrade(), *globals);
    // The installer is built over the combo box, not the popup, so the popup's properties and
    // callbacks run methods of the combo box.
    const ComponentInit<ComboBox> install(link.component_weak(), *this);
    install.bind<&ComboBox::popup_model>(popup->model);
    install.bind<&ComboBox::popup_current_index>(popup->current_index);
    install.handle<&ComboBox::popup_chosen>(popup->chosen);
    install.handle<&ComboBox::close_popup>(popup->dismissed);

    close_popup();
    // The record of a closed list tells the combo box, unless the combo box is gone; a list
    // is closed before the next one opens, so the id it clears is its own.
    BoxedFn<void(bool)> on_visibility_changed([combo = link.self_rc().downgrade()](bool visible) {
        if (visible) {
            return;
        }
        if (std::optional<VRcMapped<ItemTreeVTable, ComboBox>> alive = combo.upgrade()) {
            (*alive)->popup_id.reset();
        }
    });
    popup_id = window->show_popup(popup, BoxedFn<LogicalPosition()>([] {
                                      return LogicalPosition{0, 0};
                                  }),
                                  PopupClosePolicy::CloseOnClickOutside, parent_item,
                                  PopupKind::TakesFocus, std::move(on_visibility_changed));
}

void ComboBox::close_popup() {
    // The id is taken out before the window is called, so a nested call made during closing finds
    // nothing left to close.
    const std::optional<std::uint32_t> open = std::exchange(popup_id, std::nullopt);
    if (!open) {
        return;
    }
    if (WindowInner* window = window_of(link.origin_rc())) {
        window->close_popup(*open);
    }
}

ModelRc<SharedString> ComboBox::popup_model() const {
    return model.get();
}

std::int32_t ComboBox::popup_current_index() const {
    return current_index.get();
}

void ComboBox::popup_chosen(std::int32_t index) {
    current_index.set(index);
    close_popup();
}

} // namespace korva
