// A real campaign sector left to itself for game hours: the commanders build, post and send
// squads, squads fight and capture, and every count stays what the map shows.
//
// The same run from the command line (dump at the end, "commanders", "groups", "locals"):
//   build-ai/bin/karvell-sim --new-campaign --sector 0 --difficulty 2 --seed 5 --seconds 2250 --dt 0.05 --out /tmp/run.json
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "ai/bot_gc_scripts.h"
#include "kit/world_dump.h"
#include "harness/harness.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "persistence/game_start.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {
namespace {

// Lets the commanders play a freshly started campaign sector for hours of game time and compares
// their bookkeeping with the map every five seconds. Campaign starts the sector and collects the
// commanders and squads anew on each call; its recount of squads, posts, locals and warriors
// returns one line of text per mismatch. The test steps, checks, and then tallies squads and
// captures to prove that the run was not an idle one. Loader's static references tie a run
// together, so two campaigns must not overlap.
constexpr double kGameHour = 60 * 5;  // 60 game minutes of 5 seconds
// From 5:00 to past noon: the first blowout comes at 10:00 and kills whoever is in the open.
constexpr double kRun = 7.5 * kGameHour;

struct Campaign {
  Harness h;
  Loader* loader = nullptr;
  MainScript* msc = nullptr;
  std::set<uint64_t> legend_squads;  // object ids of the legend squads made at the start

  // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed start is recorded with
  // EXPECT and the test body has to check msc before it uses the sector.
  Campaign(uint64_t seed, int skill) : h(seed, true) {
    NewCampaign c;
    c.sector = 0;
    c.skill = skill;
    const SectorStart start = prepare_new_campaign(h.engine(), c);
    EXPECT_TRUE(start.ok()) << start.error;
    EXPECT_TRUE(h.load_scene(start.scene));
    // The order matters: the static references are read after the first frame, and the legend
    // squads are noted before the second, so the set holds only those made at the start.
    h.step_frames(1);
    loader = Loader::lngc.get();
    msc = Loader::msc.get();
    if (!loader) return;
    for (platform::GameObject* o : loader->m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && s->commander_tag == 1) legend_squads.insert(o->id());
    h.step_frames(1);  // the commanders take charge
  }
  // Runs before the harness member is destroyed, so the next seed's campaign does not start with
  // references into this one's scene.
  ~Campaign() { Loader::reset_static_refs(); }

  std::vector<Bot_gc_Scripts*> commanders() const {
    std::vector<Bot_gc_Scripts*> out;
    for (const auto& g : msc->AllGC)
      if (auto* bot = g->GetComponent<Bot_gc_Scripts>()) out.push_back(bot);
    return out;
  }

  std::vector<Squade_Scripts*> squads() const {
    std::vector<Squade_Scripts*> out;
    // A destroyed object may still be listed among the children, so it is filtered out here and
    // does not count as a squad on the map.
    for (platform::GameObject* o : loader->m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && !o->destroyed()) out.push_back(s);
    return out;
  }

  // Every way the commanders' bookkeeping and the map could disagree; empty when they agree.
  std::string inconsistencies() const {
    std::ostringstream out;
    const auto all = squads();
    for (Bot_gc_Scripts* bot : commanders()) {
      const int g = bot->IdMyGroup;
      std::set<const Squade_Scripts*> commanded;
      // A reference may be empty or lead to a squad with nobody left alive; neither counts as
      // commanded.
      for (const auto& ref : bot->CreatedSquades)
        if (ref && ref->warrior_count() > 0) commanded.insert(ref.get());
      // A squad in preparation already takes up a place: two commanded squads and one being
      // prepared must give a count of 3.
      const int expected = static_cast<int>(commanded.size()) + (bot->creating ? 1 : 0);
      if (bot->current_squade_count != expected)
        out << "group " << g << ": counts " << bot->current_squade_count << " but commands " << commanded.size()
            << (bot->creating ? " + 1 in preparation" : "") << "\n";
      if (bot->current_squade_count > bot->max_squade_count)
        out << "group " << g << ": " << bot->current_squade_count << " over the limit " << bot->max_squade_count << "\n";
      // The reverse check: each squad of the group on the map must be known to its commander.
      // Legend squads are exempt because commanders do not take them over.
      for (const Squade_Scripts* s : all)
        if (s->GroupId == g && !commanded.contains(s) && !legend_squads.contains(s->gameObject().id()))
          out << "group " << g << ": squad '" << s->PlNameSq << "' is on the map but not commanded\n";
      // Each taken post has its keeper and each keeper its post.
      std::map<int, int> taken, keepers;
      // Posts are counted per local, not merely collected, because a local can be listed twice
      // once a new base has added its own posts behind the old ones.
      for (size_t p = 0; p < bot->array_my_closure_point.size(); ++p)
        if (bot->array_my_closure_point_filler[p] == 1) taken[bot->array_my_closure_point[p]] += 1;
      // Idle squads and attackers carry a marker instead of a local's id, so they hold no post.
      // Only counts of one or more enter either map, which lets the two be compared directly.
      for (const Squade_Scripts* s : commanded)
        if (s->bot_target_local != kBotIdle && s->bot_target_local != kBotAttacker) keepers[s->bot_target_local] += 1;
      if (taken != keepers) out << "group " << g << ": taken posts and keepers differ\n";
    }
    std::map<int, int> warriors;
    for (const Squade_Scripts* s : all) warriors[s->GroupId] += s->warrior_count();
    std::map<int, int> owned;
    for (const auto& ref : loader->LocalsArray) {
      const auto* l = ref->GetComponent<Local_Scripts>();
      if (l->IdGpCapture != kNone) owned[l->IdGpCapture] += 1;
      // Base links are checked from both ends: a local flagged as base must be its owner's
      // BaseLocal, and further down a group's BaseLocal must be flagged and held by that group.
      // Two flagged bases for one group would fail here, since BaseLocal can match only one.
      if (l->Base == 1) {
        const Groups_Scripts* owner = msc->group(l->IdGpCapture);
        if (!owner || owner->BaseLocal.get() != ref.get()) out << "local " << l->LocalId << ": a base nobody has\n";
      }
    }
    for (size_t g = 0; g < msc->AllGC.size(); ++g) {
      const auto* rec = msc->group(static_cast<int>(g));
      // Looking up a group without an entry yields 0, so a group that holds nothing must also have
      // LocalCapture at 0. The warrior count below works the same way.
      if (rec->LocalCapture != owned[static_cast<int>(g)])
        out << "group " << g << ": LocalCapture " << rec->LocalCapture << " but holds " << owned[static_cast<int>(g)] << "\n";
      if (rec->WarriorInSector != warriors[static_cast<int>(g)])
        out << "group " << g << ": WarriorInSector " << rec->WarriorInSector << " but " << warriors[static_cast<int>(g)] << " on the map\n";
      if (rec->BaseLocal) {
        const auto* base = rec->BaseLocal->GetComponent<Local_Scripts>();
        if (base->IdGpCapture != static_cast<int>(g) || base->Base != 1) out << "group " << g << ": base not its own\n";
      }
    }
    return out.str();
  }
};

TEST(CommanderScenario, HoursOfASectorLeftToItselfKeepEveryCountConsistent) {
  for (const auto& [seed, skill] : {std::pair<uint64_t, int>{5, 2}, {11, 1}}) {
    Campaign c(seed, skill);
    ASSERT_NE(c.msc, nullptr);
    ASSERT_FALSE(c.commanders().empty()) << "the start sector has no computer group with a base";

    int built = 0, captures = 0, losses = 0;
    std::map<int, int> owner_before;
    for (const auto& ref : c.loader->LocalsArray) owner_before[ref->GetComponent<Local_Scripts>()->LocalId] = ref->GetComponent<Local_Scripts>()->IdGpCapture;
    std::set<uint64_t> seen;
    int vanished = 0;
    // 2250 seconds in steps of 5 make 450 checks per seed.
    for (double t = 0; t < kRun; t += 5) {
      c.h.step_seconds(5, 1.0f / 30.0f);
      const std::string wrong = c.inconsistencies();
      // Stops at the first mismatch, with the seed and time needed to repeat it, before later
      // errors can pile up on top of it.
      ASSERT_TRUE(wrong.empty()) << "seed " << seed << " after " << t + 5 << " s:\n" << wrong;
      std::set<uint64_t> now;
      for (Squade_Scripts* s : c.squads()) now.insert(s->gameObject().id());
      // The insertion reports true only for an id not met before, so a squad adds one however many
      // checks it lives through.
      for (uint64_t id : now) built += seen.insert(id).second ? 1 : 0;
      for (const auto& ref : c.loader->LocalsArray) {
        const auto* l = ref->GetComponent<Local_Scripts>();
        // Owners are compared once per check: a local that changes hands twice within five seconds
        // counts once, or not at all if it returns to its former owner.
        if (l->IdGpCapture != owner_before[l->LocalId]) {
          ++captures;
          if (owner_before[l->LocalId] != kNone) ++losses;
          owner_before[l->LocalId] = l->IdGpCapture;
        }
      }
    }
    // Counts the squads met at some check that are gone at the end; one that came and went between
    // two checks is in neither tally.
    for (uint64_t id : seen) {
      bool alive = false;
      for (Squade_Scripts* s : c.squads()) alive = alive || s->gameObject().id() == id;
      vanished += alive ? 0 : 1;
    }
    // The sector did live: squads were built, locals changed hands, squads were lost.
    EXPECT_GT(built, 6) << "seed " << seed;
    EXPECT_GT(captures, 0) << "seed " << seed;
    EXPECT_GT(vanished, 0) << "seed " << seed;
    // The seed is part of the property's name because a second value under the same name would
    // replace the first in the test report.
    RecordProperty("seed_" + std::to_string(seed), "built " + std::to_string(built) + ", captures " + std::to_string(captures) +
                                                    ", losses " + std::to_string(losses) + ", squads lost " + std::to_string(vanished));
  }
}

}  // namespace
}  // namespace karvell::testing
