// The text interface of text items: what the renderer reads to measure and draw a text. Both
// text items provide it; the simple text answers as a complex text without wrapping, eliding,
// family or stroke.
#pragma once

#include "core/base/shared_string.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/rendering/font_request.h"
#include "core/rendering/item_enums.h"

#include <cstdint>

namespace korva {

class ItemRc;

struct TextAlignment {
    TextHorizontalAlignment horizontal = TextHorizontalAlignment::Start;
    TextVerticalAlignment vertical = TextVerticalAlignment::Top;

    friend constexpr bool operator==(TextAlignment, TextAlignment) = default;
};

struct TextStroke {
    Brush brush;
    LogicalLength width;
    TextStrokeStyle style = TextStrokeStyle::Outside;

    friend bool operator==(const TextStroke&, const TextStroke&) = default;
};

struct RenderTextVTable {
    using Self = VRef<RenderTextVTable>;

    // The font with the defaults of the enclosing window items applied.
    FontRequest (*font_request)(Self self, const ItemRc& self_rc);
    SharedString (*text)(Self self);
    TextAlignment (*alignment)(Self self);
    TextWrap (*wrap)(Self self);
    TextOverflow (*overflow)(Self self);
    // 0 or less: no limit.
    std::int32_t (*max_lines)(Self self);
    Brush (*color)(Self self);
    TextStroke (*stroke)(Self self);

    // T has the text properties (text, horizontal_alignment, vertical_alignment, max_lines,
    // color) and font_request(self_rc); wrap, overflow and the stroke properties are read when
    // T has them.
    template <typename T>
    static constexpr RenderTextVTable make() {
        return RenderTextVTable{
            [](Self self, const ItemRc& self_rc) { return item<T>(self).font_request(self_rc); },
            [](Self self) { return item<T>(self).text.get(); },
            [](Self self) {
                const T& item_record = item<T>(self);
                return TextAlignment{item_record.horizontal_alignment.get(),
                                     item_record.vertical_alignment.get()};
            },
            [](Self self) {
                if constexpr (requires(const T& item_record) { item_record.wrap.get(); }) {
                    return item<T>(self).wrap.get();
                } else {
                    return TextWrap::NoWrap;
                }
            },
            [](Self self) {
                if constexpr (requires(const T& item_record) { item_record.overflow.get(); }) {
                    return item<T>(self).overflow.get();
                } else {
                    return TextOverflow::Clip;
                }
            },
            [](Self self) { return item<T>(self).max_lines.get(); },
            [](Self self) { return item<T>(self).color.get(); },
            [](Self self) {
                if constexpr (requires(const T& item_record) { item_record.stroke.get(); }) {
                    const T& item_record = item<T>(self);
                    return TextStroke{item_record.stroke.get(), item_record.stroke_width.get(),
                                      item_record.stroke_style.get()};
                } else {
                    return TextStroke{};
                }
            },
        };
    }

private:
    template <typename T>
    static const T& item(Self self) {
        return *static_cast<const T*>(self.as_ptr());
    }
};

using RenderTextRef = VRef<RenderTextVTable>;

} // namespace korva
