#include "board/simulator/program_name.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace korva::sim {

namespace {

// A fixed buffer, so that the name needs no allocation from whichever heap is current.
std::array<char, 65> name_buffer{"korva-printer-sim"};
std::size_t name_length = std::string_view("korva-printer-sim").size();

} // namespace

void set_program_name(std::string_view argv0) {
    const std::size_t slash = argv0.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
    if (file.empty()) {
        return;
    }
    name_length = std::min(file.size(), name_buffer.size() - 1);
    std::copy_n(file.begin(), name_length, name_buffer.begin());
    name_buffer[name_length] = '\0';
}

std::string_view program_name() {
    return {name_buffer.data(), name_length};
}

} // namespace korva::sim
