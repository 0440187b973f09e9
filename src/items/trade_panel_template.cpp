// The trade panel's widgets: the squad (left) and the trader (right), each with its picture,
// name and item grid; the money, the advertisement button, the hide toggle and the close button
// along the bottom; the deal box over everything when a deal is open.
#include "items/item_info_box.h"
#include "items/item_view.h"
#include "items/trade_panel.h"
#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "world/content_store.h"

namespace karvell {

namespace {

using namespace platform;

using panel_kit::kAmber;
using panel_kit::kText;

// The width must hold both sides: 14 margin + 372 + 12 gap + 372 + 14 margin = 784. When one of
// these changes, the others have to follow, or the trader's side no longer fits the frame.
constexpr Vec2 kBoxSize{784, 428};
constexpr float kSideW = 372, kSideGap = 12, kMargin = 14;
constexpr float kHeaderH = 56, kFooterH = 46;
constexpr Vec2 kGridOrigin{5, -5};
constexpr Vec2 kDealSize{420, 236};

Image* framed(GameObject* parent, const std::string& name, const std::string& frame, Vec2 at, Vec2 size) {
  Image* img = ui::make_image(parent, name, frame);
  img->type = Image::Type::Sliced;
  img->slice_border = 4;
  ui::rect(&img->gameObject())->anchor_at({0, 1}, at, size);
  return img;
}

// The picture ignores presses so that they reach the frame behind it, which in an item cell
// carries the Button.
Image* icon_in(GameObject* parent, const std::string& name, float inset) {
  Image* icon = ui::make_image(parent, name);
  ui::rect(&icon->gameObject())->stretch(inset, inset, inset, inset);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  return icon;
}

// Builds one cell for either grid; Bstat is 0 for the squad's and 1 for the trader's. With no
// parent the cell goes on the canvas. The Button and Trade_Item_Scripts sit on the frame itself,
// and the icon and the count are its children.
GameObject* make_item(Scene& scene, GameObject* parent, const char* name, int bstat) {
  GameObject* host = parent ? parent : scene.engine().ui().canvas();
  Image* frame = ui::make_image(host, name, "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->slice_border = 4;
  GameObject* o = &frame->gameObject();
  auto* rt = ui::rect(o);
  // Anchors and pivot share the top left corner, so anchoredPosition places the cell's own top
  // left relative to its parent's. side() relies on this when it applies kGridOrigin: 5 units in
  // and 5 down.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->sizeDelta = {30, 30};
  o->AddComponent<Button>();
  auto* item = o->AddComponent<Trade_Item_Scripts>();
  item->Bstat = bstat;
  item->Icn = icon_in(o, "Icn", 2);
  Text* count = ui::make_text(o, "t_count", "", 8);
  ui::rect(&count->gameObject())->stretch(1, 0, 2, 0);
  count->alignment = HAlign::Right;
  count->verticalAlignment = VAlign::Bottom;
  count->color = kText;
  count->bold = true;
  item->t_count = count;
  return o;
}

// Both wrappers have the signature that Scene::RegisterTemplate and the item parameter of side()
// take, so one builder serves the panel's own cells and those made by template name.
GameObject* make_my_item(Scene& scene, GameObject* parent) { return make_item(scene, parent, "Trade_Item_My", 0); }
GameObject* make_trader_item(Scene& scene, GameObject* parent) { return make_item(scene, parent, "Trade_Item_Trader", 1); }

// One side: picture, name, grid.
GameObject* side(Scene& scene, GameObject* box, const std::string& name, float x, Ref<Image>& picture, Ref<Text>& label,
                 Ref<GameObject>& content, Ref<GameObject>& first, Ref<ScrollRect>* scroll, GameObject* (*item)(Scene&, GameObject*)) {
  Image* frame = framed(box, name + "_picture", "ui/slot", {x, -10}, {44, 44});
  picture = icon_in(&frame->gameObject(), name + "_icon", 3);
  Text* t = ui::make_text(box, name + "_name", "", 9);
  ui::rect(&t->gameObject())->anchor_at({0, 1}, {x + 52, -8}, {kSideW - 52, 48});
  t->verticalAlignment = VAlign::Middle;
  t->color = kAmber;
  t->bold = true;
  label = t;
  // The grid starts 62 units below the top and is 428 - 56 - 6 - 46 = 320 high, so it ends at 382
  // and leaves the 46 of kFooterH for the row of buttons.
  Image* grid_frame = framed(box, name + "_grid", "ui/panel_plain", {x, -kHeaderH - 6}, {kSideW, kBoxSize.y - kHeaderH - 6 - kFooterH});
  grid_frame->color = {0.05f, 0.06f, 0.05f, 0.6f};
  ScrollRect* list = ui::make_scroll_view(&grid_frame->gameObject(), "Scroll", /*list=*/false);
  ui::rect(&list->gameObject())->stretch(2, 2, 2, 2);
  list->horizontal = false;
  content = list->content.get();
  // This cell lives in the list's content but is switched off below: it is handed out through
  // first, as Pref_my_item or Pref_trad_item, and must not show as an item itself.
  GameObject* cell = item(scene, list->content.get());
  ui::rect(cell)->anchoredPosition = kGridOrigin;
  cell->SetActive(false);
  first = cell;
  if (scroll) *scroll = list;
  return &grid_frame->gameObject();
}

// The cover hangs on root and not on the trade box, so it stretches over the whole backdrop and
// dims the trade box too. The widgets are built once and stored in the panel's fields, and the
// finished box starts hidden.
void make_deal_box(Tradeanel_Scripts& panel, GameObject* root, Engine& engine) {
  Image* cover = ui::make_image(root, "PanelSellBuy", "", panel_kit::kShade);
  GameObject* deal = &cover->gameObject();
  ui::rect(deal)->stretch();
  Image* box_img = ui::make_image(deal, "Box", "ui/panel");
  box_img->type = Image::Type::Sliced;
  GameObject* box = &box_img->gameObject();
  ui::rect(box)->anchor_at({0.5f, 0.5f}, {0, 0}, kDealSize);
  panel.PanelSellBuy = deal;

  Image* icon = ui::make_image(box, "IcCurItem");
  ui::rect(&icon->gameObject())->anchor_at({0.5f, 1}, {0, -16}, {32, 32});
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  panel.IcCurItem = icon;
  Text* name = ui::make_text(box, "t_sb_name", "", 11);
  ui::rect(&name->gameObject())->anchor_at({0.5f, 1}, {0, -86}, {kDealSize.x - 30, 18});
  name->alignment = HAlign::Center;
  name->color = kAmber;
  name->bold = true;
  panel.t_sb_name = name;
  Text* price = ui::make_text(box, "t_sb_price", "", 11);
  ui::rect(&price->gameObject())->anchor_at({0.5f, 1}, {0, -106}, {kDealSize.x - 30, 18});
  price->alignment = HAlign::Center;
  price->color = kText;
  panel.t_sb_price = price;

  std::vector<int> steps;
  // The steps come from the content once it is ready. Without it, or with an empty list there, the
  // six built-in steps are used, so the row still has its buttons.
  if (ContentStore& store = engine.service<ContentStore>(); store.ready()) steps = store.content().interface.trade_quantity_steps;
  if (steps.empty()) steps = {-10, -5, -1, 1, 5, 10};
  const float step_w = 44, count_w = 60;
  // Six steps give 6 * 48 + 60 = 348, so x starts at -174. After three steps x is -30, which
  // centres the 60 wide count on 0, and the last button ends at 174.
  const float row_w = static_cast<float>(steps.size()) * (step_w + 4) + count_w;
  float x = -row_w / 2;
  // The listeners run long after this function has returned, so they hold a Ref and test it before
  // the call.
  Ref<Tradeanel_Scripts> ref = &panel;
  bool count_placed = false;
  for (int step : steps) {
    // The count goes in just before the first positive step, so the list has to run from negative
    // to positive for it to stand between the two groups. count_placed keeps later positive steps
    // from making another.
    if (step > 0 && !count_placed) {
      Text* count = ui::make_text(box, "t_current_count_buy", "1", 14);
      ui::rect(&count->gameObject())->anchor_at({0.5f, 1}, {x + count_w / 2, -140}, {count_w, 28});
      count->alignment = HAlign::Center;
      count->verticalAlignment = VAlign::Middle;
      count->color = kText;
      count->bold = true;
      panel.t_current_count_buy = count;
      x += count_w + 4;
      count_placed = true;
    }
    Ref<Text> label;
    const std::string text = (step > 0 ? "+" : "") + std::to_string(step);
    panel_kit::labelled_button(box, "btn_step_" + std::string(step > 0 ? "p" : "m") + std::to_string(std::abs(step)),
                               {0.5f, 1}, {x + step_w / 2, -140}, {step_w, 28}, label)
        ->onClick.AddListener([ref, step] {
          if (ref) ref->press_plus(step);
        });
    label->text = text;
    x += step_w + 4;
  }

  Ref<Text> buy_label, sell_label, back_label;
  // Buy and sell occupy the same rectangle, so only one of them should be active at a time.
  Button* buy = panel_kit::labelled_button(box, "btn_buy", {0, 0}, {20, 16}, {170, 30}, buy_label, true);
  buy->onClick.AddListener([ref] {
    if (ref) ref->Press_Buy();
  });
  panel.btn_buy = buy;
  panel.t_sb_buy = buy_label;
  Button* sell = panel_kit::labelled_button(box, "btn_sell", {0, 0}, {20, 16}, {170, 30}, sell_label, true);
  sell->onClick.AddListener([ref] {
    if (ref) ref->Press_Sale();
  });
  panel.btn_sell = sell;
  panel.t_sb_sell = sell_label;
  panel_kit::labelled_button(box, "btn_back", {1, 0}, {-20, 16}, {170, 30}, back_label)->onClick.AddListener([ref] {
    if (ref) ref->hide_deal();
  });
  panel.t_sb_back = back_label;
  // The notice takes the place of the buy and sell buttons: it runs from 20 to 220, while the back
  // button begins at 420 - 20 - 170 = 230.
  GameObject* notice = ui::create(box, "Panel_ValidInfoText");
  ui::rect(notice)->anchor_at({0, 0}, {20, 12}, {200, 38});
  Text* valid = ui::make_text(notice, "t_valid_info", "", 9);
  ui::rect(&valid->gameObject())->stretch();
  valid->verticalAlignment = VAlign::Middle;
  valid->color = Color::rgb(0xFF8A5C);
  panel.t_valid_info = valid;
  panel.Panel_ValidInfoText = notice;
  notice->SetActive(false);
  deal->SetActive(false);
}

GameObject* make_trade_panel(Scene& scene, GameObject* parent) {
  Engine& engine = scene.engine();
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "Tradeanel", kBoxSize);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  // The script is added before the widgets because the calls below write them straight into its
  // fields.
  auto* panel = root->AddComponent<Tradeanel_Scripts>();
  Ref<Tradeanel_Scripts> ref = panel;

  side(scene, box, "my", kMargin, panel->IcMysq, panel->t_name_my, panel->MyInvRc, panel->Pref_my_item, nullptr, make_my_item);
  side(scene, box, "trader", kMargin + kSideW + kSideGap, panel->IcTrader, panel->t_name_trader, panel->TrInvRc,
       panel->Pref_trad_item, &panel->trader_scroll, make_trader_item);

  Image* coin = ui::make_image(box, "ic_money", "hud/money");
  ui::rect(&coin->gameObject())->anchor_at({0, 0}, {kMargin, 14}, {18, 18});
  coin->preserveAspect = true;
  coin->raycastTarget = false;
  Text* money = ui::make_text(box, "t_money", "", 12);
  ui::rect(&money->gameObject())->anchor_at({0, 0}, {kMargin + 24, 12}, {170, 22});
  money->verticalAlignment = VAlign::Middle;
  money->color = kText;
  money->bold = true;
  panel->t_money = money;
  Ref<Text> ad_label, close_label;
  Button* ad = panel_kit::labelled_button(box, "btn_watchad_5k", {0, 0}, {kMargin + 176, 10}, {140, 28}, ad_label);
  ad_label->fontSize = 9;
  ad->onClick.AddListener([ref] {
    if (ref) ref->press_watch_ad_5k();
  });
  panel->btn_watchad_5k = ad;
  panel->t_label_watch_ad = ad_label;
  ad->gameObject().SetActive(false);
  panel_kit::labelled_button(box, "btn_close", {0.5f, 0}, {20, 10}, {150, 28}, close_label)
      ->onClick.AddListener([ref] {
        if (ref) ref->Press_Close(true);
      });
  close_label->text = caps(engine, MainScript::event_text(123));
  Toggle* hide = ui::make_toggle(box, "tgl_Show_hidden", "", false);
  ui::rect(&hide->gameObject())->anchor_at({1, 0}, {-kMargin, 14}, {190, 20});
  // The plain toggle's dark box vanishes on this panel's dark footer: the drawn box and tick show.
  if (auto* back = hide->gameObject().FindChild("Background")->GetComponent<Image>()) {
    back->sprite = "ui/toggle_off";
    back->color = {1, 1, 1, 1};
    back->preserveAspect = true;
    if (auto* tick = back->gameObject().FindChild("Checkmark")->GetComponent<Image>()) {
      tick->sprite = "ui/toggle_on";
      tick->color = {1, 1, 1, 1};
      ui::rect(&tick->gameObject())->stretch(0, 0, 0, 0);
    }
  }
  // The new value is dropped: Press_Show_hidden takes no argument, and the panel can read the
  // toggle through tgl_Show_hidden.
  hide->onValueChanged.AddListener([ref](bool) {
    if (ref) ref->Press_Show_hidden();
  });
  if (auto* label = hide->gameObject().FindChild("Label")->GetComponent<Text>()) {
    label->fontSize = 9;
    label->color = kText;
    label->verticalAlignment = VAlign::Middle;
    panel->t_tgl_show_hidden = label;
  }
  panel->tgl_Show_hidden = hide;

  // The order of these calls sets the order of creation under root: the deal box comes after the
  // trade box it has to cover, and the item info box after both.
  make_deal_box(*panel, root, engine);

  const ItemInfoBox info = make_item_info_box(root);
  panel->Panel_InfoItem = info.box;
  panel->t_info_name_item = info.name;
  panel->t_info_descr = info.descr;

  panel_kit::add_open_animation(root);
  panel_kit::on_back_key(root, [ref] {
    if (ref) ref->back_key();
  });
  return root;
}

}  // namespace

// Has to run before a scene asks for one of these names. The two cell templates are the same
// builders that side() calls directly.
void register_trade_panel_template() {
  Scene::RegisterTemplate("Tradeanel", make_trade_panel);
  Scene::RegisterTemplate("Trade_Item_My", make_my_item);
  Scene::RegisterTemplate("Trade_Item_Trader", make_trader_item);
}

}  // namespace karvell
