/*
 * Wires up and places the parts of an on/off card around one flag, `checked`. init connects the
 * properties first; from then on a click runs toggle, which flips the flag, and the clip's binding
 * reads it to hide or show the pictures. The geometry and layout queries change nothing: they
 * compute from the constants, `width` and the items' natural sizes.
 */
#include "demo/switch.h"

#include "core/components/component_init.h"
#include "core/items/layout_cells_of_items.h"
#include "demo/assets/embedded_images.h"
#include "demo/natural_size.h"

namespace korva {

void Switch::init(const VRcMapped<ItemTreeVTable, Switch>& self_rc, std::uint32_t tree_index,
                  std::uint32_t tree_index_of_first_child) {
    // Comes before the bindings, which take their weak component reference from this link.
    link.init(self_rc, tree_index, tree_index_of_first_child);
    card.init(map_part(self_rc, &Switch::card), tree_index, tree_index_of_first_child);
    const ComponentInit<Switch> install(link.component_weak(), *this);
    install.bind<&Switch::card_width>(card.width);
    install.set(card.height, LogicalLength(HEIGHT));
    install.bind<&Switch::clip_hides_pictures>(clip.clip);
    install.handle<&Switch::toggle>(touch_area.clicked);
    install.set(label.color, Color::from_argb_encoded(0xff473f74));
    install.set(label.font_size, LogicalLength(16));
    install.set(frame.border_color, Color::from_argb_encoded(0xffcad5e2));
    install.set(frame.border_radius, LogicalLength(10));
    install.set(frame.border_width, LogicalLength(2));
    install.set(clip.is_visibility_clip, true);
    install.set(touch_area.enabled, true);
    install.set(face.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_9));
    install.set(check.source, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_10));
    // Only values set once above belong here. card.width and clip.clip stay out because their
    // bindings follow `width` and `checked`.
    install.mark_constant(card.height, label.color, label.font_size, frame.border_color,
                          frame.border_radius, frame.border_width, clip.is_visibility_clip,
                          touch_area.enabled, face.source, check.source);
}

bool Switch::clip_hides_pictures() const {
    return !checked.get();
}

void Switch::toggle() {
    checked.set(!checked.get());
}

LayoutInfo Switch::layout_info(Orientation orientation) const {
    return orientation == Orientation::Vertical ? fixed_size_constraint(HEIGHT) : LayoutInfo{};
}

namespace {

// A child at its natural size, centred in a parent of the given size.
LogicalRect centred(LogicalSize child, LogicalSize parent) {
    // A child larger than its parent gets a negative offset and overhangs equally on both sides:
    // 60 in 48 starts at -6.
    return {{(parent.width - child.width) / 2, (parent.height - child.height) / 2}, child};
}

} // namespace

std::optional<LogicalRect> Switch::item_geometry(std::uint32_t node) const {
    const float w = width.get().get();
    if (std::optional<LogicalRect> card_part = card.item_geometry(node)) {
        return card_part;
    }
    if (node == link.node_index(LABEL)) {
        const LogicalSize text = natural_size(link.item_rc(LABEL));
        return LogicalRect{{MARGIN, (HEIGHT - text.height) / 2}, text};
    }
    if (node == link.node_index(FRAME)) {
        // With a width of 300 the frame starts at 300 - 48 - 13 = 239; vertically, 13 + 48 + 13
        // fills the 74.
        return LogicalRect{{w - FRAME_SIZE - MARGIN, MARGIN}, {FRAME_SIZE, FRAME_SIZE}};
    }
    if (node == link.node_index(CLIP)) {
        // Without an area, an active clip leaves nothing of the pictures visible. Its origin is
        // the frame's, so the face below can be centred in frame coordinates.
        return LogicalRect{};
    }
    if (node == link.node_index(TOUCH_AREA)) {
        const float size = FRAME_SIZE + 2 * TOUCH_MARGIN;
        return LogicalRect{{-TOUCH_MARGIN, -TOUCH_MARGIN}, {size, size}};
    }
    if (node == link.node_index(FACE)) {
        return centred(natural_size(link.item_rc(FACE)), {FRAME_SIZE, FRAME_SIZE});
    }
    if (node == link.node_index(CHECK)) {
        return centred(natural_size(link.item_rc(CHECK)), natural_size(link.item_rc(FACE)));
    }
    return std::nullopt;
}

} // namespace korva
