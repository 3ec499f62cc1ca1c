#include "entry_checks.h"
#include "recording_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {

const std::string InvalidEntryMessage =
    "There is an invalid data entry, which will be highlighted once you click 'OK', please re-enter.";
const std::string ProspectiveLabel =
    "Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  :";

struct ScanCase {
    const char *text;
    double value;
    bool rejected;
    bool negativeZero = false;
};

void PrintTo(const ScanCase &c, std::ostream *os) { *os << "\"" << c.text << "\""; }

class NumberScanTable : public testing::TestWithParam<ScanCase> {};

TEST_P(NumberScanTable, TextToRealAndReadInputValueAgree) {
    const ScanCase c = GetParam();
    RecordingDialogs dialogs;

    const double viaText = TextToReal(c.text);
    EXPECT_EQ(InputError, c.rejected);
    const double viaField = ReadInputValue(c.text, "Label:");
    EXPECT_EQ(InputError, c.rejected);

    for (double v : {viaText, viaField}) {
        EXPECT_EQ(v, c.value);
        if (c.value == 0) {
            EXPECT_EQ(std::signbit(v), c.negativeZero);
        }
    }
    const std::size_t expectedMessages = c.rejected ? 2 : 0;
    EXPECT_EQ(dialogs.messages.size(), expectedMessages);
    if (c.rejected) {
        EXPECT_EQ(dialogs.messages[0], (RecordingDialogs::Message{Kind::Warning, InvalidEntryMessage}));
        EXPECT_EQ(dialogs.messages[1].text, std::string("INPUT ERROR\r(  Label:  ") + c.text +
                                                "  )\r\rEnter numeric data only.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NumberScanTable,
    testing::Values(ScanCase{"   ", 0, false}, ScanCase{"25", 25, false}, ScanCase{" 25 ", 25, false},
                    ScanCase{"2 5", 25, false}, ScanCase{"025", 25, false}, ScanCase{"-5", -5, false},
                    ScanCase{"- 5", -5, false}, ScanCase{"-", 0, false, true}, ScanCase{".", 0, false},
                    ScanCase{".5", 0.5, false}, ScanCase{"5.", 5, false}, ScanCase{" -5", 0, true},
                    ScanCase{"5-", 0, true}, ScanCase{"--5", 0, true, true},
                    ScanCase{"1.2.3", 1.2, true}, ScanCase{"-1.2.3", -1.2, true},
                    ScanCase{"1e3", 0, true}, ScanCase{",", 0, true}, ScanCase{"1,5", 0, true},
                    ScanCase{"+5", 0, true}, ScanCase{"12a", 0, true}, ScanCase{"\t5", 0, true},
                    ScanCase{"\xc3\xa9", 0, true}, ScanCase{"0.12345678901234", 0.12345678901234, false}));

TEST(NumberScan, RoundsAfterEveryDigit) {
    EXPECT_EQ(ScanNumber("7.999").value, 7.9990000000000006);
}

TEST(NumberScan, DigitsFarPastThePointKeepTheirPlaceValue) {
    EXPECT_NEAR(ScanNumber("0.000000000001").value, 1e-12, 1e-27);
    EXPECT_NEAR(ScanNumber("0.0000000000000000000000000001").value, 1e-28, 1e-43);
}

TEST(NumberScan, FourHundredDigitsOverflowToInfinityWithoutFault) {
    const NumberScan scan = ScanNumber(std::string(400, '9'));
    EXPECT_TRUE(scan.valid);
    EXPECT_TRUE(std::isinf(scan.value));
}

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

TEST(ReadInputValue, EmptyFieldNamesTheLabel) {
    RecordingDialogs dialogs;
    ReadInputValue("", "Individual's test score:");
    EXPECT_TRUE(InputError);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "INPUT ERROR\r\r(  Individual's test score:  )\r\rData has not been entered in this field.");
}

TEST(TextToReal, EmptyTextIsZeroWithoutMessage) {
    RecordingDialogs dialogs;
    EXPECT_EQ(TextToReal(""), 0);
    EXPECT_FALSE(InputError);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(InputErrorFlag, ClearedByTheNextAcceptedEntry) {
    RecordingDialogs dialogs;
    TextToReal("x");
    EXPECT_TRUE(InputError);
    ReadInputValue("5", "L");
    EXPECT_FALSE(InputError);
}

TEST(CheckScaleScore, BoundsAreStrictOnTheRealValue) {
    RecordingDialogs dialogs;
    for (double passes : {7.001, 7.999, 8.0, 40.0, 40.5, 40.999})
        EXPECT_TRUE(CheckScaleScore("L", passes)) << passes;
    EXPECT_TRUE(dialogs.messages.empty());
    for (double fails : {7.0, 41.0, 0.0, -5.0, HUGE_VAL, std::nan("")})
        EXPECT_FALSE(CheckScaleScore("L", fails)) << fails;
    EXPECT_EQ(dialogs.messages.size(), 6u);
}

TEST(CheckScaleScore, MessageShowsValueWithThreeDecimals) {
    RecordingDialogs dialogs;
    EXPECT_FALSE(CheckScaleScore(ProspectiveLabel, 41));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, Kind::Warning);
    EXPECT_EQ(dialogs.messages[0].text,
              "INPUT ERROR\r(  " + ProspectiveLabel +
                  "  41.000  )\rThe minimum and maximum scores on either scale are 8 and 40 respectively ");
}

TEST(CheckSampleSize, WholeNumbersAboveTwo) {
    RecordingDialogs dialogs;
    EXPECT_TRUE(CheckSampleSize("L", 3));
    EXPECT_TRUE(CheckSampleSize("L", 1000));
    EXPECT_TRUE(dialogs.messages.empty());
    for (double fails : {2.0, 2.5, 3.5, 0.0, -3.0, 1e300, -1e300, HUGE_VAL, std::nan("")})
        EXPECT_FALSE(CheckSampleSize("L", fails)) << fails;
    EXPECT_EQ(dialogs.messages.size(), 9u);
    EXPECT_EQ(dialogs.messages[1].text, "INPUT ERROR\r(  L  2.500  )\rThe value for sample size must "
                                        "be an integer greater than 2.");
}

TEST(IntPower, ExponentZeroOrLessGivesOne) {
    EXPECT_EQ(IntPower(10, 0), 1);
    EXPECT_EQ(IntPower(10, 3), 1000);
    EXPECT_EQ(IntPower(10, -1), 1);
}

TEST(FilterNumericKey, AcceptsOnlyNumberCharactersAndEditingKeys) {
    RecordingDialogs dialogs;
    for (char key : std::string("\b\t\r-.0123456789"))
        EXPECT_EQ(FilterNumericKey(key), key);
    EXPECT_TRUE(dialogs.messages.empty());
    for (char key : std::string("a +e,\x16"))
        EXPECT_EQ(FilterNumericKey(key), '\0');
    ASSERT_EQ(dialogs.messages.size(), 12u);
    EXPECT_EQ(dialogs.messages[0].kind, Kind::Beep);
    EXPECT_EQ(dialogs.messages[1], (RecordingDialogs::Message{Kind::Warning, "INPUT ERROR\r\rEnter numeric data only."}));
}

TEST(CheckInputLength, CutsToSixCharactersWithBeepAndMessage) {
    RecordingDialogs dialogs;
    EXPECT_EQ(CheckInputLength("1293456"), "129345");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, Kind::Beep);
    EXPECT_EQ(dialogs.messages[1].text, "Maximum length of input is 6 characters.");
    EXPECT_EQ(CheckInputLength(""), "");
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(FirstCharacters("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 6),
              "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
}

} // namespace
