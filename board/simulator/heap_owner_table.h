// The heap by owner as a run's figures report it: at the heap's peak and at the end, owner by
// owner, component instances class by class, the block headers and the free bytes lost to
// fragmentation. Taken from the board's heap owner report when the run ends.
#pragma once

#include "board/heap_owner_report.h"
#include "core/properties/dependency_cell_pool.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <string>

namespace korva::sim {

struct HeapOwnerTable {
    HeapOwnerFigures at_peak;
    HeapOwnerFigures at_end;
    // The dependency cell pool when the table was taken. Not kept at the peak: a copy on every
    // allocation that raises it would add to the instructions of the passes measured.
    DependencyCellPoolStats cells_at_end;
    std::array<HeapOwnerClass, HeapOwnerFigures::MAX_CLASSES> classes{};
    std::size_t class_count = 0;
};

HeapOwnerTable take_heap_owner_table(const HeapOwnerReport& report);

// A class's name for the figures: the host's type name, or on the board (which keeps no names)
// "class@0x" and the address of its interface table, which tools resolve from the symbols.
std::pmr::string heap_owner_class_name(const HeapOwnerClass& owner_class);

// A table with one line per owner that holds any bytes, the dependency cells in use beside the
// pool's (at the end only), then the instances by class (largest at the peak first), the headers,
// the free bytes and the part of them lost to fragmentation.
std::pmr::string format_heap_owners_text(const HeapOwnerTable& table);

// The same as a JSON value: {"at_peak": {...}, "at_end": {...}}, each with "used",
// "block_headers", "free", "fragmented_free", "owners" and "classes" ({"bytes", "blocks"} by
// name); "at_end" also has "dependency_cells_in_use" and "dependency_cells".
std::pmr::string format_heap_owners_json(const HeapOwnerTable& table);

} // namespace korva::sim
