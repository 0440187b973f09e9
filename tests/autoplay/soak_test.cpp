/*
 * Plays campaigns with the bot and expects the world's rules to hold, then breaks those rules by
 * hand to show that the checkers notice. The fixture tests begin with a short played campaign that
 * check_invariants() finds in order, change one part of it and search the reported lines for the
 * matching text. The last test watches a scene load instead: SceneChangeCheck is called after
 * every frame, before and during a journey, and must name the one object that should not have
 * survived.
 */
#include <gtest/gtest.h>

#include <functional>

#include "autoplay/autoplay.h"
#include "autoplay/invariants.h"
#include "autoplay/soak.h"
#include "game/game.h"
#include "harness/harness.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "travel/travel.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {
namespace {

// Ends each line with a newline, so a text searched for in the result cannot match across two
// violations. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(Soak, AFewHoursOfCampaignKeepEveryInvariant) {
  Harness h(4, /*with_game_scenes=*/true);
  AutoPlayer bot(h.engine());
  SoakRun run;
  run.play.hours = 3;
  run.register_scenes = register_scenes;
  SoakReport report;
  std::string error;
  ASSERT_TRUE(run_soak(h.engine(), run, bot, report, error)) << error;
  EXPECT_EQ(report.violation_count, 0) << joined(report.violations);
  // No violations means little if nothing was looked at, so the run must also have made several
  // checks and at least one scene change.
  EXPECT_GE(report.checks, 3);
  EXPECT_GE(report.scene_changes, 1) << report.bot.dump();
  EXPECT_EQ(report.sectors_visited.size(), report.bot["sectors_visited"].size());
}

// A campaign a little way in, with squads of several groups on the map.
class InvariantsTest : public ::testing::Test {
 protected:
  // The campaign has to run first, because the Loader pointers are read from the world it sets up.
  void SetUp() override {
    AutoplayRun run;
    run.hours = 0.3;
    std::string error;
    ASSERT_TRUE(run_autoplay(h.engine(), run, bot, error)) << error;
    msc = Loader::msc.get();
    loader = Loader::lngc.get();
    ASSERT_TRUE(msc && loader);
    // The tests below blame every violation on their own change, which holds only if the world
    // starts without one.
    ASSERT_TRUE(check_invariants(h.engine()).empty()) << joined(check_invariants(h.engine()));
  }

  // Gives the first squad of the player's group that has warriors, or null if there is none;
  // children without a Squade_Scripts are passed over.
  Squade_Scripts* player_squad() const {
    for (platform::GameObject* o : loader->m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && s->GroupId == loader->IdGroup && s->warrior_count() > 0) return s;
    return nullptr;
  }
  Local_Scripts* local(int id) const { return loader->local(id); }
  saveclass& record() const { return SavefileController_scr::Instance->savedata; }

  // The harness stands before the bot because members are built in this order and the bot needs
  // its engine; they are destroyed in reverse, so the bot goes first.
  Harness h{2, /*with_game_scenes=*/true};
  AutoPlayer bot{h.engine()};
  MainScript* msc = nullptr;
  Loader* loader = nullptr;
};

TEST_F(InvariantsTest, EachBrokenRuleIsNamed) {
  Squade_Scripts* squad = player_squad();
  ASSERT_NE(squad, nullptr);
  Warrior_Scripts* warrior = squad->living_warriors().front();
  Groups_Scripts* player = msc->player_group();
  // Each case breaks one thing, and puts it back.
  struct Case {
    // A part of the violation's text that must appear while the change is in place.
    const char* expect;
    std::function<void()> apply, undo;
  };
  // One variable serves all the cases, which works because each case's undo runs before the next
  // apply. Cases that use it must store the old value before they overwrite it.
  int saved = 0;
  std::string saved_tag;
  // The counters are shifted instead of set, so they are wrong whatever the campaign has reached:
  // LocalCapture one too high, the population two too high. The cases that expect 999 in the text
  // mostly write kNone, which is printed as that number.
  const Case cases[] = {
      {"LocalCapture", [&] { player->LocalCapture += 1; }, [&] { player->LocalCapture -= 1; }},
      {"WarriorInSector", [&] { player->WarriorInSector -= 1; }, [&] { player->WarriorInSector += 1; }},
      {"population counter", [&] { record().current_warriors_count += 2; }, [&] { record().current_warriors_count -= 2; }},
      {"owned by group 11", [&] { saved = local(0)->IdGpCapture, local(0)->IdGpCapture = 11; }, [&] { local(0)->IdGpCapture = saved; }},
      {"base of nobody", [&] { saved = local(0)->IdGpCapture, local(0)->IdGpCapture = kNone, local(0)->Base = 1; },
       [&] { local(0)->Base = 0, local(0)->IdGpCapture = saved; }},
      {"carries weapon 999", [&] { saved = warrior->Index_Weapon, warrior->Index_Weapon = kNone; }, [&] { warrior->Index_Weapon = saved; }},
      {"has rank 999", [&] { saved = warrior->IdRank, warrior->IdRank = kNone; }, [&] { warrior->IdRank = saved; }},
      {"keeps local 50", [&] { saved = squad->bot_target_local, squad->bot_target_local = 50; }, [&] { squad->bot_target_local = saved; }},
      {"names nothing: tag 'Equip', id 999", [&] { squad->Inventory.emplace_back("Equip", kNone, 1); }, [&] { squad->Inventory.pop_back(); }},
      {"carries artifact 999", [&] { saved = squad->ArtArray[1], squad->ArtArray[1] = 9999; }, [&] { squad->ArtArray[1] = saved; }},
      {"history's length is 24", [&] { saved = msc->LastMessages, msc->LastMessages = 24; }, [&] { msc->LastMessages = saved; }},
      {"asks for Equip 999", [&] { msc->ArrayMyTask[3] = {0, kNone, "Equip", 1, 0, 100, 0, kNone}; }, [&] { msc->ArrayMyTask[3] = {}; }},
      {"would repair", [&] { saved = record().mm, record().mm = 75; }, [&] { record().mm = saved; }},
      {"hunger -4", [&] { saved = squad->Hunger, squad->Hunger = -4; }, [&] { squad->Hunger = saved; }},
  };
  for (const Case& c : cases) {
    c.apply();
    const std::string found = joined(check_invariants(h.engine()));
    // The world is restored before anything is judged, so a case that fails does not spoil the
    // ones after it.
    c.undo();
    // One change may break several rules, so the expected text only has to be among the lines
    // found. It is matched as a part: "carries artifact 999" is also found in a line that says
    // 9999, the value that case writes.
    EXPECT_NE(found.find(c.expect), std::string::npos) << "expected \"" << c.expect << "\" in:\n" << found;
    EXPECT_TRUE(check_invariants(h.engine()).empty()) << c.expect << " was not put back";
  }
}

TEST_F(InvariantsTest, ASquadWithoutWarriorsAndAQueueThatMiscountsAreFound) {
  // The squad is made straight from the template and given a group but no warriors.
  platform::GameObject* empty = h.scene().Instantiate(msc->squade_template, loader->m_squade_cnt.get());
  ASSERT_NE(empty, nullptr);
  empty->GetComponent<Squade_Scripts>()->GroupId = loader->IdGroup;
  std::string found = joined(check_invariants(h.engine()));
  EXPECT_NE(found.find("has no living warrior"), std::string::npos) << found;
  h.scene().Destroy(empty);

  Creater_Scripts* queue = Creater_Scripts::of(h.scene());
  ASSERT_NE(queue, nullptr);
  CreaterSqClass order;
  order.NameSq = "Alfa 12";
  // Two places hold rank ids, 0 and 1, and two are kNone, while the count below says 3; hence
  // "counts 3 warriors but holds 2". The order is put into the slot directly, so the population
  // counter is not raised for it either.
  order.Warrior_Array_idsrank = {0, 1, kNone, kNone};
  order.warriorscount = 3;
  queue->array_Squades[4] = order;
  found = joined(check_invariants(h.engine()));
  EXPECT_NE(found.find("training slot 4 counts 3 warriors but holds 2"), std::string::npos) << found;
  EXPECT_NE(found.find("the population counter is"), std::string::npos) << found;  // it did not count them
}

TEST(SceneChangeCheck, AnObjectOfTheLastSectorThatOutlivesItIsFound) {
  Harness h(6, /*with_game_scenes=*/true);
  // The check is built on object counts taken from freshly made scenes, which tell it what a scene
  // holds without leftovers.
  SceneChangeCheck check(SceneChangeCheck::fresh_counts(register_scenes, h.data_dir()));
  AutoPlayer bot(h.engine());
  AutoplayRun run;
  run.hours = 0.05;
  std::string error;
  // The check also has to follow the frames before the journey. What it returns during this
  // lead-in is not kept.
  ASSERT_TRUE(run_autoplay(h.engine(), run, bot, error, [&] { check.after_frame(h.engine()); })) << error;
  // One journey as the travel panel makes it, with one stray object kept across the load.
  h.scene().KeepAcrossLoads(h.scene().Create("stray"));
  ASSERT_EQ(start_journey(0, true), "");
  std::vector<std::string> found;
  // Stops at the first completed check, or after 120 frames if the load never comes, and then the
  // assertion below fails. This relies on the lead-in having made no scene change, or the loop
  // would not run at all.
  for (int i = 0; i < 120 && check.checked() == 0; ++i) {
    h.step_frames(1);
    for (const std::string& v : check.after_frame(h.engine())) found.push_back(v);
  }
  ASSERT_EQ(check.checked(), 1);
  const std::string all = joined(found);
  EXPECT_NE(all.find("object 'stray' (1 objects) outlived the scene"), std::string::npos) << all;
  EXPECT_EQ(found.size(), 1u) << all;  // squads on the way and the loading screen are expected
}

}  // namespace
}  // namespace karvell::testing
