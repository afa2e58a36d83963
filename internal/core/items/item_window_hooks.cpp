/*
 * Forwards what items ask about their window to one shared set of function pointers, which
 * set_item_window_hooks replaces as a whole. Each forwarder tests its own pointer for null and has
 * a fixed fallback, so a partly filled set works too. The set has no lock, so replacing it must
 * not overlap a call from another thread.
 */
#include "core/items/item_window_hooks.h"

namespace korva {
namespace {

ItemWindowHooks hooks;

} // namespace

ItemWindowHooks set_item_window_hooks(const ItemWindowHooks& new_hooks) {
    // Copied before the overwrite, so that the caller can put the old set back later.
    const ItemWindowHooks previous = hooks;
    hooks = new_hooks;
    return previous;
}

bool renderer_supports_transformations(WindowAdapter& adapter) {
    // The null test short-circuits: without a hook the answer is true and nothing is called.
    return hooks.supports_transformations == nullptr || hooks.supports_transformations(adapter);
}

void visit_embedded_popups(WindowAdapter& adapter, EmbeddedPopupVisitor visitor) {
    if (hooks.visit_embedded_popups != nullptr) {
        hooks.visit_embedded_popups(adapter, visitor);
    }
}

LogicalSize renderer_text_size(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                               std::optional<LogicalLength> max_width, TextWrap wrap) {
    if (hooks.text_size == nullptr) {
        return {};
    }
    return hooks.text_size(adapter, text, self_rc, max_width, wrap);
}

std::optional<TextContentWidths>
renderer_text_content_widths(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc) {
    if (hooks.text_content_widths == nullptr) {
        // The same answer as from a renderer that cannot tell, so callers handle both cases alike.
        return std::nullopt;
    }
    return hooks.text_content_widths(adapter, text, self_rc);
}

LogicalSize renderer_char_size(WindowAdapter& adapter, RenderTextRef text, const ItemRc& self_rc,
                               char32_t character) {
    if (hooks.char_size == nullptr) {
        return {};
    }
    return hooks.char_size(adapter, text, self_rc, character);
}

std::optional<LogicalLength> platform_default_font_size() {
    if (hooks.default_font_size == nullptr) {
        return std::nullopt;
    }
    return hooks.default_font_size();
}

} // namespace korva
