/*
 * Splits marked-up text into styled runs or strips the markup, both through one scanner, walk, so
 * the two results agree on what counts as a tag. walk asks read_tag at each '<', tracks the open
 * tags, and emits the plain text between tags with the style then in force. Anything read_tag
 * rejects stays in that plain text. The emitted pieces are views into the input, which the two
 * public functions copy into their own strings.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Marks a character that is not a hex digit, so parse_color can reject the whole value.
  return -1;
}

std::optional<float> parse_size(std::string_view v) {
  if (v.empty() || v.size() > 16) return std::nullopt;
  const std::string s(v);
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  // The end check rejects trailing characters, as in "12px". Writing the test as !(f > 0) also
  // rejects NaN, and the upper bound rejects infinity.
  if (end != s.c_str() + s.size() || !(f > 0) || f > 1000) return std::nullopt;
  return f;
}

enum class TagKind { Color, Size, Bold };

struct Tag {
  TagKind kind;
  bool closing;
  Color color;
  float size = 0;
  size_t length;  // bytes of the whole tag
};

// Reads a known, well-formed tag starting at text[pos] == '<'.
std::optional<Tag> read_tag(std::string_view text, size_t pos) {
  const size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  Tag tag{};
  // Counts both brackets, so walk can jump past the tag: "<size=14>" has a 7-byte body and length
  // 9.
  tag.length = close - pos + 1;
  tag.closing = !body.empty() && body.front() == '/';
  if (tag.closing) body.remove_prefix(1);
  const size_t eq = body.find('=');
  const std::string name = lower(body.substr(0, eq));
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
  // Strips one pair of matching quotes; the size test keeps a lone quote from matching itself as
  // both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  const bool has_value = eq != std::string_view::npos;
  // A closing tag carries no value, so "</color=red>" remains plain text.
  if (tag.closing && has_value) return std::nullopt;
  if (name == "b") {
    if (has_value) return std::nullopt;
    tag.kind = TagKind::Bold;
  } else if (name == "color") {
    tag.kind = TagKind::Color;
    if (!tag.closing) {
      auto c = parse_color(value);
      if (!has_value || !c) return std::nullopt;
      tag.color = *c;
    }
  } else if (name == "size") {
    tag.kind = TagKind::Size;
    if (!tag.closing) {
      auto s = parse_size(value);
      if (!has_value || !s) return std::nullopt;
      tag.size = *s;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

// Walks the text once; `emit` receives each visible piece with its style.
template <class Emit>
void walk(std::string_view text, const TextStyle& base, Emit&& emit) {
  // Each kind has its own stack or counter, so tags of different kinds may overlap without being
  // properly nested.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  size_t plain_start = 0;
  auto style = [&] {
    TextStyle s = base;
    // The innermost colour replaces outer ones, and its alpha is multiplied by the base alpha
    // alone: 0.5 inside a base of 0.5 gives 0.25, whatever the outer tags hold.
    if (!colors.empty()) s.color = colors.back().with_alpha(colors.back().a * base.color.a);
    if (!sizes.empty()) s.size = sizes.back();
    s.bold = base.bold || bold > 0;
    return s;
  };
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] != '<') { ++pos; continue; }
    auto tag = read_tag(text, pos);
    bool applies = tag.has_value();
    // A closing tag with nothing of its kind open is plain text; this also keeps the pops below
    // off an empty vector.
    if (applies && tag->closing) {
      applies = (tag->kind == TagKind::Color && !colors.empty()) || (tag->kind == TagKind::Size && !sizes.empty()) ||
                (tag->kind == TagKind::Bold && bold > 0);
    }
    // Advances one byte, not to the '>', because a real tag may start in between: in "a < b <b>"
    // the first '<' is rejected and the later <b> is still found. plain_start stays put, so the
    // rejected '<' is emitted as text.
    if (!applies) { ++pos; continue; }
    // Must come before the switch, as this piece precedes the tag and takes the style from before
    // it.
    if (pos > plain_start) emit(text.substr(plain_start, pos - plain_start), style());
    switch (tag->kind) {
      case TagKind::Color: tag->closing ? colors.pop_back() : colors.push_back(tag->color); break;
      case TagKind::Size: tag->closing ? sizes.pop_back() : sizes.push_back(tag->size); break;
      case TagKind::Bold: bold += tag->closing ? -1 : 1; break;
    }
    pos += tag->length;
    plain_start = pos;
  }
  if (plain_start < text.size()) emit(text.substr(plain_start), style());
}

}  // namespace

std::optional<Color> parse_color(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 for the six-digit form: "#FF8000" gives 1, about 0.502, 0 and 1.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
  }
  static const std::pair<const char*, uint32_t> names[] = {
      {"white", 0xFFFFFF},  {"black", 0x000000},     {"red", 0xFF0000},     {"green", 0x008000},
      {"blue", 0x0000FF},   {"yellow", 0xFFFF00},    {"orange", 0xFFA500},  {"silver", 0xC0C0C0},
      {"grey", 0x808080},   {"gray", 0x808080},      {"cyan", 0x00FFFF},    {"aqua", 0x00FFFF},
      {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF},  {"lime", 0x00FF00},    {"brown", 0xA52A2A},
      {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"purple", 0x800080},
      {"teal", 0x008080},   {"darkblue", 0x0000A0},  {"lightblue", 0xADD8E6}};
  const std::string key = lower(value);
  for (const auto& [name, rgb] : names)
    if (key == name) return Color::rgb(rgb);
  return std::nullopt;
}

std::vector<TextRun> parse_rich_text(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  walk(text, base, [&](std::string_view piece, const TextStyle& s) {
    // Tags that change nothing still split the text, so equal neighbours are joined here:
    // "a<b></b>c" becomes the single run "ac".
    if (!runs.empty() && runs.back().color == s.color && runs.back().size == s.size && runs.back().bold == s.bold) {
      runs.back().utf8 += piece;
      return;
    }
    runs.push_back(TextRun{std::string(piece), s.color, s.size, s.bold});
  });
  return runs;
}

std::string strip_rich_text(std::string_view text) {
  std::string out;
  // The style is ignored, so a default base is enough.
  walk(text, TextStyle{}, [&](std::string_view piece, const TextStyle&) { out += piece; });
  return out;
}

}  // namespace platform
