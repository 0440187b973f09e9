// The world snapshot: what a sector writes into the save record and how it comes back.
#include <gtest/gtest.h>

#include <memory>

#include "startup/world_snapshot.h"
#include "hazards/anomalies.h"
#include "hazards/artifact_effect.h"
#include "hazards/radiation.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "snapshot_fixture.h"
#include "units/creater.h"
#include "world/groups.h"
#include "world/local.h"

namespace karvell::testing {
namespace {

using platform::Vec2;

// Turns ground units into the canvas units of map positions.
constexpr float K = platform::kCanvasPerGround;

// Places in the east of sector 0, out of firing range of the legend squads and off the locals.
Vec2 spot(int i) { return platform::ground_to_map(3.6f + 0.7f * static_cast<float>(i), 0.3f); }

// The result is a position in the current file list, which is what loadgame takes, so it is looked
// up after the save is written. It is -1 when no file has the name.
int save_index(Campaign& c, const std::string& name) {
  const auto paths = c.store().GetAllSavefilesPaths();
  for (size_t i = 0; i < paths.size(); ++i)
    if (SavefileController_scr::GetNameFileFromPath(paths[i]) == name) return static_cast<int>(i);
  return -1;
}

// Finds a squad by name because pointers from before a scene load are no longer valid; the first
// match wins, so tests give their squads distinct names.
Squade_Scripts* find_squad(Campaign& c, const std::string& name) {
  for (Squade_Scripts* s : c.squads())
    if (s->PlNameSq == name) return s;
  return nullptr;
}

TEST(Snapshot, WarriorsAreSavedWithoutGapsAndComeBackInTheFirstSlots) {
  // Ranks are listed by slot, with kNone for an empty one, and killed holds slot numbers, not
  // positions among the living.
  struct Case {
    std::array<int, 4> ranks;
    std::vector<int> killed;
  };
  const std::vector<Case> cases = {
      {{0, kNone, 1, 2}, {}},  // a gap left by formation
      {{0, 1, 2, 3}, {1}},     // a gap left by a death
      {{0, 1, 2, 3}, {0}},     // the leader fell: the next one leads
      {{kNone, kNone, 3, kNone}, {}},
  };
  Campaign c;
  c.start(0);
  std::vector<std::vector<std::string>> living(cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    Squade_Scripts& s = c.squad(0, cases[k].ranks, spot(static_cast<int>(k)));
    s.PlNameSq = "case " + std::to_string(k);
    for (int slot = 0; slot < kSquadSlots; ++slot)
      if (Warrior_Scripts* w = s.warrior(slot)) {
        // Name and health both carry the original slot, so a warrior can be recognised after it
        // has moved. In the first case w0, w2 and w3, with health 100, 102 and 103, must come back
        // in slots 0, 1 and 2.
        w->NameWarrior = "w" + std::to_string(slot);
        w->Health = 100 + slot;
      }
    for (int slot : cases[k].killed) {
      Warrior_Scripts* w = s.warrior(slot);
      // Setting health to 0 does not remove the warrior by itself; CheckHealth has to follow for
      // the death to be handled.
      w->Health = 0;
      w->CheckHealth(kNone);
    }
    // Collected after the deaths and in slot order, which is the order the record must keep.
    for (int slot = 0; slot < kSquadSlots; ++slot)
      if (s.warrior(slot)) living[k].push_back("w" + std::to_string(slot));
  }
  c.h.step_frames(1);
  ASSERT_TRUE(SaveAllData(c.loader()));

  const auto& saved = c.record().ArraySector[0].ArraySquade;
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    // Squads are found by name because the sector's list may also hold squads that the test did
    // not form.
    auto e = std::find_if(saved.begin(), saved.end(), [&](const Squade_SectorSvcls& q) { return q.NameSquade == "case " + std::to_string(k); });
    ASSERT_NE(e, saved.end());
    ASSERT_TRUE(e->Warriors);
    ASSERT_EQ(e->Warriors->size(), living[k].size());
    for (size_t i = 0; i < living[k].size(); ++i) EXPECT_EQ(e->Warriors->at(i).NameWarrior, living[k][i]);
  }

  c.open_from_record(0);
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    Squade_Scripts* s = find_squad(c, "case " + std::to_string(k));
    ASSERT_TRUE(s);
    for (int slot = 0; slot < kSquadSlots; ++slot) {
      const Warrior_Scripts* w = s->warrior(slot);
      // With the gaps closed, the living fill the first slots and the rest must be empty: the lone
      // warrior of the last case leaves slots 1 to 3 free.
      if (slot >= static_cast<int>(living[k].size())) {
        EXPECT_FALSE(w) << "slot " << slot << " stays empty";
        continue;
      }
      ASSERT_TRUE(w) << "slot " << slot;
      EXPECT_EQ(w->IdWarrior, slot);
      EXPECT_EQ(w->NameWarrior, living[k][static_cast<size_t>(slot)]);
      // The expected health comes from the digit in the name, not from the new slot: w2 has 102
      // even when it now stands in slot 0.
      EXPECT_EQ(w->Health, 100 + std::stoi(living[k][static_cast<size_t>(slot)].substr(1)));
      ASSERT_TRUE(w->my_sq_icon);
      // The commander's icon follows the slot, so when w0 has fallen w1 returns in slot 0 and must
      // wear it.
      EXPECT_EQ(w->my_sq_icon->sprite, slot == 0 ? c.msc().Ic_sq_commander_warrior : c.msc().Ic_sq_default_warrior);
      EXPECT_EQ(w->my_sq_icon->color, c.msc().cl_Frend);
    }
  }
}

TEST(Snapshot, ASectorSavedToAFileAndLoadedAgainIsTheSameWorld) {
  Campaign c;
  c.start(0);
  MainScript& msc = c.msc();

  Squade_Scripts& own = c.squad(0, {0, 1, 2, kNone}, spot(0));
  own.Inventory = {{"Weapon", 3, 1}, {"Equip", 7, 4}, {"Art", 2, 1}};
  own.ArtArray = {3, kNone, 5};
  own.Hunger = 40;
  own.warrior(1)->Health = 321;
  own.warrior(2)->Index_Weapon = 6;
  Squade_Scripts& merc = c.squad(0, {1, kNone, kNone, kNone}, spot(2));
  merc.merc_tag = 2;
  Squade_Scripts& rival = c.squad(1, {0, 0, kNone, kNone}, platform::ground_to_map(-1.0f, 5.0f), /*bot=*/true);
  rival.bot_target_local = 5;
  rival.Radiation = 30;
  // An emptied inventory has to come back empty, not refilled with some starting set.
  rival.Inventory.clear();

  c.loader().ArrayAnomalies[0]->GetComponent<Anomalies_Scripts>()->ArtHave = 0;
  msc.WaysOnSector[0]->SetActive(true);
  msc.WaysOnSector[1]->SetActive(false);
  msc.Local_Captured(6, 0, kNone);
  c.loader().local(4)->Status = 1;
  c.loader().local(4)->IdGpCapture = 9;
  Task_Svcls task;
  task.clsTask = 1;
  task.IdNeedItem = 4;
  task.TagNeedItem = "Art";
  task.CountNeedItem = 3;
  task.MoneyReward = 900;
  msc.ArrayMyTask[2] = task;
  Creater_Scripts* queue = Creater_Scripts::of(c.h.scene());
  ASSERT_TRUE(queue);
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({0, 1, kNone, kNone})), "");
  // A copy, because the queue goes away with the scene and the order is compared after the load.
  const CreaterSqClass queued = queue->array_Squades[0];
  c.h.step_frames(1);

  ASSERT_TRUE(c.store().savegame("round trip"));
  // No frame runs between the save and the picture, so both describe the same moment.
  const nlohmann::json before = c.picture();
  ASSERT_EQ(before["squads"].size(), c.squads().size());

  // Copied while own and merc are still valid; both references dangle once the scene is reloaded.
  const std::string own_name = own.PlNameSq, merc_name = merc.PlNameSq;

  // The objects of this scene go with it: only names carry over.
  ASSERT_TRUE(c.store().loadgame(save_index(c, "round trip")));
  c.open_from_record(0);
  // The default tolerance of one canvas unit covers the frame that open_from_record runs, in which
  // warriors may walk.
  expect_same_world(before, c.picture());

  Squade_Scripts* back = find_squad(c, merc_name);
  ASSERT_TRUE(back);
  ASSERT_GE(Loader::msc->merc_lvl_icons.size(), 2u);
  // Mercenary tags count from 1 and icons from 0, so tag 2 takes icon 1.
  EXPECT_EQ(back->warrior(0)->IconNPC, Loader::msc->merc_lvl_icons[1]) << "a mercenary's portrait";
  Squade_Scripts* restored_own = find_squad(c, own_name);
  ASSERT_TRUE(restored_own);
  const Groups_Scripts& g0 = *Loader::msc->group(0);
  // Slot 2 was formed with rank 2, which picks the entry in the group's warrior table; the icon
  // within it depends on the loader's icon pack.
  EXPECT_EQ(restored_own->warrior(2)->IconNPC, g0.ArrayWarrior[2].ArrayIcon[static_cast<size_t>(c.loader().IdPackIcon)]);
  // Only the weapon index was changed before the save, so the damage has to be worked out again
  // from catalogue entry 6.
  EXPECT_EQ(restored_own->warrior(2)->Damage_Weapon, c.loader().catalogue_holder->all_weapon[6].Damage) << "derived values follow the restored weapon";
  EXPECT_EQ(Loader::msc->ArrayMyTask[2], task);
  Creater_Scripts* queue_back = Creater_Scripts::of(c.h.scene());
  ASSERT_TRUE(queue_back);
  EXPECT_EQ(queue_back->array_Squades[0], queued);
  EXPECT_TRUE(queue_back->Create) << "the queue goes on training its order";
  EXPECT_EQ(Creater_Scripts::is_queued(queue_back->array_Squades[1]), false);

  // The group counters are checked against a fresh count over all squads, so a restore that counts
  // a warrior twice or misses one shows up.
  std::array<int, kGroupCount> warriors{};
  for (Squade_Scripts* s : c.squads()) warriors[static_cast<size_t>(s->GroupId)] += s->warrior_count();
  for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(Loader::msc->group(g)->WarriorInSector, warriors[static_cast<size_t>(g)]) << "group " << g;
}

TEST(Snapshot, ARestoredSquadsArtifactsAndRadiationActAgainAtOnce) {
  Campaign c;
  c.start(0);
  // Artifacts 2 (dose +1, weapon +3) and 5 (dose +1, mutant armour +6) in the container; a
  // dose of 30.
  Squade_Scripts& carrier = c.squad(0, {0, 1, kNone, kNone}, spot(0));
  carrier.PlNameSq = "carrier";
  carrier.ArtArray = {2, kNone, 5};
  // The effects are applied by hand with the sums of both artifacts, the dose being 1 + 1 = 2,
  // because filling ArtArray alone does not apply them.
  carrier.AddedArtEffectToWarriors(0, 0, 3, 6, 2, 0, 0);
  carrier.Radiation = 30;
  carrier.checkToRad();
  Squade_Scripts& clean = c.squad(0, {0, kNone, kNone, kNone}, spot(2));
  clean.PlNameSq = "clean";
  c.h.step_frames(1);
  ASSERT_TRUE(SaveAllData(c.loader()));

  c.open_from_record(0);
  Squade_Scripts* back = find_squad(c, "carrier");
  ASSERT_TRUE(back);
  const auto* effect = back->gameObject().GetComponent<Artifact_EffectSquade_Scripts>();
  ASSERT_TRUE(effect) << "the container acts without the inventory panel being opened";
  // The two doses of +1 add up to 2, while the effects that neither artifact has stay at 0.
  EXPECT_EQ(effect->Rad_added_removed, 2);
  EXPECT_EQ(effect->Hel_added, 0);
  EXPECT_EQ(effect->Hun_added_removed, 0);
  const Items& items = *c.loader().catalogue_holder;
  for (Warrior_Scripts* w : back->living_warriors()) {
    // The bonus must be there exactly once, on top of the catalogue value: applying it again over
    // an already raised value would give +6.
    EXPECT_EQ(w->Damage_Weapon, items.all_weapon[static_cast<size_t>(w->Index_Weapon)].Damage + 3);
    EXPECT_EQ(w->MutantArmore, items.all_armore[static_cast<size_t>(w->Index_Armore)].ArmoreMutant + 6);
  }
  EXPECT_TRUE(radiation_effect(*back)) << "the sickness goes on after the load";
  // Read after the frame run by the load, so the drop in the next two frames shows that the
  // sickness is at work and not merely attached.
  const int health = back->warrior(0)->Health;
  c.h.step_frames(2);
  EXPECT_LT(back->warrior(0)->Health, health);

  // The control: a squad without artifacts or radiation must gain neither component from the
  // restore.
  Squade_Scripts* still_clean = find_squad(c, "clean");
  ASSERT_TRUE(still_clean);
  EXPECT_FALSE(still_clean->gameObject().GetComponent<Artifact_EffectSquade_Scripts>());
  EXPECT_FALSE(radiation_effect(*still_clean));
}

// Every draw of the first visit comes out as `draw`; whole-number ranges stay random.
class FixedDraws final : public platform::Random {
 public:
  explicit FixedDraws(float draw) : draw_(draw), seeded_(7) {}
  uint64_t next_u64() override { return seeded_.next_u64(); }
  // Every fractional chance gets the same answer, which lets a case choose its branch by one
  // number.
  float value() override { return draw_; }

 private:
  float draw_;
  platform::SeededRandom seeded_;
};

TEST(Snapshot, AFirstVisitIsPopulatedByAHostileGroup) {
  // Sector 1: group 2 holds locals 0 (its base), 1 and 7, group 9 local 4 (its base); locals 2, 6
  // and 7 guard exits; 3 and 5 are free.
  struct Case {
    std::string what;
    std::vector<int> hostile;
    float draw;
    int population;
    int occupier;                    // 999: nobody occupies
    std::vector<int> squads_at;      // local of each raised squad, in order
    std::vector<int> keepers;        // bot_target_local of each
    int base;                        // the occupier's base afterwards
  };
  // The draws pick the branch: at 0.1 no squad is raised, at 0.25 squads come without a local to
  // keep, and at 0.9 they keep one. Each free local, 3 and 5, gets one squad, or two when the
  // population is 17. Owners keep their base, while group 5, which holds nothing here, takes local
  // 3.
  const std::vector<Case> cases = {
      {"owner of the first hostile-owned local", {2, 9}, 0.9f, 4, 2, {3, 5}, {3, 5}, 0},
      {"squads raised, not keeping", {2}, 0.25f, 4, 2, {3, 5}, {kNone, kNone}, 0},
      {"no squads on low draws", {9}, 0.1f, 4, 9, {}, {}, 4},
      {"a second keeper above 16 warriors", {9}, 0.9f, 17, 9, {3, 3, 5, 5}, {3, 3, 5, 5}, 4},
      {"a group without locals here takes a base", {5}, 0.1f, 4, 5, {}, {}, 3},
      {"nobody hostile", {}, 0.9f, 4, kNone, {}, {}, kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Campaign c;
    c.start(0);
    saveclass& rec = c.record();
    ASSERT_TRUE(rec.ArrayGroups);
    // Every group's relation to group 0 is cleared first, so that only the groups listed as
    // hostile are.
    for (Groups_Svcls& g : *rec.ArrayGroups) (*g.Relatives)[0] = 0;
    for (int g : k.hostile) (*rec.ArrayGroups)[static_cast<size_t>(g)].Relatives->at(0) = -1;
    rec.current_warriors_count = k.population;
    // Recognisable values that would change if the visit wrote a camera position.
    rec.lpx = 1.25f;
    rec.lpz = -0.5f;
    // Replaced only after the campaign has started and before sector 1 opens, so the fixed draws
    // govern the first visit and not the start of sector 0.
    c.engine().set_random(std::make_unique<FixedDraws>(k.draw));
    c.open_from_record(1);

    const SectorSvcls& s = rec.ArraySector[1];
    EXPECT_EQ(s.isArrived, 1);
    EXPECT_FLOAT_EQ(rec.lpx, 1.25f) << "a first visit stores no camera position";
    EXPECT_FLOAT_EQ(rec.lpz, -0.5f);
    for (int free_local : {3, 5}) {
      EXPECT_EQ(c.loader().local(free_local)->IdGpCapture, k.occupier) << "local " << free_local;
      EXPECT_EQ(c.loader().local(free_local)->Status, k.occupier == kNone ? 0 : 1);
      // Only group 5 has its base on one of these two locals; the other occupiers keep theirs at 0
      // or 4, so both must read 0.
      EXPECT_EQ(c.loader().local(free_local)->Base, free_local == k.base ? 1 : 0);
    }
    for (int guard : {2, 6}) EXPECT_EQ(c.loader().local(guard)->IdGpCapture, kNone) << "a local with an exit stays free";
    // Without an occupier the base is kNone, which is no valid index into the locals.
    if (k.occupier != kNone) {
      EXPECT_EQ(c.msc().group(k.occupier)->BaseLocal.get(), c.loader().LocalsArray[static_cast<size_t>(k.base)].get());
    }

    const auto squads = c.squads();
    ASSERT_EQ(squads.size(), k.squads_at.size());
    for (size_t i = 0; i < squads.size(); ++i) {
      EXPECT_EQ(squads[i]->GroupId, k.occupier);
      EXPECT_EQ(squads[i]->RelSq, 2);
      EXPECT_EQ(squads[i]->bot_target_local, k.keepers[i]);
      const Vec2 local = c.loader().LocalsArray[static_cast<size_t>(k.squads_at[i])]->position();
      for (Warrior_Scripts* w : squads[i]->living_warriors()) {
        EXPECT_NEAR(w->map_position().x, local.x, 11.0f) << "spawned at the local";
        // MovePosition is in ground units and the local's position in canvas units, hence the
        // factor K on both the value and the tolerance.
        EXPECT_NEAR(w->MovePosition.x * K, local.x, 0.4f * K) << "and walks onto it";
      }
    }
    EXPECT_EQ(s.ArraySquade.size(), squads.size()) << "the populated sector is snapshotted at once";
  }
}

TEST(Snapshot, ACampaignLoadedAfterAJourneyLooksAtTheExitBack) {
  Campaign c;
  c.start(0);
  // Set in the record before saving, so the sector travelled from has to survive the file. Coming
  // from sector 1 must open the exit to it and point the camera there.
  c.record().prew_local = 1;
  ASSERT_TRUE(c.store().savegame("after a journey"));
  ASSERT_TRUE(c.store().loadgame(save_index(c, "after a journey")));
  c.open_from_record(0);
  platform::GameObject& exit = c.exit_to(1);
  EXPECT_TRUE(exit.activeSelf());
  c.expect_camera_at(exit);
  EXPECT_TRUE(c.store().arraw_squade_fromway.empty());
}

TEST(Snapshot, ARecordSavedDuringABlowoutGetsABlowoutAgainSoon) {
  Campaign c;
  c.start(0);
  c.msc().HourToBlow = 999;  // a blowout runs while the save is taken
  ASSERT_TRUE(c.store().savegame("mid blowout"));
  ASSERT_TRUE(c.store().loadgame(save_index(c, "mid blowout")));
  // Loading the file leaves the 999 as it was; it is opening the sector that turns it into 2.
  EXPECT_EQ(c.record().hour_to_blow, 999);
  c.open_from_record(0);
  EXPECT_EQ(c.msc().HourToBlow, 2);
}

}  // namespace
}  // namespace karvell::testing
