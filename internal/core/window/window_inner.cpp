// The window's state and its life: the component it shows, showing and hiding, the root window
// item's size and properties, settling the tree, and the trackers that turn property changes into
// redraws and property updates. Popups, focus, key and pointer input are defined beside it, in
// window_popups, window_focus, window_key_input and window_mouse_input.
#include "core/window/window_inner.h"

#include "core/base/fatal.h"
#include "core/base/log.h"
#include "core/item_tree/item_tree.h"
#include "core/platform/renderer.h"
#include "core/window/window.h"

namespace korva {
namespace {

// Bound on the settle loop in ensure_tree_instantiated: a tree whose handlers keep causing changes
// would otherwise never let it return.
constexpr int MAX_INSTANTIATION_PASSES = 10;

[[noreturn]] void missing_value() {
    fatal("called `Option::unwrap()` on a `None` value");
}

WindowInner& inner_of(const WindowAdapter& adapter) {
    return adapter.window().inner();
}

// Runs f on the window of the adapter from a zero-delay timer, if the adapter still exists.
template <typename F>
void defer_to_window(const Weak<WindowAdapter>& window_adapter, F f) {
    // The adapter is needed now only to reach the context that owns the timer. The timer captures
    // the weak handle, so a pending callback does not keep the window alive, and upgrades it again
    // when it fires.
    std::optional<Rc<WindowAdapter>> adapter = window_adapter.upgrade();
    if (!adapter) {
        return;
    }
    single_shot_on(inner_of(**adapter).context(), Duration{},
                   [weak = window_adapter, f = std::move(f)] {
                       if (std::optional<Rc<WindowAdapter>> live = weak.upgrade()) {
                           f(inner_of(**live));
                       }
                   });
}

bool has_pending_change_handlers() {
    return CHANGED_NODES != nullptr && !CHANGED_NODES->is_empty();
}

} // namespace

// The request goes straight to the adapter, unlike the two notifications below, which re-evaluate
// properties and so wait for a timer.
void WindowRedrawTracker::notify() const {
    if (std::optional<Rc<WindowAdapter>> adapter = window_adapter.upgrade()) {
        (*adapter)->request_redraw();
    }
}

// update_window_properties evaluates the very tracker being notified, so it runs from the timer,
// once the property write that caused this has finished.
void WindowPropertiesTracker::notify() const {
    defer_to_window(window_adapter, [](WindowInner& window) { window.update_window_properties(); });
}

// Carries the id, not a pointer to the record: records move inside the popup vector, and the popup
// may be closed before the timer fires.
void PopupWindowPropertiesTracker::notify() const {
    defer_to_window(window_adapter,
                    [id = popup_id](WindowInner& window) { window.update_popup_properties(id); });
}

// pinned_ is built from the member because the parameter has already been moved from; this needs
// window_adapter_weak_ to be declared before pinned_.
WindowInner::WindowInner(Weak<WindowAdapter> window_adapter)
    : window_adapter_weak_(std::move(window_adapter))
    , pinned_(std::make_unique<WindowPinnedFields>(window_adapter_weak_)) {}

// The blinker is held weakly here and can outlive the window, so its timer is stopped explicitly.
WindowInner::~WindowInner() {
    if (std::optional<Rc<TextCursorBlinker>> blinker = cursor_blinker_.upgrade()) {
        (*blinker)->timer.stop();
    }
}

// Fatal once the adapter is gone. Code that may run that late, such as hide and
// update_window_properties, upgrades window_adapter_weak_ itself.
Rc<WindowAdapter> WindowInner::window_adapter() const {
    std::optional<Rc<WindowAdapter>> adapter = window_adapter_weak_.upgrade();
    if (!adapter) [[unlikely]] {
        missing_value();
    }
    return std::move(*adapter);
}

// Looked up on first use and then kept, so later calls return the same context. Fatal if no global
// context exists at that first use.
const KorvaContext& WindowInner::context() const {
    if (!ctx_) {
        ctx_ = global_context();
        if (!ctx_) [[unlikely]] {
            missing_value();
        }
    }
    return *ctx_;
}

// Tests the global context first, so the call to context() cannot hit its fatal branch.
std::optional<KorvaContext> WindowInner::try_context() const {
    if (!global_context()) {
        return std::nullopt;
    }
    return context();
}

// With a scale factor of 2, an adapter size of 1600 x 1200 physical pixels becomes 800 x 600
// logical.
LogicalSize WindowInner::logical_size(const WindowAdapter& adapter) const {
    return adapter.size().to_logical(ScaleFactor(scale_factor()));
}

void WindowInner::size_window_item_to(const WindowAdapter& adapter) {
    set_window_item_geometry(logical_size(adapter));
    LogicalEdges insets;
    if (std::optional<WindowAdapterInternalRef> internal = adapter.internal()) {
        // The adapter reports insets in physical pixels, while the window item takes logical ones:
        // 48 at scale 2 becomes 24. An adapter without the internal interface leaves them at their
        // default.
        const Edges<float, PhysicalPx> physical = internal->vtable()->safe_area_inset(*internal);
        const float scale = scale_factor();
        insets = LogicalEdges{physical.top / scale, physical.right / scale, physical.bottom / scale,
                              physical.left / scale};
    }
    set_window_item_safe_area(insets);
}

// Popups, focus and pointer state refer to items of the old component, so they are dropped before
// component_ is replaced. The focus is cleared directly, so the old focus item gets no focus-out
// event. Only a weak handle is stored; show takes the strong one.
void WindowInner::set_component(const ItemTreeRc& component) {
    close_all_popups();
    drop_focus_trackers();
    *focus_item_.borrow_mut() = ItemWeak();
    // The old state (its delay timer, the items it names) goes after the borrow ends.
    MouseInputState previous = take_mouse_input_state();
    *component_.borrow_mut() = component.downgrade();
    // What the tracker last read belonged to the old component. The deferred update below
    // evaluates it against the new one.
    pinned_->window_properties_tracker.as_binding_holder()->dirty = true;
    const Rc<WindowAdapter> adapter = window_adapter();
    const RendererRef renderer = adapter->renderer();
    renderer.vtable()->set_window_adapter(renderer, adapter);
    size_window_item_to(*adapter);
    adapter->request_redraw();
    defer_to_window(window_adapter_weak_,
                    [](WindowInner& window) { window.update_window_properties(); });
}

ItemTreeRc WindowInner::component() const {
    std::optional<ItemTreeRc> component = try_component();
    if (!component) [[unlikely]] {
        missing_value();
    }
    return std::move(*component);
}

std::optional<ItemTreeRc> WindowInner::try_component() const {
    return component_.borrow()->upgrade();
}

Result<Ok, PlatformError> WindowInner::show() {
    if (std::optional<ItemTreeRc> component = try_component()) {
        // The window count rises only when no component was held yet, to match the single release
        // in hide: show, show, hide adds one and releases one.
        const bool was_held = strong_component_ref_.has_value();
        strong_component_ref_ = std::move(*component);
        if (!was_held) {
            *context().window_count().borrow_mut() += 1;
        }
    }
    // The tree is settled first, so the window properties are read from instantiated items and
    // reach the adapter before it becomes visible.
    ensure_tree_instantiated();
    update_window_properties();
    const Rc<WindowAdapter> adapter = window_adapter();
    if (Result<Ok, PlatformError> shown = adapter->set_visible(true); shown.is_err()) {
        return shown;
    }
    // The size is read again after set_visible, so that the window item and the renderer get the
    // size the adapter reports once shown.
    size_window_item_to(*adapter);
    const RendererRef renderer = adapter->renderer();
    static_cast<void>(renderer.vtable()->resize(renderer, adapter->size()).unwrap());
    // Taken out while it runs, so that it may install another hook.
    std::optional<WindowShownHook> hook = std::exchange(
        *context().inner().window_shown_hook.borrow_mut(), std::optional<WindowShownHook>());
    if (hook) {
        (*hook)(adapter);
        // The slot is borrowed only after the hook has returned. The hook goes back only into an
        // empty slot, so one installed during the call wins.
        auto slot = context().inner().window_shown_hook.borrow_mut();
        if (!*slot) {
            *slot = std::move(hook);
        }
    }
    return Ok{};
}

// The component is let go even when set_visible fails; that error is still returned afterwards.
Result<Ok, PlatformError> WindowInner::hide() {
    Result<Ok, PlatformError> hidden;
    if (std::optional<Rc<WindowAdapter>> adapter = window_adapter_weak_.upgrade()) {
        hidden = (*adapter)->set_visible(false);
    }
    // The component may go with its last handle, after the window has let go of it.
    std::optional<ItemTreeRc> released = std::exchange(strong_component_ref_, std::nullopt);
    // A second hide finds nothing held and so does not release the keepalive again.
    if (released) {
        context().release_keepalive();
    }
    return hidden;
}

// Empty while no component is set or after it has been destroyed; the two setters below then do
// nothing.
std::optional<VRcMapped<ItemTreeVTable, WindowItem>> WindowInner::window_item() const {
    std::optional<ItemTreeRc> component = try_component();
    if (!component) {
        return std::nullopt;
    }
    return ItemRc::new_root(std::move(*component)).downcast<WindowItem>();
}

void WindowInner::set_window_item_geometry(LogicalSize size) {
    if (std::optional<VRcMapped<ItemTreeVTable, WindowItem>> item = window_item()) {
        (*item)->width.set(LogicalLength(size.width));
        (*item)->height.set(LogicalLength(size.height));
    }
}

void WindowInner::set_window_item_safe_area(LogicalEdges insets) {
    if (std::optional<VRcMapped<ItemTreeVTable, WindowItem>> item = window_item()) {
        (*item)->safe_area_insets.set(insets);
    }
}

// Each pass instantiates the component and the open popups, then runs change handlers, which may
// make more instantiation necessary. If pass 0 creates a row and pass 1 finds nothing new and no
// handler pending, the loop ends after two passes.
void WindowInner::ensure_tree_instantiated() {
    for (int pass = 0; pass < MAX_INSTANTIATION_PASSES; ++pass) {
        bool changed = false;
        if (std::optional<ItemTreeRc> component = try_component()) {
            changed |= ensure_item_tree_instantiated(*component);
        }
        // One popup at a time, without a borrow: instantiating may open or close popups.
        for (std::size_t i = 0;; ++i) {
            std::optional<ItemTreeRc> popup;
            {
                auto popups = active_popups_.borrow();
                // The size is read afresh for every index, since the previous popup's
                // instantiation may have shortened the list.
                if (i >= popups->size()) {
                    break;
                }
                // The copied handle keeps the component alive if its popup is closed while it is
                // being instantiated.
                popup = (*popups)[i].component;
            }
            changed |= ensure_item_tree_instantiated(*popup);
        }
        run_change_handlers();
        // Handlers can queue further handlers without changing the tree, so an unchanged tree
        // alone does not end the loop.
        if (!changed && !has_pending_change_handlers()) {
            return;
        }
    }
    debug_log("Korva: long callback/instantiation chain detected");
}

void WindowInner::update_window_properties() {
    std::optional<Rc<WindowAdapter>> adapter = window_adapter_weak_.upgrade();
    if (!adapter) {
        return;
    }
    // Properties read inside the closure become the tracker's dependencies. A later change to one
    // of them notifies WindowPropertiesTracker, which schedules this method again. Reads moved
    // outside the closure would no longer trigger updates.
    pinned_->window_properties_tracker.evaluate_as_dependency_root([&] {
        WindowProperties properties;
        // Without a window item the adapter is still updated, with default properties.
        if (std::optional<VRcMapped<ItemTreeVTable, WindowItem>> item = window_item()) {
            properties.title = (*item)->title.get();
            properties.background = (*item)->background.get();
            properties.no_frame = (*item)->no_frame.get();
            properties.always_on_top = (*item)->always_on_top.get();
            properties.full_screen = (*item)->full_screen.get();
            properties.maximized = (*item)->maximized.get();
            properties.minimized = (*item)->minimized.get();
        }
        (*adapter)->update_window_properties(properties);
    });
}

std::optional<KorvaContext> context_for_root(const ItemTreeRc& root) {
    WindowAdapter* adapter = nullptr;
    // Passing true asks the component table to create the adapter if there is none yet, so this
    // call can bring a window into being. The pointer starts as null to detect a table that
    // supplies no adapter.
    root.vtable()->window_adapter(root.borrow(), true, adapter);
    if (adapter == nullptr) {
        return std::nullopt;
    }
    return inner_of(*adapter).context();
}

} // namespace korva
