/*
 * Holds a squad's four warrior slots: set_warrior() fills one and writes slot, group and squad
 * back into the warrior, while living_warriors() reads through warrior(), which hides a dead
 * occupant.
 */
#include "units/squade.h"

namespace karvell {

Warrior_Scripts* Squade_Scripts::warrior(int slot) const {
  if (slot < 0 || slot >= kSquadSlots) return nullptr;
  Warrior_Scripts* w = Warriors[static_cast<size_t>(slot)].get();
  return w && w->is_living() ? w : nullptr;
}

std::vector<Warrior_Scripts*> Squade_Scripts::living_warriors() const {
  std::vector<Warrior_Scripts*> out;
  for (int i = 0; i < kSquadSlots; ++i)
    if (Warrior_Scripts* w = warrior(i)) out.push_back(w);
  return out;
}

bool Squade_Scripts::set_warrior(int slot, Warrior_Scripts* w) {
  if (slot < 0 || slot >= kSquadSlots || !w || !w->alive()) return false;
  Warriors[static_cast<size_t>(slot)] = w;
  w->IdWarrior = slot;
  w->IdGroups = GroupId;
  w->GC = GC;
  w->SquadeCore = this;
  return true;
}

void Squade_Scripts::clear_slot(int slot) {
  // Empties the slot alone; the warrior keeps its IdWarrior, IdGroups and SquadeCore.
  if (slot >= 0 && slot < kSquadSlots) Warriors[static_cast<size_t>(slot)].reset();
}

}  // namespace karvell
