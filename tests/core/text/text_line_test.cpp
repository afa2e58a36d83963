/*
 * Adds hand-made fragments to a TextLine one after another and checks the ranges and widths it has
 * gathered. Text width and trailing whitespace are kept apart until more text follows, which turns
 * the whitespace into part of the text.
 */
#include "core/text/text_line.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

constexpr std::int16_t MAX = std::numeric_limits<std::int16_t>::max();

// Uses one range for both bytes and glyphs, as if each byte had its own glyph, and never sets a
// mandatory break.
TextFragment fragment(TextRange bytes, std::int16_t width, std::int16_t trailing_width,
                      std::size_t trailing_bytes) {
    return TextFragment{bytes, bytes, width, trailing_width, trailing_bytes, false};
}

struct AddCase {
    const char* name;
    std::vector<TextFragment> fragments;
    TextLine line;
};

class AddFragmentTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddFragmentTest, AccumulatesRangesAndWidths) {
    // Starts empty, so the first fragment also sets where the line begins, as with the range
    // starting at 4.
    TextLine line;
    for (const TextFragment& f : GetParam().fragments) {
        line.add_fragment(f);
    }
    EXPECT_EQ(line, GetParam().line);
}

// Two words show the rule: 20 + 10 + 20 makes 50, and the trailing values return to 0. In the
// saturating case the trailing width stays at MAX after 10 more; the last fragment then adds that
// whitespace and its own 100 to a width already at MAX, which stays there.
INSTANTIATE_TEST_SUITE_P(
    TextLine, AddFragmentTest,
    ::testing::Values(AddCase{"AnEmptyLineTakesTheFragment",
                              {fragment({4, 8}, 30, 10, 1)},
                              {{4, 8}, {4, 8}, 30, 10, 1}},
                      // The space between two words becomes part of the text width.
                      AddCase{"TextAfterWhitespaceSwallowsIt",
                              {fragment({0, 3}, 20, 10, 1), fragment({3, 5}, 20, 0, 0)},
                              {{0, 5}, {0, 5}, 50, 0, 0}},
                      AddCase{"WhitespaceOnlyFragmentsAddToTheTrailingWhitespace",
                              {fragment({0, 2}, 20, 0, 0), fragment({2, 3}, 0, 10, 1),
                               fragment({3, 5}, 0, 15, 2)},
                              {{0, 5}, {0, 5}, 20, 25, 3}},
                      AddCase{"WidthsSaturate",
                              {fragment({0, 2}, MAX, 0, 0), fragment({2, 4}, 0, MAX, 2),
                               fragment({4, 5}, 0, 10, 1), fragment({5, 7}, 100, 0, 0)},
                              {{0, 7}, {0, 7}, MAX, 0, 0}}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace korva
