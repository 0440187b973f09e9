// Squad formation: every squad of the map is born here, from a composition of ranks; warriors
// join living squads here; and each group's legend squad is raised here.
#include <algorithm>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/squade.h"
#include "units/units.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr int kLegendRank = 4;
constexpr int kLegendStockItem = 11;
constexpr float kJoinSpread = 0.1f;  // ground units around the squad's move target

// Returns nullptr for a missing group or an unknown rank. The rank is part of the warning's key,
// so different missing ranks are reported separately.
const SquadeGroup_Class* rank_template(const Groups_Scripts* group, int rank) {
  if (!group || rank < 0 || rank >= static_cast<int>(group->ArrayWarrior.size())) {
    platform::log::warn_once("units.rank." + std::to_string(rank), "squad formation: no rank template " + std::to_string(rank));
    return nullptr;
  }
  return &group->ArrayWarrior[static_cast<size_t>(rank)];
}

// A pack number outside the rank's list falls back to the first icon, and a rank without icons
// gives an empty key.
AssetKey pack_icon(const SquadeGroup_Class& rank) {
  const int pack = Loader::lngc ? Loader::lngc->IdPackIcon : 0;
  if (pack < 0 || pack >= static_cast<int>(rank.ArrayIcon.size())) return rank.ArrayIcon.empty() ? AssetKey() : rank.ArrayIcon.front();
  return rank.ArrayIcon[static_cast<size_t>(pack)];
}

void set_marker(Warrior_Scripts& w, const AssetKey& picture, platform::Color colour) {
  if (!w.my_sq_icon) return;
  w.my_sq_icon->sprite = picture;
  w.my_sq_icon->color = colour;
}

Warrior_Scripts* clone_warrior(MainScript& msc, GameObject& squad_object) {
  GameObject* o = msc.scene().Instantiate(msc.warrior_template, &squad_object);
  if (!o) return nullptr;
  o->rotation = 0;
  o->localScale = 1;
  return o->GetComponent<Warrior_Scripts>();
}

// The reference leads into the controller's own savedata, so changes through it alter the live
// save record.
saveclass& save_record(MainScript& msc) { return ensure_savefile_controller(msc.scene()).savedata; }

}  // namespace

// Builds a squad from the ranks in s_q_c, activates it and sends it off. position_spawn is in map
// units and position_move in ground units, so the two cannot be swapped or compared directly.
// Returns nullptr only when the squad template gives no squad; a warrior that cannot be cloned
// just leaves its slot empty.
Squade_Scripts* UnitRules_Scripts::create_new_squade(const CreaterSqClass& s_q_c, int IdGroups, Vec3 position_spawn,
                                                     Vec3 position_move, bool created_bot) {
  MainScript& msc = main();
  platform::Scene& sc = scene();
  platform::Random& rnd = engine().random();
  GameObject* container = Loader::lngc ? Loader::lngc->m_squade_cnt.get() : nullptr;
  GameObject* squad_object = sc.Instantiate(msc.squade_template, container);
  Squade_Scripts* squad = squad_object ? squad_object->GetComponent<Squade_Scripts>() : nullptr;
  if (!squad) {
    platform::log::warn_once("units.no_squad_template", "create_new_squade: the squad template is missing");
    return nullptr;
  }
  squad_object->rotation = 0;
  squad_object->localScale = 1;
  // The squad sits at its container's origin, so the warriors' local positions below are measured
  // from there.
  squad_object->localPosition = {0, 0};

  const platform::Color colour = msc.GetColorToActor(IdGroups);
  squad->RelSq = msc.GetRelSq(IdGroups);
  squad->GroupId = IdGroups;
  squad->PlNameSq = s_q_c.NameSq.value_or(std::string());
  squad->Inventory = {{"Equip", 7, 2}, {"Equip", 5, 2}, {"Equip", 0, 3}, {"Equip", 3, 1},
                      {"Equip", 6, 1}, {"Equip", 8, 1}, {"Equip", 10, 1}};

  Groups_Scripts* owner = msc.group(IdGroups);
  for (int i = 0; i < kSquadSlots; ++i) {
    const int rank = s_q_c.Warrior_Array_idsrank[static_cast<size_t>(i)];
    // An empty place keeps its slot number: ranks in places 0 and 2 fill slots 0 and 2, with slot
    // 1 left free for a later hire.
    if (rank == kNone) continue;
    Warrior_Scripts* w = clone_warrior(msc, *squad_object);
    if (!w) continue;
    // Whole steps from -10 to 9, so a spawn x of 100 puts warriors between 90 and 109.
    const int a = rnd.Range(-10, 9);
    const int b = rnd.Range(-10, 9);
    w->gameObject().localPosition = {position_spawn.x + static_cast<float>(a), position_spawn.y + static_cast<float>(b)};
    set_marker(*w, msc.Ic_sq_default_warrior, colour);
    w->IdRank = rank;
    w->IdWarrior = i;
    if (const SquadeGroup_Class* t = rank_template(owner, rank)) {
      // A bot squad's warriors draw one of three weapons, each for himself; other squads get the
      // rank's fixed weapon.
      w->Index_Weapon = created_bot ? t->WeaponsBot[static_cast<size_t>(rnd.Range(0, 2))] : t->Weapons;
      w->Index_Armore = t->Armores;
      w->IconNPC = pack_icon(*t);
    }
    const int f = rnd.Range(1, 44);
    const int s = rnd.Range(1, 144);
    if (Loader::lngc) w->NameWarrior = Loader::lngc->GetNameWarrior(f, s);
    // Slot 0 is the commander, so its marker replaces the default one set above.
    if (i == 0) set_marker(*w, msc.Ic_sq_commander_warrior, colour);
    w->SquadeCore = squad;
    squad->Warriors[static_cast<size_t>(i)] = w;
    if (owner) owner->WarriorInSector += 1;
  }

  // Runs after the loop, because it passes the group and speed on to the warriors created there,
  // and before the move order, so they set out with both in place.
  squad->activate_squade();
  const float u = rnd.Range(-0.2f, 0.2f);
  const float v = rnd.Range(-0.2f, 0.2f);
  // This shift is shared by the whole squad. SquadeMoveStart adds up to 0.15 more per warrior, so
  // a goal can lie up to 0.35 from position_move on either axis.
  squad->SquadeMoveStart({position_move.x + u, position_move.y, position_move.z + v});
  return squad;
}

// Puts a new warrior into free slot IIS of a living squad. He appears beside the first living
// member and takes over that member's goal with a small shift, so he walks along with the others.
// The refusals come before any count is raised, so a nullptr result leaves the save record and the
// sector count unchanged.
Warrior_Scripts* UnitRules_Scripts::added_warrior_to_squade(Squade_Scripts& SquadeInformer, int GroupId, int IIS,
                                                            int RankWarrior, const std::string& NameWarrior) {
  MainScript& msc = main();
  // A taken place would lose its warrior to the newcomer; the hire button only offers free ones.
  if (IIS < 0 || IIS >= kSquadSlots || SquadeInformer.warrior(IIS)) return nullptr;
  const std::vector<Warrior_Scripts*> present = SquadeInformer.living_warriors();
  // Without a living member there is no position or goal to copy.
  if (present.empty()) return nullptr;
  const Warrior_Scripts& reference = *present.front();

  Warrior_Scripts* w = clone_warrior(msc, SquadeInformer.gameObject());
  if (!w) return nullptr;
  platform::Random& rnd = engine().random();
  const int a = rnd.Range(-10, 9);
  const int b = rnd.Range(-10, 9);
  w->gameObject().localPosition = reference.gameObject().localPosition + platform::Vec2{static_cast<float>(a), static_cast<float>(b)};
  w->IdWarrior = IIS;
  w->IdRank = RankWarrior;
  const float u = rnd.Range(-kJoinSpread, kJoinSpread);
  const float v = rnd.Range(-kJoinSpread, kJoinSpread);
  w->MovePosition = reference.MovePosition + Vec3{u, 0, v};
  if (const SquadeGroup_Class* t = rank_template(msc.group(GroupId), RankWarrior)) {
    w->Index_Weapon = t->Weapons;
    w->Index_Armore = t->Armores;
    w->IconNPC = pack_icon(*t);
  }
  w->Health = kFullHealth;
  w->NameWarrior = NameWarrior;
  set_marker(*w, msc.Ic_sq_default_warrior, msc.GetColorToActor(GroupId));
  w->SquadeCore = &SquadeInformer;
  w->GC = msc.MGC;
  w->IdGroups = GroupId;
  // The save record counts the player's warriors. create_new_squade does not touch this number, so
  // hiring raises it here.
  save_record(msc).current_warriors_count += 1;
  // Counted in the sector like a trained warrior, since its death is taken off the count.
  if (Groups_Scripts* owner = msc.group(GroupId)) owner->WarriorInSector += 1;
  if (IIS == 0 && w->my_sq_icon) w->my_sq_icon->sprite = msc.Ic_sq_commander_warrior;
  // The slot is filled before activation, so the warrior already belongs to the squad when
  // activate_warrior runs.
  SquadeInformer.Warriors[static_cast<size_t>(IIS)] = w;
  w->activate_warrior();
  return w;
}

// Raises a squad of one at the group's base or, if it has none, at a random way out of the sector.
// Returns nullptr when the group is unknown or there is no place to start from.
Squade_Scripts* UnitRules_Scripts::Create_Legend_Squade(int id_group) {
  MainScript& msc = main();
  Groups_Scripts* owner = msc.group(id_group);
  if (!owner) return nullptr;
  GameObject* anchor = owner->BaseLocal.get();
  if (!anchor) {
    std::vector<GameObject*> exits;
    for (const auto& way : msc.WaysOnSector)
      if (way) exits.push_back(way.get());
    if (exits.empty()) return nullptr;
    anchor = exits[static_cast<size_t>(engine().random().Range(0, static_cast<int>(exits.size()) - 1))];
  }

  CreaterSqClass composition;
  composition.NameSq = MainScript::event_text(156);
  composition.warriorscount = 1;
  // The single rank stands in place 0, so the legend is created as the commander and is found
  // below as warrior(0).
  composition.Warrior_Array_idsrank = {kLegendRank, kNone, kNone, kNone};
  const platform::Vec2 map = anchor->position();
  const platform::Vec2 ground = platform::map_to_ground(map);
  // Start and goal are the same spot, once in map and once in ground units; the ground y becomes
  // z. Passing false gives the leader the rank's fixed weapon instead of a drawn one.
  Squade_Scripts* squad = create_new_squade(composition, id_group, {map.x, map.y, 0}, {ground.x, 0, ground.y}, false);
  if (!squad) return nullptr;

  squad->Inventory.emplace_back("Equip", kLegendStockItem, 1);
  squad->commander_tag = 1;
  Warrior_Scripts* leader = squad->warrior(0);
  // Replaces the random name that create_new_squade gave him.
  if (leader) leader->NameWarrior = owner->NameLegend;

  // Only the player's legend enters the save record. The sector count was already raised in
  // create_new_squade, so only the saved count goes up here.
  if (id_group == msc.player_group_id()) {
    saveclass& rec = save_record(msc);
    rec.current_warriors_count += 1;
    rec.IsCommanderLive = 1;
    msc.Add_New_Message_in_Histroy(owner->NameLegend + ": " + MainScript::event_text(205));
    if (leader) {
      // Saved in ground units, unlike the map position used for the spawn.
      const Vec3 at = leader->ground_position();
      rec.lpx = at.x;
      rec.lpz = at.z;
    }
  }
  return squad;
}

// Reuses an agent the object already has, so calling it again does not add a second one. It also
// resets the stopping distance to 0, so a caller that needs another value must set it afterwards.
platform::NavAgent* UnitRules_Scripts::AddedNavMesh(GameObject& object) {
  auto* agent = object.GetComponent<platform::NavAgent>();
  if (!agent) agent = object.AddComponent<platform::NavAgent>();
  agent->angular_speed = 0;
  agent->stopping_distance = 0;
  return agent;
}

}  // namespace karvell
