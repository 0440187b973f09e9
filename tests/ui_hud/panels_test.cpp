// The PDA (roster, hiring, mercenaries, the in-game advertisement), the task page, the perk panel,
// the contacts with their dialogue, and the pause menu, driven by taps as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "ads/ads_script.h"
#include "ads/house_ads.h"
#include "hud_fixture.h"
#include "persistence/pref_keys.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/scroll_rect.h"
#include "ui/camera_scroll.h"
#include "ui/contakt.h"
#include "ui/hud_panels.h"
#include "ui/pause_panel.h"
#include "ui/pda_panel.h"
#include "ui/task_panel.h"
#include "ui/upgrade_panel.h"
#include "units/creater.h"
#include "world/content_store.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// Full paths such as this one go to find, press and tap_widget. The helpers text() and shown() put
// "GameUI/" in front themselves, so their arguments start at "PdaPanel" or "UpgradePanel" instead.
constexpr const char* kRoster = "GameUI/PdaPanel/Box/panel_squades";
constexpr const char* kDialogue = "GameUI/PdaPanel/Box/panel_contact/panel_dialogue";

// The same helper exists in the squad and side panel tests. Both sit in unnamed namespaces, so the
// two definitions do not clash when the files are linked into one program.
std::string caps(const std::string& t) { return platform::upper(t, "ru"); }

// Adds to the started sector what the panel tests share: opening the PDA, pressing widgets by
// path, reading message boxes and running an advertisement. The fixtures for perks, contacts and
// the pause menu build on it.
struct Panels : HudSector {
  Groups_Scripts& me() { return s.group(s.loader().IdGroup); }
  pda_panel_Scripts* pda() { return pda_panel_Scripts::of(s.engine()); }
  Pda_SquadePanel_Scripts& roster() { return *s.h.find(kRoster)->GetComponent<Pda_SquadePanel_Scripts>(); }
  void open_pda(PdaTab tab) {
    // The member hides the function of the same name in the enclosing namespace, so the call has
    // to be qualified; without that it would look for a member taking an engine.
    ASSERT_TRUE(karvell::open_pda(s.engine(), tab));
    settle_panel();
  }
  // The opening animation grows the box: a tap in the middle of it would move under the finger.
  void settle_panel() { s.h.step_seconds(0.3); }
  // Says which of three things went wrong: no such widget, a disabled one, or a tap that did not
  // land. A failed ASSERT leaves only this helper, so the calling test goes on after it and may
  // report follow-up failures.
  void press(const std::string& path) {
    ASSERT_TRUE(s.h.find(path)) << path;
    ASSERT_TRUE(s.h.is_interactable(path)) << path << " cannot be pressed";
    ASSERT_TRUE(s.h.tap_widget(path)) << path;
  }
  // Gives an empty string when no box is open, so comparing with "" checks that an action raised
  // no message.
  std::string last_panel_message() {
    platform::GameObject* m = panel_message();
    return m ? platform::ui::plain_text_of(m->FindChild("Box/t_message")) : std::string();
  }
  void close_messages() {
    // Boxes can lie on top of one another, and panel_message() returns the newest, so they are
    // removed one by one. The frame after each removal lets the scene catch up before the next
    // look.
    while (platform::GameObject* m = panel_message()) {
      s.h.scene().Destroy(m);
      s.h.step_frames(1);
    }
  }
  // The rank buttons' level gates opened.
  void all_ranks_open() { me().LevelGroup = 20; }
  const SquadeGroup_Class& rank(int r) { return me().ArrayWarrior[static_cast<size_t>(r)]; }
  Ads_Script& ads() { return ensure_ads_service(s.h.scene()); }
  // Until every placement of the stand-in network has loaded.
  void ads_ready() {
    // The wait ends after 600 frames at the latest, so a placement that does not load becomes a
    // failed check below instead of an endless loop.
    for (int i = 0; i < 600 && !(ads().RewardIngame5kIsReady && ads().TurboRewardIsReady); ++i) s.h.step_frames(1);
    ASSERT_TRUE(ads().RewardIngame5kIsReady && ads().TurboRewardIsReady);
  }
  void watch_to_the_end() {
    auto* house = dynamic_cast<HouseAdsProvider*>(ads().provider());
    ASSERT_TRUE(house);
    // The length comes from the provider's own options, with half a second on top, so the helper
    // keeps working when the duration is changed. The reward is looked at by the callers only
    // after the card has been closed.
    s.h.step_seconds(house->options().rewarded_seconds + 0.5);
    // The card stays over the game until the player closes it.
    ASSERT_TRUE(s.h.tap_widget("Ads/HouseAd/Box/btn_close"));
    s.h.step_frames(2);
  }
};

// ---- PDA and roster ------------------------------------------------------------------------------

TEST_F(Panels, ThePdaPausesShowsTheGroupAndGivesBackTheChosenSpeed) {
  // The chosen speed and the running speed are both set to 2, as they would be in a turbo game.
  // Opening the PDA sets the running one to 0, and closing it must return to 2 and not to the
  // normal 1.
  s.loader().TimScale = 2;
  s.engine().time.timeScale = 2;
  open_pda(PdaTab::Squads);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  EXPECT_EQ(text("PdaPanel/Box/t_money"), " " + platform::money(me().money) + " RUB");
  EXPECT_EQ(text("PdaPanel/Box/t_label_population"),
            std::to_string(s.record().current_warriors_count) + "/" + std::to_string(s.record().max_warriors_count));
  EXPECT_FALSE(s.h.is_interactable("GameUI/PdaPanel/Box/btn_squades")) << "the open tab";
  press("GameUI/PdaPanel/Box/btn_journal");
  EXPECT_TRUE(shown("PdaPanel/Box/panel_journal"));
  EXPECT_FALSE(shown("PdaPanel/Box/panel_squades"));
  press_key(platform::Key::Escape);
  EXPECT_FALSE(pda());
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

TEST_F(Panels, AComposedSquadShowsItsSumsAndQueueingCountsIt) {
  all_ranks_open();
  // Enough money that no refusal can get in the way. The exact limits of money, population and
  // queue have a test of their own below.
  me().money = 1000000;
  open_pda(PdaTab::Squads);
  for (int r : {0, 0, 1}) press(std::string(kRoster) + "/Panel_Squade/rank_" + std::to_string(r));
  // Three presses, two on rank 0 and one on rank 1, so the sums count rank 0 twice. The fourth
  // place, index 3, must keep the empty picture.
  const int price = 2 * rank(0).PriceWarrior + rank(1).PriceWarrior;
  const float time = 2 * rank(0).time_to_training + rank(1).time_to_training;
  EXPECT_EQ(roster().NowCreatedSquade.price, price);
  EXPECT_FLOAT_EQ(roster().NowCreatedSquade.TimeToCreate, time);
  EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 3);
  const std::string summary = text("PdaPanel/Box/panel_squades/Panel_sq_create/t_name_new_squade");
  EXPECT_NE(summary.find(platform::money(price) + " RUB"), std::string::npos) << summary;
  EXPECT_EQ(roster().SquadeWarriorCreater[3]->sprite, roster().NulSq);

  // A press on a place takes its warrior out again.
  press(std::string(kRoster) + "/Panel_sq_create/place_1");
  EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 2);
  // Taking out place 1 removes one of the two rank 0 warriors, and this press puts one back. The
  // squad is again two of rank 0 and one of rank 1, so the price worked out above still holds for
  // the payment below.
  press(std::string(kRoster) + "/Panel_Squade/rank_0");

  const int population = s.record().current_warriors_count;
  press(std::string(kRoster) + "/Panel_sq_create/btn_create_new_squade");
  // The three warriors count towards the population as soon as the squad is queued, not when it
  // has finished training, and the money goes at the same moment.
  EXPECT_EQ(s.record().current_warriors_count, population + 3);
  EXPECT_EQ(me().money, 1000000 - price);
  EXPECT_EQ(text("PdaPanel/Box/t_money"), " " + platform::money(me().money) + " RUB");
  EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 0) << "a new, empty composition";
  // The composition starts over empty after queueing, and an empty squad cannot be ordered.
  EXPECT_FALSE(s.h.is_interactable(std::string(kRoster) + "/Panel_sq_create/btn_create_new_squade"));
  EXPECT_TRUE(Creater_Scripts::is_queued(Creater_Scripts::of(s.h.scene())->array_Squades[0]));
}

TEST_F(Panels, QueueingRefusesWithTheReasonAndTakesMoneyExactlyEqualToThePrice) {
  all_ranks_open();
  // A veteran at 1200: exactly that much money is enough, and nothing is left.
  me().ArrayWarrior[2].PriceWarrior = 1200;
  struct Case {
    const char* name;
    // Puts the sector into the state the case is about. The fixture comes in as a parameter, and
    // the loop runs the function after the common reset, so a case changes only what it names.
    std::function<void(Panels&)> setup;
    int refusal;  // 0: accepted
  };
  const Case cases[] = {
      {"no base", [](Panels& p) { p.me().BaseLocal.reset(); }, 222},
      {"population 14 of 16 and a squad of 3",
       [](Panels& p) {
         // 14 warriors and a squad of 3 make 17, one more than the limit of 16, so the squad is
         // refused as a whole.
         p.s.record().current_warriors_count = 14;
         p.s.record().max_warriors_count = 16;
       },
       57},
      {"a rouble short", [](Panels& p) { p.me().money = 3 * 1200 - 1; }, 32},
      {"a full queue",
       [](Panels& p) {
         // A slot with a name counts as taken. Naming all of them fills the queue without training
         // anything, and the reset in the loop empties them again through free_slot().
         for (CreaterSqClass& slot : Creater_Scripts::of(p.s.h.scene())->array_Squades) slot.NameSq = "waiting";
       },
       178},
      {"exactly the price", [](Panels& p) { p.me().money = 3 * 1200; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panels& p = *this;
    // The state is rebuilt in each round, because the cases leave things behind: a missing base, a
    // nearly full population, a full queue. Without this a later case would be refused for an
    // earlier case's reason.
    me().money = 100000;
    s.record().current_warriors_count = 0;
    s.record().max_warriors_count = 16;
    // Finds the player's base by its flag and owner, since the first case clears the group's own
    // pointer to it. The first local of the sector is only the fallback if no local carries the
    // flag.
    platform::GameObject* base = s.loader().LocalsArray[0].get();
    for (const auto& ref : s.loader().LocalsArray)
      if (ref->GetComponent<Local_Scripts>()->Base == 1 && ref->GetComponent<Local_Scripts>()->IdGpCapture == me().IdGroup) base = ref.get();
    me().BaseLocal = base;
    for (CreaterSqClass& slot : Creater_Scripts::of(s.h.scene())->array_Squades) slot = Creater_Scripts::free_slot();
    c.setup(p);
    open_pda(PdaTab::Squads);
    for (int i = 0; i < 3; ++i) press(std::string(kRoster) + "/Panel_Squade/rank_2");
    // Read after the setup and just before the order. In the case that is a rouble short this is
    // 3599, and it must still be 3599 after the refusal; with 3600 the order goes through and
    // leaves 0.
    const int money = me().money;
    press(std::string(kRoster) + "/Panel_sq_create/btn_create_new_squade");
    if (c.refusal) {
      EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(c.refusal)));
      EXPECT_EQ(me().money, money) << "nothing paid";
      EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 3) << "the composition stays";
    } else {
      EXPECT_EQ(last_panel_message(), "");
      EXPECT_EQ(me().money, 0);
    }
    close_messages();
    // The PDA is closed between the rounds, so the next case opens it with an empty composition
    // and not with the three warriors a refusal leaves standing.
    pda()->Press_Close_Pda();
    s.h.step_frames(2);
  }
}

TEST_F(Panels, ALockedRankNamesItsLevelAndAFifthWarriorHasNoPlace) {
  me().LevelGroup = 0;
  open_pda(PdaTab::Squads);
  // The level is read from the button instead of being written down here, so the test follows the
  // rank data. It only insists that the level is above 0, as otherwise a group of level 0 would
  // not be locked out.
  const int need = roster().ArrayWarriorBtn[1]->NeedGroupsLevel;
  ASSERT_GT(need, 0);
  EXPECT_TRUE(shown("PdaPanel/Box/panel_squades/Panel_Squade/rank_1/BlockPanel"));
  EXPECT_EQ(text("PdaPanel/Box/panel_squades/Panel_Squade/rank_1/t_stat_warrior"),
            caps(s.loader().event_text(51) + " " + std::to_string(need)));
  // A locked rank stays pressable: press() itself requires that. The refusal comes as a message,
  // and the composition stays empty.
  press(std::string(kRoster) + "/Panel_Squade/rank_1");
  EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(52)));
  EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 0);
  // The back key closes the box that covers the PDA, not the PDA under it.
  press_key(platform::Key::Escape);
  s.h.step_seconds(0.3);
  EXPECT_FALSE(panel_message());
  ASSERT_TRUE(pda());

  // A squad has four places. The fifth press finds none free, and the price is compared along with
  // the count because it could grow even if no warrior were added.
  for (int i = 0; i < 5; ++i) press(std::string(kRoster) + "/Panel_Squade/rank_0");
  EXPECT_EQ(roster().NowCreatedSquade.warriorscount, 4);
  EXPECT_EQ(roster().NowCreatedSquade.price, 4 * rank(0).PriceWarrior) << "the fifth press changed nothing";
}

TEST_F(Panels, AMercenarySquadArrivesAtTheChosenLocalAndEmptiesItsSlot) {
  // Fills the second mercenary slot before the PDA is opened and leaves the first one empty, so
  // the page has to show both kinds side by side.
  s.engine().prefs().SetInt(pref::merc(1), 1);
  const int population = s.record().current_warriors_count;
  const size_t squads = s.h.scene().FindObjectsOfType<Squade_Scripts>().size();
  open_pda(PdaTab::Squads);
  press(std::string(kRoster) + "/btn_merc_open");
  EXPECT_FALSE(s.h.is_interactable(std::string(kRoster) + "/Panel_Merc/merc_0")) << "an empty slot";
  EXPECT_FALSE(shown("PdaPanel/Box/panel_squades/Panel_Merc/t_merc_null"));
  press(std::string(kRoster) + "/Panel_Merc/merc_1");
  EXPECT_FALSE(s.h.is_interactable(std::string(kRoster) + "/Panel_Merc/subPanel_merc_target/btn_create_merc_squade"))
      << "no local chosen yet";
  // The order button waits until a local has been picked. Value 2 of the list must lead to local
  // 2, which the last lines check through the place the warriors are walking to.
  roster().DroplistLocals->set_value(2);
  press(std::string(kRoster) + "/Panel_Merc/subPanel_merc_target/btn_create_merc_squade");
  s.h.step_frames(2);

  EXPECT_FALSE(pda()) << "the PDA closes";
  EXPECT_FALSE(s.engine().prefs().HasKey(pref::merc(1)));
  EXPECT_EQ(s.record().current_warriors_count, population) << "mercenaries do not count";
  const auto all = s.h.scene().FindObjectsOfType<Squade_Scripts>();
  ASSERT_EQ(all.size(), squads + 1);
  Squade_Scripts* merc = nullptr;
  // Mercenaries are told from other squads by a tag that is not 0. The squad from slot 1 carries
  // tag 2.
  for (Squade_Scripts* sq : all)
    if (sq->merc_tag != 0) merc = sq;
  ASSERT_TRUE(merc);
  EXPECT_EQ(merc->merc_tag, 2);
  ASSERT_EQ(merc->warrior_count(), 4);
  for (Warrior_Scripts* w : merc->living_warriors()) {
    EXPECT_EQ(w->Index_Weapon, 14);
    EXPECT_EQ(w->Index_Armore, 11);
    EXPECT_EQ(w->NameWarrior, s.loader().event_text(128));
  }
  const InventItem_Class first_four[] = {{"Equip", 1, 4}, {"Equip", 3, 3}, {"Equip", 5, 2}, {"Equip", 8, 1}};
  // Only the first four entries are compared, in order; what may follow them in the inventory is
  // left open. The size is not checked either.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(merc->Inventory[i], first_four[i]);
  // The local's position lies on the map plane while warriors walk on the ground, so it is
  // converted first. The result has two coordinates, and its y is compared with the warrior's z.
  const platform::Vec2 to = platform::map_to_ground(s.local(2).gameObject().position());
  EXPECT_NEAR(merc->warrior(0)->MovePosition.x, to.x, 0.5f);
  EXPECT_NEAR(merc->warrior(0)->MovePosition.z, to.y, 0.5f);
}

TEST_F(Panels, TheInGameAdvertisementPaysTenThousand) {
  open_pda(PdaTab::Squads);
  EXPECT_FALSE(shown("PdaPanel/Box/btn_watchad_5k")) << "hidden until one is ready";
  ads_ready();
  // Half a second more than the interval at which the PDA looks, so at least one look falls after
  // the advertisement became ready, wherever in the interval that happened.
  s.h.step_seconds(5.5);  // the PDA looks every five seconds
  ASSERT_TRUE(shown("PdaPanel/Box/btn_watchad_5k"));
  const int money = me().money;
  press("GameUI/PdaPanel/Box/btn_watchad_5k");
  // The button goes away with the press and not with the reward, so it cannot be pressed again
  // while the advertisement runs.
  EXPECT_FALSE(shown("PdaPanel/Box/btn_watchad_5k"));
  watch_to_the_end();
  EXPECT_EQ(me().money, money + 10000);
  EXPECT_EQ(text("PdaPanel/Box/t_money"), " " + platform::money(money + 10000) + " RUB");
}

// ---- Task page ------------------------------------------------------------------------------

TEST_F(Panels, SideTasksAreListedInSlotOrderBelowTheMainObjective) {
  open_pda(PdaTab::Info);
  auto* page = s.h.find("GameUI/PdaPanel/Box/panel_info")->GetComponent<TaskPanel_Scripts>();
  EXPECT_EQ(page->entries().size(), 1u) << "no side task: the main objective alone";
  pda()->Press_Close_Pda();
  s.h.step_frames(2);

  // The slots are chosen with gaps between them, so the page has to skip the empty ones and still
  // set its rows close together.
  for (int slot : {0, 4, 7}) {
    Task_Svcls& t = s.msc().ArrayMyTask[static_cast<size_t>(slot)];
    t.clsTask = 0;
    t.IdNeedItem = 1;
    t.TagNeedItem = "Equip";
    t.CountNeedItem = 2;
    // The slot number goes into the reward, giving 1000, 1004 and 1007. The label shows the
    // reward, so the checks below can tell from it which slot a row came from.
    t.MoneyReward = 1000 + slot;
    t.NpcGroupId = slot == 4 ? kNone : 1;
  }
  open_pda(PdaTab::Info);
  page = s.h.find("GameUI/PdaPanel/Box/panel_info")->GetComponent<TaskPanel_Scripts>();
  const auto entries = page->entries();
  ASSERT_EQ(entries.size(), 4u);
  // Side tasks start at -65 and follow at steps of 35 whatever slot they come from: slot 4 is at
  // -100 because it is second in the list. The main objective is entry 0 at -15, hence the offset
  // of one in the loop.
  const float heights[] = {-65, -100, -135};
  const int slots[] = {0, 4, 7};
  for (int i = 0; i < 3; ++i) {
    auto* rt = platform::ui::rect(&entries[static_cast<size_t>(i) + 1]->gameObject());
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, heights[i]);
    const std::string label = entries[static_cast<size_t>(i) + 1]->t_label_task->text;
    EXPECT_NE(label.find(std::to_string(1000 + slots[i])), std::string::npos) << label;
  }
  EXPECT_NE(entries[2]->t_label_task->text.find(caps(s.loader().event_text(304))), std::string::npos) << "no giver group";
  EXPECT_FLOAT_EQ(platform::ui::rect(&entries[0]->gameObject())->anchoredPosition.y, -15);
}

TEST_F(Panels, TheCommanderComesBackOnlyWhenDeadAndPaidInFull) {
  // Opens the PDA and returns the page that belongs to this opening. The pointer is good only
  // until the PDA closes, so it has to be fetched anew after each closing.
  auto page = [&] {
    open_pda(PdaTab::Info);
    return s.h.find("GameUI/PdaPanel/Box/panel_info")->GetComponent<TaskPanel_Scripts>();
  };
  ASSERT_EQ(s.record().IsCommanderLive, 1);
  TaskPanel_Scripts* tp = page();
  EXPECT_FALSE(shown("PdaPanel/Box/panel_info/panel_group/btn_relase_commander"));
  const int money = me().money;
  // The handler is called directly because the button is hidden while the commander lives and
  // cannot be tapped. It has to refuse by itself, not rely on the button being out of sight.
  tp->press_relase_commander();
  EXPECT_EQ(me().money, money) << "alive: nothing to bring back";
  pda()->Press_Close_Pda();
  s.h.step_frames(2);

  s.record().IsCommanderLive = 0;
  tp = page();  // the closed PDA took the last page with it
  // One below the price is refused with a message, and the exact price is accepted further down
  // and leaves 0. Together the two pin the comparison to "at least the price".
  me().money = tp->commander_relase_price - 1;
  ASSERT_TRUE(shown("PdaPanel/Box/panel_info/panel_group/btn_relase_commander"));
  press("GameUI/PdaPanel/Box/panel_info/panel_group/btn_relase_commander");
  EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(310)));
  EXPECT_EQ(s.record().IsCommanderLive, 0);
  close_messages();

  const size_t squads = s.h.scene().FindObjectsOfType<Squade_Scripts>().size();
  me().money = tp->commander_relase_price;
  press("GameUI/PdaPanel/Box/panel_info/panel_group/btn_relase_commander");
  s.h.step_frames(2);
  EXPECT_EQ(me().money, 0);
  EXPECT_EQ(s.record().IsCommanderLive, 1);
  // The commander returns with a squad of his own, so the sector has exactly one squad more than
  // before.
  EXPECT_EQ(s.h.scene().FindObjectsOfType<Squade_Scripts>().size(), squads + 1);
  EXPECT_FALSE(pda());
}

// ---- Perks --------------------------------------------------------------------------------------

struct Perks : Panels {
  // Set by open_perks() and valid while that panel is open. It stays nullptr in the test that
  // reaches the perks through the task page.
  upgrade_panel_scripts* up = nullptr;
  void open_perks() {
    up = open_upgrade_panel(s.engine(), nullptr);
    ASSERT_TRUE(up);
    settle_panel();
  }
  std::string row(int id) { return "GameUI/UpgradePanel/Box/upgrade_panel/rows/Content/row_" + std::to_string(id); }
  // Buys the next level the way a player does: the button in the row opens the question, and the
  // question takes either money or points. It does not check the outcome, so refusals can be
  // provoked with it too.
  void buy(int id, bool with_money) {
    // The row into view first: the list is longer than the panel.
    auto* list = s.h.find("GameUI/UpgradePanel/Box/upgrade_panel/rows")->GetComponent<platform::ScrollRect>();
    // The list must be laid out before it is scrolled, because the scroll position only means
    // something once the content has its size. Position 1 is the top and 0 the bottom: of 11 rows,
    // the one at index 5 is at 1 - 5/10 = 0.5.
    s.engine().ui().layout();
    const auto rows = list->content->children();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->name == "row_" + std::to_string(id))
        list->set_verticalNormalizedPosition(1.0f - static_cast<float>(i) / static_cast<float>(rows.size() - 1));
    press(row(id) + "/btn_up");
    press(std::string("GameUI/UpgradePanel/Box/upgrade_panel/Panel_up/Box/") + (with_money ? "btn_up_money" : "btn_up_point"));
  }
};

TEST_F(Perks, MoneyOrPointsExactlyEqualToThePriceBuyTheNextLevel) {
  open_perks();
  auto& capture = up->perks[0];
  // The bonus list starts with the value for level 0, so it has one entry more than there are
  // levels, and bonus_fo_level[1] is the bonus after the first purchase.
  ASSERT_EQ(capture.bonus_fo_level.size(), static_cast<size_t>(capture.MaxLevel) + 1);
  me().money = capture.price_money;
  s.msc().upPoint = 1;
  buy(0, true);
  EXPECT_EQ(capture.NowLevel, 1);
  // Buying does not only raise the level in the row. The bonus of the new level is also written
  // into the controller, which is the value the rows start from when the panel is opened again.
  EXPECT_EQ(s.msc().up_capturing, capture.bonus_fo_level[1]);
  EXPECT_EQ(me().money, 0);
  EXPECT_EQ(s.msc().upPoint, 1) << "money leaves the points alone";
  EXPECT_FALSE(shown("UpgradePanel/Box/upgrade_panel/Panel_up"));

  auto& art = up->perks[2];
  s.msc().upPoint = art.price_point;
  buy(2, false);
  EXPECT_EQ(art.NowLevel, 1);
  EXPECT_EQ(s.msc().up_art_price, art.bonus_fo_level[1]);
  EXPECT_EQ(s.msc().upPoint, 0);
  EXPECT_EQ(me().money, 0) << "points leave the money alone";
  EXPECT_EQ(text("UpgradePanel/Box/upgrade_panel/t_points"), "0 " + s.loader().event_text(142));

  // Points and money are both at 0 by now, so the two refusals differ only in the button pressed,
  // and each must give the text for its own currency. The level stays at 1 after both.
  buy(2, false);
  EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(33)));
  close_messages();
  buy(2, true);
  EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(32)));
  EXPECT_EQ(art.NowLevel, 1) << "refused: nothing changed";
}

TEST_F(Perks, RowsStartFromTheControllersValueAndStopAtTheTop) {
  auto& perks = s.engine().service<ContentStore>().content().perks;
  const PerkDef& capture = perks[0];
  // The controller stores bonus values and not levels, so a row finds its level by looking the
  // value up in its bonus list. The last entry stands for the top level. The values must be set
  // before the panel opens, as that is when the rows read them.
  s.msc().up_capturing = capture.bonus_fo_level.back();
  s.msc().up_muthunt = 12345;  // no level has it: the row keeps its editor level
  open_perks();
  EXPECT_EQ(up->perks[0].NowLevel, capture.MaxLevel);
  EXPECT_FALSE(s.h.is_interactable(row(0) + "/btn_up"));
  EXPECT_EQ(text("UpgradePanel/Box/upgrade_panel/rows/Content/row_0/btn_up/Text"), caps(s.loader().event_text(99)));
  // 12345 is in no bonus list, so the row falls back to level 0. The purchase then writes the
  // bonus of level 1 over the odd value.
  EXPECT_EQ(up->perks[7].NowLevel, 0);
  me().money = 1000000;
  buy(7, true);
  EXPECT_EQ(s.msc().up_muthunt, up->perks[7].bonus_fo_level[1]) << "and the next purchase goes on from there";
}

TEST_F(Perks, ClosingGivesBackTurboSpeed) {
  // As with the PDA, closing has to return to the chosen speed. Here the panel stands on its own
  // and does the pausing itself, while inside the task page the PDA does it.
  s.loader().TimScale = 2;
  s.engine().time.timeScale = 2;
  open_perks();
  EXPECT_EQ(s.engine().time.timeScale, 0);
  press_key(platform::Key::Escape);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  s.h.step_frames(2);
  EXPECT_FALSE(s.h.find("GameUI/UpgradePanel"));
}

TEST_F(Perks, TheTaskPageShowsThePerksInPlaceOfTheList) {
  open_pda(PdaTab::Info);
  // The same button leads there and back, and its caption names the other view: text 369 while the
  // perks are shown, text 260 with the list. The perk panel lies under the task page here, so
  // row() and buy(), which use the path of the separate panel, do not fit.
  const std::string btn = "GameUI/PdaPanel/Box/panel_info/panel_group/btn_upgrade";
  press(btn);
  EXPECT_TRUE(shown("PdaPanel/Box/panel_info/container_uppanel/upgrade_panel"));
  EXPECT_FALSE(shown("PdaPanel/Box/panel_info/panel_tasks_view"));
  EXPECT_EQ(text("PdaPanel/Box/panel_info/panel_group/btn_upgrade/Text"), caps(s.loader().event_text(369)));
  EXPECT_EQ(s.engine().time.timeScale, 0) << "the PDA keeps the game paused";
  // The back key answers the purchase question first; the PDA stays.
  const std::string rows = "GameUI/PdaPanel/Box/panel_info/container_uppanel/upgrade_panel";
  press(rows + "/rows/Content/row_0/btn_up");
  ASSERT_TRUE(shown("PdaPanel/Box/panel_info/container_uppanel/upgrade_panel/Panel_up"));
  // Three layers are open: the PDA, the perks and the question. One press of the back key must
  // take away only the topmost.
  press_key(platform::Key::Escape);
  EXPECT_FALSE(shown("PdaPanel/Box/panel_info/container_uppanel/upgrade_panel/Panel_up"));
  ASSERT_TRUE(pda_panel_Scripts::of(s.engine()));
  press(btn);
  EXPECT_TRUE(shown("PdaPanel/Box/panel_info/panel_tasks_view"));
  EXPECT_EQ(text("PdaPanel/Box/panel_info/panel_group/btn_upgrade/Text"), caps(s.loader().event_text(260)));
}

// ---- Contacts and diplomacy ----------------------------------------------------------------------

struct Diplomacy : Panels {
  // Chosen in open(), because which ids are free depends on the player's own group. The value -1
  // means not chosen yet and steers the loop there.
  int friend_id = -1, enemy_id = -1;
  // SetUp() calls this, so the relations are in place before a test body runs. Of the other groups
  // the first becomes the friend and the second the enemy, and the rest are closed: for a player
  // of group 0 that is friend 1 and enemy 2.
  void open() override {
    Panels::open();
    const int me = s.loader().IdGroup;
    for (int g = 0; g < 10; ++g) {
      if (g == me) continue;
      Groups_Scripts& grp = s.group(g);
      if (friend_id < 0) {
        friend_id = g;
        s.msc().ChangeRelative(g, me, 150);
        grp.Open = 1;
      } else if (enemy_id < 0) {
        enemy_id = g;
        s.msc().ChangeRelative(g, me, -500);
        grp.Open = 1;
      } else {
        grp.Open = 0;
      }
    }
    // Opened after the loop, so this group counts as known whatever the loop did. The contact list
    // must leave it out all the same, and that would prove nothing if it were closed.
    s.group(kCustomGroup).Open = 1;
  }
  Contakt_Scripts& page() { return *s.h.find("GameUI/PdaPanel/Box/panel_contact")->GetComponent<Contakt_Scripts>(); }
  // Opens the contacts and taps the leader's card. Cards of the player's own squads are skipped,
  // as they stand in the same list. The PDA must be closed when this is called.
  void talk_to(int group) {
    open_pda(PdaTab::Contacts);
    for (Contakt_Npc_Scripts* card : page().cards())
      if (!card->MySquade && card->GroupIds == group) {
        ASSERT_TRUE(s.h.tap_widget(path_of(card->gameObject())));
        return;
      }
    FAIL() << "no card of group " << group;
  }
  // Cards and answers are made while the page runs, so their paths are built from the object by
  // climbing to the root: a button b inside Box inside GameUI gives "GameUI/Box/b", the form
  // tap_widget expects.
  static std::string path_of(const platform::GameObject& o) {
    std::string p = o.name;
    for (const platform::GameObject* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
    return p;
  }
  std::vector<std::string> answers() {
    std::vector<std::string> out;
    for (platform::Button* b : page().buttons()) out.push_back(platform::ui::plain_text_of(&b->gameObject()));
    return out;
  }
  // Finds the answer by its caption, since the order and number of answers change with the
  // conversation. It insists on an enabled button; tests of disabled answers look at buttons()
  // themselves.
  void answer(const std::string& label_line) {
    for (platform::Button* b : page().buttons())
      if (platform::ui::plain_text_of(&b->gameObject()) == caps(label_line)) {
        ASSERT_TRUE(b->IsInteractable()) << label_line;
        ASSERT_TRUE(s.h.tap_widget(path_of(b->gameObject())));
        return;
      }
    FAIL() << "no answer " << label_line;
  }
  // The dialogue keeps its normal spelling, so the transcript is searched for the event text as it
  // is, while answers are compared through caps().
  std::string transcript() { return page().t_dialogue_text->text; }
  Squade_Scripts* squad_of(int group) {
    CreaterSqClass c;
    c.Warrior_Array_idsrank = {0, kNone, kNone, kNone};
    c.NameSq = "helper";
    return s.msc().create_new_squade(c, group, {0, 0, 0}, {0, 0, 0}, true);
  }
  // Returns the first local of the group that is, or is not, its base, and -1 if there is none.
  // The start sector need not give a group both kinds, so callers have to look at the result
  // before using it as an id.
  int local_of(int group, bool base) {
    for (const auto& ref : s.loader().LocalsArray) {
      Local_Scripts* l = ref->GetComponent<Local_Scripts>();
      if (l->IdGpCapture == group && (l->Base == 1) == base) return l->LocalId;
    }
    return -1;
  }
};

TEST_F(Diplomacy, TheListHasTheOwnSquadsAndTheKnownLeadersOnly) {
  open_pda(PdaTab::Contacts);
  int own = 0;
  std::vector<int> leaders;
  for (Contakt_Npc_Scripts* card : page().cards()) {
    if (card->MySquade) ++own;
    else leaders.push_back(card->GroupIds);
  }
  EXPECT_EQ(own, 1) << "the commander's squad";
  // The cards follow the order of the group ids and not the relations, so the smaller of the two
  // ids comes first whichever role it has.
  EXPECT_EQ(leaders, (std::vector<int>{std::min(friend_id, enemy_id), std::max(friend_id, enemy_id)}))
      << "known groups in order; never the custom group";
  for (Contakt_Npc_Scripts* card : page().cards()) {
    if (card->GroupIds == enemy_id) {
      EXPECT_NE(card->t_info_sq->text.find(caps(s.loader().event_text(296))), std::string::npos) << "blood feud below -450";
    }
  }
  const auto* second = page().cards()[1];
  EXPECT_FLOAT_EQ(platform::ui::rect(&second->gameObject())->anchoredPosition.x, 90);
}

TEST_F(Diplomacy, AHostileLeaderOnlyHangsUp) {
  talk_to(enemy_id);
  EXPECT_TRUE(shown("PdaPanel/Box/panel_contact/panel_dialogue"));
  EXPECT_NE(transcript().find(s.loader().event_text(75)), std::string::npos);
  ASSERT_EQ(page().buttons().size(), 1u);
  EXPECT_EQ(answers()[0], caps(s.loader().event_text(365)));
  // The single answer is shown but disabled, so the conversation cannot be left through it. That
  // is why the two other ways out are tried below.
  EXPECT_FALSE(page().buttons()[0]->IsInteractable());
  // The way back to the list: the back key or the dialogue's own back button, the PDA stays.
  press_key(platform::Key::Escape);
  EXPECT_FALSE(shown("PdaPanel/Box/panel_contact/panel_dialogue"));
  ASSERT_TRUE(pda_panel_Scripts::of(s.engine()));
  // The PDA is still open here, so the card is tapped directly; talk_to() would open the PDA a
  // second time.
  for (Contakt_Npc_Scripts* card : page().cards()) {
    if (!card->MySquade && card->GroupIds == enemy_id) {
      ASSERT_TRUE(s.h.tap_widget(path_of(card->gameObject())));
    }
  }
  ASSERT_TRUE(shown("PdaPanel/Box/panel_contact/panel_dialogue"));
  ASSERT_TRUE(s.h.tap_widget(std::string(kDialogue) + "/btn_back"));
  EXPECT_FALSE(shown("PdaPanel/Box/panel_contact/panel_dialogue"));
  press_key(platform::Key::Escape);
  EXPECT_FALSE(pda_panel_Scripts::of(s.engine())) << "with the list shown, the back key closes the PDA";
}

TEST_F(Diplomacy, AtMostTwoSquadsAnswerAndTheNextCallWaitsSixtySeconds) {
  // Three squads are added so that at least one is left over when two have answered. The group may
  // have others in the sector already, which is why the list below is collected from the scene.
  for (int i = 0; i < 3; ++i) squad_of(friend_id);
  // The group's squads in scene order, with where each was going.
  std::vector<Squade_Scripts*> theirs;
  std::vector<platform::Vec3> before;
  for (platform::GameObject* o : s.h.scene().FindGameObjectsWithTag(kTagSquad))
    if (auto* sq = o->GetComponent<Squade_Scripts>(); sq && sq->GroupId == friend_id && sq->warrior_count() > 0) {
      theirs.push_back(sq);
      // The destination before the call is kept for all of them. A squad that stays must still
      // have exactly the old one, which is a stricter check than not heading for the local.
      before.push_back(sq->warrior(sq->living_warriors().front()->IdWarrior)->MovePosition);
    }
  ASSERT_GE(theirs.size(), 3u);
  talk_to(friend_id);
  EXPECT_NE(transcript().find(s.loader().event_text(249)), std::string::npos);
  // A call for help takes two answers: the request itself and then the name of the local to go to.
  answer(s.loader().event_text(269));
  answer(s.local(1).NameLocal);
  s.h.step_frames(2);
  EXPECT_FALSE(pda()) << "help is on its way: the PDA closes";
  const platform::Vec2 to = platform::map_to_ground(s.local(1).gameObject().position());
  for (size_t i = 0; i < theirs.size(); ++i) {
    const platform::Vec3 m = theirs[i]->living_warriors().front()->MovePosition;
    if (i < 2) {
      EXPECT_LT(platform::distance(platform::Vec2{m.x, m.z}, to), 1.0f) << "squad " << i << " answers";
    } else {
      EXPECT_EQ(m, before[i]) << "squad " << i << " stays";
    }
  }
  std::vector<Squade_Scripts*> helpers = theirs;

  s.h.step_seconds(30);
  talk_to(friend_id);
  answer(s.loader().event_text(269));
  answer(s.local(1).NameLocal);
  EXPECT_NE(transcript().find(s.loader().event_text(272)), std::string::npos) << "within 60 s";
  EXPECT_EQ(answers(), std::vector<std::string>{caps(s.loader().event_text(313))});
  pda()->Press_Close_Pda();
  // Together with the 30 seconds before the refused call this makes 61, so the wait of 60 is over
  // and the next call is no longer refused for being too early.
  s.h.step_seconds(31);
  // A group with nobody in the sector refuses too, and the wait starts anyway.
  for (Squade_Scripts* h : helpers) s.h.scene().Destroy(&h->gameObject());
  s.h.step_frames(1);
  talk_to(friend_id);
  answer(s.loader().event_text(269));
  answer(s.local(1).NameLocal);
  EXPECT_NE(transcript().find(s.loader().event_text(272)), std::string::npos);
  // Both refusals use text 272, so the transcript cannot tell them apart. The time of the last
  // call having moved to now shows that this one was counted and that a new wait has begun.
  EXPECT_NEAR(s.msc().last_time_buy_warrior, s.engine().time.time, 0.05);
}

TEST_F(Diplomacy, ALocalIsBoughtForExactlyTenThousandWhenItIsTheirsAndNotTheirBase) {
  const int theirs = local_of(friend_id, false);
  const int their_base = local_of(friend_id, true);
  // If the group holds nothing but its base, local 3 is handed to it so that there is something to
  // sell. The base is looked up before that, so the change does not affect it.
  if (theirs < 0) s.local(3).IdGpCapture = friend_id;
  const int target = theirs >= 0 ? theirs : 3;
  const int counted = s.group(friend_id).LocalCapture;

  me().money = 9999;
  talk_to(friend_id);
  answer(s.loader().event_text(129));
  answer(s.local(target).NameLocal);
  EXPECT_NE(transcript().find(s.loader().event_text(338)), std::string::npos);
  // The offer is made even to a player who is a rouble short, but its button is disabled and
  // carries text 30. With 10000 the same place is answered through text 367.
  ASSERT_EQ(answers().size(), 2u);
  EXPECT_EQ(answers()[0], caps(s.loader().event_text(30)));
  EXPECT_FALSE(page().buttons()[0]->IsInteractable()) << "9999 RUB is not enough";
  answer(s.loader().event_text(318));

  if (their_base >= 0) {
    answer(s.loader().event_text(129));
    answer(s.local(their_base).NameLocal);
    EXPECT_NE(transcript().find(s.loader().event_text(368)), std::string::npos) << "the base is not for sale";
    EXPECT_EQ(answers(), std::vector<std::string>{caps(s.loader().event_text(318))});
    answer(s.loader().event_text(318));
  }
  // The player's own base serves as a local that certainly does not belong to the group asked.
  const int mine = local_of(s.loader().IdGroup, true);
  answer(s.loader().event_text(129));
  answer(s.local(mine).NameLocal);
  EXPECT_NE(transcript().find(s.loader().event_text(326)), std::string::npos) << "not theirs to sell";
  answer(s.loader().event_text(318));
  pda()->Press_Close_Pda();
  s.h.step_frames(2);

  me().money = 10000;
  const int influence = s.msc().SectorInfluence;
  talk_to(friend_id);
  answer(s.loader().event_text(129));
  answer(s.local(target).NameLocal);
  answer(s.loader().event_text(367));
  s.h.step_frames(2);
  EXPECT_EQ(me().money, 0);
  EXPECT_EQ(s.local(target).IdGpCapture, s.loader().IdGroup);
  // A local that changes hands by purchase leaves the seller's capture count alone, yet the player
  // gains the same sort of influence step, AdInfFCapt, on top of the amount noted before.
  EXPECT_EQ(s.group(friend_id).LocalCapture, counted) << "a purchase is no capture";
  EXPECT_EQ(s.msc().SectorInfluence, influence + s.loader().AdInfFCapt);
  EXPECT_FALSE(pda());
}

TEST_F(Diplomacy, DeclaringWarMakesBothSidesHostileAndTheLeaderStopsTalking) {
  talk_to(friend_id);
  // War is asked for twice. The first time it is taken back with text 279, which must leave the
  // conversation open so that the second request can go on from there to the confirmation.
  answer(s.loader().event_text(268));
  answer(s.loader().event_text(279));
  EXPECT_NE(transcript().find(s.loader().event_text(280)), std::string::npos) << "backed out";
  answer(s.loader().event_text(268));
  answer(s.loader().event_text(276));
  s.h.step_frames(2);
  const int me_id = s.loader().IdGroup;
  // Relations are kept once per side, in each group's own table indexed by the other's id, so both
  // entries have to be checked. The friend had been given 150 before.
  EXPECT_EQ(s.group(friend_id).Relative[static_cast<size_t>(me_id)], -450);
  EXPECT_EQ(me().Relative[static_cast<size_t>(friend_id)], -450);
  EXPECT_FALSE(pda());
  talk_to(friend_id);
  EXPECT_NE(transcript().find(s.loader().event_text(75)), std::string::npos);
}

// ---- Pause menu -------------------------------------------------------------------------------

struct Pause : Panels {
  // Belongs to the menu opened last. After the menu has closed it must not be used until
  // open_pause() has set it again.
  PausePanel_Scripts* pp = nullptr;
  void open_pause() {
    ASSERT_TRUE(s.h.tap_widget("GameUI/TopBar/btn_pause"));
    settle_panel();
    pp = s.h.scene().FindObjectOfType<PausePanel_Scripts>();
    ASSERT_TRUE(pp);
  }
  std::vector<std::string> save_names() {
    std::vector<std::string> out;
    for (const std::string& p : s.store().GetAllSavefilesPaths()) out.push_back(SavefileController_scr::GetNameFileFromPath(p));
    return out;
  }
  bool has_save(const std::string& n) {
    const auto all = save_names();
    return std::find(all.begin(), all.end(), n) != all.end();
  }
  std::string field() { return pp->ipf_namesavegame->text(); }
  // The position in the store's order, which is also the number in the name of the row. For a name
  // that is not there it equals the number of files, so select() fails on a row that does not
  // exist.
  int index_of(const std::string& name) {
    const auto all = save_names();
    return static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin());
  }
  void select(const std::string& name) {
    press("GameUI/PausePanel/Box/panel_savefile/files/Content/save_" + std::to_string(index_of(name)));
  }
};

TEST_F(Pause, SavingWithoutEditingTheNameWritesThePrefilledQuicksaveAndMovesOn) {
  // The field proposes the stored number itself, and saving moves the number on afterwards. From 3
  // it wraps, so the next proposal is "quicksave 0". The quicksave button works the other way
  // round and moves on before it writes.
  s.engine().prefs().SetInt(pref::lsinx, 3);
  open_pause();
  EXPECT_EQ(s.engine().time.timeScale, 0);
  press("GameUI/PausePanel/Box/main_page/btn_savefiles");
  EXPECT_EQ(field(), "quicksave 3");
  press("GameUI/PausePanel/Box/panel_savefile/spn_newfile/btn_save");
  EXPECT_TRUE(has_save("quicksave 3"));
  EXPECT_EQ(s.engine().prefs().GetInt(pref::lsinx), 0);
  EXPECT_EQ(field(), "quicksave 0");
  // The list shows it, newest first.
  EXPECT_EQ(platform::ui::plain_text_of(pp->all_saves_items.front()->FindChild("Text")), "quicksave 3");
}

TEST_F(Pause, OverwriteLoadAndDeleteActOnTheSelectedFile) {
  open_pause();
  press("GameUI/PausePanel/Box/main_page/btn_savefiles");
  ASSERT_TRUE(has_save("new game " + me().Name_Groups));
  select("new game " + me().Name_Groups);
  EXPECT_TRUE(shown("PausePanel/Box/panel_savefile/spn_file_operation"));
  EXPECT_FALSE(shown("PausePanel/Box/panel_savefile/spn_newfile"));
  // The operations belong to a selection and take the place of the new-file part, so a second tap
  // on the same row has to bring that part back.
  select("new game " + me().Name_Groups);
  EXPECT_FALSE(shown("PausePanel/Box/panel_savefile/spn_file_operation")) << "a second tap deselects";

  // Overwrite: the record as it is now goes into that file.
  me().money = 4321;
  // The sum of 4321 serves as a marker: it is set before the overwrite, so finding it after
  // loading proves that the file got the present record and not the one it was created with.
  select("new game " + me().Name_Groups);
  press("GameUI/PausePanel/Box/panel_savefile/spn_file_operation/btn_resave");
  auto stored = s.store().load_preview(index_of("new game " + me().Name_Groups));
  ASSERT_TRUE(stored);
  // Overwriting clears the selection, which also brings back the button for a new file that the
  // next step presses.
  EXPECT_EQ(pp->current_selected_file, kNone);

  // During a blowout nothing is written.
  s.msc().HourToBlow = 999;
  press("GameUI/PausePanel/Box/panel_savefile/spn_newfile/btn_save");
  EXPECT_EQ(last_panel_message(), caps(s.loader().event_text(277)));
  EXPECT_EQ(save_names().size(), 1u);
  close_messages();
  s.msc().HourToBlow = 5;

  press("GameUI/PausePanel/Box/panel_savefile/spn_newfile/btn_save");
  ASSERT_EQ(save_names().size(), 2u);
  // The first file was the only one before this save, and the new one is expected behind it. Its
  // name is read from the store because the test did not choose it.
  const std::string second = save_names()[1];
  select(second);
  press("GameUI/PausePanel/Box/panel_savefile/spn_file_operation/btn_delete");
  EXPECT_FALSE(has_save(second));
  EXPECT_EQ(pp->all_saves_items.size(), 1u);

  // Load: the sector of the file opens behind the loading screen.
  select("new game " + me().Name_Groups);
  press("GameUI/PausePanel/Box/panel_savefile/spn_file_operation/btn_load");
  // Loading opens a whole sector behind a loading screen, so it needs far more time than the few
  // frames other presses get.
  s.h.step_seconds(2);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(s.group(s.loader().IdGroup).money, 4321) << "the overwritten record came back";
}

TEST_F(Pause, AFileThatDoesNotReadLeavesTheGameAsItWas) {
  open_pause();
  press("GameUI/PausePanel/Box/main_page/btn_savefiles");
  const std::string path = s.store().GetAllSavefilesPaths().front();
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a save"; }
  // A full copy of the record, taken before the load is tried. Comparing all of it also catches a
  // load that fails half-way after filling some of the fields.
  const saveclass before = s.record();
  // The file was spoilt after the list had been opened, so its row is still there and can be
  // selected. The failure therefore has to be handled at loading time.
  select("new game " + me().Name_Groups);
  press("GameUI/PausePanel/Box/panel_savefile/spn_file_operation/btn_load");
  s.h.step_frames(2);
  EXPECT_TRUE(s.h.scene().FindObjectOfType<PausePanel_Scripts>()) << "the menu stays";
  EXPECT_TRUE(s.record() == before) << "the current record is untouched";
}

TEST_F(Pause, ASkirmishCannotSaveButContinuesAndSetsUp) {
  // Set before the menu opens, so that the page is built for a skirmish. Saving and saving on exit
  // are then disabled, while the settings stay reachable.
  s.loader().IdGame = pref::kGameSkirmish;
  open_pause();
  EXPECT_FALSE(s.h.is_interactable("GameUI/PausePanel/Box/main_page/btn_savefiles"));
  EXPECT_FALSE(s.h.is_interactable("GameUI/PausePanel/Box/main_page/btn_saveandexit"));
  press("GameUI/PausePanel/Box/main_page/btn_settings");
  press_key(platform::Key::Escape);
  EXPECT_TRUE(shown("PausePanel/Box/main_page")) << "back goes to the main page first";
  press_key(platform::Key::Escape);
  // The menu closes with an animation, so it is looked for only after some frames have passed. The
  // other pause tests wait the same way.
  s.h.step_frames(20);
  EXPECT_FALSE(s.h.scene().FindObjectOfType<PausePanel_Scripts>());
  EXPECT_EQ(s.engine().time.timeScale, 1);
}

TEST_F(Pause, VolumesFollowTheChannelsUntilSavedThenThePreferences) {
  s.msc().AS_Music->volume = 0.33f;
  open_pause();
  // Nothing has been saved yet, so the slider takes the volume the music channel has at the
  // moment. The camera speed has no such source and starts from its default.
  EXPECT_FLOAT_EQ(pp->sl_music->value(), 0.33f);
  EXPECT_FLOAT_EQ(pp->sl_speedCam->value(), pref::kCamSpeedDefault);
  press("GameUI/PausePanel/Box/main_page/btn_settings");
  // Moving the sliders does not by itself store anything that is checked here; the save button
  // does. The checks then cover both places, the preferences and the running objects, since the
  // game goes on without a restart.
  pp->sl_music->set_value(0.8f);
  pp->sl_speedCam->set_value(1.4f);
  pp->sl_inertiaCam->set_value(4);
  press("GameUI/PausePanel/Box/panel_settings/btn_save_settings");
  s.h.step_frames(20);
  EXPECT_FALSE(s.h.scene().FindObjectOfType<PausePanel_Scripts>()) << "saving settings continues the game";
  ASSERT_TRUE(pref::stored_volumes(s.engine().prefs()));
  EXPECT_FLOAT_EQ(pref::stored_volumes(s.engine().prefs())->music, 0.8f);
  EXPECT_FLOAT_EQ(s.msc().AS_Music->volume, 0.8f);
  EXPECT_FLOAT_EQ(s.engine().prefs().GetFloat(pref::opt_cam_speed), 1.4f);
  auto* cam = Camera_Scroll_Scr::of(s.h.scene());
  EXPECT_FLOAT_EQ(cam->Speed, 1.4f);
  // One slider sets both the speed and its upper limit, so the two have to stay equal.
  EXPECT_FLOAT_EQ(cam->Speedmax, 1.4f);
  EXPECT_FLOAT_EQ(cam->Inertia, 4);
}

TEST_F(Pause, TurboNeedsAnAdvertisementToGoOnAndNoneToGoOff) {
  open_pause();
  EXPECT_FALSE(shown("PausePanel/Box/main_page/btn_turbo")) << "no advertisement ready yet";
  press("GameUI/PausePanel/Box/main_page/btn_continue");
  s.h.step_frames(20);
  // The menu is closed first, so the advertisements load while the game runs. It is then opened
  // again to find the turbo button present.
  ads_ready();

  open_pause();
  press("GameUI/PausePanel/Box/main_page/btn_turbo");
  EXPECT_TRUE(shown("PausePanel/Box/panel_turbo/btn_watch_ad_turbo"));
  EXPECT_FALSE(shown("PausePanel/Box/panel_turbo/btn_activating_turbo"));
  press("GameUI/PausePanel/Box/panel_turbo/btn_watch_ad_turbo");
  watch_to_the_end();
  // Watching does not switch turbo on. It only swaps the watch button for the activating one, and
  // the speed changes when that is pressed.
  ASSERT_TRUE(shown("PausePanel/Box/panel_turbo/btn_activating_turbo"));
  EXPECT_FALSE(shown("PausePanel/Box/panel_turbo/btn_watch_ad_turbo"));
  EXPECT_EQ(text("PausePanel/Box/panel_turbo/btn_activating_turbo/Text"), caps(s.loader().event_text(330)));
  press("GameUI/PausePanel/Box/panel_turbo/btn_activating_turbo");
  s.h.step_frames(20);
  EXPECT_EQ(s.loader().TimScale, 2);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  // This flag is also what lets the 2 key work, so switching turbo off has to clear it along with
  // both speeds. Otherwise the player could go back to double speed without another advertisement.
  EXPECT_TRUE(gui().turbo_unlocked);
  ASSERT_TRUE(s.msc().old_quickmessage);
  EXPECT_EQ(platform::ui::plain_text_of(s.msc().old_quickmessage.get()), "TURBO ON");

  open_pause();
  press("GameUI/PausePanel/Box/main_page/btn_turbo");
  EXPECT_FALSE(shown("PausePanel/Box/panel_turbo/btn_watch_ad_turbo")) << "turbo on: only the switch-off";
  EXPECT_EQ(text("PausePanel/Box/panel_turbo/btn_activating_turbo/Text"), caps(s.loader().event_text(331)));
  press("GameUI/PausePanel/Box/panel_turbo/btn_activating_turbo");
  s.h.step_frames(20);
  EXPECT_EQ(s.loader().TimScale, 1);
  EXPECT_EQ(s.engine().time.timeScale, 1);
  EXPECT_FALSE(gui().turbo_unlocked) << "the next turbo needs another advertisement";
}

TEST_F(Pause, EscapeOpensTheMenuWhenNothingElseIsOpen) {
  // With no side panel and no other owner of the back key, Escape leads to the pause menu. The
  // menu then owns the key itself, so the second press closes it again.
  press_key(platform::Key::Escape);
  s.h.step_frames(2);
  ASSERT_TRUE(s.h.scene().FindObjectOfType<PausePanel_Scripts>());
  EXPECT_EQ(s.engine().time.timeScale, 0);
  press_key(platform::Key::Escape);
  s.h.step_frames(20);
  EXPECT_FALSE(s.h.scene().FindObjectOfType<PausePanel_Scripts>());
}

}  // namespace
}  // namespace karvell::testing
