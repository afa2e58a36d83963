// Bytes as C++ source: hexadecimal literals, sixteen to a line, each line indented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string_view>

namespace korva::assets {

inline void write_bytes(std::ostream& out, std::span<const std::uint8_t> bytes,
                        std::string_view indent) {
    constexpr std::size_t per_line = 16;
    char hex[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % per_line == 0) {
            out << indent;
        }
        std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
        out << hex << (i % per_line == per_line - 1 || i + 1 == bytes.size() ? "\n" : " ");
    }
}

} // namespace korva::assets
