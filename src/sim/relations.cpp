// Relations between groups: the matrix on the group records, its tests, colours and war.
#include "platform/engine.h"
#include "sim/main_script.h"
#include "platform/log.h"
#include "sim/seams.h"
#include "sim/sector_access.h"
#include "world/local.h"

namespace karvell {

namespace {

// Any negative value means enemy, because checkFight tests only for below zero; 0 is peaceful. The
// table below is symmetric, so a changed cell needs its mirror changed too.
constexpr int E = -500;

// Row = group, column = the group it regards; group 10 is neutral to all and all to it.
constexpr int kDefaultRelations[kGroupCount][kGroupCount] = {
    {0, E, 0, 0, E, E, 0, E, 0, E, 0},  //
    {E, 0, E, 0, E, E, E, 0, E, 0, 0},  //
    {0, E, 0, E, 0, E, E, E, 0, E, 0},  //
    {0, 0, E, 0, E, E, 0, E, 0, E, 0},  //
    {E, E, 0, E, 0, E, E, E, 0, E, 0},  //
    {E, E, E, E, E, 0, E, E, E, E, 0},  //
    {0, E, E, 0, E, E, 0, E, 0, 0, 0},  //
    {E, 0, E, E, E, E, E, 0, E, E, 0},  //
    {0, E, 0, 0, 0, E, 0, E, 0, E, 0},  //
    {E, 0, E, E, E, E, 0, E, E, 0, 0},  //
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace

// Overwrites every relation of each group that has a record, including changes made by
// ChangeRelative. Groups without a record are skipped, and the result is true even then.
bool MainScript::load_default_groups_relatives() {
  for (int g = 0; g < kGroupCount; ++g)
    if (Groups_Scripts* record = group(g))
      for (int h = 0; h < kGroupCount; ++h) record->Relative[static_cast<size_t>(h)] = kDefaultRelations[g][h];
  return true;
}

// Writes both directions, a's view of b and b's view of a. Each half is guarded on its own, so an
// id outside the matrix, such as 999, is never used as a column.
void MainScript::ChangeRelative(int a, int b, int value) {
  Groups_Scripts* ga = group(a);
  Groups_Scripts* gb = group(b);
  if (ga && b >= 0 && b < kGroupCount) ga->Relative[static_cast<size_t>(b)] = value;
  if (gb && a >= 0 && a < kGroupCount) gb->Relative[static_cast<size_t>(a)] = value;
}

// The relation must change first, since GetColorToActor reads it when the locals are tinted below.
// The value -450 counts as enemy just as -500 does. Without a squad controller only the squads'
// part is skipped.
void MainScript::go_to_war(int target) {
  ChangeRelative(target, player_group_id(), -450);
  if (auto* units = gameObject().GetComponent<UnitRules>()) units->go_war_to_actor(target);
  else platform::log::warn_once("sim.missing.go_war_to_actor", "go_war_to_actor: the squad controller is not part of this build");
  for (Local_Scripts* local : sim::locals())
    if (local && local->IdGpCapture == target) local->tint(GetColorToActor(target));
}

// Reads the row of `enemy` at the column of `caller`. A missing record or a column out of range
// counts as not hostile.
bool MainScript::checkFight(int enemy, int caller) const {
  const Groups_Scripts* row = group(enemy);
  if (!row || caller < 0 || caller >= kGroupCount) return false;
  return row->Relative[static_cast<size_t>(caller)] < 0;
}

// Returns 0 for the player's own group, 1 for a group that is not hostile and 2 for an enemy. Only
// the other group's view of the player is asked.
int MainScript::GetRelSq(int g) const {
  const int player = player_group_id();
  if (g == player) return 0;
  return checkFight(g, player) ? 2 : 1;
}

platform::Color MainScript::GetColorToActor(int g) const {
  const int player = player_group_id();
  if (g == player) return cl_Frend;
  return checkFight(g, player) ? cl_Enemy : cl_Neutral;
}

float MainScript::ReturnDistance(const platform::GameObject& a, const platform::GameObject& b) const {
  return platform::distance(a.position(), b.position());
}


}  // namespace karvell
