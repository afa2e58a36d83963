// Shortest round-trip decimal texts of floats, written positionally, never with an exponent:
// the fewest significant digits that read back as the same value (the closest such digits when
// several have that length), padded with zeros to the decimal point. 3.0f gives "3", 0.1f
// gives "0.1", 1e23 gives "100000000000000000000000"; not-a-number gives "NaN", infinities
// "inf" and "-inf".
//
// Our own exact-arithmetic digit generation rather than the standard library's: its
// floating-point to_chars brings over 100 KiB of tables into the firmware.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korva {

// Long enough for the longest text, the smallest negative double subnormal: "-0.", 323 zeros
// and "5".
using ShortestDecimalBuffer = std::array<char, 328>;

// Writes the text into buffer and returns a view of it (not terminated).
std::string_view write_shortest_decimal(float value, ShortestDecimalBuffer& buffer);
std::string_view write_shortest_decimal(double value, ShortestDecimalBuffer& buffer);

} // namespace korva
