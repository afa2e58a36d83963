/*
 * Binds the palette's colour scheme to the runtime context and its background to that scheme, so a
 * change of scheme reaches the background through the property.
 */
#include "demo/fluent_palette.h"

#include "core/properties/property_binding.h"

namespace korva {
namespace {

Brush background_for(ColorScheme scheme) {
    switch (scheme) {
    case ColorScheme::Dark:
        return DARK_BACKGROUND;
    case ColorScheme::Light:
        return LIGHT_BACKGROUND;
    case ColorScheme::Unknown:
        // The context is asked here directly; if it too reports Unknown, the light background is
        // used.
        return context_color_scheme() == ColorScheme::Dark ? DARK_BACKGROUND : LIGHT_BACKGROUND;
    }
    return LIGHT_BACKGROUND;
}

} // namespace

void FluentPalette::install_default_bindings(const Rc<FluentPalette>& palette) {
    set_property_binding(palette->color_scheme, palette.downgrade(),
                         [](const Rc<FluentPalette>&) { return context_color_scheme(); });
    set_property_binding(
        palette->background, palette.downgrade(),
        [](const Rc<FluentPalette>& self) { return background_for(self->color_scheme.get()); });
}

} // namespace korva
