// The two small value records every inventory, stash, save and squad order is made of.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace karvell {

inline constexpr int kNone = 999;
// Sectors of the campaign, ids 0..17; the save record and the content both count on it.
inline constexpr int kSectorCount = 18;

// An item reference: which catalogue (tag), which record (id, its position) and how many.
struct InventItem_Class {
  std::string TagItem;  // "Weapon", "Armore", "Equip" or "Art", compared exactly
  int Id = 0;
  int CountItems = 0;
  InventItem_Class(std::string tag, int id, int count) : TagItem(std::move(tag)), Id(id), CountItems(count) {}
  bool operator==(const InventItem_Class&) const = default;
};

// A squad order: a composition waiting to be trained or bought. Slot 0 is the leader's place.
struct CreaterSqClass {
  std::array<int, 4> Warrior_Array_idsrank{kNone, kNone, kNone, kNone};  // rank per slot, 999 empty
  float TimeToCreate = 0;
  std::optional<std::string> NameSq;  // the save keeps null apart from empty
  int price = 0;
  int warriorscount = 0;
  bool operator==(const CreaterSqClass&) const = default;
};

}  // namespace karvell
