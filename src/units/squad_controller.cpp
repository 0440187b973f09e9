// The squad controller: activation, hostility, movement and its speed, the squad-wide fight and
// fall-back orders, healing, artifact bonuses and the removal of dead warriors.
#include <algorithm>

#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/render/scene_renderers.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "units/seams.h"
#include "units/warrior.h"
#include "world/items.h"
#include "world/loader.h"

namespace karvell {

namespace {

constexpr int kHealCap = 550;
constexpr float kMoveSpread = 0.15f;

}  // namespace

// Higher Hunger means slower: 50 still gives 0.15, 51 gives 0.12 and 76 gives 0.10.
float Squade_Scripts::move_speed_for_hunger(int hunger) {
  if (hunger <= 50) return 0.15f;
  if (hunger <= 75) return 0.12f;
  return 0.10f;
}

float Squade_Scripts::get_sq_move_speed() const { return move_speed_for_hunger(Hunger); }

// Hands the group object, group number and speed to the living warriors before activate_warrior
// runs on them. A GroupId outside AllGC leaves GC as it was.
void Squade_Scripts::activate_squade() {
  MainScript* msc = Loader::msc.get();
  if (msc && GroupId >= 0 && GroupId < static_cast<int>(msc->AllGC.size())) GC = msc->AllGC[static_cast<size_t>(GroupId)];
  const float speed = get_sq_move_speed();
  for (Warrior_Scripts* w : living_warriors()) {
    w->GC = GC;
    w->IdGroups = GroupId;
    w->mspeed_def = speed;
    w->activate_warrior();
    w->gameObject().SetActive(true);
  }
  gameObject().SetActive(true);
}

// Marks the squad as hostile and shows its markers in the group's colour. RelSq changes even when
// there is no main controller to give the colour.
void Squade_Scripts::go_war_to_actor() {
  RelSq = 2;
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  const platform::Color colour = msc->GetColorToActor(GroupId);
  for (Warrior_Scripts* w : living_warriors())
    if (w->my_sq_icon) {
      w->my_sq_icon->color = colour;
      w->my_sq_icon->gameObject().SetActive(true);
    }
}

// Gives every living warrior its own goal within 0.15 of P on both axes, so they do not crowd onto
// one point: for P.x = 2 the goals lie between 1.85 and 2.15. MovePosition is written before
// squade_move is called.
void Squade_Scripts::SquadeMoveStart(platform::Vec3 P) {
  platform::Random& rnd = engine().random();
  for (Warrior_Scripts* w : living_warriors()) {
    const float u = rnd.Range(-kMoveSpread, kMoveSpread);
    const float v = rnd.Range(-kMoveSpread, kMoveSpread);
    w->MovePosition = {P.x + u, P.y, P.z + v};
    w->Biting = false;
    w->squade_move();
  }
}

// Only the agents' speed goes to 0; MovePosition and mspeed_def stay as they were.
void Squade_Scripts::SquadeMoveStop() {
  for (Warrior_Scripts* w : living_warriors())
    if (w->my_agent) w->my_agent->speed = 0;
}

// Call after Hunger changes, since mspeed_def is a copy. The agent's present speed is not touched
// here.
void Squade_Scripts::sq_refresh_movespeed() {
  const float speed = get_sq_move_speed();
  for (Warrior_Scripts* w : living_warriors()) w->mspeed_def = speed;
}

void Squade_Scripts::to_fight(platform::GameObject& T) {
  for (Warrior_Scripts* w : living_warriors()) w->to_fight(T);
}

void Squade_Scripts::to_back() {
  for (Warrior_Scripts* w : living_warriors()) w->warrior_cancel_attack();
}

void Squade_Scripts::HealSquade(int HhpAdd) {
  // One point of HhpAdd is worth 5 health: an amount of 20 adds 100, so a warrior at 480 ends at
  // the cap of 550.
  for (Warrior_Scripts* w : living_warriors()) w->Health = std::clamp(w->Health + 5 * HhpAdd, 0, kHealCap);
}

// The bonuses are assigned, not added up, so a second call replaces the first and the caller must
// pass totals. Armour and weapon are refreshed after the fields they belong to are set; the last
// three effects concern the squad as a whole and go to the hazards.
void Squade_Scripts::AddedArtEffectToWarriors(int ef_Arm, int ef_Res, int ef_WeaponDamage, int ef_Mutant, int ef_Rad,
                                              int ef_Hel, int ef_Hun) {
  for (Warrior_Scripts* w : living_warriors()) {
    w->ef_Arm_added_removed = ef_Arm;
    w->ef_Res_added_removed = ef_Res;
    w->ef_WeaponDamage_Aded = ef_WeaponDamage;
    w->ef_MutantArmore = ef_Mutant;
    w->Refresh_Armore();
    w->Refresh_Weapon();
  }
  if (SquadHazards* hazards = squad_hazards()) hazards->artifact_effect(*this, ef_Rad, ef_Hel, ef_Hun);
}

// Sums the artifacts before applying them, because AddedArtEffectToWarriors overwrites earlier
// values: two artifacts with 5 and 3 armour must arrive as one 8.
void Squade_Scripts::apply_carried_artifacts() {
  const Items* items = Loader::itmc;
  if (!items) return;
  int arm = 0, res = 0, weapon = 0, mutant = 0, rad = 0, hel = 0, hun = 0;
  bool carried = false;
  for (int id : ArtArray) {
    // kNone marks an empty place, and the exists test comes before the id is used as an index.
    if (id == kNone || !items->exists(kTagArt, id)) continue;
    const Artifact_Class& a = items->all_artifact[static_cast<size_t>(id)];
    arm += a.Arm_added_removed;
    res += a.Res_added_removed;
    weapon += a.WeaponDamage_Aded;
    mutant += a.Mut_armore_added;
    rad += a.Rad_added_removed;
    hel += a.Hel_added;
    hun += a.Hun_added_removed;
    carried = true;
  }
  if (carried) AddedArtEffectToWarriors(arm, res, weapon, mutant, rad, hel, hun);
}

void Squade_Scripts::refresh_icons() {
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  for (Warrior_Scripts* w : living_warriors())
    if (w->my_sq_icon) w->my_sq_icon->sprite = w->IdWarrior == 0 ? msc->Ic_sq_commander_warrior : msc->Ic_sq_default_warrior;
}

void Squade_Scripts::checkToRad() {
  if (SquadHazards* hazards = squad_hazards()) hazards->radiation_switch(*this);
}

// Removes a dead warrior, and the whole squad with it if no other living one remains. The dead one
// is matched by address, so it is never counted among the others.
void Squade_Scripts::DestroyMe(Warrior_Scripts& Warriordied) {
  int others = 0;
  for (int i = 0; i < kSquadSlots; ++i) {
    Warrior_Scripts* w = Warriors[static_cast<size_t>(i)].get();
    // The slot is emptied before the interface refreshes, so the panel no longer finds the dead
    // warrior in it.
    if (w == &Warriordied) clear_slot(i);
    else if (w && w->is_living()) ++others;
  }
  scene().Destroy(&Warriordied.gameObject());
  GameInterface* ui = game_interface();
  if (others > 0) {
    if (ui) ui->CheckToRefresh(*this);
    return;
  }
  if (ui) ui->CheckToDeath(*this);
  Loader* loader = Loader::lngc.get();
  if (loader && loader->IdGame == pref::kGameSkirmish)
    if (SquadWatcher* survival = squad_watcher()) survival->checkSquades();
  if (GC)
    if (auto* commander = GC->GetComponent<GroupCommander>()) commander->squade_dead(bot_target_local);
  // Last, because the interface call and the commander's report above still use this squad and its
  // bot_target_local.
  scene().Destroy(&gameObject());
}

}  // namespace karvell
