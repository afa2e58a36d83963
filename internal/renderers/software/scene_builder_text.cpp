// The scene builder's texts: a text item laid out in its box with its alignment, wrapping,
// eliding and line limit, or a string on unbounded lines from the current origin, drawn glyph by
// glyph from the matched bitmap font, one alpha-map texture command per glyph, with the state's
// opacity.
#include "core/base/numeric_cast.h"
#include "core/text/utf8_chars.h"
#include "core/text/white_space.h"
#include "renderers/software/fonts/glyph_texture.h"
#include "renderers/software/fonts/matched_font.h"
#include "renderers/software/scene_builder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace korva {
namespace {

// Whether a text has nothing but whitespace to show.
bool is_blank(std::string_view text) {
    // An empty text decodes no character, so it counts as blank. The first character that is not
    // whitespace ends the search.
    Utf8Chars chars(text);
    while (const std::optional<DecodedChar> c = chars.next()) {
        if (!is_white_space(c->value)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Folds the state's opacity into the colour's own alpha, which is how it reaches the glyphs: alpha
// 200 at opacity 0.5 becomes 100. At an opacity of 1 or more the colour is returned as it came.
Color SceneBuilder::text_color(Color color) const {
    if (current_.alpha < 1.0f) {
        color.alpha = saturating_cast<std::uint8_t>(
            std::clamp(current_.alpha * static_cast<float>(color.alpha), 0.0f, 255.0f));
    }
    return color;
}

void SceneBuilder::draw_text(RenderTextRef item, const ItemRc& self_rc, LogicalSize size) {
    const RenderTextVTable& text = *item.vtable();
    const MatchedFont font(text.font_request(item, self_rc), frame_.scale_factor);
    const SharedString content = text.text(item);
    const LogicalRect rect = LogicalRect::from_size(size);
    if (is_blank(content.as_str()) || !should_draw(rect)) {
        return;
    }
    const Color color = text_color(text.color(item).color());
    const PhysicalRectI16 item_rect = to_whole_pixels(physical_window_rect(rect));
    // physical_clip() lies in the buffer's orientation, so the item's box is turned before the two
    // are intersected. item_rect itself stays unturned, because its origin places the glyphs and
    // draw_paragraph turns each of them on its own.
    const std::optional<PhysicalRectI16> clip =
        rotated_rect(item_rect, frame_.window_size, frame_.rotation).intersection(physical_clip());
    if (color.alpha == 0 || !clip) {
        return;
    }
    // The layout works in physical pixels with 16-bit limits. A box wider or higher than 32767
    // pixels is held at that value instead of wrapping to a negative one.
    const PhysicalSizeF32 box = size * frame_.scale_factor;
    const TextAlignment alignment = text.alignment(item);
    // Zero or a negative number means no line limit and is passed on as nullopt.
    const std::int32_t max_lines = text.max_lines(item);
    const TextParagraphLayout paragraph{
        .text = content.as_str(),
        .layout = font.layout(),
        .max_width = saturating_cast<std::int16_t>(box.width),
        .max_height = saturating_cast<std::int16_t>(box.height),
        .horizontal_alignment = alignment.horizontal,
        .vertical_alignment = alignment.vertical,
        .wrap = text.wrap(item),
        .overflow = text.overflow(item),
        .max_lines = max_lines > 0 ? std::optional<std::size_t>(max_lines) : std::nullopt,
    };
    draw_paragraph(paragraph, font.font(), item_rect.origin, *clip, color);
}

void SceneBuilder::draw_string(std::string_view text, const FontRequest& font_request,
                               Color color) {
    const MatchedFont font(font_request, frame_.scale_factor);
    color = text_color(color);
    // There is no item box to ask should_draw about, so the opacity is tested here directly.
    if (is_blank(text) || color.alpha == 0 || current_.alpha <= 0.01f) {
        return;
    }
    constexpr std::int16_t unbounded = std::numeric_limits<std::int16_t>::max();
    const TextParagraphLayout paragraph{
        .text = text,
        .layout = font.layout(),
        .max_width = unbounded,
        .max_height = unbounded,
    };
    // An empty rectangle goes through the same mapping as an item's box, which gives the current
    // origin in whole window pixels.
    const PhysicalPointI16 origin = to_whole_pixels(physical_window_rect({})).origin;
    draw_paragraph(paragraph, font.font(), origin, physical_clip(), color);
}

void SceneBuilder::draw_paragraph(const TextParagraphLayout& paragraph, const PixelFont& font,
                                  PhysicalPointI16 origin, const PhysicalRectI16& clip,
                                  Color color) {
    // Pen and destination are in window orientation, and only the finished destination is turned
    // into the buffer, where clip already lies. A glyph without a texture draws nothing, but the
    // caller still advances past it.
    const auto draw_glyph = [&](std::uint16_t glyph_id, std::int32_t x, std::int32_t baseline) {
        const PhysicalPointI16 pen{saturating_cast<std::int16_t>(origin.x + x),
                                   saturating_cast<std::int16_t>(origin.y + baseline)};
        std::optional<GlyphTexture> glyph = glyph_texture(font, glyph_id, pen, color);
        if (!glyph) {
            return;
        }
        glyph->args.rotation = quarter_turns(frame_.rotation);
        processor_.process_target_texture(
            glyph->args, rotated_rect(glyph->destination, frame_.window_size, frame_.rotation),
            clip);
    };
    // x is the running pen position. From position.x 10, glyphs with advances 6 and 7 start at 10
    // and 16, and an elision glyph follows at 23. y grows downwards, so offset_y is subtracted:
    // baseline 20 with offset 3 gives 17.
    paragraph.layout_lines([&](const LaidOutLine& line) {
        std::int32_t x = line.position.x;
        for (const Glyph& glyph : line.glyphs) {
            draw_glyph(glyph.glyph_id, x + glyph.offset_x, line.baseline_y - glyph.offset_y);
            x += glyph.advance;
        }
        if (line.elision_glyph) {
            draw_glyph(line.elision_glyph->glyph_id, x, line.baseline_y);
        }
    });
}

} // namespace korva
