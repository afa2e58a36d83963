#include "core/item_tree/item_tree_component.h"

namespace korva::detail {

void unregister_component(ItemTreeRef component, std::span<const VOffset<ItemVTable>> items) {
    WindowAdapter* adapter = nullptr;
    component.vtable()->window_adapter(component, false, adapter);
    if (adapter != nullptr) {
        unregister_item_tree(component, component.as_ptr(), items, *adapter);
    }
}

AccessibleRole no_accessible_role(ItemTreeRef, std::uint32_t) {
    return AccessibleRole::None;
}

bool no_accessible_string_property(ItemTreeRef, std::uint32_t, AccessibleStringProperty,
                                   SharedString&) {
    return false;
}

void no_accessibility_action(ItemTreeRef, std::uint32_t, const AccessibilityAction&) {}

SupportedAccessibilityActions no_supported_accessibility_actions(ItemTreeRef, std::uint32_t) {
    return 0;
}

bool no_item_element_infos(ItemTreeRef, std::uint32_t, SharedString&) {
    return false;
}

} // namespace korva::detail
