/*
 * Checks what the interaction panel offers a squad where it stands, and what pressing an entry
 * leads to. The fixture puts squads, corpses and anomalies at measured distances, opens the panel,
 * and reads its entries back by the tag of the object behind each one. The panel stops game time
 * while it is open, so the tests follow timeScale from 0 through to the restored speed, whether
 * the panel is closed directly or hands over to a trade, quest, exchange or loot panel that keeps
 * the pause.
 */
#include <gtest/gtest.h>

#include "encounters/interaction_panel.h"
#include "encounters/quest_panel.h"
#include "encounters/quests.h"
#include "hazards/anomalies.h"
#include "hazards/find_art.h"
#include "items/corpses.h"
#include "items/loot_panel.h"
#include "items/items_fixture.h"
#include "items/exchange_panel.h"
#include "items/trade_panel.h"
#include "items/trader.h"
#include "platform/format.h"
#include "sim/messages.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;
// Canvas units in one ground unit. An offset of 0.45f * K is 0.45 ground units, which lets the
// tests put things just inside or just outside a reach.
constexpr float K = platform::kCanvasPerGround;

// Most tests stand a squad on kiosk or on open ground. TimScale is the speed that closing a panel
// brings back: some tests never touch the engine's own timeScale and still expect 2 afterwards. A
// value other than 1 tells a restored speed from normal speed.
struct Interaction : ::testing::Test {
  ItemsSector s;
  platform::Vec2 kiosk;  // local 0: a trader and a quest-giver, a stash
  void SetUp() override {
    kiosk = s.local(0).gameObject().position();
    s.loader().TimScale = 2;
  }

  // Pins the random draw to 0.5 so that the corpse is made the same way each time, then replaces
  // its inventory, so that it holds exactly the given items whatever its creation put there.
  platform::GameObject* corpse(platform::Vec2 at, Inv items) {
    s.script_random().values = {0.5f};
    platform::GameObject* c = s.msc().Create_DeathCorpse_Mutant(at, 0);
    c->GetComponent<DeathWarrior_Scripts>()->ArrayInvent = std::move(items);
    return c;
  }
  // The returned pointer is raw, and pressing an entry or the close button destroys the panel.
  // Tests that ask afterwards whether it is gone therefore keep a Ref, which turns false.
  IteractionPanel_Scripts* open(Squade_Scripts& squad) {
    IteractionPanel_Scripts* p = open_interaction_panel(squad);
    s.h.step_seconds(0.3);  // the opening animation runs on real time
    return p;
  }
  // Tags come out in the order shown, so one comparison with a list checks kinds, order and number
  // together. An entry whose object is gone reads "?".
  static std::vector<std::string> kinds(const IteractionPanel_Scripts& p) {
    std::vector<std::string> out;
    for (const IteractionNpc_Scripts* e : p.shown_entries()) out.push_back(e->Npc_Onmap ? e->Npc_Onmap->tag : "?");
    return out;
  }
  // Gives the first entry with the tag, or null. Callers press the result at once, so the tag must
  // be on the panel.
  static IteractionNpc_Scripts* entry(const IteractionPanel_Scripts& p, std::string_view tag) {
    for (IteractionNpc_Scripts* e : p.shown_entries())
      if (e->Npc_Onmap && e->Npc_Onmap->tag == tag) return e;
    return nullptr;
  }
  // Some labels are shown in capitals. The expected text is put together first and then
  // upper-cased as a whole, with "ru" as the language.
  std::string caps(const std::string& t) { return platform::upper(t, "ru"); }
  std::string ev(int n) { return s.loader().event_text(n); }
  // The text of the panel message on the screen (cleared for the next one), or "".
  std::string told() {
    std::string text;
    // Objects destroyed earlier can still be in the list, hence the destroyed() test. The text is
    // copied before its message is destroyed; if several messages are up, the last in scene order
    // is returned.
    for (platform::GameObject* o : s.h.scene().objects())
      if (!o->destroyed() && o->name == "PanelMessage") {
        text = o->GetComponent<Message_Scripts>()->t_message->text;
        s.h.scene().Destroy(o);
      }
    return text;
  }
};

// Each squad here tests one rule: the friend at 0.45 ground units is in reach, the one at 0.55 is
// not, and the neutral squad stands on the very same spot but is not the player's. The pointer
// check on the last entry tells which of them was listed.
TEST_F(Interaction, AtALocalItListsNpcsCorpseLocalAndOwnSquadsInOrderAndPausesUntilClosed) {
  InterfaceMock& hud = s.listen_to_interface();
  Squade_Scripts* selected = nullptr;
  hud.on_select_squad = [&](Squade_Scripts& q) { selected = &q; };
  Squade_Scripts* me = s.squad(2, kiosk);
  me->PlNameSq = "Alpha";
  Squade_Scripts* friend_squad = s.squad(1, kiosk + platform::Vec2{0.45f * K, 0});
  friend_squad->PlNameSq = "Bravo";
  Squade_Scripts* far_friend = s.squad(1, kiosk + platform::Vec2{0.55f * K, 0});
  Squade_Scripts* neutral = make_test_squad(s.h.scene(), s.msc(), s.loader().m_squade_cnt.get(), 1, kiosk, 1);
  // Guards the set-up: if this squad counted as the player's own, its absence from the list would
  // prove nothing about neutral squads.
  ASSERT_NE(neutral->RelSq, 0);
  corpse(kiosk + platform::Vec2{0, 0.3f * K}, {{"Equip", 0, 1}});
  s.engine().time.timeScale = 2;

  IteractionPanel_Scripts* p = open(*me);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  EXPECT_EQ(kinds(*p), (std::vector<std::string>{"trader", "questnpc", "corpse", "local", "squade"}));
  const auto shown = p->shown_entries();
  const Items& items = s.items();
  const int trader_npc = shown[0]->Npc_Onmap->GetComponent<Trader_Scripts>()->Id_Npc;
  EXPECT_EQ(shown[0]->t_name_npc->text,
            items.array_all_npc[static_cast<size_t>(trader_npc)].Name + "\n<color=silver><size=6>" + ev(18) + "</size> </color>");
  // Only the part from the line break on is compared, because the test does not look up the
  // quest-giver's name; the small silver second line is known from text 253.
  EXPECT_EQ(shown[1]->t_name_npc->text.substr(shown[1]->t_name_npc->text.find('\n')),
            "\n<color=silver><size=6>" + ev(253) + "</size> </color>");
  EXPECT_EQ(shown[2]->t_name_npc->text, caps(ev(175)));
  EXPECT_EQ(shown[2]->Ic_Npc->sprite, s.msc().ic_itr_lootdeath);
  EXPECT_EQ(shown[3]->t_name_npc->text, caps(ev(158)));
  EXPECT_EQ(shown[3]->Ic_Npc->sprite, s.local(0).Prewiw);
  EXPECT_EQ(shown[4]->t_name_npc->text, caps(ev(97) + "\n<color=grey>Bravo</color>"));
  EXPECT_EQ(shown[4]->Npc_Onmap.get(), &friend_squad->gameObject()) << "not the one 0.55 away, nor the neutral";
  (void)far_friend;
  EXPECT_EQ(p->t_name_my->text, "ALPHA");
  EXPECT_FALSE(p->PanelNull->activeSelf());

  platform::Ref<IteractionPanel_Scripts> ref = p;
  ASSERT_TRUE(s.h.tap_widget("GameUI/IteractionPanel/Box/btn_close"));
  s.h.step_seconds(0.3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.engine().time.timeScale, 2) << "the chosen speed comes back";
  EXPECT_EQ(selected, me) << "the squad's bar is shown again";
}

// The three kinds follow one pattern. Press removes the interaction panel at once, time is still
// stopped 0.3 seconds later because the next panel now holds the pause, and closing that panel
// returns the speed to 2.
TEST_F(Interaction, TheTraderTheQuestGiverAndAnOwnSquadOpenTheirPanelsWhichKeepTheGamePaused) {
  Squade_Scripts* me = s.squad(1, kiosk);
  Squade_Scripts* other = s.squad(1, kiosk);
  s.engine().time.timeScale = 2;
  for (const char* kind : {"trader", "questnpc", "squade"}) {
    IteractionPanel_Scripts* p = open(*me);
    platform::Ref<IteractionPanel_Scripts> ref = p;
    entry(*p, kind)->Press();
    EXPECT_FALSE(ref) << kind << ": the interaction panel gives way at once";
    s.h.step_seconds(0.3);
    EXPECT_EQ(s.engine().time.timeScale, 0) << kind;
    platform::Scene& scene = s.h.scene();
    if (std::string(kind) == "trader") {
      auto* trade = scene.FindObjectOfType<Tradeanel_Scripts>();
      ASSERT_NE(trade, nullptr);
      EXPECT_EQ(trade->squad(), me);
      trade->Press_Close(false);
    } else if (std::string(kind) == "questnpc") {
      auto* quest = scene.FindObjectOfType<QuesterPanel_Scripts>();
      ASSERT_NE(quest, nullptr);
      EXPECT_EQ(quest->squad(), me);
      quest->press_exit();
    } else {
      auto* exchange = scene.FindObjectOfType<exchange_panel_scripts>();
      ASSERT_NE(exchange, nullptr);
      // Index 1 is the squad that was pressed, not the one that opened the panel.
      EXPECT_EQ(exchange->squad(1), other);
      exchange->press_close_panel();
    }
    EXPECT_EQ(s.engine().time.timeScale, 2) << kind << ": closing gives the speed back";
    s.h.step_frames(1);
  }
}

TEST_F(Interaction, AwayFromLocalsNothingButWhatLiesNearAndTheEmptyBoxWhenThereIsNothing) {
  // Open ground with no local, corpse, anomaly or other squad in reach, so LocalNow stays null and
  // PanelNull shows in place of a list.
  const platform::Vec2 field{-300, 300};
  Squade_Scripts* me = s.squad(1, field);
  IteractionPanel_Scripts* p = open(*me);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->shown_entries().empty());
  EXPECT_TRUE(p->PanelNull->activeSelf());
  EXPECT_EQ(p->t_nullabel->text, caps(ev(163)));
  EXPECT_FALSE(p->LocalNow);
}

TEST_F(Interaction, TwoCorpsesMakeOneEntryAndOneLootPanelThatKeepsTheGamePaused) {
  Squade_Scripts* me = s.squad(1, {-300, 300});
  // In ground units, a and b lie 0.3 away on either side along x, c is 0.45 and d 0.6 away along
  // y. Listing a corpse and looting it have different reaches, and c falls between the two.
  platform::Ref<platform::GameObject> a = corpse({-300 + 0.3f * K, 300}, {{"Equip", 0, 2}});
  platform::Ref<platform::GameObject> b = corpse({-300 - 0.3f * K, 300}, {{"Equip", 0, 1}, {"Weapon", 4, 1}});
  platform::Ref<platform::GameObject> c = corpse({-300, 300 + 0.45f * K}, {{"Art", 2, 1}});
  platform::Ref<platform::GameObject> d = corpse({-300, 300 - 0.6f * K}, {{"Art", 3, 1}});

  IteractionPanel_Scripts* p = open(*me);
  EXPECT_EQ(kinds(*p), (std::vector<std::string>{"corpse"})) << "one entry however many lie there";
  entry(*p, "corpse")->Press();
  s.h.step_seconds(0.5);
  PanelLoot_scripts* loot = s.engine().scene().FindObjectOfType<PanelLoot_scripts>();
  ASSERT_NE(loot, nullptr);
  // Equal items from different corpses are merged into one stack: Equip 0 is 2 + 1 = 3. Weapon 4
  // and Art 2 stay single, and the Art 3 of corpse d is missing because d is too far off.
  EXPECT_EQ(loot->ArrayItemsIncorpse, (Inv{{"Equip", 0, 3}, {"Weapon", 4, 1}, {"Art", 2, 1}}))
      << "the corpse 0.45 away is not listed but is looted with the others";
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_TRUE(d) << "0.6 away stays";
  EXPECT_FALSE(s.engine().scene().FindObjectOfType<IteractionPanel_Scripts>());
  EXPECT_EQ(s.engine().time.timeScale, 0) << "the loot panel is open: the game stays paused";
  loot->PressClose();
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

TEST_F(Interaction, TheStashEmptiesWhenPressedUnlessAnArtifactSearchRuns) {
  Local_Scripts& kiosk_local = s.local(0);
  kiosk_local.array_Secret = {{"Equip", 6, 2}, {"", 1, 1}};
  Squade_Scripts* me = s.squad(1, kiosk);

  // Any object in FingArt counts as a running search, so a bare one is enough to block the stash.
  // Setting the field to null further down lifts the block.
  me->FingArt = s.h.scene().Create("search");
  IteractionPanel_Scripts* p = open(*me);
  entry(*p, "local")->Press();
  s.h.step_seconds(0.3);
  EXPECT_FALSE(s.engine().scene().FindObjectOfType<PanelLoot_scripts>()) << "not while a search runs";
  EXPECT_EQ(told(), caps(ev(445))) << "and the player is told why";
  EXPECT_EQ(kiosk_local.array_Secret.size(), 2u);
  EXPECT_EQ(s.engine().time.timeScale, 2) << "the panel closed and gave the speed back";

  me->FingArt = nullptr;
  p = open(*me);
  entry(*p, "local")->Press();
  s.h.step_seconds(0.3);
  PanelLoot_scripts* loot = s.engine().scene().FindObjectOfType<PanelLoot_scripts>();
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->ArrayItemsIncorpse, (Inv{{"Equip", 6, 2}}));
  EXPECT_TRUE(kiosk_local.array_Secret.empty()) << "emptied for good, taken or not";
  loot->PressClose();
  // Closing the loot panel hands nothing to the squad. The stash was already emptied when the
  // panel opened, so items not taken before closing do not return to it.
  EXPECT_TRUE(me->Inventory.empty());
}

TEST_F(Interaction, AnAnomalyIsSearchedWithTheSquadsDetectorAndNothingHappensWithoutOne) {
  platform::GameObject* anomaly = s.loader().ArrayAnomalies.front().get();
  const platform::Vec2 at = anomaly->position() + platform::Vec2{0.35f * K, 0};
  Squade_Scripts* me = s.squad(1, at);
  IteractionPanel_Scripts* p = open(*me);
  ASSERT_EQ(kinds(*p), (std::vector<std::string>{"anomal"}));
  EXPECT_EQ(p->shown_entries()[0]->Ic_Npc->sprite, anomaly->GetComponent<Anomalies_Scripts>()->Icon);
  entry(*p, "anomal")->Press();
  s.h.step_seconds(0.3);
  EXPECT_FALSE(me->FingArt) << "no detector, no search";
  // Without this check, an empty text 444 would match the empty result told() gives when no
  // message is shown, and the next line would pass for nothing.
  ASSERT_FALSE(ev(444).empty());
  EXPECT_EQ(told(), caps(ev(444)));

  int detector = -1;
  // The detector is found by its Addtag, not by a fixed id. If several records carry the tag, the
  // last one is used.
  for (const Equip_Class& e : s.items().all_equip)
    if (e.Addtag == "detector") detector = e.Id;
  ASSERT_GE(detector, 0);
  // The detector is the second stack, so the search has to look past the first one to find it.
  me->Inventory = {{"Equip", 0, 1}, {"Equip", detector, 1}};
  p = open(*me);
  entry(*p, "anomal")->Press();
  s.h.step_seconds(0.3);
  ASSERT_TRUE(me->FingArt);
  EXPECT_EQ(me->FingArt->GetComponent<FindArt_Scripts>()->AnomaliesNow.get(), anomaly);
  EXPECT_EQ(me->Inventory.size(), 2u) << "the detector stays";
  EXPECT_EQ(s.engine().time.timeScale, 2) << "the search runs on game time";

  // Pressed again while that search runs: the search goes on and the player is told.
  platform::GameObject* search = me->FingArt.get();
  p = open(*me);
  entry(*p, "anomal")->Press();
  s.h.step_seconds(0.3);
  // The same pointer means that the second press neither restarted the search nor replaced it.
  EXPECT_EQ(me->FingArt.get(), search);
  ASSERT_FALSE(ev(445).empty());
  EXPECT_EQ(told(), caps(ev(445)));
}

TEST_F(Interaction, MoreEntriesThanButtonsLeaveTheLaterKindsOut) {
  const platform::Vec2 field{-300, 300};
  Squade_Scripts* me = s.squad(1, field);
  // This panel is opened only to learn how many buttons there are, and is removed before the field
  // is filled.
  IteractionPanel_Scripts* probe = open(*me);
  const size_t buttons = probe->ArrayNPC_Button.size();
  probe->Destroythis();
  // Makes exactly as many anomalies as there are buttons; the tag alone is enough for an object to
  // be listed. The corpse and squad added next find no button left, since anomalies come before
  // them in the order.
  for (size_t i = 0; i < buttons; ++i) {
    platform::GameObject* a = s.h.scene().Create("anomaly_extra", s.loader().ArrayAnomalies.front()->parent());
    a->tag = std::string(kTagAnomaly);
    a->localPosition = field;
  }
  corpse(field, {{"Equip", 0, 1}});
  s.squad(1, field);
  IteractionPanel_Scripts* p = open(*me);
  EXPECT_EQ(kinds(*p), std::vector<std::string>(buttons, "anomal"));
  EXPECT_FALSE(p->PanelNull->activeSelf());
}

TEST_F(Interaction, AnInactiveNpcIsSkippedAndAVanishedSquadIsReported) {
  Local_Scripts& kiosk_local = s.local(0);
  for (auto& npc : kiosk_local.Npc_on_local)
    if (npc->tag == kTagTrader) npc->SetActive(false);
  Squade_Scripts* me = s.squad(1, kiosk);
  IteractionPanel_Scripts* p = open(*me);
  EXPECT_EQ(kinds(*p), (std::vector<std::string>{"questnpc", "local"}));

  platform::Ref<IteractionPanel_Scripts> ref = p;
  // The squad vanishes while its panel is open, and the frame step lets the removal take effect.
  // Press must then do nothing with the local, close the panel and report with text 76.
  s.h.scene().Destroy(&me->gameObject());
  s.h.step_frames(1);
  entry(*p, "local")->Press();
  s.h.step_seconds(0.3);
  EXPECT_FALSE(ref);
  // This variable hides the fixture's told(). It is enough here that one message on the screen has
  // the text, whatever others are shown.
  bool told = false;
  for (platform::GameObject* o : s.h.scene().objects())
    if (!o->destroyed() && o->name == "PanelMessage")
      told = told || o->GetComponent<Message_Scripts>()->t_message->text == caps(ev(76));
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace karvell::testing
