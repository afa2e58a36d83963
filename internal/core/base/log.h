// The debug log: one text record per call. Runtime diagnostics that are not fatal (for example a
// change-handler chain that does not settle) are written here. The platform context routes the
// records to the platform's debug channel by installing its sink; until then the host writes
// them to standard error and the target drops them.
#pragma once

#include <string_view>

namespace korva {

using LogSink = void (*)(std::string_view record);

// Writes one record to the installed sink.
void debug_log(std::string_view record);

// Installs the sink and returns the previous one. Passing nullptr restores the default.
LogSink set_log_sink(LogSink sink);

} // namespace korva
