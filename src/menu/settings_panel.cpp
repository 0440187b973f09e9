/*
 * Builds the menu's settings page and turns its taps into stored preferences. build_settings_panel
 * creates the widgets, keeps them in refs on the component and leaves the page inactive with empty
 * captions; init later fills in the texts and shows the stored language and frame-rate choice. The
 * preferences hold the state and the widgets mirror it: an icon tap writes its key and redraws
 * both icon pairs from what is stored. Icon and frame-rate changes apply in place, while a
 * language change loads another scene.
 */
#include "menu/settings_panel.h"

#include "menu/main_menu.h"
#include "menu/menu_look.h"
#include "persistence/pref_keys.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kSilver;
using menu_look::kText;

namespace {

constexpr int kMenuLineLanguage = 151;
constexpr int kMenuLineDefault = 152;
constexpr int kMenuLineAlternative = 153;
constexpr int kMenuLinePolicy = 160;
constexpr Vec2 kMarkerPlace{0, 3.2f};

// Moves the frame by making it a child of the chosen button, so one marker serves both buttons of
// a pair. With anchors and pivot all at the middle, the position is an offset from the button's
// centre, and being the last sibling draws the marker over the button's other children.
void place_marker(GameObject* marker, Button* on) {
  if (!marker || !on) return;
  marker->SetParent(&on->gameObject());
  auto* rt = ui::rect(marker);
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = kMarkerPlace;
  marker->SetAsLastSibling();
}

}  // namespace

void mm_setting_panel_scripts::Start() { init(); }

void mm_setting_panel_scripts::init() {
  // Without a shell this returns before the flag is set, so a later call can still do the work;
  // after one full run, further calls do nothing.
  if (!shell || inited_) return;
  inited_ = true;
  mm_main_scripts& s = *shell;
  s.set_upper(t_icons, 133);
  s.set_upper(t_mutants, 134);
  s.set_upper(t_zelkers, 135);
  s.set_upper(t_fps, 43);
  s.set_upper(t_language, kMenuLineLanguage);
  s.set_upper(t_policy, kMenuLinePolicy);
  for (const auto& t : {t_zl_def, t_mt_def}) s.set_upper(t, kMenuLineDefault);
  for (const auto& t : {t_zl_new, t_mt_new}) s.set_upper(t, kMenuLineAlternative);
  Prefs& prefs = engine().prefs();
  // A missing key means 60 frames, so the toggle is on when the key is absent. Setting it without
  // notifying keeps the listener from playing a click and writing the preference while the page is
  // only being filled in.
  if (tgl_60fps) tgl_60fps->SetIsOnWithoutNotify(!prefs.HasKey(pref::lowfps));
  // An absent key reads 0, which equals kLangRussian, so Russian is marked before any choice was
  // made. A value that is neither language leaves both buttons as they were built.
  const int lang = prefs.GetInt(pref::lang_id);
  if (lang == pref::kLangEnglish) {
    menu_look::set_selected(tgl_rus.get(), false);
    menu_look::set_selected(tgl_eng.get(), true);
  } else if (lang == pref::kLangRussian) {
    menu_look::set_selected(tgl_rus.get(), true);
    menu_look::set_selected(tgl_eng.get(), false);
  }
  on_shown();
}

// Puts both pairs into the state for the default pack, where the disabled button is the one in
// use, and then lets CheckIconSeetting correct the pairs set to 1. Without this reset, going back
// from the alternative pack would leave its button disabled.
void mm_setting_panel_scripts::on_shown() {
  for (const auto& b : {bnt_zl_ic_def, bnt_mt_ic_def}) menu_look::set_enabled(b.get(), false);
  for (const auto& b : {btn_zl_ic_new, btn_mt_ic_new}) menu_look::set_enabled(b.get(), true);
  CheckIconSeetting();
}

// Relies on the reset in on_shown: the else branches move only the marker and do not touch the
// buttons. Only the value 1 selects the alternative; any other number counts as default.
void mm_setting_panel_scripts::CheckIconSeetting() {
  Prefs& prefs = engine().prefs();
  if (prefs.GetInt(pref::iczlid) == 1) {
    menu_look::set_enabled(bnt_zl_ic_def.get(), true);
    menu_look::set_enabled(btn_zl_ic_new.get(), false);
    place_marker(rct_selecter_icons.get(), btn_zl_ic_new.get());
  } else {
    place_marker(rct_selecter_icons.get(), bnt_zl_ic_def.get());
  }
  if (prefs.GetInt(pref::icmid) == 1) {
    menu_look::set_enabled(bnt_mt_ic_def.get(), true);
    menu_look::set_enabled(btn_mt_ic_new.get(), false);
    place_marker(rct_selecter_iconsmutant.get(), btn_mt_ic_new.get());
  } else {
    place_marker(rct_selecter_iconsmutant.get(), bnt_mt_ic_def.get());
  }
}

void mm_setting_panel_scripts::Press_ZlkIconChange(int Ind) {
  // Anything but 1 is stored as 0, so an Ind of 2 selects the default pack.
  engine().prefs().SetInt(pref::iczlid, Ind == 1 ? 1 : 0);
  on_shown();
}

void mm_setting_panel_scripts::Press_MutIconChange(int Ind) {
  engine().prefs().SetInt(pref::icmid, Ind == 1 ? 1 : 0);
  on_shown();
}

void mm_setting_panel_scripts::press_max_fps_toggle() {
  Prefs& prefs = engine().prefs();
  // The choice is kept by the key's presence: on deletes it, off writes it. The new rate is also
  // set at once, so no restart is needed. A missing toggle is treated as off.
  if (tgl_60fps && tgl_60fps->isOn()) {
    prefs.DeleteKey(pref::lowfps);
    engine().app().set_target_frame_rate(60);
  } else {
    prefs.SetInt(pref::lowfps, 1);
    engine().app().set_target_frame_rate(30);
  }
}

void mm_setting_panel_scripts::Prees_change_tgl_eng() {
  menu_look::set_selected(tgl_rus.get(), false);
  menu_look::set_selected(tgl_eng.get(), true);
  // Stored before the scene load, so that the next scene can read the new language. Nothing here
  // rewrites the captions already filled in by init.
  engine().prefs().SetInt(pref::lang_id, pref::kLangEnglish);
  reload_game();
}

void mm_setting_panel_scripts::Prees_change_tgl_ru() {
  menu_look::set_selected(tgl_rus.get(), true);
  menu_look::set_selected(tgl_eng.get(), false);
  engine().prefs().SetInt(pref::lang_id, pref::kLangRussian);
  reload_game();
}

void mm_setting_panel_scripts::reload_game() { engine().LoadScene(kLanguageSceneIndex); }

mm_setting_panel_scripts* build_settings_panel(GameObject* content, mm_main_scripts& shell) {
  using menu_look::button;
  using menu_look::frame;
  using menu_look::label;
  Engine& engine = content->engine();
  Image* bg = frame(content, "gamepanel_setting", "ui/panel", {0.5f, 0.5f}, {}, {});
  GameObject* root = &bg->gameObject();
  ui::rect(root)->stretch();
  auto* p = root->AddComponent<mm_setting_panel_scripts>();
  p->shell = &shell;
  // The click handlers capture this Ref and test it before each call, so a tap does nothing once
  // it is empty.
  Ref<mm_setting_panel_scripts> self = p;
  shell.gamepanel_setting = root;

  p->t_language = label(root, "t_language", "", 11, kAmber, {0, 1}, {16, -12}, {260, 18});
  Ref<Text> rus, eng;
  p->tgl_rus = button(root, "tgl_rus", {0, 1}, {16, -34}, {130, 30}, rus, [self] {
    if (self) self->Prees_change_tgl_ru();
  });
  rus->text = "РУССКИЙ";
  p->tgl_eng = button(root, "tgl_eng", {0, 1}, {154, -34}, {130, 30}, eng, [self] {
    if (self) self->Prees_change_tgl_eng();
  });
  eng->text = "ENGLISH";

  Toggle* fps = ui::make_toggle(root, "tgl_60fps", "", true);
  ui::rect(&fps->gameObject())->anchor_at({0, 1}, {316, -36}, {26, 26});
  // The bool is ignored because the handler reads the toggle itself. Capturing the engine by
  // reference binds the Engine object, not the local name, so it must outlive this toggle.
  fps->onValueChanged.AddListener([self, &engine](bool) {
    menu_look::play_click(engine);
    if (self) self->press_max_fps_toggle();
  });
  p->tgl_60fps = fps;
  if (GameObject* cap = fps->gameObject().FindChild("Label")) {
    auto* t = cap->GetComponent<Text>();
    t->color = kText;
    t->fontSize = 12;
    t->bold = true;
    ui::rect(cap)->anchor_at({0, 0.5f}, {32, 0}, {150, 26});
    // The caption stands beside the small box: a tap on it flips the toggle too.
    t->raycastTarget = true;
    p->t_fps = t;
  }

  p->t_icons = label(root, "t_icons", "", 11, kAmber, {0, 1}, {16, -84}, {260, 18});
  // Makes one icon button with its caption and stores the caption through the reference, so that
  // init can fill in the text. A button at y = -128 is 96 high and its caption is placed at -228,
  // which leaves a gap of 4.
  auto pack = [&](const std::string& name, float x, float y, const std::string& sprite, Ref<Text>& caption,
                  std::function<void()> click) {
    Button* b = menu_look::picture_button(root, name, sprite, {0, 1}, {x, y}, {96, 96}, std::move(click), "ui/slot");
    caption = label(root, name + "_caption", "", 9, kSilver, {0, 1}, {x, y - 100}, {96, 14}, HAlign::Center);
    return b;
  };
  // Fallback pictures, replaced one by one from the first mutant in the content. With a single
  // icon there, only the default picture changes and the alternative keeps its fallback.
  std::string mutant = "mutants/p0/none", mutant_alt = "mutants/p1/none";
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready() && !store.content().items.array_all_mutant.empty()) {
    const auto& icons = store.content().items.array_all_mutant.front().Icon;
    if (icons.size() > 0) mutant = icons[0];
    if (icons.size() > 1) mutant_alt = icons[1];
  }
  p->t_zelkers = label(root, "t_zelkers", "", 10, kText, {0, 1}, {16, -108}, {220, 16});
  p->bnt_zl_ic_def = pack("bnt_zl_ic_def", 16, -128, "portraits/p0/g00_r2", p->t_zl_def, [self] {
    if (self) self->Press_ZlkIconChange(0);
  });
  p->btn_zl_ic_new = pack("btn_zl_ic_new", 122, -128, "portraits/p1/g00_r2", p->t_zl_new, [self] {
    if (self) self->Press_ZlkIconChange(1);
  });
  p->t_mutants = label(root, "t_mutants", "", 10, kText, {0, 1}, {260, -108}, {220, 16});
  p->bnt_mt_ic_def = pack("bnt_mt_ic_def", 260, -128, mutant, p->t_mt_def, [self] {
    if (self) self->Press_MutIconChange(0);
  });
  p->btn_mt_ic_new = pack("btn_mt_ic_new", 366, -128, mutant_alt, p->t_mt_new, [self] {
    if (self) self->Press_MutIconChange(1);
  });
  for (auto* marker_ref : {&p->rct_selecter_icons, &p->rct_selecter_iconsmutant}) {
    Image* m = ui::make_image(root, marker_ref == &p->rct_selecter_icons ? "rct_selecter_icons" : "rct_selecter_iconsmutant",
                              "ui/selection_frame", kAmber);
    m->type = Image::Type::Sliced;
    // The marker lies over the button in use and must not take taps meant for what is beneath it.
    m->raycastTarget = false;
    // Four units wider than the 96-unit button on each side.
    ui::rect(&m->gameObject())->sizeDelta = {104, 104};
    *marker_ref = &m->gameObject();
  }
  Ref<mm_main_scripts> sref = &shell;
  button(root, "btn_policy", {0, 0}, {16, 14}, {300, 28}, p->t_policy, [sref] {
    if (sref) sref->press_policy();
  }, false);
  p->t_policy->color = kAmber;
  root->SetActive(false);
  return p;
}

}  // namespace karvell
