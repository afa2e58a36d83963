/*
 * Checks the decoding of UTF-8 into characters with their byte offsets and lengths, with
 * ill-formed input as the main concern. The table drives the iterator and the counting function
 * over the same text, and the tests after it cover a start inside the text, validity, and the
 * assertion on an offset outside it.
 */
#include "core/text/utf8_chars.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace korva {
namespace {

struct DecodeCase {
    const char* name;
    std::string_view text;
    // The characters and where each starts and how long it is.
    std::vector<DecodedChar> chars;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesEveryCharacterOrOneReplacementPerIllFormedPiece) {
    const DecodeCase& c = GetParam();
    std::vector<DecodedChar> decoded;
    Utf8Chars chars(c.text);
    while (const std::optional<DecodedChar> next = chars.next()) {
        decoded.push_back(*next);
    }
    // Ends the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(decoded.size(), c.chars.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(decoded[i].value, c.chars[i].value);
        EXPECT_EQ(decoded[i].byte_offset, c.chars[i].byte_offset);
        EXPECT_EQ(decoded[i].byte_length, c.chars[i].byte_length);
    }
    EXPECT_EQ(count_utf8_chars(c.text), c.chars.size());
}

constexpr char32_t FFFD = REPLACEMENT_CHARACTER;

// Bytes that begin a valid sequence are replaced together: E2 80 before "a" gives one replacement
// of length 2. In E0 80 AF the second byte cannot follow E0, so each byte is replaced alone.
// Literals are split before "a" because it would otherwise be read as another hex digit of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeTest,
    ::testing::Values(
        DecodeCase{"Empty", "", {}},
        DecodeCase{"OneToFourBytes",
                   "a\xC3\xA9\xE2\x80\xA6\xF0\x9F\x98\x80",
                   {{U'a', 0, 1}, {U'\u00E9', 1, 2}, {U'\u2026', 3, 3}, {U'\U0001F600', 6, 4}}},
        DecodeCase{"StrayContinuationByte",
                   "\x80"
                   "a",
                   {{FFFD, 0, 1}, {U'a', 1, 1}}},
        DecodeCase{"OverlongLeads", "\xC0\xAF", {{FFFD, 0, 1}, {FFFD, 1, 1}}},
        DecodeCase{
            "OverlongThreeBytes", "\xE0\x80\xAF", {{FFFD, 0, 1}, {FFFD, 1, 1}, {FFFD, 2, 1}}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {{FFFD, 0, 1}, {FFFD, 1, 1}, {FFFD, 2, 1}}},
        DecodeCase{"BeyondU10FFFF",
                   "\xF4\x90\x80\x80",
                   {{FFFD, 0, 1}, {FFFD, 1, 1}, {FFFD, 2, 1}, {FFFD, 3, 1}}},
        DecodeCase{"LeadF5",
                   "\xF5"
                   "a",
                   {{FFFD, 0, 1}, {U'a', 1, 1}}},
        DecodeCase{"TruncatedBeforeOtherText",
                   "\xE2\x80"
                   "a",
                   {{FFFD, 0, 2}, {U'a', 2, 1}}},
        DecodeCase{
            "TruncatedAtTheEnd", "ab\xF0\x9F\x98", {{U'a', 0, 1}, {U'b', 1, 1}, {FFFD, 2, 3}}},
        DecodeCase{"LeadAtTheEnd", "a\xC3", {{U'a', 0, 1}, {FFFD, 1, 1}}}),
    [](const auto& test) { return test.param.name; });

TEST(Utf8CharsTest, StartsAtTheGivenOffset) {
    Utf8Chars chars("a\xC3\xA9z", 1);
    EXPECT_EQ(chars.next()->value, U'\u00E9');
    EXPECT_EQ(chars.next()->value, U'z');
    EXPECT_FALSE(chars.next());
}

TEST(Utf8CharsTest, ValidityTellsTheReplacementCharacterFromIllFormedText) {
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("Inter 24pt Medium"));
    // A replacement character written in the text is valid, though it decodes to the same value as
    // an ill-formed piece.
    EXPECT_TRUE(is_valid_utf8("Inter 24pt \uFFFD \U0001F600"));
    EXPECT_FALSE(is_valid_utf8("Inter\xFF"));
    // The first two of the three bytes that encode U+FFFD.
    EXPECT_FALSE(is_valid_utf8("\xEF\xBF"));
}

TEST(Utf8CharsDeathTest, DecodingOutsideTheTextIsFatal) {
    // An offset equal to the length is already outside, so callers have to test for the end first.
    EXPECT_DEATH(decode_utf8_at("ab", 2), "assertion failed");
}

} // namespace
} // namespace korva
