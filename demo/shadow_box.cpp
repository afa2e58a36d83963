/*
 * Installs the card's fixed look once and afterwards answers where its shadow and face lie. The
 * link must be initialised first: it supplies the weak handle for the installer, and item_geometry
 * later compares node indices through it. Width and height are read afresh on each query, so both
 * rectangles follow the user's bindings.
 */
#include "demo/shadow_box.h"

#include "core/components/component_init.h"

namespace korva {

void ShadowBox::init(const VRcMapped<ItemTreeVTable, ShadowBox>& self_rc, std::uint32_t tree_index,
                     std::uint32_t tree_index_of_first_child) {
    link.init(self_rc, tree_index, tree_index_of_first_child);
    const ComponentInit<ShadowBox> install(link.component_weak(), *this);
    install.set(root.border_radius, LogicalLength(RADIUS));
    install.set(shadow.background, SHADOW_COLOR);
    install.set(shadow.border_radius, LogicalLength(RADIUS));
    install.set(face.background, FACE_COLOR);
    install.set(face.border_color, BORDER_COLOR);
    install.set(face.border_width, LogicalLength(BORDER_WIDTH));
    install.set(face.border_radius, LogicalLength(RADIUS));
    // Width and height stay out of this list because the user binds them.
    install.mark_constant(root.border_radius, shadow.background, shadow.border_radius,
                          face.background, face.border_color, face.border_width,
                          face.border_radius);
}

std::optional<LogicalRect> ShadowBox::item_geometry(std::uint32_t node) const {
    const LogicalSize size{width.get().get(), height.get().get()};
    if (node == link.node_index(SHADOW)) {
        return LogicalRect{{0, SHADOW_OFFSET}, size};
    }
    if (node == link.node_index(FACE)) {
        return LogicalRect{{0, 0}, size};
    }
    return std::nullopt;
}

} // namespace korva
