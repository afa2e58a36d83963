#include "board/mps2_an500/pass_markers.h"

#include <cstdint>

namespace {

// Each marker stores a value of its own, so that no two are folded into one function.
volatile std::uint32_t last_marker;

} // namespace

extern "C" {

[[gnu::noinline]] void korva_pass_begins() {
    last_marker = 1;
}
[[gnu::noinline]] void korva_pass_ends() {
    last_marker = 2;
}
[[gnu::noinline]] void korva_drawing_begins() {
    last_marker = 3;
}
[[gnu::noinline]] void korva_drawing_ends() {
    last_marker = 4;
}

} // extern "C"
