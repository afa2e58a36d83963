// Building a root component (the main window): the component at the top of a tree, with the
// globals that its whole tree shares and the window it is shown in.
//
// The root class C holds, besides its items and sub-components:
//
//     ItemTreeWeak self_weak;
//     std::optional<Rc<G>> globals;
//     static Rc<G> make_globals(ItemTreeWeak root);   // the globals, with their defaults
//     void init(const VRc<ItemTreeVTable, C>& self);  // its sub-components and bindings
//     void window_adapter_created(WindowAdapter&);     // optional: fonts for its renderer
//
// where G creates the window adapter on first need, `window_adapter_impl()` (a
// SharedWindowAdapter does), and answers the component table's `window_adapter`.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/vrc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/platform.h"
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"

#include <utility>

namespace korva {

// Succeeds when a platform is installed; no default platform is built in.
Result<Ok, PlatformError> ensure_backend();

// The root component, built in this order: a platform must be installed; the instance with
// every field at its default; its globals; its items registered; its window adapter created
// (which shows the root in the adapter's window) and handed to window_adapter_created; init;
// and its repeaters and conditionals instantiated through the window. A missing platform or a
// failed adapter creation is returned.
template <typename C>
Result<VRc<ItemTreeVTable, C>, PlatformError> new_root_component() {
    if (Result<Ok, PlatformError> backend = ensure_backend(); backend.is_err()) {
        return Err(backend.error());
    }
    VRc<ItemTreeVTable, C> root = VRc<ItemTreeVTable, C>::make();
    root->self_weak = root.downgrade();
    root->globals = C::make_globals(root->self_weak);
    register_item_tree(root, window_adapter_of(root));

    Result<Rc<WindowAdapter>, PlatformError> adapter = (*root->globals)->window_adapter_impl();
    if (adapter.is_err()) {
        return Err(adapter.error());
    }
    if constexpr (requires(WindowAdapter & created) { root->window_adapter_created(created); }) {
        root->window_adapter_created(*adapter.value());
    }
    root->init(root);
    adapter.value()->window().inner().ensure_tree_instantiated();
    return root;
}

// What a root component's run does once it has its window: show the window, run the
// platform's event loop, hide the window. The first error ends it and is returned.
Result<Ok, PlatformError> run_window(Window& window);

} // namespace korva
