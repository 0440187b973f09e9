// Wiring of the commander AI into the sector start-up and the headless runner's dump.
#include <nlohmann/json.hpp>

#include "ai/bot_gc_scripts.h"
#include "kit/world_dump.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

namespace {

using nlohmann::json;

json squad_entry(const Squade_Scripts& squad) {
  return {{"name", squad.PlNameSq}, {"task", squad.bot_target_local}, {"warriors", squad.warrior_count()}};
}

// A squad's task is kBotAttacker, kBotIdle or else taken as the id of a local it keeps. The
// keepers total and the posts are counted apart: a squad keeping a local that is not among the
// posts raises the total without showing up in a post's own list.
json dump_commander(platform::Engine& engine, const Bot_gc_Scripts& bot) {
  json posts = json::array();
  for (size_t p = 0; p < bot.array_my_closure_point.size(); ++p) {
    const int local = bot.array_my_closure_point[p];
    json keepers = json::array();
    for (const auto& ref : bot.CreatedSquades)
      if (ref && ref->bot_target_local == local) keepers.push_back(ref->PlNameSq);
    // The filler is read at the same index as the post, so the two arrays must stay equally long.
    posts.push_back({{"local", local}, {"filler", bot.array_my_closure_point_filler[p]}, {"keepers", keepers}});
  }
  json squads = json::array();
  int attackers = 0, keepers = 0, idle = 0;
  for (const auto& ref : bot.CreatedSquades) {
    if (!ref) continue;
    squads.push_back(squad_entry(*ref));
    const int task = ref->bot_target_local;
    (task == kBotAttacker ? attackers : task == kBotIdle ? idle : keepers) += 1;
  }
  json preparation = {{"added_time", bot.added_time}, {"time_all_squade", bot.time_all_squade}};
  // Seconds of game time left until the build: with build_due at 130 and the clock at 118 it shows
  // 12. A negative build_due means that nothing is scheduled and gives null, which keeps it apart
  // from a build due right now, shown as 0.
  preparation["build_in"] = bot.build_due >= 0 ? json(bot.build_due - engine.time.time) : json(nullptr);
  preparation["WarriorsNewSq"] = bot.WarriorsNewSq;
  return {{"group", bot.IdMyGroup},
          {"name", bot.BotGroupScript ? bot.BotGroupScript->Name_Groups : std::string()},
          {"Idcharacter", bot.Idcharacter},
          {"id_base_local", bot.id_base_local},
          {"has_base", bot.BotGroupScript && bot.BotGroupScript->BaseLocal},
          {"posts", posts},
          {"current_squade_count", bot.current_squade_count},
          {"max_squade_count", bot.max_squade_count},
          {"count_squade_keeper", bot.count_squade_keeper},
          {"count_squade_agressor", bot.count_squade_agressor},
          {"living_squads", bot.living_squads()},
          {"keepers", keepers},
          {"attackers", attackers},
          {"idle", idle},
          {"actor_count_unit", bot.actor_count_unit},
          {"mercy", bot.mercy_on()},
          {"creating", bot.creating},
          {"preparation", preparation},
          {"squads", squads}};
}

json dump_commanders(platform::Engine& engine) {
  json out = json::array();
  MainScript* msc = Loader::msc.get();
  // Before a sector is up there is no main script; the section is then an empty array rather than
  // null.
  if (!msc) return out;
  for (const auto& group : msc->AllGC)
    if (const Bot_gc_Scripts* bot = group ? group->GetComponent<Bot_gc_Scripts>() : nullptr)
      out.push_back(dump_commander(engine, *bot));
  return out;
}

}  // namespace

// The character id is filled in after AddComponent returns, so code that runs inside that call
// still finds the default 0.
void add_commander(platform::GameObject& group, int character_id) {
  group.AddComponent<Bot_gc_Scripts>()->Idcharacter = character_id;
}

void register_commander_ai(platform::Engine& engine) {
  register_dump_section(engine, "commanders", dump_commanders);
}

}  // namespace karvell
