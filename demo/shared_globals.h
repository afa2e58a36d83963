// SharedGlobals: what the main window and every component below it share, held through one
// counted pointer: the three global singletons (the print queue, the printer state and the
// style palette), and the window adapter, created on first need, with the weak handle to the
// root that it shows.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/platform.h"
#include "core/platform/window_adapter.h"
#include "core/window/shared_window_adapter.h"
#include "demo/fluent_palette.h"
#include "demo/printer_queue.h"
#include "demo/printer_state.h"

namespace korva {

class SharedGlobals {
public:
    // The globals of the root component, with the singletons' default bindings installed.
    static Rc<SharedGlobals> make(ItemTreeWeak root);

    explicit SharedGlobals(ItemTreeWeak root)
        : window_(std::move(root)) {}
    SharedGlobals(const SharedGlobals&) = delete;
    SharedGlobals& operator=(const SharedGlobals&) = delete;

    // The adapter, created through the platform first; the error is the platform's.
    Result<Rc<WindowAdapter>, PlatformError> window_adapter_impl() {
        return window_.window_adapter_impl();
    }
    // The component table's form (a creation failure is fatal).
    void window_adapter(bool do_create, WindowAdapter*& out) {
        window_.window_adapter(do_create, out);
    }

    const Rc<PrinterQueue> printer_queue = Rc<PrinterQueue>::make();
    const Rc<PrinterState> printer_state = Rc<PrinterState>::make();
    const Rc<FluentPalette> fluent_palette = Rc<FluentPalette>::make();

private:
    SharedWindowAdapter window_;
};

using SharedGlobalsRc = Rc<SharedGlobals>;

} // namespace korva
