/*
 * Pins down the platform's parsing, formatting, slicing, encoding, rounding and random helpers by
 * feeding them tables of inputs and comparing exact results. The rows lean on the edges: empty
 * text, signs, 64-bit limits, embedded NULs, lone surrogates, NaN and reversed ranges. Texts are
 * counted strings of 16-bit units, so lengths and positions count units, not characters. The two
 * random tests draw from one seeded generator and set its seed first, which makes their
 * statistical checks repeat from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/text.h"
#include "platform/platform.h"

namespace {

// ParseInt skips leading spaces and tabs, takes one sign, then an optional $ for hex or % for
// binary, and reads digits until one does not fit the base. So "$fg" stops at g with 15 and "%102"
// stops at 2 with binary 10, which is 2. No digits at all gives 0, as in "- 5", where the space
// follows the sign.
TEST(TextNumbers, ParseIntForms) {
  struct Case {
    Text text;
    int64_t want;
  };
  const Case cases[] = {
      {u"  -42x", -42},
      {u"\t7", 7},
      {u" \t 12 34", 12},
      {u"+5", 5},
      {u"$ff", 255},
      {u"$FF", 255},
      {u"$fg", 15},
      {u"-$10", -16},
      {u"%101", 5},
      {u"%102", 2},
      {u"", 0},
      {u"abc", 0},
      {u"- 5", 0},
      {u"$", 0},
      {u"%", 0},
      {u"0x10", 0},
      {u"\u0661\u0662", 0},  // digits of other scripts are not digits here
      {u"\xFF11", 0},        // full-width one
      {u"9223372036854775807", INT64_MAX},
      {u"-9223372036854775808", INT64_MIN},
      {u"9223372036854775808", INT64_MIN},  // wraps modulo 2^64
      {u"18446744073709551617", 1},
      {u"$FFFFFFFFFFFFFFFF", -1},
  };
  for (const Case& c : cases) {
    // The message narrows each 16-bit unit to a char, so rows with non-Latin digits print garbled;
    // the comparison itself uses the full text.
    EXPECT_EQ(ParseInt(c.text), c.want) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(TextNumbers, FormatIntIsPlainSignedDecimal) {
  struct Case {
    int64_t value;
    Text want;
  };
  // INT64_MIN has no positive counterpart in 64 bits, so a formatter that simply negates the value
  // would overflow on the last row.
  const Case cases[] = {
      {0, u"0"},
      {-1, u"-1"},
      {7, u"7"},
      {99999, u"99999"},
      {-2147483648LL, u"-2147483648"},
      {INT64_MAX, u"9223372036854775807"},
      {INT64_MIN, u"-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInt(c.value), c.want) << c.value;
    EXPECT_EQ(ParseInt(FormatInt(c.value)), c.value);
  }
}

TEST(TextNumbers, MidLeftRight) {
  const Text t = u"hello";
  struct Case {
    int start, length;
    Text want;
  };
  // Positions count from 1. A start below 1 acts as 1 without shortening the length, so (-5, 2)
  // still gives "he"; a length past the end is cut to what is left, and a start past the end gives
  // an empty text.
  const Case mid[] = {
      {1, 1, u"h"}, {0, 2, u"he"}, {-5, 2, u"he"}, {5, 1, u"o"},   {6, 1, u""},
      {2, 0, u""},  {2, -1, u""},  {2, 100, u"ello"}, {1, 5, u"hello"}, {99, 1, u""},
  };
  for (const Case& c : mid) {
    EXPECT_EQ(MidText(t, c.start, c.length), c.want) << c.start << "," << c.length;
  }
  EXPECT_EQ(MidText(u"", 1, 1), u"");

  struct Side {
    int count;
    Text left, right;
  };
  const Side sides[] = {{1, u"h", u"o"}, {0, u"", u""}, {-1, u"", u""}, {3, u"hel", u"llo"}, {99, u"hello", u"hello"}};
  for (const Side& c : sides) {
    EXPECT_EQ(LeftText(t, c.count), c.left) << c.count;
    EXPECT_EQ(RightText(t, c.count), c.right) << c.count;
  }
  EXPECT_EQ(LeftText(u"", 1), u"");
  EXPECT_EQ(RightText(u"", 1), u"");
}

TEST(TextNumbers, CodeUnitsAndEmbeddedNul) {
  EXPECT_EQ(TextLength(u"a\U0001F600b"), 4);  // a surrogate pair counts twice
  // The length is passed because building a Text from a bare literal would stop at the NUL and
  // hold just "a".
  EXPECT_EQ(TextLength(Text(u"a\0b", 3)), 3);

  // CharText keeps the low 16 bits of its code: 0x10041 becomes 0x0041, "A", and -1 becomes
  // 0xFFFF. FirstCharCode gives 0 both for a NUL and for an empty text, so the size has to tell
  // them apart.
  const Text nul = CharText(0);
  EXPECT_EQ(nul.size(), 1u);
  EXPECT_EQ(FirstCharCode(nul), 0);
  EXPECT_EQ(CharText(0x10041), u"A");
  EXPECT_EQ(CharText(-1), Text(1, u'\xFFFF'));
  EXPECT_EQ(FirstCharCode(u""), 0);
  EXPECT_EQ(FirstCharCode(u"\xE9t"), 0xE9);

  // Joining NUL characters keeps them: texts are never cut at a NUL.
  const Text joined = CharText('a') + CharText(0) + CharText('b');
  EXPECT_EQ(TextLength(joined), 3);
  EXPECT_EQ(MidText(joined, 3, 1), u"b");
  EXPECT_FALSE(TextEquals(joined, u"a"));
  EXPECT_TRUE(TextEquals(joined, Text(u"a\0b", 3)));

  EXPECT_TRUE(TextEquals(u"", Text()));
  EXPECT_FALSE(TextEquals(u"abc", u"ABC"));
  EXPECT_FALSE(TextEquals(u"abc", u"abcd"));

  EXPECT_EQ(SpacesText(5), u"     ");
  EXPECT_EQ(SpacesText(0), u"");
  EXPECT_EQ(SpacesText(-3), u"");
}

// The one encoder behind the window caption and the text files.
TEST(TextNumbers, Utf16ToUtf8ByLengthAndSurrogates) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  // Rows sit on both sides of the length changes: 0x7F takes one byte and 0x80 two, 0x7FF two and
  // 0x800 three, 0xFFFF three and a surrogate pair four. A half without its partner becomes
  // U+FFFD, bytes EF BF BD.
  const Case cases[] = {
      {u"", ""},
      {u"a\x7F", "a\x7F"},
      {u"\x80\x7FF", "\xC2\x80\xDF\xBF"},
      {u"\x800\xFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
      {u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},  // high half alone
      {std::u16string{u'x', char16_t(0xDE00)}, "x\xEF\xBF\xBD"},  // low half alone
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // halves swapped
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes) << c.bytes.size();
}

TEST(TextNumbers, RealToIntegerConversions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int32_t rounded, truncated;
  };
  // RoundToInt sends ties to the even neighbour, so 396.5 gives 396 but 397.5 gives 398. NaN and
  // both infinities give 0, while finite values out of range stop at the nearest 32-bit limit: 3e9
  // gives INT32_MAX.
  const Case cases[] = {
      {396.5, 396, 396},
      {397.5, 398, 397},
      {2.5, 2, 2},
      {-0.5, 0, 0},
      {-1.5, -2, -1},
      {-2.7, -3, -2},
      {2.7, 3, 2},
      {0.363333, 0, 0},
      {231 * -0.5 + 512.0, 396, 396},
      {nan, 0, 0},
      {inf, 0, 0},
      {-inf, 0, 0},
      {3e9, INT32_MAX, INT32_MAX},
      {-3e9, INT32_MIN, INT32_MIN},
      {2147483647.9, INT32_MAX, INT32_MAX},
      {-2147483648.9, INT32_MIN, INT32_MIN},
      {2147483647.4, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
    EXPECT_EQ(TruncateToInt(c.value), c.truncated) << c.value;
  }
  // Red is the lowest byte: red and green at 255 with no blue make 255 + 256 * 255 = 65535.
  EXPECT_EQ(MakeRgb(255, 255, 255), 16777215);
  EXPECT_EQ(MakeRgb(128, 128, 128), 8421504);
  EXPECT_EQ(MakeRgb(255, 255, 0), 65535);  // yellow
  EXPECT_DOUBLE_EQ(RaisePower(2.0, 10.0), 1024.0);
}

TEST(TextNumbers, RandomBetweenCoversItsRangeEvenly) {
  PlatformSeedRandom(12345);
  EXPECT_EQ(RandomBetween(5, 5), 5);

  std::array<int, 6> seen{};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) {
    const int32_t v = RandomBetween(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[size_t(v - 1)];
  }
  // Chi-square with 5 degrees of freedom: 20.5 is beyond the 0.1% tail.
  double chi = 0;
  // A fair die expects 10000 of each face; a face drawn 10100 times adds 100 * 100 / 10000 = 1 to
  // the sum.
  for (int n : seen) chi += (n - draws / 6.0) * (n - draws / 6.0) / (draws / 6.0);
  EXPECT_LT(chi, 20.5);

  std::set<int32_t> swapped;
  // Bounds given in reverse still cover the inclusive range 0 to 3.
  for (int i = 0; i < 1000; ++i) swapped.insert(RandomBetween(3, 0));
  EXPECT_EQ(swapped, (std::set<int32_t>{0, 1, 2, 3}));

  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // This range holds 2^32 values, more than a 32-bit width can count, so a width computed in 32
    // bits would overflow.
    const int32_t v = RandomBetween(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);

  // A fixed seed repeats its draws.
  PlatformSeedRandom(99);
  std::array<int32_t, 8> first{}, second{};
  for (auto& v : first) v = RandomBetween(0, 1000000);
  PlatformSeedRandom(99);
  for (auto& v : second) v = RandomBetween(0, 1000000);
  EXPECT_EQ(first, second);
}

TEST(TextNumbers, ShuffleArrayPermutesOnlyItsRange) {
  PlatformSeedRandom(7);
  // Sized 9 so that positions 1 to 8 index it directly; entry 0 stays empty.
  std::array<std::set<int>, 9> valuesAt;
  bool changed = false;
  for (int round = 0; round < 500; ++round) {
    std::array<uint8_t, 12> table = {200, 1, 2, 3, 4, 5, 6, 7, 8, 201, 202, 203};
    // Both bounds are inclusive indexes, so the values from 200 upwards at index 0 and 9 to 11 act
    // as guards that must not move.
    ShuffleArray(table.data(), 1, 8);
    EXPECT_EQ(table[0], 200);
    EXPECT_EQ(table[9], 201);
    EXPECT_EQ(table[10], 202);
    EXPECT_EQ(table[11], 203);
    std::array<uint8_t, 8> middle;
    std::copy(table.begin() + 1, table.begin() + 9, middle.begin());
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 1; i <= 8; ++i) {
      valuesAt[size_t(i)].insert(table[size_t(i)]);
      // Position i starts out holding the value i, so a difference means that something moved.
      changed |= table[size_t(i)] != i;
    }
  }
  EXPECT_TRUE(changed);
  // Over 500 rounds each of the eight values should turn up at each of the eight positions; a
  // shuffle that can never leave a value in place, for instance, would show 7 here.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(valuesAt[size_t(i)].size(), 8u) << "position " << i;

  std::array<uint8_t, 3> small = {9, 8, 7};
  // One element, a reversed range and a null array are all left alone. Unlike RandomBetween, the
  // shuffle does not swap reversed bounds.
  ShuffleArray(small.data(), 1, 1);
  ShuffleArray(small.data(), 2, 0);
  ShuffleArray(nullptr, 1, 8);
  EXPECT_EQ(small, (std::array<uint8_t, 3>{9, 8, 7}));
}

}  // namespace
