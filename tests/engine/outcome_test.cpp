/*
 * Checks that a Result carries either a value or a reason, and that an Outcome without a value
 * never passes for success.
 */
#include "outcome.h"

#include <gtest/gtest.h>

using namespace zalk;

TEST(Result, MadeFromADoneOutcomeIsAFailureNotADefaultValue) {
    const Result<std::string> noValue = Outcome::Done();
    EXPECT_FALSE(noValue.ok());
    EXPECT_EQ(noValue.reason(), "the step ended without its result");
    const Result<std::string> failed = Outcome::Failed("No space left on device");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.reason(), "No space left on device");
    const Result<std::string> made = std::string("bytes");
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made.value(), "bytes");
}

TEST(ResultDeathTest, AFailureGivesNoValue) {
    const Result<std::string> failed = Outcome::Failed("why");
    // Asking a failure for its value ends the process, so callers must test ok() first.
    EXPECT_DEATH(static_cast<void>(failed.value()), "");
}
