/*
 * Supplies the default ink levels through a binding that captures nothing.
 */
#include "demo/printer_state.h"

namespace korva {

PrinterState::PrinterState() {
    ink_levels.set_binding([] { return ModelRc<InkLevel>::from_array(DEFAULT_INK_LEVELS); });
}

} // namespace korva
