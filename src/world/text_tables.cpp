/*
 * One splitter serves both lines and lists and gives one piece more than there are separators:
 * "a&&b" gives three, and an empty text gives one empty piece.
 */
#include "world/text_tables.h"

namespace karvell {
namespace {

std::vector<std::string> split(std::string_view text, char at) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(at, start);
    if (end == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) { return split(text, '\n'); }
std::vector<std::string> split_list(std::string_view line) { return split(line, '&'); }

// The result refers into `lines` or to a shared empty string, so it must not outlive `lines`.
const std::string& line_at(const std::vector<std::string>& lines, size_t n) {
  static const std::string empty;
  return n < lines.size() ? lines[n] : empty;
}

}  // namespace karvell
