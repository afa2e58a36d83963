#include "core/text/line_break_iterator.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

std::vector<LineBreak> breaks_of(std::string_view text, std::size_t start = 0) {
    std::vector<LineBreak> breaks;
    LineBreakIterator iterator(text, start);
    while (const std::optional<LineBreak> next = iterator.next()) {
        breaks.push_back(*next);
    }
    return breaks;
}

constexpr BreakOpportunity ALLOWED = BreakOpportunity::Allowed;
constexpr BreakOpportunity MANDATORY = BreakOpportunity::Mandatory;

TEST(LineBreakIteratorTest, AllowsBreaksAfterSpacingAndForcesThemAfterLineEnds) {
    // Tab, space, form feed and carriage return allow a break; line feed and the line and
    // paragraph separators (three bytes each) force one. The text's end is not reported.
    const std::vector<LineBreak> expected = {
        {2, ALLOWED},    {4, ALLOWED},    {6, ALLOWED},    {8, ALLOWED},
        {10, MANDATORY}, {14, MANDATORY}, {18, MANDATORY},
    };
    EXPECT_EQ(breaks_of("a\tb c\fd\re\nf\u2028g\u2029h"), expected);
}

TEST(LineBreakIteratorTest, OtherWhitespaceAllowsNoBreak) {
    // No-break space, en quad and ideographic space.
    EXPECT_TRUE(breaks_of("a\u00A0b\u2000c\u3000d").empty());
    EXPECT_TRUE(breaks_of("").empty());
}

TEST(LineBreakIteratorTest, StartsAtTheGivenOffset) {
    const std::vector<LineBreak> expected = {{6, ALLOWED}};
    EXPECT_EQ(breaks_of("ab cd ef", 3), expected);
}

} // namespace
} // namespace korva
