// Whole flows through a started sector: a capture by the player's squad, saving, loading.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "sim/capture_point.h"
#include "sim/messages.h"
#include "sim/money_counter.h"
#include "startup_fixture.h"
#include "ui/camera_scroll.h"

namespace karvell::testing {
namespace {

// Skips locals with an exit as well as owned ones. Returns -1 when none is left, so callers assert
// on the result before using it as an id.
int first_free_local(StartedSector& s) {
  for (const auto& ref : s.loader().LocalsArray)
    if (const auto* l = ref->GetComponent<Local_Scripts>(); l->IdGpCapture == kNone && !l->Way) return l->LocalId;
  return -1;
}

// Follows one capture from the squad's arrival to its rewards. Skill 2 is set because the expected
// payment depends on it.
TEST(CampaignFlow, PlayersSquadCapturesAFreeLocalInTwentySecondsWithItsRewards) {
  StartedSector s;
  NewCampaign c;
  c.skill = 2;
  s.new_campaign(c);
  const int id = first_free_local(s);
  ASSERT_GE(id, 0);
  Local_Scripts& local = s.local(id);
  Groups_Scripts& player = s.group(0);
  // Read before the squad is made, so that the checks below measure only what the capture adds.
  const int money = player.money, exp = player.Exp, held = player.LocalCapture;
  const int level = player.LevelGroup;

  s.make_squad(0, local.gameObject().position());
  s.h.step_frames(2);
  auto markers = s.h.scene().FindObjectsOfType<CapturePoint_Scripts>();
  ASSERT_EQ(markers.size(), 1u) << "entering the free local starts a capture";
  EXPECT_EQ(markers[0]->Speed_capt_value, 20);
  EXPECT_EQ(local.Status, 1) << "the local becomes known";

  // Half of the 20 seconds, so the ring should stand near 0.5; the tolerance allows for the frames
  // already stepped. The local must still be unowned here.
  s.h.step_seconds(10);
  ASSERT_TRUE(markers[0]->ImageMycircle);
  EXPECT_NEAR(markers[0]->ImageMycircle->fill, 0.5f, 0.03f) << "the ring fills over 20 s";
  EXPECT_EQ(local.IdGpCapture, kNone);

  // The extra tenth carries the clock safely past 20 seconds in total, so the result does not hang
  // on rounding of the last frame.
  s.h.step_seconds(10.1);
  EXPECT_EQ(local.IdGpCapture, 0);
  EXPECT_EQ(player.LocalCapture, held + 1);
  // The lower bound equals the starting sum, so the level does not reduce it: at level 2, 2500 -
  // 500 = 2000 is raised back to 2500.
  EXPECT_EQ(player.money, money + std::clamp(2500 - 250 * level, 2500, 10000)) << "hard pays 2500 per local";
  // Counts levels gained as 1000 points each, so the check holds across a level-up. From 980
  // points, 75 more give one level and 55 left: 55 + 1000 = 980 + 75.
  EXPECT_EQ(player.Exp + 1000 * (player.LevelGroup - level), exp + 75);
  EXPECT_EQ(s.msc().SectorInfluence, s.loader().AdInfFCapt);
  EXPECT_EQ(local.marker->color, s.msc().cl_Frend);
  bool announced = false;
  for (Message_Scripts* m : s.h.scene().FindObjectsOfType<Message_Scripts>())
    if (m->t_message && m->t_message->text.find(s.loader().event_text(316)) != std::string::npos) announced = true;
  EXPECT_TRUE(announced) << "a fast message announces the capture";

  // The interface's counter counts to the new sum on real time, also while the game is paused.
  s.loader().Pause();
  // Steps after the pause, so a counter that ran on game time would still show the old sum.
  s.h.step_seconds(1.5);
  ASSERT_TRUE(s.msc().ui_money_counter);
  EXPECT_EQ(s.msc().ui_money_counter->t_money->text, money_counter_text(static_cast<float>(player.money)));

  const auto dump = dump_world(s.engine());
  EXPECT_EQ(dump["locals"][static_cast<size_t>(id)]["owner"], 0);
  EXPECT_EQ(dump["groups"][0]["LocalCapture"], held + 1);
}

// Plays two separate runs: the first changes the state and saves it, the second gets only the save
// file. Nothing but that file and the values noted here connects them.
TEST(CampaignFlow, ASavedSectorLoadsBackWithItsGroupsLocalsClockAndInfluence) {
  std::string save_path;
  saveclass written;
  int captured = -1;
  std::array<int, kGroupCount> held{};
  TempDir data;
  {
    StartedSector s;
    NewCampaign c;
    c.group = 1;
    c.skill = 0;
    s.new_campaign(c);
    captured = first_free_local(s);
    ASSERT_GE(captured, 0);
    // The changes below touch several groups, the clock and the camera, so a field that falls back
    // to its starting value on loading can show up.
    s.msc().Local_Captured(captured, 1, kNone);
    s.local(captured).Status = 1;
    s.msc().AddMoney(-1234, 2);
    s.msc().AddExp(420, 3);
    s.msc().ChangeRelative(1, 4, 0);
    s.msc().hh = 14;
    s.msc().mm = 33;
    s.msc().HourToBlow = 3;
    s.engine().camera().set_ground_position({1.5f, -2.0f});
    ASSERT_TRUE(s.store().savegame("flow"));
    // Copied after saving and inside the block, because the record belongs to the first run and is
    // gone when the block ends.
    written = s.record();
    for (int g = 0; g < kGroupCount; ++g) held[static_cast<size_t>(g)] = s.group(g).LocalCapture;
    // Carry the save into a second run.
    save_path = s.store().path_for_name("flow");
    // The file goes to a folder declared outside the block, which outlives the first run.
    std::filesystem::create_directories(data.path() / "savefileskv");
    std::filesystem::copy_file(save_path, data.path() / "savefileskv" / "flow.kvf");
  }

  StartedSector s;
  std::filesystem::create_directories(s.h.data_dir() / "savefileskv");
  // The save must be in the new run's data folder before the campaign is prepared from it by name.
  std::filesystem::copy_file(data.path() / "savefileskv" / "flow.kvf", s.h.data_dir() / "savefileskv" / "flow.kvf");
  const SectorStart start = prepare_saved_campaign(s.engine(), "flow");
  ASSERT_TRUE(start.ok()) << start.error;
  // Compared before the sector opens, so that this tests the reading alone, without what the
  // opening may change in the record.
  EXPECT_EQ(s.record(), written) << "the record reads back as it was written";
  s.open(start);

  EXPECT_EQ(s.loader().IdGroup, 1);
  EXPECT_EQ(s.loader().skill, 0);
  EXPECT_EQ(s.msc().hh, 14);
  EXPECT_EQ(s.msc().mm, 33);
  EXPECT_EQ(s.msc().HourToBlow, 3);
  EXPECT_EQ(s.msc().SectorInfluence, written.ArraySector[static_cast<size_t>(written.lastsectorplay)].Sector_Influence);
  EXPECT_GT(s.msc().SectorInfluence, 0);
  EXPECT_EQ(s.local(captured).IdGpCapture, 1);
  EXPECT_EQ(s.local(captured).Status, 1);
  const auto& saved_groups = *written.ArrayGroups;
  for (int g = 0; g < kGroupCount; ++g) {
    const Groups_Scripts& rec = s.group(g);
    const Groups_Svcls& e = saved_groups[static_cast<size_t>(g)];
    EXPECT_EQ(rec.money, e.money) << "group " << g;
    EXPECT_EQ(rec.LevelGroup, e.level) << "group " << g;
    EXPECT_EQ(rec.Exp, e.expirence) << "group " << g;
    EXPECT_EQ(rec.Open, e.Open) << "group " << g;
    EXPECT_EQ(std::vector<int>(rec.Relative.begin(), rec.Relative.end()), *e.Relatives) << "group " << g;
    // Adding the restored locals on top of a saved count would show here: a group holding 3 would
    // come back with 6.
    EXPECT_EQ(rec.LocalCapture, held[static_cast<size_t>(g)]) << "counted once from the restored locals";
  }
  EXPECT_EQ(s.group(1).Relative[4], 0);
  EXPECT_NEAR(s.engine().camera().ground_position().x, 1.5f, 1e-4f);
  // The one file is the copy placed above; a save made at the start would add a second.
  EXPECT_EQ(s.store().GetAllSavefilesPaths().size(), 1u) << "a loaded campaign does not save at start";
}

TEST(CampaignFlow, ArrivalFromAJourneyShowsTheExitBackAndLooksAtIt) {
  StartedSector s;
  const SectorDef& def = s.content().sectors[0];
  ASSERT_FALSE(def.exits.empty());
  const ExitDef& back = def.exits.back();
  NewCampaign c;
  c.sector = 0;
  ASSERT_TRUE(prepare_new_campaign(s.engine(), c).ok());
  // The new campaign's record is turned into an arrival by hand: not a new game, and coming from
  // the sector the last exit leads to. This has to happen before open(), which acts on these
  // fields.
  saveclass& r = s.record();
  r.isNewgame = 0;
  r.prew_local = back.IdNextLocal;
  s.open({1, {}});
  const auto& ways = s.msc().WaysOnSector;
  ASSERT_EQ(ways.size(), def.exits.size());
  // The ways stand in the order of the definition's exits, so the last way belongs to the exit
  // chosen above.
  EXPECT_TRUE(ways.back()->activeSelf());
  // The camera looks at the exit as far as its view may go without leaving the map.
  const Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(s.h.scene());
  ASSERT_NE(cam, nullptr);
  // An exit near the edge is not centred: with x at 5 and Xmax at 3, the camera is expected at 3.
  EXPECT_NEAR(s.engine().camera().ground_position().x, std::clamp(back.ground.x, cam->Xmin, cam->Xmax), 1e-3f);
  EXPECT_NEAR(s.engine().camera().ground_position().y, std::clamp(back.ground.y, cam->Ymin, cam->Ymax), 1e-3f);
  EXPECT_EQ(r.ArraySector[0].isArrived, 1) << "a first visit is snapshotted";
}

}  // namespace
}  // namespace karvell::testing
