// Culture-aware text formatting and small UTF-8 helpers. The culture rules come from ICU on the
// desktop (format_icu.cpp) and from the browser's own ICU (toLocaleUpperCase, Intl) on the web
// (web/format_web.cpp): the web build would otherwise carry ICU's data, many megabytes.
// Languages are the interface's two: "ru" and "en"; any other code falls back to the root rules.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Upper case by the rules of `lang` (Cyrillic included). Rich-text tags are upper-cased as well;
// the rich-text parser matches tag names case-insensitively. Invalid UTF-8 becomes U+FFFD.
std::string upper(std::string_view text, std::string_view lang);

// An amount with "." between groups of three digits and no decimals: 12500 -> "12.500",
// -1500 -> "-1.500". The same in every language.
std::string money(int64_t amount);

enum class TimeLength { Short, Long };

// The local date and time of `when` in the form of `lang`'s culture: short date, then the time
// (short: "23.12.2026, 08:34" / "12/23/26, 8:34 AM"; long adds seconds and the zone). The time
// zone is the user's. Narrow and no-break spaces are given as plain spaces, which every game
// font has.
std::string date_time(std::chrono::system_clock::time_point when, std::string_view lang,
                      TimeLength time_length = TimeLength::Short);

// U+202F (narrow no-break space) and U+00A0 (no-break space) as plain spaces.
std::string plain_spaces(std::string text);

// Number of code points; each invalid byte counts as one.
size_t utf8_length(std::string_view text);
// The longest prefix of at most `max_code_points` code points.
std::string_view utf8_truncate(std::string_view text, size_t max_code_points);
// The longest prefix of at most `max_bytes` bytes that does not end inside a UTF-8 sequence.
std::string_view utf8_truncate_bytes(std::string_view text, size_t max_bytes);
// Length in bytes of the well-formed UTF-8 sequence at the start of `text`, or 0 when the first
// byte does not start one (stray continuation byte, overlong form, surrogate, cut-off sequence).
size_t utf8_sequence_length(std::string_view text);
bool utf8_valid(std::string_view text);
// `text` with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string utf8_repaired(std::string_view text);

}  // namespace platform
