// Rich-text tags of labels: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>, <b> and their
// closing tags, matched case-insensitively because texts are upper-cased with their tags. A tag
// that is not one of these (or carries a bad value, or closes nothing) is shown as plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/draw_list.h"

namespace platform {

struct TextStyle {
  Color color;
  float size = 11;  // any unit; <size=N> sets N in the same unit
  bool bold = false;
};

// Runs in order of the text; neighbouring characters of the same style share one run. Run alpha
// is the tag colour's alpha times the base colour's alpha, so fading a label fades its tagged parts.
std::vector<TextRun> parse_rich_text(std::string_view text, const TextStyle& base);
// The visible characters: what parse_rich_text would show, without styles.
std::string strip_rich_text(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name (white, black, red, green, blue, yellow, orange, silver,
// grey/gray, cyan/aqua, magenta/fuchsia, lime, brown, maroon, navy, olive, purple, teal, darkblue,
// lightblue), any case.
std::optional<Color> parse_color(std::string_view value);

}  // namespace platform
