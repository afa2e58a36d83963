// What the C and C++ libraries would otherwise bring along for failures. The library's abort
// raises a signal through newlib's signal handling, which needs its own heap; the C++ library's
// length and range errors would throw, and without exceptions they call abort directly. Each
// ends here instead, in the firmware's halt, with the message reported.
#include "board/cortex_m7/halt.h"

#include <bits/functexcept.h>
#include <cstdlib>

extern "C" {

void abort() {
    korva::cortex_m7::halt_with_report("abort");
}

// Called through the table slot of a pure virtual function, which no object should reach.
[[noreturn]] void __cxa_pure_virtual();
void __cxa_pure_virtual() {
    korva::cortex_m7::halt_with_report("pure virtual method called");
}

} // extern "C"

// The C++ library's error entries, declared in its bits/functexcept.h; the messages are the
// library's own (for example "vector::_M_realloc_insert").
namespace std {

void __throw_length_error(const char* what) {
    korva::cortex_m7::halt_with_report(what);
}
void __throw_out_of_range_fmt(const char* format, ...) {
    korva::cortex_m7::halt_with_report(format);
}
void __throw_out_of_range(const char* what) {
    korva::cortex_m7::halt_with_report(what);
}
void __throw_logic_error(const char* what) {
    korva::cortex_m7::halt_with_report(what);
}
void __throw_invalid_argument(const char* what) {
    korva::cortex_m7::halt_with_report(what);
}
void __throw_bad_alloc() {
    korva::cortex_m7::halt_with_report("std::bad_alloc");
}
void __throw_bad_array_new_length() {
    korva::cortex_m7::halt_with_report("std::bad_array_new_length");
}
void __throw_bad_function_call() {
    korva::cortex_m7::halt_with_report("bad_function_call");
}

} // namespace std
