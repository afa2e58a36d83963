/*
 * Sets up a card of three rectangles whose size is not stored: the caller hands it to
 * item_geometry on each query. init connects the link before anything else, as the installer takes
 * its weak handle from there and the later index comparisons go through it. The styling is set
 * once and marked constant.
 */
#include "demo/shadow_box_stand_in.h"

#include "core/components/component_init.h"

namespace korva {

void ShadowBoxStandIn::init(const VRcMapped<ItemTreeVTable, ShadowBoxStandIn>& self_rc,
                            std::uint32_t tree_index, std::uint32_t tree_index_of_first_child) {
    link.init(self_rc, tree_index, tree_index_of_first_child);
    const ComponentInit<ShadowBoxStandIn> install(link.component_weak(), *this);
    constexpr LogicalLength RADIUS(14);
    install.set(root.border_radius, RADIUS);
    install.set(shadow.border_radius, RADIUS);
    install.set(shadow.background, Color::from_argb_encoded(0xffeeeeee));
    install.set(face.border_radius, RADIUS);
    install.set(face.background, Color::from_argb_encoded(0xffffffff));
    install.set(face.border_color, Color::from_argb_encoded(0xffe2e8f0));
    install.set(face.border_width, LogicalLength(2));
    install.mark_constant(root.border_radius, shadow.border_radius, shadow.background,
                          face.border_radius, face.background, face.border_color,
                          face.border_width);
}

std::optional<LogicalRect> ShadowBoxStandIn::item_geometry(std::uint32_t node,
                                                           LogicalSize card) const {
    if (node == link.node_index(SHADOW)) {
        // On a card 200 x 90 the shadow spans y 2 to 92 and the face 0 to 90, so a strip 2 pixels
        // high shows below.
        return LogicalRect{{0, 2}, card};
    }
    if (node == link.node_index(FACE)) {
        return LogicalRect{{0, 0}, card};
    }
    return std::nullopt;
}

} // namespace korva
