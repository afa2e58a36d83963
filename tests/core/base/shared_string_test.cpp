/*
 * Tests a reference-counted string whose bytes live in a SharedVector together with a closing NUL.
 * The byte count is therefore one more than the text length, except for the default string, which
 * holds no bytes and points at the static SHARED_NULL block. Copies share a block until one holder
 * writes. The tests observe this from outside, by comparing block addresses, capacities and the
 * number of allocations.
 */
#include "core/base/allocator.h"
#include "core/base/shared_string.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace korva {
namespace {

// The header's address serves as the block's identity: two strings share storage exactly when
// these pointers are equal.
const void* block(const SharedString& text) {
    return &detail::SharedVectorAccess::header(text.bytes());
}

// Includes the terminator, which as_str() leaves out, so a test can tell whether it was written in
// the right place.
std::string raw_bytes(const SharedString& text) {
    const std::span<const std::uint8_t> bytes = text.bytes().as_slice();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(SharedStringTest, DefaultIsTheStaticEmptyString) {
    // Created before the strings, so that an allocation by either of them would be counted.
    AllocationCounter counter;
    const SharedString empty;
    const SharedString copy = empty;
    EXPECT_EQ(block(copy), &SHARED_NULL.header);
    EXPECT_EQ(empty.len(), 0u);
    EXPECT_EQ(empty.bytes().len(), 0u);
    EXPECT_EQ(empty.as_str(), "");
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_EQ(counter.allocations(), 0u);
    // The static block's count stays at -1 however many strings point at it.
    EXPECT_EQ(SHARED_NULL.header.refcount.load(), -1);
}

TEST(SharedStringTest, EmptyTextHoldsJustTheTerminatorAndEqualsTheDefault) {
    const SharedString text("");
    // One byte here against none in the default string, yet both have length 0 and compare equal.
    EXPECT_EQ(text.bytes().len(), 1u);
    EXPECT_EQ(text.bytes().capacity(), 1u);
    EXPECT_EQ(raw_bytes(text), std::string(1, '\0'));
    EXPECT_EQ(text.len(), 0u);
    EXPECT_TRUE(text.is_empty());
    EXPECT_EQ(text.as_str(), "");
    EXPECT_EQ(text, SharedString());
}

TEST(SharedStringTest, TextGetsABlockOfExactlyItsLengthAndATerminator) {
    const SharedString text(std::string("Scan"));
    EXPECT_EQ(text.bytes().capacity(), 5u);
    EXPECT_EQ(raw_bytes(text), std::string("Scan\0", 5));
    EXPECT_EQ(text.len(), 4u);
    EXPECT_EQ(std::strlen(text.c_str()), 4u);
    EXPECT_EQ(text.to_std_string(), "Scan");
}

TEST(SharedStringTest, CopyingAllocatesNothing) {
    const SharedString text("Print queue");
    AllocationCounter counter;
    SharedString copy = text;
    SharedString assigned;
    assigned = copy;
    // Two copies later the block is still the original one.
    EXPECT_EQ(block(assigned), block(text));
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(SharedStringTest, AppendingOverwritesTheTerminatorAndGrowsOnce) {
    struct Case {
        const char* start; // nullptr: the default empty string
        std::string_view appended;
        std::string_view expected;
        std::size_t capacity;
    };
    // The need is the text plus one terminator. For "" and "abcdefghij", 1 byte is held and 11 are
    // needed, which exceeds both the doubled capacity of 2 and the minimum of 8, so the block gets
    // 11.
    const Case cases[] = {
        {"xy", "abc", "xyabc", 8}, // 3 bytes held, 6 needed: grown to the minimum of 8
        {"xy", "", "xy", 3},
        {nullptr, "xy", "xy", 8}, // a first block of bytes gets the minimum of 8
        {nullptr, "", "", 8},     // even empty text gets a block, holding the terminator
        {"", "", "", 1},
        {"", "abcdefghij", "abcdefghij", 11},
    };
    for (const Case& c : cases) {
        SharedString text = c.start ? SharedString(c.start) : SharedString();
        text.push_str(c.appended);
        EXPECT_EQ(text.as_str(), c.expected) << c.start << " + " << c.appended;
        EXPECT_EQ(raw_bytes(text), std::string(c.expected) + '\0') << c.start;
        EXPECT_EQ(text.bytes().capacity(), c.capacity) << c.start << " + " << c.appended;
    }
}

TEST(SharedStringTest, AppendingEmptyTextLeavesTheBlockAlone) {
    // Capacity 3 is already full with the terminator, so counting that byte twice would force a
    // regrow and change the block.
    SharedString text("xy");
    const void* before = block(text);
    text.push_str("");
    EXPECT_EQ(block(text), before);
}

TEST(SharedStringTest, AppendingToASharedStringLeavesTheOtherHolderUnchanged) {
    const SharedString reader("Ink");
    SharedString writer = reader;
    // The block has two holders, so the append must go to a new one; writing in place would
    // overwrite the terminator that reader relies on.
    writer += " levels";
    EXPECT_EQ(writer, "Ink levels");
    EXPECT_EQ(reader, "Ink");
    EXPECT_EQ(raw_bytes(reader), std::string("Ink\0", 4));
}

TEST(SharedStringTest, AppendingItsOwnTextReadsItBeforeTheRegrow) {
    SharedString text("abc");
    // The argument is a view into the string's own block. Four bytes are held and seven needed, so
    // the block is replaced while the view still points at the old one.
    text.push_str(text.as_str());
    EXPECT_EQ(text, "abcabc");
    // Again a regrow: "abcabc" fills 7 of 8 bytes, and adding "bc" needs 9.
    text.push_str(text.as_str().substr(4));
    EXPECT_EQ(text, "abcabcbc");
}

TEST(SharedStringTest, PlusAppendsToTheLeftOperandInPlace) {
    SharedString left;
    left.push_str("x"); // capacity 8, room for more
    const void* left_block = block(left);
    // The left operand is an rvalue and sole holder, and "xyz" with its terminator takes 4 of 8
    // bytes, so the block is reused.
    const SharedString joined = std::move(left) + "yz";
    EXPECT_EQ(joined, "xyz");
    EXPECT_EQ(block(joined), left_block);

    const SharedString kept("xy");
    // Here the left operand is an lvalue, which must keep its text.
    const SharedString sum = kept + SharedString("abc");
    EXPECT_EQ(sum, "xyabc");
    // Five characters and a single terminator; the one between the operands is gone.
    EXPECT_EQ(sum.bytes().len(), 6u);
    EXPECT_EQ(kept, "xy");
}

TEST(SharedStringTest, PushEncodesCharactersInUtf8) {
    struct Case {
        char32_t c;
        std::string_view encoding;
    };
    // The rows sit on both sides of the points where the encoding gets longer: 0x7f and 0x80,
    // 0x7ff and 0x800, 0xffff and 0x10000.
    const Case cases[] = {
        {U'A', "A"},
        {0x7f, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xe9, "\xc3\xa9"},
        {0x7ff, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x20ac, "\xe2\x82\xac"},
        {0xffff, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1f600, "\xf0\x9f\x98\x80"},
        {0x10ffff, "\xf4\x8f\xbf\xbf"},
        {0xd800, "\xef\xbf\xbd"},   // a surrogate is no character: U+FFFD
        {0x110000, "\xef\xbf\xbd"}, // beyond Unicode: U+FFFD
    };
    for (const Case& c : cases) {
        SharedString text("<");
        text.push(c.c);
        EXPECT_EQ(text.as_str().substr(0, 1), "<");
        EXPECT_EQ(text.as_str().substr(1), c.encoding)
            << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

TEST(SharedStringTest, RepeatedCharacterReservesBeforeAppending) {
    SharedString text("ab");
    AllocationCounter counter;
    // The reservation is exact, 2 + 3 + 1 = 6 bytes, unlike push_str, which would have grown the
    // same block to 8.
    text.push_repeated(U'-', 3);
    EXPECT_EQ(text, "ab---");
    EXPECT_EQ(counter.allocations(), 1u);
    EXPECT_EQ(text.bytes().capacity(), 6u);

    SharedString bullets;
    // This character takes three bytes, so the reservation cannot be counted in characters.
    bullets.push_repeated(0x2022, 2);
    EXPECT_EQ(bullets, "\xe2\x80\xa2\xe2\x80\xa2");
}

TEST(SharedStringTest, EqualityComparesTextBytes) {
    struct Case {
        SharedString a;
        std::string_view b;
        bool equal;
    };
    // A NUL inside the view counts as text, so "a" differs from the two-byte "a\0".
    const Case cases[] = {
        {SharedString("abc"), "abc", true}, {SharedString("abc"), "abd", false},
        {SharedString("abc"), "ab", false}, {SharedString("a"), std::string_view("a\0", 2), false},
        {SharedString(""), "", true},       {SharedString(), "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b;
        EXPECT_EQ(c.b == c.a, c.equal) << c.b;
        EXPECT_EQ(c.a == SharedString(c.b), c.equal) << c.b;
    }
}

TEST(SharedStringTest, ReplaceCharactersSwapsTheFirstPoint) {
    struct Case {
        std::string_view text;
        char32_t separator;
        std::string_view expected;
    };
    const Case cases[] = {
        {"1.5", U',', "1,5"},
        {"1.2.3", U',', "1,2.3"},
        {"15", U',', "15"},
        {"", U',', ""},
        {"1.5", 0x066b,
         "1\xd9\xab"
         "5"}, // a two-byte separator replaces the point as well
        {"1.2.5", 0x066b,
         "1\xd9\xab"
         "2.5"},
    };
    for (const Case& c : cases) {
        SharedString text(c.text);
        // A second holder of the block, which must not see the replacement.
        const SharedString other = text;
        text.replace_characters(c.separator);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(other, c.text);
    }
}

TEST(SharedStringTest, FormatAppendsEachPiece) {
    const SharedString name("queue");
    // std::uint8_t is formatted as a number, while char and char32_t are formatted as characters.
    // The two 64-bit limits check that no digits or sign are lost.
    const SharedString text = format(
        "job ", 42, " of ", std::uint8_t{200}, ", ", -7, " ", name, " ", std::string_view("view"),
        " ", true, " ", 'c', " ", U'\u00e9', " ", 0.5, " ", 2.25f, " ",
        std::numeric_limits<std::int64_t>::min(), " ", std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(text, "job 42 of 200, -7 queue view true c \xc3\xa9 0.5 2.25 "
                    "-9223372036854775808 18446744073709551615");
    EXPECT_EQ(format(), SharedString());
}

TEST(SharedStringTest, NumbersShowTheirShortestText) {
    struct Case {
        double value;
        std::string_view expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values below 2^24 in magnitude go through a 32-bit float first. Beyond that a float can no
    // longer hold each integer: 16777217 would turn into 16777216. Large values print their
    // shortest digits padded with zeros, so 2^60 ends in 7000 instead of 6976, and no exponent
    // appears.
    const Case cases[] = {
        {3.0, "3"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"}, // the 32-bit text, not 0.30000000000000004
        {16777215.0, "16777215"},
        {16777215.9, "16777216"}, // rounds to the nearest 32-bit float
        {16777216.0, "16777216"},
        {16777217.0, "16777217"}, // from here on the 64-bit value
        {16777216.5, "16777216.5"},
        {1e30, "1000000000000000000000000000000"},
        {1152921504606846976.0, "1152921504606847000"},
        {1e-7, "0.0000001"},
        {1e-50, "0"}, // below the smallest 32-bit float
        {0.0, "0"},
        {-0.0, "-0"},
        {nan, "NaN"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const Case& c : cases) {
        const SharedString text = shared_string_from_number(c.value);
        EXPECT_EQ(text, c.expected) << c.value;
        // Checks that the terminator directly follows the text.
        EXPECT_EQ(std::strlen(text.c_str()), c.expected.size());
    }
}

} // namespace
} // namespace korva
