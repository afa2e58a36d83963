// FontRequest: the font a text asks for, after the defaults of its enclosing windows have been
// applied. Every part may be absent; the renderer's font matching fills the gaps.
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"

#include <cstdint>
#include <optional>

namespace korva {

struct FontRequest {
    std::optional<SharedString> family;
    // CSS-style weights, 400 regular.
    std::optional<std::int32_t> weight;
    std::optional<LogicalLength> pixel_size;
    std::optional<LogicalLength> letter_spacing;
    // The line height as a multiple of the font's natural height.
    std::optional<float> line_height_factor;
    bool italic = false;

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

} // namespace korva
