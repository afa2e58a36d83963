// The pass log (--pass-log): one line per loop pass, for tools that measure the panel's frames
// and heap over a touch script. Columns, separated by single spaces:
//
//   pass          the pass's number, from 1
//   ms            the simulator's clock at its end
//   touch         `down` when the pass delivered a touching finger, else `up`
//   pixels        the pixels of the frame it drew, or `-` when it drew none
//   heap_current  bytes in use in the heap block at its end
//   heap_peak     the most bytes in use at any moment during it
//   largest_free  the largest free block at its end
//   labels        the screenshots it took, separated by commas, or `-`
//
// The first line names the columns, after a `#`.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

namespace korva::sim {

struct PassRecord {
    std::uint64_t pass = 0;
    std::uint64_t ms = 0;
    bool touched = false;
    std::optional<std::uint64_t> frame_pixels;
    std::uint64_t heap_current = 0;
    std::uint64_t heap_peak = 0;
    std::uint64_t largest_free = 0;
    std::string_view labels; // empty for none
};

std::string_view pass_log_header();

// One line, with its newline, in host memory: the simulator writes one every pass, and the
// device heap must hold only the panel's blocks.
std::pmr::string format_pass_line(const PassRecord& record);

} // namespace korva::sim
