// The in-game interface in a started campaign sector: selecting squads, locals and mutants, the
// side panel's contents, heal, make-base, quicksave, the training page and the desktop keys.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "persistence/pref_keys.h"
#include "platform/format.h"
#include "platform/nav.h"
#include "platform/prefs.h"
#include "sim/messages.h"
#include "units/creater.h"
#include "units/monster.h"
#include "platform/ui/factory.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// Names and event texts appear in capitals on the panels, so expected strings are upper-cased here
// before the comparison. Passing the language keeps the choice of letters independent of the
// machine's locale.
std::string caps(const std::string& t) { return platform::upper(t, "ru"); }

// A squad of the player's with warriors of these ranks, standing at map position `at`.
Squade_Scripts* player_squad(StartedSector& s, std::array<int, 4> ranks, platform::Vec2 at) {
  // A rank of kNone leaves that place of the squad empty: {0, 1, kNone, kNone} asks for two
  // warriors, one of rank 0 and one of rank 1. Positions are given on the map plane, hence the 0
  // as third coordinate.
  CreaterSqClass c;
  c.Warrior_Array_idsrank = ranks;
  c.NameSq = "Test squad";
  return s.msc().create_new_squade(c, s.loader().IdGroup, {at.x, at.y, 0}, {0, 0, 0}, false);
}

TEST_F(HudSector, ATapOnAWarriorSelectsItsSquadAndFillsTheSidePanel) {
  Squade_Scripts* squad = player_squad(s, {0, 1, kNone, kNone}, {0, 0});
  ASSERT_TRUE(squad);
  s.h.step_frames(2);
  // tap() first centres the camera on the warrior and then waits for the panel to come to rest, so
  // the checks below read a filled panel and not one still sliding in.
  tap(squad->warrior(0)->gameObject());
  EXPECT_EQ(gui().selected_squad(), squad);
  EXPECT_EQ(gui().shown_tag(), "squade");
  EXPECT_TRUE(shown("SidePanel/PanelSquade"));
  EXPECT_FALSE(shown("SidePanel/PanelLocal"));
  EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_namesquade"), caps(squad->PlNameSq));

  // Damage is summed per warrior from whole numbers: the cast cuts off the fraction before the
  // addition. Two weapons of 25 damage at speed 2 give 12 + 12 = 24, not 25, so dividing the sum
  // once at the end would miss the shown value.
  int damage = 0, armour = 0;
  for (Warrior_Scripts* w : squad->living_warriors()) {
    const Weapon_Class& weapon = Loader::itmc->all_weapon[static_cast<size_t>(w->Index_Weapon)];
    damage += static_cast<int>(static_cast<float>(weapon.Damage) / weapon.Speed);
    armour += w->Armore;
  }
  EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_damage"), std::to_string(damage));
  // Armour is the average over the two living warriors in integer division: 15 and 20 sum to 35
  // and show as 17%.
  EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_armore"), std::to_string(armour / 2) + "%");
  EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_hunger"), std::to_string(squad->Hunger));
  EXPECT_TRUE(shown("SidePanel/PanelSquade/pnss_mysq"));
  EXPECT_FALSE(shown("SidePanel/PanelSquade/pnss_nmsq"));
  EXPECT_EQ(gui().Ic_Warriors[0]->sprite, squad->warrior(0)->IconNPC);
  // Place 2 was created with kNone, so its icon is the empty one and it has no health slider,
  // while place 1 has both.
  EXPECT_EQ(gui().Ic_Warriors[2]->sprite, gui().NullSqIcon);
  EXPECT_TRUE(shown("SidePanel/PanelSquade/sliders_health_1"));
  EXPECT_FALSE(shown("SidePanel/PanelSquade/sliders_health_2"));

  // The health display follows the warriors while the panel is open.
  squad->warrior(1)->Health = 321;
  s.h.step_frames(1);
  EXPECT_FLOAT_EQ(health().sliders_health[1]->value(), 321);
}

TEST_F(HudSector, TheSidePanelOpensTheSquadsInventoryAndInteractionPanels) {
  Squade_Scripts* squad = own_squad();
  ASSERT_TRUE(squad);
  for (const char* button : {"btn_invent", "btn_iteraction"}) {
    SCOPED_TRACE(button);
    // The squad is selected anew in both rounds, because pressing either button closes the side
    // panel and leaves nothing for the next round to tap.
    gui().select_squad(*squad);
    settle();
    ASSERT_TRUE(s.h.tap_widget(std::string("GameUI/SidePanel/PanelSquade/pnss_mysq/") + button));
    EXPECT_FALSE(gui().Show) << "the side panel closes for it";
    // The owner of the back key is the panel on top. While it is not the game interface itself,
    // Escape goes to the newly opened panel; after that panel has closed, the ownership must be
    // back with the interface.
    platform::GameObject* owner = panel_kit::back_key_owner(s.h.scene());
    ASSERT_TRUE(owner);
    EXPECT_NE(owner, &gui().gameObject()) << "a panel of its own is open";
    press_key(platform::Key::Escape);
    s.h.step_seconds(0.5);
    EXPECT_EQ(panel_kit::back_key_owner(s.h.scene()), &gui().gameObject()) << "and the back key closed it";
  }
}

TEST_F(HudSector, AnotherSquadRefillsAtOnceWhileALocalSlidesTheContentsOver) {
  Squade_Scripts* mine = own_squad();
  // A squad that is not hostile is preferred, but a hostile one serves as well: the test needs two
  // squads of different groups and does not depend on how the groups stand to one another.
  Squade_Scripts* theirs = other_squad(false) ? other_squad(false) : other_squad(true);
  ASSERT_TRUE(mine && theirs);
  gui().select_squad(*mine);
  settle();
  gui().select_squad(*theirs);
  // There is deliberately no settle() before this check. Waiting would also let a delayed refill
  // pass, and the point is that the text has changed by the time select_squad returns.
  EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_namesquade"), caps(theirs->PlNameSq)) << "same kind: filled at once";
  EXPECT_EQ(gui().panel_animator->current_state(), "shown");

  gui().select_local(s.local(0));
  EXPECT_TRUE(shown("SidePanel/PanelSquade")) << "another kind: the reload animation fills it";
  // Just after the selection the old page is still up and only the trigger is set. The animator
  // state alone would read "shown" here, which is why settle() also waits until the trigger has
  // been consumed.
  EXPECT_TRUE(gui().panel_animator->trigger_set("reload"));
  settle();
  EXPECT_TRUE(shown("SidePanel/PanelLocal"));
  EXPECT_FALSE(shown("SidePanel/PanelSquade"));
}

TEST_F(HudSector, AnotherGroupsSquadHidesItsHungerAndRadiation) {
  // Counts the kinds of squad that were really found. A missing kind is skipped, so without the
  // check at the end the test would pass in a sector where neither exists.
  int seen = 0;
  for (bool hostile : {false, true}) {
    SCOPED_TRACE(hostile ? "hostile" : "not hostile");
    Squade_Scripts* theirs = other_squad(hostile);
    if (!theirs) continue;
    ++seen;
    gui().select_squad(*theirs);
    settle();
    EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_hunger"), "--");
    EXPECT_EQ(text("SidePanel/PanelSquade/psq_t_radiation"), "--");
    EXPECT_FALSE(shown("SidePanel/PanelSquade/pnss_mysq")) << "no heal, inventory or interaction for them";
    EXPECT_TRUE(shown("SidePanel/PanelSquade/pnss_nmsq"));
    EXPECT_EQ(text("SidePanel/PanelSquade/pnss_nmsq/pnss_t_group"), caps(s.group(theirs->GroupId).Name_Groups));
  }
  EXPECT_GT(seen, 0) << "the start sector has other groups' squads";
}

TEST_F(HudSector, ALocalsPanelShowsWhatThePlayerKnowsOfIt) {
  // The first four fields are written into the local, the four flags are what the panel must then
  // show. Status 0 hides everything but the noise picture, whatever the other values are; the
  // first case proves it with an owned local of protection 2.
  struct Case {
    const char* name;
    int status, owner, base, protect;
    bool noise, make_base, armour, shelter;
  };
  const int me = s.loader().IdGroup;
  const Case cases[] = {
      {"unexplored, even the player's own", 0, me, 0, 2, true, false, false, false},
      {"known, the player's, not the base", 1, me, 0, 1, false, true, true, false},
      {"the player's base", 1, me, 1, 0, false, false, false, false},
      {"nobody's shelter", 1, kNone, 0, 2, false, false, true, true},
  };
  // One and the same local, the last of the sector, is rewritten for all cases. Selecting it again
  // must therefore refill the page even though the selected object has not changed.
  Local_Scripts& l = s.local(static_cast<int>(s.loader().LocalsArray.size()) - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    l.Status = c.status;
    l.IdGpCapture = c.owner;
    l.Base = c.base;
    l.ProtectId = c.protect;
    gui().select_local(l);
    settle();
    // The name gives way to text 48 while the local is unexplored, but the group line below does
    // not: the first case expects text 48 as the name and still the player's group as the owner.
    EXPECT_EQ(text("SidePanel/PanelLocal/ploc_t_name_local"), caps(c.status == 1 ? l.NameLocal : s.loader().event_text(48)));
    EXPECT_EQ(text("SidePanel/PanelLocal/ploc_t_group"),
              caps(c.owner == kNone ? s.loader().event_text(50) : s.group(c.owner).Name_Groups));
    EXPECT_EQ(shown("SidePanel/PanelLocal/preview_frame/IconNoise"), c.noise);
    EXPECT_EQ(shown("SidePanel/PanelLocal/btn_make_base"), c.make_base);
    // The armour icon needs a known local with protection 1 or 2, the shelter icon protection 2:
    // the second case has 1 and shows armour only, the last has 2 and shows both, and the base
    // with 0 shows neither.
    EXPECT_EQ(shown("SidePanel/PanelLocal/preview_frame/ic_local_armore"), c.armour);
    EXPECT_EQ(shown("SidePanel/PanelLocal/preview_frame/ic_local_blow"), c.shelter);
    EXPECT_EQ(gui().Ic_Prewiew_local->sprite, l.Prewiw);
  }
}

TEST_F(HudSector, MakeBaseMovesThePlayersBaseToTheSelectedLocal) {
  Groups_Scripts& me = s.group(s.loader().IdGroup);
  ASSERT_TRUE(me.BaseLocal);
  Local_Scripts* old_base = me.BaseLocal->GetComponent<Local_Scripts>();
  // The loop has no break, so this ends as the last local that is not the present base. It is then
  // handed to the player and marked as explored, since the make-base button is offered only for a
  // known local of the player's own.
  Local_Scripts* other = nullptr;
  for (const auto& ref : s.loader().LocalsArray)
    if (ref->GetComponent<Local_Scripts>() != old_base) other = ref->GetComponent<Local_Scripts>();
  ASSERT_TRUE(other);
  s.msc().Local_Captured(other->LocalId, me.IdGroup, other->IdGpCapture);
  other->Status = 1;
  gui().select_local(*other);
  settle();
  ASSERT_TRUE(s.h.tap_widget("GameUI/SidePanel/PanelLocal/btn_make_base"));
  EXPECT_EQ(me.BaseLocal.get(), &other->gameObject());
  // Both flags are checked along with the group's pointer, because the three must change together:
  // a flag left on the old local would give the group two bases.
  EXPECT_EQ(other->Base, 1);
  EXPECT_EQ(old_base->Base, 0);
  EXPECT_FALSE(shown("SidePanel/PanelLocal/btn_make_base"));
}

TEST_F(HudSector, HealNeedsAWoundAndAMedkitAndThenWaitsASecondOfGameTime) {
  Squade_Scripts* squad = player_squad(s, {0, 0, kNone, kNone}, {0, 0});
  ASSERT_TRUE(squad);
  gui().select_squad(*squad);
  settle();
  const std::string heal = "GameUI/SidePanel/PanelSquade/pnss_mysq/btn_HealSquade";
  // An entry is tag, id and count. The steps below tell the ids apart: id 3 alone heals nobody,
  // whereas id 2 does and is used up.
  squad->Inventory = {{"Equip", 1, 2}, {"Equip", 3, 1}};

  // A press that heals nothing says why.
  auto note = [&] {
    // The text is read before the wait, because the note has left the screen three seconds later.
    // The wait also clears the way for the note of the next press, so no press is judged by the
    // text of the one before.
    const std::string shown = s.msc().old_quickmessage ? platform::ui::plain_text_of(s.msc().old_quickmessage.get()) : "";
    s.h.step_seconds(3);
    return shown;
  };
  ASSERT_TRUE(s.h.tap_widget(heal));
  EXPECT_EQ(squad->Inventory.front().CountItems, 2) << "at full health nothing is used";
  EXPECT_FALSE(health().IsHealCalldown);
  EXPECT_EQ(note(), caps(s.loader().event_text(434)));

  squad->warrior(1)->Health = 200;
  squad->Inventory = {{"Equip", 3, 1}};
  ASSERT_TRUE(s.h.tap_widget(heal));
  EXPECT_EQ(squad->warrior(1)->Health, 200) << "no medkit, no heal";
  EXPECT_EQ(note(), caps(s.loader().event_text(435)));

  // The medkit stands behind an item that does not heal, so the search has to go past the first
  // entry. Its count falls from 1 to 0 and the whole entry goes, which leaves only id 3.
  squad->Inventory = {{"Equip", 3, 1}, {"Equip", 2, 1}};
  ASSERT_TRUE(s.h.tap_widget(heal));
  EXPECT_GT(squad->warrior(1)->Health, 200);
  ASSERT_EQ(squad->Inventory.size(), 1u) << "the last medkit of its entry is gone";
  EXPECT_EQ(squad->Inventory.front().Id, 3);
  EXPECT_FALSE(s.h.is_interactable(heal));
  // The cooldown runs on game time: a paused game keeps the button waiting.
  s.loader().Pause();
  s.h.step_seconds(2);
  EXPECT_FALSE(s.h.is_interactable(heal));
  s.engine().time.timeScale = 1;
  // The two paused seconds count for nothing. After that 0.8 s is still short of the second, and
  // 0.8 + 0.3 = 1.1 s is past it.
  s.h.step_seconds(0.8);
  EXPECT_FALSE(s.h.is_interactable(heal));
  s.h.step_seconds(0.3);
  EXPECT_TRUE(s.h.is_interactable(heal));
}

TEST_F(HudSector, LosingAWarriorRefreshesThePanelAndLosingTheSquadClosesIt) {
  Squade_Scripts* squad = player_squad(s, {0, 0, kNone, kNone}, {0, 0});
  ASSERT_TRUE(squad);
  gui().select_squad(*squad);
  settle();
  squad->warrior(1)->Health = 0;
  // Setting the health to 0 is only half of a death; CheckHealth is what acts on it and brings the
  // squad and the open panel up to date.
  squad->warrior(1)->CheckHealth(kNone);
  settle();
  EXPECT_EQ(gui().Ic_Warriors[1]->sprite, gui().NullSqIcon);
  EXPECT_FALSE(shown("SidePanel/PanelSquade/sliders_health_1"));
  EXPECT_TRUE(gui().Show);

  // The name is copied while the squad still has a warrior, since the message is looked for some
  // frames after the squad has fallen.
  const std::string name = squad->PlNameSq;
  squad->warrior(0)->Health = 0;
  squad->warrior(0)->CheckHealth(kNone);
  EXPECT_FALSE(gui().Show);
  EXPECT_FALSE(gui().Informer);
  s.h.step_frames(2);
  // The player hears of it: a fast message names the squad.
  bool told = false;
  // The message is found by its component and not by a path, and the name is searched for inside
  // the text because the message says more than the name.
  for (platform::GameObject* o : s.h.scene().objects())
    if (auto* m = o->GetComponent<Message_Scripts>(); m && m->t_message && m->t_message->text.find(caps(name)) != std::string::npos)
      told = true;
  EXPECT_TRUE(told);
}

TEST_F(HudSector, WhenTheLastSquadFallsThePlayerIsToldWhatIsLeft) {
  for (Squade_Scripts* squad : s.h.scene().FindObjectsOfType<Squade_Scripts>())
    if (squad->GroupId == s.loader().IdGroup)
      for (Warrior_Scripts* w : squad->living_warriors()) {
        w->Health = 0;
        w->CheckHealth(kNone);
      }
  s.h.step_seconds(0.3);
  ASSERT_TRUE(s.h.find("GameUI/SquadsLostPanel"));
  EXPECT_EQ(text("SquadsLostPanel/Box/t_message"), caps(s.loader().event_text(418)));
  // One press from the task page, where the objective and the commander's return are.
  ASSERT_TRUE(s.h.tap_widget("GameUI/SquadsLostPanel/Box/btn_tasks"));
  s.h.step_frames(2);
  EXPECT_FALSE(s.h.find("GameUI/SquadsLostPanel"));
  EXPECT_TRUE(shown("PdaPanel/Box/panel_info"));
}

TEST_F(HudSector, AMutantsPanelFollowsItsHealthAndClosesWhenItDies) {
  // The start sector may hold no mutant. One is then called in, so the test does not hang on what
  // the sector happens to contain.
  Monster_Scripts* mutant = s.h.scene().FindObjectOfType<Monster_Scripts>();
  if (!mutant) {
    s.msc().CallMutant();
    mutant = s.h.scene().FindObjectOfType<Monster_Scripts>();
  }
  ASSERT_TRUE(mutant);
  gui().select_monster(*mutant);
  settle();
  EXPECT_TRUE(shown("SidePanel/PanelMonster"));
  EXPECT_EQ(text("SidePanel/PanelMonster/t_mut_name"), caps(mutant->record()->NameMonster));
  EXPECT_EQ(gui().t_mut_icon->sprite, mutant_icon(mutant->IdMonster, s.loader().IdPacIcon_M));
  mutant->Health = 123;
  s.h.step_frames(1);
  EXPECT_FLOAT_EQ(health().sl_hp_mutant->value(), 123);
  // The blow of 1000 is far above the 123 health left, so the mutant dies within this call and the
  // panel has to close without a further frame.
  mutant->CheckHealth(1000, kNone);
  EXPECT_FALSE(gui().Show);
}

TEST_F(HudSector, QuicksaveCyclesFourSlotsAndWaitsOutBlowoutsAndMessages) {
  auto saves = [&] {
    std::vector<std::string> names;
    for (const std::string& p : s.store().GetAllSavefilesPaths()) names.push_back(SavefileController_scr::GetNameFileFromPath(p));
    return names;
  };
  auto has = [&](const std::string& n) {
    const auto all = saves();
    return std::find(all.begin(), all.end(), n) != all.end();
  };
  platform::Prefs& prefs = s.engine().prefs();
  // lsinx is the slot used last, slot the one the next quicksave must take. It moves on before
  // writing and wraps after 3: 3 leads to 0, 0 to 1, 2 to 3.
  struct Case {
    int lsinx;
    int slot;
  };
  for (const Case c : {Case{3, 0}, Case{0, 1}, Case{2, 3}}) {
    prefs.SetInt(pref::lsinx, c.lsinx);
    ASSERT_TRUE(s.h.tap_widget("GameUI/TopBar/btn_quicksave"));
    EXPECT_EQ(prefs.GetInt(pref::lsinx), c.slot);
    EXPECT_TRUE(has("quicksave " + std::to_string(c.slot)));
    ASSERT_TRUE(s.msc().old_quickmessage);
    EXPECT_EQ(platform::ui::plain_text_of(s.msc().old_quickmessage.get()), "QUICKSAVE " + std::to_string(c.slot));
    s.h.step_frames(1);
    EXPECT_FALSE(s.h.is_interactable("GameUI/TopBar/btn_quicksave")) << "held back while the note shows";
    // A second press while the message is on screen does nothing.
    const auto before = saves().size();
    press_key(platform::Key::F5);
    // The number of files alone would not reveal a save that overwrote an existing slot, so the
    // stored slot number is compared as well.
    EXPECT_EQ(saves().size(), before);
    EXPECT_EQ(prefs.GetInt(pref::lsinx), c.slot);
    s.h.step_seconds(3);
    ASSERT_FALSE(s.msc().old_quickmessage);
  }

  // From slot 1 an accepted save would move on to 2, so an unchanged 1 proves a refusal. The value
  // 999 stands for a running blowout, while 500 is an ordinary count of hours and lets the same
  // key through.
  prefs.SetInt(pref::lsinx, 1);
  s.msc().HourToBlow = 999;
  s.h.step_frames(1);
  EXPECT_FALSE(s.h.is_interactable("GameUI/TopBar/btn_quicksave")) << "a blowout runs";
  press_key(platform::Key::F5);
  EXPECT_EQ(prefs.GetInt(pref::lsinx), 1);
  s.msc().HourToBlow = 500;
  press_key(platform::Key::F5);
  EXPECT_EQ(prefs.GetInt(pref::lsinx), 2) << "500 hours to the next one is no blowout";
  // Lets the note of the last save disappear. Otherwise the next press would be held back by the
  // note, and the skirmish rule would not be tested at all.
  s.h.step_seconds(3);

  s.loader().IdGame = pref::kGameSkirmish;
  press_key(platform::Key::F5);
  EXPECT_EQ(prefs.GetInt(pref::lsinx), 2) << "no quicksave in a skirmish";
}

TEST_F(HudSector, TheDesktopKeys) {
  // Escape closes the side panel.
  gui().select_local(s.local(0));
  settle();
  press_key(platform::Key::Escape);
  settle();
  EXPECT_FALSE(gui().Show);

  // Space and P hold the game and let it go on at the chosen speed.
  press_key(platform::Key::Space);
  // Two values are at work: the engine's timeScale is what runs now, and the loader's TimScale is
  // the speed the player chose. A pause sets only the first to 0, so letting go can restore it
  // from the second.
  EXPECT_EQ(s.engine().time.timeScale, 0);
  EXPECT_TRUE(shown("pause_sign"));
  press_key(platform::Key::P);
  EXPECT_EQ(s.engine().time.timeScale, 1);
  EXPECT_FALSE(shown("pause_sign"));

  // 2 is turbo only once it is unlocked; 1 is always the normal speed.
  press_key(platform::Key::Digit2);
  EXPECT_EQ(s.loader().TimScale, 1);
  EXPECT_FALSE(s.h.is_interactable("GameUI/TopBar/btn_speed_2"));
  gui().turbo_unlocked = true;
  press_key(platform::Key::Digit2);
  EXPECT_EQ(s.loader().TimScale, 2);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  press_key(platform::Key::Space);
  press_key(platform::Key::Space);
  EXPECT_EQ(s.engine().time.timeScale, 2) << "back to the chosen speed";
  ASSERT_TRUE(s.h.tap_widget("GameUI/TopBar/btn_speed_1"));
  EXPECT_EQ(s.loader().TimScale, 1);

  // Shortcuts wait while a panel that takes the back key is open.
  platform::GameObject* panel = &platform::ui::make_image(&gui().gameObject(), "Panel")->gameObject();
  // An empty handler is enough: registering it makes this panel the owner of the back key, and
  // that ownership is what holds the shortcuts back. The speed must still be 1 after Space.
  panel_kit::on_back_key(panel, [] {});
  s.h.step_frames(1);
  press_key(platform::Key::Space);
  EXPECT_EQ(s.engine().time.timeScale, 1);
  s.h.scene().Destroy(panel);
}

TEST_F(HudSector, TheTrainingPageOpensFromTheBarAndCancelsAQueuedSquad) {
  ASSERT_TRUE(s.h.tap_widget("GameUI/BottomBar/btn_training"));
  settle();
  EXPECT_EQ(gui().shown_tag(), "creater");
  Creater_Scripts* queue = Creater_Scripts::of(s.h.scene());
  ASSERT_TRUE(queue);
  // Money and population are noted before the order, so the cancellation can be checked for giving
  // back exactly what queueing took. An empty string from queue_ranks_for_training means the order
  // was accepted, and "0,0" raises the population by two.
  const int money = s.group(s.loader().IdGroup).money;
  const int population = s.record().current_warriors_count;
  ASSERT_EQ(queue_ranks_for_training(s.h.scene(), "0,0"), "");
  EXPECT_EQ(s.record().current_warriors_count, population + 2);
  ASSERT_TRUE(s.h.tap_widget("GameUI/SidePanel/PanelCreater/queue/slot_0"));
  EXPECT_EQ(s.record().current_warriors_count, population) << "cancelled";
  EXPECT_EQ(s.group(s.loader().IdGroup).money, money) << "the price comes back while it trains";
  EXPECT_FALSE(Creater_Scripts::is_queued(queue->array_Squades[0]));

  ASSERT_TRUE(s.h.tap_widget("GameUI/BottomBar/btn_training"));
  settle();
  EXPECT_FALSE(gui().Show) << "a second press closes it";
}

TEST_F(HudSector, AShortOrderPastAFenceEndGoesStraightThere) {
  // Start sector 0: west of the start camp, between a fence's end and a building, the map shows a
  // passage 0.4 wide. The squad that goes there walks it, not round the fence or the building.
  Squade_Scripts* squad = own_squad();
  ASSERT_TRUE(squad);
  Warrior_Scripts* w = squad->warrior(0);
  ASSERT_TRUE(w && w->my_agent);
  const platform::Vec3 from = w->ground_position();
  // The target lies 1.4 to the west at the same z. The path is measured leg by leg along its
  // corners and compared with the line between its ends: for 1.4 straight, anything from 1.61
  // upwards counts as a detour.
  const platform::Vec3 to{from.x - 1.4f, 0, from.z};
  squad->SquadeMoveStart(to);
  s.h.step_frames(1);  // the warrior takes its new destination in its own step
  const auto corners = w->my_agent->corners();
  ASSERT_GE(corners.size(), 2u);
  float length = 0;
  for (size_t i = 0; i + 1 < corners.size(); ++i) length += platform::distance(corners[i], corners[i + 1]);
  const float straight = platform::distance(corners.front(), corners.back());
  EXPECT_LT(length, straight * 1.15f) << "a detour of " << length << " for " << straight;
  // The corners are points on the ground plane, whose second coordinate is the world's z. This
  // check is needed beside the length, as a path that stops early could also be short and
  // straight.
  EXPECT_LT(platform::distance(corners.back(), platform::Vec2{to.x, to.z}), 0.4f) << "and it ends where it was sent";
}

}  // namespace
}  // namespace karvell::testing
