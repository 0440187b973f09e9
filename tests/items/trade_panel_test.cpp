#include <gtest/gtest.h>

#include "ads/ads_script.h"
#include "items/trade_panel.h"
#include "items/trader.h"
#include "items_fixture.h"
#include "platform/format.h"
#include "platform/input.h"
#include "sim/messages.h"
#include "sim/seams.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

// A skirmish goal that hears what the player's squads obtain.
class GoalsMock : public platform::Component, public SkirmishGoals {
 public:
  std::vector<std::tuple<int, std::string, int, int>> finds;
  void item_obtained(int group, const std::string& tag, int id, int count) override { finds.emplace_back(group, tag, id, count); }
  void local_changed_owner(int, int, int) override {}
};

struct Trade : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* squad = nullptr;
  Trader_Scripts* trader = nullptr;
  int player = 0;
  static constexpr int kTraderGroup = 3;

  void SetUp() override {
    squad = s.squad(1, {50, 50});
    squad->PlNameSq = "Alpha";
    player = s.msc().player_group_id();
    ASSERT_NE(player, kTraderGroup);
    platform::GameObject* o = s.h.scene().Create("npc_test", s.loader().m_npc_cnt.get());
    o->tag = std::string(kTagTrader);
    trader = o->AddComponent<Trader_Scripts>();
    trader->Id_Npc = 1;
    trader->dGp_npc = kTraderGroup;
    trader->ArrayItems = {{"Weapon", 3, 1}, {"Equip", 0, 9}, {"Art", 2, 1}, {"Armore", 2, 1}};
    s.loader().TimScale = 2;
    s.engine().time.timeScale = 2;
  }
  void relation(int r) { s.group(kTraderGroup).Relative[static_cast<size_t>(player)] = r; }
  Tradeanel_Scripts* open() {
    Tradeanel_Scripts* p = open_trade_panel(*squad, trader->gameObject(), "portraits/x");
    s.h.step_seconds(0.3);
    return p;
  }
  static Trade_Item_Scripts* find(const std::vector<Trade_Item_Scripts*>& side, const std::string& tag, int id) {
    for (Trade_Item_Scripts* b : side)
      if (b->TagItem == tag && b->Id == id) return b;
    return nullptr;
  }
  std::vector<std::string> panel_messages() {
    std::vector<std::string> out;
    for (platform::GameObject* o : s.h.scene().objects())
      if (!o->destroyed() && o->name == "PanelMessage") out.push_back(o->GetComponent<Message_Scripts>()->t_message->text);
    return out;
  }
  std::string caps(const std::string& t) { return platform::upper(t, "ru"); }
  std::string ev(int n) { return s.loader().event_text(n); }
  int& money() { return s.msc().player_group()->money; }
};

TEST(TradeDiscount, GrowsWithTheTradersRelationInBands) {
  const std::vector<std::pair<int, int>> cases{{-5, 0}, {0, 0},    {1, 3},    {100, 3},  {101, 5}, {200, 5},
                                               {201, 7}, {350, 7}, {351, 12}, {500, 12}, {501, 15}, {9000, 15}};
  for (auto [relation, discount] : cases) EXPECT_EQ(trader_discount(4, 0, relation), discount) << relation;
  EXPECT_EQ(trader_discount(kNone, 0, 800), 0) << "a trader without group";
  EXPECT_EQ(trader_discount(0, 0, 800), 0) << "a trader of the player's own group";
}

TEST_F(Trade, OpeningShowsTheTraderTheDiscountAndBothSidesAndPausesTheGame) {
  relation(101);
  squad->Inventory = {{"Equip", 3, 2}};
  Tradeanel_Scripts* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  EXPECT_EQ(p->RealtTraderTogp, 5);
  EXPECT_EQ(p->t_name_trader->text, caps(s.items().array_all_npc[1].Name + "\n" + ev(303) + " " + s.group(kTraderGroup).Name_Groups +
                                         "\n" + ev(179) + " 5% "));
  EXPECT_EQ(p->t_name_my->text, caps("Alpha\n<size=7>" + s.msc().player_group()->Name_Groups + "</size>"));
  EXPECT_EQ(p->t_money->text, "<color=silver>" + platform::money(money()) + "</color> RUB");
  ASSERT_EQ(p->my_buttons().size(), 1u);
  EXPECT_EQ(p->my_buttons()[0]->t_count->text, "2");
  ASSERT_EQ(p->trader_buttons().size(), 4u);
  EXPECT_EQ(p->trader_buttons()[0]->t_count->text, "---");

  relation(-50);
  trader->dGp_npc = kNone;
  p->Press_Close(false);
  p = open();
  EXPECT_EQ(p->t_name_trader->text, caps(s.items().array_all_npc[1].Name + "\n" + ev(302) + "\n" + ev(180)));
}

TEST_F(Trade, PricesFollowTheDiscountTheSalePerkAndTheArtifactPerk) {
  Items& items = s.items();
  items.all_weapon[3].Price = 999;
  items.all_equip[0].Price = 999;
  items.all_artifact[2].Price = 1000;
  relation(250);  // 7 %
  squad->Inventory = {{"Equip", 0, 3}, {"Art", 2, 1}};
  s.msc().up_art_price = 15;
  Tradeanel_Scripts* p = open();

  p->Press_To_buy(*find(p->trader_buttons(), "Weapon", 3));
  EXPECT_EQ(p->now_price, 930) << "999 - floor(999 * 7 / 100)";
  EXPECT_EQ(p->t_sb_price->text, ev(17) + " 930<color=#FFCB70> RUB</color>");
  EXPECT_TRUE(p->btn_buy->gameObject().activeSelf());
  EXPECT_FALSE(p->btn_sell->gameObject().activeSelf());
  p->Press_To_buy(*find(p->trader_buttons(), "Art", 2));
  EXPECT_EQ(p->now_price, 1000) << "artifacts are bought at the full price";

  p->Press_To_buy(*find(p->my_buttons(), "Equip", 0));
  EXPECT_EQ(p->now_price, 499) << "half the price without the perk";
  EXPECT_FALSE(p->btn_buy->gameObject().activeSelf());
  p->Press_To_buy(*find(p->my_buttons(), "Art", 2));
  EXPECT_EQ(p->now_price, 1150);

  p->Press_Close(false);
  s.msc().up_sale_percent = 60;
  p = open();
  EXPECT_EQ(p->PercentPriceBuy, 100) << "60 + 50 is capped at the whole price";
  p->Press_To_buy(*find(p->my_buttons(), "Equip", 0));
  EXPECT_EQ(p->now_price, 999);
}

TEST_F(Trade, APurchaseIsLimitedTo25AndPaysWhatItCostsASaleWhatIsHeld) {
  GoalsMock* goals = s.h.scene().Create("goal")->AddComponent<GoalsMock>();
  s.loader().OperationPanel = &goals->gameObject();
  relation(0);
  const int price = s.items().all_equip[0].Price;
  squad->Inventory = {{"Equip", 0, 3}};
  Tradeanel_Scripts* p = open();
  p->Press_To_buy(*find(p->trader_buttons(), "Equip", 0));
  p->press_plus(100);
  EXPECT_EQ(p->count_buy, 25) << "whatever the stock entry says";
  EXPECT_EQ(p->t_current_count_buy->text, "25");
  p->press_plus(-100);
  EXPECT_EQ(p->count_buy, 1);
  p->press_plus(3);
  money() = 4 * price;
  p->Press_Buy();
  EXPECT_EQ(money(), 0) << "exactly enough";
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", 0, 7}}));
  EXPECT_FALSE(p->PanelSellBuy->activeSelf());
  EXPECT_EQ(goals->finds, (std::vector<std::tuple<int, std::string, int, int>>{{player, "Equip", 0, 4}}));

  p->Press_To_buy(*find(p->trader_buttons(), "Equip", 0));
  p->Press_Buy();
  EXPECT_EQ(panel_messages().back(), caps(ev(32)));
  EXPECT_EQ(squad->Inventory, (Inv{{"Equip", 0, 7}}));
  EXPECT_EQ(money(), 0);

  p->Press_To_buy(*find(p->my_buttons(), "Equip", 0));
  p->press_plus(100);
  EXPECT_EQ(p->count_buy, 7) << "selling is limited to the held count";
  p->Press_Sale();
  EXPECT_TRUE(squad->Inventory.empty());
  EXPECT_EQ(money(), 7 * (price * 50 / 100));
  EXPECT_EQ(trader->ArrayItems[1], (InventItem_Class{"Equip", 0, 9})) << "the stock never changes";
  EXPECT_EQ(goals->finds.size(), 1u) << "a sale is no find";
}

TEST_F(Trade, ItemsAboveTheGroupLevelAreDimmedWithTheLevelNoticeOrHidden) {
  Items& items = s.items();
  items.all_weapon[3].LvlWeapon = 9;
  s.msc().player_group()->LevelGroup = 2;
  s.loader().hide_unvl = 0;
  Tradeanel_Scripts* p = open();
  Trade_Item_Scripts* locked = find(p->trader_buttons(), "Weapon", 3);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->block);
  EXPECT_EQ(locked->Icn->color.a, 0.5f);
  p->Press_To_buy(*locked);
  EXPECT_TRUE(p->Panel_ValidInfoText->activeSelf());
  EXPECT_EQ(p->t_valid_info->text, caps(ev(282) + " 9"));
  EXPECT_FALSE(p->btn_buy->gameObject().activeSelf());
  const int before = money();
  p->Press_Buy();
  EXPECT_EQ(money(), before);
  EXPECT_TRUE(squad->Inventory.empty());

  p->Press_Show_hidden();
  EXPECT_EQ(s.loader().hide_unvl, 1);
  EXPECT_TRUE(p->tgl_Show_hidden->isOn());
  EXPECT_EQ(find(p->trader_buttons(), "Weapon", 3), nullptr);
  EXPECT_EQ(platform::ui::rect(&find(p->trader_buttons(), "Equip", 0)->gameObject())->anchoredPosition, (platform::Vec2{5, -5}))
      << "a hidden item takes no place";
  p->Press_Close(false);
  p = open();
  EXPECT_TRUE(p->hide_closed) << "kept for the sector visit";
}

TEST_F(Trade, TheAdvertisementButtonComesWhenOneHasLoadedAndPays10000) {
  s.h.step_seconds(2.5);  // the stand-in network starts and loads on real time
  ASSERT_TRUE(Ads_Script::Instance && Ads_Script::Instance->IsInitial);
  Tradeanel_Scripts* p = open();
  EXPECT_TRUE(p->check_ads);
  EXPECT_FALSE(p->btn_watchad_5k->gameObject().activeSelf()) << "the first look comes after 3 s";
  s.h.step_seconds(3);
  ASSERT_TRUE(p->btn_watchad_5k->gameObject().activeSelf());
  EXPECT_FALSE(p->check_ads);
  EXPECT_EQ(p->t_label_watch_ad->text, caps(ev(78)));
  const int before = money();
  p->press_watch_ad_5k();
  EXPECT_FALSE(p->btn_watchad_5k->gameObject().activeSelf());
  EXPECT_TRUE(Ads_Script::Instance->showing());
  s.h.step_seconds(16);
  EXPECT_EQ(money(), before + 10000);
  EXPECT_EQ(p->t_money->text, "<color=silver>" + platform::money(before + 10000) + "</color> RUB");
  EXPECT_EQ(s.engine().time.timeScale, 0) << "still trading";
}

TEST_F(Trade, TheSquadListKeepsItsHeightOverReloadsAndTheBackKeyClosesLast) {
  InterfaceMock& hud = s.listen_to_interface();
  Squade_Scripts* selected = nullptr;
  hud.on_select_squad = [&](Squade_Scripts& q) { selected = &q; };
  squad->Inventory = {{"Equip", 0, 1}};
  Tradeanel_Scripts* p = open();
  const float height = platform::ui::rect(p->MyInvRc.get())->sizeDelta.y;
  p->LoadMyInvent();
  p->LoadMyInvent();
  EXPECT_EQ(platform::ui::rect(p->MyInvRc.get())->sizeDelta.y, height);

  platform::Ref<Tradeanel_Scripts> ref = p;
  p->ShowInfoItem(*p->my_buttons()[0], 100, 100);
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(p->Panel_InfoItem->activeSelf());
  s.engine().input().press_key(platform::Key::Escape);
  s.h.step_frames(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(selected, squad);
  EXPECT_EQ(s.engine().time.timeScale, 2);
}

}  // namespace
}  // namespace karvell::testing
