// TextFont: a font as text layout sees it, its glyph lookup and its vertical metrics in whole
// physical pixels. It refers to the font it was made from, which must outlive it; on the
// device that is the renderer's pixel font, in tests any type with the same operations.
#pragma once

#include "core/text/glyph.h"

#include <concepts>
#include <cstdint>
#include <optional>

namespace korva {

template <typename Font>
concept LayoutFont = requires(const Font& font, char32_t c) {
    { font.glyph_for_char(c) } -> std::same_as<std::optional<Glyph>>;
    { font.ascent() } -> std::same_as<std::int16_t>;
    { font.descent() } -> std::same_as<std::int16_t>;
    { font.height() } -> std::same_as<std::int16_t>;
    { font.pixel_size() } -> std::same_as<std::int16_t>;
};

class TextFont {
public:
    // The metrics are read once here; the glyph lookup goes to the font on every call.
    template <LayoutFont Font>
    static TextFont of(const Font& font) {
        return TextFont(&font, &lookup<Font>,
                        Metrics{font.ascent(), font.descent(), font.height(), font.pixel_size()});
    }
    // A temporary font would be gone before the layout uses it.
    template <LayoutFont Font>
    static TextFont of(const Font&&) = delete;

    // The glyph's id and advance; none when the font has no glyph for c.
    std::optional<Glyph> glyph_for_char(char32_t c) const { return glyph_for_char_(font_, c); }
    // Above the baseline, positive.
    std::int16_t ascent() const { return metrics_.ascent; }
    // Below the baseline, negative.
    std::int16_t descent() const { return metrics_.descent; }
    std::int16_t height() const { return metrics_.height; }
    std::int16_t pixel_size() const { return metrics_.pixel_size; }

private:
    using GlyphLookup = std::optional<Glyph> (*)(const void* font, char32_t c);

    struct Metrics {
        std::int16_t ascent;
        std::int16_t descent;
        std::int16_t height;
        std::int16_t pixel_size;
    };

    TextFont(const void* font, GlyphLookup glyph_lookup, Metrics metrics)
        : font_(font)
        , glyph_for_char_(glyph_lookup)
        , metrics_(metrics) {}

    template <typename Font>
    static std::optional<Glyph> lookup(const void* font, char32_t c) {
        return static_cast<const Font*>(font)->glyph_for_char(c);
    }

    const void* font_;
    GlyphLookup glyph_for_char_;
    Metrics metrics_;
};

} // namespace korva
