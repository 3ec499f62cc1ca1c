/*
 * Pins down how typed text becomes a number, and which numbers, keys and lengths an entry accepts.
 * Text is first scanned to a value, which TextToReal and ReadInputValue return in a Verdict with
 * an optional rejection; the score and sample size checks then judge that value and return a
 * rejection or nothing. Messages are compared down to their carriage returns and double blanks, so
 * any change of wording or layout shows up here.
 */
#include "entry_checks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zalk;

namespace {

const std::string InvalidEntryMessage = "There is an invalid data entry, which will be highlighted "
                                        "once you click 'OK', please re-enter.";
const std::string ProspectiveLabel =
    "Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  :";

// The value is checked for rejected texts too, since a failed scan still returns a number.
// negativeZero is needed because -0.0 compares equal to 0.
struct ScanCase {
    const char *text;
    double value;
    bool rejected;
    bool negativeZero = false;
};

void PrintTo(const ScanCase &c, std::ostream *os) {
    *os << "\"" << c.text << "\"";
}

class NumberScanTable : public testing::TestWithParam<ScanCase> {};

// Both routes must give the same value and verdict for a text and differ in their messages:
// TextToReal's is fixed, while ReadInputValue's quotes the label and the text as typed.
TEST_P(NumberScanTable, TextToRealAndReadInputValueAgree) {
    const ScanCase c = GetParam();
    const Verdict viaText = TextToReal(c.text);
    const Verdict viaField = ReadInputValue(c.text, "Label:");
    for (const Verdict &v : {viaText, viaField}) {
        EXPECT_EQ(v.accepted(), !c.rejected);
        EXPECT_EQ(v.value, c.value);
        if (c.value == 0) {
            EXPECT_EQ(std::signbit(v.value), c.negativeZero);
        }
    }
    if (c.rejected) {
        EXPECT_EQ(*viaText.rejection, (Rejection{InvalidEntryMessage, MessageKind::Warning}));
        EXPECT_EQ(*viaField.rejection, (Rejection{std::string("INPUT ERROR\r(  Label:  ") + c.text +
                                                  "  )\r\rEnter numeric data only."}));
    }
}

// Blanks are skipped, so "2 5" is 25 and "- 5" is -5, but a minus must be the very first
// character, so " -5" fails. A foreign character gives 0 even after good digits, as in "12a",
// while a second point keeps what stood before it: "1.2.3" leaves 1.2. A second minus leaves
// negative zero.
INSTANTIATE_TEST_SUITE_P(Entries, NumberScanTable,
                         testing::Values(ScanCase{"   ", 0, false}, ScanCase{"25", 25, false},
                                         ScanCase{" 25 ", 25, false}, ScanCase{"2 5", 25, false},
                                         ScanCase{"025", 25, false}, ScanCase{"-5", -5, false},
                                         ScanCase{"- 5", -5, false}, ScanCase{"-", 0, false, true},
                                         ScanCase{".", 0, false}, ScanCase{".5", 0.5, false},
                                         ScanCase{"5.", 5, false}, ScanCase{" -5", 0, true},
                                         ScanCase{"5-", 0, true}, ScanCase{"--5", 0, true, true},
                                         ScanCase{"1.2.3", 1.2, true},
                                         ScanCase{"-1.2.3", -1.2, true}, ScanCase{"1e3", 0, true},
                                         ScanCase{",", 0, true}, ScanCase{"1,5", 0, true},
                                         ScanCase{"+5", 0, true}, ScanCase{"12a", 0, true},
                                         ScanCase{"\t5", 0, true}, ScanCase{"\xc3\xa9", 0, true},
                                         ScanCase{"0.12345678901234", 0.12345678901234, false}));

TEST(NumberScan, RoundsAfterEveryDigit) {
    // This is the double just above the one nearest to 7.999, the trace of rounding at each digit.
    // A correctly rounded conversion such as strtod would fail here.
    EXPECT_EQ(ScanNumber("7.999").value, 7.9990000000000006);
}

// Both tolerances are one part in 1e15 of the expected value, so a small error in the place value
// of a late digit is noticed.
TEST(NumberScan, DigitsFarPastThePointKeepTheirPlaceValue) {
    EXPECT_NEAR(ScanNumber("0.000000000001").value, 1e-12, 1e-27);
    EXPECT_NEAR(ScanNumber("0.0000000000000000000000000001").value, 1e-28, 1e-43);
}

// Infinity counts as a valid scan, so the range checks that follow have to refuse it; the tests
// below pass them HUGE_VAL.
TEST(NumberScan, FourHundredDigitsOverflowToInfinityWithoutFault) {
    const NumberScan scan = ScanNumber(std::string(400, '9'));
    EXPECT_TRUE(scan.valid);
    EXPECT_TRUE(std::isinf(scan.value));
}

// Only a text of no characters counts as missing here: three blanks are accepted as 0 in the table
// above. TextToReal differs and takes the empty text as 0 as well.
TEST(ReadInputValue, EmptyFieldNamesTheLabel) {
    const Verdict verdict = ReadInputValue("", "Individual's test score:");
    ASSERT_FALSE(verdict.accepted());
    EXPECT_EQ(verdict.rejection->text, "INPUT ERROR\r\r(  Individual's test score:  )\r\rData has "
                                       "not been entered in this field.");
}

TEST(TextToReal, EmptyTextIsZeroAndAccepted) {
    const Verdict verdict = TextToReal("");
    EXPECT_EQ(verdict.value, 0);
    EXPECT_TRUE(verdict.accepted());
}

TEST(CheckScaleScore, BoundsAreStrictOnTheRealValue) {
    for (double passes : {7.001, 7.999, 8.0, 40.0, 40.5, 40.999})
        EXPECT_FALSE(CheckScaleScore("L", passes)) << passes;
    for (double fails : {7.0, 41.0, 0.0, -5.0, HUGE_VAL, std::nan("")})
        EXPECT_TRUE(CheckScaleScore("L", fails)) << fails;
}

TEST(CheckScaleScore, MessageShowsValueWithThreeDecimals) {
    const auto rejection = CheckScaleScore(ProspectiveLabel, 41);
    ASSERT_TRUE(rejection);
    EXPECT_EQ(*rejection,
              (Rejection{"INPUT ERROR\r(  " + ProspectiveLabel +
                             "  41.000  )\rThe minimum and maximum scores on either scale "
                             "are 8 and 40 respectively ",
                         MessageKind::Warning}));
}

TEST(EntryMessages, QuoteALongEntryShortAndAnEndlessOneInWords) {
    const std::string digits300(300, '9');
    const auto huge = CheckScaleScore("L", ScanNumber(digits300).value);
    ASSERT_TRUE(huge);
    // 1e300 with three decimals: 301 digits, the point and three zeros.
    EXPECT_NE(huge->text.find("(  L  1000000000000000"), std::string::npos) << huge->text;
    // The figures shown are not what was typed: the message counts digits, not characters.
    EXPECT_NE(huge->text.find("... (a number of 301 digits)  )"), std::string::npos) << huge->text;
    // The sign is shown but not counted, so the negative number also has 301 digits.
    const auto negative = CheckScaleScore("L", -ScanNumber(digits300).value);
    EXPECT_NE(negative->text.find("(  L  -1000000000000000"), std::string::npos);
    EXPECT_NE(negative->text.find("... (a number of 301 digits)  )"), std::string::npos);
    EXPECT_LT(huge->text.size(), 200u);
    // 400 nines scan to infinity, which has no digits to quote, so words take their place; a
    // negative infinity is named as such.
    EXPECT_NE(CheckScaleScore("L", ScanNumber(std::string(400, '9')).value)
                  ->text.find("(  L  a number of more than 308 digits  )"),
              std::string::npos);
    EXPECT_NE(CheckSampleSize("L", -HUGE_VAL)
                  ->text.find("(  L  a negative number of more than 308 digits  )"),
              std::string::npos);
    // 5000 ones, the x and 5000 twos make 10001 characters, of which the first 60 are quoted.
    const std::string pasted = std::string(5000, '1') + "x" + std::string(5000, '2');
    const Verdict verdict = ReadInputValue(pasted, "L");
    ASSERT_TRUE(verdict.rejection);
    EXPECT_EQ(verdict.rejection->text, "INPUT ERROR\r(  L  " + std::string(60, '1') +
                                           "... (10001 characters)  )\r\rEnter numeric data only.");
    // What was typed is counted in characters, not in bytes.
    std::string accents;
    // Each accented letter takes two bytes, so a count of bytes would report 140.
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";
    EXPECT_NE(ReadInputValue(accents, "L").rejection->text.find("... (70 characters)  )"),
              std::string::npos);
    // Sixty characters is the longest entry quoted whole; the closing blanks and bracket right
    // after it show that nothing was added.
    EXPECT_NE(ReadInputValue(std::string(60, 'x'), "L")
                  .rejection->text.find(std::string(60, 'x') + "  )"),
              std::string::npos);
}

TEST(CheckSampleSize, WholeNumbersAboveTwo) {
    EXPECT_FALSE(CheckSampleSize("L", 3));
    EXPECT_FALSE(CheckSampleSize("L", 1000));
    // 1e300 is whole and greater than 2 and is still refused, so the size needs an upper bound
    // too. Converting such a double to int would be undefined behaviour.
    for (double fails : {2.0, 2.5, 3.5, 0.0, -3.0, 1e300, -1e300, HUGE_VAL, std::nan("")})
        EXPECT_TRUE(CheckSampleSize("L", fails)) << fails;
    EXPECT_EQ(CheckSampleSize("L", 2.5)->text,
              "INPUT ERROR\r(  L  2.500  )\rThe value for sample size "
              "must be an integer greater than 2.");
}

TEST(IntPower, ExponentZeroOrLessGivesOne) {
    EXPECT_EQ(IntPower(10, 0), 1);
    EXPECT_EQ(IntPower(10, 3), 1000);
    // A negative exponent gives 1, not the fraction 0.1.
    EXPECT_EQ(IntPower(10, -1), 1);
}

TEST(FilterNumericKey, AcceptsOnlyNumberCharactersAndEditingKeys) {
    for (char key : std::string("\b\t\r-.0123456789"))
        EXPECT_FALSE(FilterNumericKey(static_cast<char32_t>(key))) << int(key);
    // Plus, e and comma are refused as keys just as the scan refuses them in a text. The lone
    // surrogate is appended as a number because a string literal cannot name one.
    const Rejection refused{"INPUT ERROR\r\rEnter numeric data only.", MessageKind::Warning, true};
    // Beyond ASCII: a Latin letter, an Arabic-Indic and a full-width digit, a surrogate, an emoji.
    for (char32_t key :
         std::u32string(U"a +e,\x16\x7f\u00e9\u0663\uff10\U0001F600") + char32_t{0xD83D})
        EXPECT_EQ(FilterNumericKey(key), refused) << int(key);
}

// A result means the text was too long and holds the part to keep; nullopt means it fits. Length
// is in characters: six accented letters fit although they take twelve bytes, and FirstCharacters
// cuts the seventh off whole.
TEST(CheckInputLength, CutsLongerTextsToSixCharactersWithBeepAndMessage) {
    const std::optional<LengthCheck> cut = CheckInputLength("1293456");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kept, "129345");
    EXPECT_EQ(cut->rejection,
              (Rejection{"Maximum length of input is 6 characters.", MessageKind::Warning, true}));
    for (const char *fits : {"", "129345", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"})
        EXPECT_FALSE(CheckInputLength(fits)) << fits;
    EXPECT_EQ(FirstCharacters("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 6),
              "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
}

} // namespace
