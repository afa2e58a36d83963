/*
 * Running counts of passes and frames become rates only when a stretch closes, while the last
 * frame and the heap figures are simply overwritten. lines() formats whatever was stored last and
 * changes nothing. No clock is read here: the caller hands in the times.
 */
#include "board/simulator/loop_figures.h"

#include <algorithm>
#include <cstdio>

namespace korva::sim {
namespace {

// printf into a line of host memory; the lines are short.
template <typename... Args>
std::pmr::string line(const char* format, Args... args) {
    char buffer[96];
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length the whole text would have had, or a negative value on failure:
    // 120 is clamped to the 95 characters that fit, -1 to an empty line.
    return std::pmr::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, 95)));
}

} // namespace

void LoopFigures::count_pass(Clock::time_point now, Clock::duration pass_time,
                             std::optional<std::uint64_t> frame_pixels) {
    ++passes_in_period_;
    if (frame_pixels) {
        ++frames_in_period_;
        last_frame_pixels_ = frame_pixels;
        last_frame_time_ = pass_time;
    }
    const Clock::duration elapsed = now - period_start_;
    if (elapsed >= RATE_PERIOD) {
        // Dividing by the real elapsed time keeps the rate right when a slow pass overshoots the
        // period: 30 frames in 600 ms read as 50 frames/s.
        const double seconds = std::chrono::duration<double>(elapsed).count();
        frames_per_second_ = static_cast<double>(frames_in_period_) / seconds;
        passes_per_second_ = static_cast<double>(passes_in_period_) / seconds;
        frames_in_period_ = 0;
        passes_in_period_ = 0;
        period_start_ = now;
    }
}

void LoopFigures::set_heap(const FirstFitHeapStats& heap, std::size_t peak_since_start) {
    heap_in_use_ = heap.used_bytes;
    heap_peak_ = std::max(peak_since_start, heap.peak_used_bytes);
    largest_free_ = heap.largest_free_block;
}

std::pmr::vector<std::pmr::string> LoopFigures::lines() const {
    std::pmr::vector<std::pmr::string> lines;
    lines.push_back(
        line("loop %.1f frames/s, %.0f passes/s", frames_per_second_, passes_per_second_));
    if (last_frame_pixels_) {
        const double ms = std::chrono::duration<double, std::milli>(last_frame_time_).count();
        lines.push_back(line("last frame %llu px, %.2f ms on host",
                             static_cast<unsigned long long>(*last_frame_pixels_), ms));
    } else {
        lines.emplace_back("last frame: none yet");
    }
    lines.push_back(line("heap %zu bytes in use, peak %zu", heap_in_use_, heap_peak_));
    lines.push_back(line("largest free block %zu bytes", largest_free_));
    return lines;
}

} // namespace korva::sim
