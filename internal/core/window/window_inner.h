// WindowInner: the runtime's state of one window. It links the window to the root component
// shown in it, holds the scale factor, the activity flag, the keyboard focus, the pointer-input
// state and the stack of open popups, and turns property changes into redraw requests and
// window-property updates through two property trackers.
//
// The window never draws by itself: the renderer calls draw_contents with its walk of the item
// tree, and every property the walk reads becomes a dependency of the redraw tracker, so that a
// later change of any of them asks the adapter for a redraw. Property notifications never call
// back into the window synchronously; they defer through zero-delay timers.
//
// Cell borrows (component, focus item, popups) are never held across a call that could come
// back into the same cell.
//
// Each part of the class is defined in a file of its own: the state and its life in
// window_inner.cpp, the popups in window_popups.cpp, the focus in window_focus.cpp, key input in
// window_key_input.cpp and the window's part of pointer input in window_mouse_input.cpp.
#pragma once

#include "core/base/checked_cell.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/input/focus_event.h"
#include "core/input/key_event.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/items/window_item.h"
#include "core/platform/korva_context.h"
#include "core/platform/platform.h"
#include "core/platform/timer.h"
#include "core/platform/window_adapter.h"
#include "core/properties/callback.h"
#include "core/properties/change_tracker.h"
#include "core/properties/current_binding.h"
#include "core/properties/property.h"
#include "core/properties/property_tracker.h"
#include "core/window/mouse_input_state.h"
#include "core/window/popup_window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace korva {

enum class CloseRequestResponse : std::uint8_t {
    HideWindow = 0,
    KeepWindowShown = 1,
};

// Asks the adapter for a redraw when anything the last frame read has changed.
struct WindowRedrawTracker {
    Weak<WindowAdapter> window_adapter;

    void notify() const;
};

// Hands the adapter the window's properties again when one of them changed, from a zero-delay
// timer.
struct WindowPropertiesTracker {
    Weak<WindowAdapter> window_adapter;

    void notify() const;
};

// The fields that dependency nodes point into, in one heap block that never moves.
struct WindowPinnedFields {
    explicit WindowPinnedFields(const Weak<WindowAdapter>& window_adapter)
        : redraw_tracker(WindowRedrawTracker{window_adapter})
        , window_properties_tracker(WindowPropertiesTracker{window_adapter}) {}

    Property<float> scale_factor{1.0f};
    Property<bool> active;
    Property<bool> text_input_focused;
    PropertyTracker<WindowRedrawTracker> redraw_tracker;
    PropertyTracker<WindowPropertiesTracker> window_properties_tracker;
};

// The blinking of a focused text input's cursor; the window stops it when it goes.
struct TextCursorBlinker {
    Timer timer;
    Property<bool> cursor_visible;
};

// How a focus walk steps from one item to the next.
enum class FocusDirection : std::uint8_t { Forward, Backward };

class WindowInner {
public:
    // All fields empty, scale factor 1, the next popup id 1.
    explicit WindowInner(Weak<WindowAdapter> window_adapter);
    ~WindowInner();
    WindowInner(const WindowInner&) = delete;
    WindowInner& operator=(const WindowInner&) = delete;

    // The adapter that holds this window; fatal when it is gone.
    Rc<WindowAdapter> window_adapter() const;
    const Weak<WindowAdapter>& window_adapter_weak() const { return window_adapter_weak_; }

    // Shows the component in this window: closes the popups, drops the focus and the pointer
    // state, sizes the root window item to the adapter and asks for a redraw.
    void set_component(const ItemTreeRc& component);
    // The root component; fatal when it is gone.
    ItemTreeRc component() const;
    std::optional<ItemTreeRc> try_component() const;

    // While shown, the window keeps its component alive and the event loop running.
    Result<Ok, PlatformError> show();
    Result<Ok, PlatformError> hide();
    bool is_shown() const { return strong_component_ref_.has_value(); }

    // Tracked reads.
    float scale_factor() const { return pinned_->scale_factor.get(); }
    void set_scale_factor(float factor) { pinned_->scale_factor.set(factor); }
    bool active() const { return pinned_->active.get(); }
    // Tells the focus item that the window gained or lost the activation.
    void set_active(bool active);
    bool text_input_focused() const { return pinned_->text_input_focused.get(); }
    void set_text_input_focused(bool focused) { pinned_->text_input_focused.set(focused); }

    // The root item, when it is a WindowItem.
    std::optional<VRcMapped<ItemTreeVTable, WindowItem>> window_item() const;
    void set_window_item_geometry(LogicalSize size);
    void set_window_item_safe_area(LogicalEdges insets);

    // Runs render(root component, this window) with every property it reads recorded against
    // the redraw tracker, after settling the tree; none when there is no component. A render
    // function without a result gives true.
    template <typename F>
    auto draw_contents(F&& render);

    // Brings the repeaters and conditionals of the tree and of the open popups up to date and
    // runs the change handlers that this queues, until a pass changes nothing (at most ten
    // passes).
    void ensure_tree_instantiated();
    // Hands the adapter the window's properties, recording what was read.
    void update_window_properties();

    // Popups. position gives the popup's offset from the parent item; on_visibility_changed is
    // told true once shown and false when the popup is gone. Returns the popup's id.
    std::uint32_t show_popup(const ItemTreeRc& popup, BoxedFn<LogicalPosition()> position,
                             PopupClosePolicy close_policy, const ItemRc& parent_item,
                             PopupKind kind, BoxedFn<void(bool)> on_visibility_changed);
    // Places the popup again where its parent item and position now say. An unknown id does
    // nothing.
    void update_popup_properties(std::uint32_t popup_id);
    // Closes the popup and, for a menu level, the menu levels directly above it. An unknown id
    // does nothing.
    void close_popup(std::uint32_t popup_id);
    void close_top_popup();
    void close_all_popups();
    // Closes the popups whose parent item is gone.
    void close_unreachable_popups();
    // The open popups, the last one on top.
    const CheckedCell<std::vector<PopupWindow>>& active_popups() const { return active_popups_; }

    // Focus. set_focus_item with set_focus true focuses item, or the first item after it in
    // the focus chain that accepts the focus; with false it takes the focus from item if it
    // has it.
    void set_focus_item(const ItemRc& item, bool set_focus, FocusReason reason);
    // event must be a FocusOut; the previous focus item receives it. Returns that item.
    std::optional<ItemRc> take_focus_item(const FocusEvent& event);
    void focus_next_item();
    void focus_previous_item();
    std::optional<ItemRc> focus_item() const { return focus_item_.borrow()->upgrade(); }
    // While set, set_focus_item does nothing.
    void set_prevent_focus_change(bool prevent) { prevent_focus_change_ = prevent; }

    // Input; each answers whether an item took the event. A pointer event goes to the item
    // holding the grab, else to the top-most open popup that contains it (a menu level lets
    // it through to what lies below), else to the component; the top popup closes by its close
    // policy afterwards.
    bool process_mouse_input(const MouseEvent& event);
    bool process_key_input(const KeyEvent& event);
    // Forwards the press an item held back, if there is one; what its timer runs.
    void process_delayed_event();

    // Asked when the platform wants the window closed.
    Callback<std::tuple<>, CloseRequestResponse>& close_requested() { return close_requested_; }

    // The pointer-input state, taken out around each pointer dispatch and put back after.
    MouseInputState take_mouse_input_state();
    void set_mouse_input_state(MouseInputState state);
    ClickState& click_state() { return click_state_; }

    void set_cursor_blinker(Weak<TextCursorBlinker> blinker) {
        cursor_blinker_ = std::move(blinker);
    }

    // The runtime context, taken from the global one on first use (fatal without a platform).
    const KorvaContext& context() const;
    // None while no global context exists.
    std::optional<KorvaContext> try_context() const;

private:
    std::optional<ItemRc> move_focus(const ItemRc& start, FocusReason reason,
                                     FocusDirection direction);
    bool publish_focus_item(const ItemRc& item, FocusReason reason);
    void follow_focus_item_visibility(const ItemRc& item);
    void drop_focus_trackers();
    void take_focus_if_hidden();
    void focus_along_chain(FocusDirection direction);
    void close_popup_impl(PopupWindow popup);
    std::optional<PopupWindow> take_popup_at(std::size_t index, bool menu_levels_only);
    std::optional<Rc<WindowAdapter>> top_popup_window_adapter() const;
    // The adapter of the window a popup opened from parent_item lives in: the own window of the
    // popup that parent_item is shown in, else this window's.
    Rc<WindowAdapter> host_window_adapter(const ItemRc& parent_item) const;
    // The window size in logical pixels, from the adapter's physical size.
    LogicalSize logical_size(const WindowAdapter& adapter) const;
    void size_window_item_to(const WindowAdapter& adapter);
    LogicalPoint popup_position(const ItemRc& parent_item, const BoxedFn<LogicalPosition()>& f);
    void mark_dirty(const LogicalRect& rect);
    // The top popup, when this event closes it by the popup's close policy.
    std::optional<std::uint32_t> popup_closed_by(const MouseEvent& event) const;
    // Hands the event (not taken by a grab) to the tree that lies under it; closing names the
    // popup to close afterwards, which a menu level the event passes through replaces.
    MouseInputState dispatch_to_tree(const MouseEvent& event, WindowAdapter& adapter,
                                     MouseInputState state, std::optional<std::uint32_t>& closing);

    Weak<WindowAdapter> window_adapter_weak_;
    CheckedCell<ItemTreeWeak> component_;
    std::optional<ItemTreeRc> strong_component_ref_;
    CheckedCell<MouseInputState> mouse_input_state_;
    ClickState click_state_;
    // Whether a popup was open when the last press arrived: only then does a release inside a
    // popup that closes on any click close it.
    bool popup_open_at_press_ = false;
    std::unique_ptr<WindowPinnedFields> pinned_;
    CheckedCell<ItemWeak> focus_item_;
    // Takes the focus away when the focus item stops being shown.
    ChangeTracker focus_visibility_tracker_;
    Weak<TextCursorBlinker> cursor_blinker_;
    CheckedCell<std::vector<PopupWindow>> active_popups_;
    std::uint32_t next_popup_id_ = 1;
    Callback<std::tuple<>, CloseRequestResponse> close_requested_;
    bool prevent_focus_change_ = false;
    mutable std::optional<KorvaContext> ctx_;
};

template <typename F>
auto WindowInner::draw_contents(F&& render) {
    using R = std::invoke_result_t<F&, const ItemTreeRc&, WindowInner&>;
    using Drawn = std::conditional_t<std::is_void_v<R>, bool, R>;
    // Nothing the settling reads may become a dependency of an outer evaluation.
    current_binding_storage::set(nullptr, [this] { ensure_tree_instantiated(); });
    std::optional<ItemTreeRc> component = try_component();
    if (!component) {
        return std::optional<Drawn>();
    }
    return std::optional<Drawn>(pinned_->redraw_tracker.evaluate_as_dependency_root([&] {
        if constexpr (std::is_void_v<R>) {
            render(*component, *this);
            return true;
        } else {
            return render(*component, *this);
        }
    }));
}

// The context of the window the root component is shown in, creating the component's window
// adapter if it has none; none when it cannot have one.
std::optional<KorvaContext> context_for_root(const ItemTreeRc& root);

} // namespace korva
