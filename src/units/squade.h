// The squad record: one per squad object (tag "squade") in the map's squad container. Slot i of
// Warriors holds the warrior whose IdWarrior is i, or nothing; slot 0 is the leader's place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "units/warrior.h"
#include "world/item_records.h"

namespace karvell {

inline constexpr std::string_view kTagSquad = "squade";
inline constexpr int kSquadSlots = 4;
inline constexpr int kArtSlots = 3;
inline constexpr int kBotIdle = 999;
inline constexpr int kBotAttacker = 888;

class Squade_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> GC;
  std::vector<InventItem_Class> Inventory;
  std::array<platform::Ref<Warrior_Scripts>, kSquadSlots> Warriors;
  int GroupId = 0;
  int Hunger = 0;     // 0..100, 0 fed
  int Radiation = 0;  // 0..100
  int merc_tag = 0;   // 0 ordinary, n >= 1 a mercenary squad of level n
  int commander_tag = 0;
  int bot_target_local = kBotIdle;  // 999 idle, 888 attacker, else the local it keeps
  std::string PlNameSq;
  int RelSq = 1;  // 0 the player's own, 1 not hostile, 2 hostile
  platform::Ref<platform::GameObject> FingArt;
  std::array<int, kArtSlots> ArtArray{kNone, kNone, kNone};

  // The warrior in slot i when it still lives, else nullptr.
  Warrior_Scripts* warrior(int slot) const;
  // The living warriors in slot order (empty slots skipped).
  std::vector<Warrior_Scripts*> living_warriors() const;
  int warrior_count() const { return static_cast<int>(living_warriors().size()); }
  // Puts `w` into slot `slot` and makes it agree with the squad: its IdWarrior, group id, group
  // object and squad. A slot outside 0..3 or a warrior that is gone changes nothing (false).
  bool set_warrior(int slot, Warrior_Scripts* w);
  void clear_slot(int slot);

  // Wires group, speed and every present warrior after creation or a restore.
  void activate_squade();
  // The squad's group turned hostile to the player: markers take the enemy colour.
  void go_war_to_actor();
  // Move orders; P is a ground position (x, height, z).
  void SquadeMoveStart(platform::Vec3 P);
  void SquadeMoveStop();
  // Walking speed by hunger alone, ground units per second.
  float get_sq_move_speed() const;
  static float move_speed_for_hunger(int hunger);
  void sq_refresh_movespeed();
  void to_fight(platform::GameObject& T);
  void to_back();
  // Medicine: health rises by 5 x HhpAdd, up to 550 (above the full 500).
  void HealSquade(int HhpAdd);
  void AddedArtEffectToWarriors(int ef_Arm_added_removed, int ef_Res_added_removed, int ef_WeaponDamage_Aded,
                                int ef_MutantArmore, int ef_Rad_added_removed, int ef_Hel_added, int ef_Hun_added_removed);
  // Sums the artifacts in ArtArray and hands the sums to AddedArtEffectToWarriors; an empty
  // container leaves the warriors and any effect as they are.
  void apply_carried_artifacts();
  void refresh_icons();
  // Starts or stops the radiation effect to match Radiation.
  void checkToRad();
  // Removes a dead or dismissed warrior; the squad goes with its last one.
  void DestroyMe(Warrior_Scripts& Warriordied);
};

}  // namespace karvell
