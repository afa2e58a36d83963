/*
 * Creates a component tree's window adapter on the first request and hands out the same one
 * afterwards. creating_ is set around the platform call, so a nested request ends in a fatal error
 * instead of a second adapter.
 */
#include "core/window/shared_window_adapter.h"

#include "core/base/fatal.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"

#include <utility>

namespace korva {

Result<Rc<WindowAdapter>, PlatformError> SharedWindowAdapter::window_adapter_impl() {
    if (adapter_) {
        return *adapter_;
    }
    if (creating_) [[unlikely]] {
        fatal("reentrant init");
    }
    creating_ = true;
    WindowAdapterResult created =
        with_platform([](const Platform& platform) { return platform.create_window_adapter(); });
    // Reset before the result is looked at, so that a later call can try again after a failure.
    creating_ = false;
    if (created.is_err()) {
        return Err(created.error());
    }
    // attach() may have run during the platform call; the adapter it stored is not silently
    // replaced.
    if (adapter_) [[unlikely]] {
        fatal("reentrant init");
    }
    attach(std::move(created).unwrap());
    return *adapter_;
}

void SharedWindowAdapter::attach(Rc<WindowAdapter> adapter) {
    std::optional<ItemTreeRc> root = root_.upgrade();
    if (!root) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    adapter_ = std::move(adapter);
    (*adapter_)->window().inner().set_component(*root);
}

void SharedWindowAdapter::window_adapter(bool do_create, WindowAdapter*& out) {
    if (do_create) {
        out = window_adapter_impl().unwrap().get();
        return;
    }
    if (adapter_) {
        out = adapter_->get();
    }
}

} // namespace korva
