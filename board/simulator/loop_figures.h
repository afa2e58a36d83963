// LoopFigures: what the simulator window's figures overlay shows, the figures a firmware
// engineer watches while using the panel: how often the loop runs and draws, what the last
// frame redrew and how long its pass took on the host, and the device heap (in use, its peak,
// the largest free block).
//
// Rates are counted over stretches of half a second, so that they read steadily; the host
// time is the firmware's whole pass that drew the frame (timers, drawing, touch), measured
// from the end of the simulator's work after the pass before.
#pragma once

#include "board/first_fit_heap.h"

#include <chrono>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace korva::sim {

class LoopFigures {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto RATE_PERIOD = std::chrono::milliseconds(500);

    explicit LoopFigures(Clock::time_point start)
        : period_start_(start) {}

    // A pass ended at `now` after running for `pass_time`; `frame_pixels` when it drew a frame.
    void count_pass(Clock::time_point now, Clock::duration pass_time,
                    std::optional<std::uint64_t> frame_pixels);
    // The heap as the pass left it, and its peak since the run started.
    void set_heap(const FirstFitHeapStats& heap, std::size_t peak_since_start);

    // Over the last complete half second; 0 until one has passed.
    double frames_per_second() const { return frames_per_second_; }
    double passes_per_second() const { return passes_per_second_; }

    // The overlay's lines, in the window font's characters.
    std::pmr::vector<std::pmr::string> lines() const;

private:
    Clock::time_point period_start_;
    std::uint64_t frames_in_period_ = 0;
    std::uint64_t passes_in_period_ = 0;
    double frames_per_second_ = 0;
    double passes_per_second_ = 0;
    std::optional<std::uint64_t> last_frame_pixels_;
    Clock::duration last_frame_time_{};
    std::size_t heap_in_use_ = 0;
    std::size_t heap_peak_ = 0;
    std::size_t largest_free_ = 0;
};

} // namespace korva::sim
