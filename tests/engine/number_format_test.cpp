#include "number_format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zalk;

TEST(FormatFixed, BehavesAsPrintf) {
    EXPECT_EQ(FormatFixed(9, 2, 0), " 9");
    EXPECT_EQ(FormatFixed(100, 2, 0), "100");
    EXPECT_EQ(FormatFixed(0.0178041, 1, 5), "0.01780");
    EXPECT_EQ(FormatFixed(0.5, 6, 3), " 0.500");
    EXPECT_EQ(FormatFixed(-0.25, 6, 3), "-0.250");
    EXPECT_EQ(FormatFixed(41, 3, 3), "41.000");
    EXPECT_EQ(FormatFixed(2.5, 1, 0), "2"); // exact half to even, as printf
}

TEST(FormatFixed, UsesTheGivenSeparatorAndKeepsWidthInCharacters) {
    EXPECT_EQ(FormatFixed(5.72508, 2, 4, ","), "5,7251");
    EXPECT_EQ(FormatFixed(0.5, 6, 3, "\xd9\xab"), " 0\xd9\xab"
                                                  "500");
}

TEST(FormatGeneral6, SixSignificantDigits) {
    EXPECT_EQ(FormatGeneral6(25.5), "25.5");
    EXPECT_EQ(FormatGeneral6(7), "7");
    EXPECT_EQ(FormatGeneral6(1234567), "1.23457e+06");
    EXPECT_EQ(FormatGeneral6(0.1234567), "0.123457");
}

// The figures are written with printf in the C locale; std::to_chars, which no locale touches,
// is the reference they must equal digit for digit, ties and huge values included.
TEST(FormatFixed, EqualsToCharsOverManyValues) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> magnitude(-12, 12);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  0.0625,
                                  1e300,
                                  -1e-300,
                                  5e-324,
                                  std::numeric_limits<double>::max()};
    for (int i = 0; i < 200000; ++i)
        values.push_back((i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random)));
    for (int i = 0; i < 20000; ++i) // exact halves at every precision the reports use
        values.push_back(static_cast<double>(random() % 100000) / 64);
    for (double value : values) {
        for (int precision = 0; precision <= 6; ++precision) {
            std::array<char, 400> buffer{};
            const auto fixed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                             std::chars_format::fixed, precision);
            ASSERT_EQ(FormatFixed(value, 1, precision), std::string(buffer.data(), fixed.ptr))
                << value << " to " << precision;
        }
        std::array<char, 400> buffer{};
        const auto general = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                           std::chars_format::general, 6);
        ASSERT_EQ(FormatGeneral6(value), std::string(buffer.data(), general.ptr)) << value;
    }
}

// The windows run in the user's locale; a German one writes printf's numbers with a comma. The
// figures keep their point (the caller puts the separator in), whatever locale the program runs in.
TEST(FormatFixed, KeepsThePointInACommaLocale) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zalk-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string build =
        "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "cannot build a German locale (Debian's locales package has its sources)";
    }
    // The process locale, as a desktop program sets it from the environment at start. (newlocale
    // with LOCPATH set keeps a small allocation for good, which the leak checker reports.)
    const std::string previous = setlocale(LC_ALL, nullptr);
    ::setenv("LOCPATH", folder.c_str(), 1);
    const bool german = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    std::array<char, 16> written{};
    std::snprintf(written.data(), written.size(), "%.1f", 0.5);
    const std::string plainPrintf = written.data();
    const std::string fixed = FormatFixed(5.72508, 2, 4);
    const std::string general = FormatGeneral6(25.5);
    setlocale(LC_ALL, previous.c_str());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(german);
    ASSERT_EQ(plainPrintf, "0,5"); // the locale does write a comma
    EXPECT_EQ(fixed, "5.7251");
    EXPECT_EQ(general, "25.5");
}
