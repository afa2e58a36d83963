/*
 * Shows build messages in a popup along the bottom of a window, and offers a plain page with a
 * window of its own. ErrorPanel::show() opens the popup on first use and afterwards only replaces
 * its texts. popup_, panel_ and over_ are set together there and cleared together by close(). The
 * two components are written by hand as item trees, each with its nodes, item array and geometry.
 */
#include "board/preview/error_panel.h"

#include "core/base/boxed_fn.h"
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/text.h"
#include "core/items/window_item.h"
#include "core/window/shared_window_adapter.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/assets/embedded_fonts.h"

#include <array>
#include <sstream>

namespace korva::preview {
namespace {

// Alpha is the top byte: 0xf2 is 242 of 255, about 95 % opaque, so a little of the page shows
// through the panel. The other colours are fully opaque.
constexpr Color PANEL = Color::from_argb_encoded(0xf20f172b);
constexpr Color TITLE = Color::from_argb_encoded(0xffff8a80);
constexpr Color MESSAGE = Color::from_argb_encoded(0xfff8fafc);
constexpr Color PAGE = Color::from_argb_encoded(0xfff8fafc);
// Sizes are in logical units, which is why show() divides the window's height by its scale factor
// before subtracting this one.
constexpr float PANEL_HEIGHT = 150;
constexpr float MARGIN = 10;
constexpr float TITLE_HEIGHT = 22;

// The order panel, title, messages is repeated in the node array, item_array() and
// item_geometry(), and the three must agree. The first node has two children starting at index 1;
// a new item means changing all three places.
struct ErrorPanelComponent {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    BasicBorderRectangle panel;
    ComplexText title;
    ComplexText messages;

    //  0 BasicBorderRectangle panel
    //    1 ComplexText title
    //    2 ComplexText messages
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::item_node(0, 3, 0, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(ErrorPanelComponent, panel),
                          KORVA_ITEM(ErrorPanelComponent, title),
                          KORVA_ITEM(ErrorPanelComponent, messages)};
    }

    void setup(const VRc<ItemTreeVTable, ErrorPanelComponent>&) {
        const ComponentInit<ErrorPanelComponent> install(self_weak, *this);
        install.set(panel.background, Brush(PANEL));
        install.set(title.color, Brush(TITLE));
        install.set(title.font_size, LogicalLength(15));
        install.set(title.overflow, TextOverflow::Elide);
        install.set(messages.color, Brush(MESSAGE));
        install.set(messages.font_size, LogicalLength(12));
        install.set(messages.wrap, TextWrap::WordWrap);
        install.set(messages.overflow, TextOverflow::Elide);
        // The two texts are left out because show() sets them again with every build's messages;
        // the properties listed here keep the values given above.
        install.mark_constant(panel.background, title.color, title.font_size, title.overflow,
                              messages.color, messages.font_size, messages.wrap, messages.overflow);
    }

    // The title takes x 10 to 470 and y 5 to 27. The messages start where it ends and are 150 - 10
    // - 22 = 118 high, down to y 145, which leaves the same 5 units free below as above.
    LogicalRect item_geometry(std::uint32_t index) const {
        const float width = static_cast<float>(DISPLAY_WIDTH);
        switch (index) {
        case 0:
            return {{0, 0}, {width, PANEL_HEIGHT}};
        case 1:
            return {{MARGIN, MARGIN / 2}, {width - 2 * MARGIN, TITLE_HEIGHT}};
        default:
            return {{MARGIN, MARGIN / 2 + TITLE_HEIGHT},
                    {width - 2 * MARGIN, PANEL_HEIGHT - MARGIN - TITLE_HEIGHT}};
        }
    }

    static constexpr std::uint32_t DISPLAY_WIDTH = 480;
};

// Unlike the panel, this is a root component: it holds the window adapter in globals, and
// show_blank_page() shows its window through it.
struct BlankPage {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    WindowItem window;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(BlankPage, window)}; }

    static Rc<SharedWindowAdapter> make_globals(ItemTreeWeak root) {
        return Rc<SharedWindowAdapter>::make(std::move(root));
    }
    // The error panel over the page draws its texts in the embedded fonts.
    void window_adapter_created(WindowAdapter& adapter) {
        register_embedded_fonts(adapter.renderer());
    }

    void init(const VRc<ItemTreeVTable, BlankPage>&) {
        const ComponentInit<BlankPage> install(self_weak, *this);
        install.set(window.background, Brush(PAGE));
        // Only the background is constant. The window's width and height are read by
        // item_geometry() and have to stay changeable.
        install.mark_constant(window.background);
    }

    LogicalRect item_geometry(std::uint32_t) const {
        return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
    }
};

SharedString shared(std::string_view text) {
    return SharedString(text);
}

} // namespace

// Keeps one line per message. From "a.kui:3:5: error: unknown `x`", an indented source line and an
// indented caret, only "a.kui:3:5: error: unknown 'x'" is left.
std::string panel_messages(std::string_view messages) {
    std::istringstream lines{std::string(messages)};
    std::string line;
    std::string shown;
    while (std::getline(lines, line)) {
        // A message starts with its place (file:line:column: error: ...); the source line and
        // caret under it are indented.
        if (line.empty() || line.front() == ' ' || line.front() == '\t') {
            continue;
        }
        for (char& c : line) {
            if (c == '`') {
                c = '\'';
            } else if (static_cast<unsigned char>(c) < 0x20 ||
                       static_cast<unsigned char>(c) > 0x7e) {
                c = '?';
            }
        }
        // The separator goes before every line but the first, so the text does not end in an empty
        // line.
        shown += shown.empty() ? "" : "\n";
        shown += line;
    }
    return shown;
}

void ErrorPanel::show(const ItemTreeRc& over, std::string_view title, std::string_view messages) {
    // The popup belongs to the window of one item tree. Asked to show over another tree, the panel
    // is closed there and opened anew.
    if (!over_ || *over_ != over) {
        close();
    }
    if (!popup_) {
        WindowAdapter* adapter = window_adapter_of(over);
        // Without a window adapter nothing is opened or stored, so the next call tries again.
        if (adapter == nullptr) {
            return;
        }
        const ItemRc parent_item(over, 0);
        const VRc<ItemTreeVTable, ErrorPanelComponent> panel =
            make_child_component<ErrorPanelComponent>(parent_item.downgrade());
        const Window& window = adapter->window();
        // A window 640 pixels high at scale factor 2 is 320 logical units high, which puts the top
        // at 320 - 150 = 170. The value is captured by copy, so the position function does not
        // depend on this call's locals.
        const float top =
            static_cast<float>(window.size().height) / window.scale_factor() - PANEL_HEIGHT;
        popup_ = adapter->window().inner().show_popup(panel, BoxedFn<LogicalPosition()>([top] {
                                                          return LogicalPosition{0, top};
                                                      }),
                                                      PopupClosePolicy::NoAutoClose, parent_item,
                                                      PopupKind::Ordinary, {});
        over_ = over;
        panel_ = ItemTreeRc(panel);
    }
    // panel_ is set whenever popup_ is, and only ever from an ErrorPanelComponent, so the downcast
    // finds its type. A popup just opened and one already showing both get their texts below.
    const VRc<ItemTreeVTable, ErrorPanelComponent> panel = *panel_->downcast<ErrorPanelComponent>();
    panel->title.text.set(shared(title));
    panel->messages.text.set(shared(panel_messages(messages)));
}

void ErrorPanel::close() {
    // over_ is needed to find the adapter, so the handles are reset only after the popup is
    // closed. If the adapter is gone, or nothing was shown, resetting them is all that happens.
    if (popup_ && over_) {
        if (WindowAdapter* adapter = window_adapter_of(*over_)) {
            adapter->window().inner().close_popup(*popup_);
        }
    }
    popup_.reset();
    panel_.reset();
    over_.reset();
}

// The returned handle shares ownership of the page, so the caller can keep it alive by holding on
// to it. The result of show() is discarded, so a failure there is not reported.
ItemTreeRc show_blank_page() {
    const VRc<ItemTreeVTable, BlankPage> page = new_root_component<BlankPage>().unwrap();
    static_cast<void>((*page->globals)->window_adapter_impl().unwrap()->window().show());
    return page;
}

} // namespace korva::preview
