// What items and item geometry need from the window an item is shown in: the renderer's
// answers (transformation support, text measurement), the popups embedded in the window, and
// the platform's default font size. The window installs these hooks; without them an item
// behaves as in a window whose renderer supports transformations, measures every text as
// empty and shows no popups, and no default font size exists.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/render_text.h"

#include <optional>

namespace korva {

class ItemRc;
class WindowAdapter;

// Shown each embedded popup: its component and the top-left point it was placed at.
struct EmbeddedPopupVisitor {
    void (*visit)(void* context, const ItemTreeRc& popup_component, LogicalPoint top_left);
    void* context;
};

// The narrowest a text can be (its widest unbreakable fragment) and its width without
// wrapping.
struct TextContentWidths {
    LogicalLength min;
    LogicalLength preferred;

    friend constexpr bool operator==(TextContentWidths, TextContentWidths) = default;
};

struct ItemWindowHooks {
    bool (*supports_transformations)(WindowAdapter& adapter) = nullptr;
    // Visits the open popups of the adapter's window that live inside it, in the window's
    // order.
    void (*visit_embedded_popups)(WindowAdapter& adapter, EmbeddedPopupVisitor visitor) = nullptr;
    // The size of the text laid out in max_width (none: unbounded) with the wrap mode.
    LogicalSize (*text_size)(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                             std::optional<LogicalLength> max_width, TextWrap wrap) = nullptr;
    // None when the renderer cannot tell.
    std::optional<TextContentWidths> (*text_content_widths)(WindowAdapter& adapter,
                                                            RenderTextRef text,
                                                            const ItemRc& self_rc) = nullptr;
    // The size of one character in the text's font.
    LogicalSize (*char_size)(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                             char32_t character) = nullptr;
    std::optional<LogicalLength> (*default_font_size)() = nullptr;
};

// Installs the hooks and returns the previous ones.
ItemWindowHooks set_item_window_hooks(const ItemWindowHooks& hooks);

bool renderer_supports_transformations(WindowAdapter& adapter);
void visit_embedded_popups(WindowAdapter& adapter, EmbeddedPopupVisitor visitor);
LogicalSize renderer_text_size(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                               std::optional<LogicalLength> max_width, TextWrap wrap);
std::optional<TextContentWidths>
renderer_text_content_widths(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc);
LogicalSize renderer_char_size(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                               char32_t character);
std::optional<LogicalLength> platform_default_font_size();

} // namespace korva
