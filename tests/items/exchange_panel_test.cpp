/*
 * Drives the panel through which two neighbouring squads swap items and warriors. The panel shows
 * one list of buttons per squad, numbered 1 and 2; pressing an item moves one unit across at once,
 * while pressing a warrior first opens a box from which he is moved or dismissed. Opening the
 * panel stops game time and closing it brings the speed back. Either squad can vanish while the
 * panel is open, so the tests also destroy one and expect a message instead of a transfer.
 */
#include <gtest/gtest.h>

#include "items/exchange_panel.h"
#include "items_fixture.h"
#include "platform/format.h"
#include "sim/messages.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

struct Exchange : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* a = nullptr;
  Squade_Scripts* b = nullptr;
  void SetUp() override {
    a = s.squad(1, {50, 50});
    a->PlNameSq = "Alpha";
    b = s.squad(2, {52, 50});
    b->PlNameSq = "Bravo";
    // Both speeds are 2 rather than the usual 1, so a test can tell a restored speed from a
    // default one.
    s.loader().TimScale = 2;
    s.engine().time.timeScale = 2;
  }
  exchange_panel_scripts* open() {
    exchange_panel_scripts* p = open_exchange_panel(*a, *b);
    s.h.step_seconds(0.3);
    return p;
  }
  // The tests look a button up again after a press, because a press changes the lists; null means
  // the squad has no such item.
  static exchange_panel_item_scripts* find(exchange_panel_scripts& p, int id_sq, const std::string& tag, int id) {
    for (exchange_panel_item_scripts* x : p.buttons(id_sq))
      if (x->TagItems == tag && x->IdItm == id) return x;
    return nullptr;
  }
  // Callers read the newest message with back(), which relies on the scene listing objects in the
  // order they were made.
  std::vector<std::string> panel_messages() {
    std::vector<std::string> out;
    for (platform::GameObject* o : s.h.scene().objects())
      if (!o->destroyed() && o->name == "PanelMessage") out.push_back(o->GetComponent<Message_Scripts>()->t_message->text);
    return out;
  }
  std::string caps(const std::string& t) { return platform::upper(t, "ru"); }
  std::string ev(int n) { return s.loader().event_text(n); }
};

TEST_F(Exchange, AClickMovesOneUnitToTheOtherSquad) {
  a->Inventory = {{"Equip", 0, 1}, {"Weapon", 3, 2}};
  b->Inventory = {{"Weapon", 3, 1}};
  exchange_panel_scripts* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->t_1_label->text, "ALPHA");
  EXPECT_EQ(p->t_2_label->text, "BRAVO");
  EXPECT_EQ(p->t_label_descript->text, caps(ev(96)));
  exchange_panel_item_scripts* medkit = find(*p, 1, "Equip", 0);
  ASSERT_NE(medkit, nullptr);
  EXPECT_EQ(medkit->t_label_item->text, caps(s.items().all_equip[0].Name + "  <color=grey>(1)</color>"));
  EXPECT_EQ(medkit->ic_item->sprite, "ui/class_equip");

  // The last unit goes, so the entry leaves the first inventory, and as the second squad has none
  // of this item it gets a new entry at the end.
  medkit->Press();
  EXPECT_EQ(a->Inventory, (Inv{{"Weapon", 3, 2}}));
  EXPECT_EQ(b->Inventory, (Inv{{"Weapon", 3, 1}, {"Equip", 0, 1}}));
  EXPECT_EQ(find(*p, 1, "Equip", 0), nullptr) << "its button left the first list";
  ASSERT_NE(find(*p, 2, "Equip", 0), nullptr);
  // Pressing in the second list moves the other way and joins the existing stack: 2 + 1 = 3.
  find(*p, 2, "Weapon", 3)->Press();
  EXPECT_EQ(a->Inventory, (Inv{{"Weapon", 3, 3}}));
  EXPECT_EQ(find(*p, 1, "Weapon", 3)->CountItm, 3);
  EXPECT_EQ(s.engine().time.timeScale, 0);

  s.h.scene().Destroy(&b->gameObject());
  s.h.step_frames(1);
  // The press is expected to destroy the panel, so only this reference may be tested afterwards,
  // not the raw pointer.
  platform::Ref<exchange_panel_scripts> ref = p;
  find(*p, 1, "Weapon", 3)->Press();
  EXPECT_FALSE(ref);
  EXPECT_EQ(panel_messages().back(), caps(ev(76)));
  EXPECT_EQ(a->Inventory, (Inv{{"Weapon", 3, 3}}));
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

TEST_F(Exchange, TheLastWarriorTakesHisSquadsItemsAlongAndTheSquadIsGone) {
  Items& items = s.items();
  items.all_artifact[2].Arm_added_removed = 20;
  a->Inventory = {{"Equip", 6, 2}, {"Art", 4, 1}};
  // Artifact 2 is worn and not in Inventory, which is what separates it from the items that are
  // carried over below.
  a->ArtArray = {2, kNone, kNone};
  a->apply_carried_artifacts();
  b->Inventory = {{"Equip", 6, 1}};
  b->warrior(0)->gameObject().SetActive(true);
  Warrior_Scripts* mover = a->warrior(0);
  ASSERT_EQ(mover->ef_Arm_added_removed, 20);
  exchange_panel_scripts* p = open();
  p->press_warrior_exchange();
  EXPECT_EQ(p->t_label_descript->text, caps(ev(373)));
  ASSERT_EQ(p->buttons(1).size(), 1u);
  ASSERT_EQ(p->buttons(2).size(), 2u);
  EXPECT_EQ(p->buttons(1)[0]->t_label_item->text, caps(mover->NameWarrior + "\nAlpha"));

  p->buttons(1)[0]->Press();
  EXPECT_TRUE(p->panel_warrior_operation->activeSelf());
  // Taken before the move, because the squad object is destroyed by it.
  platform::Ref<platform::GameObject> gone = &a->gameObject();
  p->press_push_warrior();
  EXPECT_FALSE(gone) << "an empty squad is removed";
  // The target has warriors in places 0 and 1, so the newcomer gets the first free place, 2.
  EXPECT_EQ(b->warrior(2), mover);
  EXPECT_EQ(mover->IdWarrior, 2);
  EXPECT_EQ(mover->squad(), b);
  EXPECT_EQ(mover->gameObject().parent(), &b->gameObject());
  EXPECT_EQ(mover->ef_Arm_added_removed, 0) << "the artifacts stayed with the squad he left, and are lost";
  // Stacks are merged, 1 + 2 = 3, and the unknown item is appended. Worn artifact 2 appears
  // nowhere.
  EXPECT_EQ(b->Inventory, (Inv{{"Equip", 6, 3}, {"Art", 4, 1}}));
  EXPECT_FALSE(p->panel_warrior_operation->activeSelf());
  EXPECT_TRUE(p->buttons(1).empty());
  EXPECT_EQ(p->buttons(2).size(), 3u);
}

TEST_F(Exchange, RefusalsForAFullSquadTheCommanderAndAGoneTarget) {
  Squade_Scripts* full = s.squad(4, {50, 52});
  a = s.squad(2, {50, 50});
  a->commander_tag = 1;
  exchange_panel_scripts* p = open_exchange_panel(*a, *full);
  p->press_warrior_exchange();
  // The arguments are the warrior's place and the squad's number in the panel. Place 0 is the
  // commander, and his refusal (376) comes before the one for a full squad (375), although both
  // apply here.
  p->show_warrior_operation(0, 1);
  p->press_push_warrior();
  EXPECT_EQ(panel_messages().back(), caps(ev(376)));
  p->press_delete_warrior();
  EXPECT_EQ(panel_messages().back(), caps(ev(371)));
  p->show_warrior_operation(1, 1);
  p->press_push_warrior();
  EXPECT_EQ(panel_messages().back(), caps(ev(375)));
  EXPECT_EQ(full->warrior_count(), 4);

  saveclass& rec = s.record();
  rec.current_warriors_count = 9;
  // Dismissing works on the second squad too, and lowers both the squad's size and the saved total
  // of warriors.
  p->show_warrior_operation(3, 2);
  p->press_delete_warrior();
  EXPECT_EQ(full->warrior_count(), 3);
  EXPECT_EQ(rec.current_warriors_count, 8);
  EXPECT_EQ(p->buttons(2).size(), 3u);

  // The move now goes from the second squad to the first, which is destroyed before the button is
  // pressed.
  p->show_warrior_operation(1, 2);
  s.h.scene().Destroy(&a->gameObject());
  s.h.step_frames(1);
  p->press_warrior_exchange();
  EXPECT_EQ(p->buttons(2).size(), 3u) << "the list of the squad left is still shown";
  s.h.step_frames(1);
  p->press_push_warrior();
  EXPECT_EQ(panel_messages().back(), caps(ev(377)));
  EXPECT_FALSE(p->panel_warrior_operation->activeSelf());
}

TEST_F(Exchange, AWarriorMovedIntoTheFirstPlaceWearsTheCommandersMarker) {
  // Squads as formation makes them, with their map markers.
  CreaterSqClass two;
  two.Warrior_Array_idsrank = {0, 0, kNone, kNone};
  two.warriorscount = 2;
  const int g = s.msc().player_group_id();
  Squade_Scripts* from = s.msc().create_new_squade(two, g, {50, 60, 0}, {0.8f, 0, 0.9f}, false);
  Squade_Scripts* to = s.msc().create_new_squade(two, g, {52, 60, 0}, {0.8f, 0, 0.9f}, false);
  ASSERT_TRUE(from && to);
  // Empties place 0 while the squad lives on with one warrior, so the next one to arrive fills the
  // commander's place and must change from the default marker to the commander's.
  to->DestroyMe(*to->warrior(0));
  ASSERT_EQ(to->warrior(0), nullptr);
  exchange_panel_scripts* p = open_exchange_panel(*from, *to);
  Warrior_Scripts* mover = from->warrior(1);
  ASSERT_TRUE(mover->my_sq_icon);
  EXPECT_EQ(mover->my_sq_icon->sprite, s.msc().Ic_sq_default_warrior);
  p->show_warrior_operation(1, 1);
  p->press_push_warrior();
  EXPECT_EQ(to->warrior(0), mover);
  EXPECT_EQ(mover->IdWarrior, 0);
  EXPECT_EQ(mover->my_sq_icon->sprite, s.msc().Ic_sq_commander_warrior);
}

TEST_F(Exchange, TheBackKeyClosesTheWarriorBoxFirstThenThePanel) {
  a->Inventory = {{"Equip", 0, 1}};
  exchange_panel_scripts* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  platform::Ref<exchange_panel_scripts> ref = p;
  p->press_warrior_exchange();
  p->show_warrior_operation(0, 1);
  ASSERT_TRUE(p->panel_warrior_operation->activeSelf());
  // The first Escape must be used up by the open box; the panel may react only to the second.
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(p->panel_warrior_operation->activeSelf());
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  // Leaving moved nothing.
  EXPECT_EQ(a->Inventory, (Inv{{"Equip", 0, 1}}));
}

}  // namespace
}  // namespace karvell::testing
