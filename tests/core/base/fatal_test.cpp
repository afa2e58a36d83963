/*
 * Runs the fatal-error paths in gtest's child processes and compares their stderr with patterns
 * anchored at both ends, so extra output fails too.
 */
#include "core/base/fatal.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korva {
namespace {

TEST(FatalDeathTest, DefaultHandlerWritesMessageAndAborts) {
    EXPECT_DEATH(fatal("Recursion detected"), "^Recursion detected\n$");
}

TEST(FatalDeathTest, FormatsNumbersIntoTheMessage) {
    EXPECT_DEATH(fatal_fmt("allocation of ", std::size_t{4096}, " bytes failed"),
                 "^allocation of 4096 bytes failed\n$");
    // The literal 2147483648 does not fit an int, hence the subtraction.
    EXPECT_DEATH(fatal_fmt("offset ", -2147483647 - 1), "^offset -2147483648\n$");
}

void reporting_handler(const char* message) {
    (void)!::write(STDERR_FILENO, message, std::strlen(message));
    // A second fatal call from inside the handler; just "outer" may appear on stderr.
    fatal("raised while reporting");
}

TEST(FatalDeathTest, FatalErrorWhileReportingIsNotReportedAgain) {
    EXPECT_DEATH(
        {
            set_fatal_handler(reporting_handler);
            fatal("outer");
        },
        "^outer$");
}

TEST(FatalDeathTest, AssertionNamesTheCondition) {
    int size = 3;
    int capacity = 3;
    EXPECT_DEATH(KORVA_ASSERT(size != capacity), "^assertion failed: size != capacity\n$");
}

TEST(FixedTextTest, CutsTextAtCapacityAndStaysTerminated) {
    FixedText<8> text;
    // Ten characters arrive, but eight slots hold seven plus the terminator, so "xyz" is dropped.
    text.write("abc", 1234, "xyz");
    EXPECT_EQ(text.view(), "abc1234");
    EXPECT_EQ(std::strlen(text.c_str()), 7u);
}

} // namespace
} // namespace korva
