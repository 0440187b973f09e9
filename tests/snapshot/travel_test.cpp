// Travel between sectors: the exit's tap, the travel panel, the journey and the arrival.
#include <gtest/gtest.h>

#include "hazards/anomalies.h"
#include "platform/camera.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "persistence/pref_keys.h"
#include "sim/messages.h"
#include "travel/travel.h"
#include "world/way_scripts.h"
#include "snapshot_fixture.h"
#include "units/creater.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/scene_reloader.h"

namespace karvell::testing {
namespace {

using platform::GameObject;
using platform::Vec2;

// Object positions are in map units, while the camera, MovePosition and the distances in these
// tests are in ground units; K ground-scales an offset before it is added to or taken from an
// object's position.
constexpr float K = platform::kCanvasPerGround;

// Expected texts pass through the same upper-casing as the panel's, by the stored language: 1
// gives "en", any other value "ru".
std::string caps(Campaign& c, const std::string& text) {
  return platform::upper(text, c.engine().prefs().GetInt(pref::lang_id) == 1 ? "en" : "ru");
}

// The exit is shown first because a hidden one takes no tap, and the camera is centred on it so
// that the tap falls inside the view. The result is null when no panel opened, so callers assert
// it before use.
WayPanel_Scripts* tap_exit(Campaign& c, GameObject& exit) {
  exit.SetActive(true);
  c.engine().camera().set_ground_position(platform::map_to_ground(exit.position()));
  c.h.tap_map(exit.position());
  return c.h.scene().FindObjectOfType<WayPanel_Scripts>();
}

// A squad of the player whose warriors stand `offsets` (ground units, along -x) from the exit.
// Warriors on the exit's marker would take its tap: they keep 0.3 away.
Squade_Scripts& squad_at(Campaign& c, GameObject& exit, std::vector<float> offsets, const std::string& name) {
  // Takes at most four offsets, one per slot of the squad. Slots without an offset stay kNone, so
  // {0.6, 0.9} makes a squad of two rank 0 warriors in slots 0 and 1.
  std::array<int, 4> ranks{kNone, kNone, kNone, kNone};
  for (size_t i = 0; i < offsets.size(); ++i) ranks[i] = 0;
  Squade_Scripts& s = c.squad(0, ranks, exit.position());
  s.PlNameSq = name;
  for (size_t i = 0; i < offsets.size(); ++i) {
    Warrior_Scripts* w = s.warrior(static_cast<int>(i));
    w->gameObject().set_position(exit.position() - Vec2{offsets[i] * K, 0});
    // The destination is moved together with the warrior; otherwise it would still be the spot
    // where the squad was made, and the distances set here might not last.
    w->MovePosition = w->ground_position();
  }
  return s;
}

// The offsets straddle the limit of 1 ground unit: 0.95 counts and 1.05 does not. In "one near"
// only the middle warrior is close enough, which shows that a single warrior brings its whole
// squad onto the list. The rival stands at 0.5, so only its group keeps it out.
TEST(Travel, ATapOnAShownExitOpensThePanelWithTheSquadsStandingAtIt) {
  Campaign c;
  c.start(0);
  GameObject& exit = c.exit_to(1);
  Squade_Scripts& near = squad_at(c, exit, {0.6f, 0.9f}, "near");
  Squade_Scripts& one_near = squad_at(c, exit, {3.0f, 0.95f, 3.2f}, "one near");
  squad_at(c, exit, {1.05f, 2.0f}, "too far");
  Squade_Scripts& rival = c.squad(1, {0, kNone, kNone, kNone}, exit.position() - Vec2{0.5f * K, 0});

  // This has to come before tap_exit, which activates the exit itself.
  exit.SetActive(false);
  c.h.tap_map(exit.position());
  EXPECT_FALSE(c.h.scene().FindObjectOfType<WayPanel_Scripts>()) << "a hidden exit takes no tap";

  WayPanel_Scripts* panel = tap_exit(c, exit);
  ASSERT_TRUE(panel);
  EXPECT_EQ(c.engine().time.timeScale, 0) << "the panel pauses the game";
  EXPECT_EQ(panel->IndexNextLocal, 1);
  EXPECT_EQ(panel->MapWay.get(), &exit);
  const Loader& l = c.loader();
  EXPECT_EQ(panel->t_label->text, caps(c, l.event_text(162) + " " + l.SectorsName[1]));
  EXPECT_EQ(panel->t_info->text, caps(c, l.event_text(224) + "\n" + l.event_text(225)));
  EXPECT_EQ(panel->t_go->text, caps(c, l.event_text(161)));
  EXPECT_EQ(panel->t_back->text, caps(c, l.event_text(123)));
  EXPECT_EQ(panel->ic_Map->sprite, "sectors/" + c.engine().service<ContentStore>().content().sectors[1].key);
  ASSERT_EQ(panel->ArraySquadesGo.size(), 2u) << "the rival and the squad farther than 1 stay out";
  EXPECT_EQ(panel->ArraySquadesGo[0].get(), &near);
  EXPECT_EQ(panel->ArraySquadesGo[1].get(), &one_near);
  (void)rival;

  // Closing must undo the pause by restoring the loader's own time scale, and must leave the list
  // of carried squads empty, since nobody has set out.
  panel->Press_Close();
  c.h.step_frames(1);
  EXPECT_EQ(c.engine().time.timeScale, static_cast<float>(c.loader().TimScale));
  EXPECT_FALSE(c.h.scene().FindObjectOfType<WayPanel_Scripts>());
  EXPECT_TRUE(c.store().arraw_squade_fromway.empty());
}

// Follows one squad through the whole journey: the panel collects it, Go takes it out of sector 0
// before saving, and the new scene puts it down at the exit leading back. Warrior 1 stands 3 units
// away and still travels, because warrior 0 at 0.3 qualifies the squad.
TEST(Travel, AJourneyTakesTheSquadsAtTheExitAndPlacesThemAtTheExitBack) {
  Campaign c;
  c.start(0);
  GameObject& exit = c.exit_to(1);
  Squade_Scripts& traveller = squad_at(c, exit, {0.3f, 3.0f}, "traveller");
  traveller.Inventory = {{"Art", 4, 2}};
  traveller.ArtArray = {1, kNone, kNone};
  traveller.warrior(1)->Health = 250;
  // The id is noted before the scene changes, so that the squad can be recognised afterwards as
  // the same object and not a copy with the same name.
  const uint64_t traveller_id = traveller.gameObject().id();
  squad_at(c, exit, {1.5f}, "stays");
  Creater_Scripts* queue = Creater_Scripts::of(c.h.scene());
  ASSERT_TRUE(queue);
  // Both numbers are read before the training is queued. Finding them unchanged after Go therefore
  // shows that the cancelled training leaves neither a cost nor extra population behind.
  const int money = c.msc().player_group()->money;
  const int population = c.record().current_warriors_count;
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({0, 0, kNone, kNone})), "");

  WayPanel_Scripts* panel = tap_exit(c, exit);
  ASSERT_TRUE(panel);
  c.log().clear();
  ASSERT_TRUE(c.h.tap_widget("GameUI/WayPanel/Box/btn_go"));
  // The order matters: the traveller joins the carried list before the save, so sector 0 is stored
  // without it. Saving first would leave one copy at home and take another along.
  EXPECT_EQ(c.log(), (std::vector<std::string>{"1. list clear", "2. Squade added", "3. All data saved", "4. Start loading"}));
  EXPECT_FALSE(Creater_Scripts::is_queued(queue->array_Squades[0])) << "going cancels the training queue";
  EXPECT_EQ(c.msc().player_group()->money, money);
  EXPECT_EQ(c.record().current_warriors_count, population);
  // The record keeps the sector that was left; a refused journey leaves this at kNone, as the
  // blowout test checks.
  EXPECT_EQ(c.record().prew_local, 0);
  std::vector<std::string> left;
  for (const Squade_SectorSvcls& s : c.record().ArraySector[0].ArraySquade) left.push_back(s.NameSquade.value_or(""));
  EXPECT_EQ(std::count(left.begin(), left.end(), "traveller"), 0) << "the traveller is not saved with sector 0";
  EXPECT_EQ(std::count(left.begin(), left.end(), "stays"), 1);
  ASSERT_EQ(c.store().arraw_squade_fromway.size(), 1u);
  // Between leaving and arriving the squad still exists but is inactive; the arrival has to
  // activate it and its warriors again.
  EXPECT_FALSE(traveller.gameObject().activeSelf());
  c.log().clear();
  panel->Press_Go();
  EXPECT_TRUE(c.log().empty()) << "one journey per panel";

  ASSERT_TRUE(c.arrive(1));
  Squade_Scripts* arrived = nullptr;
  for (Squade_Scripts* s : c.squads())
    if (s->gameObject().id() == traveller_id) arrived = s;
  ASSERT_TRUE(arrived) << "the same squad, carried across";
  for (Squade_Scripts* s : c.squads()) EXPECT_NE(s->PlNameSq, "stays");
  EXPECT_TRUE(arrived->gameObject().activeSelf());
  EXPECT_EQ(arrived->Inventory, (std::vector<InventItem_Class>{{"Art", 4, 2}}));
  EXPECT_EQ(arrived->ArtArray[0], 1);
  // The squad outlives its old scene, so its reference must be moved to the MGC of the loader in
  // the new one; the warriors below need the same.
  EXPECT_EQ(arrived->GC.get(), c.loader().MGC.get());
  EXPECT_TRUE(c.store().arraw_squade_fromway.empty());

  GameObject& back = c.exit_to(0);
  EXPECT_TRUE(back.activeSelf()) << "the exit leading back is shown";
  const Vec2 g = platform::map_to_ground(back.position());
  ASSERT_EQ(arrived->warrior_count(), 2);
  for (Warrior_Scripts* w : arrived->living_warriors()) {
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_EQ(w->GC.get(), c.loader().MGC.get());
    // Warriors may be spread up to 0.3 ground units sideways from the exit, with half a map unit
    // of tolerance, but not up or down. Their destinations may lie up to 0.35 away on either axis;
    // the z of MovePosition is the ground's y.
    EXPECT_LE(std::abs(w->map_position().x - back.position().x), 0.3f * K + 0.5f);
    EXPECT_NEAR(w->map_position().y, back.position().y, 0.5f);
    EXPECT_LE(std::abs(w->MovePosition.x - g.x), 0.2f + 0.15f + 1e-4f);
    EXPECT_LE(std::abs(w->MovePosition.z - g.y), 0.2f + 0.15f + 1e-4f);
  }
  EXPECT_EQ(arrived->warrior(1)->Health, 250);
  c.expect_camera_at(back);
  EXPECT_EQ(c.msc().player_group()->WarriorInSector, 2) << "the arrivals count in the new sector";
}

TEST(Travel, DuringABlowoutGoOnlySaysSo) {
  Campaign c;
  c.start(0);
  GameObject& exit = c.exit_to(1);
  squad_at(c, exit, {0.3f}, "at the exit");
  Creater_Scripts* queue = Creater_Scripts::of(c.h.scene());
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({0, kNone, kNone, kNone})), "");
  // A copy by value, taken after the training is queued, so the comparison below would notice
  // anything Go writes to the sector.
  const SectorSvcls saved = c.record().ArraySector[0];
  // With this value Go answers with a message instead of starting the journey.
  c.msc().HourToBlow = 999;
  WayPanel_Scripts* panel = tap_exit(c, exit);
  ASSERT_TRUE(panel);
  c.log().clear();
  panel->Press_Go();

  std::vector<Message_Scripts*> boxes = c.h.scene().FindObjectsOfType<Message_Scripts>();
  bool said = false;
  // Other message boxes may be open as well, and a box may have no title, so the search accepts
  // any one box with the right text.
  for (Message_Scripts* m : boxes)
    if (m->t_title && m->t_title->text == caps(c, c.loader().event_text(277))) said = true;
  EXPECT_TRUE(said) << "the panel message names the blowout";
  EXPECT_TRUE(c.log().empty());
  EXPECT_TRUE(c.store().arraw_squade_fromway.empty());
  EXPECT_EQ(c.record().prew_local, kNone);
  EXPECT_EQ(c.record().ArraySector[0], saved) << "nothing is saved";
  EXPECT_TRUE(Creater_Scripts::is_queued(queue->array_Squades[0]));
  EXPECT_TRUE(c.h.scene().FindObjectsOfType<SceneReloader_Scripts>().empty());
  // Thirty frames give a wrongly started scene change time to show. The panel is read again
  // afterwards, so a refusal must also leave it alive and able to go later.
  c.h.step_frames(30);
  EXPECT_EQ(c.engine().scene_index(), 1);
  EXPECT_FALSE(panel->leaving());
}

TEST(Travel, GoingWithNobodyAtTheExitArrivesWithNoSquadsOfThisSector) {
  Campaign c;
  c.start(0);
  GameObject& exit = c.exit_to(1);
  Creater_Scripts* queue = Creater_Scripts::of(c.h.scene());
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({0, kNone, kNone, kNone})), "");
  WayPanel_Scripts* panel = tap_exit(c, exit);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->ArraySquadesGo.empty());
  panel->Press_Go();
  EXPECT_FALSE(Creater_Scripts::is_queued(queue->array_Squades[0])) << "cancelled even when nobody goes";
  ASSERT_TRUE(c.arrive(1));
  // Group 0 is the player's. Other groups may well have squads in the new sector, so only this
  // group must be missing.
  for (Squade_Scripts* s : c.squads()) EXPECT_NE(s->GroupId, 0) << s->PlNameSq;
  EXPECT_TRUE(c.exit_to(0).activeSelf());
}

TEST(Travel, ThereAndBackAgainEverySectorIsAsItWasLeft) {
  Campaign c;
  c.start(0);
  // Sector 0 gets an emptied anomaly, a captured local and a squad with unusual values, so that a
  // sector rebuilt from its defaults could not pass for the saved one.
  c.loader().ArrayAnomalies[1]->GetComponent<Anomalies_Scripts>()->ArtHave = 0;
  c.msc().Local_Captured(6, 0, kNone);
  Squade_Scripts& stays = c.squad(0, {0, 1, kNone, 2}, platform::ground_to_map(3.0f, 0.3f));
  stays.Inventory = {{"Weapon", 2, 1}, {"Equip", 1, 3}};
  stays.ArtArray = {kNone, 6, kNone};
  // Index 3 is a slot, not a running count: slot 2 is empty, so this is the squad's third warrior.
  // The gap has to survive saving and loading too.
  stays.warrior(3)->Health = 111;
  stays.Hunger = 55;

  // With bring_squads false nobody is moved to the exit: "stays" remains behind, while a squad
  // already standing there, like the scout later, still travels. An empty string means that the
  // journey started.
  ASSERT_EQ(start_journey(c.exit_index(1), /*bring_squads=*/false), "");
  // Taken after the journey has started and before the arrival, so it shows the sector as it was
  // left.
  const nlohmann::json sector0 = c.picture();
  ASSERT_TRUE(c.arrive(1));
  c.h.step_seconds(1);

  Squade_Scripts& scout = squad_at(c, c.exit_to(0), {0.3f}, "scout");
  scout.Inventory = {{"Equip", 2, 1}};
  const uint64_t scout_id = scout.gameObject().id();
  c.loader().ArrayAnomalies[0]->GetComponent<Anomalies_Scripts>()->ArtHave = 1;
  ASSERT_EQ(start_journey(c.exit_index(0), false), "");
  const nlohmann::json sector1 = c.picture();
  // An empty list would make the later comparison of sector 1 prove little.
  ASSERT_FALSE(sector1["squads"].empty()) << "sector 1 was populated on its first visit";
  ASSERT_TRUE(c.arrive(0));
  // The scout is left out of the picture by its id, because it was not in sector 0 when the first
  // picture was taken.
  expect_same_world(sector0, c.picture({scout_id}), 1.0, "sector 0");
  c.h.step_seconds(1);

  // The scout stands where it arrived, at the exit leading back to sector 1.
  ASSERT_EQ(start_journey(c.exit_index(1), false), "");
  ASSERT_TRUE(c.arrive(1));
  expect_same_world(sector1, c.picture({scout_id}), 1.0, "sector 1");
  // The carried squad is expected last in the list, after those restored from the save.
  Squade_Scripts* arrived = c.squads().back();
  EXPECT_EQ(arrived->gameObject().id(), scout_id);
  EXPECT_EQ(arrived->Inventory, (std::vector<InventItem_Class>{{"Equip", 2, 1}}));
}

}  // namespace
}  // namespace karvell::testing
