// PrinterState: the application global that chooses the page shown and holds the ink levels.
// Both pages start at their first member; the ink levels start as a default model that
// installation replaces.
#pragma once

#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/ink_level.h"
#include "demo/pages.h"
#include "demo/sub_page.h"

#include <array>

namespace korva {

class PrinterState {
public:
    // Gives ink_levels its default binding: a new model of the default levels.
    PrinterState();
    PrinterState(const PrinterState&) = delete;
    PrinterState& operator=(const PrinterState&) = delete;

    Property<Pages> current_page{Pages::Home};
    Property<SubPage> current_subpage{SubPage::None};
    Property<ModelRc<InkLevel>> ink_levels;
};

// The levels that ink_levels shows until installation sets its own: cyan, yellow, magenta and
// black.
inline constexpr std::array<InkLevel, 4> DEFAULT_INK_LEVELS{{
    {Color::from_argb_encoded(0xff00ffff), 0.6f},
    {Color::from_argb_encoded(0xffffff00), 0.8f},
    {Color::from_argb_encoded(0xffff00ff), 0.7f},
    {Color::from_argb_encoded(0xff000000), 0.3f},
}};

} // namespace korva
