/*
 * Maps a tag to its catalogue for size and price lookups, with catalogue_size also setting the id
 * bound that exists() checks.
 */
#include "world/items.h"

namespace karvell {

int Items::catalogue_size(std::string_view tag) const {
  if (tag == kTagWeapon) return static_cast<int>(all_weapon.size());
  if (tag == kTagArmore) return static_cast<int>(all_armore.size());
  if (tag == kTagEquip) return static_cast<int>(all_equip.size());
  if (tag == kTagArt) return static_cast<int>(all_artifact.size());
  return 0;
}

int Items::price_of(std::string_view tag, int id) const {
  if (!exists(tag, id)) return 0;
  if (tag == kTagWeapon) return all_weapon[id].Price;
  if (tag == kTagArmore) return all_armore[id].Price;
  if (tag == kTagEquip) return all_equip[id].Price;
  // Only the Art tag can get here: an unknown tag has size 0, so exists() already refused it.
  return all_artifact[id].Price;
}

}  // namespace karvell
