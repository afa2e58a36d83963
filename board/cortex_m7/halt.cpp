#include "board/cortex_m7/halt.h"

#include "board/cortex_m7/barriers.h"
#include "board/cortex_m7/core_peripherals.h"
#include "board/cortex_m7/mmio.h"
#include "core/base/fatal.h"

namespace korva::cortex_m7 {
namespace {

bool reported = false;

} // namespace

void halt_with_report(std::string_view message) {
    // A fault while reporting comes back here; it is not reported again.
    if (!reported) {
        reported = true;
        report_fatal_error(message);
    }
    DirectMmio mmio;
    mmio.clear_bits(scb::SHCSR, scb::SHCSR_USGFAULTENA);
    data_synchronization_barrier();
    instruction_barrier();
    asm volatile("udf #254");
    __builtin_unreachable();
}

void install_fatal_handler() {
    set_fatal_handler([](const char* message) { halt_with_report(message); });
}

} // namespace korva::cortex_m7
