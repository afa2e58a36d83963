// A root component that hosts one page of the panel the way the main window's page area does:
// a 432 × 272 page area (the panel's page background) holding a conditional page, shown in a
// test window adapter of that size. The host is built through new_root_component with the
// panel's globals; installing the application logic (install) is the test's choice.
//
// Texts are measured in the panel's embedded fonts, which are registered for drawing too.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/rectangle.h"
#include "core/platform/korva_context.h"
#include "core/properties/callback.h"
#include "demo/assets/embedded_fonts.h"
#include "demo/install.h"
#include "demo/ui/globals.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/fonts/match_font.h"
#include "renderers/software/fonts/text_layout_for_font.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva::testing {

inline constexpr PhysicalSize PAGE_AREA_SIZE{432, 272};
inline constexpr Color PAGE_AREA_BACKGROUND = Color::from_argb_encoded(0xfff8fafc);

// The size of a text in the font its item resolves to among the embedded fonts, at scale 1.
inline LogicalSize measure_in_embedded_fonts(RenderTextRef text, const ItemRc& text_rc,
                                             std::optional<LogicalLength> max_width,
                                             TextWrap wrap) {
    const FontRequest request = text.vtable()->font_request(text, text_rc);
    const PixelFont font = match_font(EMBEDDED_FONTS, request, ScaleFactor(1));
    const TextLayout layout = text_layout_for_font(font, request, ScaleFactor(1));
    std::optional<std::int16_t> max;
    if (max_width) {
        max = static_cast<std::int16_t>(max_width->get());
    }
    const PhysicalSizeI16 size = layout.text_size(text.vtable()->text(text).as_str(), max, wrap);
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

// The embedded fonts in the renderers' registry, once per program.
inline void register_embedded_fonts_once() {
    static const bool registered = [] {
        for (const BitmapFont* font : EMBEDDED_FONTS) {
            register_bitmap_font(*font);
        }
        return true;
    }();
    static_cast<void>(registered);
}

template <typename Page>
struct PageHost {
    ItemTreeWeak self_weak;
    std::optional<Rc<described::SharedGlobals>> globals;
    Rectangle page_area;
    Conditional<Page> page;
    Callback<> quit;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 page area
        ItemTreeNode::dynamic_node(0, 0),    // 1 the page
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(PageHost, page_area)}; }
    auto dynamic_nodes() { return std::tie(page); }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(root);
    }
    void window_adapter_created(WindowAdapter& adapter) {
        register_embedded_fonts(adapter.renderer());
        adapter.downcast<TestWindowAdapter>()->test_renderer().measure_item =
            &measure_in_embedded_fonts;
    }
    void init(const VRc<ItemTreeVTable, PageHost>&) {
        page_area.background.set(PAGE_AREA_BACKGROUND);
        page.model.set(true);
    }

    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0},
                                        {static_cast<float>(PAGE_AREA_SIZE.width),
                                         static_cast<float>(PAGE_AREA_SIZE.height)}}
                          : LogicalRect{};
    }

    described::PrinterState& state() const { return *(*globals)->printer_state; }
    described::PrinterQueue& queue() const { return *(*globals)->printer_queue; }
    // The application logic of the panel on these globals: the installed ink levels, the queue
    // model of the print simulation and its one-second timer.
    void install_application() { install(PrinterGlobals{queue(), state(), quit}); }

    Page& shown() const { return *page.instance_at(0).value(); }
    ItemTreeRc shown_rc() const { return ItemTreeRc(page.instance_at(0).value()); }
};

template <typename Page>
using PageHostRc = VRc<ItemTreeVTable, PageHost<Page>>;

// Hosts are shown in test window adapters of the page area's size.
inline void use_page_area_windows() {
    register_embedded_fonts_once();
    test_support::installed_test_platform()->create_window_adapter = [] {
        return WindowAdapterResult(WindowAdapter::create<TestWindowAdapter>(PAGE_AREA_SIZE));
    };
}

template <typename Page>
PageHostRc<Page> make_page_host() {
    use_page_area_windows();
    return new_root_component<PageHost<Page>>().unwrap();
}

} // namespace korva::testing
