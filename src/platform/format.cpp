/*
 * Formats money amounts and measures, cuts, checks and repairs UTF-8 text, without regard to
 * language. The UTF-8 functions rest on utf8_sequence_length, which judges the one sequence at the
 * start of a view; the counting and cutting ones advance by step_of, which takes an invalid byte
 * as one position, while utf8_valid and utf8_repaired act on the 0 result themselves. The
 * truncating functions return views into the caller's text, which must outlive them.
 */
#include "platform/format.h"

namespace platform {

std::string plain_spaces(std::string text) {
  static const std::string_view kNarrowNoBreak = "\xE2\x80\xAF";  // U+202F
  static const std::string_view kNoBreak = "\xC2\xA0";            // U+00A0
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    std::string_view rest(text.data() + i, text.size() - i);
    if (rest.starts_with(kNarrowNoBreak)) {
      out += ' ';
      i += kNarrowNoBreak.size();
    } else if (rest.starts_with(kNoBreak)) {
      out += ' ';
      i += kNoBreak.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string money(int64_t amount) {
  // Through the unsigned magnitude, so the most negative amount has a magnitude too.
  uint64_t magnitude = amount < 0 ? uint64_t{0} - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (amount < 0) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // Dots go where a multiple of three digits remains: 12500 has 5 digits, so the dot comes
    // before index 2, giving 12.500. The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  uint32_t min_value;
  uint32_t value;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, min_value = 0x80, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, min_value = 0x800, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, min_value = 0x10000, value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // min_value rejects overlong forms: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
  // reach. Surrogates and values past the end of Unicode are refused too.
  if (value < min_value || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

namespace {
size_t step_of(std::string_view rest) {
  size_t n = utf8_sequence_length(rest);
  // A step of at least 1 keeps the loops below from standing still on an invalid byte.
  return n == 0 ? 1 : n;
}
}  // namespace

size_t utf8_length(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += step_of(text.substr(i))) ++count;
  return count;
}

std::string_view utf8_truncate(std::string_view text, size_t max_code_points) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < max_code_points; ++count) i += step_of(text.substr(i));
  return text.substr(0, i);
}

std::string_view utf8_truncate_bytes(std::string_view text, size_t max_bytes) {
  size_t i = 0;
  while (i < text.size()) {
    size_t n = step_of(text.substr(i));
    // With a limit of 3, two two-byte letters give 2 bytes, since the second would end at 4.
    if (i + n > max_bytes) break;
    i += n;
  }
  return text.substr(0, i);
}

bool utf8_valid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_sequence_length(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_sequence_length(text.substr(i));
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += 1;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace platform
