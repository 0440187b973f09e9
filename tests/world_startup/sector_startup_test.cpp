/*
 * Opens sectors through StartedSector and checks the state the loader's start-up leaves after its
 * first frame: owners, exits, colours, clock, relations, custom group, camera and the save written
 * at once. A start has two steps. A prepare function fills the record and the prefs and returns a
 * scene index or an error, and then opening that scene runs the start-up, which reads them. Tests
 * that need an unusual start change the record, the prefs or the scene between those two steps;
 * the others change the running sector and call the start-up's methods again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "persistence/pref_keys.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/render/scene_renderers.h"
#include "sim/messages.h"
#include "world/way_scripts.h"
#include "startup_fixture.h"
#include "startup/sector_view.h"
#include "world/text_tables.h"
#include "ui/camera_scroll.h"

namespace karvell::testing {
namespace {

TEST(SectorStartup, InfluenceShareAndMutantCapFollowTheNumberOfLocals) {
  struct Case {
    int locals, share, monster_max;
  };
  // The shares fit 3000 / (locals - 3) in whole numbers: 7 locals give 3000 / 4 = 750, and 36 give
  // 3000 / 33 = 90. The mutant caps fit 4 + locals / 3 with a ceiling of 15: 13 locals give 4 + 4
  // = 8, while 36 would give 16 and stay at 15.
  for (const Case c : {Case{4, 3000, 5}, Case{5, 1500, 5}, Case{7, 750, 6}, Case{13, 300, 8}, Case{15, 250, 9},
                       Case{33, 100, 15}, Case{36, 90, 15}}) {
    StartedSector s;
    s.synthetic_campaign(c.locals);
    EXPECT_EQ(s.loader().AdInfFCapt, c.share) << c.locals << " locals";
    EXPECT_EQ(s.msc().MonsterMax, c.monster_max) << c.locals << " locals";
    EXPECT_EQ(static_cast<int>(s.loader().LocalsArray.size()), c.locals);
  }
}

TEST(SectorStartup, DifficultySetsTheRewardsAndAnUnknownOneKeepsThePresets) {
  struct Case {
    int skill, money, exp;
  };
  for (const Case c : {Case{0, 5000, 90}, Case{1, 7500, 100}, Case{2, 2500, 75}}) {
    StartedSector s;
    NewCampaign campaign;
    campaign.skill = c.skill;
    s.new_campaign(campaign);
    EXPECT_EQ(s.loader().skill, c.skill);
    EXPECT_EQ(s.loader().money4local, c.money);
    EXPECT_EQ(s.loader().exp4local, c.exp);
    EXPECT_EQ(s.loader().exp4mutant, 2);
  }
  // The rewards get odd values that no difficulty uses, so a kept value can be told from one
  // written again. Skill 5 matches no known difficulty: the loader still takes over the number,
  // but leaves the three rewards alone.
  StartedSector s;
  s.new_campaign();
  Loader& l = s.loader();
  l.money4local = 1234;
  l.exp4local = 56;
  l.exp4mutant = 7;
  s.record().skill = 5;
  s.startup().update_difficulty();
  EXPECT_EQ(l.skill, 5);
  EXPECT_EQ(l.money4local, 1234);
  EXPECT_EQ(l.exp4local, 56);
  EXPECT_EQ(l.exp4mutant, 7);
}

// Nothing is opened here; only the record, the prefs and the returned scene index are looked at.
// The scene index is the sector number plus one, so a group that starts in sector 4 would get
// scene 5.
TEST(SectorStartup, NewCampaignIsPreparedAsTheMenuPreparesIt) {
  StartedSector s;
  NewCampaign c;
  c.group = 3;
  c.skill = 2;
  c.night = true;
  const SectorStart start = prepare_new_campaign(s.engine(), c);
  ASSERT_TRUE(start.ok()) << start.error;
  int start_sector = -1;
  for (const GroupDef& g : s.content().groups.groups)
    if (g.IdGroup == 3) start_sector = g.IdLocalStart;
  EXPECT_EQ(start.scene, start_sector + 1);
  const saveclass& r = s.record();
  EXPECT_EQ(r.lastsectorplay, start_sector);
  EXPECT_EQ(r.play_group_id, 3);
  EXPECT_EQ(r.hh, 3);
  EXPECT_EQ(r.mm, 0);
  EXPECT_EQ(r.isNewgame, 1);
  EXPECT_EQ(r.skill, 2);
  EXPECT_EQ(r.current_warriors_count, 0);
  EXPECT_EQ(s.engine().prefs().GetInt(pref::IdGame), pref::kGameCampaign);

  // Preparing again on the same record has to replace the hour, so the 3 of the night start must
  // not remain: a day start begins at 5:00.
  c.night = false;
  ASSERT_TRUE(prepare_new_campaign(s.engine(), c).ok());
  EXPECT_EQ(s.record().hh, 5);
}

// Each bad choice is put right before the next one is tried, so each refusal has a single cause.
// The first refusal still leaves the game mode in the prefs, because the mode is written before
// the group is checked; a caller cannot take a refusal to mean that nothing changed.
TEST(SectorStartup, CustomGroupWithoutAGroupIsRefusedAndOtherBadChoicesToo) {
  StartedSector s;
  NewCampaign c;
  c.group = kCustomGroup;
  EXPECT_FALSE(prepare_new_campaign(s.engine(), c).ok());
  EXPECT_EQ(s.engine().prefs().GetInt(pref::IdGame), pref::kGameCampaign) << "the menu writes the mode first";
  c.group = 11;
  EXPECT_FALSE(prepare_new_campaign(s.engine(), c).ok());
  c.group = 0;
  c.sector = 18;
  EXPECT_FALSE(prepare_new_campaign(s.engine(), c).ok());
  c.sector = 0;
  c.skill = 3;
  EXPECT_FALSE(prepare_new_campaign(s.engine(), c).ok());
  EXPECT_FALSE(prepare_skirmish(s.engine(), -1).ok());
  EXPECT_FALSE(prepare_saved_campaign(s.engine(), "nothing here").ok());
}

// The owners, bases and statuses the content gives sector 0.
TEST(SectorStartup, NewCampaignTakesTheSceneStateCountsLocalsAndSavesAtOnce) {
  StartedSector s;
  s.new_campaign();
  const SectorDef& def = s.content().sectors[0];
  ASSERT_EQ(s.loader().LocalsArray.size(), def.locals.size());
  // Counts the locals of each group from the content, so the totals the start-up gives the groups
  // are compared with a separate count. Locals that belong to nobody are left out, and a group
  // without locals must come out as 0.
  std::array<int, kGroupCount> held{};
  for (const LocalDef& d : def.locals) {
    const Local_Scripts& l = s.local(d.LocalId);
    EXPECT_EQ(l.IdGpCapture, d.IdGpCapture);
    EXPECT_EQ(l.Base, d.Base);
    EXPECT_EQ(l.Status, d.Status);
    EXPECT_TRUE(l.gameObject().activeSelf());
    if (d.IdGpCapture != kNone) {
      ++held[static_cast<size_t>(d.IdGpCapture)];
      if (d.Base == 1) {
        EXPECT_EQ(s.group(d.IdGpCapture).BaseLocal.get(), &l.gameObject());
      }
    }
  }
  for (int g = 0; g < kGroupCount; ++g) EXPECT_EQ(s.group(g).LocalCapture, held[static_cast<size_t>(g)]) << "group " << g;

  EXPECT_EQ(s.engine().time.timeScale, 1.0f);
  EXPECT_EQ(s.msc().hh, 5);
  EXPECT_EQ(s.group(0).Relative[1], -500) << "default relations are loaded";
  EXPECT_TRUE(s.loader().m_npc_cnt->activeSelf());
  EXPECT_FALSE(s.loader().m_NightObject->activeSelf()) << "5:00 is day";

  // The new-game mark has to be cleared before the save is written. A file that still carried it
  // would start the campaign afresh when loaded, since a marked record has its world data ignored.
  // That is why both the record and the file are checked for 0, and the two are compared as a
  // whole.
  EXPECT_EQ(s.record().isNewgame, 0);
  const auto paths = s.store().GetAllSavefilesPaths();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(paths[0]), "new game " + s.group(0).Name_Groups);
  auto saved = s.store().load_preview(0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved.value, s.record()) << "the file holds the record as it is now";
  EXPECT_EQ(saved.value->isNewgame, 0);
  EXPECT_EQ(saved.value->ArraySector[0].isArrived, 1);
}

TEST(SectorStartup, ARecordMarkedNewStartsFreshEvenWithWorldData) {
  StartedSector s;
  NewCampaign c;
  c.sector = 0;
  const SectorStart start = prepare_new_campaign(s.engine(), c);
  // Preparing leaves the record marked as new, and here it is filled with world data that
  // contradicts the content. If the start-up read it, the locals would not have the content's
  // owners, and the relation checked below would be 5 instead of -500.
  SectorSvcls& sector = s.record().ArraySector[0];
  sector.isArrived = 1;
  for (auto& l : sector.ArrayLocals) l = Local_SectorSvcls{0, 0, 7, 1, 0};
  s.record().ArrayGroups = std::vector<Groups_Svcls>(kGroupCount, Groups_Svcls{9, 9, 1, 0, 1, std::vector<int>(kGroupCount, 5)});
  s.open(start);
  for (const LocalDef& d : s.content().sectors[0].locals) EXPECT_EQ(s.local(d.LocalId).IdGpCapture, d.IdGpCapture);
  EXPECT_NE(s.group(0).money, 1);
  EXPECT_EQ(s.group(1).Relative[0], -500);
}

// The expected lines are built in group order from the event texts 227 and 228 around the group's
// name, and compared as a list, so a missing line, a double one or a changed order fails. The
// history holds other entries too, so only those that begin with text 227 are picked out.
TEST(SectorStartup, GroupsHoldingABaseBecomeKnownWithAHistoryLine) {
  StartedSector s;
  s.new_campaign();
  const auto history = s.msc().history();
  std::vector<std::string> expected;
  for (int g = 0; g < kGroupCount; ++g) {
    const Groups_Scripts& rec = s.group(g);
    if (g == 0) {
      EXPECT_EQ(rec.Open, 0) << "the player's own group is not announced";
      continue;
    }
    EXPECT_EQ(rec.Open, rec.BaseLocal ? 1 : 0) << "group " << g;
    if (rec.BaseLocal) expected.push_back(s.loader().event_text(227) + " " + rec.RpNameGroups + ". " + s.loader().event_text(228));
  }
  ASSERT_FALSE(expected.empty());
  std::vector<std::string> announced;
  for (const auto& entry : history)
    if (entry.Message.starts_with(s.loader().event_text(227) + " ")) announced.push_back(entry.Message);
  EXPECT_EQ(announced, expected);

  // A group open already is not announced again.
  const size_t before = s.msc().history().size();
  s.startup().CheckToAwailebleGroup();
  EXPECT_EQ(s.msc().history().size(), before);
}

TEST(SectorStartup, ExitsShowOnlyAtThePlayersLocals) {
  // Before the start-up runs, the player is handed a local that guards an exit.
  StartedSector t;
  NewCampaign c;
  c.sector = 0;
  // The scene is loaded without `open`, which would also step the first frame and so run the
  // start-up. This leaves a moment in which the local's owner can be changed before the start-up
  // decides which exits to show.
  ASSERT_TRUE(t.h.load_scene(prepare_new_campaign(t.engine(), c).scene));
  Local_Scripts* guard = nullptr;
  for (platform::GameObject* o : t.h.scene().FindGameObjectsWithTag("local"))
    if (auto* l = o->GetComponent<Local_Scripts>(); l && l->Way && !guard) guard = l;
  ASSERT_NE(guard, nullptr) << "sector 0 has a local with an exit";
  guard->IdGpCapture = 0;
  t.h.step_frames(1);
  ASSERT_TRUE(Loader::msc);
  int shown = 0;
  for (const auto& way : t.msc().WaysOnSector) shown += way->activeSelf() ? 1 : 0;
  // Group 0 is the player's group here, and the chosen local is the only one with an exit that it
  // holds. A count of 1 together with the check on that local's own exit shows that the others
  // stay hidden.
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(guard->Way->activeSelf());
}

TEST(SectorStartup, LocalsAreTintedByTheirOwnersStanding) {
  StartedSector s;
  s.new_campaign();
  for (const auto& ref : s.loader().LocalsArray) {
    const Local_Scripts& l = *ref->GetComponent<Local_Scripts>();
    ASSERT_TRUE(l.marker);
    // A local without an owner has no group whose standing could be looked up, so it gets a fixed
    // colour; for the others the main script's colour for the owner is asked.
    const platform::Color expected = l.IdGpCapture == kNone ? platform::Color::rgb(0xE8E4D8) : s.msc().GetColorToActor(l.IdGpCapture);
    EXPECT_EQ(l.marker->color, expected) << "local " << l.LocalId;
  }
}

TEST(SectorStartup, NightStartShowsTheNightDecorationWithoutAMessage) {
  StartedSector s;
  NewCampaign c;
  c.night = true;
  s.new_campaign(c);
  EXPECT_EQ(s.msc().hh, 3);
  EXPECT_EQ(s.msc().DayStatus, kDayStatusNight);
  EXPECT_TRUE(s.loader().m_NightObject->activeSelf());
  s.h.step_frames(1);
  EXPECT_TRUE(s.h.scene().FindObjectsOfType<Message_Scripts>().empty()) << "the start is silent";
  // The map picture darkens towards the night tint.
  s.h.step_seconds(4);
  // The tint is reached gradually, so the picture is looked at after some seconds and not in the
  // first frame. Red below 0.6 is enough to show the darkening without fixing the exact end
  // colour.
  const auto* picture = s.h.scene().FindWithTag("Maptextures")->GetComponent<platform::SpriteRenderer>();
  EXPECT_LT(picture->color.r, 0.6f);
}

TEST(SectorStartup, TheClockRunsIntoTheNight) {
  StartedSector s;
  s.new_campaign();
  // One game minute before 23:00. The 5.2 seconds that follow are enough for the clock to carry
  // the minute into the hour, and the night status and decoration have to follow from the running
  // clock, not from the start-up.
  s.msc().hh = 22;
  s.msc().mm = 59;
  s.h.step_seconds(5.2);
  EXPECT_EQ(s.msc().hh, 23);
  EXPECT_EQ(s.msc().DayStatus, kDayStatusNight);
  EXPECT_TRUE(s.loader().m_NightObject->activeSelf());
}

TEST(SectorStartup, SkirmishClearsTheLocalsAndWaitsForItsSetUp) {
  StartedSector s;
  // The old record gets a value that differs from the default, so that the comparison with
  // `saveclass{}` below can only hold if preparing the skirmish really replaced the record.
  s.record().play_group_id = 4;
  s.open(prepare_skirmish(s.engine(), 2));
  EXPECT_EQ(s.loader().IdGame, pref::kGameSkirmish);
  EXPECT_EQ(s.record(), saveclass{}) << "a skirmish starts from a new default record";
  for (const auto& ref : s.loader().LocalsArray) {
    const Local_Scripts& l = *ref->GetComponent<Local_Scripts>();
    EXPECT_EQ(l.IdGpCapture, kNone);
    EXPECT_EQ(l.Status, 0);
    EXPECT_EQ(l.Base, 0);
    for (const auto& npc : l.Npc_on_local) EXPECT_FALSE(npc) << "npcs are removed";
  }
  // Game time stands still until the skirmish is set up, so nothing moves in the emptied sector.
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  EXPECT_TRUE(s.store().GetAllSavefilesPaths().empty()) << "nothing of a skirmish is saved";
}

TEST(SectorStartup, CustomGroupTakesItsStoredDefinition) {
  StartedSector s;
  platform::Prefs& prefs = s.engine().prefs();
  prefs.SetString(pref::mgp_name, "Ржавые");
  prefs.SetString(pref::mgp_namelegend, "Старик");
  prefs.SetInt(pref::mgp_idicon, 2);
  prefs.SetInt(pref::mgp_gpvoice, 1);
  std::array<pref::CustomRank, pref::kCustomRanks> ranks{};
  // Portrait, weapon and armour run differently from rank to rank, so mixed-up fields would show:
  // rank 0 stores 3, 0, 4 and rank 1 stores 4, 1, 3. The portrait number picks an entry in the
  // content's portraits, and both icons of a rank get that same picture.
  for (int r = 0; r < pref::kCustomRanks; ++r) ranks[static_cast<size_t>(r)] = {r + 3, r, 4 - r};
  pref::write_custom_ranks(prefs, ranks);
  prefs.SetString(pref::mgp_relat, "-500!-500!-500!-500!-500!-500!-500!-500!-500!-500!");

  NewCampaign c;
  c.group = kCustomGroup;
  c.sector = 1;
  s.new_campaign(c);
  Groups_Scripts& g = s.group(kCustomGroup);
  EXPECT_TRUE(g.GroupAwailible);
  EXPECT_EQ(g.Name_Groups, "Ржавые");
  EXPECT_EQ(g.RpNameGroups, "Ржавые");
  EXPECT_EQ(g.NameLegend, "Старик");
  EXPECT_EQ(s.loader().GroupsName[kCustomGroup], "Ржавые");
  EXPECT_EQ(g.IconGp, s.content().icons.group_emblems[2]);
  EXPECT_EQ(g.IdVoices, 1);
  for (int r = 0; r < pref::kCustomRanks; ++r) {
    const SquadeGroup_Class& rank = g.ArrayWarrior[static_cast<size_t>(r)];
    EXPECT_EQ(rank.Weapons, r);
    EXPECT_EQ(rank.Armores, 4 - r);
    ASSERT_GE(rank.ArrayIcon.size(), 2u);
    EXPECT_EQ(rank.ArrayIcon[0], s.content().icons.warrior_portraits[static_cast<size_t>(r + 3)]);
    EXPECT_EQ(rank.ArrayIcon[1], rank.ArrayIcon[0]);
  }
  // The stored relations are all -500 and the expected ones 0, in both directions, so applying the
  // stored text by accident would fail here.
  for (int h = 0; h < kGroupCount; ++h) {
    EXPECT_EQ(g.Relative[static_cast<size_t>(h)], 0) << "the editor's relations are not applied";
    EXPECT_EQ(s.group(h).Relative[kCustomGroup], 0);
  }
  const auto paths = s.store().GetAllSavefilesPaths();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(SavefileController_scr::GetNameFileFromPath(paths[0]), "new game Ржавые");

  // Without the group the guard turns group 10 off.
  prefs.DeleteKey(pref::mgp_name);
  s.startup().load_my_group_data();
  EXPECT_FALSE(g.GroupAwailible);
  EXPECT_FALSE(g.gameObject().activeSelf());
}

TEST(SectorStartup, CustomGroupDataIsLeftAloneWhenAnotherGroupPlays) {
  StartedSector s;
  s.engine().prefs().SetString(pref::mgp_name, "Ржавые");
  s.new_campaign();
  EXPECT_NE(s.group(kCustomGroup).Name_Groups, "Ржавые");
}

TEST(SectorStartup, RandomEnemyIsTheFirstChildOfASquadOrNothing) {
  StartedSector s;
  s.new_campaign();
  const std::vector<platform::GameObject*> present = s.loader().m_squade_cnt->children();
  // The squads the start-up made are removed first; otherwise the draw could return one of their
  // warriors, and the empty case could not be checked.
  for (platform::GameObject* squad : present) s.h.scene().Destroy(squad);
  s.h.step_frames(1);
  EXPECT_EQ(s.loader().get_random_enemy(), nullptr);
  Squade_Scripts* a = s.make_squad(1, {0, 0});
  Squade_Scripts* b = s.make_squad(2, {50, 0});
  // The draw is random, so it is repeated. What comes back is a squad's first child, the warrior
  // object that `make_squad` puts there, not the squad object itself.
  for (int i = 0; i < 20; ++i) {
    platform::GameObject* e = s.loader().get_random_enemy();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e == a->gameObject().GetChild(0) || e == b->gameObject().GetChild(0));
  }
}

TEST(SectorStartup, PauseStopsGameTimeAndTheCameraLooksAtTheStoredPosition) {
  // A continued campaign: the legend squads of a new one would place the camera themselves.
  StartedSector s;
  NewCampaign c;
  const SectorStart start = prepare_new_campaign(s.engine(), c);
  s.record().isNewgame = 0;
  s.record().lpx = 2.5f;
  s.record().lpz = -1.5f;
  s.open(start);
  const Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(s.h.scene());
  ASSERT_NE(cam, nullptr);
  // The stored lpx and lpz become the camera's x and y on the ground, held within the scroll
  // limits: with an Xmax of 2, the stored 2.5 would give 2.
  EXPECT_NEAR(s.engine().camera().ground_position().x, std::clamp(2.5f, cam->Xmin, cam->Xmax), 1e-4f);
  EXPECT_NEAR(s.engine().camera().ground_position().y, std::clamp(-1.5f, cam->Ymin, cam->Ymax), 1e-4f);
  s.loader().Pause();
  EXPECT_EQ(s.engine().time.timeScale, 0.0f);
  const int mm = s.msc().mm;
  // Long enough for the minute to change if the clock were running, as 5.2 seconds already carry
  // it over in the night test.
  s.h.step_seconds(12);
  EXPECT_EQ(s.msc().mm, mm);
}

TEST(SectorStartup, ClickingALocalSelectsIt) {
  StartedSector s;
  s.new_campaign();
  int selected = -1;
  // The listener replaces the real interface on the loader's interface object, so it can only be
  // put in once the sector is open.
  s.listen_to_interface().on_select_local = [&](Local_Scripts& l) { selected = l.LocalId; };
  // A local nobody holds, away from the squads that stand at the bases.
  int id = -1;
  for (const auto& ref : s.loader().LocalsArray)
    if (ref->GetComponent<Local_Scripts>()->IdGpCapture == kNone && id < 0) id = ref->GetComponent<Local_Scripts>()->LocalId;
  ASSERT_GE(id, 0);
  const Local_Scripts& target = s.local(id);
  // The camera is moved over the local first, so that the tap at its map position falls within the
  // view.
  s.engine().camera().position = target.gameObject().position();
  s.h.tap_map(target.gameObject().position());
  EXPECT_EQ(selected, id);
}

TEST(SectorStartup, UnexploredLocalsHideTheirNames) {
  StartedSector s;
  s.new_campaign();
  for (const auto& ref : s.loader().LocalsArray) {
    const Local_Scripts& l = *ref->GetComponent<Local_Scripts>();
    const auto* label = ref->GetComponentInChildren<MapLabel>(true);
    ASSERT_NE(label, nullptr);
    // Status 1 is the explored state. The label has to exist for each local, and only its
    // `enabled` flag follows the status, so a local explored later just needs it switched on.
    EXPECT_EQ(label->enabled, l.Status == 1) << "local " << l.LocalId;
  }
}

}  // namespace
}  // namespace karvell::testing
