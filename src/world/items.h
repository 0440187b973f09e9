// The read-only catalogues of a sector: weapons, armour, equipment, artifacts, mutant kinds and
// named npcs. Ids are positions; every record also carries its id, which equals its position.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/item_records.h"

namespace karvell {

// Pictures, sounds and templates are named by asset keys (see content/README.md).
using AssetKey = std::string;

struct Weapon_Class {
  std::string Name;  // replaced from the item names file at sector start
  int Id = 0;
  int LvlWeapon = 0;
  int Price = 0;
  int Size = 1;
  int Damage = 0;
  int Range = 0;       // canvas units; also the warrior's range sphere radius
  int SpeedClass = 0;  // event text line of the rate-of-fire label
  float Speed = 1;     // seconds between two shots
  AssetKey Icon;
  AssetKey Shoot;
  AssetKey Bullet;
};

struct Armore_Class {
  std::string Name;
  int Id = 0;
  int LvlArmore = 0;
  int Price = 0;
  int Size = 1;
  int Armore = 0;        // percent against shots
  int ArmoreMutant = 0;  // percent against mutants
  int RadResist = 0;     // percent
  AssetKey Icon;
};

struct Equip_Class {
  std::string Name;
  std::optional<std::string> Addtag;  // "medkit", "arad", "food", "anabiot", "detector", "pda"; none = unusable
  int Id = 0;
  int Price = 0;
  int Size = 1;
  int add_hp = 0;
  int RadiationAdd = 0;
  int HungerAdd = 0;
  int ArtMaxPrice = 0;
  int lvl = 0;
  AssetKey Icon;
};

struct Artifact_Class {
  std::string Name;
  int Id = 0;
  int Price = 0;
  int Size = 1;
  int Rad_added_removed = 0;
  int Arm_added_removed = 0;
  int Hel_added = 0;
  int Res_added_removed = 0;
  int Hun_added_removed = 0;
  int WeaponDamage_Aded = 0;
  int Mut_armore_added = 0;
  AssetKey Icon;
};

struct Monster {
  std::string NameMonster;
  std::vector<AssetKey> Icon;  // one per mutant icon pack
  int IdMonster = 0;
  int Damage = 0;
  int IdEquip = 0;  // trophy left on its corpse
  int Armore = 0;
  float SpeedMove = 0;
  float SpeedAttack = 1;
  float Attackdistance = 0;  // ground units; also the agent's stopping distance
  std::vector<AssetKey> AttackSound;
  std::vector<AssetKey> DeathSound;
};

struct Global_npc_class {
  std::string Name;
  AssetKey Icon;
};

inline constexpr std::string_view kTagWeapon = "Weapon";
inline constexpr std::string_view kTagArmore = "Armore";
inline constexpr std::string_view kTagEquip = "Equip";
inline constexpr std::string_view kTagArt = "Art";

// The catalogue holder of a sector scene (Loader.itmc).
class Items {
 public:
  std::vector<Weapon_Class> all_weapon;
  std::vector<Armore_Class> all_armore;
  std::vector<Equip_Class> all_equip;
  std::vector<Artifact_Class> all_artifact;
  std::vector<Monster> array_all_mutant;
  std::vector<Global_npc_class> array_all_npc;

  // Number of records in the catalogue a tag names; 0 for any other tag.
  int catalogue_size(std::string_view tag) const;
  // Whether the reference names a record that exists (known tag, id inside its list).
  bool exists(const InventItem_Class& item) const { return exists(item.TagItem, item.Id); }
  bool exists(std::string_view tag, int id) const { return id >= 0 && id < catalogue_size(tag); }
  // Catalogue price of any item, 0 for a reference that names nothing.
  int price_of(std::string_view tag, int id) const;
};

}  // namespace karvell
