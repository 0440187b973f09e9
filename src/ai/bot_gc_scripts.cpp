/*
 * Commands the squads of one computer-run group: how many it keeps, when it builds another and
 * where each one goes. Start reads the difficulty, picks the locals nearest the base as posts,
 * adopts squads already on the map and then builds towards the limit, one timed order at a time.
 * An idle squad takes a free post first and otherwise attacks a random target.
 * array_my_closure_point and array_my_closure_point_filler run in parallel, and a squad's
 * bot_target_local ties it to its post. Captures, calls for help and deaths later redirect or
 * replace squads.
 */
#include "ai/bot_gc_scripts.h"

#include <algorithm>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "ai/bot_squade_ids.h"
#include "platform/random.h"
#include "sim/main_methods.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;

namespace {

// One row per skill value from 0 to 2. actor_count_unit is the warrior count at or below which
// mercy_on spares the player's base.
struct Difficulty {
  int keepers, attackers, time_min, time_max, actor_count_unit;
};
constexpr Difficulty kDifficulty[3] = {{2, 1, 25, 25, 12}, {3, 1, 50, 69, 12}, {2, 2, 25, 49, 5}};

constexpr int kTaken = 1;
constexpr int kAttackersLevel = 16;
constexpr float kSpread = 0.2f;
// Rules a local out of the search, because its object is gone or because it is already a post;
// real distances have to stay below this value.
constexpr float kChosen = 9999999.0f;

// Turns a flat map position into a ground point: the second map axis becomes z, and the height is
// 0.
platform::Vec3 ground_of(const GameObject& o) {
  const platform::Vec2 g = platform::map_to_ground(o.position());
  return {g.x, 0, g.y};
}

GameObject* local_object(int index) {
  Loader* loader = Loader::lngc.get();
  if (!loader || index < 0 || index >= static_cast<int>(loader->LocalsArray.size())) return nullptr;
  return loader->LocalsArray[static_cast<size_t>(index)].get();
}

int local_id_of(const GameObject* o) {
  const Local_Scripts* l = o ? o->GetComponent<Local_Scripts>() : nullptr;
  return l ? l->LocalId : kNone;
}

Groups_Scripts* player_group() { return Loader::msc ? Loader::msc->player_group() : nullptr; }

}  // namespace

void Bot_gc_Scripts::Awake() {
  BotGroupScript = gameObject().GetComponent<Groups_Scripts>();
  if (BotGroupScript) IdMyGroup = BotGroupScript->IdGroup;
}

// The order matters: the skill level sets how many posts to pick, the posts must exist before
// squads can be matched to them, and only then is the count right for ordering new squads.
void Bot_gc_Scripts::Start() {
  update_skill_level();
  update_group_state();
  find_all_my_squades();
  check_squades();
}

void Bot_gc_Scripts::update_skill_level() {
  const int skill = ensure_savefile_controller(scene()).savedata.skill;
  // A skill outside 0 to 2 leaves the fields as they were. Skill 0 has equal time bounds and takes
  // 25 seconds without a random draw.
  if (skill >= 0 && skill <= 2) {
    const Difficulty& d = kDifficulty[skill];
    count_squade_keeper = d.keepers;
    count_squade_agressor = d.attackers;
    added_time = d.time_min == d.time_max ? d.time_min : engine().random().Range(d.time_min, d.time_max);
    actor_count_unit = d.actor_count_unit;
  }
  // At skill 1, a player group of level 16 raises the limit from 3 + 1 = 4 squads to 5.
  if (const Groups_Scripts* player = player_group(); player && player->LevelGroup >= kAttackersLevel)
    count_squade_agressor += 1;
  max_squade_count = count_squade_keeper + count_squade_agressor;
}

void Bot_gc_Scripts::update_group_state() {
  // LastBase remembers the last base held, so posts can still be measured from it while BaseLocal
  // is empty.
  if (BotGroupScript && BotGroupScript->BaseLocal) LastBase = BotGroupScript->BaseLocal;
  if (LastBase) id_base_local = local_id_of(LastBase.get());
  sorting_all_points();
}

void Bot_gc_Scripts::sorting_all_points() {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  if (!loader || !msc || !LastBase) return;
  const size_t n = loader->LocalsArray.size();
  std::vector<float> distance(n, kChosen);
  for (size_t i = 0; i < n; ++i)
    if (const GameObject* l = loader->LocalsArray[i].get()) distance[i] = msc->ReturnDistance(*LastBase, *l);

  const GameObject* base = LastBase.get();
  // Each round takes the nearest local left: distances of 4, 2 and 7 with two keepers give index
  // 1, then index 0. Equal distances go to the lower index. Posts are appended to those already
  // listed.
  for (int k = 0; k < count_squade_keeper; ++k) {
    int best = -1;
    for (size_t i = 0; i < n; ++i) {
      if (loader->LocalsArray[i].get() == base || distance[i] >= kChosen) continue;
      if (best < 0 || distance[i] < distance[static_cast<size_t>(best)]) best = static_cast<int>(i);
    }
    // A sector with fewer locals than posts simply has fewer posts.
    if (best < 0) break;
    distance[static_cast<size_t>(best)] = kChosen;
    array_my_closure_point.push_back(best);
    array_my_closure_point_filler.push_back(kNone);
  }
}

// Adds to current_squade_count without resetting it, so it counts on running once, from Start.
// Squads that hold a post mark it as taken, which keeps squade_turn from sending another one
// there.
void Bot_gc_Scripts::find_all_my_squades() {
  CreatedSquades.clear();
  Loader* loader = Loader::lngc.get();
  if (!loader || !loader->m_squade_cnt) return;
  for (GameObject* child : loader->m_squade_cnt->children()) {
    auto* squad = child->GetComponent<Squade_Scripts>();
    if (!squad || squad->GroupId != IdMyGroup || squad->commander_tag != 0) continue;
    CreatedSquades.emplace_back(squad);
    current_squade_count += 1;
    const int task = squad->bot_target_local;
    if (task == kBotAttacker || task == kBotIdle) continue;
    for (size_t p = 0; p < array_my_closure_point.size(); ++p)
      if (array_my_closure_point[p] == task) array_my_closure_point_filler[p] = kTaken;
  }
}

// Orders at most one squad per call; instance_new_squade comes back here after each build, which
// is how the group grows to its limit.
void Bot_gc_Scripts::check_squades() {
  if (current_squade_count < max_squade_count) call_new_squade();
  check_squade_to_go();
}

void Bot_gc_Scripts::call_new_squade() {
  // The wait is the difficulty's time plus each warrior's training: 25 seconds and three warriors
  // at 4 seconds each make 37. Empty slots and ranks outside ArrayWarrior add nothing.
  time_all_squade = static_cast<float>(added_time);
  if (!BotGroupScript || !BotGroupScript->BaseLocal || creating) return;
  Loader* loader = Loader::lngc.get();
  if (!loader) return;
  WarriorsNewSq = get_bot_squade_ids(*loader);
  const auto& ranks = BotGroupScript->ArrayWarrior;
  for (int rank : WarriorsNewSq)
    if (rank != kNone && rank >= 0 && rank < static_cast<int>(ranks.size()))
      time_all_squade += ranks[static_cast<size_t>(rank)].time_to_training;
  creating = true;
  // Counted when ordered and not when built, so check_squades does not see the place as free in
  // the meantime.
  current_squade_count += 1;
  build_due = engine().time.time + time_all_squade;
  Invoke([this] { instance_new_squade(); }, time_all_squade);
}

void Bot_gc_Scripts::instance_new_squade() {
  build_due = -1;
  // Without a base the squad is never built and its place stays counted: the group is done.
  if (!BotGroupScript || !BotGroupScript->BaseLocal) return;
  const GameObject& base = *BotGroupScript->BaseLocal;

  CreaterSqClass composition;
  composition.Warrior_Array_idsrank = WarriorsNewSq;
  composition.warriorscount = static_cast<int>(std::count_if(WarriorsNewSq.begin(), WarriorsNewSq.end(), [](int r) { return r != kNone; }));
  composition.NameSq = MainMethods_Scripts::get_squade_name();

  const platform::Vec2 at = base.position();
  Squade_Scripts* squad = Loader::msc ? Loader::msc->create_new_squade(composition, IdMyGroup, {at.x, at.y, 0}, ground_of(base), true) : nullptr;

  std::erase_if(CreatedSquades, [](const platform::Ref<Squade_Scripts>& s) { return !s; });
  if (squad) CreatedSquades.emplace_back(squad);
  // Has to be cleared before check_squades, or call_new_squade would turn the next order away.
  creating = false;
  check_squade_to_go();
  check_squades();
}

void Bot_gc_Scripts::check_squade_to_go() {
  // squade_turn never changes the list, but a copy keeps that a local fact.
  const auto squads = CreatedSquades;
  for (const auto& ref : squads)
    if (Squade_Scripts* squad = ref.get(); squad && squad->bot_target_local == kBotIdle) squade_turn(*squad, false);
}

// True only when the player has a base, which lets squade_turn dereference player_group() without
// checking again. At skill 2, a count of 5 warriors spares the base and 6 does not.
bool Bot_gc_Scripts::mercy_on() const {
  const Groups_Scripts* player = player_group();
  if (!player || !player->BaseLocal) return false;
  return ensure_savefile_controller(scene()).savedata.current_warriors_count <= actor_count_unit;
}

void Bot_gc_Scripts::squade_turn(Squade_Scripts& squad, bool only_agressive) {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  if (!loader || !msc) return;
  // A LocalId is compared with indices into LocalsArray below, so the two numberings must agree.
  const int spared = mercy_on() ? local_id_of(player_group()->BaseLocal.get()) : kNone;

  if (!only_agressive)
    for (size_t p = 0; p < array_my_closure_point.size(); ++p) {
      const int post = array_my_closure_point[p];
      if (post == spared || array_my_closure_point_filler[p] != kNone) continue;
      GameObject* local = local_object(post);
      if (!local) continue;
      // Marked at once, so another idle squad handled in the same pass goes on to the next post.
      array_my_closure_point_filler[p] = kTaken;
      squad.bot_target_local = post;
      send_to(squad, *local);
      return;
    }

  std::vector<GameObject*> targets;
  for (size_t i = 0; i < loader->LocalsArray.size(); ++i) {
    GameObject* o = loader->LocalsArray[i].get();
    const Local_Scripts* l = o ? o->GetComponent<Local_Scripts>() : nullptr;
    if (!l || static_cast<int>(i) == spared) continue;
    if (l->IdGpCapture == kNone || msc->checkFight(l->IdGpCapture, IdMyGroup)) targets.push_back(o);
  }
  // With nothing to attack, an idle squad stays idle and gets another turn at the next
  // check_squade_to_go.
  if (targets.empty()) return;
  GameObject* target = targets[static_cast<size_t>(engine().random().Range(0, static_cast<int>(targets.size()) - 1))];
  squad.bot_target_local = kBotAttacker;
  send_to(squad, *target);
}

// Aims up to 0.2 off the local's centre on each ground axis, so an x of 5 becomes something from
// 4.8 to 5.2.
void Bot_gc_Scripts::send_to(Squade_Scripts& squad, const GameObject& local) {
  platform::Random& rnd = engine().random();
  platform::Vec3 p = ground_of(local);
  p.x += rnd.Range(-kSpread, kSpread);
  p.z += rnd.Range(-kSpread, kSpread);
  squad.SquadeMoveStart(p);
}

// Gives the first attacker in the list a new random target; squads on posts are left where they
// are.
void Bot_gc_Scripts::squade_finish_capture(int /*target_id*/) {
  for (const auto& ref : CreatedSquades)
    if (Squade_Scripts* squad = ref.get(); squad && squad->bot_target_local == kBotAttacker) {
      squade_turn(*squad, true);
      return;
    }
}

// Diverts one attacker without changing its bot_target_local, so it still counts as an attacker
// and can be redirected later.
void Bot_gc_Scripts::call_help_to_point(GameObject& local) {
  for (const auto& ref : CreatedSquades)
    if (Squade_Scripts* squad = ref.get(); squad && squad->bot_target_local == kBotAttacker) {
      send_to(*squad, local);
      return;
    }
}

int Bot_gc_Scripts::living_squads() const {
  int n = 0;
  for (const auto& ref : CreatedSquades)
    if (ref && ref->warrior_count() > 0) ++n;
  return n;
}

void Bot_gc_Scripts::squade_dead(int target_id) {
  // Recounted rather than decremented: the group's legend squad dies through here too, and it
  // was never one of the commanded squads. By now the dying squad has no living warrior.
  current_squade_count = living_squads() + (creating ? 1 : 0);
  if (target_id == kBotIdle) return;
  if (target_id != kBotAttacker) {
    // Posts may repeat a local after a change of base; free one that is actually held.
    for (size_t p = 0; p < array_my_closure_point.size(); ++p)
      if (array_my_closure_point[p] == target_id && array_my_closure_point_filler[p] == kTaken) {
        array_my_closure_point_filler[p] = kNone;
        // One dead squad frees one post: with posts 4, 7, 4 both held at 4, the second stays
        // taken.
        break;
      }
  }
  // Runs after the post is freed, so an idle squad can take it over in this same call.
  check_squades();
}

}  // namespace karvell
