// The text operations of the software renderer's interface, over the registered bitmap fonts.
// Each has the signature of its slot in the renderer table. A text is measured in the font its
// request matches at the window's scale factor (the renderer's scale_factor slot, 1 without a
// window), laid out in whole physical pixels and reported back in logical pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/platform/renderer.h"
#include "core/rendering/bitmap_font.h"
#include "core/rendering/font_request.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/render_text.h"

#include <cstddef>
#include <optional>

namespace korva {

struct TextInput;

// The widest line and the height of the lines (at most the text's maximum lines), wrapped to
// max_width when the text wraps.
LogicalSize software_text_size(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc,
                               std::optional<LogicalLength> max_width, TextWrap wrap);
// Always known: the widest unbreakable fragment and the widest line without wrapping.
std::optional<TextContentWidths>
software_text_content_widths(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc);
// The character's advance in the text's font (one pixel size for a character the font lacks),
// one line high.
LogicalSize software_char_size(RendererRef renderer, RenderTextRef text, const ItemRc& text_rc,
                               char32_t character);
FontMetrics software_font_metrics(RendererRef renderer, const FontRequest& font);
LogicalLength software_text_line_height(RendererRef renderer, const FontRequest& font);
// The byte offset of the cursor position nearest to pos (relative to the input).
std::size_t software_text_input_byte_offset_for_position(RendererRef renderer,
                                                         const TextInput& input,
                                                         const ItemRc& input_rc, LogicalPoint pos);
// The cursor before byte_offset: the input's cursor width wide, as high as the cursor band of
// its line.
LogicalRect software_text_input_cursor_rect_for_byte_offset(RendererRef renderer,
                                                            const TextInput& input,
                                                            const ItemRc& input_rc,
                                                            std::size_t byte_offset);
// Adds the font to the fonts every software renderer matches against.
void software_register_bitmap_font(RendererRef renderer, const BitmapFont& font);

} // namespace korva
