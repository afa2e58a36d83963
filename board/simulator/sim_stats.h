// The figures the simulator reports at the end of a run (--stats, --stats-json).
#pragma once

#include "board/first_fit_heap.h"
#include "board/simulator/heap_owner_table.h"
#include "renderers/software/physical_region.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>

namespace korva::sim {

struct SimStats {
    uint64_t passes = 0;         // loop passes run
    uint64_t frames_drawn = 0;   // passes that rendered a frame
    uint64_t pixels_redrawn = 0; // pixels inside the rendered regions, over all frames
    uint64_t heap_current = 0;   // bytes in use in the heap block at the end
    uint64_t heap_peak = 0;      // most bytes in use at any time
    uint64_t heap_limit = 0;     // size of the heap block
    uint64_t largest_free = 0;   // largest free block at the end
    uint64_t virtual_ms = 0;     // virtual time the run lasted
    // Soak runs only (reported when soak_run is set): the times the 32-bit counter wrapped,
    // the visits played, and the heap at their starts from the second on (the baseline) to
    // the last.
    bool soak_run = false;
    uint64_t counter_wraps = 0;
    uint64_t visits = 0;
    uint64_t heap_baseline = 0;
    uint64_t heap_visit_max = 0;
    uint64_t largest_free_baseline = 0;
    uint64_t largest_free_visit_min = 0;
    // The heap by owner, where the board reports it.
    std::optional<HeapOwnerTable> heap_owners;
};

// Counts a loop pass, and its frame when it drew one (`drawn` is the frame's region): each
// pixel of the region once, even where its boxes overlap.
// Pixels inside the region, each counted once even where its boxes overlap.
std::uint64_t pixels_in(const PhysicalRegion& region);

void count_pass(SimStats& stats, const PhysicalRegion* drawn);
// The heap figures, as the board's first-fit heap has them now.
void take_heap_figures(SimStats& stats, const FirstFitHeapStats& heap);
// The heap by owner at the peak and now, when the report is installed.
void take_heap_owner_figures(SimStats& stats, const HeapOwnerReport& report);

// One "name value" line per figure, the soak figures only for a soak run, then the heap by
// owner (a table) when it was taken. In the default memory
// resource (the simulator's host memory, the emulated board's own block), never in the board's
// heap.
std::pmr::string format_stats_text(const SimStats& stats);

// The same figures as one JSON object, keys as in the text form; the heap by owner under
// "heap_owners".
std::pmr::string format_stats_json(const SimStats& stats);

} // namespace korva::sim
