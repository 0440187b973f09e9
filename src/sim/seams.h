// Where the main controller carries out rules that belong to the layers built on it: squad
// formation, mutants and the squads' side of capture and war (units), blowouts and anomalies
// (hazards), items and corpses (items). Each layer implements its interface in a component on the
// main controller's object, which the sector start-up attaches; the main controller keeps the
// rules' names and hands each call on. Without the component a call reports once that the layer
// is missing and changes nothing, so the simulation core runs (and is tested) alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class NavAgent;
}

namespace karvell {

class PanelLoot_scripts;
class Squade_Scripts;
class Warrior_Scripts;
struct CreaterSqClass;

class UnitRules {
 public:
  virtual ~UnitRules() = default;
  virtual Squade_Scripts* create_new_squade(const CreaterSqClass& s_q_c, int IdGroups, platform::Vec3 position_spawn,
                                            platform::Vec3 position_move, bool created_bot) = 0;
  virtual Warrior_Scripts* added_warrior_to_squade(Squade_Scripts& SquadeInformer, int GroupId, int IIS, int RankWarrior,
                                                   const std::string& NameWarrior) = 0;
  virtual Squade_Scripts* Create_Legend_Squade(int id_group) = 0;
  virtual platform::NavAgent* AddedNavMesh(platform::GameObject& object) = 0;
  virtual void CallMutant() = 0;
  // Every squad of `group` takes the enemy colour (Squade_Scripts.go_war_to_actor).
  virtual void go_war_to_actor(int group) = 0;
  // The capture marker's view of the squad it follows: the distance in ground units from `point`
  // (map canvas units) to its nearest living warrior, or a large number when it has none.
  virtual float nearest_warrior(const platform::GameObject& squad, platform::Vec2 point) const = 0;
  // A capture ended: the squad's warriors sheltered by the local (blowSafe 1) stand in the open.
  virtual void leave_shelter(platform::GameObject& squad) = 0;
};

class HazardRules {
 public:
  virtual ~HazardRules() = default;
  virtual void CallBlow() = 0;
  virtual void ReloadAllAnomalies() = 0;
  // The blowout announcement of `phase` (0 warning, 1 start, 2 end).
  virtual void BlowMessageComes(int phase) = 0;
};

class ItemRules {
 public:
  virtual ~ItemRules() = default;
  virtual bool addItemToSquade(platform::GameObject& SquadeInformer, const std::string& Tagitm, int IdItm, int Count) = 0;
  virtual bool DeleteitemfromSquade(platform::GameObject& Squadeinformer, int countDelete, int Id, const std::string& Tag) = 0;
  virtual void UseItems(platform::GameObject& SquadeInformer, int IdEquip, platform::GameObject* Local4find) = 0;
  virtual std::string GetDescript_Items(int ItemId, std::string_view Tag) const = 0;
  virtual void use_death_zelker_pda() = 0;
  virtual platform::GameObject* Create_DeathCorpse(int Index_Weapon, int Index_Armore, platform::GameObject& Warriordeth) = 0;
  virtual platform::GameObject* Create_DeathCorpse_Mutant(platform::Vec2 PosDeath, int IdMonster) = 0;
  virtual void put_items_to_lootpanel(int Id, const std::string& Tag, PanelLoot_scripts& PanelLoot, int count) = 0;
  virtual void delete_corpse() = 0;
};

// The goal of a running skirmish (the operation, team fight or best-group panel; the survival
// panel too), on the loader's panel reference while the game runs. The rules tell it what can
// decide a goal; each panel takes what concerns it and ignores the rest.
class SkirmishGoals {
 public:
  virtual ~SkirmishGoals() = default;
  // A squad of `group` obtained `count` of item (`tag`, `id`): looted from a corpse or a stash,
  // found by an artifact search or bought from a trader. Moves between the player's own squads
  // are not finds.
  virtual void item_obtained(int group, const std::string& tag, int id, int count) = 0;
  // Local `local_id` passed from `old_group` to `new_group` (999: nobody), counts already updated.
  virtual void local_changed_owner(int local_id, int new_group, int old_group) = 0;
};

// The running skirmish's goal, or nullptr (in a campaign, or before the skirmish starts).
SkirmishGoals* skirmish_goals();
// Tells the running skirmish's goal, if any, that a squad of `group` obtained an item.
void report_item_obtained(int group, const std::string& tag, int id, int count);

// The player's training queue (Creater_Scripts derives from this).
class TrainingQueue : public platform::Component {
 public:
  // Cancels every order in the queue, slot by slot.
  virtual void CancelledAll() = 0;
};

}  // namespace karvell
