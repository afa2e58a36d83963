/*
 * Checks the text line written for one pass, both against exact strings and against the number of
 * columns in the header.
 */
#include "board/simulator/pass_log.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace korva::sim {
namespace {

// Splits on any run of whitespace, so the trailing newline adds no word.
std::vector<std::string> words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> split;
    for (std::string word; in >> word;) {
        split.push_back(word);
    }
    return split;
}

TEST(PassLogTest, ALineHasAColumnForEveryNameOfTheHeader) {
    const PassRecord drawn{.pass = 12,
                           .ms = 120,
                           .touched = true,
                           .frame_pixels = 130'560,
                           .heap_current = 18'000,
                           .heap_peak = 20'480,
                           .largest_free = 180'000,
                           .labels = "home.png"};
    EXPECT_EQ(format_pass_line(drawn), "12 120 down 130560 18000 20480 180000 home.png\n");
    // The header has one word more than a line has columns, hence the + 1.
    EXPECT_EQ(words(format_pass_line(drawn)).size() + 1, words(pass_log_header()).size());
}

TEST(PassLogTest, NoFrameAndNoLabelAreDashes) {
    // The frame's pixel count and the labels are left unset and print as dashes, while the unset
    // largest free block prints as 0.
    const PassRecord idle{.pass = 3, .ms = 30, .heap_current = 8, .heap_peak = 8};
    EXPECT_EQ(format_pass_line(idle), "3 30 up - 8 8 0 -\n");
    // A frame that drew nothing is still a frame.
    PassRecord empty_frame = idle;
    // Zero must stay distinct from unset, so this column shows 0 and not a dash.
    empty_frame.frame_pixels = 0;
    EXPECT_EQ(words(format_pass_line(empty_frame))[3], "0");
}

} // namespace
} // namespace korva::sim
