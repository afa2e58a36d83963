// The firmware's entry hands over to the application, the printer panel, which brings the
// board up with init and runs the event loop for good.
#include "board/stm32h735g_dk/firmware/entry.h"

#include "board/application.h"

namespace korva::stm32h735g_dk {

void firmware_entry() {
    run_application();
}

} // namespace korva::stm32h735g_dk
