/*
 * Builds the shared globals, giving the palette a weak back-reference, which forms no ownership
 * cycle, before installing its bindings.
 */
#include "demo/shared_globals.h"

namespace korva {

Rc<SharedGlobals> SharedGlobals::make(ItemTreeWeak root) {
    Rc<SharedGlobals> globals = Rc<SharedGlobals>::make(std::move(root));
    globals->fluent_palette->globals = globals.downgrade();
    FluentPalette::install_default_bindings(globals->fluent_palette);
    return globals;
}

} // namespace korva
