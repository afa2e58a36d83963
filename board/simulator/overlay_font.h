// The simulator window's own small font for its overlays: 5 x 7 pixel glyphs for digits,
// capital letters and the few signs the figures use. The overlays are the host's, drawn over
// the window and never into the panel's frames, so they need none of the panel's fonts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace korva::sim {

inline constexpr int OVERLAY_GLYPH_WIDTH = 5;
inline constexpr int OVERLAY_GLYPH_HEIGHT = 7;

// Seven rows, top first; in each row bit 4 is the leftmost pixel.
using OverlayGlyph = std::array<std::uint8_t, OVERLAY_GLYPH_HEIGHT>;

// The glyph of a character, small letters drawn as capitals; none for a character the font
// does not have.
std::optional<OverlayGlyph> overlay_glyph(char c);

} // namespace korva::sim
