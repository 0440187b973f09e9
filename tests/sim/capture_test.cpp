/*
 * Plays out the capture of locals in a simulated sector and checks what each capture changes. The
 * earlier tests put squads on a local and step game time, so the marker, its ring, the abort check
 * and the shelter run frame by frame. Later ones call Local_Captured or AddInf directly, which
 * separates rewards, bases and sector completion from the timing. Each test builds its own
 * SimSector, so no state carries over. Frames must be stepped after a squad is placed before its
 * marker can be looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/render/draw_builder.h"
#include "platform/triggers.h"
#include "platform/ui/widgets.h"
#include "sim/capture_point.h"
#include "world/way_scripts.h"
#include "sim_fixture.h"

namespace karvell::testing {
namespace {

using platform::GameObject;
using platform::Vec2;

// Searches the local's direct children and passes over destroyed objects and disabled points, so a
// capture that has ended does not count even if its object is still listed. Null means that no
// capture is running here.
CapturePoint_Scripts* marker_on(Local_Scripts* local) {
  for (GameObject* child : local->gameObject().children())
    if (!child->destroyed())
      if (auto* point = child->GetComponent<CapturePoint_Scripts>(); point && point->enabled) return point;
  return nullptr;
}

// The tests read this body as a sign of the local's state: it is disabled while a capture runs and
// enabled again once the capture succeeds or aborts.
platform::Body* sphere_of(Local_Scripts* local) { return local->gameObject().GetComponent<platform::Body>(); }

// The rings drawn this frame whose colour is `colour`.
std::vector<platform::DrawRing> rings_drawn(platform::Engine& engine, platform::Color colour) {
  // Builds a new draw list from the engine's present state, so the result shows what reaches the
  // renderer and not just what the component stores. Colours must match exactly.
  std::vector<platform::DrawRing> out;
  for (const auto& c : platform::build_draw_list(engine).commands)
    if (const auto* ring = std::get_if<platform::DrawRing>(&c); ring && ring->color == colour) out.push_back(*ring);
  return out;
}

// The distance is given in ground units while map positions are in canvas units, so it is scaled
// before it is added. The shift is along x alone, which makes the distance from the start equal to
// ground_dx.
Vec2 offset_ground(Vec2 map, float ground_dx) { return map + Vec2{ground_dx * platform::kCanvasPerGround, 0}; }

// Follows one capture from the first marker to the last reward. The local starts without an owner,
// so the player gains a share of influence, money, experience and a first base in one go.
TEST(Capture, APlayersSquadTakesAFreeLocalInTwentySecondsWithAllRewards) {
  SimSector s;  // six locals: a share of 1000 influence; skill 1 pays 7500 and 100 experience
  Local_Scripts* local = s.locals[1];
  Squade_Scripts* squad = s.make_squad(0, SimSector::local_position(1), 2);
  s.h.step_frames(2);
  CapturePoint_Scripts* point = marker_on(local);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->id_zhv, 0);
  EXPECT_EQ(point->Speed_capt_value, 20);
  EXPECT_EQ(point->ImageMycircle->color, s.msc->cl_Frend);
  EXPECT_FALSE(sphere_of(local)->enabled);
  EXPECT_EQ(local->Status, 1);
  ASSERT_EQ(s.objects_named("TopMessage").size(), 1u);
  EXPECT_EQ(platform::ui::text_of(s.objects_named("TopMessage")[0]), "EV47 'LOCAL1'");

  // Ten of twenty seconds give a fill of 0.5. The tolerance of 0.02 stands for 0.4 seconds, which
  // leaves room for the frames already stepped above.
  s.step_game_seconds(10);
  EXPECT_NEAR(point->ImageMycircle->fill, 0.5f, 0.02f);
  const auto drawn = rings_drawn(s.engine(), s.msc->cl_Frend);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].fill, 0.5f, 0.02f);
  // Brackets the finish: 19.8 seconds in total must not be enough, while 20.1 must be.
  s.step_game_seconds(9.8);
  EXPECT_EQ(local->IdGpCapture, kNone);
  s.step_game_seconds(0.3);
  EXPECT_EQ(local->IdGpCapture, 0);
  EXPECT_EQ(marker_on(local), nullptr);
  s.h.step_frames(1);
  EXPECT_TRUE(rings_drawn(s.engine(), s.msc->cl_Frend).empty());
  EXPECT_TRUE(sphere_of(local)->enabled);
  EXPECT_EQ(s.player().LocalCapture, 1);
  EXPECT_EQ(s.player().money, 7500);
  EXPECT_EQ(s.player().Exp, 100);
  EXPECT_EQ(s.msc->SectorInfluence, 1000);
  EXPECT_EQ(local->Base, 1);  // the player had no base
  EXPECT_EQ(s.player().BaseLocal.get(), &local->gameObject());
  EXPECT_EQ(local->marker->color, s.msc->cl_Frend);
  // Only the last six characters, the line break and ev316, are compared, so the text in front of
  // them can change without breaking the test.
  const auto texts = s.fast_texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].substr(texts[0].size() - 6), "\nev316");

  // Back in its own local the squad starts nothing more.
  s.h.step_frames(3);
  EXPECT_EQ(marker_on(local), nullptr);
  (void)squad;
}

// Sets up a frame in which the abort check and the completion fall together, and expects the abort
// to win. If the ring were completed first, a squad that had already left would still take the
// local.
TEST(Capture, LeavingAbortsAtTheNextCheckEvenIfTheRingWouldFillInThatFrame) {
  SimSector s;
  Local_Scripts* local = s.locals[2];
  local->ProtectId = 2;
  Squade_Scripts* squad = s.make_squad(0, SimSector::local_position(2));
  s.h.step_frames(2);
  CapturePoint_Scripts* point = marker_on(local);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(squad->warrior(0)->blowSafe, 1);

  // 0.45 lies just outside the 0.4 that counts as present. Val and ttc are then pushed to their
  // ends, so that the ring would fill and the check comes due in the very next frame.
  SimSector::move_squad(*squad, offset_ground(SimSector::local_position(2), 0.45f));
  point->Val = 0.9999f;
  point->ttc = 0.001f;
  s.h.step_frames(1);
  EXPECT_EQ(local->IdGpCapture, kNone);
  s.h.step_frames(1);
  EXPECT_EQ(marker_on(local), nullptr);
  EXPECT_TRUE(sphere_of(local)->enabled);
  EXPECT_EQ(squad->warrior(0)->blowSafe, 0);  // the abort lifts the shelter
  // Longer than a whole capture of 20 seconds, so a capture that had merely been hidden or
  // restarted would show up here as a new owner.
  s.step_game_seconds(25);
  EXPECT_EQ(local->IdGpCapture, kNone);
}

// One warrior near enough is sufficient, whatever the rest of the squad does. The two distances
// lie on either side of the limit, 0.05 away from it.
TEST(Capture, AWarriorWithinPointFourOfTheCentreKeepsItGoing) {
  const struct {
    float away;
    bool taken;
  } cases[] = {{0.35f, true}, {0.45f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    SimSector s;
    Squade_Scripts* squad = s.make_squad(0, SimSector::local_position(0), 2);
    s.h.step_frames(2);
    ASSERT_NE(marker_on(s.locals[0]), nullptr);
    // One warrior walks away, the other strays to the given distance.
    squad->warrior(0)->gameObject().localPosition = {0, 400};
    // Warrior positions are set one by one here because move_squad would shift the whole squad and
    // hide which warrior keeps the capture alive.
    squad->warrior(1)->gameObject().localPosition = offset_ground(SimSector::local_position(0), c.away);
    s.step_game_seconds(21);
    EXPECT_EQ(s.locals[0]->IdGpCapture, c.taken ? 0 : kNone);
  }
}

// The squad object vanishes without walking away, so the capture must cope with a squad that no
// longer exists. One second is enough for the next check to notice it and to enable the body
// again.
TEST(Capture, AGoneSquadAbortsTheCapture) {
  SimSector s;
  Squade_Scripts* squad = s.make_squad(0, SimSector::local_position(0));
  s.h.step_frames(2);
  ASSERT_NE(marker_on(s.locals[0]), nullptr);
  s.scene().Destroy(&squad->gameObject());
  s.step_game_seconds(1);
  EXPECT_EQ(marker_on(s.locals[0]), nullptr);
  EXPECT_TRUE(sphere_of(s.locals[0])->enabled);
}

// Relations are stored per group and need not be mutual. Three locals cover the cases: an owner
// that tolerates the player, an owner that does not, and the player as owner.
TEST(Capture, OnlyTheOwnersRowDecidesWhetherALocalCanBeTaken) {
  SectorSetup setup;
  setup.owners = {2, 1, 0};
  SimSector s(setup);
  // Changes the player's row alone. If the capture test read this row in place of the owner's,
  // local 0 would get a marker.
  s.group(0).Relative[2] = -500;  // the player hates group 2, group 2 does not mind the player
  s.make_squad(0, SimSector::local_position(0));
  s.make_squad(0, SimSector::local_position(1));
  s.make_squad(0, SimSector::local_position(2));
  s.h.step_frames(2);
  EXPECT_EQ(marker_on(s.locals[0]), nullptr);
  EXPECT_NE(marker_on(s.locals[1]), nullptr);  // group 1 regards the player as an enemy
  EXPECT_EQ(marker_on(s.locals[2]), nullptr);  // the player's own
  EXPECT_TRUE(sphere_of(s.locals[0])->enabled);
}

// Both squads start together, so one run compares the two durations. At 15.2 seconds only the
// player's is done; 5 more make 20.2, just past the rival's 20.
TEST(Capture, PerksShortenOnlyThePlayersCaptures) {
  SimSector s;
  s.msc->up_capturing = 15;
  s.make_squad(0, SimSector::local_position(0));
  s.make_squad(1, SimSector::local_position(3));
  s.h.step_frames(2);
  EXPECT_EQ(marker_on(s.locals[0])->Speed_capt_value, 15);
  EXPECT_EQ(marker_on(s.locals[3])->Speed_capt_value, 20);
  s.step_game_seconds(15.2);
  EXPECT_EQ(s.locals[0]->IdGpCapture, 0);
  EXPECT_EQ(s.locals[3]->IdGpCapture, kNone);
  s.step_game_seconds(5);
  EXPECT_EQ(s.locals[3]->IdGpCapture, 1);
}

// A rival's capture changes the local like the player's does, but it brings no message, money or
// influence. What it does trigger is the commander of the capturing group, which is told the index
// of the local.
TEST(Capture, ARivalDiscoversALocalWithoutTellingThePlayer) {
  SimSector s;
  auto* commander = s.msc->AllGC[1]->AddComponent<CountingCommander>();
  s.make_squad(1, SimSector::local_position(4));
  s.h.step_frames(2);
  EXPECT_EQ(s.locals[4]->Status, 1);
  EXPECT_TRUE(s.objects_named("TopMessage").empty());
  EXPECT_EQ(marker_on(s.locals[4])->ImageMycircle->color, s.msc->cl_Enemy);
  s.step_game_seconds(20.2);
  EXPECT_EQ(s.locals[4]->IdGpCapture, 1);
  EXPECT_EQ(commander->finishes, 1);
  EXPECT_EQ(commander->last_target, 4);
  EXPECT_EQ(s.group(1).money, 0);  // only the player is paid
  EXPECT_EQ(s.msc->SectorInfluence, 0);
  EXPECT_TRUE(s.fast_texts().empty());
  EXPECT_EQ(s.locals[4]->marker->color, s.msc->cl_Enemy);
}

// Discovering an exit does not depend on a capture: local 0 belongs to group 2, which lets the
// player in without a marker, and its exit still opens. Both exits start inactive so that a change
// can be seen.
TEST(Capture, ThePlayerDiscoversAnExitOnAnyLocal) {
  SectorSetup setup;
  setup.owners = {2, kNone};
  SimSector s(setup);
  GameObject* exit = s.scene().Create("way_5");
  exit->tag = "way";
  exit->AddComponent<Way_Scripts>()->IdNextLocal = 5;
  exit->SetActive(false);
  s.locals[0]->Way = exit;
  GameObject* rival_exit = s.scene().Create("way_6");
  rival_exit->SetActive(false);
  s.locals[1]->Way = rival_exit;

  s.make_squad(0, SimSector::local_position(0));  // a neutral group's local: no capture
  s.make_squad(1, SimSector::local_position(1));  // a rival finds nothing
  s.h.step_frames(2);
  EXPECT_TRUE(exit->activeSelf());
  EXPECT_FALSE(rival_exit->activeSelf());
  const auto quick = s.objects_named("QuickMessage");
  ASSERT_EQ(quick.size(), 1u);
  EXPECT_EQ(platform::ui::text_of(quick[0]), "EV223 SECTOR5");
  EXPECT_EQ(marker_on(s.locals[0]), nullptr);
}

// The player already owns this local, so the shelter comes from standing inside and not from a
// running capture. A blowSafe of 1 is given and taken back by the local, while 2 is left alone on
// entering and on leaving.
TEST(Capture, SheltersWhileInsideAProtectedLocal) {
  SectorSetup setup;
  setup.owners = {0};
  SimSector s(setup);
  s.locals[0]->ProtectId = 2;
  Squade_Scripts* squad = s.make_squad(0, SimSector::local_position(0), 2);
  squad->warrior(1)->blowSafe = 2;
  s.h.step_frames(2);
  EXPECT_EQ(squad->warrior(0)->blowSafe, 1);
  EXPECT_EQ(squad->warrior(1)->blowSafe, 2);
  SimSector::move_squad(*squad, {0, 400});
  s.h.step_frames(2);
  EXPECT_EQ(squad->warrior(0)->blowSafe, 0);
  EXPECT_EQ(squad->warrior(1)->blowSafe, 2);  // an item's protection stays
}

// The rows fit a cut of 250 a level. 5000 at level 4 gives 4000; at level 12 it would give 2000,
// so the floor of 2500 applies. 20000 at level 20 would give 15000, which is still above the cap
// of 10000, so the cap works on the reduced sum.
TEST(CaptureRewards, MoneyFallsWithTheLevelBetweenFloorAndCap) {
  const struct {
    int money4local, level, paid;
  } cases[] = {{5000, 4, 4000}, {5000, 12, 2500}, {7500, 0, 7500}, {2500, 0, 2500}, {20000, 0, 10000}, {20000, 20, 10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.money4local << " at level " << c.level);
    SimSector s;
    s.loader->money4local = c.money4local;
    s.player().LevelGroup = c.level;
    s.player().Exp = -1000000;  // no level-up in between
    // The arguments are the local, the new owner and the previous owner, with kNone for a free
    // local.
    s.msc->Local_Captured(0, 0, kNone);
    EXPECT_EQ(s.player().money, c.paid);
  }
}

// New and previous owner are the same, so neither the reward nor the count may be applied again.
// The count of 1 comes from the setup.
TEST(CaptureRewards, ASecondCaptureOfTheSameOwnerChangesNothing) {
  SectorSetup setup;
  setup.owners = {0};
  SimSector s(setup);
  s.msc->Local_Captured(0, 0, 0);
  EXPECT_EQ(s.player().money, 0);
  EXPECT_EQ(s.player().LocalCapture, 1);
}

// Takes the three locals of group 1 away in the order 1, 0, 2, so that its base has to move twice
// and finally has nowhere to go. The replacement is the lowest index that the group still holds.
TEST(Bases, ALostBaseMovesToTheOwnersFirstOtherLocalOrToNone) {
  SectorSetup setup;
  setup.owners = {1, 1, 1, kNone};
  setup.bases = {1};
  SimSector s(setup);
  auto* rival = s.msc->AllGC[1]->AddComponent<CountingCommander>();

  s.msc->Local_Captured(1, 0, 1);
  EXPECT_EQ(s.group(1).LocalCapture, 2);
  EXPECT_EQ(s.group(1).BaseLocal.get(), &s.locals[0]->gameObject());
  EXPECT_EQ(s.locals[0]->Base, 1);
  EXPECT_EQ(rival->states, 1);
  EXPECT_EQ(rival->helps, 1);
  EXPECT_EQ(s.locals[1]->Base, 1);  // the player had none
  EXPECT_EQ(s.player().BaseLocal.get(), &s.locals[1]->gameObject());

  s.msc->Local_Captured(0, 0, 1);
  EXPECT_EQ(s.group(1).BaseLocal.get(), &s.locals[2]->gameObject());
  EXPECT_EQ(s.locals[0]->Base, 0);  // the player has a base already
  EXPECT_EQ(s.player().BaseLocal.get(), &s.locals[1]->gameObject());

  s.msc->Local_Captured(2, 0, 1);
  EXPECT_FALSE(s.group(1).BaseLocal);
  EXPECT_EQ(s.group(1).LocalCapture, 0);
  // The two counters differ on purpose: states rises when a new base is found, twice here, while
  // helps rises with each of the three losses.
  EXPECT_EQ(rival->states, 2);  // no new base the last time
  EXPECT_EQ(rival->helps, 3);
}

// Losing the base has effects that losing another local lacks: the training queue is cancelled and
// a fast message appears. The influence share is taken back, and the base moves on to local 1.
TEST(Bases, LosingThePlayersBaseCancelsTrainingAndSaysSoWithoutATime) {
  SectorSetup setup;
  setup.owners = {0, 0, kNone};
  setup.bases = {0};
  SimSector s(setup);
  auto* queue = s.scene().Create("Creater")->AddComponent<CountingQueue>();
  s.msc->SectorInfluence = 2000;
  s.msc->Local_Captured(0, 1, 0);
  EXPECT_EQ(queue->cancelled, 1);
  // The heading holds ev9 without an hour in front of it, unlike the messages that the clock
  // sends.
  EXPECT_EQ(s.fast_texts(), std::vector<std::string>{"<color=#FFCB70>ev9</color>\nev217"});
  ASSERT_EQ(s.msc->history().size(), 1u);
  EXPECT_EQ(s.msc->history()[0].Message, "ev209 Local0");
  EXPECT_EQ(s.msc->SectorInfluence, 2000 - 1000);
  EXPECT_EQ(s.player().BaseLocal.get(), &s.locals[1]->gameObject());
  EXPECT_EQ(s.player().LocalCapture, 1);
  // The new owner had no base: the local becomes its base.
  EXPECT_EQ(s.locals[0]->Base, 1);
  EXPECT_EQ(s.group(1).BaseLocal.get(), &s.locals[0]->gameObject());

  // A local that is not the base goes without a fast message.
  s.msc->Local_Captured(2, 0, kNone);
  // The player holds local 2 only briefly and its base is local 1, so the queue's count has to
  // stay at the 1 reached above.
  s.msc->Local_Captured(2, 1, 0);
  EXPECT_EQ(queue->cancelled, 1);
}

// The target local changes owner and status as well as its flag, yet LocalCapture stays at the 1
// from the setup, so a caller that needs the count must adjust it separately. Group 4 holds no
// local, so the search for a base fails.
TEST(Bases, SetNewBaseMovesTheFlagWithoutCounting) {
  SectorSetup setup;
  setup.owners = {3, kNone};
  setup.bases = {0};
  SimSector s(setup);
  s.msc->set_new_base(3, 1);
  EXPECT_EQ(s.locals[0]->Base, 0);
  EXPECT_EQ(s.locals[1]->Base, 1);
  EXPECT_EQ(s.locals[1]->Status, 1);
  EXPECT_EQ(s.locals[1]->IdGpCapture, 3);
  EXPECT_EQ(s.group(3).LocalCapture, 1);
  EXPECT_FALSE(s.msc->find_new_base(4));
}

// Thirteen locals give a share of 300, so ten are needed for 3000. Nine captures, one loss and two
// more captures make 2700, 2400, 2700 and 3000, which shows that the net number counts.
TEST(SectorComplete, TheTenthNetCaptureCompletesAThirteenLocalSectorOnce) {
  SectorSetup setup;
  setup.locals = 13;
  SimSector s(setup);
  SavefileController_scr& store = ensure_savefile_controller(s.scene());
  EXPECT_EQ(s.loader->AdInfFCapt, 300);
  s.player().Exp = -1000000;  // keep level-ups and their perk points out of the count
  for (int i = 0; i < 9; ++i) s.msc->Local_Captured(i, 0, kNone);
  EXPECT_EQ(s.msc->SectorInfluence, 2700);
  s.msc->Local_Captured(0, 1, 0);
  EXPECT_EQ(s.msc->SectorInfluence, 2400);
  s.msc->Local_Captured(9, 0, kNone);
  EXPECT_EQ(s.msc->ThisSectorCaptured, 0);
  s.msc->Local_Captured(10, 0, kNone);
  EXPECT_EQ(s.msc->SectorInfluence, 3000);
  EXPECT_EQ(s.msc->ThisSectorCaptured, 1);
  EXPECT_EQ(s.msc->GlobalInfluence, 1000);
  EXPECT_EQ(s.msc->upPoint, 5);
  EXPECT_EQ(store.savedata.max_warriors_count, 16 + 8);
  EXPECT_EQ(store.savedata.seccapt_count, 1);
  EXPECT_EQ(s.msc->history().back().Message, "ev208");
  EXPECT_EQ(s.objects_named("Sector_Capture_panel").size(), 1u);

  // The sector is already complete, so a further capture must not repeat the global influence, the
  // sector count or the panel.
  s.msc->Local_Captured(11, 0, kNone);
  EXPECT_EQ(s.msc->GlobalInfluence, 1000);
  EXPECT_EQ(store.savedata.seccapt_count, 1);
  EXPECT_EQ(s.objects_named("Sector_Capture_panel").size(), 1u);
}

// Each completed sector adds 1000 to GlobalInfluence, so 3000 beforehand means that the fourth is
// being completed and 4000 the fifth. Skill 2 halves the eight to four, but the single warrior
// from the fifth on stays one.
TEST(SectorComplete, TheWarriorLimitGrowsByEightThenByOneFromTheFifthSector) {
  const struct {
    int global_before, skill, added;
  } cases[] = {{0, 1, 8}, {3000, 0, 8}, {3000, 2, 4}, {4000, 1, 1}, {9000, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.global_before << " skill " << c.skill);
    SectorSetup setup;
    setup.skill = c.skill;
    SimSector s(setup);
    SavefileController_scr& store = ensure_savefile_controller(s.scene());
    s.msc->GlobalInfluence = c.global_before;
    // Fills the sector in one step, without any captures.
    s.msc->AddInf(3000);
    EXPECT_EQ(store.savedata.max_warriors_count, 16 + c.added);
  }
}

TEST(SectorComplete, TheFifteenthSectorWinsTheCampaignOnce) {
  SimSector s;
  SavefileController_scr& store = ensure_savefile_controller(s.scene());
  s.msc->GlobalInfluence = 14000;
  s.msc->AddInf(3000);
  EXPECT_EQ(s.msc->GlobalInfluence, 15000);
  EXPECT_EQ(store.savedata.wingame, 1);
}

// Completes a sector for a group at 800 experience, so the added 500 crosses a level: 1300 leaves
// 300 after the 1000 for level 4. The values are paid at once, and the panel then replays them as
// a moving bar.
TEST(SectorComplete, ThePanelPausesPaysSavesAndCountsTheBarThroughALevel) {
  SimSector s;
  SavefileController_scr& store = ensure_savefile_controller(s.scene());
  s.loader->TimScale = 2;
  s.player().Name_Groups = "Drifters";
  s.player().Exp = 800;
  s.player().LevelGroup = 3;
  s.player().LocalCapture = 4;
  s.msc->AddInf(3000);
  s.h.step_frames(1);
  EXPECT_FLOAT_EQ(s.engine().time.timeScale, 0);
  GameObject* root = s.objects_named("Sector_Capture_panel").at(0);
  auto* panel = root->GetComponent<Sector_Capture_panel_Scripts>();
  EXPECT_EQ(panel->t_label->text, "EV233");
  EXPECT_EQ(panel->t_btn_close->text, "EV123");
  EXPECT_EQ(panel->t_protect_line2->text, "EV109");
  // The 4 / 6 is LocalCapture against the number of locals in the sector.
  EXPECT_EQ(panel->t_info->text,
            "EV336:      <COLOR=#FFCB70>+10 000 RUB</COLOR>\n\nEV110\n\nEV248:      <COLOR=#FFCB70>4 / 6</COLOR>\n");
  EXPECT_EQ(panel->t_inf_grouplvl->text, "<color=silver>Drifters</color> ev43 3");
  EXPECT_EQ(s.player().money, 10000);
  EXPECT_EQ(s.player().LevelGroup, 4);  // 800 + 500
  EXPECT_EQ(panel->AllExp, 1000);
  EXPECT_EQ(panel->TwoAddExp, 300);
  EXPECT_FLOAT_EQ(panel->speed, 100);
  EXPECT_TRUE(std::filesystem::exists(store.path_for_name("Сектор захвачен")));

  // The bar: 2 a frame up to 1000, then from 0 towards the 300 left over.
  s.h.step_seconds(0.4);
  // The bar moves although timeScale is 0. From 800 it needs about 100 frames to reach 1000, so
  // after 120 the new level shows and the bar is still far below 300. That second stretch takes
  // 150 frames, which the next 200 cover.
  ASSERT_TRUE(panel->Work);
  s.h.step_frames(120);
  EXPECT_LT(panel->NewExp, 300);
  EXPECT_EQ(panel->t_inf_grouplvl->text, "<color=silver>Drifters</color> ev43 4");
  s.h.step_frames(200);
  EXPECT_FLOAT_EQ(panel->NewExp, 300);
  EXPECT_FLOAT_EQ(panel->sl_add->value(), 300);

  s.engine().ui().layout();
  ASSERT_TRUE(s.h.tap_widget("Canvas/Sector_Capture_panel/Panel/btn_close"));
  s.h.step_frames(1);
  // Closing restores the speed kept in the loader, 2 here, and not simply a speed of 1.
  EXPECT_FLOAT_EQ(s.engine().time.timeScale, 2);
  EXPECT_TRUE(s.objects_named("Sector_Capture_panel").empty());
}

}  // namespace
}  // namespace karvell::testing
