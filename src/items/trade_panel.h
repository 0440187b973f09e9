// The trade panel: the squad's items on one side, a trader's unlimited stock on the other; a
// double click opens a deal for a quantity. Purchases get a discount by the trader's group's
// relation to the player; sales pay a share of the price that the sale perk raises, artifacts
// their price plus the artifact perk. A rewarded advertisement pays money. It pauses the game.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace karvell {

class Squade_Scripts;
class Trade_Item_Scripts;
class Trader_Scripts;

inline constexpr int kTradeMaxPurchase = 25;
inline constexpr int kTradeAdReward = 10000;

class Tradeanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> SquadeInformer, TraderInformer;
  int PercentPriceBuy = 50;
  int RealtTraderTogp = 0;  // discount in percent
  int actor_group_level = 0;
  bool hide_closed = false;
  platform::Ref<Trade_Item_Scripts> NowItemTrade;
  int now_price = 0;
  int count_buy = 1;
  int count_buy_max = 1;
  std::string NameItemButSell;
  float HSFX = 0;  // screen width / 2, in pixels
  bool check_ads = false;
  float time_to_ad_check = 3;
  int offset = 5;
  int LineSize = 8;
  platform::Vec2 size_cells{30, 30};
  std::vector<platform::Ref<platform::GameObject>> ArrayObjInst, ArrayObjInstTrader;

  platform::Ref<platform::GameObject> Pref_my_item, Pref_trad_item;  // inactive; their places are the origins
  platform::Ref<platform::GameObject> MyInvRc, TrInvRc;
  platform::Ref<platform::ScrollRect> trader_scroll;
  platform::Ref<platform::GameObject> Panel_InfoItem;
  platform::Ref<platform::Text> t_info_name_item, t_info_descr;
  platform::Ref<platform::GameObject> PanelSellBuy;
  platform::Ref<platform::Image> IcCurItem;
  platform::Ref<platform::Text> t_sb_name, t_sb_price, t_current_count_buy;
  platform::Ref<platform::Button> btn_buy, btn_sell;
  platform::Ref<platform::Text> t_sb_buy, t_sb_sell, t_sb_back;
  platform::Ref<platform::GameObject> Panel_ValidInfoText;
  platform::Ref<platform::Text> t_valid_info;
  platform::Ref<platform::Toggle> tgl_Show_hidden;
  platform::Ref<platform::Text> t_tgl_show_hidden;
  platform::Ref<platform::Button> btn_watchad_5k;
  platform::Ref<platform::Text> t_label_watch_ad;
  platform::Ref<platform::Image> IcTrader, IcMysq;
  platform::Ref<platform::Text> t_name_trader, t_name_my, t_money;

  // Pauses the game and fills both sides; `IcMSq` is the squad's picture.
  void r_Srtart(const std::string& IcMSq);
  void Press_To_buy(Trade_Item_Scripts& Item);
  void press_plus(int dig);
  void Press_Buy();
  void Press_Sale();
  void AddedItemToMe(int Id, const std::string& Tag);
  void DeleteItemFromMe(int Id, const std::string& Tag);
  void Press_Show_hidden();
  void press_watch_ad_5k();
  void claim_5k_reward();
  void check_ad();
  void LoadMyInvent();
  void Load_Trader_Invent();
  void updMoney();
  // Positions in window pixels.
  void ShowInfoItem(const Trade_Item_Scripts& Item, float PosX, float PosY);
  void HideInfoItem();
  void hide_deal();
  void Press_Close(bool afteropen);
  // The back key: the information box if it is shown, else the panel (the squad's bar comes back).
  void back_key();

  Squade_Scripts* squad() const;
  Trader_Scripts* trader() const;
  // The shown buttons of one side, in layout order.
  std::vector<Trade_Item_Scripts*> my_buttons() const;
  std::vector<Trade_Item_Scripts*> trader_buttons() const;

  void Update() override;

 private:
  void squad_gone();
  void show_prices();
  bool closed_ = false;
};

class Trade_Item_Scripts : public platform::Component, public platform::PointerTraits {
 public:
  platform::Ref<Tradeanel_Scripts> MainPanel;
  platform::Ref<platform::Image> Icn;
  platform::Ref<platform::Text> t_count;
  int Id = 0;
  std::string TagItem;
  int CountItems = 0;
  int NumInInvent = 0;
  double lastClick = -1000;  // real time
  float interval = 0.4f;
  int Bstat = 0;  // 1 on the trader's side (a purchase), 0 on the squad's (a sale)
  bool block = false;  // above the player's level: it cannot be bought

  bool wants_pointer() const override { return true; }
  bool takes_drags() const override { return false; }
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void OnPointerClick(const platform::PointerEvent& e) override;
};

// The discount of a trader of group `trader_group` (999: none) whose relation to the player's
// group is `relation`: 0, 3, 5, 7, 12 or 15 percent; none for the player's own group.
int trader_discount(int trader_group, int player_group, int relation);

// The interaction panel's trader entry: a new trade panel between `squad` and `trader`.
Tradeanel_Scripts* open_trade_panel(Squade_Scripts& squad, platform::GameObject& trader, const std::string& squad_icon);

void register_trade_panel_template();

}  // namespace karvell
