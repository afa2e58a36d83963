// The window's key input: a key event goes to the focus item and on to its parents until one
// accepts it; a tab or back-tab nobody took moves the focus, an escape closes the top popup
// unless that popup never closes by itself.
#include "core/window/window_inner.h"

#include <string_view>

namespace korva {
namespace {

KeyEventResult send_key_event(WindowAdapter& adapter, const ItemRc& item, const KeyEvent& event) {
    const ItemRef self = item.borrow();
    return self.vtable()->key_event(self, event, adapter, item);
}

} // namespace

bool WindowInner::process_key_input(const KeyEvent& event) {
    ensure_tree_instantiated();
    *context().inner().keyboard_modifiers.borrow_mut() = event.modifiers;
    take_focus_if_hidden();
    const Rc<WindowAdapter> adapter = window_adapter();
    for (std::optional<ItemRc> item = focus_item(); item;
         item = item->parent_item(ParentItemTraversalMode::FindAllParents)) {
        if (send_key_event(*adapter, *item, event) == KeyEventResult::EventAccepted) {
            return true;
        }
    }
    if (event.event_type != KeyEventType::KeyPressed) {
        return false;
    }
    const std::string_view text = event.text.as_str();
    const bool no_modifiers = event.modifiers == KeyboardModifiers{};
    const bool shift_only = event.modifiers == KeyboardModifiers{.shift = true};
    if (text == "\t" && no_modifiers) {
        focus_next_item();
        return true;
    }
    if (text == "\x19" || (text == "\t" && shift_only)) {
        focus_previous_item();
        return true;
    }
    if (text == "\x1b") {
        bool closes = false;
        {
            auto popups = active_popups_.borrow();
            closes =
                !popups->empty() && popups->back().close_policy != PopupClosePolicy::NoAutoClose;
        }
        if (closes) {
            close_top_popup();
            return true;
        }
    }
    return false;
}

} // namespace korva
