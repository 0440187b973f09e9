/*
 * Runs a panel with two views, the owned squads and the shop, and builds its widgets.
 * build_mercenary_panel copies the squad levels from the content store and makes one item per
 * slot; init then writes the captions and fills the slots from the preferences. Pressing an empty
 * slot or the hire button records the slot in IdNowSqMercOpen and opens the shop, choose_level
 * sets the level, and Press_Buy_Merc takes the money, writes the slot and the preference and
 * returns to the first view. A level is a position in array_merc_class throughout, including in
 * the preferences.
 */
#include "menu/mercenaries.h"

#include "menu/main_menu.h"
#include "menu/menu_look.h"
#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kSilver;
using menu_look::kText;

namespace {

constexpr int kMenuLineBack = 162;
constexpr int kLevelNameLines[3] = {28, 30, 34};
constexpr int kPortraits = 4;

}  // namespace

void mm_profilePanel_scripts::Start() { init(); }

void mm_profilePanel_scripts::init() {
  // Without a shell this returns before setting inited_, so a later call can still do the work;
  // after one full run further calls do nothing.
  if (!shell || inited_) return;
  inited_ = true;
  mm_main_scripts& s = *shell;
  s.set_upper(t_shop_title, 49);
  s.set_upper(t_info_title, 128);
  s.set_upper(t_info, 126);
  s.set_upper(t_money_note, 31);
  s.set_upper(t_hire, 25);
  s.set_upper(t_mymerc_title, 26);
  s.set_upper(t_back, kMenuLineBack);
  for (size_t l = 0; l < 3; ++l) {
    s.set_upper(level_names[l], kLevelNameLines[l]);
    s.set_upper(level_button_texts[l], kLevelNameLines[l]);
  }
  load_merc_squades_data();
}

void mm_profilePanel_scripts::on_shown() {
  if (spn_mymerc) spn_mymerc->SetActive(true);
  if (spn_buymerc) spn_buymerc->SetActive(false);
}

void mm_profilePanel_scripts::load_merc_squades_data() {
  Prefs& prefs = engine().prefs();
  for (size_t i = 0; i < ArrayMercs.size(); ++i) {
    mm_profilePanel_merc_item_scripts* slot = ArrayMercs[i].get();
    if (!slot) continue;
    // The preference holds the level of the squad in slot i, and no value means an empty slot. The
    // level has to be stored in the slot before ResetInfoSquadeMerc, which picks the icon from
    // lvl_squade.
    if (auto level = pref::mercenary_in_slot(prefs, static_cast<int>(i))) {
      slot->SqExist = 1;
      slot->lvl_squade = *level;
      ResetInfoSquadeMerc(static_cast<int>(i));
    } else {
      slot->SqExist = 0;
      if (slot->ic_icon) slot->ic_icon->sprite = empty_slot_icon;
      if (slot->t_name && shell) slot->t_name->text = shell->menu_upper(22);
    }
  }
  update_btn_hire_status();
}

void mm_profilePanel_scripts::ResetInfoSquadeMerc(int id) {
  if (id < 0 || id >= static_cast<int>(ArrayMercs.size()) || !ArrayMercs[static_cast<size_t>(id)]) return;
  mm_profilePanel_merc_item_scripts& slot = *ArrayMercs[static_cast<size_t>(id)];
  if (slot.t_name && shell) slot.t_name->text = shell->menu_upper(23);
  // A stored level outside the loaded list, for instance when the content store was not ready,
  // leaves the icon unchanged instead of reading past the array.
  if (slot.ic_icon && slot.lvl_squade >= 0 && slot.lvl_squade < static_cast<int>(array_merc_class.size()))
    slot.ic_icon->sprite = array_merc_class[static_cast<size_t>(slot.lvl_squade)].sp_icon;
}

void mm_profilePanel_scripts::update_btn_hire_status() {
  // Null entries are skipped, so they count neither as free nor as filled. With no slots at all
  // the flag stays true and hiring is disabled.
  bool all_full = true;
  for (const auto& slot : ArrayMercs)
    if (slot && slot->SqExist != 1) all_full = false;
  menu_look::set_enabled(btn_hire.get(), !all_full);
  if (t_hire && shell) t_hire->text = shell->menu_upper(all_full ? 24 : 25);
}

void mm_profilePanel_scripts::press_hire_new_squade() {
  // Takes the lowest-numbered empty slot: with 0 and 1 filled and 2 and 3 empty, the shop opens
  // for 2. The message after the loop is for the case that no slot is free.
  for (size_t i = 0; i < ArrayMercs.size(); ++i)
    if (ArrayMercs[i] && ArrayMercs[i]->SqExist != 1) {
      Open_Buy_New_Merc_Panel(static_cast<int>(i));
      return;
    }
  if (shell) shell->call_mm_message(shell->menu_upper(24));
}

void mm_profilePanel_scripts::Press_toSquade(int slot) {
  if (slot < 0 || slot >= static_cast<int>(ArrayMercs.size()) || !ArrayMercs[static_cast<size_t>(slot)]) return;
  if (ArrayMercs[static_cast<size_t>(slot)]->SqExist != 1) Open_Buy_New_Merc_Panel(slot);
}

void mm_profilePanel_scripts::Open_Buy_New_Merc_Panel(int idMercContainer) {
  // The slot stays noted here until a purchase or the back button resets it to kNone. Each opening
  // of the shop starts at level 0, so a level picked on an earlier visit is not carried over.
  IdNowSqMercOpen = idMercContainer;
  if (spn_mymerc) spn_mymerc->SetActive(false);
  if (spn_buymerc) spn_buymerc->SetActive(true);
  press_regular_squade();
}

void mm_profilePanel_scripts::choose_level(int level) {
  if (level < 0 || level >= static_cast<int>(array_merc_class.size())) return;
  current_merc_squade_level = level;
  const merc_class& m = array_merc_class[static_cast<size_t>(level)];
  // One button ends up selected and one heading visible; the three headings share one position, so
  // leaving another active would overprint it.
  for (size_t l = 0; l < 3; ++l) {
    menu_look::set_selected(level_buttons[l].get(), static_cast<int>(l) == level);
    if (level_names[l]) level_names[l]->gameObject().SetActive(static_cast<int>(l) == level);
  }
  if (t_description && shell) t_description->text = shell->menu_upper(m.id_descript);
  for (const auto& p : merc_squade_portrets)
    if (p) p->sprite = m.sp_icon;
  if (t_buy && shell) t_buy->text = shell->menu_text(25) + " " + std::to_string(m.price) + " CRDT";
}

void mm_profilePanel_scripts::Press_Buy_Merc() {
  if (!shell || IdNowSqMercOpen < 0 || IdNowSqMercOpen >= static_cast<int>(ArrayMercs.size())) return;
  const size_t level = static_cast<size_t>(current_merc_squade_level);
  if (level >= array_merc_class.size()) return;
  mm_profilePanel_merc_item_scripts* slot = ArrayMercs[static_cast<size_t>(IdNowSqMercOpen)].get();
  // The shop opens only for an empty slot; a slot filled meanwhile is never overwritten.
  if (!slot || slot->SqExist == 1) return;
  // Payment is the last check and comes before any change to the slot, so a refused payment leaves
  // slot and preference as they were. The price goes in negated: 500 is passed as -500.
  if (!shell->reload_main_money(-array_merc_class[level].price)) {
    shell->call_mm_message(shell->menu_upper(21));
    return;
  }
  slot->SqExist = 1;
  slot->lvl_squade = current_merc_squade_level;
  engine().prefs().SetInt(pref::merc(IdNowSqMercOpen), current_merc_squade_level);
  ResetInfoSquadeMerc(IdNowSqMercOpen);
  update_btn_hire_status();
  // With kNone in place a second press on the buy button fails the range check at the top, so one
  // visit to the shop cannot buy twice.
  IdNowSqMercOpen = kNone;
  on_shown();
}

void mm_profilePanel_scripts::press_close_buy_panel() {
  IdNowSqMercOpen = kNone;
  on_shown();
  update_btn_hire_status();
}

// ---- widgets -----------------------------------------------------------------------------------

mm_profilePanel_scripts* build_mercenary_panel(GameObject* content, mm_main_scripts& shell) {
  using menu_look::button;
  using menu_look::frame;
  using menu_look::label;
  Engine& engine = content->engine();
  Image* bg = frame(content, "gamepanel_mercenary", "ui/panel", {0.5f, 0.5f}, {}, {});
  GameObject* root = &bg->gameObject();
  ui::rect(root)->stretch();
  auto* p = root->AddComponent<mm_profilePanel_scripts>();
  p->shell = &shell;
  Ref<mm_profilePanel_scripts> self = p;
  shell.gamepanel_mercenary = root;
  // Used when the content store is not ready. The level list is then empty as well, so
  // choose_level and Press_Buy_Merc return early and nothing can be bought.
  int slots = 4;
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready()) {
    slots = store.content().mercenaries.slots;
    // The order of this list gives a level its meaning: the three buttons, the saved preference
    // and the icon lookup all go by position, not by the copied id.
    for (const MercLevelDef& l : store.content().mercenaries.levels)
      p->array_merc_class.push_back({l.id, l.price, l.id_descript, l.sp_icon});
  }

  // My mercenaries.
  GameObject* mine = ui::create(root, "spn_mymerc");
  ui::rect(mine)->stretch();
  p->spn_mymerc = mine;
  p->t_mymerc_title = label(mine, "t_mymerc_title", "", 13, kAmber, {0, 1}, {14, -10}, {300, 22});
  p->t_mymerc_title->bold = true;
  for (int i = 0; i < slots; ++i) {
    Button* b = ui::make_button(mine, "slot_" + std::to_string(i), "", "ui/slot");
    menu_look::keep_known_states(b);
    if (auto* img = b->gameObject().GetComponent<Image>()) img->type = Image::Type::Sliced;
    ui::rect(&b->gameObject())->anchor_at({0, 1}, {14 + 138.0f * static_cast<float>(i), -42}, {128, 150});
    auto* item = b->gameObject().AddComponent<mm_profilePanel_merc_item_scripts>();
    item->IndexThisContainer = i;
    Image* icon = ui::make_image(&b->gameObject(), "ic_icon", p->empty_slot_icon);
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ui::rect(&icon->gameObject())->anchor_at({0.5f, 1}, {0, -10}, {96, 96});
    item->ic_icon = icon;
    item->t_name = label(&b->gameObject(), "t_name", "", 9, kText, {0.5f, 0}, {0, 8}, {120, 30}, HAlign::Center);
    b->onClick.AddListener([self, i, &engine] {
      menu_look::play_click(engine);
      if (self) self->Press_toSquade(i);
    });
    p->ArrayMercs.push_back(item);
  }
  p->btn_hire = button(mine, "btn_hire", {0, 1}, {14, -204}, {200, 32}, p->t_hire, [self] {
    if (self) self->press_hire_new_squade();
  });
  Image* well = frame(mine, "info_well", "ui/panel_plain", {0, 0}, {14, 12}, {560, 110}, menu_look::kWell);
  GameObject* w = &well->gameObject();
  p->t_info_title = label(w, "t_info_title", "", 10, kAmber, {0, 1}, {10, -6}, {520, 16});
  p->t_info = label(w, "t_info", "", 9, kText, {0, 1}, {10, -26}, {540, 48}, HAlign::Left, VAlign::Top);
  p->t_money_note = label(w, "t_money_note", "", 8, kSilver, {0, 0}, {10, 6}, {540, 26}, HAlign::Left, VAlign::Bottom);

  // The shop.
  GameObject* shop = ui::create(root, "spn_buymerc");
  ui::rect(shop)->stretch();
  p->spn_buymerc = shop;
  p->t_shop_title = label(shop, "t_shop_title", "", 13, kAmber, {0, 1}, {14, -10}, {300, 22});
  p->t_shop_title->bold = true;
  const char* level_objects[3] = {"btn_regular", "btn_veteran", "btn_master"};
  for (size_t l = 0; l < 3; ++l) {
    // button() fills the Ref it is given with its caption; the local is then copied to the array
    // so that init can write the level name into it.
    Ref<Text> t;
    p->level_buttons[l] = button(shop, level_objects[l], {0, 1}, {14 + 146.0f * static_cast<float>(l), -40}, {138, 28}, t,
                                 [self, l] {
                                   if (!self) return;
                                   if (l == 0) self->press_regular_squade();
                                   else if (l == 1) self->press_veteran_squade();
                                   else self->press_master_squade();
                                 });
    p->level_button_texts[l] = t;
    p->level_names[l] = label(shop, "t_level_" + std::to_string(l), "", 16, kAmber, {0, 1}, {14, -80}, {420, 24});
    p->level_names[l]->bold = true;
  }
  p->t_description = label(shop, "t_description", "", 10, kText, {0, 1}, {14, -108}, {560, 44}, HAlign::Left, VAlign::Top);
  for (int i = 0; i < kPortraits; ++i) {
    Image* f = frame(shop, "portrait_frame_" + std::to_string(i), "ui/slot", {0, 1}, {14 + 92.0f * static_cast<float>(i), -160},
                     {84, 84});
    Image* pic = ui::make_image(&f->gameObject(), "portrait", "");
    pic->preserveAspect = true;
    ui::rect(&pic->gameObject())->stretch(4, 4, 4, 4);
    p->merc_squade_portrets.push_back(pic);
  }
  button(shop, "btn_buy", {1, 0}, {-14, 12}, {200, 32}, p->t_buy, [self] {
    if (self) self->Press_Buy_Merc();
  });
  button(shop, "btn_back", {0, 0}, {14, 12}, {140, 32}, p->t_back, [self] {
    if (self) self->press_close_buy_panel();
  }, false);
  shop->SetActive(false);
  root->SetActive(false);
  return p;
}

}  // namespace karvell
