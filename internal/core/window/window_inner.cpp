/*
 * Runs one window: its component tree, open popups, keyboard focus and input. Events first bring
 * the tree up to date, then pointer events go to the grabbing item, a popup or the component, and
 * key events climb from the focus item through its parents. Property changes reach the window and
 * its popups through trackers that defer their work to a zero-delay timer. Popups, focus and
 * pointer state sit in borrowed cells; since callbacks may re-enter the window, values are copied
 * or taken out before such code runs, and popups are found again by id.
 */
#include "core/window/window_inner.h"

#include "core/base/fatal.h"
#include "core/base/log.h"
#include "core/item_tree/item_tree.h"
#include "core/items/clip.h"
#include "core/items/item_visibility.h"
#include "core/layout/orientation.h"
#include "core/platform/renderer.h"
#include "core/window/mouse_input.h"
#include "core/window/native_window_mapping.h"
#include "core/window/window.h"

#include <algorithm>
#include <limits>

namespace korva {
namespace {

// Handlers that keep changing the tree would otherwise keep ensure_tree_instantiated looping
// forever; after ten passes it logs a message and gives up.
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
    // This handle only serves to reach the context. The timer captures the weak pointer, so a
    // pending call does not keep the window alive.
    std::optional<Rc<WindowAdapter>> adapter = window_adapter.upgrade();
    if (!adapter) {
        return;
    }
    single_shot_on(inner_of(**adapter).context(), Duration{},
                   [weak = window_adapter, f = std::move(f)] {
                       // The window may be gone by the time the timer fires; the call is then
                       // dropped.
                       if (std::optional<Rc<WindowAdapter>> live = weak.upgrade()) {
                           f(inner_of(**live));
                       }
                   });
}

FocusEventResult send_focus_event(WindowAdapter& adapter, const ItemRc& item,
                                  const FocusEvent& event) {
    const ItemRef self = item.borrow();
    return self.vtable()->focus_event(self, event, adapter, item);
}

KeyEventResult send_key_event(WindowAdapter& adapter, const ItemRc& item, const KeyEvent& event) {
    const ItemRef self = item.borrow();
    return self.vtable()->key_event(self, event, adapter, item);
}

// A missing list counts as nothing pending. ensure_tree_instantiated asks this to decide whether
// one more pass is needed.
bool has_pending_change_handlers() {
    return CHANGED_NODES != nullptr && !CHANGED_NODES->is_empty();
}

// The focus chain steps over the whole tree.
ItemRc step_along_chain(const ItemRc& item, FocusDirection direction) {
    switch (direction) {
    case FocusDirection::Forward:
        return item.next_focus_item();
    case FocusDirection::Backward:
        return item.previous_focus_item();
    }
    return item.next_focus_item();
}

// Decides which items move_focus may offer the focus to. Code may focus an item that is not
// visible, while a click, a popup or window activation needs one that is.
bool visible_for_focus(const ItemRc& item, FocusReason reason) {
    switch (reason) {
    case FocusReason::Programmatic:
        return true;
    case FocusReason::TabNavigation:
        // Tabbing may land on an item scrolled out of a flickable, because publish_focus_item
        // scrolls it into view once it accepts.
        return is_visible_or_clipped_by_flickable(item);
    case FocusReason::PointerClick:
    case FocusReason::PopupActivation:
    case FocusReason::WindowActivation:
        return is_visible(item);
    }
    return is_visible(item);
}

// The size of the popup along one axis: its own when it has one, else its preferred size,
// within its constraints.
float popup_extent(float own, const LayoutInfo& info) {
    // The maximum is applied last and wins over the minimum: with no own size, a preferred 120, a
    // minimum of 150 and a maximum of 100, the result is 100.
    const float wanted = own > 0 ? own : info.preferred;
    return std::min(std::max(wanted, info.min), info.max);
}

// The pointer is good only while the caller's borrow lasts and the vector is unchanged. Null means
// the popup has been closed.
PopupWindow* find_popup(std::vector<PopupWindow>& popups, std::uint32_t popup_id) {
    auto found = std::find_if(popups.begin(), popups.end(),
                              [&](const PopupWindow& p) { return p.popup_id == popup_id; });
    return found == popups.end() ? nullptr : &*found;
}

// A not-a-number extent compares false and so counts as no area.
bool has_area(const LogicalRect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

// Whether the position lies on the popup's root item where it is placed in the window; an event
// without a position counts as inside, a popup in a window of its own contains no position of
// this one.
bool popup_contains(const PopupWindow& popup, std::optional<LogicalPoint> position) {
    if (!position) {
        return true;
    }
    const LogicalPoint* at = popup.embedded_at();
    if (at == nullptr) {
        return false;
    }
    // The size is read from the root item's current geometry, as the record stores only a
    // position.
    const LogicalSize size = ItemRc::new_root(popup.component).geometry().size;
    return LogicalRect{*at, size}.contains(*position);
}

// What the focus tracker watches: the focus item and the visibility clips around it.
struct FocusVisibility {
    // Held weakly, so that watching the item does not keep its component alive.
    ItemWeak item;
    SharedVector<VWeakMapped<ItemTreeVTable, Clip>> clips;
    Weak<WindowAdapter> window_adapter;
};

// Reads how many instances stand at each dynamic node on the way from the item's component up
// to the root: the reads are tracked, so an instance that goes away (a page that is hidden, a
// row that is removed) makes the evaluation run again.
void follow_instances_up_from(const ItemTreeRc& component) {
    ItemTreeRc current = component;
    for (;;) {
        ItemWeak host_weak;
        current.vtable()->parent_node(current.borrow(), host_weak);
        // The climb ends at a component that has no living parent node.
        std::optional<ItemRc> host = host_weak.upgrade();
        if (!host) {
            return;
        }
        const ItemTreeNode& node = host->nodes()[host->index()];
        if (const ItemTreeNode::DynamicTreeFields* dynamic = node.as_dynamic_tree()) {
            // The range itself is thrown away; the call is made for the property reads inside it.
            const ItemTreeRc& owner = host->item_tree();
            (void)owner.vtable()->get_subtree_range(owner.borrow(), dynamic->index);
        }
        current = host->item_tree();
    }
}

// The focus item is still shown: it is still in the tree, and no visibility clip around it is
// gone or clipping.
bool focus_item_shown(FocusVisibility& watched) {
    std::optional<ItemRc> item = watched.item.upgrade();
    // A destroyed item counts as hidden, and lose_hidden_focus then takes its branch without an
    // item.
    if (!item) {
        return false;
    }
    follow_instances_up_from(item->item_tree());
    for (const VWeakMapped<ItemTreeVTable, Clip>& weak : watched.clips) {
        std::optional<VRcMapped<ItemTreeVTable, Clip>> clip = weak.upgrade();
        // Reading the clip property here registers it, so a clip that starts clipping later
        // triggers a new evaluation.
        if (!clip || (*clip)->clip.get()) {
            return false;
        }
    }
    return true;
}

void lose_hidden_focus(FocusVisibility& watched, const bool& shown) {
    if (shown) {
        return;
    }
    std::optional<Rc<WindowAdapter>> adapter = watched.window_adapter.upgrade();
    if (!adapter) {
        return;
    }
    WindowInner& window = inner_of(**adapter);
    // While the item exists, set_focus_item does the clearing: it does nothing if the focus has
    // moved on, and it informs the adapter. A destroyed item cannot be passed to it, so the focus
    // is simply taken, which clears the dead handle and sends no event.
    if (std::optional<ItemRc> item = watched.item.upgrade()) {
        window.set_focus_item(*item, false, FocusReason::Programmatic);
    } else {
        window.take_focus_item(FocusEvent::focus_out(FocusReason::Programmatic));
    }
}

} // namespace

// Runs inside the property write, which is fine for a redraw request: it evaluates no properties,
// so it needs no timer, unlike the two trackers below.
void WindowRedrawTracker::notify() const {
    if (std::optional<Rc<WindowAdapter>> adapter = window_adapter.upgrade()) {
        (*adapter)->request_redraw();
    }
}

void WindowPropertiesTracker::notify() const {
    defer_to_window(window_adapter, [](WindowInner& window) { window.update_window_properties(); });
}

// The timer carries the id and not a pointer, as the popup may close first;
// update_popup_properties then finds no record and returns.
void PopupWindowPropertiesTracker::notify() const {
    defer_to_window(window_adapter,
                    [id = popup_id](WindowInner& window) { window.update_popup_properties(id); });
}

void close_unreachable_popups(WindowAdapter& adapter) {
    inner_of(adapter).close_unreachable_popups();
}

// pinned_ is built from the member, not from the parameter, which has already been moved from.
// window_adapter_weak_ must therefore stay declared before pinned_.
WindowInner::WindowInner(Weak<WindowAdapter> window_adapter)
    : window_adapter_weak_(std::move(window_adapter))
    , pinned_(std::make_unique<WindowPinnedFields>(window_adapter_weak_)) {}

// The window holds the blinker weakly, so it may outlive the window; its timer must not go on
// firing for a window that is gone.
WindowInner::~WindowInner() {
    if (std::optional<Rc<TextCursorBlinker>> blinker = cursor_blinker_.upgrade()) {
        (*blinker)->timer.stop();
    }
}

// Fatal once the adapter is gone. Code that can run that late, such as hide() or
// update_window_properties(), upgrades the weak pointer itself and copes with null.
Rc<WindowAdapter> WindowInner::window_adapter() const {
    std::optional<Rc<WindowAdapter>> adapter = window_adapter_weak_.upgrade();
    if (!adapter) [[unlikely]] {
        missing_value();
    }
    return std::move(*adapter);
}

// Looked up on first use and cached, so a window can be constructed before the global context
// exists; using it before then is fatal.
const KorvaContext& WindowInner::context() const {
    if (!ctx_) {
        ctx_ = global_context();
        if (!ctx_) [[unlikely]] {
            missing_value();
        }
    }
    return *ctx_;
}

std::optional<KorvaContext> WindowInner::try_context() const {
    // Asks the global context first, because context() would be fatal without one.
    if (!global_context()) {
        return std::nullopt;
    }
    return context();
}

// At a scale factor of 2, an adapter 1600 physical pixels wide gives a logical width of 800.
LogicalSize WindowInner::logical_size(const WindowAdapter& adapter) const {
    return adapter.size().to_logical(ScaleFactor(scale_factor()));
}

void WindowInner::size_window_item_to(const WindowAdapter& adapter) {
    set_window_item_geometry(logical_size(adapter));
    LogicalEdges insets;
    // Adapters without the internal interface leave the insets at their default.
    if (std::optional<WindowAdapterInternalRef> internal = adapter.internal()) {
        const Edges<float, PhysicalPx> physical = internal->vtable()->safe_area_inset(*internal);
        const float scale = scale_factor();
        // The adapter reports physical pixels and the window item wants logical ones: an inset of
        // 48 at a scale factor of 2 becomes 24.
        insets = LogicalEdges{physical.top / scale, physical.right / scale, physical.bottom / scale,
                              physical.left / scale};
    }
    set_window_item_safe_area(insets);
}

void WindowInner::set_component(const ItemTreeRc& component) {
    // Closing a popup can give the focus back to an item of the old tree, so the popups go first
    // and the focus is cleared after them.
    close_all_popups();
    drop_focus_trackers();
    *focus_item_.borrow_mut() = ItemWeak();
    // The old state (its delay timer, the items it names) goes after the borrow ends.
    MouseInputState previous = take_mouse_input_state();
    *component_.borrow_mut() = component.downgrade();
    // Swapping the component is not a property write, so the tracker gets no notice of it and is
    // marked stale by hand.
    pinned_->window_properties_tracker.as_binding_holder()->dirty = true;
    const Rc<WindowAdapter> adapter = window_adapter();
    const RendererRef renderer = adapter->renderer();
    renderer.vtable()->set_window_adapter(renderer, adapter);
    size_window_item_to(*adapter);
    adapter->request_redraw();
    // Put off to the timer because this can be called in the middle of attaching an adapter, as
    // SharedWindowAdapter::attach does; the new component's properties are read once that has
    // finished.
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

// component_ is a weak handle. Between show() and hide() the window itself keeps the component
// alive through strong_component_ref_; at other times somebody else has to.
std::optional<ItemTreeRc> WindowInner::try_component() const {
    return component_.borrow()->upgrade();
}

Result<Ok, PlatformError> WindowInner::show() {
    if (std::optional<ItemTreeRc> component = try_component()) {
        // Showing a window twice counts it once. hide() likewise gives the count back only if it
        // finds a strong handle, so the two stay paired.
        const bool was_held = strong_component_ref_.has_value();
        strong_component_ref_ = std::move(*component);
        if (!was_held) {
            *context().window_count().borrow_mut() += 1;
        }
    }
    // Instances are created and change handlers run before the properties are read, so the adapter
    // gets settled values before it shows the window.
    ensure_tree_instantiated();
    update_window_properties();
    const Rc<WindowAdapter> adapter = window_adapter();
    if (Result<Ok, PlatformError> shown = adapter->set_visible(true); shown.is_err()) {
        return shown;
    }
    // Read after set_visible, since showing the window may have changed its size.
    size_window_item_to(*adapter);
    const RendererRef renderer = adapter->renderer();
    // A renderer that cannot be resized is fatal here, whereas the Resized event returns that
    // error to its caller.
    static_cast<void>(renderer.vtable()->resize(renderer, adapter->size()).unwrap());
    // Taken out while it runs, so that it may install another hook.
    std::optional<WindowShownHook> hook = std::exchange(
        *context().inner().window_shown_hook.borrow_mut(), std::optional<WindowShownHook>());
    if (hook) {
        (*hook)(adapter);
        // The hook goes back only if it has not installed a successor.
        auto slot = context().inner().window_shown_hook.borrow_mut();
        if (!*slot) {
            *slot = std::move(hook);
        }
    }
    return Ok{};
}

Result<Ok, PlatformError> WindowInner::hide() {
    Result<Ok, PlatformError> hidden;
    // Upgraded by hand, since window_adapter() would be fatal if hide() is called while the
    // adapter is going away. The strong handle is released below in either case, and also when
    // set_visible fails.
    if (std::optional<Rc<WindowAdapter>> adapter = window_adapter_weak_.upgrade()) {
        hidden = (*adapter)->set_visible(false);
    }
    // The component may go with its last handle, after the window has let go of it.
    std::optional<ItemTreeRc> released = std::exchange(strong_component_ref_, std::nullopt);
    // Only a window that was held gives its count back, so a second hide() changes nothing.
    if (released) {
        context().release_keepalive();
    }
    return hidden;
}

void WindowInner::set_active(bool active) {
    pinned_->active.set(active);
    // The item is told that it lost the focus but stays recorded in focus_item_, so activating the
    // window again gives the focus back to the same item.
    if (std::optional<ItemRc> item = focus_item()) {
        const FocusEvent event = active ? FocusEvent::focus_in(FocusReason::WindowActivation)
                                        : FocusEvent::focus_out(FocusReason::WindowActivation);
        send_focus_event(*window_adapter(), *item, event);
    }
    // The release of a held key may go to another window while this one is inactive; without the
    // reset the modifier would still count as pressed.
    if (!active) {
        *context().inner().keyboard_modifiers.borrow_mut() = KeyboardModifiers{};
    }
}

// Empty when the component is gone, and also when its root is some other kind of item. The setters
// below then do nothing.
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

void WindowInner::ensure_tree_instantiated() {
    // Creating instances can trigger change handlers, and those can call for new instances, so
    // passes repeat until one finds nothing to do. If the first pass creates a row and its
    // handlers settle, the second finds no change and nothing pending, and the function returns.
    for (int pass = 0; pass < MAX_INSTANTIATION_PASSES; ++pass) {
        bool changed = false;
        if (std::optional<ItemTreeRc> component = try_component()) {
            changed |= ensure_item_tree_instantiated(*component);
        }
        // One popup at a time, without a borrow: instantiating may open or close popups.
        for (std::size_t i = 0;; ++i) {
            // The copied handle keeps the popup's component alive even if instantiating it closes
            // the popup.
            std::optional<ItemTreeRc> popup;
            {
                auto popups = active_popups_.borrow();
                // The size is read again for each popup, since the previous one may have changed
                // the vector.
                if (i >= popups->size()) {
                    break;
                }
                popup = (*popups)[i].component;
            }
            changed |= ensure_item_tree_instantiated(*popup);
        }
        run_change_handlers();
        // Handlers run after the instances of this pass, so both the tree and the list of pending
        // handlers have to be quiet.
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
    // Properties read inside the lambda become dependencies; a later change to one of them calls
    // WindowPropertiesTracker::notify, which brings control back here from a timer.
    pinned_->window_properties_tracker.evaluate_as_dependency_root([&] {
        WindowProperties properties;
        // Without a window item the adapter receives default properties.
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

// Popups.

LogicalPoint WindowInner::popup_position(const ItemRc& parent_item,
                                         const BoxedFn<LogicalPosition()>& position) {
    // The offset counts from the parent's own origin: a parent at (20, 30) asking for (0, 40)
    // gives (20, 70), which is then mapped to the native window. When this runs inside a popup's
    // tracker, the reads made here are what re-places the popup later.
    const LogicalPoint offset = position().to_point();
    return map_to_native_window(parent_item, parent_item.geometry().origin + offset.to_vector());
}

void WindowInner::mark_dirty(const LogicalRect& rect) {
    if (!has_area(rect)) {
        return;
    }
    const RendererRef renderer = window_adapter()->renderer();
    renderer.vtable()->mark_dirty_region(renderer, DirtyRegion(rect));
}

std::uint32_t WindowInner::show_popup(const ItemTreeRc& popup, BoxedFn<LogicalPosition()> position,
                                      PopupClosePolicy close_policy, const ItemRc& parent_item,
                                      PopupKind kind, BoxedFn<void(bool)> on_visibility_changed) {
    // 1. The size, written back to the popup's window item.
    std::optional<VRcMapped<ItemTreeVTable, WindowItem>> popup_root =
        ItemRc::new_root(popup).downcast<WindowItem>();
    // A root that is not a window item has no size of its own, so 0 makes popup_extent fall back
    // to the preferred size.
    const float own_width = popup_root ? (*popup_root)->width.get().get() : 0;
    const float own_height = popup_root ? (*popup_root)->height.get().get() : 0;
    const LogicalSize size{
        popup_extent(own_width,
                     popup.vtable()->layout_info(popup.borrow(), Orientation::Horizontal)),
        popup_extent(own_height,
                     popup.vtable()->layout_info(popup.borrow(), Orientation::Vertical)),
    };
    // Written back so that the popup's content is laid out at the chosen size, which placing and
    // hit testing later read from the root item.
    if (popup_root) {
        (*popup_root)->width.set(LogicalLength(size.width));
        (*popup_root)->height.set(LogicalLength(size.height));
    }

    // 2, 3.
    const LogicalPoint at = popup_position(parent_item, position);
    const std::uint32_t popup_id = next_popup_id_;
    // Ids must not wrap around: timers and callers hold on to them, and a reused id would make
    // them act on the wrong popup.
    if (next_popup_id_ == std::numeric_limits<std::uint32_t>::max()) [[unlikely]] {
        fatal("attempt to add with overflow");
    }
    ++next_popup_id_;

    // 4. A parent item shows one popup at a time.
    const ItemWeak parent_weak = parent_item.downgrade();
    // Closing a popup runs callbacks that may change the vector, so the id is copied, the borrow
    // ends, and the search starts over after each close.
    for (;;) {
        std::optional<std::uint32_t> sibling;
        {
            auto popups = active_popups_.borrow();
            auto found = std::find_if(popups->begin(), popups->end(), [&](const PopupWindow& p) {
                return p.parent_item == parent_weak;
            });
            if (found != popups->end()) {
                sibling = found->popup_id;
            }
        }
        if (!sibling) {
            break;
        }
        close_popup(*sibling);
    }

    // 5. Embedded in the hosting window, or in a window of its own.
    PopupWindow record(popup);
    const Rc<WindowAdapter> host = host_window_adapter(parent_item);
    WindowAdapter* popup_adapter = window_adapter_of(popup);
    if (popup_adapter == nullptr) [[unlikely]] {
        fatal("it must be there");
    }
    // A popup whose component uses the host's own adapter is drawn inside that window; any other
    // adapter means that it gets a window of its own.
    if (popup_adapter == host.get()) {
        const LogicalRect bounds = LogicalRect::from_size(inner_of(*host).logical_size(*host));
        // Only the origin of the placed rectangle is kept, as the size is read from the popup's
        // root item.
        record.location =
            PopupLocation::embedded(place_popup(LogicalRect{at, size}, bounds).origin);
        host->request_redraw();
    } else {
        WindowInner& own = inner_of(*popup_adapter);
        // Component, position and size are set before show(), so that the window does not first
        // appear somewhere else.
        own.set_component(popup);
        popup_adapter->set_position(WindowPosition{LogicalPosition::from_point(at)});
        popup_adapter->set_size(WindowSize{size});
        if (own.show().is_err()) [[unlikely]] {
            fatal("unable to show popup window");
        }
        // The record keeps the popup's window alive while the popup is open.
        std::optional<Rc<WindowAdapter>> strong = own.window_adapter_weak().upgrade();
        record.location = PopupLocation::in_window(std::move(*strong));
    }

    // 6, 7.
    if (kind != PopupKind::Ordinary) {
        // The focus leaves the old item now and is remembered weakly; close_popup_impl gives it
        // back if the item still exists by then.
        if (std::optional<ItemRc> previous =
                take_focus_item(FocusEvent::focus_out(FocusReason::PopupActivation))) {
            record.focus_item_in_parent = previous->downgrade();
        }
    }
    // The callback hears true here, while it is still a local; once it has moved into the record,
    // the record's destructor sends the matching false.
    if (on_visibility_changed) {
        on_visibility_changed(true);
    }

    // 8.
    record.close_policy = close_policy;
    record.popup_id = popup_id;
    record.position = std::move(position);
    record.on_visibility_changed = std::move(on_visibility_changed);
    record.properties_tracker = std::make_unique<PopupPropertiesTracker>(
        PopupWindowPropertiesTracker{window_adapter_weak_, popup_id});
    record.parent_item = parent_weak;
    record.kind = kind;
    // Pushed only when complete, so code that runs from here on does not see a half-filled record.
    active_popups_.borrow_mut()->push_back(std::move(record));
    // Has to follow the push, because it finds the record by id. This first evaluation is what
    // registers the properties the position depends on.
    update_popup_properties(popup_id);
    return popup_id;
}

Rc<WindowAdapter> WindowInner::host_window_adapter(const ItemRc& parent_item) const {
    // The nearest component upwards whose root is a window item.
    ItemTreeRc component = parent_item.item_tree();
    // The walk crosses popup boundaries, so a parent item inside a nested component or an embedded
    // popup still leads to the window item around it.
    while (!ItemRc::new_root(component).downcast<WindowItem>()) {
        std::optional<ItemRc> parent =
            ItemRc::new_root(component).parent_item(ParentItemTraversalMode::FindAllParents);
        // At the top without having met a window item, the component reached so far is used.
        if (!parent) {
            break;
        }
        component = parent->item_tree();
    }
    {
        auto popups = active_popups_.borrow();
        for (const PopupWindow& open : *popups) {
            // A popup opened from inside a popup that has its own window belongs to that window
            // and not to this one.
            const Rc<WindowAdapter>* own_window = open.location.own_window();
            if (own_window != nullptr && open.component == component) {
                return *own_window;
            }
        }
    }
    return window_adapter();
}

void WindowInner::update_popup_properties(std::uint32_t popup_id) {
    // The position function is taken out while it runs, so that it may open or close popups;
    // no borrow is held while component or adapter code runs.
    BoxedFn<LogicalPosition()> position;
    std::optional<ItemRc> parent;
    std::optional<ItemTreeRc> component;
    PopupLocation location = PopupLocation::embedded({});
    PopupPropertiesTracker* tracker = nullptr;
    {
        auto popups = active_popups_.borrow_mut();
        PopupWindow* found = find_popup(*popups, popup_id);
        // A closed popup or a vanished parent ends the update before anything has been moved out
        // of the record.
        if (found == nullptr || !(parent = found->parent_item.upgrade())) {
            return;
        }
        position = std::move(found->position);
        component = found->component;
        // The old location is copied, as the area the popup leaves has to be repainted too.
        location = found->location;
        tracker = found->properties_tracker.get();
    }
    // The tracker is boxed: it stays where it is while the record moves in the vector.
    const LogicalPoint at =
        tracker->evaluate_as_dependency_root([&] { return popup_position(*parent, position); });
    {
        // Looked up again by id: the position function may have opened or closed other popups,
        // which moves records inside the vector.
        auto popups = active_popups_.borrow_mut();
        PopupWindow* found = find_popup(*popups, popup_id);
        if (found == nullptr) {
            return;
        }
        found->position = std::move(position);
    }
    if (const Rc<WindowAdapter>* own_window = location.own_window()) {
        (*own_window)->set_position(WindowPosition{LogicalPosition::from_point(at)});
        // A popup with its own window is moved by the platform and is neither clamped to this
        // window nor repainted by it.
        return;
    }
    const LogicalRect moved_from{*location.embedded_at(),
                                 ItemRc::new_root(*component).geometry().size};
    const Rc<WindowAdapter> adapter = window_adapter();
    // Clamped against the window's current size: in a window 800 wide, a popup 200 wide that asks
    // for x = 700 is placed at 600.
    const LogicalRect moved_to = place_popup(LogicalRect{at, moved_from.size},
                                             LogicalRect::from_size(logical_size(*adapter)));
    {
        auto popups = active_popups_.borrow_mut();
        if (PopupWindow* found = find_popup(*popups, popup_id)) {
            found->location = PopupLocation::embedded(moved_to.origin);
        }
    }
    // Both areas are repainted, the old one to uncover what lay below the popup and the new one to
    // draw it.
    mark_dirty(moved_from);
    mark_dirty(moved_to);
    adapter->request_redraw();
}

// Removes a record and hands it to the caller, so that its destructor and the visibility callback
// run after the borrow has ended. Empty when the index is past the end or, on request, when the
// record there is not a menu level.
std::optional<PopupWindow> WindowInner::take_popup_at(std::size_t index, bool menu_levels_only) {
    auto popups = active_popups_.borrow_mut();
    if (index >= popups->size() ||
        (menu_levels_only && (*popups)[index].kind != PopupKind::MenuLevel)) {
        return std::nullopt;
    }
    PopupWindow taken = std::move((*popups)[index]);
    // The records above move down by one, which close_popup relies on.
    popups->erase(popups->begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

void WindowInner::close_popup(std::uint32_t popup_id) {
    std::size_t index = 0;
    {
        auto popups = active_popups_.borrow();
        auto found = std::find_if(popups->begin(), popups->end(),
                                  [&](const PopupWindow& p) { return p.popup_id == popup_id; });
        // An unknown id is ignored, since the popup may have been closed in the meantime.
        if (found == popups->end()) {
            return;
        }
        index = static_cast<std::size_t>(found - popups->begin());
    }
    std::optional<PopupWindow> popup = take_popup_at(index, false);
    // Read before the record is moved away.
    const bool menu_level = popup->kind == PopupKind::MenuLevel;
    close_popup_impl(std::move(*popup));
    // The menu levels opened from a level sit directly above it.
    while (menu_level) {
        // The next level has slid down to the same index. With menu levels A, B, C and D open,
        // closing B at index 1 then removes C and D from index 1 too and leaves A open.
        std::optional<PopupWindow> level = take_popup_at(index, true);
        if (!level) {
            break;
        }
        close_popup_impl(std::move(*level));
    }
}

// Takes the record by value: it is destroyed on return, which tells the visibility callback false
// after the focus has been given back.
void WindowInner::close_popup_impl(PopupWindow popup) {
    if (const LogicalPoint* embedded = popup.embedded_at()) {
        mark_dirty(LogicalRect{*embedded, ItemRc::new_root(popup.component).geometry().size});
        window_adapter()->request_redraw();
    } else {
        // A window that cannot be hidden is still left.
        static_cast<void>((*popup.location.own_window())->window().inner().hide());
    }
    // The record has already left active_popups_, so set_focus_item does not redirect the focus
    // into the window that is being closed.
    if (std::optional<ItemRc> previous = popup.focus_item_in_parent.upgrade()) {
        set_focus_item(*previous, true, FocusReason::PopupActivation);
    }
}

void WindowInner::close_top_popup() {
    std::optional<std::uint32_t> top;
    {
        auto popups = active_popups_.borrow();
        if (!popups->empty()) {
            top = popups->back().popup_id;
        }
    }
    if (top) {
        close_popup(*top);
    }
}

void WindowInner::close_all_popups() {
    // The vector is emptied in one step, so callbacks that run meanwhile find no open popups, and
    // a popup they open is not closed by this loop.
    std::vector<PopupWindow> closing = std::exchange(*active_popups_.borrow_mut(), {});
    for (PopupWindow& popup : closing) {
        close_popup_impl(std::move(popup));
    }
}

void WindowInner::close_unreachable_popups() {
    for (;;) {
        std::optional<std::uint32_t> unreachable;
        {
            auto popups = active_popups_.borrow();
            for (const PopupWindow& popup : *popups) {
                // A popup is unreachable when its parent item no longer exists. Closing it may
                // release the parents of others, so the scan restarts after each one.
                if (!popup.parent_item.upgrade()) {
                    unreachable = popup.popup_id;
                    break;
                }
            }
        }
        if (!unreachable) {
            return;
        }
        close_popup(*unreachable);
    }
}

std::optional<Rc<WindowAdapter>> WindowInner::top_popup_window_adapter() const {
    auto popups = active_popups_.borrow();
    if (popups->empty()) {
        return std::nullopt;
    }
    // Only the topmost popup counts: an embedded one on top gives an empty answer even if one
    // below it has its own window.
    if (const Rc<WindowAdapter>* own = popups->back().location.own_window()) {
        return *own;
    }
    return std::nullopt;
}

// Focus.

void WindowInner::drop_focus_trackers() {
    // Cleared whenever the focus leaves an item, so that a later change in the old item's
    // visibility cannot take the focus away from the new one.
    focus_visibility_tracker_.clear();
}

std::optional<ItemRc> WindowInner::take_focus_item(const FocusEvent& event) {
    if (event.kind != FocusEvent::Kind::FocusOut) [[unlikely]] {
        fatal("assertion failed: matches!(event, FocusEvent::FocusOut(_))");
    }
    drop_focus_trackers();
    // The cell is emptied before the event is sent, so the item's handler already sees a window
    // without focus.
    const ItemWeak previous = std::exchange(*focus_item_.borrow_mut(), ItemWeak());
    std::optional<ItemRc> item = previous.upgrade();
    if (item) {
        send_focus_event(*window_adapter(), *item, event);
    }
    // Returned even if the item ignored the event; empty when there was no focus item or it has
    // been destroyed.
    return item;
}

void WindowInner::set_focus_item(const ItemRc& item, bool set_focus, FocusReason reason) {
    if (prevent_focus_change_) {
        return;
    }
    // While the topmost popup has a window of its own, the focus is handled there, and this
    // window's focus item stays as it is.
    if (std::optional<Rc<WindowAdapter>> popup_window = top_popup_window_adapter()) {
        inner_of(**popup_window).set_focus_item(item, set_focus, reason);
        return;
    }
    const std::optional<ItemRc> previous = focus_item();
    std::optional<ItemRc> focused;
    if (set_focus) {
        // Focusing the item that already has the focus sends it no events.
        if (previous == item) {
            return;
        }
        take_focus_item(FocusEvent::focus_out(reason));
        // The search begins with the item itself and goes forward when it is hidden or refuses, so
        // a container can pass the focus on to something inside it.
        focused = move_focus(item, reason, FocusDirection::Forward);
    } else {
        // Only the item that holds the focus can give it up; a late request from an earlier holder
        // must not clear its successor's focus.
        if (previous != item) {
            return;
        }
        take_focus_item(FocusEvent::focus_out(reason));
    }
    const Rc<WindowAdapter> adapter = window_adapter();
    if (std::optional<WindowAdapterInternalRef> internal = adapter->internal()) {
        // focused is null when the focus was cleared or no item accepted it.
        internal->vtable()->handle_focus_change(*internal, previous ? &*previous : nullptr,
                                                focused ? &*focused : nullptr);
    }
}

std::optional<ItemRc> WindowInner::move_focus(const ItemRc& start, FocusReason reason,
                                              FocusDirection direction) {
    // A chain that never comes back to start runs in a cycle; the checkpoint moves to the
    // current item after 1, 2, 4, 8, ... steps, so the walk meets it again within one round of
    // the cycle once the budget has outgrown the cycle's length.
    ItemRc current = start;
    std::optional<ItemRc> checkpoint;
    std::uint64_t steps = 0;
    std::uint64_t budget = 1;
    for (;;) {
        // An item that is not visible enough is skipped without being offered the focus.
        if (visible_for_focus(current, reason) && publish_focus_item(current, reason)) {
            return current;
        }
        current = step_along_chain(current, direction);
        // Meeting start again means that the whole chain has been tried.
        if (current == start || (checkpoint && current == *checkpoint)) {
            // The last item offered the focus refused it too.
            *focus_item_.borrow_mut() = ItemWeak();
            return std::nullopt;
        }
        // If start leads into a cycle A, B, C, the checkpoint is A after one step and C after two
        // more. Three steps later the walk meets C again and ends, though it never returns to
        // start.
        if (++steps == budget) {
            checkpoint = current;
            steps = 0;
            budget *= 2;
        }
    }
}

// Offers the focus to one item. The item is recorded before the event goes out, so its handler
// sees itself as the focus item; after a refusal the entry stays until the next offer overwrites
// it or move_focus clears it.
bool WindowInner::publish_focus_item(const ItemRc& item, FocusReason reason) {
    *focus_item_.borrow_mut() = item.downgrade();
    const Rc<WindowAdapter> adapter = window_adapter();
    if (send_focus_event(*adapter, item, FocusEvent::focus_in(reason)) ==
        FocusEventResult::FocusIgnored) {
        return false;
    }
    // Only an item that has accepted the focus is watched and scrolled to.
    follow_focus_item_visibility(item);
    try_scroll_into_visible(item);
    return true;
}

// The clips around the item are collected once, when it gets the focus. focus_item_shown evaluates
// them from then on, and lose_hidden_focus acts on its answer.
void WindowInner::follow_focus_item_visibility(const ItemRc& item) {
    focus_visibility_tracker_.init(
        FocusVisibility{item.downgrade(), visibility_clips(item), window_adapter_weak_},
        &focus_item_shown, &lose_hidden_focus);
}

void WindowInner::focus_along_chain(FocusDirection direction) {
    const std::optional<ItemRc> previous =
        take_focus_item(FocusEvent::focus_out(FocusReason::TabNavigation));
    std::optional<ItemRc> start;
    if (previous) {
        // Starts one step past the old item, which has lost the focus by now. As the walk goes
        // round the chain, the old item can get the focus back if nobody else takes it.
        start = step_along_chain(*previous, direction);
    } else if (std::optional<ItemTreeRc> component = try_component()) {
        // With no focus item the search starts at the root of the component, in either direction.
        start = ItemRc::new_root(std::move(*component));
    }
    if (start) {
        move_focus(*start, FocusReason::TabNavigation, direction);
    }
}

void WindowInner::focus_next_item() {
    focus_along_chain(FocusDirection::Forward);
}

void WindowInner::focus_previous_item() {
    focus_along_chain(FocusDirection::Backward);
}

// Run before input is dispatched, so that a key does not go to an item that has since been hidden.
void WindowInner::take_focus_if_hidden() {
    if (std::optional<ItemRc> item = focus_item(); item && !is_visible(*item)) {
        take_focus_item(FocusEvent::focus_out(FocusReason::TabNavigation));
    }
}

// Input.

MouseInputState WindowInner::take_mouse_input_state() {
    // Leaves an empty state behind, so event code that re-enters the window does not meet an open
    // borrow.
    return std::exchange(*mouse_input_state_.borrow_mut(), MouseInputState{});
}

void WindowInner::set_mouse_input_state(MouseInputState state) {
    // The old state is kept in a local until the borrow has ended, because destroying its timer
    // and item handles should not happen while the cell is borrowed.
    MouseInputState previous = std::exchange(*mouse_input_state_.borrow_mut(), std::move(state));
}

// Names the popup an event should close but does not close it; process_mouse_input does that after
// dispatching. Only the topmost popup is asked, and events other than presses and releases close
// nothing.
std::optional<std::uint32_t> WindowInner::popup_closed_by(const MouseEvent& event) const {
    auto popups = active_popups_.borrow();
    if (popups->empty()) {
        return std::nullopt;
    }
    const PopupWindow& top = popups->back();
    const bool inside = popup_contains(top, event.position());
    const bool press_outside = event.kind() == MouseEventKind::Pressed && !inside;
    bool closes = false;
    switch (top.close_policy) {
    case PopupClosePolicy::CloseOnClick:
        // The click that opens a popup ends with a release that may fall inside it.
        // popup_open_at_press_ is false for that click, so the popup stays; the release of the
        // next click inside closes it.
        closes = press_outside ||
                 (event.kind() == MouseEventKind::Released && inside && popup_open_at_press_);
        break;
    case PopupClosePolicy::CloseOnClickOutside:
        closes = press_outside;
        break;
    case PopupClosePolicy::NoAutoClose:
        break;
    }
    return closes ? std::optional<std::uint32_t>(top.popup_id) : std::nullopt;
}

MouseInputState WindowInner::dispatch_to_tree(const MouseEvent& event, WindowAdapter& adapter,
                                              MouseInputState state,
                                              std::optional<std::uint32_t>& closing) {
    std::optional<ItemTreeRc> tree;
    LogicalPoint offset;
    bool blocked = false;
    {
        auto popups = active_popups_.borrow();
        // Searched from the top down, so the popup drawn last gets the event. A popup in its own
        // window is passed over as a target but can still block what lies below it.
        for (auto popup = popups->rbegin(); popup != popups->rend(); ++popup) {
            if (popup->embedded_at() != nullptr && popup_contains(*popup, event.position())) {
                tree = popup->component;
                offset = *popup->embedded_at();
                break;
            }
            if (popup->kind != PopupKind::MenuLevel) {
                blocked = true;
                break;
            }
            // Closing this level closes the levels above it too.
            if (closing) {
                // With menu levels 1, 2 and 3 open, a press on level 1 starts with 3 as the one to
                // close and changes it to 2 on the way down. Closing 2 takes 3 with it, and level
                // 1 stays open and gets the press.
                closing = popup->popup_id;
            }
        }
    }
    if (blocked) {
        // Outside a popup that is not a menu nothing below it is reached.
        MouseInputState reset;
        // The items that had the pointer are told that it left, and the empty state that is
        // returned makes the event count as not handled unless the grab took part.
        send_exit_events(state, reset, std::nullopt, adapter);
        return reset;
    }
    // No popup lies under the position and none blocks it, so the event goes to the window's own
    // component.
    if (!tree) {
        tree = component();
    }
    return korva::process_mouse_input(*tree, event, offset, adapter, std::move(state));
}

bool WindowInner::process_mouse_input(const MouseEvent& input) {
    // Input sees the animated values as they are now.
    context().update_animations();
    if (!try_component()) {
        return false;
    }
    // Done before any item is looked up, so that the event meets the items as they stand after the
    // latest model changes.
    ensure_tree_instantiated();
    take_focus_if_hidden();
    const MouseEvent event = click_state_.check_repeat(input, context());
    const Rc<WindowAdapter> adapter = window_adapter();

    // From here until set_mouse_input_state the window holds an empty state, and each step below
    // passes this local along.
    MouseInputState state = take_mouse_input_state();
    // The press held back comes before its release.
    if (event.kind() == MouseEventKind::Released && state.delayed) {
        state = korva::process_delayed_event(*adapter, std::move(state));
    }
    if (event.kind() == MouseEventKind::Pressed) {
        // Recorded before the event is dispatched, as this very press may open a popup.
        popup_open_at_press_ = !active_popups_.borrow()->empty();
    }
    // Also decided before dispatch, so a popup that this event opens is not closed by it.
    std::optional<std::uint32_t> closing = popup_closed_by(event);

    // A grabbing item gets the event first. An empty result means that it kept the event;
    // otherwise what is returned goes on to the tree.
    const std::optional<MouseEvent> remaining = handle_mouse_grab(event, *adapter, state);
    // The grabber took the event unless it is handed on unchanged.
    bool handled = !remaining || *remaining != event;
    if (remaining) {
        state = dispatch_to_tree(*remaining, *adapter, std::move(state), closing);
        // An item stack that is not empty means that some item received the event.
        handled = handled || !state.item_stack.empty();
    }

    // Stored before the popup is closed, because closing runs callbacks that may look at the
    // window's pointer state.
    set_mouse_input_state(std::move(state));
    if (closing) {
        close_popup(*closing);
    }
    // Handlers may have changed models or conditions, so the tree is settled again before control
    // returns to the platform.
    ensure_tree_instantiated();
    return handled;
}

void WindowInner::process_delayed_event() {
    // The timer fires from the loop's timer processing, where another timer may just have
    // moved a repeater's rows: its instances learn their new rows when the tree settles, and
    // the walk to the item below the finger steps between instances by their rows (a stale
    // row can name an instance as its own neighbour, and the walk would never end).
    ensure_tree_instantiated();
    const Rc<WindowAdapter> adapter = window_adapter();
    set_mouse_input_state(korva::process_delayed_event(*adapter, take_mouse_input_state()));
}

bool WindowInner::process_key_input(const KeyEvent& event) {
    ensure_tree_instantiated();
    *context().inner().keyboard_modifiers.borrow_mut() = event.modifiers;
    take_focus_if_hidden();
    const Rc<WindowAdapter> adapter = window_adapter();
    // The key climbs from the focus item through its parents, across popup boundaries, until one
    // of them accepts it.
    for (std::optional<ItemRc> item = focus_item(); item;
         item = item->parent_item(ParentItemTraversalMode::FindAllParents)) {
        if (send_key_event(*adapter, *item, event) == KeyEventResult::EventAccepted) {
            return true;
        }
    }
    // The window's own keys act on a press, repeats included, and only after every item on the way
    // up has declined it.
    if (event.event_type != KeyEventType::KeyPressed) {
        return false;
    }
    const std::string_view text = event.text.as_str();
    const bool no_modifiers = event.modifiers == KeyboardModifiers{};
    const bool shift_only = event.modifiers == KeyboardModifiers{.shift = true};
    // Plain tab moves forward and tab with shift alone moves back. Tab with another modifier, such
    // as control, matches neither and is reported as not handled.
    if (text == "\t" && no_modifiers) {
        focus_next_item();
        return true;
    }
    // This control character moves the focus back whatever the modifiers are.
    if (text == "\x19" || (text == "\t" && shift_only)) {
        focus_previous_item();
        return true;
    }
    // Escape closes the topmost popup, one per press, and a menu level takes the levels above it
    // along. If the topmost popup does not close by itself, those below it stay open too and the
    // key counts as not handled.
    if (text == "\x1b") {
        bool closes = false;
        {
            auto popups = active_popups_.borrow();
            closes =
                !popups->empty() && popups->back().close_policy != PopupClosePolicy::NoAutoClose;
        }
        // The borrow has ended by now, as closing changes the vector.
        if (closes) {
            close_top_popup();
            return true;
        }
    }
    return false;
}

std::optional<KorvaContext> context_for_root(const ItemTreeRc& root) {
    WindowAdapter* adapter = nullptr;
    // Passing true asks the component to create its adapter if it has none, so this query can
    // bring a window adapter into being.
    root.vtable()->window_adapter(root.borrow(), true, adapter);
    if (adapter == nullptr) {
        return std::nullopt;
    }
    return inner_of(*adapter).context();
}

} // namespace korva
