// The name the simulator's messages and usage go by: the program's own file name
// (korva-printer-sim, korva-thermostat-sim), as main finds it in argv[0]; korva-printer-sim
// until main sets it.
#pragma once

#include <string_view>

namespace korva::sim {

// Keeps the file name of argv0 (what follows its last '/'); a name of more than 64 characters is
// cut.
void set_program_name(std::string_view argv0);
// The name, followed by a '\0' in memory, so that its data() is a C string too.
std::string_view program_name();

} // namespace korva::sim
