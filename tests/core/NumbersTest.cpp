#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"

namespace kolvane {
namespace {

struct FormatCase {
  double value;
  const char* stored;
  const char* shown;
};

TEST(Numbers, GeneralFormats) {
  const FormatCase cases[] = {
      {1, "1", "1"},
      {0.001, "0.001", "0.001"},
      {3600, "3600", "3600"},
      {1.5e-6, "1.5E-6", "1.5E-0006"},
      {0.00001, "0.00001", "0.00001"},
      {0.333333333333333, "0.333333333333333", "0.3333333"},
      {333.333333333333, "333.333333333333", "333.3333"},
      {12345678, "12345678", "1.234568E+0007"},
      {1234567, "1234567", "1234567"},
      {9999999.6, "9999999.6", "1E+0007"},
      {-0.45, "-0.45", "-0.45"},
      {0, "0", "0"},
      {1e20, "1E20", "1E+0020"},
      {123456789012345, "123456789012345", "1.234568E+0014"},
      {1234567890123456, "1.23456789012346E15", "1.234568E+0015"},
      {1.000008, "1.000008", "1.000008"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStored(c.value), c.stored) << c.value;
    EXPECT_EQ(FormatShown(c.value), c.shown) << c.value;
  }
}

// The number FormatStoredTo gives with its text is the one the parser reads from that text, to
// the bit, over magnitudes where the shortcut works and where it must read the text instead.
TEST(Numbers, StoredTextsNumberIsWhatTheTextReadsAs) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-330, 310);
  std::vector<double> values = {0.0,     -0.0,    1.0,       0.1,      1e22,     1e23, 1e-22,
                                1e-23,   123.45,  -0.000015, 9.99e-5,  1e15,     1e16, 5e-324,
                                1.7e308, -2.5e-7, NAN,       INFINITY, -INFINITY};
  for (int i = 0; i < 200000; ++i) {
    const double x = mantissa(random) * std::pow(10.0, exponent(random));
    values.push_back(i % 2 ? -x : x);
  }
  for (double x : values) {
    NumberText text;
    std::optional<double> value;
    const std::string stored(FormatStoredTo(text, x, value));
    ASSERT_EQ(stored, FormatStored(x)) << x;
    const std::optional<double> read = TryParseNumber(stored);
    ASSERT_EQ(value.has_value(), read.has_value()) << stored;
    if (read) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*read))
          << stored;
    }
  }
}

// The significant digits (no leading or trailing zeros) and the decimal exponent of the first
// one, of a text of FormatGeneral or of printf's %e.
std::pair<std::string, int> Significand(std::string_view text) {
  int exponent = 0;
  if (size_t e = text.find_first_of("Ee"); e != std::string_view::npos) {
    exponent = std::stoi(std::string(text.substr(e + 1)));
    text = text.substr(0, e);
  }
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  std::string digits;
  int point = static_cast<int>(text.find('.'));
  if (point < 0) point = static_cast<int>(text.size());
  int first = -1;
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    if (text[i] == '.' || (first < 0 && text[i] == '0')) continue;
    if (first < 0) first = i;
    digits += text[i];
  }
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  // The first digit's place: before the point it counts down from the point, after it up.
  return {digits, exponent + (first < point ? point - first - 1 : point - first)};
}

// FormatGeneral rounds as printf rounds the binary value exactly, also next to half a unit of the
// last digit kept, near powers of ten and for subnormal numbers.
TEST(Numbers, GeneralFormatRoundsTheBinaryValueExactly) {
  std::mt19937_64 random(7);
  std::vector<double> values;
  for (int i = 0; i < 400000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  // Next to half a unit of the 15th and the 7th digit.
  std::uniform_int_distribution<long long> digits15(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> digits7(1000000, 9999999), exponent(-300, 300);
  for (int i = 0; i < 200000; ++i) {
    for (const std::string& mantissa :
         {std::to_string(digits15(random)) + "5", std::to_string(digits7(random)) + "5"}) {
      const std::string text =
          mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" + std::to_string(exponent(random));
      const double x = std::strtod(text.c_str(), nullptr);
      for (double near : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)})
        values.push_back(near);
    }
  }
  // The magnitudes fields hold, and exact ties: a whole number and a half.
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::uniform_int_distribution<int> fieldExponent(-10, 16);
  for (int i = 0; i < 400000; ++i)
    values.push_back(unit(random) * std::pow(10.0, fieldExponent(random)));
  for (int i = 0; i < 100000; ++i) {
    const int near = fieldExponent(random);
    for (const std::string& mantissa :
         {std::to_string(digits15(random)) + "5", std::to_string(digits7(random)) + "5"}) {
      const std::string text =
          mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" + std::to_string(near);
      const double x = std::strtod(text.c_str(), nullptr);
      for (double close : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)})
        values.push_back(close);
    }
    values.push_back(static_cast<double>(digits15(random)) + 0.5);
    values.push_back(static_cast<double>(digits7(random)) + 0.5);
    values.push_back((static_cast<double>(digits7(random)) + 0.5) / 1024);
  }
  for (int k = -307; k <= 308; ++k) {
    const double p = std::pow(10.0, k);
    for (double near : {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY),
                        std::nextafter(std::nextafter(p, 0.0), 0.0)})
      values.push_back(near);
  }
  for (double x : values) {
    for (int digits : {7, 15}) {
      char reference[64];
      std::snprintf(reference, sizeof reference, "%.*e", digits - 1, x);
      ASSERT_EQ(Significand(FormatGeneral(x, digits, 0)), Significand(reference))
          << reference << " " << digits << " digits";
    }
  }
}

TEST(Numbers, ParseAcceptsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1", true, 1},
      {"-2.5", true, -2.5},
      {"+3", true, 3},
      {"1.5E-6", true, 1.5e-6},
      {"2e3", true, 2000},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e-400", true, 0},
      {"", false, 0},
      {" 1", false, 0},
      {"1.5 ", false, 0},
      {"1,5", false, 0},
      {"abc", false, 0},
      {"1e", false, 0},
      {"e5", false, 0},
      {".", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1e400", false, 0},
      {"--1", false, 0},
      // exponents past the range of long
      {"1736.69e30853333333333333333333", false, 0},
      {"1e-30853333333333333333333", true, 0},
  };
  for (const auto& c : cases) {
    auto v = TryParseNumber(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
  EXPECT_THROW(ParseNumber("abc"), EConvertError);
}

TEST(Numbers, DecimalPointIgnoresTheLocale) {
  // A German number format must not turn "1.5" into 15 or refuse it.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  EXPECT_EQ(TryParseNumber("1.5"), 1.5);
  EXPECT_EQ(FormatStored(1.5), "1.5");
  EXPECT_EQ(FormatFixed(2.5, 4), "2.5000");
  EXPECT_EQ(FormatScientific(2500, 2), "2.50E+03");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// A reply cut for a message box or a log line never ends in half a character.
TEST(Numbers, Utf8PrefixCutsBeforeACharacter) {
  struct Case {
    const char* text;
    size_t maxBytes;
    const char* prefix;
  } cases[] = {
      {"abc", 5, "abc"}, {"abc", 2, "ab"},   {"a塔b", 1, "a"}, {"a塔b", 2, "a"},
      {"a塔b", 3, "a"},  {"a塔b", 4, "a塔"}, {"塔", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8Prefix(c.text, c.maxBytes), c.prefix) << c.text << " " << c.maxBytes;
}

// Text from outside (a request, a file) is checked before it is quoted in a reply or a log.
TEST(Numbers, Utf8ValidLengthIsStrict) {
  struct Case {
    const char* text;
    size_t pos;
    size_t length;  // 0: no well-formed sequence there
  } cases[] = {
      {"a", 0, 1},
      {"\x7F", 0, 1},
      {"\xC2\x80", 0, 2},          // U+0080, the lowest two-byte form
      {"\xDF\xBF", 0, 2},          // U+07FF
      {"a塔", 1, 3},               // U+5854
      {"\xE0\xA0\x80", 0, 3},      // U+0800
      {"\xED\x9F\xBF", 0, 3},      // U+D7FF, just below the surrogates
      {"\xEE\x80\x80", 0, 3},      // U+E000, just above them
      {"\xF0\x90\x80\x80", 0, 4},  // U+10000
      {"\xF4\x8F\xBF\xBF", 0, 4},  // U+10FFFF
      {"\x80", 0, 0},              // stray continuation byte
      {"\xBF", 0, 0},
      {"\xC0\xAF", 0, 0},  // overlong "/"
      {"\xC1\xBF", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},      // overlong three-byte form
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong four-byte form
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xE4\xB8", 0, 0},  // cut short by the end
      {"\xE4\xB8"
       "a",
       0, 0},  // cut short by another character
      {"\xC2"
       "a",
       0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ValidLength(c.text, c.pos), c.length) << ::testing::PrintToString(c.text);

  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("塔板 C20=0.08 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("塔板\xFF"));
  EXPECT_FALSE(IsValidUtf8("塔板\xE5\xA1"));  // the last character cut short
  EXPECT_FALSE(IsValidUtf8(std::string_view("\xED\xA0\x80", 3)));
}

TEST(Numbers, RoundsTiesToEven) {
  const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.4999, 2}, {3.5, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST(Numbers, BlanksAndNames) {
  EXPECT_EQ(Trim("  1.5 \t"), "1.5");
  EXPECT_EQ(TrimLeft("  1.5 "), "1.5 ");
  EXPECT_EQ(RemoveBlanks(" m   "), "m");
  EXPECT_TRUE(SameText("HTD", "htd"));
  EXPECT_FALSE(SameText("HTD", "HT"));
}

}  // namespace
}  // namespace kolvane
