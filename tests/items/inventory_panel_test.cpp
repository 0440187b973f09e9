/*
 * Checks the squad's inventory panel from layout to effects on the warriors. Items are laid out as
 * buttons on a grid, and a double click equips, wears or uses one for the selected warrior or the
 * squad, changing both the squad's Inventory and the warrior's values. The same panel renames,
 * hires and dismisses warriors. Opening it stops game time, and some actions close it, after which
 * the tests open a new one. Where a test changes Inventory directly while the panel is open, it
 * calls RefreshInvent before clicking, so that the buttons match the data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "hazards/artifact_effect.h"
#include "items/inventory_panel.h"
#include "items_fixture.h"
#include "persistence/savefile_controller.h"
#include "platform/format.h"
#include "platform/input.h"
#include "sim/messages.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;
using platform::Vec2;

struct Inventory : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* squad = nullptr;
  void SetUp() override {
    squad = s.squad(2, {50, 50});
    squad->PlNameSq = "Alpha";
    // Each warrior starts with weapon 0 and armour 0, the bare values that never return to the
    // inventory. The indices are written directly, so the refresh calls must follow to bring the
    // dependent values into line.
    for (Warrior_Scripts* w : squad->living_warriors()) {
      w->Index_Weapon = 0;
      w->Index_Armore = 0;
      w->Refresh_Weapon();
      w->Refresh_Armore();
    }
    s.loader().TimScale = 2;
    s.engine().time.timeScale = 2;
  }
  Inventory_Scripts* open() {
    Inventory_Scripts* p = open_inventory_panel(*squad);
    s.h.step_seconds(0.3);
    return p;
  }
  // Returns null when the item has no button. The tests dereference the result at once, so the
  // item must be in the inventory as last drawn.
  Inventory_Item_Scripts* button(Inventory_Scripts& p, const std::string& tag, int id) {
    for (Inventory_Item_Scripts* b : p.buttons())
      if (b->TagItem == tag && b->Id == id) return b;
    return nullptr;
  }
  // Taps real screen positions, so the click passes through the interface as a player's would. The
  // layout runs first because buttons may have just been rebuilt, and no time is stepped between
  // the taps. A failed assertion here leaves only this helper; the calling test runs on.
  void double_click(platform::GameObject* widget) {
    s.engine().ui().layout();
    auto rect = s.engine().ui().screen_rect(widget);
    ASSERT_TRUE(rect);
    s.h.tap_screen(rect->center());
    s.h.tap_screen(rect->center());
  }
  int equip_of_kind(const std::string& kind) {
    for (const Equip_Class& e : s.items().all_equip)
      if (e.Addtag == kind) return e.Id;
    // The failure is recorded but does not stop the test, so a valid id is still returned.
    ADD_FAILURE() << "no equipment of kind " << kind;
    return 0;
  }
  std::vector<std::string> panel_messages() {
    std::vector<std::string> out;
    for (platform::GameObject* o : s.h.scene().objects())
      if (!o->destroyed() && o->name == "PanelMessage") out.push_back(o->GetComponent<Message_Scripts>()->t_message->text);
    return out;
  }
  std::string caps(const std::string& t) { return platform::upper(t, "ru"); }
  std::string ev(int n) { return s.loader().event_text(n); }
};

// Where each button landed, by inventory position.
std::map<int, std::pair<Vec2, Vec2>> cells(Inventory_Scripts& p) {
  // Each pair holds the position first and the size second. The key is the item's index in the
  // inventory, since the order of drawing differs: armour comes last.
  std::map<int, std::pair<Vec2, Vec2>> out;
  for (Inventory_Item_Scripts* b : p.buttons()) {
    auto* rt = platform::ui::rect(&b->gameObject());
    out[b->NumInInvent] = {rt->anchoredPosition, rt->sizeDelta};
  }
  return out;
}

TEST_F(Inventory, TheGridBreaksLinesByCellsAndPutsArmourOnLinesOfItsOwn) {
  // The expected positions depend on these sizes in the item tables, so a changed table fails here
  // and not in the arithmetic below.
  const Items& items = s.items();
  ASSERT_EQ(items.all_equip[0].Size, 1);
  ASSERT_EQ(items.all_equip[10].Size, 2);
  ASSERT_EQ(items.all_armore[0].Size, 2);
  ASSERT_EQ(items.all_armore[3].Size, 3);
  // Eight one-cell items fill the first line; the two-cell one opens the second at x0.
  squad->Inventory = {{"Equip", 0, 1}, {"Equip", 1, 1}, {"Equip", 2, 1}, {"Equip", 3, 1}, {"Armore", 3, 1},
                      {"Equip", 4, 1}, {"Equip", 5, 1}, {"Equip", 6, 1}, {"Equip", 7, 4}, {"Equip", 10, 1},
                      {"Armore", 4, 1}, {"Armore", 5, 1}, {"Armore", 6, 1}, {"Armore", 7, 1}};
  Inventory_Scripts* p = open();
  ASSERT_NE(p, nullptr);
  auto c = cells(*p);
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].first, (Vec2{5, -5}));
  // Cells are 35 apart: index 8 is the eighth small item, because the armour at index 4 is
  // skipped, so x is 5 + 7 × 35 = 250.
  EXPECT_EQ(c[8].first, (Vec2{5 + 7 * 35, -5}));
  EXPECT_EQ(c[9].first, (Vec2{5, -40})) << "the two-cell item starts the second line";
  // Two cells of 35 less the gap of 5 make a width of 65.
  EXPECT_EQ(c[9].second, (Vec2{65, 30}));
  // Armour: a line of 12 cells holds four pieces of three; 50 x 70 each, 55 apart.
  EXPECT_EQ(c[4].first, (Vec2{5, -75}));
  EXPECT_EQ(c[4].second, (Vec2{50, 70}));
  EXPECT_EQ(c[10].first, (Vec2{60, -75}));
  EXPECT_EQ(c[12].first, (Vec2{170, -75}));
  // Four pieces of three use up the 12 cells at x 5, 60, 115 and 170. The fifth goes 75 lower,
  // from −75 to −150.
  EXPECT_EQ(c[13].first, (Vec2{5, -150})) << "the fifth piece of three opens a new line";
  for (Inventory_Item_Scripts* b : p->buttons())
    if (b->NumInInvent == 8) {
      EXPECT_EQ(b->t_count->text, "4");
    }
  // The scroll area reaches 300 beyond the top of the last line, so it grows with the number of
  // lines.
  EXPECT_EQ(platform::ui::rect(p->InventRc.get())->sizeDelta.y, 150 + 300);

  p->Press_Close_Invent(false);
  squad->Inventory = {{"Armore", 0, 1}};
  p = open();
  c = cells(*p);
  EXPECT_EQ(c[0].first, (Vec2{5, -5})) << "with only armour the armour block starts at the origin";
}

TEST_F(Inventory, EquippingReturnsTheOldPieceUnlessItIsTheBareZero) {
  squad->Inventory = {{"Weapon", 3, 2}, {"Weapon", 4, 1}, {"Armore", 2, 1}};
  Inventory_Scripts* p = open();
  Warrior_Scripts* w = squad->warrior(0);

  p->Press_To_WarWeapon();
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 2}, {"Weapon", 4, 1}, {"Armore", 2, 1}})) << "taking off weapon 0 changes nothing";

  // One of the two units is put on, 2 − 1 = 1, and nothing is added for the bare weapon that comes
  // off.
  double_click(&button(*p, "Weapon", 3)->gameObject());
  EXPECT_EQ(w->Index_Weapon, 3);
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 1}, {"Weapon", 4, 1}, {"Armore", 2, 1}})) << "weapon 0 comes back as nothing";
  EXPECT_EQ(w->Damage_Weapon, s.items().all_weapon[3].Damage);

  // One unit goes out and the worn one comes back, so the count stays at 1 and no second entry
  // appears.
  double_click(&button(*p, "Weapon", 3)->gameObject());
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 1}, {"Weapon", 4, 1}, {"Armore", 2, 1}})) << "a swap for the same weapon";

  // The only unit of weapon 4 is used up and its entry goes, while the old weapon 3 joins its
  // stack: 1 + 1 = 2.
  double_click(&button(*p, "Weapon", 4)->gameObject());
  EXPECT_EQ(w->Index_Weapon, 4);
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 2}, {"Armore", 2, 1}}));

  double_click(&button(*p, "Armore", 2)->gameObject());
  EXPECT_EQ(w->Index_Armore, 2);
  EXPECT_EQ(w->Armore, s.items().all_armore[2].Armore);
  // Taking armour off leaves index 0 and puts the piece back as a new entry at the end.
  p->Press_To_WarArmore();
  EXPECT_EQ(w->Index_Armore, 0);
  EXPECT_EQ(squad->Inventory, (Inv{{"Weapon", 3, 2}, {"Armore", 2, 1}}));
  EXPECT_EQ(squad->warrior(1)->Index_Weapon, 0) << "only the selected warrior";
  const Weapon_Class& W = s.items().all_weapon[4];
  // The first line of the statistics is damage divided by the weapon's speed, rounded down. The
  // division is done in floating point before the rounding.
  EXPECT_EQ(p->t_stat->text.substr(0, p->t_stat->text.find('\n')),
            std::to_string(static_cast<int>(std::floor(static_cast<float>(w->Damage_Weapon) / W.Speed))));
  EXPECT_EQ(p->t_name_weapon->text, caps(ev(4) + " <color=#FFCB70>" + W.Name + "</color>"));
}

TEST_F(Inventory, ArtifactSumsAreShownAndHandedToTheWarriorsAndTheLastOneOutClearsThem) {
  Items& items = s.items();
  // Both artifacts are cleared before single fields are set, so no other effect from the item
  // table can add to the sums or to the exact texts below.
  items.all_artifact[2] = Artifact_Class{};
  items.all_artifact[2].Id = 2;
  items.all_artifact[2].Arm_added_removed = 10;
  items.all_artifact[2].Rad_added_removed = -3;
  items.all_artifact[3] = Artifact_Class{};
  items.all_artifact[3].Id = 3;
  items.all_artifact[3].Arm_added_removed = -15;
  items.all_artifact[3].WeaponDamage_Aded = 4;
  squad->Inventory = {{"Art", 2, 1}, {"Art", 3, 2}};
  Inventory_Scripts* p = open();

  double_click(&button(*p, "Art", 2)->gameObject());
  double_click(&button(*p, "Art", 3)->gameObject());
  // Artifacts fill the places from the left, one unit each, so one of the two units of artifact 3
  // stays behind. The sums are 10 − 15 = −5 for armour, −3 for radiation and +4 for damage.
  EXPECT_EQ(squad->ArtArray, (std::array<int, 3>{2, 3, kNone}));
  EXPECT_EQ(squad->Inventory, (Inv{{"Art", 3, 1}}));
  EXPECT_EQ(p->t_art_stat->text, caps(ev(5) + " <color=#FFCB70>-5</color>%\n"));
  EXPECT_EQ(p->t_art_stat_b->text, caps(ev(69) + " <color=#99FF9C>-3</color>/m\n" + ev(174) + " <color=#99FF9C>+4</color>"));
  EXPECT_EQ(squad->warrior(0)->ef_Arm_added_removed, -5);
  EXPECT_EQ(squad->warrior(1)->ef_WeaponDamage_Aded, 4);
  // The warriors get the armour and damage sums, while the radiation sum is held by a component on
  // the squad itself.
  ASSERT_NE(squad->gameObject().GetComponent<Artifact_EffectSquade_Scripts>(), nullptr);
  EXPECT_EQ(squad->gameObject().GetComponent<Artifact_EffectSquade_Scripts>()->Rad_added_removed, -3);

  // Fills the third place directly and replaces the inventory, so that the next artifact finds no
  // free place and must stay where it is.
  squad->ArtArray[2] = 3;
  squad->Inventory = {{"Art", 4, 1}};
  p->RefreshInvent();
  double_click(&button(*p, "Art", 4)->gameObject());
  EXPECT_EQ(squad->Inventory, (Inv{{"Art", 4, 1}})) << "three places full: ignored";

  p->Press_to_Artifact(0);
  p->Press_to_Artifact(1);
  // Place 1 is already empty, so this second press must return nothing. The final count of 2 for
  // artifact 3 comes from places 1 and 2 alone.
  p->Press_to_Artifact(1);
  // One artifact is still worn, so the text may not be cleared yet.
  EXPECT_NE(p->t_art_stat->text, "");
  p->Press_to_Artifact(2);
  EXPECT_EQ(squad->ArtArray, (std::array<int, 3>{kNone, kNone, kNone}));
  EXPECT_EQ(squad->Inventory, (Inv{{"Art", 4, 1}, {"Art", 2, 1}, {"Art", 3, 2}}));
  EXPECT_EQ(p->t_art_stat->text, "");
  EXPECT_EQ(p->t_art_stat_b->text, "");
  EXPECT_EQ(squad->gameObject().GetComponent<Artifact_EffectSquade_Scripts>(), nullptr);
  EXPECT_EQ(squad->warrior(0)->ef_Arm_added_removed, 0);
}

TEST_F(Inventory, UsingEquipmentTakesOneUnitButADetectorStaysAndClosesThePanel) {
  const int medkit = equip_of_kind("medkit");
  const int detector = equip_of_kind("detector");
  const int pda = equip_of_kind("pda");
  // Any item without a kind will do, and the −1 shows if the table has none.
  int trophy = -1;
  for (const Equip_Class& e : s.items().all_equip)
    if (!e.Addtag) trophy = e.Id;
  ASSERT_GE(trophy, 0);
  squad->warrior(0)->Health = 100;
  squad->Inventory = {{"Equip", medkit, 2}, {"Equip", detector, 1}, {"Equip", pda, 1}, {"Equip", trophy, 3}};
  Inventory_Scripts* p = open();
  platform::Ref<Inventory_Scripts> ref = p;

  double_click(&button(*p, "Equip", trophy)->gameObject());
  EXPECT_EQ(squad->Inventory[3], (InventItem_Class{"Equip", trophy, 3})) << "an item without a use is kept";
  // The item is taken out behind the panel's back, so the buttons have to be rebuilt before the
  // next click.
  squad->Inventory.pop_back();
  p->RefreshInvent();

  double_click(&button(*p, "Equip", medkit)->gameObject());
  // The gain is five times the add_hp of the item, on top of the 100 health set above.
  EXPECT_EQ(squad->warrior(0)->Health, 100 + 5 * s.items().all_equip[static_cast<size_t>(medkit)].add_hp);
  EXPECT_EQ(squad->Inventory[0], (InventItem_Class{"Equip", medkit, 1}));
  s.h.step_seconds(0.3);
  EXPECT_EQ(p->sl_hp->value(), static_cast<float>(squad->warrior(0)->Health)) << "the bars follow while paused";

  // This closes the panel, so p may not be used again until a new one is opened. The item itself
  // is used up, unlike the detector below.
  double_click(&button(*p, "Equip", pda)->gameObject());
  EXPECT_FALSE(ref) << "the PDA closes the panel";
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", medkit, 1}, {"Equip", detector, 1}}));
  EXPECT_EQ(s.engine().time.timeScale, 2);

  p = open();
  ref = p;
  double_click(&button(*p, "Equip", detector)->gameObject());
  EXPECT_FALSE(ref);
  EXPECT_TRUE(squad->FingArt) << "a search started";
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", medkit, 1}, {"Equip", detector, 1}}));
}

TEST_F(Inventory, ASecondClickAfterHalfASecondIsNotADoubleClick) {
  const int medkit = equip_of_kind("medkit");
  squad->Inventory = {{"Equip", medkit, 2}};
  Inventory_Scripts* p = open();
  s.engine().ui().layout();
  // The position is worked out once and used for both taps, so only the time between them differs
  // from a double click.
  const Vec2 at = s.engine().ui().screen_rect(&button(*p, "Equip", medkit)->gameObject())->center();
  s.h.tap_screen(at);
  // Game time stands still while the panel is open, so the interval between clicks has to be
  // measured in unscaled time. In game time both taps would fall together and use a unit.
  s.h.step_seconds(0.5);
  s.h.tap_screen(at);
  EXPECT_EQ(squad->Inventory[0].CountItems, 2);
}

TEST_F(Inventory, HiringChargesRankPriceAndRefusesAtTheLimitBeforeTheMoney) {
  Groups_Scripts& g = *s.msc().player_group();
  g.LevelGroup = 20;
  // The expected price of 6700 is 5500 above this value, so the button shows more than
  // PriceWarrior alone.
  g.ArrayWarrior[2].PriceWarrior = 1200;
  saveclass& rec = s.record();
  Inventory_Scripts* p = open();
  // The squad has warriors in places 0 and 1 only, and choosing an empty place opens the hiring
  // box for that place.
  p->Press_To_Warrior(3);
  ASSERT_TRUE(p->Panel_added_warrior->activeSelf());
  EXPECT_EQ(p->IdWarriorBuys, 3);
  Inventory_WarAdded_Scripts* rank2 = nullptr;
  for (const auto& e : p->hiring_entries)
    if (e->IdRank == 2) rank2 = e.get();
  ASSERT_NE(rank2, nullptr);
  EXPECT_EQ(rank2->Price, 6700);
  EXPECT_EQ(rank2->t_btn_buy_text->text, "6700 RUB");
  EXPECT_EQ(rank2->t_label_rank->text, caps(ev(41)));

  // Both the warrior limit and the lack of money apply here, so the message shows which is tested
  // first. With the count lowered to 2 only the money is left to refuse.
  rec.current_warriors_count = rec.max_warriors_count;
  g.money = 0;
  rank2->Press_buy();
  EXPECT_EQ(panel_messages().back(), caps(ev(57))) << "the limit is tested first";
  rec.current_warriors_count = 2;
  rank2->Press_buy();
  EXPECT_EQ(panel_messages().back(), caps(ev(32)));
  EXPECT_EQ(squad->warrior_count(), 2);

  // Exactly the price is enough and leaves 0. The recruit goes into place 3, the one that was
  // chosen, although place 2 is free too.
  g.money = 6700;
  platform::Ref<Inventory_Scripts> ref = p;
  rank2->Press_buy();
  EXPECT_FALSE(ref) << "a hire closes the panel";
  ASSERT_NE(squad->warrior(3), nullptr);
  EXPECT_EQ(squad->warrior(3)->IdRank, 2);
  EXPECT_EQ(squad->warrior(3)->NameWarrior, rank2->RandomName);
  EXPECT_FALSE(rank2->RandomName.empty());
  EXPECT_EQ(g.money, 0);
  EXPECT_EQ(rec.current_warriors_count, 3);

  // At level 0 each rank that needs a higher level is shown as locked: its name is replaced, the
  // buy button hidden and the cover shown. Place 2 is still empty, so it opens the box again.
  g.LevelGroup = 0;
  p = open();
  p->Press_To_Warrior(2);
  for (const auto& e : p->hiring_entries)
    if (e->NeedgpLvl > 0) {
      EXPECT_EQ(e->t_label_name->text, caps(ev(240)));
      EXPECT_FALSE(e->btn_buy->gameObject().activeSelf());
      EXPECT_TRUE(e->blockImg->activeSelf());
    }
}

TEST_F(Inventory, RenamingTakesWhatIsTypedAndTheCommanderCannotBeDismissed) {
  Inventory_Scripts* p = open();
  p->Press_changeName();
  EXPECT_EQ(p->inp_cnhangename->text(), "Alpha");
  // An empty squad name is accepted and stored as it is. The warrior's name is stored as typed and
  // only shown in capitals.
  p->inp_cnhangename->set_text("");
  p->inp_change_warname->set_text("Rook");
  p->Press_Save_Name();
  EXPECT_EQ(squad->PlNameSq, "");
  EXPECT_EQ(squad->warrior(0)->NameWarrior, "Rook");
  EXPECT_EQ(p->t_warrior_name->text, "ROOK");
  EXPECT_FALSE(p->Panel_editName->activeSelf());

  squad->commander_tag = 1;
  // No warrior has been chosen yet, so this acts on the first one, the commander, and the panel
  // stays open after the refusal.
  p->press_delete_selected_warrior();
  EXPECT_EQ(panel_messages().back(), caps(ev(371)));
  EXPECT_EQ(squad->warrior_count(), 2);

  saveclass& rec = s.record();
  rec.current_warriors_count = 5;
  // Dismissing another warrior closes the panel, so only this reference is tested afterwards. The
  // squad goes from 2 to 1 and the saved total from 5 to 4.
  platform::Ref<Inventory_Scripts> ref = p;
  p->Press_To_Warrior(1);
  p->press_delete_selected_warrior();
  EXPECT_FALSE(ref);
  EXPECT_EQ(squad->warrior_count(), 1);
  EXPECT_EQ(rec.current_warriors_count, 4);
}

TEST_F(Inventory, TheBackKeyClosesTheHiringBoxFirstThenThePanel) {
  InterfaceMock& hud = s.listen_to_interface();
  Squade_Scripts* selected = nullptr;
  // Records which squad the interface is told to select, since closing the panel has to hand the
  // squad back as the selected one.
  hud.on_select_squad = [&](Squade_Scripts& q) { selected = &q; };
  Inventory_Scripts* p = open();
  EXPECT_EQ(s.engine().time.timeScale, 0);
  platform::Ref<Inventory_Scripts> ref = p;
  p->Press_To_Warrior(2);
  // The hiring box takes the first Escape and the panel stays open.
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(p->Panel_added_warrior->activeSelf());
  // The dismiss button acts on the warrior shown again, not on the empty place.
  squad->commander_tag = 1;
  p->press_delete_selected_warrior();
  ASSERT_FALSE(panel_messages().empty());
  EXPECT_EQ(panel_messages().back(), caps(ev(371)));
  // The refusal's message is removed first, so the second Escape meets the panel alone.
  for (platform::GameObject* o : s.h.scene().objects())
    if (o->name == "PanelMessage") s.h.scene().Destroy(o);
  s.h.step_frames(1);
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(selected, squad);
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

}  // namespace
}  // namespace karvell::testing
