/*
 * Builds a window with one button and runs it through the board's own start-up and event loop. A
 * click on the touch area calls tapped, which raises the taps property; the button's background is
 * bound to that property, so its colour follows without a separate update. The board must be
 * initialised before the panel is created, and the panel lives only as long as a handle to it.
 */
#include "board/simulator/stand_in_panel.h"

#include "board/init.h"
#include "core/base/fatal.h"
#include "core/base/fixed_text.h"
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/platform/korva_context.h"
#include "core/window/shared_window_adapter.h"

#include <array>
#include <optional>
#include <tuple>

namespace korva::sim {
namespace {

struct StandInPanel {
    static constexpr LogicalRect BUTTON{{140, 96}, {200, 80}};
    static constexpr Color PAGE = Color::from_argb_encoded(0xfff8fafc);
    static constexpr Color IDLE = Color::from_argb_encoded(0xff6284ff);
    static constexpr Color TAPPED = Color::from_argb_encoded(0xff473f74);

    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    WindowItem window;
    Rectangle button;
    TouchArea touch;
    Property<int> taps;

    //  0 WindowItem window
    //    1 Rectangle button
    //    2 TouchArea touch
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::item_node(0, 3, 0, 2),
    };
    // The order must match the last argument of the nodes in item_tree, and item_geometry relies
    // on the same indices.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(StandInPanel, window), KORVA_ITEM(StandInPanel, button),
                          KORVA_ITEM(StandInPanel, touch)};
    }

    static Rc<SharedWindowAdapter> make_globals(ItemTreeWeak root) {
        return Rc<SharedWindowAdapter>::make(std::move(root));
    }

    void init(const VRc<ItemTreeVTable, StandInPanel>& self) {
        // The bindings get a weak handle: a strong one stored inside the panel would keep it alive
        // forever.
        const ComponentInit<StandInPanel> install(self.downgrade(), *this);
        install.bind<&StandInPanel::button_background>(button.background);
        install.handle<&StandInPanel::tapped>(touch.clicked);
        install.set(window.background, Brush(PAGE));
        install.set(touch.enabled, true);
        install.mark_constant(window.background, touch.enabled);
    }

    LogicalRect item_geometry(std::uint32_t index) const {
        if (index == 0) {
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        }
        // The button and the touch area share one rectangle, so the clickable area is exactly the
        // coloured one.
        return BUTTON;
    }

    // Even counts are idle, odd ones tapped: 0, 1, 2 give IDLE, TAPPED, IDLE.
    Brush button_background() const { return Brush(taps.get() % 2 == 0 ? IDLE : TAPPED); }

    void tapped() {
        taps.set(taps.get() + 1);
        // The fixed text is 24 characters and an int needs at most 11, so 35 of the 48 are used at
        // most.
        FixedText<48> line;
        line.write("stand-in panel: clicked ", taps.get());
        log_message(line.view());
    }
};

} // namespace

ItemTreeRc show_stand_in_panel() {
    const VRc<ItemTreeVTable, StandInPanel> panel = new_root_component<StandInPanel>().unwrap();
    Window& window = (*panel->globals)->window_adapter_impl().unwrap()->window();
    static_cast<void>(window.show());
    return panel;
}

void run_stand_in_panel() {
    init();
    // This handle must stay in scope while the loop runs, since it keeps the panel alive.
    const ItemTreeRc panel = show_stand_in_panel();
    static_cast<void>(global_context()->run_event_loop().unwrap());
    fatal("The MCU demo should not quit");
}

} // namespace korva::sim
