/*
 * Runs the main game screen around one selected object, Informer, whose tag decides which of four
 * content panels is filled and shown. A selection goes through select() to call_bot_panel(), which
 * either fills the panel at once or hands the change to the animator, and ShowCurrentInformer()
 * does the filling. Buttons and shortcut keys act on that selection or on the game speed, and
 * Press_Close_Panel() clears both Informer and Show. GameUI_SquadePanel_Scripts keeps its own
 * Informer and refreshes the figures every frame for a squad or mutant, so each fill has to switch
 * it on or off. World data is reached through Loader and tested for null before use.
 */
#include "ui/game_ui.h"

#include <algorithm>

#include "encounters/interaction_panel.h"
#include "items/inventory_panel.h"
#include "items/item_rules.h"
#include "kit/panel_kit.h"
#include "platform/ui/widgets.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/money_counter.h"
#include "sim/sector_access.h"
#include "ui/camera_scroll.h"
#include "ui/hud_common.h"
#include "ui/hud_layout.h"
#include "ui/hud_panels.h"
#include "ui/hud_texts.h"
#include "units/creater.h"
#include "units/monster.h"
#include "units/squade.h"
#include "units/unit_card.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

using platform::GameObject;
using platform::Ref;

namespace {

// Ids that count as medkits, but only together with the tag kTagEquip. Both medkits() and
// Press_Heal() read this list, so the number shown and the item used up agree.
constexpr int kMedkitIds[] = {0, 1, 2};

// Null when the item tables are not loaded or the index lies outside them; show_squad() then adds
// no damage for that warrior. The result points into all_weapon, so use it at once rather than
// keep it.
const Weapon_Class* weapon_of(const Warrior_Scripts& w) {
  const Items* items = Loader::itmc;
  if (!items || w.Index_Weapon < 0 || w.Index_Weapon >= static_cast<int>(items->all_weapon.size())) return nullptr;
  return &items->all_weapon[static_cast<size_t>(w.Index_Weapon)];
}

bool own_squad(const Squade_Scripts& s) { return s.GroupId == sim::player_group_id(); }

// The last squad is gone: what is left to do is on the task page (the sector's objective, the
// commander's return), one press away.
void squads_lost_prompt(platform::Engine& engine) {
  const panel_kit::Modal modal = panel_kit::make_modal(engine.scene(), sim::interface_root(engine), "SquadsLostPanel", {380, 170},
                                                       "ui/message_box");
  platform::GameObject* root = modal.root;
  platform::Text* title = platform::ui::make_text(modal.box, "t_title", hud::caps_event(engine, 9), 14);
  platform::ui::rect(&title->gameObject())->anchor_at({0.5f, 1}, {0, -10}, {340, 22});
  title->alignment = platform::HAlign::Center;
  title->color = panel_kit::kAmber;
  title->bold = true;
  platform::Text* text = platform::ui::make_text(modal.box, "t_message", hud::caps_event(engine, hud_text::kAllSquadsLost), 11);
  platform::ui::rect(&text->gameObject())->stretch(22, 50, 22, 40);
  text->alignment = platform::HAlign::Center;
  text->verticalAlignment = platform::VAlign::Middle;
  text->color = panel_kit::kText;
  // The handlers hold a Ref instead of the raw pointer because three paths lead to close: both
  // buttons and the back key. Once the box is gone the Ref tests false and a second close does
  // nothing. While an ad is showing the box stays.
  Ref<GameObject> ref = root;
  auto close = [ref] {
    if (ref && !hud::ad_showing()) ref->scene().Destroy(ref.get());
  };
  Ref<platform::Text> tasks_label, ok_label;
  platform::Button* tasks = panel_kit::labelled_button(modal.box, "btn_tasks", {0.5f, 0}, {-70, 14}, {150, 28}, tasks_label, true);
  tasks_label->text = hud::caps_event(engine, hud_text::kOpenTasks);
  tasks_label->fontSize = 10;
  tasks->onClick.AddListener([ref, close, &engine] {
    hud::click();
    close();
    open_pda(engine, PdaTab::Info);
  });
  platform::Button* ok = panel_kit::labelled_button(modal.box, "btn_close", {0.5f, 0}, {90, 14}, {100, 28}, ok_label, true);
  ok_label->text = "OK";
  ok->onClick.AddListener([close] {
    hud::click();
    close();
  });
  panel_kit::on_back_key(root, close);
  panel_kit::add_open_animation(root);
}

// A squad of the player's was wiped out: say so, and once none is left, say what is left to do.
void squad_lost(platform::Engine& engine, const Squade_Scripts& lost) {
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  msc->SendFastMessage(msc->time_header() + hud::event(hud_text::kSquadLost) + " <color=#FFCB70>" +
                       hud::caps(engine, lost.PlNameSq) + "</color>");
  // The prompt belongs to the campaign alone; in other modes the message above is all the player
  // gets.
  if (sim::game_mode() != pref::kGameCampaign) return;
  // The lost squad may still be found in the scene at this moment, so it is skipped by address.
  // One other squad of the player's with a warrior in it is enough to leave without the prompt: of
  // two squads, losing the first only sends the message, losing the second opens the box.
  for (GameObject* o : engine.scene().FindGameObjectsWithTag(kTagSquad))
    if (auto* s = o->GetComponent<Squade_Scripts>(); s && s != &lost && own_squad(*s) && s->warrior_count() > 0) return;
  squads_lost_prompt(engine);
}

// Keys the player holds to move the map, as a ground direction (x right, z up).
platform::Vec2 pan_direction(const platform::Input& in) {
  using platform::Key;
  // Each direction adds or takes one step, so opposite keys cancel: Left with D gives -1 + 1 = 0.
  // Left with A still counts once. A diagonal comes out as (1, 1), longer than a single direction.
  platform::Vec2 d;
  if (in.key_held(Key::Left) || in.key_held(Key::A)) d.x -= 1;
  if (in.key_held(Key::Right) || in.key_held(Key::D)) d.x += 1;
  if (in.key_held(Key::Up) || in.key_held(Key::W)) d.y += 1;
  if (in.key_held(Key::Down) || in.key_held(Key::S)) d.y -= 1;
  return d;
}

}  // namespace

GameUI_Scripts* GameUI_Scripts::of(platform::Engine& engine) { return engine.scene().FindObjectOfType<GameUI_Scripts>(); }

void GameUI_Scripts::Start() {
  if (Loader::lngc) MS = Loader::lngc->MS;
  for (const Caption& c : captions_)
    if (c.text) c.text->text = c.capitals ? hud::caps_event(engine(), c.line) : hud::event(c.line);
  SquadeInformer = &SquadeInformerPanelScripts::of(engine()).gameObject();
  if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) cam->set_insets(hud_layout::kTopBar, hud_layout::kBottomBar);
  refresh_top_bar();
}

// Only records the text and its line number. Start() looks the words up once, so a caption has to
// be registered before then to be filled by it.
void GameUI_Scripts::caption(platform::Text* text, int line, bool capitals) { captions_.push_back({text, line, capitals}); }

// ---- Selection -------------------------------------------------------------------------------

void GameUI_Scripts::select(GameObject& object) {
  Informer = &object;
  call_bot_panel();
}

// Three cases. An open panel with the same tag, say one squad after another, is refilled in place.
// An open panel with another tag, squad to mutant, asks the animator for "reload". A closed panel
// is opened. Show must be part of the first test because old_informer keeps its value after a
// close.
void GameUI_Scripts::call_bot_panel() {
  const std::string tag = Informer ? Informer->tag : std::string();
  if (Show && tag == old_informer) {
    ShowCurrentInformer();
    return;
  }
  old_informer = tag;
  if (Show) {
    // With an animator nothing is filled here, so the old content and shown_tag_ stay until
    // ShowCurrentInformer() is called. Informer is already the new object in that time, and the
    // two can disagree.
    if (panel_animator) panel_animator->SetTrigger("reload");
    else ShowCurrentInformer();
    return;
  }
  Show = true;
  if (panel_animator) panel_animator->SetBool("show", true);
  else ShowCurrentInformer();
}

// Reads Informer at the time of the call, so if the selection changed while a fill was waiting,
// the newest one is shown. All contents are hidden and shown_tag_ cleared first: an unknown tag,
// or a tag without its component, leaves no content showing and an empty tag.
void GameUI_Scripts::ShowCurrentInformer() {
  for (auto* p : {&PanelSquade, &PanelLocal, &PanelMonster, &PanelCreater})
    if (*p) (*p)->SetActive(false);
  shown_tag_.clear();
  GameObject* o = Informer.get();
  if (!o || o->tag.empty()) return;
  auto* health = gameObject().GetComponent<GameUI_SquadePanel_Scripts>();
  if (o->tag == kTagCreater) {
    if (PanelCreater) PanelCreater->SetActive(true);
    if (auto* queue = Creater_Scripts::of(scene())) queue->refresh();
    // Without this the health display would go on updating the squad or mutant selected before.
    // Locals switch it off for the same reason.
    if (health) health->enabled = false;
  } else if (auto* m = o->tag == "monster" ? o->GetComponent<Monster_Scripts>() : nullptr) {
    show_monster(*m);
  } else if (auto* l = o->tag == "local" ? o->GetComponent<Local_Scripts>() : nullptr) {
    if (health) health->enabled = false;
    show_local(*l);
  } else if (auto* s = o->tag == kTagSquad ? o->GetComponent<Squade_Scripts>() : nullptr) {
    show_squad(*s);
  } else {
    return;
  }
  // Reached only when a content was really filled, so other code can take a non-empty shown_tag_
  // as proof of that.
  shown_tag_ = o->tag;
}

void GameUI_Scripts::show_monster(Monster_Scripts& m) {
  const Monster* kind = m.record();
  if (t_mut_icon) t_mut_icon->sprite = mutant_icon(m.IdMonster, Loader::lngc ? Loader::lngc->IdPacIcon_M : 0);
  if (t_mut_name) t_mut_name->text = hud::caps(engine(), kind ? kind->NameMonster : m.Name);
  if (auto* health = gameObject().GetComponent<GameUI_SquadePanel_Scripts>()) {
    health->Informer = &m.gameObject();
    health->enabled = true;
    if (health->sl_hp_mutant) {
      // The range is at least 1 long, so a mutant whose full_health is 0 does not give the bar an
      // empty range.
      health->sl_hp_mutant->maxValue = static_cast<float>(std::max(1, m.full_health));
      health->sl_hp_mutant->SetValueWithoutNotify(static_cast<float>(m.Health));
    }
  }
  if (PanelMonster) PanelMonster->SetActive(true);
}

void GameUI_Scripts::show_local(Local_Scripts& l) {
  // The panel is reused for every local, so the optional button and icons are hidden first and the
  // branches below only switch on what applies. Otherwise they would carry over from the local
  // shown before.
  if (btn_make_base) btn_make_base->gameObject().SetActive(false);
  if (ic_local_armore) ic_local_armore->SetActive(false);
  if (ic_local_blow) ic_local_blow->SetActive(false);
  if (Ic_Prewiew_local) Ic_Prewiew_local->sprite = l.Prewiw;
  // Only a local with Status 1 shows its name, its protection and the base button; others get the
  // noise picture and a stock text for the name. The owning group is written in both cases.
  if (l.Status == 1) {
    if (ploc_t_name_local) ploc_t_name_local->text = hud::caps(engine(), l.NameLocal);
    if (l.ProtectId == 2) {
      if (ic_local_armore) ic_local_armore->SetActive(true);
      if (ic_local_blow) ic_local_blow->SetActive(true);
    } else if (l.ProtectId == 1 && ic_local_armore) {
      ic_local_armore->SetActive(true);
    }
    // The button is offered only for a local the player's group holds and that is not a base yet.
    if (l.IdGpCapture == sim::player_group_id() && l.Base != 1 && btn_make_base) btn_make_base->gameObject().SetActive(true);
    if (IconNoise) IconNoise->SetActive(false);
  } else {
    if (IconNoise) IconNoise->SetActive(true);
    if (ploc_t_name_local) ploc_t_name_local->text = hud::caps_event(engine(), 48);
  }
  if (ploc_t_group) {
    const Groups_Scripts* owner = Loader::msc ? Loader::msc->group(l.IdGpCapture) : nullptr;
    // A local held by nobody and one whose group cannot be found get the same stock text.
    ploc_t_group->text = hud::caps(engine(), l.IdGpCapture == kNone || !owner ? hud::event(50) : owner->Name_Groups);
  }
  if (PanelLocal) PanelLocal->SetActive(true);
}

void GameUI_Scripts::show_squad(Squade_Scripts& s) {
  auto* health = gameObject().GetComponent<GameUI_SquadePanel_Scripts>();
  int damage = 0, armour = 0, count = 0;
  // Slots keep their place: an empty slot or a dead warrior hides its bar and gets the blank
  // portrait, and counts neither for damage nor for armour.
  for (int i = 0; i < kSquadSlots; ++i) {
    Warrior_Scripts* w = s.warrior(i);
    platform::Slider* bar = health ? health->sliders_health[static_cast<size_t>(i)].get() : nullptr;
    platform::Image* portrait = Ic_Warriors[static_cast<size_t>(i)].get();
    if (w && !w->die) {
      if (bar) {
        bar->gameObject().SetActive(true);
        bar->SetValueWithoutNotify(static_cast<float>(w->Health));
      }
      if (portrait) portrait->sprite = w->IconNPC;
      // Damage divided by Speed, cut to a whole number for each warrior before adding: Damage 25
      // at Speed 2 gives 12, and two such warriors give 24, not 25. The test on Speed keeps the
      // division from meeting zero.
      if (const Weapon_Class* weapon = weapon_of(*w); weapon && weapon->Speed > 0)
        damage += static_cast<int>(static_cast<float>(weapon->Damage) / weapon->Speed);
      armour += w->Armore;
      ++count;
    } else {
      if (bar) bar->gameObject().SetActive(false);
      if (portrait) portrait->sprite = NullSqIcon;
    }
  }
  // Average over the living, rounded down: 50 and 25 give 75 / 2 = 37. With nobody alive the sum
  // stays 0 and the division is skipped.
  if (count > 0) armour /= count;
  // Hunger, radiation and medkits are shown only for squads with RelSq 0. For others the fields
  // are overwritten with dashes or emptied, so the figures of the squad shown before do not
  // remain.
  const bool mine = s.RelSq == 0;
  if (pnss_mysq) pnss_mysq->SetActive(mine);
  if (pnss_nmsq) pnss_nmsq->SetActive(!mine);
  if (mine) {
    if (psq_t_hunger) psq_t_hunger->text = std::to_string(s.Hunger);
    if (psq_t_radiation) psq_t_radiation->text = std::to_string(s.Radiation);
  } else {
    if (psq_t_hunger) psq_t_hunger->text = "--";
    if (psq_t_radiation) psq_t_radiation->text = "--";
    if (pnss_t_group) {
      const Groups_Scripts* g = Loader::msc ? Loader::msc->group(s.GroupId) : nullptr;
      const std::string colour = s.RelSq == 2 ? "#D6453D" : "#D8C38A";
      pnss_t_group->text = "<color=" + colour + ">" + hud::caps(engine(), g ? g->Name_Groups : std::string()) + "</color>";
    }
  }
  if (psq_t_armore) psq_t_armore->text = std::to_string(armour) + "%";
  if (psq_t_damage) psq_t_damage->text = std::to_string(damage);
  if (psq_t_namesquade) psq_t_namesquade->text = hud::caps(engine(), s.PlNameSq);
  if (health) {
    health->Informer = &s.gameObject();
    health->enabled = true;
    if (health->t_medkits) health->t_medkits->text = mine ? std::to_string(GameUI_SquadePanel_Scripts::medkits(s)) : std::string();
  }
  if (PanelSquade) PanelSquade->SetActive(true);
}

Squade_Scripts* GameUI_Scripts::selected_squad() const {
  return Informer && Informer->tag == kTagSquad ? Informer->GetComponent<Squade_Scripts>() : nullptr;
}
Local_Scripts* GameUI_Scripts::selected_local() const {
  return Informer && Informer->tag == "local" ? Informer->GetComponent<Local_Scripts>() : nullptr;
}
Monster_Scripts* GameUI_Scripts::selected_monster() const {
  return Informer && Informer->tag == "monster" ? Informer->GetComponent<Monster_Scripts>() : nullptr;
}
// shown_tag_ outlives a close, so Show has to be asked as well.
std::string GameUI_Scripts::shown_tag() const { return Show ? shown_tag_ : std::string(); }

void GameUI_Scripts::select_squad(Squade_Scripts& squad) { select(squad.gameObject()); }
void GameUI_Scripts::select_monster(Monster_Scripts& mutant) { select(mutant.gameObject()); }
void GameUI_Scripts::select_local(Local_Scripts& local) { select(local.gameObject()); }

// The panel lets go of the squad before the loss is told. The squad must still exist during this
// call, as its name and group are read after the close.
void GameUI_Scripts::CheckToDeath(Squade_Scripts& squad) {
  if (Informer.get() == &squad.gameObject()) Press_Close_Panel();
  if (own_squad(squad)) squad_lost(engine(), squad);
}

// Cannot reopen a closed panel, because closing empties Informer and no squad matches then. For
// the selected squad the tag is unchanged, so an open panel is refilled without animation.
void GameUI_Scripts::CheckToRefresh(Squade_Scripts& squad) {
  if (Informer.get() == &squad.gameObject()) call_bot_panel();
}

void GameUI_Scripts::mutant_gone(Monster_Scripts& mutant) {
  // The health display has its own Informer, which can differ from the panel's between a selection
  // and the next fill, so the two are tested apart.
  auto* health = gameObject().GetComponent<GameUI_SquadePanel_Scripts>();
  if (health && health->Informer.get() == &mutant.gameObject()) health->enabled = false;
  if (Informer.get() == &mutant.gameObject()) Press_Close_Panel();
}

// ---- Buttons ---------------------------------------------------------------------------------

void GameUI_Scripts::Timechange(int speed) {
  hud::click();
  // The chosen speed is kept apart from timeScale, which is 0 during a pause; the top bar lights
  // the speed button from this value. Choosing a speed also ends a hold.
  if (Loader::lngc) Loader::lngc->TimScale = speed;
  engine().time.timeScale = static_cast<float>(speed);
  held_ = false;
  refresh_top_bar();
}

void GameUI_Scripts::press_quicksave() {
  MainScript* msc = Loader::msc.get();
  // F5 comes here without passing the button, so the conditions are tested again. They must match
  // those in refresh_top_bar(), or the button's look and its effect would differ.
  if (!msc || sim::game_mode() != pref::kGameCampaign || msc->HourToBlow > 500 || msc->old_quickmessage) return;
  const int slot = pref::advance_quicksave_index(engine().prefs());
  // A failed save is told by the notice line; it is no quicksave.
  if (auto saved = ensure_savefile_controller(scene()).savegame(pref::quicksave_name(slot)); !saved) {
    platform::log::warn("quicksave: " + saved.error);
    return;
  }
  msc->show_quickmessage("Quicksave " + std::to_string(slot));
}

void GameUI_Scripts::Press_pauseset() {
  hud::click();
  hud::pause(engine());
  open_pause_panel(engine());
}

void GameUI_Scripts::press_open_upgrade_panel() {
  hud::click();
  open_upgrade_panel(engine(), nullptr);
  Press_Close_Panel();
}

void GameUI_Scripts::Press_Pda_Open() {
  hud::click();
  open_pda(engine(), PdaTab::Squads);
}

void GameUI_Scripts::Press_Open_Invent() {
  Squade_Scripts* squad = selected_squad();
  if (!squad) return;
  hud::click();
  // Closed only if the inventory really opened; otherwise the squad stays selected.
  if (open_inventory_panel(*squad)) Press_Close_Panel();
}

void GameUI_Scripts::Press_Open_Iteraction() {
  Squade_Scripts* squad = selected_squad();
  if (!squad) return;
  hud::click();
  if (open_interaction_panel(*squad)) Press_Close_Panel();
}

void GameUI_Scripts::Press_Open_Creater() {
  hud::click();
  // A second press closes the page. Informer alone is not enough: while the animator still has to
  // bring the content in, shown_tag_ holds another tag and the press selects the page again.
  if (Show && Informer && Informer.get() == PanelCreater.get() && shown_tag_ == kTagCreater) {
    Press_Close_Panel();
    return;
  }
  // The panel is itself the selected object, so it must carry the tag kTagCreater for
  // ShowCurrentInformer() to show it.
  if (PanelCreater) select(*PanelCreater);
}

void GameUI_Scripts::Press_Make_base() {
  hud::click();
  Local_Scripts* local = selected_local();
  MainScript* msc = Loader::msc.get();
  if (!local || !msc) return;
  msc->set_new_base(msc->player_group_id(), local->LocalId);
  if (btn_make_base) btn_make_base->gameObject().SetActive(false);
}

void GameUI_Scripts::Press_Close_Panel() {
  if (auto* health = gameObject().GetComponent<GameUI_SquadePanel_Scripts>()) health->enabled = false;
  Informer.reset();
  if (Show) {
    if (panel_animator) {
      // Drops a reload that has not been taken up yet, so it cannot play into the closing or the
      // next opening.
      panel_animator->ResetTrigger("reload");
      panel_animator->SetBool("show", false);
    }
    Show = false;
  }
}

void GameUI_Scripts::press_add_all_item_to_squade(Squade_Scripts& squad) { add_all_item(squad.gameObject()); }

void GameUI_Scripts::update_money_counter() {
  if (money_counter) money_counter->update_money();
}

// Three cases: a hold is ended, a running game is held, and a game stopped by something else is
// left alone. The last keeps the key from resuming a pause that a panel made.
void GameUI_Scripts::toggle_hold() {
  platform::Engine& e = engine();
  if (held_) {
    held_ = false;
    hud::resume(e);
  } else if (e.time.timeScale > 0) {
    held_ = true;
    hud::pause(e);
  }
  refresh_top_bar();
}

// ---- Every frame ---------------------------------------------------------------------------

void GameUI_Scripts::Update() {
  platform::Engine& e = engine();
  // A panel that paused and resumed the game meanwhile ended the hold.
  if (held_ && e.time.timeScale > 0) held_ = false;
  // A unit set aside (a squad leaving on a journey) leaves the panel like one that died; the
  // training page is part of the panel and is hidden while another content shows.
  if (Show && Informer && !Informer->IsChildOf(&gameObject()) && !Informer->activeInHierarchy()) Press_Close_Panel();
  keys();
  refresh_top_bar();
}

// One press does one thing: it closes the open panel, and only with none open brings up the pause
// panel.
void GameUI_Scripts::on_back() {
  if (hud::ad_showing()) return;
  if (Show) Press_Close_Panel();
  else if (Loader::msc) Press_pauseset();
}

void GameUI_Scripts::keys() {
  platform::Engine& e = engine();
  const platform::Input& in = e.input();
  using platform::Key;
  // The back key comes through the panel kit (on_back); only the newest panel takes it.
  const bool panel_above = panel_kit::back_key_owner(scene()) != &gameObject();
  // Shortcuts wait while a panel is open or a text field takes the keys.
  if (panel_above || in.focus() || !Loader::msc) {
    // Forgets the middle button, so a drag does not carry on from before the panel. If the button
    // is still down when the panel goes, the first frame only notes it and the map moves from the
    // second.
    middle_held_ = false;
    return;
  }
  if (in.key_pressed(Key::Space) || in.key_pressed(Key::P)) toggle_hold();
  if (in.key_pressed(Key::Digit1)) Timechange(1);
  if (in.key_pressed(Key::Digit2) && turbo_unlocked) Timechange(2);
  if (in.key_pressed(Key::F5)) press_quicksave();
  if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) {
    // Unscaled time lets the player move the map while the game is held, at the same pace at speed
    // 1 and 2.
    if (const platform::Vec2 d = pan_direction(in); d != platform::Vec2{}) cam->Pan(d, e.time.unscaledDeltaTime);
    // Only moves made while the button was already down: the frame it goes down may carry the
    // pointer's way there.
    if (middle_held_ && in.key_held(Key::MouseMiddle) && in.pointer_delta() != platform::Vec2{}) cam->queue_drag(in.pointer_delta());
  }
  // Must stay after the drag test, which needs the state of the frame before.
  middle_held_ = in.key_held(Key::MouseMiddle);
}

void GameUI_Scripts::refresh_top_bar() {
  MainScript* msc = Loader::msc.get();
  const platform::Engine& e = engine();
  const int chosen = Loader::lngc ? Loader::lngc->TimScale : 1;
  const platform::Color on = panel_kit::kAmber, off = panel_kit::kText;
  // Recolours the icon but keeps its alpha, so a faded icon stays faded.
  auto mark = [&](const Ref<platform::Button>& b, bool lit) {
    if (!b) return;
    if (auto* icon = b->gameObject().FindChild("icon"))
      if (auto* img = icon->GetComponent<platform::Image>()) img->color = platform::Color{lit ? on : off}.with_alpha(img->color.a);
  };
  mark(btn_speed_1, chosen < 2);
  mark(btn_speed_2, chosen >= 2);
  if (btn_speed_2) btn_speed_2->interactable = turbo_unlocked;
  if (btn_quicksave)
    // A quick note on the screen holds the quicksave back too: the button says so by its look.
    btn_quicksave->interactable =
        msc && sim::game_mode() == pref::kGameCampaign && msc->HourToBlow <= 500 && !msc->old_quickmessage;
  // Both tests are needed: a pause made by a panel leaves held_ false and shows no sign.
  if (pause_sign) pause_sign->SetActive(held_ && e.time.timeScale == 0);
  if (t_population && shown_tag_ == kTagCreater) {
    const saveclass& rec = ensure_savefile_controller(scene()).savedata;
    t_population->text = std::to_string(rec.current_warriors_count) + "/" + std::to_string(rec.max_warriors_count);
  }
  // The text is built again only when the minute changes, though this runs every frame.
  if (msc && t_clock && msc->mm != shown_minute_) {
    shown_minute_ = msc->mm;
    t_clock->text = msc->GetNowTime();
  }
}

// ---- Health display ----------------------------------------------------------------------

void GameUI_SquadePanel_Scripts::Update() {
  if (GameObject* o = Informer.get()) {
    if (auto* squad = o->tag == kTagSquad ? o->GetComponent<Squade_Scripts>() : nullptr) {
      // Only the values move here. Hiding a dead warrior's bar and blanking the portrait are done
      // by show_squad(), so a death needs a refill of the panel.
      for (int i = 0; i < kSquadSlots; ++i)
        if (Warrior_Scripts* w = squad->warrior(i); w && sliders_health[static_cast<size_t>(i)])
          sliders_health[static_cast<size_t>(i)]->SetValueWithoutNotify(static_cast<float>(w->Health));
      if (squad->RelSq == 0 && t_radiation_squade) t_radiation_squade->text = std::to_string(squad->Radiation);
      if (t_medkits) t_medkits->text = squad->RelSq == 0 ? std::to_string(medkits(*squad)) : std::string();
    } else if (auto* mutant = o->GetComponent<Monster_Scripts>(); mutant && sl_hp_mutant) {
      sl_hp_mutant->SetValueWithoutNotify(static_cast<float>(mutant->Health));
    }
  }
  // Counts game time, so the wait stands still during a pause and at speed 2 takes half a real
  // second.
  if (IsHealCalldown) {
    time_to_heal_calldown -= engine().time.deltaTime;
    if (time_to_heal_calldown <= 0) {
      time_to_heal_calldown = 1;
      if (btn_HealSquade) btn_HealSquade->interactable = true;
      IsHealCalldown = false;
    }
  }
}

// Adds up the stacks, not the entries: one stack of 2 and one of 3 give 5.
int GameUI_SquadePanel_Scripts::medkits(const Squade_Scripts& squad) {
  int n = 0;
  for (const InventItem_Class& item : squad.Inventory)
    if (item.TagItem == kTagEquip && std::find(std::begin(kMedkitIds), std::end(kMedkitIds), item.Id) != std::end(kMedkitIds))
      n += item.CountItems;
  return n;
}

void GameUI_SquadePanel_Scripts::Press_Heal() {
  GameObject* o = Informer.get();
  auto* squad = o && o->tag == kTagSquad ? o->GetComponent<Squade_Scripts>() : nullptr;
  MainScript* msc = Loader::msc.get();
  if (!squad || !msc) return;
  const auto living = squad->living_warriors();
  int sum = 0;
  for (const Warrior_Scripts* w : living) sum += w->Health;
  // A press that heals nothing says why, unless a quick note is already on the screen.
  auto refuse = [msc](int line) {
    if (!msc->old_quickmessage) msc->show_quickmessage(hud::event(line));
  };
  // Has to come before the health test: with nobody living it would read 0 >= 0 and report a squad
  // that is not wounded.
  if (living.empty()) return;
  // Compares totals, so one wounded warrior is enough to go on: three living warriors count as
  // healthy only when their sum reaches 3 * kFullHealth.
  if (sum >= kFullHealth * static_cast<int>(living.size())) {
    refuse(hud_text::kHealNotWounded);
    return;
  }
  // Takes the first medkit in inventory order, whichever of the ids it has.
  auto medkit = std::find_if(squad->Inventory.begin(), squad->Inventory.end(), [](const InventItem_Class& item) {
    return item.TagItem == kTagEquip && std::find(std::begin(kMedkitIds), std::end(kMedkitIds), item.Id) != std::end(kMedkitIds);
  });
  if (medkit == squad->Inventory.end()) {
    refuse(hud_text::kHealNoMedkit);
    return;
  }
  // Copied out because the calls below may change the inventory and leave the iterator pointing
  // nowhere.
  const int id = medkit->Id;
  IsHealCalldown = true;
  time_to_heal_calldown = 1;
  if (btn_HealSquade) btn_HealSquade->interactable = false;
  // The item rules play the medkit's sound with its effect.
  msc->UseItems(*o, id, nullptr);
  // Removes one piece after its effect was applied. The tag goes along because the id alone does
  // not mark a medkit.
  msc->DeleteitemfromSquade(*o, 1, id, std::string(kTagEquip));
}

}  // namespace karvell
