// FluentPalette: the style palette global, one per main window. It follows the colour scheme
// that the runtime context reports and gives the window its background: dark grey in the dark
// scheme, near white otherwise.
#pragma once

#include "core/base/rc.h"
#include "core/graphics/brush.h"
#include "core/platform/korva_context.h"
#include "core/properties/property.h"

namespace korva {

class SharedGlobals;

class FluentPalette {
public:
    FluentPalette() = default;
    FluentPalette(const FluentPalette&) = delete;
    FluentPalette& operator=(const FluentPalette&) = delete;

    // Gives both properties their default bindings, which hold the palette weakly.
    static void install_default_bindings(const Rc<FluentPalette>& palette);

    Property<ColorScheme> color_scheme;
    Property<Brush> background;
    // The globals the palette belongs to.
    Weak<SharedGlobals> globals;
};

inline constexpr Color DARK_BACKGROUND = Color::from_argb_encoded(0xff1c1c1c);
inline constexpr Color LIGHT_BACKGROUND = Color::from_argb_encoded(0xfffafafa);

} // namespace korva
