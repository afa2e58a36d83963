/*
 * Checks the two character classes used on text, white space and line separators, by listing
 * members together with near misses. The neighbours just outside a range catch a bound that is off
 * by one.
 */
#include "core/text/white_space.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(WhiteSpaceTest, TheUnicodeWhiteSpaceSetAndItsNeighbours) {
    for (const char32_t c :
         {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
          U'\u2005', U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        // The cast prints the code point as a number, as a char32_t cannot be streamed to a narrow
        // stream.
        EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
    }
    // Zero-width space and joiners are format characters, not whitespace.
    for (const char32_t c :
         {U'\u0008', U'\u000E', U'!', U'\u0084', U'\u0086', U'\u00A1', U'\u1681', U'\u200B',
          U'\u200D', U'\u2027', U'\u202A', U'\u2060', U'\u3001', U'\uFEFF'}) {
        EXPECT_FALSE(is_white_space(c)) << static_cast<unsigned>(c);
    }
}

TEST(WhiteSpaceTest, LineSeparatorsAreLineFeedAndTheTwoUnicodeSeparators) {
    for (const char32_t c : {U'\n', U'\u2028', U'\u2029'}) {
        EXPECT_TRUE(is_line_separator(c));
    }
    // A carriage return does not count, so "\r\n" contains one separator.
    for (const char32_t c : {U'\r', U'\v', U'\f', U'\u0085', U' '}) {
        EXPECT_FALSE(is_line_separator(c));
    }
}

} // namespace
} // namespace korva
