// GPIO: pin modes, output types, speeds, pulls and alternate functions, and driving outputs.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

enum class Port : std::uint8_t { A, B, C, D, E, F, G, H, J = 9, K = 10 };

constexpr std::uint32_t port_base(Port port) {
    return 0x5802'0000 + 0x400 * static_cast<std::uint32_t>(port);
}

struct Pin {
    Port port;
    std::uint8_t number; // 0 to 15
};

enum class PinMode : std::uint8_t { Input = 0, Output = 1, Alternate = 2, Analog = 3 };
enum class OutputType : std::uint8_t { PushPull = 0, OpenDrain = 1 };
enum class PinSpeed : std::uint8_t { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class Pull : std::uint8_t { None = 0, Up = 1, Down = 2 };

struct PinConfig {
    PinMode mode = PinMode::Analog;
    OutputType output = OutputType::PushPull;
    PinSpeed speed = PinSpeed::Low;
    Pull pull = Pull::None;
    std::uint8_t alternate_function = 0; // 0 to 15, for PinMode::Alternate
};

namespace gpio {
inline constexpr std::uint32_t MODER = 0x00;
inline constexpr std::uint32_t OTYPER = 0x04;
inline constexpr std::uint32_t OSPEEDR = 0x08;
inline constexpr std::uint32_t PUPDR = 0x0C;
inline constexpr std::uint32_t BSRR = 0x18;
inline constexpr std::uint32_t AFRL = 0x20;
inline constexpr std::uint32_t AFRH = 0x24;
} // namespace gpio

// Sets the pin's output type, speed, pull and alternate function before its mode, so that it
// never drives with the wrong function.
void configure_pin(Mmio& mmio, Pin pin, const PinConfig& config);

enum class Level : std::uint8_t { Low, High };
void drive(Mmio& mmio, Pin pin, Level level);

} // namespace korva::stm32h735g_dk
