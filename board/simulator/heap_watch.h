// HeapWatch: the heap at the start of every visit of a soak run. The first visit walks the
// panel once, so that every pool and cache the panel keeps has reached its size; the heap as
// the second visit finds it is the baseline. With the steady check on, every later visit must
// find exactly the baseline's bytes in use, and a largest free block no smaller than the
// baseline's: anything else is a leak or fragmentation that grows with use.
#pragma once

#include "board/first_fit_heap.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace korva::sim {

struct VisitHeap {
    std::uint64_t visit = 0; // from 1
    std::uint64_t ms = 0;    // virtual time of the visit's start
    std::size_t used = 0;
    std::size_t largest_free = 0;
    std::size_t free_blocks = 0;
};

class HeapWatch {
public:
    explicit HeapWatch(bool steady)
        : steady_(steady) {}

    // Records the heap at a visit's start; with the steady check on, the message for a heap
    // that has not returned to the baseline.
    std::optional<std::pmr::string> record(std::uint64_t ms, const FirstFitHeapStats& heap);

    const std::pmr::vector<VisitHeap>& visits() const { return visits_; }
    // The second visit's figures, once it has started.
    const VisitHeap* baseline() const { return visits_.size() >= 2 ? &visits_[1] : nullptr; }
    std::size_t most_used_after_baseline() const;
    std::size_t smallest_largest_free_after_baseline() const;

    // One line per visit: "visit 3 ms 1200000 heap_used 18000 largest_free_block 186000
    // free_blocks 2".
    std::pmr::string format_log() const;

private:
    bool steady_;
    std::pmr::vector<VisitHeap> visits_; // host memory: outside the heap it watches
};

} // namespace korva::sim
