// Inputs no entry path can deliver but a counter must survive: each builds gigabytes, so these
// run once per test pass, in the default build (label "once"), not in every build.
#include "entry_checks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zalk {
namespace {

// Digits past the 308th after the point no longer change the value; counting them must not
// overflow either (a wrapped counter made the next digit count as a whole unit).
TEST(NumberScan, MoreThanTwoBillionFractionDigitsDoNotWrapTheCounter) {
    std::string text = "0.";
    text.append(std::size_t{1} << 31, '0');
    text += "5";
    const NumberScan scan = ScanNumber(text);
    EXPECT_TRUE(scan.valid);
    EXPECT_EQ(scan.value, 0.0);
}

} // namespace
} // namespace zalk
