/*
 * Turns one pass's figures into a line of text, its columns in the same order as the names in the
 * header line, so the two functions must change together.
 */
#include "board/simulator/pass_log.h"

namespace korva::sim {

std::string_view pass_log_header() {
    return "# pass ms touch pixels heap_current heap_peak largest_free labels\n";
}

std::pmr::string format_pass_line(const PassRecord& record) {
    std::pmr::string line;
    // The space goes before a column, not after it, so the line ends without one.
    const auto column = [&line](std::string_view text) {
        if (!line.empty()) {
            line += ' ';
        }
        line += text;
    };
    column(std::to_string(record.pass));
    column(std::to_string(record.ms));
    column(record.touched ? "down" : "up");
    // A frame of zero pixels prints `0`, which differs from no frame.
    column(record.frame_pixels ? std::to_string(*record.frame_pixels) : "-");
    column(std::to_string(record.heap_current));
    column(std::to_string(record.heap_peak));
    column(std::to_string(record.largest_free));
    column(record.labels.empty() ? "-" : record.labels);
    line += '\n';
    return line;
}

} // namespace korva::sim
