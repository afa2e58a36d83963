/*
 * Tests Result as a holder of either a value or an error, using a small digit parser that can
 * return both.
 */
#include "core/base/result.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

enum class ParseError { Empty, NotANumber };

Result<int, ParseError> parse_digit(char c) {
    if (c == '\0') {
        return Err(ParseError::Empty);
    }
    if (c < '0' || c > '9') {
        return Err(ParseError::NotANumber);
    }
    // A plain int converts to the success side, while failures go through Err.
    return c - '0';
}

TEST(ResultTest, CarriesEitherTheValueOrTheError) {
    auto seven = parse_digit('7');
    ASSERT_TRUE(seven.is_ok());
    EXPECT_EQ(seven.value(), 7);

    auto bad = parse_digit('x');
    ASSERT_TRUE(bad.is_err());
    EXPECT_EQ(bad.error(), ParseError::NotANumber);
    EXPECT_EQ(parse_digit('\0').error(), ParseError::Empty);
}

TEST(ResultTest, UnitSuccessAndMoveOnlyValues) {
    Result<Ok, ParseError> done;
    EXPECT_TRUE(done.is_ok());
    Result<std::unique_ptr<int>, ParseError> owned = std::make_unique<int>(3);
    // unique_ptr cannot be copied, so unwrap on an rvalue has to move the pointer out.
    std::unique_ptr<int> taken = std::move(owned).unwrap();
    EXPECT_EQ(*taken, 3);
}

TEST(ResultDeathTest, UnwrappingTheWrongSideIsFatal) {
    // The pattern is a regular expression, so the parentheses of the message are escaped.
    EXPECT_DEATH((void)parse_digit('x').value(),
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
    EXPECT_DEATH((void)parse_digit('1').error(),
                 "^called `Result::unwrap_err\\(\\)` on an `Ok` value\n$");
}

} // namespace
} // namespace korva
