// What the item panels show of a catalogue record (size in cells, picture, name, level, price),
// and the item grid they all lay out: small items first in lines of cells, armour below on lines
// of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "world/items.h"

namespace platform {
class Button;
class Engine;
}

namespace karvell {

// Width in grid cells (the catalogue Size); 0 for a tag outside the four or an unknown id.
int item_size(std::string_view tag, int id);
AssetKey item_icon(std::string_view tag, int id);
std::string item_name(std::string_view tag, int id);
// The level that unlocks buying it: equipment lvl, weapon LvlWeapon, armour LvlArmore; 0 else.
int item_level(std::string_view tag, int id);

// `text` in capitals by the interface language.
std::string caps(platform::Engine& engine, std::string_view text);

// A button on the "ui/slot" frame shows the selected frame while hovered or pressed: the picture
// set has no hover or pressed pictures of that frame.
void slot_button_states(platform::Button* b);

// Plays a clip of the sector's sound set on the interface channel; nothing without one.
void play_interface_clip(const std::string& clip);

// The rules of one item grid. Cells are `cell` wide and high with `offset` between them; a line
// holds `line_size` cells. Armour goes on lines of its own below the rest, `armour_w` x `armour_h`
// per piece, whatever its size, on lines of line_size + `armour_extra` cells.
struct ItemGridRules {
  int offset = 5;
  int line_size = 8;
  platform::Vec2 cell{30, 30};
  int armour_extra = 4;
  float armour_w = 50, armour_h = 70;
  float armour_break_before = 75;  // how much lower a new line starts when a piece does not fit
  float armour_break_after = 75;   // how much lower after a full line
  // The first block takes only the three small item tags (false: every tag but armour and the
  // empty one, an unknown tag sized 0).
  bool known_tags_only = true;
};

struct ItemGridCell {
  size_t entry = 0;        // position in the list laid out
  platform::Vec2 at;       // anchored position of the button's top-left corner
  platform::Vec2 size;
  bool armour = false;
};

struct ItemGrid {
  std::vector<ItemGridCell> cells;  // in placing order
  float y = 0;                      // where the layout cursor ended
};

// `shown` (when given) leaves entries out of the layout without taking their place.
ItemGrid lay_out_item_grid(const std::vector<InventItem_Class>& list, platform::Vec2 origin, const ItemGridRules& rules,
                           const std::function<bool(size_t)>& shown = {});

}  // namespace karvell
