/*
 * Checks how anomalies hold, refill and give up artifacts, and what searching costs a squad in
 * radiation. The tests start a search through the detector item or start_artifact_search, then
 * step time across its ticks: the first comes about eight seconds in, later ones ten seconds
 * apart. Timed checks sit just before or just after a tick, so step lengths within a test depend
 * on each other. The last test covers the separate five-second tick of carried artifacts.
 */
#include <gtest/gtest.h>

#include "hazards/artifact_effect.h"
#include "hazards/find_art.h"
#include "hazards/radiation.h"
#include "hazards_fixture.h"
#include "items/detector_use.h"
#include "world/groups.h"

namespace karvell::testing {
namespace {

constexpr int kDetector = 10;  // the cheapest detector of the catalogue: artifacts up to 2500 RUB

// Opens a quiet sector with the first anomaly at hand. The player's level is fixed at 1 because
// the dose of a search grows with it.
struct Anomalies : ::testing::Test {
  HazardSector s;
  Anomalies_Scripts* anomaly = nullptr;
  platform::Vec2 at;  // the anomaly's map position
  void SetUp() override {
    s.open_quiet();
    anomaly = s.anomalies().at(0);
    at = anomaly->gameObject().position();
    s.group(0).LevelGroup = 1;
  }
  // Null when the squad has no search running, which is also how the tests see that one has ended.
  FindArt_Scripts* search_of(const Squade_Scripts& squad) {
    return squad.FingArt ? squad.FingArt->GetComponent<FindArt_Scripts>() : nullptr;
  }
  // Adds up CountItems rather than entries, so a stack of three artifacts counts as three.
  int artifacts_held(const Squade_Scripts& squad) {
    int n = 0;
    for (const auto& e : squad.Inventory)
      if (e.TagItem == "Art") n += e.CountItems;
    return n;
  }
};

TEST_F(Anomalies, ARefillSetsTheStockToCapacityWithThePerkAboveOne) {
  struct Case {
    int max_art, perk, before, after;
  };
  // With perk 2 a capacity of 3 refills to 3 + 2 = 5, while capacities 1 and 0 get no bonus. A
  // stock above the target is cut back: 7 becomes 3.
  const Case cases[] = {{3, 2, 0, 5}, {1, 2, 0, 1}, {0, 2, 0, 0}, {3, 0, 2, 3}, {3, 0, 7, 3}, {2, 1, 9, 3}};
  for (const Case& c : cases) {
    s.msc().up_arhunt = c.perk;
    anomaly->max_art = c.max_art;
    anomaly->ArtHave = c.before;
    anomaly->refresh_anomalies_count();
    EXPECT_EQ(anomaly->ArtHave, c.after) << "max_art " << c.max_art << ", perk " << c.perk;
  }
}

TEST_F(Anomalies, TheClockRefillsEveryAnomalyAndSaysSo) {
  // Without the perk a refill lands exactly on max_art, which the loop below compares with.
  s.msc().up_arhunt = 0;
  for (Anomalies_Scripts* a : s.anomalies()) a->ArtHave = 0;
  // The first hour only counts down to 1; the second refills and draws a new wait of 2 to 4 hours.
  s.msc().hourtoupdateanomal = 2;
  s.tick_hour();
  EXPECT_EQ(s.anomalies()[0]->ArtHave, 0);
  s.tick_hour();
  for (Anomalies_Scripts* a : s.anomalies()) EXPECT_EQ(a->ArtHave, a->max_art);
  EXPECT_GE(s.msc().hourtoupdateanomal, 2);
  EXPECT_LE(s.msc().hourtoupdateanomal, 4);
  EXPECT_TRUE(s.quick_shown(s.ev(378)));
}

TEST_F(Anomalies, ADetectorAtAnAnomalyPullsAnArtifactAfterEightSecondsThenFindsItEmpty) {
  anomaly->max_art = 1;
  anomaly->ArtHave = 1;
  Squade_Scripts* squad = s.squad(0, at);
  s.msc().UseItems(squad->gameObject(), kDetector, nullptr);
  FindArt_Scripts* search = search_of(*squad);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->AnomaliesNow.get(), &anomaly->gameObject());
  EXPECT_EQ(search->ArtMaxPrice, 2500);

  s.h.step_seconds(7.9);
  EXPECT_EQ(artifacts_held(*squad), 0);
  // 7.9 + 0.2 = 8.1 seconds, just past the first tick.
  s.h.step_seconds(0.2);
  ASSERT_EQ(artifacts_held(*squad), 1);
  const int found = squad->Inventory.back().Id;
  EXPECT_LE(Loader::itmc->all_artifact[static_cast<size_t>(found)].Price, 2500);
  EXPECT_EQ(anomaly->ArtHave, 0);
  EXPECT_TRUE(s.fast_shown(s.msc().time_header() + s.ev(167) + " " + Loader::itmc->all_artifact[static_cast<size_t>(found)].Name));
  // Dose 2 and twice the player's level 1, for the one warrior.
  EXPECT_EQ(squad->Radiation, 4);
  EXPECT_NE(radiation_effect(*squad), nullptr);

  // Ten seconds later the anomaly is empty: the search says so, irradiates no more and ends.
  squad->warrior(0)->Health = 500;
  // Starting again from zero, any dose from the next tick would show in the check below.
  squad->Radiation = 0;
  squad->checkToRad();
  s.h.step_seconds(10);
  EXPECT_TRUE(s.fast_shown(s.msc().time_header() + s.ev(168)));
  EXPECT_EQ(squad->Radiation, 0);
  s.h.step_seconds(1);
  EXPECT_FALSE(squad->FingArt);
  EXPECT_EQ(artifacts_held(*squad), 1);
}

TEST_F(Anomalies, ADetectorBelowEveryPriceNeverFindsAnythingYetEveryTickIrradiates) {
  // Both prices are above the detector's 2500, so no draw can succeed although the stock is 3.
  anomaly->ArtArrayId = {4, 5};  // 4000 and 5000 RUB
  anomaly->ArtHave = 3;
  Squade_Scripts* squad = s.squad(0, at, 2);
  s.msc().UseItems(squad->gameObject(), kDetector, nullptr);
  ASSERT_NE(search_of(*squad), nullptr);
  // Each of the two warriors takes 2 + 2 * 1 = 4, so a tick adds 8.
  const int ticks_radiation[] = {8, 16, 24};
  for (int tick = 0; tick < 3; ++tick) {
    s.h.step_seconds(tick == 0 ? 8.1 : 10);
    EXPECT_EQ(squad->Radiation, ticks_radiation[tick]) << "tick " << tick;
  }
  EXPECT_EQ(artifacts_held(*squad), 0);
  EXPECT_EQ(anomaly->ArtHave, 3);
  EXPECT_NE(search_of(*squad), nullptr);
  EXPECT_FALSE(search_of(*squad)->ending);
}

TEST_F(Anomalies, EachPresentWarriorTakesTheDoseSoftenedByItsOwnResistance) {
  struct Case {
    int start, want;
  };
  // Dose 10, player level 5, resistances 0 and 50: +20, then +15.
  for (const Case c : {Case{0, 35}, Case{80, 100}}) {
    Squade_Scripts* squad = s.squad(0, at, 2);
    squad->warrior(1)->RadResist = 50;
    squad->Radiation = c.start;
    anomaly->RadiationAdded = 10;
    // An empty anomaly gives no dose, so it is restocked for each case.
    anomaly->ArtHave = 3;
    s.group(0).LevelGroup = 5;
    start_artifact_search(s.msc(), *squad, 0, &anomaly->gameObject());
    ASSERT_NE(search_of(*squad), nullptr);
    // Called directly, this applies one tick without the eight-second wait.
    search_of(*squad)->ArtFind();
    EXPECT_EQ(squad->Radiation, c.want) << "from " << c.start;
  }
}

TEST_F(Anomalies, ADetectorAwayFromAnyAnomalyReportsAtItsFirstTickAndEnds) {
  Squade_Scripts* squad = s.squad(0, at + platform::Vec2{0, 60});  // 0.9 ground units away
  s.msc().UseItems(squad->gameObject(), kDetector, nullptr);
  ASSERT_NE(search_of(*squad), nullptr);
  EXPECT_FALSE(search_of(*squad)->AnomaliesNow);
  // The first tick finds no anomaly, so it reports and adds no radiation; the search is gone a
  // second later.
  s.h.step_seconds(8.1);
  EXPECT_TRUE(s.fast_shown("<color=orange>" + s.msc().GetNowTime() + " " + s.ev(9) + "</color>\n" + s.ev(169)));
  EXPECT_EQ(squad->Radiation, 0);
  s.h.step_seconds(1);
  EXPECT_FALSE(squad->FingArt);
}

TEST_F(Anomalies, ArtifactsActOnTheSquadEveryFiveSecondsHealingUpToFullHealthOnly) {
  Squade_Scripts* squad = s.squad(0, {0, -300}, 2);
  squad->warrior(0)->Health = 495;
  squad->warrior(1)->Health = 200;
  squad->Hunger = 2;
  squad->Radiation = 1;
  // The last three arguments are the changes per tick to radiation, health and hunger. Health 495
  // + 10 stops at 500, while radiation 1 - 3 and hunger 2 - 5 stop at 0.
  squad->AddedArtEffectToWarriors(0, 0, 0, 0, -3, 10, -5);
  ASSERT_NE(squad->gameObject().GetComponent<Artifact_EffectSquade_Scripts>(), nullptr);
  s.h.step_seconds(4.9);
  EXPECT_EQ(squad->warrior(0)->Health, 495);
  EXPECT_EQ(squad->Hunger, 2);
  s.h.step_seconds(0.2);
  EXPECT_EQ(squad->warrior(0)->Health, 500);
  EXPECT_EQ(squad->warrior(1)->Health, 210);
  EXPECT_EQ(squad->Hunger, 0);
  EXPECT_EQ(squad->Radiation, 0);
  s.h.step_seconds(5);
  EXPECT_EQ(squad->warrior(1)->Health, 220);

  // A container that adds a dose switches radiation sickness on.
  squad->AddedArtEffectToWarriors(0, 0, 0, 0, 3, 0, 0);
  // Radiation stood at 0, so one tick of the new effect gives exactly 3.
  s.h.step_seconds(5);
  EXPECT_EQ(squad->Radiation, 3);
  EXPECT_NE(radiation_effect(*squad), nullptr);
}

}  // namespace
}  // namespace karvell::testing
