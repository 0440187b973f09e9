/*
 * Reads byte strings as UTF-8 through one strict decoder that reports a whole sequence or nothing,
 * so the helpers agree on what is malformed. Each caller recovers in its own way: the counting
 * loops step one byte, decoding yields U+FFFD, sanitizing drops the byte. Positions are byte
 * offsets, while counts and indexes are in code points.
 */
#include "platform/ui/utf8.h"

namespace platform::utf8 {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length and value of a well-formed sequence at `pos`, or 0 when malformed (overlong forms,
// surrogates and values above U+10FFFF included).
size_t well_formed(std::string_view s, size_t pos, char32_t* out) {
  const auto c0 = static_cast<unsigned char>(s[pos]);
  size_t n;
  char32_t cp;
  if (c0 < 0x80) { *out = c0; return 1; }
  // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms, so
  // two-byte results need no range check below.
  if (c0 >= 0xC2 && c0 <= 0xDF) { n = 2; cp = c0 & 0x1F; }
  else if (c0 >= 0xE0 && c0 <= 0xEF) { n = 3; cp = c0 & 0x0F; }
  else if (c0 >= 0xF0 && c0 <= 0xF4) { n = 4; cp = c0 & 0x07; }
  else return 0;
  if (pos + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if (!continuation(c)) return 0;
    // Each continuation byte adds six bits: D0 96 starts as 0x10 and becomes 0x10 << 6 | 0x16 =
    // 0x416.
    cp = (cp << 6) | (c & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  *out = cp;
  return n;
}

}  // namespace

size_t sequence_length(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  char32_t cp;
  const size_t n = well_formed(s, pos, &cp);
  // A malformed byte counts as 1, not 0; otherwise the loops in length and offset_of would stand
  // still on it.
  return n == 0 ? 1 : n;
}

char32_t decode(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  char32_t cp;
  return well_formed(s, pos, &cp) ? cp : 0xFFFD;
}

size_t length(std::string_view s) {
  size_t count = 0;
  for (size_t pos = 0; pos < s.size(); pos += sequence_length(s, pos)) ++count;
  return count;
}

size_t offset_of(std::string_view s, size_t index) {
  size_t pos = 0;
  for (size_t i = 0; i < index && pos < s.size(); ++i) pos += sequence_length(s, pos);
  return pos;
}

// The result is a view into the bytes of `s`, so it must not outlive them.
std::string_view prefix(std::string_view s, size_t count) { return s.substr(0, offset_of(s, count)); }

void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string sanitize(std::string_view s, bool keep_newlines) {
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    char32_t cp;
    const size_t n = well_formed(s, pos, &cp);
    // Skipping a single byte keeps a good character after a broken lead: D0 41 still yields "A".
    if (n == 0) { ++pos; continue; }
    // Tested on the decoded value, so continuation bytes 0x80 to 0x9F inside letters are not taken
    // for controls.
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (!control || (keep_newlines && cp == '\n')) out.append(s.substr(pos, n));
    pos += n;
  }
  return out;
}

}  // namespace platform::utf8
