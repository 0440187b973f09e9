// The main menu scene: the background and the start screen, the shell (side bar, credits, the
// advertisement offer) with its panels, and the exit question.
#include "ads/ads_script.h"
#include "menu/campaign_end.h"
#include "menu/group_editor.h"
#include "menu/main_menu.h"
#include "menu/menu_panels.h"
#include "menu/mercenaries.h"
#include "menu/play_panel.h"
#include "menu/settings_panel.h"
#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/prefs.h"
#include "world/content_store.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "world/scenes.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kSilver;
using menu_look::kText;

namespace {

// The bar starts at 10 and ends at 186, and the content starts at kSidebarWidth + 20, which is 196
// and leaves 10 between them.
constexpr float kSidebarWidth = 176;
constexpr float kTopBar = 48;

// The screen hangs on the root beside "Shell", because it has to be visible while "Shell" is still
// inactive. TouchToPlay() swaps the two.
void build_start_screen(GameObject* root, mm_main_scripts& shell) {
  GameObject* screen = ui::create(root, "StartScreen");
  ui::rect(screen)->stretch();
  shell.start_screen = screen;
  Ref<mm_main_scripts> self = &shell;
  // The whole screen is the button: a tap anywhere enters the menu.
  Button* tap = ui::make_button(screen, "btn_touch", "", "");
  ui::rect(&tap->gameObject())->stretch();
  if (auto* img = tap->gameObject().GetComponent<Image>()) img->color = Color{0, 0, 0, 0.25f};
  tap->onClick.AddListener([self] {
    if (self) self->TouchToPlay();
  });
  Text* title = menu_look::label(screen, "t_title", "KARVELL", 44, kAmber, {0.5f, 0.5f}, {0, 40}, {600, 60}, HAlign::Center);
  title->bold = true;
  shell.t_prompt = menu_look::label(screen, "t_prompt", "", 13, kText, {0.5f, 0.5f}, {0, -30}, {600, 24}, HAlign::Center);
  auto* anim = shell.t_prompt->gameObject().AddComponent<Animator>();
  anim->add_clip("pulse", 1.6f, true).alpha("", {{0, 1.0f}, {0.8f, 0.35f}, {1.6f, 1.0f}});
}

void build_sidebar(GameObject* shell_object, mm_main_scripts& shell) {
  Image* bar = menu_look::frame(shell_object, "Sidebar", "ui/panel", {0, 0.5f}, {10, 0}, {kSidebarWidth, 430});
  GameObject* b = &bar->gameObject();
  // Replaces the fixed height of 430: anchored from bottom to top with a height of -20, the bar is
  // 20 shorter than its parent. A parent 540 high gives 520, with 10 free at each end.
  ui::rect(b)->anchorMin = {0, 0};
  ui::rect(b)->anchorMax = {0, 1};
  ui::rect(b)->pivot = {0, 0.5f};
  ui::rect(b)->sizeDelta = {kSidebarWidth, -20};
  ui::rect(b)->anchoredPosition = {10, 0};
  Text* logo = menu_look::label(b, "t_logo", "KARVELL", 20, kAmber, {0.5f, 1}, {0, -12}, {160, 30}, HAlign::Center);
  logo->bold = true;
  Image* rule = ui::make_image(b, "divider", "ui/divider", kAmber.with_alpha(0.6f));
  ui::rect(&rule->gameObject())->anchor_at({0.5f, 1}, {0, -46}, {150, 4});
  Ref<mm_main_scripts> self = &shell;
  // One row per button. `text` points at the shell's own field, which labelled_button fills and
  // localize() writes later; `press` is the step that follows OpenPanel().
  struct Entry {
    const char* name;
    Ref<Text>* text;
    int panel;
    void (mm_main_scripts::*press)();
  };
  const Entry entries[] = {
      {"btn_company", &shell.t_company, kPanelPlay, &mm_main_scripts::press_company},
      {"btn_fastgame", &shell.t_fastgame, kPanelPlay, &mm_main_scripts::press_fastgame},
      {"btn_mygroups", &shell.t_mygroups, kPanelMyGroup, &mm_main_scripts::press_mygroups},
      {"btn_mercenary", &shell.t_mercenary, kPanelMercenary, &mm_main_scripts::press_mercanary},
      {"btn_settings", &shell.t_settings, kPanelSettings, &mm_main_scripts::press_settings},
  };
  // A step of 42 with buttons 34 high leaves 8 between them: -60, -102, -144, -186, -228.
  float y = -60;
  for (const Entry& e : entries) {
    // OpenPanel plays the click itself.
    Button* btn = panel_kit::labelled_button(b, e.name, {0.5f, 1}, {0, y}, {156, 34}, *e.text, true);
    // Copies `panel` and `press`, as the table that `e` refers to is gone once this function
    // returns.
    btn->onClick.AddListener([self, panel = e.panel, press = e.press] {
      if (!self) return;
      // The order counts: OpenPanel() switches off whatever is in Panels, then `press` shows the
      // wanted panel. Company and fast game share kPanelPlay, so only `press` tells them apart.
      self->OpenPanel(panel);
      ((*self).*press)();
    });
    y -= 42;
  }
  Button* exit = panel_kit::labelled_button(b, "btn_exit", {0.5f, 0}, {0, 30}, {156, 30}, shell.t_exit, false);
  exit->onClick.AddListener([self] {
    if (!self) return;
    // press_exit_panel() is silent and OpenPanel() is not called on this path, so the click has to
    // be played here.
    self->play_effect_click();
    self->press_exit_panel();
  });
  shell.t_version = menu_look::label(b, "t_version", "", 8, kSilver, {0.5f, 0}, {0, 10}, {156, 14}, HAlign::Center);
}

void build_top_bar(GameObject* shell_object, mm_main_scripts& shell) {
  Image* plate = menu_look::frame(shell_object, "money_plate", "ui/panel_plain", {1, 1}, {-10, -10}, {200, 30},
                                  Color{0.118f, 0.129f, 0.106f, 0.92f});
  Image* icon = ui::make_image(&plate->gameObject(), "ic_credits", "hud/credits", kAmber);
  icon->preserveAspect = true;
  ui::rect(&icon->gameObject())->anchor_at({0, 0.5f}, {6, 0}, {22, 22});
  shell.t_money = menu_look::label(&plate->gameObject(), "t_money", "", 14, kAmber, {1, 0.5f}, {-10, 0}, {160, 26},
                                   HAlign::Right);
  shell.t_money->bold = true;
  Ref<mm_main_scripts> self = &shell;
  Button* ad = panel_kit::labelled_button(shell_object, "btn_watch_ad_500", {1, 1}, {-220, -10}, {210, 30}, shell.t_watch_ad, true);
  ad->onClick.AddListener([self] {
    if (!self) return;
    self->play_effect_click();
    self->press_watch_ad_500();
  });
  shell.t_watch_ad->color = kAmber;
  shell.t_watch_ad->fontSize = 10;
  Image* ad_icon = ui::make_image(&ad->gameObject(), "ic_ad", "hud/ad", kAmber);
  ad_icon->preserveAspect = true;
  ad_icon->raycastTarget = false;
  ui::rect(&ad_icon->gameObject())->anchor_at({0, 0.5f}, {6, 0}, {20, 20});
  ui::rect(&shell.t_watch_ad->gameObject())->stretch(26, 0, 4, 0);
  // Shown by the shell's check once the credit advertisement has loaded.
  ad->gameObject().SetActive(false);
  shell.btn_watch_ad_500 = ad;
}

// Hidden at the start and a child of the root, so the back key can bring up the question even over
// the start screen, while "Shell" is inactive.
void build_exit_panel(GameObject* root, mm_main_scripts& shell) {
  Image* shade = ui::make_image(root, "gamepanel_exit", "", Color{0, 0, 0, 0.6f});
  GameObject* panel = &shade->gameObject();
  ui::rect(panel)->stretch();
  Image* box = menu_look::frame(panel, "Box", "ui/panel", {0.5f, 0.5f}, {}, {340, 150});
  GameObject* b = &box->gameObject();
  shell.t_exit_question = menu_look::label(b, "t_exit_question", "", 15, kAmber, {0.5f, 1}, {0, -22}, {300, 40}, HAlign::Center);
  shell.t_exit_question->bold = true;
  Ref<mm_main_scripts> self = &shell;
  menu_look::button(b, "btn_exit_refuse", {0.5f, 0}, {-80, 18}, {140, 32}, shell.t_exit_refuse, [self] {
    if (!self) return;
    // press_exit_panel() has switched PanelPlay off, so OpenPanel() must bring it back.
    // gamepanel_exit is not in Panels; it is press_company() that hides it.
    self->OpenPanel(kPanelPlay);
    self->press_company();
  });
  menu_look::button(b, "btn_exit_confirm", {0.5f, 0}, {80, 18}, {140, 32}, shell.t_exit_confirm, [self] {
    if (self) self->Exit();
  }, false);
  panel->SetActive(false);
  shell.gamepanel_exit = panel;
}

}  // namespace

// Only builds and wires; the texts come later, with mm_start_scripts::Start(). The steps depend on
// one another: the panel builders fill the shell's fields, which are then copied into Panels and
// used by the callbacks.
void build_main_menu_scene(Engine& engine) {
  Scene& scene = engine.scene();
  ensure_savefile_controller(scene);
  ensure_ads_service(scene);
  GameObject* root = scene.Create("MainMenu");
  root->AddComponent<RectTransform>()->stretch();
  root->AddComponent<Canvas>()->sort_order = 0;
  auto* shell = root->AddComponent<mm_main_scripts>();
  // Finds the shell with GetComponent on its own object, so the two scripts must stay on the same
  // root.
  auto* start = root->AddComponent<mm_start_scripts>();
  auto* music = root->AddComponent<AudioSource>();
  music->clip = "music/menu";
  music->loop = true;
  music->group = AudioGroup::Music;
  shell->AS_music = music;
  // Asked for first, so that every panel and overlay built below takes the back key before the
  // menu itself does while it is open.
  {
    Ref<mm_main_scripts> self = shell;
    panel_kit::on_back_key(root, [self] {
      if (!self) return;
      // While an advertisement is showing the key is ignored, so it does not open the question
      // behind it.
      if (Ads_Script* ads = Ads_Script::Instance.get(); ads && ads->showing()) return;
      // A press while the question is open counts as yes and quits.
      if (self->gamepanel_exit && self->gamepanel_exit->activeSelf()) self->Exit();
      else self->press_exit_panel();
    });
  }

  ui::rect(&ui::make_image(root, "background", "ui/menu_bg", Color::rgb(0x9A9C92))->gameObject())->stretch();
  // An extra touch on some starts: a distant anomaly glowing over the background.
  Image* gob = ui::make_image(root, "Gob", "anomalies/burner", Color{1, 0.8f, 0.55f, 0.35f});
  gob->raycastTarget = false;
  gob->preserveAspect = true;
  ui::rect(&gob->gameObject())->anchor_at({1, 0}, {-40, 40}, {110, 110});
  auto* glow = gob->gameObject().AddComponent<Animator>();
  glow->add_clip("glow", 3, true).alpha("", {{0, 0.25f}, {1.5f, 0.6f}, {3, 0.25f}});
  // Off by default; mm_start_scripts::Start() switches it on for one result of its random draw.
  gob->gameObject().SetActive(false);
  start->Gob = &gob->gameObject();

  GameObject* shell_object = ui::create(root, "Shell");
  ui::rect(shell_object)->stretch();
  shell->shell = shell_object;
  build_sidebar(shell_object, *shell);
  build_top_bar(shell_object, *shell);
  GameObject* content = ui::create(shell_object, "Content");
  ui::rect(content)->stretch(kSidebarWidth + 20, 10, 10, kTopBar);

  mm_playpanel_scripts* play = build_play_panel(content, *shell);
  mm_setting_panel_scripts* settings = build_settings_panel(content, *shell);
  mm_profile_my_groups_scripts* editor = build_group_editor(content, *shell);
  mm_profilePanel_scripts* mercs = build_mercenary_panel(content, *shell);
  // The order must match the kPanel constants, which OpenPanel() uses as an index, and
  // TouchToPlay() relies on PanelPlay being entry 0. The Refs are copied, so the builders above
  // must have filled the shell's fields by now.
  shell->Panels = {shell->PanelPlay, shell->gamepanel_setting, shell->gamepanel_mygroup, shell->gamepanel_mercenary};
  for (const auto& p : shell->Panels)
    if (p) p->SetActive(false);
  shell_object->SetActive(false);

  Ref<mm_playpanel_scripts> pref_play = play;
  Ref<mm_setting_panel_scripts> pref_settings = settings;
  Ref<mm_profile_my_groups_scripts> pref_editor = editor;
  Ref<mm_profilePanel_scripts> pref_mercs = mercs;
  // Deferred because the shell has no language texts yet while the scene is being built;
  // activate_main_script() runs this after loading them. The Refs cover a panel destroyed in
  // between.
  shell->on_activated.push_back([pref_play, pref_settings, pref_editor, pref_mercs] {
    if (pref_play) pref_play->setup();
    if (pref_settings) pref_settings->init();
    if (pref_editor) pref_editor->init();
    if (pref_mercs) pref_mercs->init();
  });
  // The comparison is with the object each script sits on, so a script is refreshed only if it
  // sits on the very panel passed to show_only(). The play panel gets no refresh here.
  shell->on_panel_shown = [pref_settings, pref_editor, pref_mercs](GameObject* shown) {
    if (pref_settings && shown == &pref_settings->gameObject()) pref_settings->on_shown();
    if (pref_editor && shown == &pref_editor->gameObject()) pref_editor->on_shown();
    if (pref_mercs && shown == &pref_mercs->gameObject()) pref_mercs->on_shown();
  };

  build_start_screen(root, *shell);
  build_exit_panel(root, *shell);

  Ref<mm_main_scripts> self = shell;
  Ref<mm_start_scripts> starter = start;

  // The opening: the menu fades in with its music, then asks for consent once.
  auto* anim = root->AddComponent<Animator>();
  // The music starts at time 0 together with the fade, while the consent question waits for its
  // end.
  anim->add_clip("intro", 0.6f)
      .alpha("", {{0, 0.0f}, {0.6f, 1.0f}})
      .event(0, [starter] {
        if (starter) starter->play_mm_music();
      })
      .on_end([starter] {
        if (starter) starter->CheckPrivacyPanel();
      });
  // Has no tracks: it is the state to rest in, reached from both other clips below.
  anim->add_clip("idle", 1, true);
  // The path used below names the objects created as "Shell" and "Content"; renaming either breaks
  // the fade. The side bar keeps its full strength, since it stands outside "Content".
  anim->add_clip("panel_change", 0.15f)
      .event(0, [self] {
        // Runs at time 0, so the panel is already active while the fade from 0.3 to 1 plays.
        // OpenPanel() has set EnabledPanel before starting the clip.
        if (self) self->EnableNowPanelPanel();
      })
      .alpha("Shell/Content", {{0, 0.3f}, {0.15f, 1.0f}});
  anim->on_end("intro", "idle");
  anim->on_end("panel_change", "idle");
}

namespace {

// What outlives a campaign: the menu's preference keys as the menu reads them.
nlohmann::json dump_profile(Engine& engine) {
  Prefs& prefs = engine.prefs();
  nlohmann::json out;
  // Null tells a missing key from a stored number. ensure_starting_credits() would supply the
  // starting amount here and hide that none was stored.
  out["credits"] = prefs.HasKey(pref::pfmn) ? nlohmann::json(prefs.GetInt(pref::pfmn)) : nlohmann::json(nullptr);
  out["consent"] = pref::consent_given(prefs);
  out["lang_id"] = pref::language_chosen(prefs) ? nlohmann::json(prefs.GetInt(pref::lang_id)) : nlohmann::json(nullptr);
  out["target_frame_rate"] = pref::target_frame_rate(prefs);
  out["app_frame_rate"] = engine.app().target_frame_rate();
  out["iczlid"] = prefs.GetInt(pref::iczlid);
  out["icmid"] = prefs.GetInt(pref::icmid);
  out["skirmish_played"] = prefs.GetInt(pref::fgag);
  out["skirmish_best"] = prefs.GetInt(pref::fgbs);
  nlohmann::json unlocked = nlohmann::json::array();
  for (int s = 0; s < kSectorCount; ++s)
    if (pref::sector_unlocked(prefs, s)) unlocked.push_back(s);
  out["unlocked_sectors"] = unlocked;
  // Used as long as the content store is not ready.
  int slots = 4;
  ContentStore& store = engine.service<ContentStore>();
  if (store.ready()) slots = store.content().mercenaries.slots;
  nlohmann::json mercs = nlohmann::json::array();
  // The position in the list is the slot: with 4 slots and only slot 1 filled, at level 2, it
  // reads [null, 2, null, null].
  for (int i = 0; i < slots; ++i) {
    const auto level = pref::mercenary_in_slot(prefs, i);
    mercs.push_back(level ? nlohmann::json(*level) : nlohmann::json(nullptr));
  }
  out["mercenaries"] = mercs;
  if (pref::custom_group_exists(prefs)) {
    nlohmann::json ranks = nlohmann::json::array();
    for (const auto& r : pref::read_custom_ranks(prefs)) ranks.push_back({{"ic", r.ic}, {"wpn", r.wpn}, {"arm", r.arm}});
    out["custom_group"] = {{"name", prefs.GetString(pref::mgp_name)},
                           {"legend", prefs.GetString(pref::mgp_namelegend)},
                           {"icon", prefs.GetInt(pref::mgp_idicon)},
                           {"voice", prefs.GetInt(pref::mgp_gpvoice)},
                           {"ranks", ranks},
                           {"relations", prefs.GetString(pref::mgp_relat)}};
  } else {
    out["custom_group"] = nullptr;
  }
  return out;
}

nlohmann::json dump_menu(Engine&) {
  mm_main_scripts* shell = mm_main_scripts::MainMenuClass.get();
  if (!shell) return nullptr;
  nlohmann::json out;
  out["entered"] = shell->block;
  // activeInHierarchy() leaves out a panel whose parent is off. If several are on, the last in the
  // list wins, so the exit question goes before the rest.
  std::string shown;
  for (const auto& p : {shell->gamepanel_company, shell->gamepanel_fastgame, shell->gamepanel_setting,
                        shell->gamepanel_mygroup, shell->gamepanel_mercenary, shell->gamepanel_exit})
    if (p && p->activeInHierarchy()) shown = p->name;
  out["panel"] = shown.empty() ? nlohmann::json(nullptr) : nlohmann::json(shown);
  // activeSelf() tells whether the offer itself is on, even while "Shell" is hidden.
  out["ad_button_shown"] = shell->btn_watch_ad_500 && shell->btn_watch_ad_500->gameObject().activeSelf();
  out["check_ads"] = shell->check_ads;
  out["interstitial_done"] = shell->block_default;
  // "campaign" and "skirmish" are left out altogether when no play panel script is found.
  if (auto* play = shell->PanelPlay ? shell->PanelPlay->GetComponent<mm_playpanel_scripts>() : nullptr) {
    out["campaign"] = {{"local_to_play", play->local_to_play},
                       {"IdMyGroup", play->IdMyGroup},
                       {"id_group_new_game", play->id_group_new_game},
                       {"current_skill_id", play->current_skill_id},
                       {"id_now_playtime", play->id_now_playtime},
                       {"saves_listed", play->all_saves_paths.size()},
                       {"index_selected_savefile", play->index_selected_savefile}};
    out["skirmish"] = {{"id_fastlocal_play", play->id_fastlocal_play}};
  }
  return out;
}

}  // namespace

void register_menu(Engine& engine) {
  register_dump_section(engine, "profile", dump_profile);
  register_dump_section(engine, "menu", dump_menu);
  // The menu's offers follow real time.
  engine.service<WorldDumpSections>().exclude_from_hash("menu.ad_button_shown");
  // These names are the section's name and a key of dump_menu(), joined by a dot. Renaming a key
  // there without changing it here would bring it into the hash.
  engine.service<WorldDumpSections>().exclude_from_hash("menu.check_ads");
  engine.service<WorldDumpSections>().exclude_from_hash("menu.interstitial_done");
  register_menu_shell_templates();
  register_group_editor_templates();
  register_campaign_end_template();
  // LoadScripts::LoadScene() asks for this scene by its name, so the language screen can go on to
  // the menu only once this has run.
  engine.register_scene(kMainMenuSceneIndex, kMainMenuScene, [](Engine& e) { build_main_menu_scene(e); });
}

}  // namespace karvell
