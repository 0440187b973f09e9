/*
 * Sells group-wide perk levels: a row shows each perk, and a confirmation takes money or points
 * for the next level. build_rows fills perks from the content, then Start has load_row work out
 * each level from the bonus value held by MainScript, so the level itself is not stored there.
 * press_up puts the chosen perk in NowPerc and opens the question; the two paying methods check
 * the funds, charge, and call uPerc, which writes the next bonus value and redraws the row.
 * Widgets and owner must be set before Start, which pauses the game when there is no owner.
 */
#include "ui/upgrade_panel.h"

#include <algorithm>

#include "kit/panel_kit.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/loader.h"
#include "ui/hud_common.h"
#include "ui/hud_texts.h"
#include "ui/pda_panel.h"
#include "world/content_store.h"

namespace karvell {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kText;

namespace {

// The rows in the order the panel loads them: capturing, sale prices, artifact price, loot
// chance, artifact hunting, assault tactic, defence tactic, mutant hunting.
constexpr int kRowOrder[] = {0, 1, 2, 3, 6, 5, 4, 7};
constexpr Vec2 kOwnBox{470, 380};

// Each perk has two neighbouring event texts, its title and the line below it, so ids step by two:
// perk 3 uses 353 and 354.
int name_line(int idperc) { return 347 + 2 * idperc; }

}  // namespace

// Gives a pointer rather than a value so that load_row reads and uPerc writes through one mapping.
// The ids are also the indices of perks; an id outside 0..7 gives nullptr, which both callers
// test.
int* upgrade_panel_scripts::value_of(MainScript& msc, int idperc) {
  switch (idperc) {
    case 0: return &msc.up_capturing;
    case 1: return &msc.up_sale_percent;
    case 2: return &msc.up_art_price;
    case 3: return &msc.up_loot_chance;
    case 4: return &msc.up_defence_tactic;
    case 5: return &msc.up_attacking;
    case 6: return &msc.up_arhunt;
    case 7: return &msc.up_muthunt;
    default: return nullptr;
  }
}

void upgrade_panel_scripts::Start() {
  // open_upgrade_panel calls Start itself, so the flag keeps a further call from pausing the game
  // a second time.
  if (started_) return;
  started_ = true;
  // On its own the panel holds the game; inside the PDA the PDA does.
  if (!owner) hud::pause(engine());
  LoadResources();
  for (int id : kRowOrder) load_row(perks[static_cast<size_t>(id)]);
}

void upgrade_panel_scripts::LoadResources() {
  MainScript* msc = hud::main_script();
  if (t_points && msc) t_points->text = std::to_string(msc->upPoint) + " <color=#FFCB70>" + hud::event(142) + "</color>";
}

// Brings one row in line with MainScript; it runs for each row at the start and again for the perk
// just raised.
void upgrade_panel_scripts::load_row(upPerk& p) {
  MainScript* msc = hud::main_script();
  if (!msc) return;
  if (const int* value = value_of(*msc, p.idperc)) {
    // The level is the position of the stored value in the bonus list: with 0, 5, 10 a value of 10
    // means level 2. If a bonus occurs twice, the lower level is found.
    auto it = std::find(p.bonus_fo_level.begin(), p.bonus_fo_level.end(), *value);
    if (it != p.bonus_fo_level.end()) p.NowLevel = static_cast<int>(it - p.bonus_fo_level.begin());
  }
  if (p.sl_level) {
    // A perk with MaxLevel 0 would give the slider a range of no width, so the upper end is at
    // least 1.
    p.sl_level->maxValue = static_cast<float>(std::max(1, p.MaxLevel));
    p.sl_level->SetValueWithoutNotify(static_cast<float>(p.NowLevel));
    p.sl_level->gameObject().SetActive(true);
  }
  // Levels count from 0 in the code and from 1 on screen: NowLevel 2 is shown as 3.
  if (p.t_label)
    p.t_label->text = "<size=9><color=white>" + hud::event(name_line(p.idperc)) + "</color></size> (" + hud::event(134) + " " +
                      std::to_string(p.NowLevel + 1) + ")\n" + hud::event(name_line(p.idperc) + 1);
  // MaxLevel is the highest level index, not the number of levels. Once it is reached the button
  // stops responding, which keeps press_up from offering a level beyond the end.
  const bool more = p.NowLevel < p.MaxLevel;
  if (p.t_button) p.t_button->text = hud::caps_event(engine(), more ? 98 : 99);
  if (p.btn) p.btn->interactable = more;
}

void upgrade_panel_scripts::press_up(int idperc) {
  if (idperc < 0 || idperc >= static_cast<int>(perks.size())) return;
  hud::click();
  // The pointer stays good while the panel lives, because perks is a fixed array whose elements do
  // not move. Both paying methods act on it, so it has to be set before the question is shown.
  NowPerc = &perks[static_cast<size_t>(idperc)];
  const std::string row = NowPerc->t_label ? NowPerc->t_label->text : std::string();
  if (t_up_title) t_up_title->text = hud::caps(engine(), hud::event(98) + " " + row);
  if (t_price_money) t_price_money->text = std::to_string(NowPerc->price_money) + " RUB";
  if (t_price_point) t_price_point->text = std::to_string(NowPerc->price_point) + " " + hud::event(142);
  if (Panel_up) Panel_up->SetActive(true);
}

void upgrade_panel_scripts::press_up_money() {
  MainScript* msc = hud::main_script();
  if (!msc || !NowPerc) return;
  hud::click();
  // Funds equal to the price are enough: with a price of 500, 500 buys and 499 is refused.
  if (hud::player_money() < NowPerc->price_money) {
    msc->show_panel_message(hud::event(9), hud::event(32));
  } else {
    // The charge comes before uPerc because the price is read through NowPerc, which uPerc sets to
    // null.
    msc->AddMoney(-NowPerc->price_money, msc->player_group_id());
    if (owner) owner->UpdateMoney();
    uPerc();
  }
  if (Panel_up) Panel_up->SetActive(false);
}

void upgrade_panel_scripts::press_up_point() {
  MainScript* msc = hud::main_script();
  if (!msc || !NowPerc) return;
  hud::click();
  if (msc->upPoint < NowPerc->price_point) {
    msc->show_panel_message(hud::event(9), hud::event(33));
  } else {
    // Points are taken off first for two reasons: uPerc clears NowPerc, and it also redraws the
    // points total, which must already show the lower number.
    msc->upPoint -= NowPerc->price_point;
    uPerc();
  }
  if (Panel_up) Panel_up->SetActive(false);
}

// Applies a purchase that has already been paid for, so the callers must check and charge before
// they call it.
void upgrade_panel_scripts::uPerc() {
  MainScript* msc = hud::main_script();
  if (!msc || !NowPerc) return;
  upPerk& p = *NowPerc;
  // The level a stored value matches no entry for continues from the editor's level.
  if (p.NowLevel < p.MaxLevel && p.NowLevel + 1 < static_cast<int>(p.bonus_fo_level.size())) {
    // MaxLevel and the bonus list come from separate content fields, so both bound the step and
    // the index stays inside the list. With bonuses 0, 5, 10, going from level 1 to 2 stores 10,
    // which load_row then finds at position 2 again.
    p.NowLevel += 1;
    if (int* value = value_of(*msc, p.idperc)) *value = p.bonus_fo_level[static_cast<size_t>(p.NowLevel)];
  }
  load_row(p);
  LoadResources();
  // With no perk chosen, another press on a paying button returns at once instead of charging
  // again.
  NowPerc = nullptr;
}

void upgrade_panel_scripts::press_cancel_up() {
  hud::click();
  // Forgetting the perk makes the paying methods do nothing until press_up chooses one again.
  NowPerc = nullptr;
  if (Panel_up) Panel_up->SetActive(false);
}

void upgrade_panel_scripts::Press_closePanl() {
  hud::click();
  // Undoes the pause from Start. Only the panel on its own gets a button and back key for this
  // method; inside the PDA the pause is not the panel's to lift.
  hud::resume(engine());
  // On its own the panel sits inside a modal frame, so the frame's root has to go; destroying just
  // this object would leave an empty frame on screen.
  scene().Destroy(own_root ? own_root.get() : &gameObject());
}

namespace {

void build_rows(Engine& engine, GameObject* list, upgrade_panel_scripts& up, float width) {
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready())
    for (const PerkDef& def : store.content().perks) {
      // The id comes from the content and indexes the array of eight, so an entry outside 0..7 is
      // passed over.
      if (def.idperc < 0 || def.idperc >= static_cast<int>(up.perks.size())) continue;
      auto& p = up.perks[static_cast<size_t>(def.idperc)];
      p.idperc = def.idperc;
      p.MaxLevel = def.MaxLevel;
      p.price_point = def.price_point;
      p.price_money = def.price_money;
      p.bonus_fo_level = def.bonus_fo_level;
    }
  for (int id : kRowOrder) {
    auto& p = up.perks[static_cast<size_t>(id)];
    GameObject* row = ui::create(list, "row_" + std::to_string(id));
    ui::rect(row)->sizeDelta = {width, 46};
    Image* back = ui::make_image(row, "back", "ui/panel_plain", Color{0.04f, 0.05f, 0.04f, 0.6f});
    back->type = Image::Type::Sliced;
    back->raycastTarget = false;
    ui::rect(&back->gameObject())->stretch(0, 1, 0, 1);
    Text* label = ui::make_text(row, "t_label", "", 8);
    // The right inset of 110 leaves room for the button, which takes 96 plus its margin of 8.
    ui::rect(&label->gameObject())->stretch(8, 2, 110, 3);
    label->color = Color::rgb(0xC8C4B8);
    label->verticalAlignment = VAlign::Middle;
    p.t_label = label;
    Ref<Text> caption;
    Button* b = panel_kit::labelled_button(row, "btn_up", {1, 0.5f}, {-8, 5}, {96, 22}, caption, true);
    caption->fontSize = 9;
    p.t_button = caption;
    p.btn = b;
    // The handler holds a Ref and tests it, so a click that arrives after the panel has gone does
    // nothing. The id is captured by value because the loop variable changes.
    Ref<upgrade_panel_scripts> ref = &up;
    b->onClick.AddListener([ref, id] {
      if (ref) ref->press_up(id);
    });
    p.sl_level = hud::bar(row, "sl_level", 1, {1, 0.5f}, {-8, -13}, {96, 6}, kAmber);
  }
}

void build_confirmation(Engine& engine, GameObject* host, upgrade_panel_scripts& up) {
  Image* shade = ui::make_image(host, "Panel_up", "", Color{0, 0, 0, 0.55f});
  GameObject* root = &shade->gameObject();
  ui::rect(root)->stretch();
  // A plain frame: the message box's rule would cross the two-line title.
  Image* box = ui::make_image(root, "Box", "ui/panel");
  box->type = Image::Type::Sliced;
  ui::rect(&box->gameObject())->anchor_at({0.5f, 0.5f}, {0, 0}, {300, 150});
  GameObject* b = &box->gameObject();
  Text* title = hud::label(b, "t_up_title", 9, {0.5f, 1}, {0, -10}, {270, 62});
  title->alignment = HAlign::Center;
  title->verticalAlignment = VAlign::Middle;
  up.t_up_title = title;
  Ref<Text> money_label, point_label;
  Button* money = panel_kit::labelled_button(b, "btn_up_money", {0, 0}, {14, 40}, {130, 28}, money_label, true);
  Button* points = panel_kit::labelled_button(b, "btn_up_point", {1, 0}, {-14, 40}, {130, 28}, point_label, true);
  for (auto [btn, sprite] : {std::pair<Button*, const char*>{money, "hud/money"}, {points, "hud/perks"}}) {
    Image* ic = ui::make_image(&btn->gameObject(), "icon", sprite, kAmber);
    ic->preserveAspect = true;
    ic->raycastTarget = false;
    ui::rect(&ic->gameObject())->anchor_at({0, 0.5f}, {6, 0}, {16, 16});
  }
  for (Text* t : {money_label.get(), point_label.get()}) {
    // The icon ends at 6 + 16 = 22, so the text begins at 24 to stay clear of it.
    ui::rect(&t->gameObject())->stretch(24, 0, 4, 0);
    t->fontSize = 9;
  }
  up.t_price_money = money_label;
  up.t_price_point = point_label;
  hud::on_click(money, &up, &upgrade_panel_scripts::press_up_money);
  hud::on_click(points, &up, &upgrade_panel_scripts::press_up_point);
  Ref<Text> cancel_label;
  Button* cancel = panel_kit::labelled_button(b, "btn_cancel", {0.5f, 0}, {0, 8}, {110, 24}, cancel_label);
  cancel_label->text = hud::caps_event(engine, 318);
  cancel_label->fontSize = 9;
  hud::on_click(cancel, &up, &upgrade_panel_scripts::press_cancel_up);
  // Inside the PDA the back key would close the PDA under the question: it answers "no" first.
  Ref<upgrade_panel_scripts> ref = &up;
  panel_kit::on_back_key(root, [ref] {
    if (ref && !hud::ad_showing()) ref->press_cancel_up();
  });
  root->SetActive(false);
  up.Panel_up = root;
}

}  // namespace

upgrade_panel_scripts* make_upgrade_panel(Scene& scene, GameObject* container) {
  Engine& engine = scene.engine();
  GameObject* host = container;
  GameObject* modal_root = nullptr;
  if (!host) {
    const panel_kit::Modal modal = panel_kit::make_modal(scene, sim::interface_root(engine), "UpgradePanel", kOwnBox);
    modal_root = modal.root;
    host = modal.box;
  }
  GameObject* root = ui::create(host, "upgrade_panel");
  ui::rect(root)->stretch(container ? 0 : 14, container ? 0 : 14, container ? 0 : 14, container ? 0 : 14);
  auto* up = root->AddComponent<upgrade_panel_scripts>();

  Text* title = hud::label(root, "t_title", 12, {0, 1}, {6, -4}, {260, 18});
  title->color = kAmber;
  title->bold = true;
  title->text = hud::caps_event(engine, 260);
  // On its own the points move further left, because the close button reaches 10 + 24 = 34 in from
  // the box's edge.
  Text* points = hud::label(root, "t_points", 11, {1, 1}, {container ? -6.0f : -40.0f, -4}, {170, 18});
  points->alignment = HAlign::Right;
  points->bold = true;
  up->t_points = points;

  ScrollRect* view = ui::make_scroll_view(root, "rows", /*list=*/true);
  ui::rect(&view->gameObject())->stretch(0, 0, 0, 28);
  view->gameObject().GetComponent<Image>()->color = Color{0, 0, 0, 0};
  if (auto* layout = view->content->GetComponent<LayoutGroup>()) layout->spacing = 3;
  // The modal box is inset by 14 on both sides, so its rows are 470 - 28 = 442 wide; inside a
  // container they are 326.
  const float width = (container ? 326.0f : kOwnBox.x - 28);
  build_rows(engine, view->content.get(), *up, width);
  // Built after the rows, as a later sibling, so that the shade and the question are drawn over
  // the list.
  build_confirmation(engine, root, *up);

  if (modal_root) {
    up->own_root = modal_root;
    Button* close = hud::icon_button(host, "btn_close", "hud/close", {1, 1}, {-10, -10}, 24,
                                     [] { return hud::event(hud_text::kTipClose); });
    hud::on_click(close, up, &upgrade_panel_scripts::Press_closePanl);
    up->btn_close = close;
    Ref<upgrade_panel_scripts> ref = up;
    // The key works in two steps: with the question open it cancels the question, and the next
    // press closes the panel. While an ad is showing it does neither.
    panel_kit::on_back_key(modal_root, [ref] {
      if (!ref || hud::ad_showing()) return;
      if (ref->Panel_up && ref->Panel_up->activeSelf()) ref->press_cancel_up();
      else ref->Press_closePanl();
    });
    panel_kit::add_open_animation(modal_root);
  }
  return up;
}

upgrade_panel_scripts* open_upgrade_panel(Engine& engine, GameObject* container) {
  // The rows take their levels from the main controller, so without one no panel is built and the
  // caller gets nullptr.
  if (!Loader::msc) return nullptr;
  upgrade_panel_scripts* up = make_upgrade_panel(engine.scene(), container);
  if (!up) return nullptr;
  // Has to come before Start, which decides from owner whether to pause. A container with no PDA
  // above it leaves owner empty, and the panel then pauses the game itself.
  if (container) up->owner = container->GetComponentInParent<pda_panel_Scripts>();
  up->Start();
  return up;
}

}  // namespace karvell
