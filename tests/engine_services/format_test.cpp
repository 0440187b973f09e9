/*
 * Checks the text formatting that players see: amounts of money, upper case, dates and UTF-8
 * lengths and cuts. Most tests walk a table of inputs and expected strings, and stream the input
 * into the failure message so that a broken row can be told from its neighbours. The date test
 * instead builds its expected text from to_local, so it holds in whatever time zone the machine
 * uses.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "platform/files.h"

using platform::TimeLength;

// The rows sit on both sides of each grouping step: 999 has no dot and 1000 gets the first one.
// The sign takes no part in the grouping, so -999 stays "-999". The int64_t minimum has no
// positive counterpart in that type, so it catches code that negates the amount before taking
// digits.
TEST(Money, DotsBetweenThousandsAndNoDecimals) {
  struct Case {
    int64_t amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {12500, "12.500"},
      {-1500, "-1.500"},
      {-999, "-999"},
      {100000, "100.000"},
      {1000000, "1.000.000"},
      {2147483647, "2.147.483.647"},
      {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808"},
      {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::money(c.amount), c.text) << c.amount;
}

// Output can be longer than input, as "straße" grows to "STRASSE", and letters outside the given
// language are cased too. Markup is not recognised: a color tag comes out in capitals.
TEST(Upper, CultureCasingIncludesCyrillic) {
  struct Case {
    const char* lang;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ru", "привет, мир!", "ПРИВЕТ, МИР!"},
      {"ru", "ёжик и щука", "ЁЖИК И ЩУКА"},
      {"ru", "Сектор захвачен", "СЕКТОР ЗАХВАЧЕН"},
      {"ru", "отряд <color=#FFCB70>Долг</color>", "ОТРЯД <COLOR=#FFCB70>ДОЛГ</COLOR>"},
      {"en", "new game Free stalkers", "NEW GAME FREE STALKERS"},
      {"en", "mixed латиница 42", "MIXED ЛАТИНИЦА 42"},
      {"en", "straße", "STRASSE"},
      {"en", "iİı", "IİI"},
      {"ru", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::upper(c.in, c.lang), c.out) << c.lang << ": " << c.in;
}

TEST(Upper, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
  EXPECT_EQ(platform::upper("a\xFF" "b", "en"), "A\xEF\xBF\xBD" "B");
}

TEST(DateTime, ShortDateThenTimeInTheUsersZone) {
  // 2026-12-23 08:34:05.700 UTC; expectations from the C library's view of the same zone.
  auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798014845700));
  auto l = platform::to_local(when);
  char ru[64], ru_long[64], en[64], en_long[64];
  std::snprintf(ru, sizeof ru, "%02d.%02d.%04d, %02d:%02d", l.day, l.month, l.year, l.hour, l.minute);
  std::snprintf(ru_long, sizeof ru_long, "%02d.%02d.%04d, %02d:%02d:%02d", l.day, l.month, l.year, l.hour, l.minute, l.second);
  // On a 12-hour clock the hours 0 and 12 both show as 12, while 13 shows as 1.
  int h12 = l.hour % 12 == 0 ? 12 : l.hour % 12;
  const char* ampm = l.hour < 12 ? "AM" : "PM";
  std::snprintf(en, sizeof en, "%d/%d/%02d, %d:%02d %s", l.month, l.day, l.year % 100, h12, l.minute, ampm);
  std::snprintf(en_long, sizeof en_long, "%d/%d/%02d, %d:%02d:%02d %s", l.month, l.day, l.year % 100, h12, l.minute,
                l.second, ampm);

  EXPECT_EQ(platform::date_time(when, "ru"), ru);
  EXPECT_EQ(platform::date_time(when, "en"), en);
  EXPECT_EQ(platform::date_time(when, "ru", TimeLength::Long), ru_long);
  EXPECT_EQ(platform::date_time(when, "en", TimeLength::Long), en_long);
}

TEST(Utf8, LengthAndTruncation) {
  EXPECT_EQ(platform::utf8_length("привет"), 6u);
  EXPECT_EQ(platform::utf8_length("a\xFF" "b"), 3u) << "an invalid byte counts once";
  EXPECT_EQ(platform::utf8_length("\xF0\x9F\x98\x80!"), 2u);
  EXPECT_EQ(platform::utf8_truncate("привет", 3), "при");
  EXPECT_EQ(platform::utf8_truncate("abc", 10), "abc");
  EXPECT_EQ(platform::utf8_truncate("abc", 0), "");
  // Each Cyrillic letter takes two bytes, so a limit of 5 holds two letters in 4 bytes and the odd
  // byte stays unused.
  EXPECT_EQ(platform::utf8_truncate_bytes("привет", 5), "пр");
  EXPECT_EQ(platform::utf8_truncate_bytes("привет", 4), "пр");
  // One byte for the letter plus four for the emoji makes 5, over the limit of 4, so the emoji
  // goes as a whole.
  EXPECT_EQ(platform::utf8_truncate_bytes("a\xF0\x9F\x98\x80", 4), "a");
  EXPECT_EQ(platform::utf8_truncate_bytes("a\xFF" "b", 2), "a\xFF");
}

TEST(Utf8, SequenceLengthRefusesMalformedForms) {
  struct Case {
    const char* bytes;
    size_t length;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xD0\xB6", 2},              // ж
      {"\xE2\x82\xAC", 3},          // €
      {"\xF0\x9F\x98\x80", 4},      // emoji
      {"\xC0\xAF", 0},              // overlong '/'
      {"\xE0\x80\xAF", 0},          // overlong '/'
      {"\xED\xA0\x80", 0},          // surrogate
      {"\xF4\x90\x80\x80", 0},      // beyond U+10FFFF
      {"\x80", 0},                  // stray continuation
      {"\xD0", 0},                  // cut off
      {"\xD0" "a", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::utf8_sequence_length(c.bytes), c.length) << c.bytes;
}
