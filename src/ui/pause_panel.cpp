/*
 * Runs the pause menu: a registered template builds the widget tree, and the component on its root
 * answers the buttons. The main page leads to pages for saves, settings and turbo; current_panel
 * holds the open one, and the back key returns from it to the main page or, from there, resumes
 * the game. The save page works with indexes into all_saves_paths, which reload_files_list reads
 * anew after a save or a delete. Leaving goes through Press_Continue, which resumes the game
 * before the menu fades, except when a save is loaded: then the menu is destroyed directly.
 */
#include "ui/pause_panel.h"

#include <algorithm>

#include "ads/ads_script.h"
#include "kit/panel_kit.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/notices.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "ui/camera_scroll.h"
#include "ui/game_ui.h"
#include "ui/hud_common.h"
#include "ui/hud_panels.h"
#include "ui/hud_texts.h"
#include "world/loader.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

namespace {

// The pages are inset by 18 at the sides and 16 above and below, which leaves 404 by 348; the rows
// on the save page are laid out for that width of 404.
constexpr Vec2 kBox{440, 380};
// A blowout keeps HourToBlow at 999 while it lasts; saving waits for it to end.
constexpr int kBlowoutRunning = 100;

SavefileController_scr& store(Scene& scene) { return ensure_savefile_controller(scene); }

bool campaign() { return sim::game_mode() == pref::kGameCampaign; }

// Takes the Ref rather than a pointer, so a caption that was never built or is already gone is
// simply skipped.
void set(const Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void PausePanel_Scripts::Start() {
  // The set-up runs once: a second call would put the sliders back to the stored values and drop
  // the selection in the file list.
  if (started_) return;
  started_ = true;
  Engine& e = engine();
  LoadVolume();
  if (sl_speedCam) sl_speedCam->SetValueWithoutNotify(pref::cam_speed(e.prefs()));
  if (sl_inertiaCam) sl_inertiaCam->SetValueWithoutNotify(pref::cam_inertia(e.prefs()));
  if (!campaign()) {
    // Outside the campaign the two ways to saving are greyed out here; the save methods test
    // campaign() again for themselves.
    if (btn_savefiles) btn_savefiles->interactable = false;
    if (btn_saveandexit) btn_saveandexit->interactable = false;
  }
  const Ads_Script* ads = Ads_Script::Instance.get();
  const bool turbo_ready = ads && ads->TurboRewardIsReady;
  // Turbo is offered when an advertisement is ready, or when the game already runs faster than 1,
  // so that the player can still reach the button that switches it off. This is decided once, when
  // the menu starts.
  if (btn_turbo) btn_turbo->gameObject().SetActive(turbo_ready || sim::time_scale() > 1);
  shown();
}

void PausePanel_Scripts::LoadVolume() {
  Prefs& prefs = engine().prefs();
  // The order of this array has to match the arrays of values and of sources below, since they are
  // paired by index alone. A slider that is missing leaves a null in its place, so the others keep
  // their positions.
  Slider* sliders[] = {sl_music.get(), sl_fight.get(), sl_replic.get(), sl_interface.get(), sl_ambient.get()};
  if (const auto stored = pref::stored_volumes(prefs)) {
    const float values[] = {stored->music, stored->fight, stored->replic, stored->intf, stored->ambient};
    for (int i = 0; i < 5; ++i)
      if (sliders[i]) sliders[i]->SetValueWithoutNotify(values[i]);
    return;
  }
  // Until the player saves settings, the sliders show what the channels play at.
  MainScript* msc = hud::main_script();
  if (!msc) return;
  AudioSource* sources[] = {msc->AS_Music.get(), msc->AS_Fight.get(), msc->AS_Replic.get(), msc->AS_Interface.get(),
                            msc->AS_Ambient.get()};
  for (int i = 0; i < 5; ++i)
    if (sliders[i] && sources[i]) sliders[i]->SetValueWithoutNotify(sources[i]->volume);
}

void PausePanel_Scripts::shown() {
  // Sets the save page up: nothing selected, the stored quicksave index read back, the name field
  // filled with the name for that index, and the list read from the store.
  current_selected_file = kNone;
  lastsvindex = engine().prefs().GetInt(pref::lsinx);
  if (ipf_namesavegame) ipf_namesavegame->set_text(pref::quicksave_name(lastsvindex));
  reload_files_list();
}

// ---- Navigation -------------------------------------------------------------------------------

namespace {

void open_page(PausePanel_Scripts& p, GameObject* page) {
  hud::click();
  // Remembered for press_backtomain, which hides this page again; while current_panel is empty,
  // the main page is the one showing.
  p.current_panel = page;
  if (p.main_page) p.main_page->SetActive(false);
  if (page) page->SetActive(true);
}

}  // namespace

void PausePanel_Scripts::press_show_savefile_panel() { open_page(*this, panel_savefile.get()); }
void PausePanel_Scripts::press_show_settings_panel() { open_page(*this, panel_settings.get()); }

void PausePanel_Scripts::press_show_turbo_panel() {
  open_page(*this, panel_turbo.get());
  // Refreshed on each visit, since an advertisement may have become ready or the speed may have
  // changed since the page was last open.
  refresh_turbo_panel();
}

void PausePanel_Scripts::press_backtomain() {
  // Serves both the back buttons and the back key. An open page goes back to the main page; when
  // none is open, the same key closes the menu and the game goes on.
  if (current_panel) {
    hud::click();
    current_panel->SetActive(false);
    current_panel.reset();
    if (main_page) main_page->SetActive(true);
    return;
  }
  Press_Continue();
}

void PausePanel_Scripts::Press_Continue() {
  // The menu stays alive while its closing clip plays, so another press or the back key can still
  // arrive; the flag lets only the first one through.
  if (closing_) return;
  closing_ = true;
  hud::click();
  hud::resume(engine());
  // With a "close" clip the object is destroyed when the clip ends, through the callback set in
  // make_pause_panel; without one nothing would ever call Destr, so it is called here.
  if (auto* anim = gameObject().GetComponent<Animator>(); anim && anim->clip("close")) anim->SetTrigger("close");
  else Destr();
}

void PausePanel_Scripts::Press_Exit() {
  // Closes the menu and resumes the game first, then puts the loading screen over it.
  Press_Continue();
  open_loading_screen(engine(), kLanguageSceneIndex);
}

void PausePanel_Scripts::Destr() { scene().Destroy(&gameObject()); }

// ---- Save files -------------------------------------------------------------------------------

std::string PausePanel_Scripts::file_name(int index) const {
  // An index outside the list, kNone included if it lies out of range, gives an empty name instead
  // of reading past the end.
  if (index < 0 || index >= static_cast<int>(all_saves_paths.size())) return {};
  return SavefileController_scr::GetNameFileFromPath(all_saves_paths[static_cast<size_t>(index)]);
}

void PausePanel_Scripts::select_nothing() {
  // With no file chosen the row for a new save takes the place of the row of file operations;
  // press_to_item makes the opposite switch.
  current_selected_file = kNone;
  if (spn_newfile) spn_newfile->SetActive(true);
  if (spn_file_operation) spn_file_operation->SetActive(false);
  if (file_selecter) file_selecter->SetActive(false);
}

void PausePanel_Scripts::reload_files_list() {
  // The selection is an index into the old list and could point at another file in the new one, so
  // it is dropped before anything else.
  select_nothing();
  if (file_selecter && list_content) {
    // The marker waits outside the entries that are about to go.
    file_selecter->SetParent(list_content->parent());
  }
  for (const auto& item : all_saves_items)
    if (item) {
      item->SetActive(false);
      scene().Destroy(item.get());
    }
  all_saves_items.clear();
  SavefileController_scr& s = store(scene());
  all_saves_paths = s.GetAllSavefilesPaths();
  // The paths are already fresh at this point; without a list widget only the rows are left out.
  if (!list_content) return;
  const std::string lang = sim::language(engine());
  // Runs from the last path to the first, so the last one stands at the top. Row k therefore shows
  // path n - 1 - k, and press_to_item relies on that. The loop counter is a signed int because it
  // has to pass below 0 to end.
  for (int i = static_cast<int>(all_saves_paths.size()) - 1; i >= 0; --i) {
    const std::string& path = all_saves_paths[static_cast<size_t>(i)];
    Button* b = ui::make_button(list_content.get(), "save_" + std::to_string(i), "", "ui/button");
    ui::rect(&b->gameObject())->sizeDelta = {0, 30};
    Text* name = b->gameObject().FindChild("Text")->GetComponent<Text>();
    name->text = SavefileController_scr::GetNameFileFromPath(path);
    // Names can be typed by the player; with rich text off they show as typed and are not read as
    // markup.
    name->richText = false;
    name->alignment = HAlign::Left;
    name->color = kText;
    name->fontSize = 10;
    name->wrap = false;
    // Leaves 150 units free on the right for the date, so that a long name, which does not wrap,
    // has its own space.
    ui::rect(&name->gameObject())->stretch(10, 0, 150, 0);
    Text* when = ui::make_text(&b->gameObject(), "t_date", s.GetFileDataTime(path), 8);
    ui::rect(&when->gameObject())->stretch(0, 0, 10, 0);
    when->alignment = HAlign::Right;
    when->verticalAlignment = VAlign::Middle;
    when->color = kSilver;
    when->raycastTarget = false;
    // The listener holds a Ref and not a bare this, so a press that comes after the menu is gone
    // does nothing.
    Ref<PausePanel_Scripts> self = this;
    b->onClick.AddListener([self, i] {
      if (self) self->press_to_item(i);
    });
    all_saves_items.emplace_back(&b->gameObject());
  }
}

void PausePanel_Scripts::press_to_item(int id_item) {
  hud::click();
  // A second press on the chosen entry takes the choice back and brings the row for a new save
  // back.
  if (id_item == current_selected_file) {
    select_nothing();
    return;
  }
  current_selected_file = id_item;
  if (spn_file_operation) spn_file_operation->SetActive(true);
  if (spn_newfile) spn_newfile->SetActive(false);
  // Turns the path index into the row's place, as the rows are built in reverse: with 5 files,
  // path 4 is row 0 and path 1 is row 3.
  const int shown_at = static_cast<int>(all_saves_paths.size()) - 1 - id_item;
  if (file_selecter && shown_at >= 0 && shown_at < static_cast<int>(all_saves_items.size()) && all_saves_items[static_cast<size_t>(shown_at)]) {
    // The marker becomes a child of the row and so scrolls with it, reaching 2 units beyond it on
    // every side. That is why reload_files_list has to take it out before the rows are destroyed.
    file_selecter->SetParent(all_saves_items[static_cast<size_t>(shown_at)].get());
    ui::rect(file_selecter.get())->stretch(-2, -2, -2, -2);
    file_selecter->SetActive(true);
  }
}

bool PausePanel_Scripts::blowout_refuses() {
  MainScript* msc = hud::main_script();
  // Refuses above 100, so the 999 of a running blowout is caught while an ordinary countdown of up
  // to 100 hours is not. Without a main script there is nothing to refuse.
  if (!msc || msc->HourToBlow <= kBlowoutRunning) return false;
  msc->show_panel_message(hud::event(9), hud::event(277));
  return true;
}

bool PausePanel_Scripts::save_under(const std::string& name) {
  // A failed save is told by the notice line; what the player meant to keep was not kept.
  return static_cast<bool>(store(scene()).savegame(name));
}

void PausePanel_Scripts::press_save_new_file() {
  if (!campaign()) return;
  hud::click();
  // Asked before the index moves on, so a refused save does not use up a quicksave name.
  if (blowout_refuses()) return;
  lastsvindex = pref::next_quicksave_index(lastsvindex);
  engine().prefs().SetInt(pref::lsinx, lastsvindex);
  // The field still holds the name offered for the former index, or what the player typed over it;
  // the new index only gives the name when there is no field. Afterwards the field offers the name
  // for the new index, ready for the next save.
  save_under(ipf_namesavegame ? ipf_namesavegame->text() : pref::quicksave_name(lastsvindex));
  if (ipf_namesavegame) ipf_namesavegame->set_text(pref::quicksave_name(lastsvindex));
  reload_files_list();
}

void PausePanel_Scripts::press_saveandexit() {
  if (!campaign()) return;
  hud::click();
  if (blowout_refuses()) return;
  lastsvindex = pref::next_quicksave_index(lastsvindex);
  engine().prefs().SetInt(pref::lsinx, lastsvindex);
  // The result is kept because the list and the name field are refreshed either way, and only then
  // is it decided whether to leave.
  const bool saved = save_under(ipf_namesavegame ? ipf_namesavegame->text() : pref::quicksave_name(lastsvindex));
  if (ipf_namesavegame) ipf_namesavegame->set_text(pref::quicksave_name(lastsvindex));
  reload_files_list();
  // Leaving after a save that failed would lose the game since the last one: the menu stays.
  if (saved) Press_Exit();
}

void PausePanel_Scripts::press_resave_file() {
  if (!campaign() || current_selected_file == kNone) return;
  hud::click();
  if (blowout_refuses()) return;
  // Saves again under the name taken from the selected path. The quicksave index and the name
  // field stay as they are, since no new name is used.
  save_under(file_name(current_selected_file));
  reload_files_list();
}

void PausePanel_Scripts::press_load_selected_game() {
  if (current_selected_file == kNone) return;
  hud::click();
  SavefileController_scr& s = store(scene());
  // Read it first: a file that does not read must not replace the game being played.
  if (!s.load_preview(current_selected_file)) {
    engine().service<Notices>().post(Notice::LoadFailed);
    return;
  }
  // The menu is hidden while the save is loaded and comes back if that fails, with the selection
  // as it was, so the player can pick another file.
  gameObject().SetActive(false);
  if (!s.loadgame(current_selected_file)) {
    gameObject().SetActive(true);
    return;
  }
  // The scene to open comes from the save itself, so savedata may only be read once loadgame has
  // succeeded.
  open_loading_screen(engine(), sector_scene_index(s.savedata.lastsectorplay));
  Destr();
}

void PausePanel_Scripts::press_delete_selected_game() {
  if (current_selected_file == kNone) return;
  hud::click();
  // When the delete fails, the list and the selection stay untouched. After a success the list
  // must be read again, because the remaining files may have new indexes.
  if (!store(scene()).deletesavefile(current_selected_file)) return;
  reload_files_list();
  if (ipf_namesavegame) ipf_namesavegame->set_text(pref::quicksave_name(lastsvindex));
}

// ---- Settings ---------------------------------------------------------------------------------

void PausePanel_Scripts::Save_Setting_change() {
  // The sliders have no listeners of their own in the menu, so this button is what applies and
  // stores them; going back without it writes nothing. A missing camera slider falls back to the
  // default value.
  Prefs& prefs = engine().prefs();
  const float speed = sl_speedCam ? sl_speedCam->value() : pref::kCamSpeedDefault;
  const float inertia = sl_inertiaCam ? sl_inertiaCam->value() : pref::kCamInertDefault;
  if (Camera_Scroll_Scr* cam = Camera_Scroll_Scr::of(scene())) {
    cam->Inertia = inertia;
    // Both are set to the slider's value, so the running camera follows the new setting at once
    // instead of keeping its former Speedmax.
    cam->Speed = speed;
    cam->Speedmax = speed;
  }
  prefs.SetFloat(pref::opt_cam_speed, speed);
  prefs.SetFloat(pref::opt_cam_inert, inertia);
  SaveVolume();
  Press_Continue();
}

void PausePanel_Scripts::SaveVolume() {
  pref::Volumes v;
  v.music = sl_music ? sl_music->value() : 0;
  v.fight = sl_fight ? sl_fight->value() : 0;
  v.replic = sl_replic ? sl_replic->value() : 0;
  v.intf = sl_interface ? sl_interface->value() : 0;
  v.ambient = sl_ambient ? sl_ambient->value() : 0;
  // Stored before the main script is told to set its volumes; from then on LoadVolume finds stored
  // values and no longer asks the audio channels.
  pref::store_volumes(engine().prefs(), v);
  if (MainScript* msc = hud::main_script()) msc->SetVolumesetting();
}

// ---- Turbo ------------------------------------------------------------------------------------

void PausePanel_Scripts::refresh_turbo_panel() {
  Engine& e = engine();
  // Both buttons are hidden first, and each branch shows only the one it needs. At normal speed
  // with no advertisement ready, neither appears.
  if (btn_watch_ad_turbo) btn_watch_ad_turbo->gameObject().SetActive(false);
  if (btn_activating_turbo) btn_activating_turbo->gameObject().SetActive(false);
  if (sim::time_scale() < 2) {
    const Ads_Script* ads = Ads_Script::Instance.get();
    if (!ads || !ads->TurboRewardIsReady) return;
    set(t_activating_turbo, hud::caps_event(e, 330));
    if (btn_watch_ad_turbo) {
      btn_watch_ad_turbo->gameObject().SetActive(true);
      btn_watch_ad_turbo->interactable = true;
    }
    set(t_watch_ad_turbo, hud::caps_event(e, 332));
  } else {
    // Turbo is running, so no advertisement is asked for: the button is there at once and switches
    // turbo off.
    if (btn_activating_turbo) btn_activating_turbo->gameObject().SetActive(true);
    set(t_activating_turbo, hud::caps_event(e, 331));
  }
}

void PausePanel_Scripts::press_watch_ad() {
  Ads_Script* ads = Ads_Script::Instance.get();
  if (!ads) return;
  hud::click();
  // The reward arrives through a callback, perhaps after the menu has been closed; the Ref turns
  // it into nothing then.
  Ref<PausePanel_Scripts> self = this;
  ads->ShowRewardedTurboAd([self] {
    if (self) self->claim_turbo_reward();
  });
  // Blocks a second request while the first is under way. The order is harmless even if the reward
  // came during the call, as claim_turbo_reward leaves the button disabled too.
  if (btn_watch_ad_turbo) btn_watch_ad_turbo->interactable = false;
}

void PausePanel_Scripts::claim_turbo_reward() {
  // The reward does not start turbo itself; it uncovers the button that does, in place of the one
  // for the advertisement.
  if (btn_activating_turbo) btn_activating_turbo->gameObject().SetActive(true);
  if (btn_watch_ad_turbo) {
    btn_watch_ad_turbo->gameObject().SetActive(false);
    btn_watch_ad_turbo->interactable = false;
  }
  set(t_watch_ad_turbo, hud::caps_event(engine(), 338));
}

void PausePanel_Scripts::press_activate_turbo() {
  MainScript* msc = hud::main_script();
  Loader* l = Loader::lngc.get();
  if (!l) return;
  GameUI_Scripts* gui = GameUI_Scripts::of(engine());
  // A toggle between 1 and 2. TimScale has to change before Press_Continue at the end, because
  // resuming goes back to the chosen speed and would otherwise bring back the old one.
  if (l->TimScale < 2) {
    l->TimScale = 2;
    if (gui) gui->turbo_unlocked = true;
    if (msc) msc->show_quickmessage("TURBO ON");
  } else {
    l->TimScale = 1;
    // Switching turbo off ends it: the next time needs another advertisement.
    if (gui) gui->turbo_unlocked = false;
    if (msc) msc->show_quickmessage("TURBO OFF");
  }
  Press_Continue();
}

// ---- Widgets ----------------------------------------------------------------------------------

namespace {

Button* menu_button(Engine& engine, GameObject* parent, const std::string& name, int line, float y, const std::string& icon,
                    const std::string& fixed = {}) {
  Ref<Text> caption;
  Button* b = panel_kit::labelled_button(parent, name, {0.5f, 1}, {0, y}, {260, 30}, caption, true);
  // A fixed caption wins over the event line, so a caller that passes one may give any line
  // number; the turbo button passes 0.
  caption->text = fixed.empty() ? hud::caps_event(engine, line) : fixed;
  caption->fontSize = 10;
  Image* ic = ui::make_image(&b->gameObject(), "icon", icon, kAmber);
  ic->preserveAspect = true;
  ic->raycastTarget = false;
  ui::rect(&ic->gameObject())->anchor_at({0, 0.5f}, {10, 0}, {18, 18});
  return b;
}

GameObject* page(GameObject* box, const std::string& name, Engine& engine, int heading) {
  GameObject* p = ui::create(box, name);
  // The heading below is found again by its name "t_heading" when the turbo page replaces its
  // text, so the two names must stay the same.
  ui::rect(p)->stretch(18, 16, 18, 16);
  Text* t = hud::label(p, "t_heading", 12, {0.5f, 1}, {0, -2}, {360, 18});
  t->text = hud::caps_event(engine, heading);
  t->color = kAmber;
  t->bold = true;
  t->alignment = HAlign::Center;
  return p;
}

Button* back_button(Engine& engine, GameObject* parent, PausePanel_Scripts& pp) {
  Ref<Text> caption;
  Button* b = panel_kit::labelled_button(parent, "btn_back", {0, 0}, {0, 0}, {110, 26}, caption, true);
  caption->text = hud::caps_event(engine, hud_text::kBack);
  caption->fontSize = 9;
  // All the pages share this one handler, which needs no page argument because current_panel tells
  // it what to hide.
  hud::on_click(b, &pp, &PausePanel_Scripts::press_backtomain);
  b->gameObject().AddComponent<hud::TooltipText>()->text = [] { return hud::event(hud_text::kBack) + " (Esc)"; };
  return b;
}

Slider* setting(Engine& engine, GameObject* parent, const std::string& name, int line, float y, float min, float max) {
  Text* t = hud::label(parent, "t_" + name, 9, {0, 1}, {0, y}, {150, 18});
  t->text = hud::caps_event(engine, line);
  t->verticalAlignment = VAlign::Middle;
  // Starts at its minimum; the real value is put in by Start or LoadVolume. The label takes 150
  // units and the slider runs from 160 to 390, inside the page's 404.
  Slider* s = ui::make_slider(parent, name, min, max, min);
  ui::rect(&s->gameObject())->anchor_at({0, 1}, {160, y}, {230, 18});
  return s;
}

GameObject* make_pause_panel(Scene& scene, GameObject* parent) {
  Engine& engine = scene.engine();
  const panel_kit::Modal modal = panel_kit::make_modal(scene, parent, "PausePanel", kBox);
  GameObject* root = modal.root;
  GameObject* box = modal.box;
  auto* pp = root->AddComponent<PausePanel_Scripts>();

  // Main page.
  GameObject* main = page(box, "main_page", engine, hud_text::kPauseTitle);
  pp->main_page = main;
  // Buttons are 30 high and set 36 apart, which leaves a gap of 6 between them.
  Button* resume = menu_button(engine, main, "btn_continue", hud_text::kContinue, -30, "hud/play");
  hud::on_click(resume, pp, &PausePanel_Scripts::Press_Continue);
  resume->gameObject().AddComponent<hud::TooltipText>()->text = [] { return hud::event(hud_text::kContinue) + " (Esc)"; };
  Button* files = menu_button(engine, main, "btn_savefiles", 181, -66, "hud/save");
  hud::on_click(files, pp, &PausePanel_Scripts::press_show_savefile_panel);
  pp->btn_savefiles = files;
  hud::on_click(menu_button(engine, main, "btn_settings", 86, -102, "hud/settings"), pp, &PausePanel_Scripts::press_show_settings_panel);
  Button* turbo = menu_button(engine, main, "btn_turbo", 0, -138, "hud/turbo", "TURBO");
  hud::on_click(turbo, pp, &PausePanel_Scripts::press_show_turbo_panel);
  pp->btn_turbo = turbo;
  Text* to_menu = hud::label(main, "t_exit", 9, {0.5f, 1}, {0, -180}, {260, 14});
  to_menu->text = hud::caps_event(engine, 87);
  to_menu->color = kSilver;
  to_menu->alignment = HAlign::Center;
  Button* save_exit = menu_button(engine, main, "btn_saveandexit", 183, -198, "hud/save");
  hud::on_click(save_exit, pp, &PausePanel_Scripts::press_saveandexit);
  pp->btn_saveandexit = save_exit;
  hud::on_click(menu_button(engine, main, "btn_exit", 135, -234, "hud/back"), pp, &PausePanel_Scripts::Press_Exit);
  Text* keys = hud::label(main, "t_keys", 8, {0.5f, 0}, {0, 2}, {380, 24});
  keys->text = hud::event(hud_text::kTipMapControls);
  keys->color = kSilver;
  keys->alignment = HAlign::Center;

  // Save files.
  GameObject* saves = page(box, "panel_savefile", engine, hud_text::kSaves);
  pp->panel_savefile = saves;
  ScrollRect* list = ui::make_scroll_view(saves, "files", /*list=*/true);
  // Keeps 72 units free below the list: the back button takes the lowest 26 and the row above it
  // runs from 34 to 64.
  ui::rect(&list->gameObject())->stretch(0, 72, 0, 24);
  if (auto* layout = list->content->GetComponent<LayoutGroup>()) {
    layout->spacing = 3;
    layout->padLeft = layout->padRight = layout->padTop = layout->padBottom = 4;
  }
  pp->list_content = list->content.get();
  Image* marker = ui::make_image(&list->gameObject(), "file_selecter", "ui/selection_frame", kAmber);
  marker->type = Image::Type::Sliced;
  marker->raycastTarget = false;
  pp->file_selecter = &marker->gameObject();
  marker->gameObject().SetActive(false);

  GameObject* fresh = ui::create(saves, "spn_newfile");
  ui::rect(fresh)->anchor_at({0, 0}, {0, 34}, {404, 30});
  InputField* field = ui::make_input_field(fresh, "ipf_namesavegame", hud::caps_event(engine, hud_text::kNewSave));
  ui::rect(&field->gameObject())->anchor_at({0, 0.5f}, {0, 0}, {260, 28});
  field->characterLimit = 40;
  pp->ipf_namesavegame = field;
  Ref<Text> save_caption;
  Button* save = panel_kit::labelled_button(fresh, "btn_save", {1, 0.5f}, {0, 0}, {136, 28}, save_caption, true);
  save_caption->text = hud::caps_event(engine, 181);
  save_caption->fontSize = 10;
  hud::on_click(save, pp, &PausePanel_Scripts::press_save_new_file);
  pp->spn_newfile = fresh;

  GameObject* ops = ui::create(saves, "spn_file_operation");
  // The same rectangle as the row for a new save, so only one of the two may be active at a time.
  ui::rect(ops)->anchor_at({0, 0}, {0, 34}, {404, 30});
  const std::pair<const char*, int> op_buttons[] = {{"btn_resave", 334}, {"btn_load", 182}, {"btn_delete", 137}};
  float x = 0;
  for (const auto& [name, line] : op_buttons) {
    Ref<Text> caption;
    Button* b = panel_kit::labelled_button(ops, name, {0, 0.5f}, {x, 0}, {130, 28}, caption, true);
    caption->text = hud::caps_event(engine, line);
    caption->fontSize = 9;
    // Three buttons 130 wide at steps of 137 end at 2 * 137 + 130 = 404, the full width of the
    // row.
    x += 137;
    // The text line decides which handler a button gets, so a new entry in op_buttons needs its
    // own test here, and a changed line number has to change in both places.
    if (line == 334) hud::on_click(b, pp, &PausePanel_Scripts::press_resave_file);
    if (line == 182) hud::on_click(b, pp, &PausePanel_Scripts::press_load_selected_game);
    if (line == 137) hud::on_click(b, pp, &PausePanel_Scripts::press_delete_selected_game);
  }
  ops->SetActive(false);
  pp->spn_file_operation = ops;
  back_button(engine, saves, *pp);

  // Settings.
  GameObject* settings = page(box, "panel_settings", engine, 86);
  pp->panel_settings = settings;
  Text* cam = hud::label(settings, "t_camera", 9, {0, 1}, {0, -26}, {300, 14});
  cam->text = hud::caps_event(engine, hud_text::kCamera);
  cam->color = kAmber;
  pp->sl_speedCam = setting(engine, settings, "sl_speedCam", 59, -42, 0.2f, 2.0f);
  pp->sl_inertiaCam = setting(engine, settings, "sl_inertiaCam", 196, -64, 1, 30);
  Text* vol = hud::label(settings, "t_volume", 9, {0, 1}, {0, -92}, {300, 14});
  vol->text = hud::caps_event(engine, hud_text::kVolume);
  vol->color = kAmber;
  pp->sl_music = setting(engine, settings, "sl_music", 289, -108, 0, 1);
  pp->sl_fight = setting(engine, settings, "sl_fight", 290, -130, 0, 1);
  pp->sl_replic = setting(engine, settings, "sl_replic", 291, -152, 0, 1);
  pp->sl_interface = setting(engine, settings, "sl_interface", 292, -174, 0, 1);
  pp->sl_ambient = setting(engine, settings, "sl_ambient", 293, -196, 0, 1);
  Ref<Text> apply_caption;
  Button* apply = panel_kit::labelled_button(settings, "btn_save_settings", {1, 0}, {0, 0}, {200, 26}, apply_caption, true);
  apply_caption->text = hud::caps_event(engine, 195);
  apply_caption->fontSize = 9;
  hud::on_click(apply, pp, &PausePanel_Scripts::Save_Setting_change);
  back_button(engine, settings, *pp);

  // Turbo.
  GameObject* turbo_page = page(box, "panel_turbo", engine, 0);
  turbo_page->FindChild("t_heading")->GetComponent<Text>()->text = "TURBO";
  pp->panel_turbo = turbo_page;
  Text* about = hud::label(turbo_page, "t_about", 10, {0.5f, 1}, {0, -30}, {380, 130});
  about->text = hud::event(1) + "\n\n" + hud::event(2) + "\n\n" + hud::event(3);
  about->alignment = HAlign::Center;
  // The caption goes straight into the component's field, because refresh_turbo_panel changes it
  // later; the other captions are set once and need no field.
  Button* watch = panel_kit::labelled_button(turbo_page, "btn_watch_ad_turbo", {0.5f, 1}, {0, -176}, {240, 30}, pp->t_watch_ad_turbo, true);
  Image* ad_icon = ui::make_image(&watch->gameObject(), "icon", "hud/ad", kAmber);
  ad_icon->preserveAspect = true;
  ad_icon->raycastTarget = false;
  ui::rect(&ad_icon->gameObject())->anchor_at({0, 0.5f}, {10, 0}, {18, 18});
  hud::on_click(watch, pp, &PausePanel_Scripts::press_watch_ad);
  pp->btn_watch_ad_turbo = watch;
  Button* activate = panel_kit::labelled_button(turbo_page, "btn_activating_turbo", {0.5f, 1}, {0, -214}, {240, 30},
                                                pp->t_activating_turbo, true);
  hud::on_click(activate, pp, &PausePanel_Scripts::press_activate_turbo);
  pp->btn_activating_turbo = activate;
  back_button(engine, turbo_page, *pp);

  // Leaves the main page as the only visible one, which agrees with current_panel being empty at
  // the start.
  for (GameObject* p : {saves, settings, turbo_page}) p->SetActive(false);

  Ref<PausePanel_Scripts> ref = pp;
  panel_kit::on_back_key(root, [ref] {
    // While an advertisement is showing, the key belongs to it; otherwise one press would close
    // the menu behind it as well.
    if (ref && !hud::ad_showing()) ref->press_backtomain();
  });
  Animator* anim = panel_kit::add_open_animation(root);
  // Fades the whole panel out in 0.15 s and then destroys it. Press_Continue looks the clip up and
  // triggers it by the name "close", so these names have to stay in step with it.
  anim->add_clip("close", 0.15f).alpha("", {{0, 1.0f}, {0.15f, 0.0f}}).on_end([ref] {
    if (ref) ref->Destr();
  });
  anim->on_trigger("", "close", "close");
  return root;
}

}  // namespace

// Instantiate in open_pause_panel finds the template by this same name.
void register_pause_panel_template() { Scene::RegisterTemplate("PausePanel", make_pause_panel); }

PausePanel_Scripts* open_pause_panel(Engine& engine) {
  // Without a loader no sector is running, so no menu is made. Callers have to expect null from
  // here and also when the template gives no object.
  if (!Loader::lngc) return nullptr;
  GameObject* o = engine.scene().Instantiate("PausePanel", sim::interface_root(engine));
  return o ? o->GetComponent<PausePanel_Scripts>() : nullptr;
}

}  // namespace karvell
