/*
 * Gathers a run's figures into a SimStats and writes them as text or JSON. count_pass adds to its
 * totals pass by pass, while the take functions overwrite their fields with the state at the time
 * of the call. Both writers walk the same table of names and member pointers, so names and order
 * agree between the two forms.
 */
#include "board/simulator/sim_stats.h"

#include "renderers/software/line_ranges.h"

#include <span>
#include <utility>

namespace korva::sim {
namespace {

using Figure = std::pair<const char*, uint64_t SimStats::*>;

// Every run's figures, then a soak run's.
constexpr std::size_t run_figures = 8;
// The order counts: the first run_figures entries are reported for every run, the rest only for a
// soak run. A new figure for every run goes before "counter_wraps", and run_figures grows with it.
// The names are also the JSON keys.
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

std::span<const Figure> figures_of(const SimStats& stats) {
    return stats.soak_run ? std::span<const Figure>(figures)
                          : std::span<const Figure>(figures).first(run_figures);
}

} // namespace

// Adds up line ranges instead of box areas, which is what keeps overlaps from counting twice.
// `end` is exclusive: a range from 10 to 25 adds 15.
std::uint64_t pixels_in(const PhysicalRegion& region) {
    std::uint64_t pixels = 0;
    foreach_ranges(region, region.bounding_rect(),
                   [&](std::int16_t, std::int16_t begin, std::int16_t end) {
                       pixels += static_cast<std::uint64_t>(end - begin);
                   });
    return pixels;
}

// A null region is a pass without a frame; any other region counts as a frame, even one with no
// pixels.
void count_pass(SimStats& stats, const PhysicalRegion* drawn) {
    ++stats.passes;
    if (drawn == nullptr) {
        return;
    }
    ++stats.frames_drawn;
    stats.pixels_redrawn += pixels_in(*drawn);
}

void take_heap_figures(SimStats& stats, const FirstFitHeapStats& heap) {
    stats.heap_current = heap.used_bytes;
    stats.heap_peak = heap.peak_used_bytes;
    stats.heap_limit = heap.capacity_bytes;
    stats.largest_free = heap.largest_free_block;
}

void take_heap_owner_figures(SimStats& stats, const HeapOwnerReport& report) {
    // Without an installed report heap_owners is left alone, and while it is empty both writers
    // leave the owners out.
    if (report.installed()) {
        stats.heap_owners = take_heap_owner_table(report);
    }
}

std::pmr::string format_stats_text(const SimStats& stats) {
    std::pmr::string text;
    for (const auto& [name, field] : figures_of(stats)) {
        text.append(name).append(" ").append(std::to_string(stats.*field)).append("\n");
    }
    if (stats.heap_owners) {
        text += format_heap_owners_text(*stats.heap_owners);
    }
    return text;
}

std::pmr::string format_stats_json(const SimStats& stats) {
    std::pmr::string json = "{";
    for (const auto& [name, field] : figures_of(stats)) {
        // The opening brace alone has size 1, so the first figure gets no comma before it.
        if (json.size() > 1) {
            json += ", ";
        }
        json.append("\"").append(name).append("\": ").append(std::to_string(stats.*field));
    }
    if (stats.heap_owners) {
        // The leading comma fits because the run figures are always written before it.
        json += ", \"heap_owners\": " + format_heap_owners_json(*stats.heap_owners);
    }
    return json + "}\n";
}

} // namespace korva::sim
