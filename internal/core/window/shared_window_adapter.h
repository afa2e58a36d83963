// SharedWindowAdapter: the window adapter of one component tree, shared through a counted
// pointer by the root and every instance below it (the part of the root's shared globals that
// the runtime needs). It is created through the platform on first need and attached to the
// root; an instance that is destroyed together with its owner still finds it through its own
// pointer, so its items are deinitialised and the renderer forgets them.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/platform.h"
#include "core/platform/window_adapter.h"

#include <optional>

namespace korva {

class SharedWindowAdapter {
public:
    explicit SharedWindowAdapter(ItemTreeWeak root)
        : root_(std::move(root)) {}
    SharedWindowAdapter(const SharedWindowAdapter&) = delete;
    SharedWindowAdapter& operator=(const SharedWindowAdapter&) = delete;

    // The adapter, created through the platform first when there is none; the root component
    // is shown in its window. Fatal when the root is gone, or when creating it asks for it
    // again ("reentrant init").
    Result<Rc<WindowAdapter>, PlatformError> window_adapter_impl();
    // Makes adapter this tree's, with the root shown in its window.
    void attach(Rc<WindowAdapter> adapter);

    // The component-table form: with do_create, a creation failure is fatal; without, out is
    // left alone while there is no adapter.
    void window_adapter(bool do_create, WindowAdapter*& out);

    const std::optional<Rc<WindowAdapter>>& existing() const { return adapter_; }

private:
    ItemTreeWeak root_;
    std::optional<Rc<WindowAdapter>> adapter_;
    bool creating_ = false;
};

} // namespace korva
