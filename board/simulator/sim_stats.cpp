#include "board/simulator/sim_stats.h"

#include <utility>

namespace korva::sim {
namespace {

using Figure = std::pair<const char*, uint64_t SimStats::*>;

constexpr Figure figures[] = {
    {"passes", &SimStats::passes},
    {"frames_drawn", &SimStats::frames_drawn},
    {"pixels_redrawn", &SimStats::pixels_redrawn},
    {"heap_current", &SimStats::heap_current},
    {"heap_peak", &SimStats::heap_peak},
    {"heap_limit", &SimStats::heap_limit},
    {"largest_free_block", &SimStats::largest_free},
    {"virtual_ms", &SimStats::virtual_ms},
    {"counter_wraps", &SimStats::counter_wraps},
    {"visits", &SimStats::visits},
    {"heap_baseline", &SimStats::heap_baseline},
    {"heap_visit_max", &SimStats::heap_visit_max},
    {"largest_free_baseline", &SimStats::largest_free_baseline},
    {"largest_free_visit_min", &SimStats::largest_free_visit_min},
};

} // namespace

std::string format_stats_text(const SimStats& stats) {
    std::string text;
    for (const auto& [name, field] : figures) {
        text.append(name).append(" ").append(std::to_string(stats.*field)).append("\n");
    }
    return text;
}

std::string format_stats_json(const SimStats& stats) {
    std::string json = "{";
    for (const auto& [name, field] : figures) {
        if (json.size() > 1) {
            json += ", ";
        }
        json.append("\"").append(name).append("\": ").append(std::to_string(stats.*field));
    }
    return json + "}\n";
}

} // namespace korva::sim
