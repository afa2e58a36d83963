// The firmware's entry hands over to the application, the printer panel, which brings the
// board up with init and runs the event loop for good.
#include "board/application.h"
#include "board/cortex_m7/firmware_entry.h"

namespace korva::cortex_m7 {

void firmware_entry() {
    run_application();
}

} // namespace korva::cortex_m7
