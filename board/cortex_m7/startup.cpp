// Start-up of a Cortex-M7 firmware: the vector table and the reset handler. The reset handler
// enables the floating-point unit before any code that may use it, zeroes the zero-initialised
// data, copies the initialised data from its load image, runs the static constructors and
// enters the firmware. Every exception but the hard fault goes to the default handler; both
// spin.
//
// The table has room for the STM32H735's 163 interrupts; the emulated board has fewer and
// never reads the entries beyond its own. The board's linker script places the table where
// the processor boots and defines the symbols below.
#include "board/cortex_m7/firmware_entry.h"
#include "board/cortex_m7/halt.h"

#include <array>
#include <cstdint>

// Placed by the linker script.
extern "C" {
extern std::uint32_t __data_start[];
extern std::uint32_t __data_end[];
extern const std::uint32_t __data_load[];
extern std::uint32_t __bss_start[];
extern std::uint32_t __bss_end[];
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
extern std::uint32_t __stack_end[];
}

namespace korva::cortex_m7 {
namespace {

using Handler = void (*)();

[[noreturn]] void spin() {
    for (;;) {
        asm volatile("");
    }
}

void default_handler() {
    spin();
}

void hard_fault_handler() {
    spin();
}

void enable_floating_point() {
    constexpr std::uintptr_t cpacr = 0xE000'ED88;
    *reinterpret_cast<volatile std::uint32_t*>(cpacr) |= 0x00F0'0000; // CP10 and CP11: full
    asm volatile("dsb\n\tisb" ::: "memory");
}

} // namespace
} // namespace korva::cortex_m7

// The processor starts here, with the stack pointer from the table's first entry.
extern "C" [[noreturn]] void reset_handler();
extern "C" void reset_handler() {
    using namespace korva::cortex_m7;
    enable_floating_point();
    for (std::uint32_t* word = __bss_start; word < __bss_end; ++word) {
        *word = 0;
    }
    const std::uint32_t* source = __data_load;
    for (std::uint32_t* word = __data_start; word < __data_end; ++word) {
        *word = *source++;
    }
    install_fatal_handler();
    for (auto constructor = __init_array_start; constructor < __init_array_end; ++constructor) {
        (*constructor)();
    }
    firmware_entry();
}

namespace korva::cortex_m7 {
namespace {

// 16 system entries (the first is the initial stack pointer) and the 163 interrupts.
constexpr std::size_t VECTOR_COUNT = 16 + 163;

struct VectorTable {
    const void* initial_stack;
    std::array<Handler, VECTOR_COUNT - 1> handlers;
};

constexpr std::array<Handler, VECTOR_COUNT - 1> make_handlers() {
    std::array<Handler, VECTOR_COUNT - 1> handlers{};
    handlers.fill(&default_handler);
    handlers[0] = &reset_handler;
    handlers[2] = &hard_fault_handler;
    // Entries 7 to 10 and 13 are reserved.
    for (std::size_t reserved : {6u, 7u, 8u, 9u, 12u}) {
        handlers[reserved] = nullptr;
    }
    return handlers;
}

} // namespace

[[gnu::section(".isr_vector"), gnu::used]] constinit const VectorTable VECTOR_TABLE{
    __stack_end,
    make_handlers(),
};

} // namespace korva::cortex_m7
