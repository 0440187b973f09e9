// The commander's decisions: posts, difficulty, preparation, tasks, mercy, help and losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ai/bot_gc_scripts.h"
#include "ai_fixture.h"
#include "kit/world_dump.h"
#include "platform/engine.h"

namespace karvell::testing {
namespace {

constexpr int kBot = 1;
constexpr int kPlayer = 0;

void hostile_row(AiSector& s, int holder, int towards) { s.group(holder).Relative[static_cast<size_t>(towards)] = -100; }
void friendly_row(AiSector& s, int holder, int towards) { s.group(holder).Relative[static_cast<size_t>(towards)] = 50; }

// Runs game time in coarse frames: the commander works on seconds, not frames.
void run(AiSector& s, double seconds) { s.h.step_seconds(seconds, 0.1f); }

TEST(CommanderPosts, NearestLocalsToTheBaseWithTheLowerIndexOnTies) {
  // Local 0 is the base; 2, 3 and 4 are all 200 away, 5 is nearest, 1 farthest.
  const std::vector<LocalSetup> layout = {{{0, 0}, kBot, true}, {{300, 0}}, {{0, 200}}, {{200, 0}}, {{-200, 0}}, {{0, -150}}};
  struct Case {
    int skill;
    std::vector<int> posts;
  };
  for (const Case& c : {Case{0, {5, 2}}, Case{1, {5, 2, 3}}, Case{2, {5, 2}}}) {
    AiSector s({.locals = layout, .skill = c.skill});
    Bot_gc_Scripts& bot = s.attach_commander(kBot);
    EXPECT_EQ(bot.array_my_closure_point, c.posts) << "skill " << c.skill;
    EXPECT_EQ(bot.id_base_local, 0);
  }

  // A new base adds its own posts behind the old ones, which keep their state.
  AiSector s({.locals = layout, .skill = 1});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  bot.array_my_closure_point_filler[0] = 1;
  s.msc->set_new_base(kBot, 4);
  bot.update_group_state();
  EXPECT_EQ(bot.id_base_local, 4);
  EXPECT_EQ(bot.array_my_closure_point, (std::vector<int>{5, 2, 3, 0, 5, 2}));
  EXPECT_EQ(bot.array_my_closure_point_filler, (std::vector<int>{1, 999, 999, 999, 999, 999}));
}

TEST(CommanderPosts, ASectorWithFewLocalsHasFewerPosts) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{100, 0}}}, .skill = 1});
  EXPECT_EQ(s.attach_commander(kBot).array_my_closure_point, std::vector<int>{1});
}

TEST(CommanderDifficulty, KeepersAttackersPreparationAndMercyByDifficultyAndPlayerLevel) {
  struct Case {
    int skill, level, keepers, attackers, time_min, time_max, mercy;
  };
  const Case cases[] = {{0, 0, 2, 1, 25, 25, 12},  {1, 0, 3, 1, 50, 69, 12},  {2, 0, 2, 2, 25, 49, 5},
                        {0, 16, 2, 2, 25, 25, 12}, {1, 15, 3, 1, 50, 69, 12}, {1, 16, 3, 2, 50, 69, 12},
                        {2, 30, 2, 3, 25, 49, 5}};
  for (const Case& c : cases) {
    std::set<int> times;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      AiSector s({.locals = {{{0, 0}, kBot, true}, {{100, 0}}, {{200, 0}}, {{300, 0}}, {{400, 0}}},
                  .skill = c.skill, .player_level = c.level}, seed);
      Bot_gc_Scripts& bot = s.attach_commander(kBot);
      EXPECT_EQ(bot.count_squade_keeper, c.keepers) << "skill " << c.skill << " level " << c.level;
      EXPECT_EQ(bot.count_squade_agressor, c.attackers) << "skill " << c.skill << " level " << c.level;
      EXPECT_EQ(bot.max_squade_count, c.keepers + c.attackers);
      EXPECT_EQ(bot.actor_count_unit, c.mercy);
      EXPECT_GE(bot.added_time, c.time_min);
      EXPECT_LE(bot.added_time, c.time_max);
      times.insert(bot.added_time);
    }
    EXPECT_EQ(times.size() > 1, c.time_min != c.time_max) << "skill " << c.skill;
  }
}

TEST(CommanderPreparation, ASquadIsBuiltAtTheBaseAfterTheBaseTimePlusTheRanksTrainingTimes) {
  // Easy, player level 0: four novices (rank 0 trains 2 s in this fixture), 25 + 4 * 2 seconds.
  AiSector s({.locals = {{{60, -40}, kBot, true}, {{200, 0}}, {{-200, 0}}, {{0, 300}}}, .skill = 0});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  EXPECT_TRUE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 1);
  EXPECT_FLOAT_EQ(bot.time_all_squade, 33);
  EXPECT_EQ(bot.WarriorsNewSq, (std::array<int, 4>{0, 0, 0, 0}));

  run(s, 32.8);
  EXPECT_TRUE(s.squads_of(kBot).empty());
  run(s, 0.4);
  ASSERT_EQ(s.squads_of(kBot).size(), 1u);
  ASSERT_EQ(bot.CreatedSquades.size(), 1u);
  Squade_Scripts& first = *bot.CreatedSquades[0];
  EXPECT_EQ(first.GroupId, kBot);
  EXPECT_TRUE(first.PlNameSq.starts_with("ev6 ")) << first.PlNameSq;
  ASSERT_EQ(first.warrior_count(), 4);
  for (const Warrior_Scripts* w : first.living_warriors()) {
    EXPECT_EQ(w->IdRank, 0);
    EXPECT_LE(platform::distance(w->gameObject().position(), {60, -40}), 15.0f);
  }

  // The next one goes into preparation at once, and the new squad makes for the nearest post.
  EXPECT_TRUE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 2);
  EXPECT_EQ(first.bot_target_local, bot.array_my_closure_point[0]);
  EXPECT_EQ(s.target_of(first), bot.array_my_closure_point[0]);

  // Up to the limit and no further: keepers on both posts, then one attacker.
  run(s, 200);
  EXPECT_EQ(s.squads_of(kBot).size(), 3u);
  EXPECT_FALSE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 3);
  EXPECT_EQ(bot.array_my_closure_point_filler, (std::vector<int>{1, 1}));
  EXPECT_EQ(bot.CreatedSquades[2]->bot_target_local, kBotAttacker);
}

TEST(CommanderPreparation, APreparationThatFindsNoBaseStopsTheGroupsProductionForGood) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{200, 0}}, {{-200, 0}}}, .skill = 0});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  ASSERT_TRUE(bot.creating);
  s.msc->Local_Captured(0, 2, kBot);  // the group's only local, its base
  ASSERT_FALSE(s.group(kBot).BaseLocal);
  run(s, 120);
  EXPECT_TRUE(s.squads_of(kBot).empty());
  EXPECT_TRUE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 1);

  // Even a new base and fresh money prepare nothing more.
  s.msc->set_new_base(kBot, 1);
  s.msc->AddMoney(1000, kBot);
  run(s, 120);
  EXPECT_TRUE(s.squads_of(kBot).empty());
  EXPECT_EQ(bot.current_squade_count, 1);
}

TEST(CommanderStock, SquadsOnTheMapAreTakenOverButNotTheLegendOrOtherGroups) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{100, 0}}, {{0, 150}}, {{-300, 0}}}, .skill = 1});
  Squade_Scripts* keeper = s.make_squad(kBot, {0, 150});
  keeper->bot_target_local = 2;
  Squade_Scripts* attacker = s.make_squad(kBot, {-300, 0});
  attacker->bot_target_local = kBotAttacker;
  Squade_Scripts* idle = s.make_squad(kBot, {0, 0});
  Squade_Scripts* legend = s.make_squad(kBot, {0, 0});
  legend->commander_tag = 1;
  Squade_Scripts* other = s.make_squad(3, {0, 0});

  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  EXPECT_EQ(bot.array_my_closure_point, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(bot.CreatedSquades.size(), 3u);
  EXPECT_EQ(bot.CreatedSquades[0].get(), keeper);
  EXPECT_EQ(bot.CreatedSquades[1].get(), attacker);
  EXPECT_EQ(bot.CreatedSquades[2].get(), idle);
  // Three found plus one in preparation: below the limit of four.
  EXPECT_EQ(bot.current_squade_count, 4);
  EXPECT_TRUE(bot.creating);
  // The idle squad took the first free post; the keeper's post was marked taken.
  EXPECT_EQ(idle->bot_target_local, 1);
  EXPECT_EQ(bot.array_my_closure_point_filler, (std::vector<int>{1, 1, 999}));
  EXPECT_EQ(legend->bot_target_local, kBotIdle);
  EXPECT_EQ(other->bot_target_local, kBotIdle);
  EXPECT_EQ(s.target_of(*attacker), 3);
}

TEST(CommanderTasks, AttackersGoOnlyToFreeLocalsAndLocalsOfGroupsAtWarWithThem) {
  // 1 free; 2 held by a group at war with the commander's; 3 held by a neutral group; 4 the
  // commander's own; 5 held by a group the commander hates but which does not hate it back.
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 300}}, {{300, 0}, 2}, {{-300, 0}, 3}, {{0, -300}, kBot}, {{300, 300}, 4}},
              .skill = 0});
  hostile_row(s, 2, kBot);
  friendly_row(s, kBot, 2);
  friendly_row(s, 3, kBot);
  friendly_row(s, 4, kBot);
  hostile_row(s, kBot, 4);
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  Squade_Scripts* squad = s.make_squad(kBot, {0, 0});

  std::map<int, int> hits;
  for (int i = 0; i < 200; ++i) {
    bot.squade_turn(*squad, true);
    EXPECT_EQ(squad->bot_target_local, kBotAttacker);
    hits[s.target_of(*squad)] += 1;
  }
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_GT(hits[1], 0);
  EXPECT_GT(hits[2], 0);

  // With nothing to attack the squad stays as it is.
  s.locals[1]->IdGpCapture = kBot;
  s.locals[2]->IdGpCapture = 3;
  Squade_Scripts* fresh = s.make_squad(kBot, {0, 0});
  bot.squade_turn(*fresh, true);
  EXPECT_EQ(fresh->bot_target_local, kBotIdle);
  EXPECT_EQ(s.target_of(*fresh), 0);
}

TEST(CommanderTasks, MercySparesThePlayersBaseUpToFiveWarriorsOnHardButNotAtSix) {
  // The player's base (local 1) is the commander's nearest local and at war with it.
  const std::vector<LocalSetup> layout = {{{0, 0}, kBot, true}, {{100, 0}, kPlayer, true}, {{0, 250}}, {{-300, 0}}, {{0, -400}}};
  for (int population : {5, 6}) {
    AiSector s({.locals = layout, .skill = 2, .population = population});
    hostile_row(s, kPlayer, kBot);
    Bot_gc_Scripts& bot = s.attach_commander(kBot);
    ASSERT_EQ(bot.array_my_closure_point, (std::vector<int>{1, 2}));
    EXPECT_EQ(bot.mercy_on(), population == 5);

    Squade_Scripts* first = s.make_squad(kBot, {0, 0});
    bot.squade_turn(*first, false);
    EXPECT_EQ(first->bot_target_local, population == 5 ? 2 : 1) << "population " << population;

    Squade_Scripts* attacker = s.make_squad(kBot, {0, 0});
    int at_player = 0;
    for (int i = 0; i < 200; ++i) {
      bot.squade_turn(*attacker, true);
      at_player += s.target_of(*attacker) == 1 ? 1 : 0;
    }
    if (population == 5) EXPECT_EQ(at_player, 0);
    else EXPECT_GT(at_player, 0);
  }

  // No base, no mercy: the rule protects a base, not a small player.
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{100, 0}, kPlayer}}, .skill = 2, .population = 1});
  EXPECT_FALSE(s.attach_commander(kBot).mercy_on());
}

TEST(CommanderEvents, ALostLocalCallsTheFirstAttackerAndACaptureRetargetsIt) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}}, {{0, -150}}, {{400, 0}}, {{-400, 0}, kBot}, {{300, 300}}},
              .skill = 0});
  friendly_row(s, 2, kBot);
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  run(s, 200);
  ASSERT_EQ(bot.CreatedSquades.size(), 3u);
  Squade_Scripts& attacker = *bot.CreatedSquades[2];
  ASSERT_EQ(attacker.bot_target_local, kBotAttacker);
  ASSERT_NE(s.target_of(attacker), 4);  // its own local is no target

  s.msc->Local_Captured(4, 2, kBot);
  EXPECT_EQ(s.target_of(attacker), 4);
  EXPECT_EQ(attacker.bot_target_local, kBotAttacker);
  EXPECT_EQ(s.target_of(*bot.CreatedSquades[0]), 1);
  EXPECT_EQ(s.target_of(*bot.CreatedSquades[1]), 2);

  // A capture by the group, by whichever squad, sends the first attacker on to a new target
  // (a free local: group 2 is not at war with the commander's group).
  s.msc->Local_Captured(5, kBot, kNone);
  const int target = s.target_of(attacker);
  EXPECT_TRUE(target == 1 || target == 2 || target == 3) << target;
  EXPECT_EQ(attacker.bot_target_local, kBotAttacker);
  EXPECT_EQ(bot.CreatedSquades[0]->bot_target_local, 1);
  EXPECT_EQ(bot.CreatedSquades[1]->bot_target_local, 2);
}

TEST(CommanderEvents, WithoutAnAttackerALossOrACaptureMovesNobody) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}}, {{0, -150}, kBot}, {{300, 300}}}, .skill = 1});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  for (int i = 0; i < 400 && bot.CreatedSquades.size() < 3; ++i) run(s, 1);
  ASSERT_EQ(bot.CreatedSquades.size(), 3u);  // three keepers, the attacker still in preparation
  std::vector<platform::Vec3> before;
  for (const auto& ref : bot.CreatedSquades) before.push_back(AiSector::move_target(*ref));
  s.msc->Local_Captured(2, 3, kBot);
  s.msc->Local_Captured(3, kBot, kNone);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(AiSector::move_target(*bot.CreatedSquades[i]), before[i]);
}

TEST(CommanderLosses, AKeepersDeathFreesItsPostForTheNextSquadBuilt) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}}, {{0, -200}}, {{400, 0}}}, .skill = 0});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  run(s, 200);
  ASSERT_EQ(bot.current_squade_count, 3);
  Squade_Scripts* keeper = bot.CreatedSquades[0].get();
  ASSERT_EQ(keeper->bot_target_local, 1);

  s.kill_squad(*keeper);
  EXPECT_EQ(bot.array_my_closure_point_filler, (std::vector<int>{999, 1}));
  // The replacement is in preparation at once and counted.
  EXPECT_TRUE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 3);
  run(s, 60);
  EXPECT_FALSE(bot.creating);
  ASSERT_EQ(bot.CreatedSquades.size(), 3u);
  EXPECT_EQ(bot.CreatedSquades[2]->bot_target_local, 1);
  EXPECT_EQ(bot.array_my_closure_point_filler, (std::vector<int>{1, 1}));

  // An attacker's death brings a new attacker.
  Squade_Scripts* attacker = bot.CreatedSquades[1].get();
  ASSERT_EQ(attacker->bot_target_local, kBotAttacker);
  s.kill_squad(*attacker);
  EXPECT_TRUE(bot.creating);
  run(s, 60);
  EXPECT_EQ(bot.current_squade_count, 3);
  EXPECT_EQ(bot.CreatedSquades.back()->bot_target_local, kBotAttacker);
}

TEST(CommanderLosses, AnIdleSquadsDeathWaitsForTheNextStrengthCheckWhichMoneyBrings) {
  // Both posts are the group's own locals and nothing is free or hostile: the attacker idles.
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}, kBot}, {{0, -200}, kBot}}, .skill = 0});
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  run(s, 200);
  ASSERT_EQ(bot.current_squade_count, 3);
  Squade_Scripts* idle = bot.CreatedSquades[2].get();
  ASSERT_EQ(idle->bot_target_local, kBotIdle);

  s.kill_squad(*idle);
  EXPECT_EQ(bot.current_squade_count, 2);
  EXPECT_FALSE(bot.creating);
  s.msc->AddMoney(500, kBot);
  EXPECT_TRUE(bot.creating);
  EXPECT_EQ(bot.current_squade_count, 3);
}

TEST(CommanderLosses, TheLegendSquadsDeathDoesNotFreeAPlaceItNeverHeld) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}}, {{0, -200}}, {{400, 0}}}, .skill = 0});
  Squade_Scripts* legend = s.make_squad(kBot, {0, 0});
  legend->commander_tag = 1;
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  run(s, 200);
  ASSERT_EQ(bot.current_squade_count, 3);
  s.kill_squad(*legend);
  EXPECT_EQ(bot.current_squade_count, 3);
  EXPECT_FALSE(bot.creating);
  run(s, 200);
  EXPECT_EQ(s.squads_of(kBot).size(), 3u);
}

TEST(CommanderDump, ShowsPostsKeepersCountsAndThePreparation) {
  AiSector s({.locals = {{{0, 0}, kBot, true}, {{0, 150}}, {{0, -200}}, {{400, 0}}}, .skill = 0});
  register_commander_ai(s.engine());
  Bot_gc_Scripts& bot = s.attach_commander(kBot);
  run(s, 40);
  const auto dump = dump_world(s.engine())["commanders"];
  ASSERT_EQ(dump.size(), 1u);
  const auto& c = dump[0];
  EXPECT_EQ(c["group"], kBot);
  EXPECT_EQ(c["current_squade_count"], 2);
  EXPECT_EQ(c["max_squade_count"], 3);
  EXPECT_EQ(c["creating"], true);
  EXPECT_EQ(c["posts"][0]["local"], 1);
  EXPECT_EQ(c["posts"][0]["filler"], 1);
  EXPECT_EQ(c["posts"][0]["keepers"][0], bot.CreatedSquades[0]->PlNameSq);
  EXPECT_EQ(c["posts"][1]["filler"], 999);
  EXPECT_TRUE(c["preparation"]["build_in"].is_number());
  EXPECT_GT(c["preparation"]["build_in"].get<double>(), 0);
  EXPECT_LE(c["preparation"]["build_in"].get<double>(), 33);
}

}  // namespace
}  // namespace karvell::testing
