/*
 * Keeps one entry per visit in order and judges the newest against the second, which serves as the
 * baseline. record() appends and checks; the two summaries and the log read the same list
 * afterwards, whether or not the steady check is on.
 */
#include "board/simulator/heap_watch.h"

#include <algorithm>

namespace korva::sim {
namespace {

// Numbers of up to 15 digits fit the string's own buffer: nothing is taken from the heap
// being watched.
std::pmr::string number(std::uint64_t value) {
    return std::pmr::string(std::to_string(value));
}

} // namespace

std::optional<std::pmr::string> HeapWatch::record(std::uint64_t ms, const FirstFitHeapStats& heap) {
    visits_.push_back(
        {visits_.size() + 1, ms, heap.used_bytes, heap.largest_free_block, heap.free_blocks});
    // Fetched after the append, because growing the vector would leave an earlier pointer
    // dangling. The second visit is compared with itself and so passes.
    const VisitHeap* base = baseline();
    if (!steady_ || base == nullptr) {
        return std::nullopt;
    }
    const VisitHeap& now = visits_.back();
    const std::pmr::string at = "visit " + number(now.visit) + " at " + number(now.ms) + " ms: ";
    // Fewer bytes than the baseline are reported too, and a mismatch here hides the fragmentation
    // check below.
    if (now.used != base->used) {
        return at + number(now.used) + " heap bytes in use, the baseline is " + number(base->used);
    }
    if (now.largest_free < base->largest_free) {
        return at + "the largest free block is " + number(now.largest_free) +
               " bytes, the baseline's is " + number(base->largest_free);
    }
    return std::nullopt;
}

std::size_t HeapWatch::most_used_after_baseline() const {
    std::size_t most = 0;
    // Index 1 is the baseline itself, so its own figure counts; with fewer than two visits the
    // result is 0.
    for (std::size_t i = 1; i < visits_.size(); ++i) {
        most = std::max(most, visits_[i].used);
    }
    return most;
}

std::size_t HeapWatch::smallest_largest_free_after_baseline() const {
    // Seeded from the baseline, as starting at 0 would make the minimum 0 for every run.
    std::size_t smallest = visits_.size() >= 2 ? visits_[1].largest_free : 0;
    for (std::size_t i = 1; i < visits_.size(); ++i) {
        smallest = std::min(smallest, visits_[i].largest_free);
    }
    return smallest;
}

std::pmr::string HeapWatch::format_log() const {
    std::pmr::string text;
    for (const VisitHeap& v : visits_) {
        text += "visit " + number(v.visit) + " ms " + number(v.ms) + " heap_used " +
                number(v.used) + " largest_free_block " + number(v.largest_free) + " free_blocks " +
                number(v.free_blocks) + "\n";
    }
    return text;
}

} // namespace korva::sim
