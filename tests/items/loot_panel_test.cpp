#include <gtest/gtest.h>

#include "kit/world_dump.h"
#include "items/corpses.h"
#include "items/loot_panel.h"
#include "items_fixture.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/messages.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

struct Loot : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* squad = nullptr;
  void SetUp() override {
    squad = s.squad(1, {50, 50});
    s.loader().TimScale = 2;
    s.engine().time.timeScale = 2;
  }

  platform::GameObject* corpse(Inv items) {
    s.script_random().values = {0.5f};
    platform::GameObject* c = s.msc().Create_DeathCorpse_Mutant({50, 52}, 0);
    c->GetComponent<DeathWarrior_Scripts>()->ArrayInvent = std::move(items);
    return c;
  }
  PanelLoot_scripts* open(std::vector<platform::GameObject*> corpses) {
    PanelLoot_scripts* panel = open_loot_panel(squad->gameObject(), corpses);
    s.h.step_seconds(0.3);  // the opening animation runs on real time
    return panel;
  }
  void tap(platform::GameObject* widget) {
    s.engine().ui().layout();
    auto rect = s.engine().ui().screen_rect(widget);
    ASSERT_TRUE(rect);
    s.h.tap_screen(rect->center());
  }
  PanelLoot_Item_scripts* button(PanelLoot_scripts& panel, const std::string& tag, int id) {
    for (PanelLoot_Item_scripts* b : panel.buttons())
      if (b->TagItem == tag && b->Id == id) return b;
    return nullptr;
  }
};

TEST_F(Loot, CorpsesLootedTogetherShowOneButtonPerItemAndVanish) {
  platform::Ref<platform::GameObject> a = corpse({{"Equip", 0, 2}, {"Weapon", 4, 1}});
  platform::Ref<platform::GameObject> b = corpse({{"Equip", 0, 1}, {"", 7, 1}});
  PanelLoot_scripts* panel = open({a.get(), b.get()});
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(panel->ArrayItemsIncorpse, (Inv{{"Equip", 0, 3}, {"Weapon", 4, 1}})) << "an empty tag is skipped";
  ASSERT_EQ(panel->buttons().size(), 2u);
  EXPECT_EQ(panel->buttons()[0]->CountItems, 3);
  EXPECT_EQ(panel->buttons()[0]->t_count->text, "3");
  EXPECT_EQ(panel->buttons()[0]->Icn->sprite, s.items().all_equip[0].Icon);
  EXPECT_EQ(s.engine().time.timeScale, 0) << "the panel pauses the game";
  EXPECT_EQ(panel->t_close->text, platform::upper(s.loader().event_text(123), "ru"));
  EXPECT_EQ(panel->t_takeall->text, platform::upper(s.loader().event_text(177), "ru"));
  EXPECT_EQ(panel->t_labelpanel->text, "");
  EXPECT_EQ(panel->gameObject().parent(), s.loader().GameUI.get());

  EXPECT_EQ(open({}), nullptr) << "no corpse, no panel";
}

TEST_F(Loot, ADoubleClickTakesOneAndTakeAllTakesTheRestThenTheSpeedComesBack) {
  squad->Inventory = {{"Weapon", 4, 1}};
  PanelLoot_scripts* panel = open({corpse({{"Equip", 0, 1}, {"Weapon", 4, 2}, {"Armore", 1, 1}})});
  platform::Ref<PanelLoot_scripts> ref = panel;
  PanelLoot_Item_scripts* medkit = button(*panel, "Equip", 0);
  ASSERT_NE(medkit, nullptr);

  tap(&medkit->gameObject());
  EXPECT_EQ(medkit->CountItems, 1) << "one click is not enough";
  s.h.step_seconds(0.5);
  tap(&medkit->gameObject());
  EXPECT_EQ(medkit->CountItems, 1) << "0.5 s after the first is no double click";
  tap(&medkit->gameObject());
  EXPECT_EQ(medkit->CountItems, 0);
  EXPECT_FALSE(medkit->gameObject().activeSelf()) << "an emptied button hides";
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 4, 1}, {"Equip", 0, 1}}));
  EXPECT_EQ(panel->ArrayItemsIncorpse, (Inv{{"Weapon", 4, 2}, {"Armore", 1, 1}}));
  EXPECT_EQ(s.engine().time.timeScale, 0);

  tap(panel->gameObject().FindChild("Box/btn_takeall"));
  EXPECT_FALSE(ref) << "take all closes the panel";
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 4, 3}, {"Equip", 0, 1}, {"Armore", 1, 1}}))
      << "what was taken one by one is not taken again";
  EXPECT_EQ(s.engine().time.timeScale, 2) << "the player's chosen speed returns";
}

TEST_F(Loot, ClosingLosesWhatWasNotTakenAndRestoresTheSpeed) {
  PanelLoot_scripts* panel = open({corpse({{"Equip", 3, 2}})});
  platform::Ref<PanelLoot_scripts> ref = panel;
  tap(panel->gameObject().FindChild("Box/btn_close"));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(squad->Inventory.empty());
  EXPECT_EQ(s.engine().time.timeScale, 2);
  EXPECT_TRUE(s.loader().m_corpse_cnt->children().empty());

  // The back key closes it the same way, and the game runs on only then.
  panel = open({corpse({{"Equip", 3, 2}})});
  ref = panel;
  EXPECT_EQ(s.engine().time.timeScale, 0);
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

TEST_F(Loot, TakingForASquadThatIsGoneSaysSoAndCloses) {
  PanelLoot_scripts* panel = open({corpse({{"Equip", 3, 2}})});
  platform::Ref<PanelLoot_scripts> ref = panel;
  PanelLoot_Item_scripts* b = panel->buttons().at(0);
  s.h.scene().Destroy(&squad->gameObject());
  b->Use();
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  bool told = false;
  for (Message_Scripts* m : s.h.scene().FindObjectsOfType<Message_Scripts>())
    if (m->gameObject().name == "PanelMessage" && m->t_message &&
        m->t_message->text == platform::upper(s.loader().event_text(76), "ru"))
      told = true;
  EXPECT_TRUE(told);
}

TEST_F(Loot, ButtonsFillLinesOfElevenCellsWithArmourInABlockOfItsOwnBelow) {
  Items& it = s.items();
  it.all_equip[3].Size = 6;
  it.all_equip[4].Size = 5;
  it.all_equip[5].Size = 2;
  for (int a = 0; a < 6; ++a) it.all_armore[static_cast<size_t>(a)].Size = 2;
  PanelLoot_scripts* panel = create_loot_panel(s.h.scene());
  ASSERT_NE(panel, nullptr);
  for (int a = 0; a < 6; ++a) s.msc().put_items_to_lootpanel(a, "Armore", *panel, 1);
  for (int e : {3, 4, 5}) s.msc().put_items_to_lootpanel(e, "Equip", *panel, 1);
  panel->SquadeInformer = &squad->gameObject();
  panel->RStart();

  const platform::Vec2 o = platform::ui::rect(panel->item_template.get())->anchoredPosition;
  struct Want {
    const char* tag;
    int id;
    platform::Vec2 at, size;
  };
  const Want want[] = {
      {"Equip", 3, {0, 0}, {165, 25}},      {"Equip", 4, {180, 0}, {137.5f, 25}},
      {"Equip", 5, {0, -30}, {55, 25}},     // 6 + 5 cells fill a line
      {"Armore", 0, {0, -60}, {50, 55}},    // armour starts on a line of its own
      {"Armore", 1, {50, -60}, {50, 55}},   {"Armore", 2, {100, -60}, {50, 55}},
      {"Armore", 3, {150, -60}, {50, 55}},  {"Armore", 4, {200, -60}, {50, 55}},
      {"Armore", 5, {0, -120}, {50, 55}},   // ten cells used, two do not fit
  };
  const auto buttons = panel->buttons();
  ASSERT_EQ(buttons.size(), std::size(want));
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    const auto* rt = platform::ui::rect(&buttons[i]->gameObject());
    EXPECT_EQ(buttons[i]->TagItem, want[i].tag);
    EXPECT_EQ(buttons[i]->Id, want[i].id);
    EXPECT_EQ(rt->anchoredPosition, o + want[i].at);
    EXPECT_EQ(rt->sizeDelta, want[i].size);
  }
  EXPECT_EQ(platform::ui::rect(panel->InventRc.get())->sizeDelta.y, 300 + 35 + 65);
}

TEST_F(Loot, HoldingAButtonShowsItsDescriptionBesideItAndReleasingHidesIt) {
  PanelLoot_scripts* panel = open({corpse({{"Weapon", 0, 1}})});
  PanelLoot_Item_scripts* b = panel->buttons().at(0);
  s.engine().ui().layout();
  const platform::Vec2 centre = s.engine().ui().screen_rect(&b->gameObject())->center();
  s.engine().input().push(platform::PointerDown{0, centre});
  s.h.step_frames(1);
  ASSERT_TRUE(panel->Panel_InfoItem->activeInHierarchy());
  EXPECT_EQ(panel->t_info_name_item->text, platform::upper(s.msc().GetDescript_Items(0, "Weapon"), "ru"));
  EXPECT_EQ(panel->t_info_descr->text, "");
  s.engine().input().push(platform::PointerUp{0, centre});
  s.h.step_frames(1);
  EXPECT_FALSE(panel->Panel_InfoItem->activeInHierarchy());

  // Left of two thirds of the screen the box goes right of the pointer, else left of it.
  EXPECT_FLOAT_EQ(panel->HSFX, 1600 / 1.5f);
  const float third = 1066 / 3;
  for (auto [x, box_x] : {std::pair{100.0f, 100 + third}, {1200.0f, 1200 - third}}) {
    panel->ShowInfoItem(*b, x, 300);
    const platform::Vec2 want = s.engine().ui().screen_to_canvas({box_x, 300});
    EXPECT_EQ(platform::ui::rect(panel->Panel_InfoItem.get())->anchoredPosition, want) << x;
  }
  // Pressed at a corner of the screen, the box still shows whole.
  const float w = static_cast<float>(s.engine().screen_width), h = static_cast<float>(s.engine().screen_height);
  for (platform::Vec2 at : {platform::Vec2{w * 0.6f, h - 2}, platform::Vec2{w - 2, 2}}) {
    panel->ShowInfoItem(*b, at.x, at.y);
    s.engine().ui().layout();
    const auto box = s.engine().ui().screen_rect(panel->Panel_InfoItem.get());
    ASSERT_TRUE(box);
    EXPECT_GE(box->x, -0.5f) << at.x;
    EXPECT_GE(box->y, -0.5f) << at.y;
    EXPECT_LE(box->x + box->w, w + 0.5f) << at.x;
    EXPECT_LE(box->y + box->h, h + 0.5f) << at.y;
  }
}

TEST_F(Loot, AFallenWarriorLeavesACorpseThatASquadBesideHimLoots) {
  Squade_Scripts* enemy = make_test_squad(s.h.scene(), s.msc(), s.loader().m_squade_cnt.get(), 1, {200, 10}, 2);
  Warrior_Scripts* fallen = enemy->warrior(1);
  fallen->Index_Weapon = 6;
  fallen->Index_Armore = 2;
  s.script_random().values = {0.9f};  // above 0.8: this death leaves a corpse
  fallen->Health = 0;
  fallen->CheckHealth(kNone);
  const auto corpses = corpses_near(s.h.scene(), {200, 10}, 0.5f);
  ASSERT_EQ(corpses.size(), 1u);
  EXPECT_EQ(corpses[0]->GetComponent<DeathWarrior_Scripts>()->ArrayInvent.front(), (InventItem_Class{"Weapon", 6, 1}));

  SimSector::move_squad(*squad, {205, 10});
  PanelLoot_scripts* panel = open(corpses);
  ASSERT_NE(panel, nullptr);
  panel->TakeAll();
  ASSERT_FALSE(squad->Inventory.empty());
  EXPECT_EQ(squad->Inventory.front(), (InventItem_Class{"Weapon", 6, 1}));
  EXPECT_TRUE(corpses_near(s.h.scene(), {200, 10}, 0.5f).empty());
}

TEST_F(Loot, TheDumpShowsTheOpenPanel) {
  open({corpse({{"Equip", 0, 2}})});
  const auto dump = dump_world(s.engine())["loot_panel"];
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["items"][0], (nlohmann::json{"Equip", 0, 2}));
  EXPECT_EQ(dump["buttons"].size(), 1u);
}

}  // namespace
}  // namespace karvell::testing
