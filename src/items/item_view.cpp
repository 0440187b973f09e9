/*
 * Answers questions about a catalogue record by tag and id, and computes positions for the item
 * grids without creating any widgets. The lookups share with_record, which picks the list for the
 * tag and returns a fallback for an item the catalogue does not have. The layout walks the list
 * twice, small items first and armour second, with one cursor moving right and down, and hands
 * back cells that refer to entries by index.
 */
#include "items/item_view.h"

#include <type_traits>
#include <utility>

#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/loader.h"

namespace karvell {

namespace {

// The visitor f is compiled for all four record types, so it must be generic and return one type
// for them. That type is taken from the Equip_Class case and is also the type of the fallback. The
// exists check comes before the indexing and is what makes the last return, for artefacts, valid
// without a tag test.
template <class F>
auto with_record(std::string_view tag, int id, F f, decltype(f(std::declval<const Equip_Class&>())) fallback) {
  const Items* items = Loader::itmc;
  if (!items || !items->exists(tag, id)) return fallback;
  const auto i = static_cast<size_t>(id);
  if (tag == kTagWeapon) return f(items->all_weapon[i]);
  if (tag == kTagArmore) return f(items->all_armore[i]);
  if (tag == kTagEquip) return f(items->all_equip[i]);
  return f(items->all_artifact[i]);
}

}  // namespace

int item_size(std::string_view tag, int id) {
  return with_record(tag, id, [](const auto& r) { return r.Size; }, 0);
}

AssetKey item_icon(std::string_view tag, int id) {
  return with_record(tag, id, [](const auto& r) { return AssetKey(r.Icon); }, AssetKey());
}

std::string item_name(std::string_view tag, int id) {
  return with_record(tag, id, [](const auto& r) { return std::string(r.Name); }, std::string());
}

int item_level(std::string_view tag, int id) {
  return with_record(
      tag, id,
      [](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        // The choice has to be made at compile time: the records name their level field
        // differently, and an ordinary if would not compile for the types that lack it.
        if constexpr (std::is_same_v<R, Equip_Class>) return r.lvl;
        else if constexpr (std::is_same_v<R, Weapon_Class>) return r.LvlWeapon;
        else if constexpr (std::is_same_v<R, Armore_Class>) return r.LvlArmore;
        else return 0;
      },
      0);
}

std::string caps(platform::Engine& engine, std::string_view text) { return platform::upper(text, sim::language(engine)); }

void play_interface_clip(const std::string& clip) {
  if (MainScript* msc = Loader::msc.get(); msc && !clip.empty()) msc->play_effect(clip);
}

ItemGrid lay_out_item_grid(const std::vector<InventItem_Class>& list, platform::Vec2 origin, const ItemGridRules& r,
                           const std::function<bool(size_t)>& shown) {
  ItemGrid out;
  float x = origin.x, y = origin.y;
  int used = 0;
  const float w = r.cell.x, h = r.cell.y, gap = static_cast<float>(r.offset);
  auto new_line = [&](float down) {
    used = 0;
    y -= down;
    x = origin.x;
  };

  for (size_t k = 0; k < list.size(); ++k) {
    if (shown && !shown(k)) continue;
    const std::string& tag = list[k].TagItem;
    if (tag.empty() || tag == kTagArmore) continue;
    if (r.known_tags_only && tag != kTagEquip && tag != kTagWeapon && tag != kTagArt) continue;
    const int S = item_size(tag, list[k].Id);
    // An item is not split over two lines: with 8 cells and 7 used, a size of 2 moves to the next
    // line and the last cell stays empty.
    if (r.line_size - used < S) new_line(h + gap);
    const float fs = static_cast<float>(S);
    // A wide item also covers the gaps between its cells: size 3 with cells of 30 and gaps of 5 is
    // 100 wide, and the cursor advances 105.
    const float width = w * fs + (S >= 2 ? gap * (fs - 1) : 0);
    out.cells.push_back({k, {x, y}, {width, h}, false});
    used += S;
    if (used < r.line_size) x += (w + gap) * fs;
    else new_line(h + gap);
  }

  // Only a partly filled line still needs the step down; a full one has already made it, and used
  // is 0 then.
  if (used > 0) y -= h + gap;
  x = origin.x;
  used = 0;
  const int armour_line = r.line_size + r.armour_extra;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k].TagItem != kTagArmore || (shown && !shown(k))) continue;
    const int S = item_size(kTagArmore, list[k].Id);
    // Size only counts against the capacity of the line here; the width drawn and the horizontal
    // step are the same for every piece.
    if (armour_line - used < S) new_line(r.armour_break_before);
    out.cells.push_back({k, {x, y}, {r.armour_w, r.armour_h}, true});
    used += S;
    if (used < armour_line) x += gap + r.armour_w;
    else new_line(r.armour_break_after);
  }
  out.y = y;
  return out;
}

void slot_button_states(platform::Button* b) {
  if (!b) return;
  b->highlightedSprite = "ui/slot_selected";
  b->pressedSprite = "ui/slot_selected";
  b->disabledSprite.clear();
}

}  // namespace karvell
