#include "renderers/software/fonts/bitmap_fonts.h"

#include <vector>

namespace korva {
namespace {

// Created on first use, never by a static constructor: nothing allocates before the heap exists.
std::vector<const BitmapFont*>* BITMAP_FONTS = nullptr;

std::vector<const BitmapFont*>& bitmap_fonts() {
    if (BITMAP_FONTS == nullptr) {
        BITMAP_FONTS = new std::vector<const BitmapFont*>();
    }
    return *BITMAP_FONTS;
}

} // namespace

void register_bitmap_font(const BitmapFont& font) {
    bitmap_fonts().push_back(&font);
}

std::span<const BitmapFont* const> registered_bitmap_fonts() {
    return bitmap_fonts();
}

} // namespace korva
