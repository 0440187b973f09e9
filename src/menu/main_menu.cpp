/*
 * Runs the main menu once its scene is built: it loads the texts and the sector and group names,
 * keeps the credit count, switches panels, offers advertisements and asks for consent.
 * mm_start_scripts::Start() prepares the preferences and calls activate_main_script(), which needs
 * its order: content lists, language texts, labels, credits, then the panels' own set-up.
 * MainMenuClass lets code outside the component find the open menu, for instance the reward
 * callback. The message box and the consent panel are templates, instantiated on demand and
 * destroyed at the end of their closing animation.
 */
#include "menu/main_menu.h"

#include <algorithm>
#include <climits>

#include "ads/ads_script.h"
#include "persistence/pref_keys.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"
#include "world/text_tables.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kText;

namespace {

constexpr int kCustomGroupId = 10;

// Credits a reward adds even when the menu has gone meanwhile (the card runs on after a scene
// change): the reward must not be lost.
void add_credits_directly(Engine& engine, int amount) {
  Prefs& prefs = engine.prefs();
  // Summed in 64 bits so that it cannot wrap: 2147483000 + 1000 is 2147484000, which the clamp
  // turns into INT_MAX.
  const int64_t sum = static_cast<int64_t>(pref::ensure_starting_credits(prefs)) + amount;
  prefs.SetInt(pref::pfmn, static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX)));
}

}  // namespace

std::string privacy_policy_url(Engine& engine) {
  ContentStore& store = engine.service<ContentStore>();
  return store.ready() ? store.content().settings.privacy_policy_url : std::string();
}

// ---- mm_main_scripts -------------------------------------------------------------------------

void mm_main_scripts::Awake() { MainMenuClass = this; }

// The check matters when a new menu's Awake() has run before the old menu is destroyed: an
// unconditional reset would then clear the new menu's entry.
void mm_main_scripts::OnDestroy() {
  if (MainMenuClass.get() == this) MainMenuClass.reset();
}

const std::string& mm_main_scripts::menu_text(int n) const { return line_at(EventText, static_cast<size_t>(std::max(n, 0))); }

std::string mm_main_scripts::lang() const { return std::string(pref::lang_code(lang_member_)); }

std::string mm_main_scripts::upper(const std::string& s) const { return platform::upper(s, lang()); }

std::string mm_main_scripts::menu_upper(int n) const { return upper(menu_text(n)); }

void mm_main_scripts::set_upper(const Ref<Text>& t, int n) const {
  if (t) t->text = menu_upper(n);
}

std::string mm_main_scripts::credits_text(int credits) { return platform::money(credits) + " CRDT"; }

void mm_main_scripts::activate_main_script() {
  MainMenuClass = this;
  files = menu_look::read_menu_files(engine());
  ContentStore& store = engine().service<ContentStore>();
  // Cleared first so that a second call does not double the entries. The names start empty;
  // ReloadedLangGroups() fills them in from the language file.
  AllSectorarray.clear();
  AllGroupsarray.clear();
  if (store.ready()) {
    for (const SectorDef& s : store.content().sectors) AllSectorarray.push_back({"", s.IdSector, "sectors/" + s.key});
    for (const GroupDef& g : store.content().groups.groups) AllGroupsarray.push_back({"", g.IdLocalStart, g.IdGroup});
  }
  ReloadedLangGroups();
  localize();
  reload_main_money(0);
  for (const auto& fn : on_activated) fn();
  // The offers run only when the ads service had finished its start by now.
  if (Ads_Script* ads = Ads_Script::Instance.get(); ads && ads->IsInitial) check_ads = true;
}

bool mm_main_scripts::ReloadedLangGroups() {
  const int lang_id = engine().prefs().GetInt(pref::lang_id);
  // An unset or unknown id keeps the member already in use, which is 0 on a fresh shell.
  if (lang_id == pref::kLangRussian || lang_id == pref::kLangEnglish) lang_member_ = lang_id;
  EventText = split_lines(files.menu.pick(lang_member_));
  const auto names = split_lines(files.names.pick(lang_member_));
  const auto sectors = split_list(line_at(names, 0));
  const auto groups = split_list(line_at(names, 1));
  for (size_t i = 0; i < AllSectorarray.size(); ++i) AllSectorarray[i].NameSector = line_at(sectors, i);
  for (size_t i = 0; i < AllGroupsarray.size(); ++i) {
    AllGroupsarray[i].NameGroup = line_at(groups, i);
    if (i < NamesGroupsinNewGame.size() && NamesGroupsinNewGame[i]) NamesGroupsinNewGame[i]->text = upper(AllGroupsarray[i].NameGroup);
  }
  // Must follow the loop, which has just given the custom group the name from the file.
  refresh_my_group_info();
  if (t_name_btn) t_name_btn->text = upper(menu_text(5) + " " + menu_text(3));
  return true;
}

void mm_main_scripts::localize() {
  set_upper(t_prompt, 11);
  set_upper(t_company, 42);
  set_upper(t_fastgame, 44);
  set_upper(t_mygroups, 40);
  set_upper(t_mercenary, 49);
  set_upper(t_watch_ad, 41);
  set_upper(t_exit_question, 110);
  set_upper(t_exit_refuse, 111);
  set_upper(t_exit_confirm, 117);
  set_upper(t_settings, kMenuLineSettings);
  set_upper(t_exit, kMenuLineExit);
}

// Shows the stored count before trying the change, so a refused one still leaves t_money right.
// With 2500 stored, -3000 gives -500 and returns false, while -2500 gives 0 and is accepted.
bool mm_main_scripts::reload_main_money(int NewValue) {
  Prefs& prefs = engine().prefs();
  const int now = pref::ensure_starting_credits(prefs);
  if (t_money) t_money->text = credits_text(now);
  const int64_t sum = static_cast<int64_t>(now) + NewValue;
  if (sum < 0) return false;
  // Rewards stop at the largest count the store can hold rather than wrapping round.
  const int stored = static_cast<int>(std::min<int64_t>(sum, INT_MAX));
  prefs.SetInt(pref::pfmn, stored);
  if (t_money) t_money->text = credits_text(stored);
  return true;
}

void mm_main_scripts::refresh_my_group_info() {
  // Entry 10 exists only from 11 groups on. A content store that was not ready leaves the list
  // empty, which ends here too.
  if (AllGroupsarray.size() <= static_cast<size_t>(kCustomGroupId)) return;
  Prefs& prefs = engine().prefs();
  groupClass& custom = AllGroupsarray[kCustomGroupId];
  custom.NameGroup = pref::custom_group_exists(prefs) ? prefs.GetString(pref::mgp_name) : menu_text(40);
  if (NamesGroupsinNewGame.size() > static_cast<size_t>(kCustomGroupId) && NamesGroupsinNewGame[kCustomGroupId])
    NamesGroupsinNewGame[kCustomGroupId]->text = upper(custom.NameGroup);
}

void mm_main_scripts::TouchToPlay() {
  // Taps after the first do nothing, so they cannot throw the player back to the company panel.
  if (block) return;
  block = true;
  if (start_screen) start_screen->SetActive(false);
  if (shell) shell->SetActive(true);
  if (auto* a = gameObject().GetComponent<Animator>()) {
    a->SetBool("Open", true);
    a->SetBool("open", true);
  }
  OpenPanel(0);
  press_company();
  play_effect_click();
}

// Hides first and shows last, so on_panel_shown finds the new panel active and the others off.
// Null pointers are skipped; with a null `shown` nothing is reported.
void mm_main_scripts::show_only(GameObject* shown, std::initializer_list<GameObject*> hidden) {
  for (GameObject* o : hidden)
    if (o) o->SetActive(false);
  if (shown) {
    shown->SetActive(true);
    if (on_panel_shown) on_panel_shown(shown);
  }
}

// PanelPlay is left alone here and in press_fastgame(), since the side bar opens both under
// kPanelPlay; the other panels switch it off.
void mm_main_scripts::press_company() {
  show_only(gamepanel_company.get(), {gamepanel_mygroup.get(), gamepanel_setting.get(), gamepanel_fastgame.get(),
                                      gamepanel_exit.get(), gamepanel_mercenary.get()});
}

void mm_main_scripts::press_fastgame() {
  show_only(gamepanel_fastgame.get(), {gamepanel_mygroup.get(), gamepanel_setting.get(), gamepanel_company.get(),
                                       gamepanel_mercenary.get(), gamepanel_exit.get()});
}

void mm_main_scripts::press_settings() {
  show_only(gamepanel_setting.get(), {PanelPlay.get(), gamepanel_mygroup.get(), gamepanel_company.get(),
                                      gamepanel_fastgame.get(), gamepanel_mercenary.get(), gamepanel_exit.get()});
}

void mm_main_scripts::press_mygroups() {
  show_only(gamepanel_mygroup.get(), {PanelPlay.get(), gamepanel_company.get(), gamepanel_setting.get(),
                                      gamepanel_fastgame.get(), gamepanel_mercenary.get(), gamepanel_exit.get()});
}

void mm_main_scripts::press_mercanary() {
  show_only(gamepanel_mercenary.get(), {PanelPlay.get(), gamepanel_mygroup.get(), gamepanel_company.get(),
                                        gamepanel_setting.get(), gamepanel_fastgame.get(), gamepanel_exit.get()});
}

void mm_main_scripts::press_exit_panel() {
  show_only(gamepanel_exit.get(), {PanelPlay.get(), gamepanel_company.get(), gamepanel_fastgame.get(),
                                   gamepanel_setting.get(), gamepanel_mygroup.get(), gamepanel_mercenary.get()});
}

// Hides the panels at once, but the chosen one comes on through EnableNowPanelPanel(), run by an
// event of the clip or directly when there is no such clip. EnabledPanel carries the choice
// between the two steps. An index outside the list, such as -1, or 4 with four panels, leaves it
// null and nothing is shown.
void mm_main_scripts::OpenPanel(int IdPanel) {
  for (const auto& p : Panels)
    if (p) p->SetActive(false);
  EnabledPanel = (IdPanel >= 0 && IdPanel < static_cast<int>(Panels.size())) ? Panels[static_cast<size_t>(IdPanel)] : nullptr;
  play_effect_click();
  // The panel change plays on the shell; its end shows the panel.
  if (auto* a = gameObject().GetComponent<Animator>(); a && a->clip("panel_change")) a->Play("panel_change");
  else EnableNowPanelPanel();
}

void mm_main_scripts::EnableNowPanelPanel() {
  if (EnabledPanel) EnabledPanel->SetActive(true);
}

void mm_main_scripts::Exit() { engine().app().Quit(); }

void mm_main_scripts::press_policy() {
  engine().app().OpenURL(privacy_policy_url(engine()));
  play_effect_click();
}

void mm_main_scripts::press_watch_ad_500() {
  // The callback may outlast this shell, so it captures the engine and looks the shell up again
  // when the reward comes. With a shell t_money is refreshed too; without one only the preference
  // changes.
  Engine* e = &engine();
  if (Ads_Script* ads = Ads_Script::Instance.get())
    ads->ShowRewardedCreditAd([e] {
      if (mm_main_scripts* shell = MainMenuClass.get()) shell->claim_credit_reward();
      else add_credits_directly(*e, kCreditAdReward);
    });
  // The offer is withdrawn at once, and check_ads lets Update() bring it back when an
  // advertisement is ready.
  if (btn_watch_ad_500) btn_watch_ad_500->gameObject().SetActive(false);
  check_ads = true;
  // Stops the countdown to the timed interstitial in Update().
  block_default = true;
}

void mm_main_scripts::claim_credit_reward() { reload_main_money(kCreditAdReward); }

void mm_main_scripts::call_mm_message(const std::string& message) {
  GameObject* o = scene().Instantiate("mm_message", &gameObject());
  if (auto* box = o ? o->GetComponent<mm_panelmessage_scr>() : nullptr) box->ShowMessage(menu_upper(109), message);
}

void mm_main_scripts::play_effect_click() { menu_look::play_click(engine()); }

void mm_main_scripts::Update() {
  // Nothing is counted until check_ads is set, so the 15 seconds to the interstitial start there,
  // not at the menu's opening. Unscaled time keeps both countdowns running at any timeScale.
  if (!check_ads) return;
  const float dt = engine().time.unscaledDeltaTime;
  Ads_Script* ads = Ads_Script::Instance.get();
  time_to_check_ads -= dt;
  // Runs every 5 seconds and works both ways: the button goes again when the advertisement is no
  // longer ready or the service is gone.
  if (time_to_check_ads <= 0) {
    time_to_check_ads = 5;
    if (btn_watch_ad_500) btn_watch_ad_500->gameObject().SetActive(ads && ads->RewardedMainmenuCreditIsReady);
  }
  if (!block_default) {
    timetodefaultinter -= dt;
    // block_default ends the countdown after one attempt, even when there was no ads service to
    // take it.
    if (timetodefaultinter <= 0) {
      timetodefaultinter = 1000;
      if (ads) ads->ShowDefaultInterstitialAd();
      block_default = true;
    }
  }
}

// ---- mm_start_scripts ------------------------------------------------------------------------

void mm_start_scripts::Start() {
  Prefs& prefs = engine().prefs();
  pref::ensure_starting_credits(prefs);
  engine().time.timeScale = 1;
  mm_main_scripts* shell = gameObject().GetComponent<mm_main_scripts>();
  if (shell && shell->t_version) shell->t_version->text = "v" + std::string(App::version());
  if (shell) shell->activate_main_script();
  engine().app().set_target_frame_rate(pref::target_frame_rate(prefs));
  if (engine().cosmetic().Range(0, 3) == 1 && Gob) Gob->SetActive(true);
}

// Runs at each opening until consent is stored, so leaving the panel by the language switch or the
// exit brings it back next time.
void mm_start_scripts::CheckPrivacyPanel() {
  if (pref::consent_given(engine().prefs())) return;
  scene().Instantiate("mm_privacypanel", &gameObject());
}

void mm_start_scripts::play_mm_music() {
  mm_main_scripts* shell = gameObject().GetComponent<mm_main_scripts>();
  if (!shell || !shell->AS_music) return;
  // The volume is set before Play() so that the music does not begin at the wrong level. With no
  // stored volumes the source keeps its own.
  if (auto v = pref::stored_volumes(engine().prefs())) shell->AS_music->volume = v->music;
  if (!shell->AS_music->isPlaying()) shell->AS_music->Play();
}

// ---- mm_panelmessage_scr ---------------------------------------------------------------------

void mm_panelmessage_scr::ShowMessage(const std::string& title, const std::string& message) {
  if (t_title) t_title->text = title;
  if (t_message) t_message->text = message;
}

// The flag starts "closing", whose end calls selfdestr(). Without an Animator no such end would
// come, so the box goes at once.
void mm_panelmessage_scr::press_close() {
  if (auto* a = gameObject().GetComponent<Animator>()) a->SetBool("close", true);
  else selfdestr();
}

void mm_panelmessage_scr::selfdestr() { scene().Destroy(&gameObject()); }

// ---- mm_privacypanel -------------------------------------------------------------------------

void mm_privacypanel::Start() {
  const int lang_id = engine().prefs().GetInt(pref::lang_id);
  // Without a known language the panel keeps its template texts, and the play button its disabled
  // state.
  if (lang_id != pref::kLangRussian && lang_id != pref::kLangEnglish) return;
  // The panel's six lines stand in each language's menu file; the switch names the other one.
  const auto lines = split_lines(menu_look::read_menu_files(engine()).menu.pick(lang_id));
  auto set = [&](const Ref<Text>& t, int n) {
    if (t) t->text = line_at(lines, static_cast<size_t>(n));
  };
  set(t_language, kConsentLanguageLine);
  set(t_title, kConsentLanguageLine + 1);
  set(t_description, kConsentLanguageLine + 2);
  set(t_agree, kConsentLanguageLine + 3);
  set(t_play, kConsentLanguageLine + 4);
  set(t_link, kConsentLanguageLine + 5);
  if (t_exit) t_exit->text = platform::upper(line_at(lines, kMenuLineExit), pref::lang_code(lang_id));
  target_language = lang_id == pref::kLangEnglish ? pref::kLangRussian : pref::kLangEnglish;
  // Brings btn_go in line with the toggle's present state, as no change event need have come yet.
  on_toggle_change();
}

// The stored id makes the language screen pass straight on, so the menu is built afresh in the
// other language. Consent is not touched, and the new menu asks for it again.
void mm_privacypanel::press_otherlanguage() {
  engine().prefs().SetInt(pref::lang_id, target_language);
  menu_look::play_click(engine());
  open_loading_screen(engine(), kLanguageSceneIndex);
}

void mm_privacypanel::on_toggle_change() {
  menu_look::set_enabled(btn_go.get(), tgl_agree && tgl_agree->isOn());
}

void mm_privacypanel::press_go() {
  // btn_go is enabled only while tgl_agree is on, so this check keeps a call that does not come
  // from a tap from storing consent too early.
  if (!btn_go || !btn_go->IsInteractable()) return;
  engine().prefs().SetInt(pref::policy_ok, 1);
  // Keeps a second press during the closing animation from running this again.
  menu_look::set_enabled(btn_go.get(), false);
  menu_look::play_click(engine());
  if (auto* a = gameObject().GetComponent<Animator>()) a->SetBool("close", true);
  else selfdestruction();
}

void mm_privacypanel::selfdestruction() { scene().Destroy(&gameObject()); }

void mm_privacypanel::press_link_privatepolicy() {
  engine().app().OpenURL(privacy_policy_url(engine()));
  menu_look::play_click(engine());
}

void mm_privacypanel::press_exit() { engine().app().Quit(); }

// ---- templates -------------------------------------------------------------------------------

namespace {

// A modal box that closes through its animation: "open", "shown", then "closing" on the flag
// "close", whose end runs `gone`.
Animator* closing_animation(GameObject* root, std::function<void()> gone) {
  Animator* anim = panel_kit::add_open_animation(root);
  // `gone` has to destroy the root: the clip only fades it, and a box left at alpha 0 would stay
  // in the scene.
  anim->add_clip("closing", 0.15f).alpha("", {{0, 1.0f}, {0.15f, 0.0f}}).on_end(std::move(gone));
  anim->on_bool("", "close", true, "closing");
  return anim;
}

GameObject* make_message_box(Scene& scene, GameObject* parent) {
  const panel_kit::Modal m = panel_kit::make_modal(scene, parent, "mm_message", {360, 170});
  auto* box = m.root->AddComponent<mm_panelmessage_scr>();
  box->t_title = menu_look::label(m.box, "t_title", "", 13, kAmber, {0.5f, 1}, {0, -10}, {330, 22}, HAlign::Center);
  box->t_title->bold = true;
  box->t_message = menu_look::label(m.box, "t_message", "", 11, kText, {0.5f, 1}, {0, -38}, {320, 80}, HAlign::Center,
                                    VAlign::Middle);
  // A Ref instead of a plain pointer: the callbacks below check it and do nothing once the box is
  // destroyed.
  Ref<mm_panelmessage_scr> self = box;
  menu_look::button(m.box, "btn_close", {0.5f, 0}, {0, 12}, {140, 28}, box->t_close, [self] {
    if (self) self->press_close();
  });
  if (mm_main_scripts* shell = mm_main_scripts::MainMenuClass.get()) box->t_close->text = shell->menu_upper(kMenuLineOk);
  else box->t_close->text = "OK";
  closing_animation(m.root, [self] {
    if (self) self->selfdestr();
  });
  panel_kit::on_back_key(m.root, [self] {
    if (self) self->press_close();
  });
  return m.root;
}

GameObject* make_privacy_panel(Scene& scene, GameObject* parent) {
  const panel_kit::Modal m = panel_kit::make_modal(scene, parent, "mm_privacypanel", {470, 250});
  // Opaque: the menu stays hidden until the player agrees.
  if (auto* shade = m.root->GetComponent<Image>()) shade->color = Color{0.03f, 0.035f, 0.03f, 0.97f};
  auto* panel = m.root->AddComponent<mm_privacypanel>();
  Ref<mm_privacypanel> self = panel;
  GameObject* b = m.box;
  panel->t_title = menu_look::label(b, "t_title", "PRIVACY POLICY", 14, kAmber, {0.5f, 1}, {0, -14}, {420, 24},
                                    HAlign::Center);
  panel->t_title->bold = true;
  panel->t_description = menu_look::label(b, "t_description", "", 11, kText, {0.5f, 1}, {0, -44}, {420, 50},
                                          HAlign::Center, VAlign::Top);
  Ref<Text> link;
  Button* link_btn = menu_look::button(b, "btn_link", {0.5f, 1}, {0, -100}, {330, 26}, link, [self] {
    if (self) self->press_link_privatepolicy();
  }, false);
  (void)link_btn;
  panel->t_link = link;
  link->color = kAmber;
  link->fontSize = 10;

  Toggle* agree = ui::make_toggle(b, "tgl_agree", "", false);
  ui::rect(&agree->gameObject())->anchor_at({0.5f, 1}, {-60, -142}, {24, 24});
  panel->tgl_agree = agree;
  agree->onValueChanged.AddListener([self](bool) {
    if (self) self->on_toggle_change();
  });
  if (GameObject* cap = agree->gameObject().FindChild("Label")) {
    auto* t = cap->GetComponent<Text>();
    t->color = kText;
    t->fontSize = 12;
    t->bold = true;
    ui::rect(cap)->anchor_at({0, 0.5f}, {30, 0}, {200, 24});
    // The caption stands beside the small box: a tap on it flips the toggle too.
    t->raycastTarget = true;
    panel->t_agree = t;
  }

  Ref<Text> go_text, lang_text;
  Button* go = menu_look::button(b, "btn_go", {0.5f, 0}, {70, 16}, {150, 32}, go_text, [self] {
    if (self) self->press_go();
  });
  // Starts disabled to match the unticked toggle; on_toggle_change() enables it.
  menu_look::set_enabled(go, false);
  panel->btn_go = go;
  panel->t_play = go_text;
  menu_look::button(b, "btn_exit", {0.5f, 0}, {-90, 16}, {110, 32}, panel->t_exit, [self] {
    if (self) self->press_exit();
  });
  menu_look::button(b, "btn_language", {1, 1}, {-12, -12}, {54, 24}, lang_text, [self] {
    if (self) self->press_otherlanguage();
  });
  panel->t_language = lang_text;

  closing_animation(m.root, [self] {
    if (self) self->selfdestruction();
  });
  // The back key quits here instead of closing the panel, so the question cannot be dismissed
  // without an answer.
  panel_kit::on_back_key(m.root, [self] {
    if (self) self->press_exit();
  });
  return m.root;
}

}  // namespace

// Must run before the first Instantiate() of these names. CheckPrivacyPanel() and
// call_mm_message() use them as plain strings, so a renamed template has to change there too.
void register_menu_shell_templates() {
  Scene::RegisterTemplate("mm_message", make_message_box);
  Scene::RegisterTemplate("mm_privacypanel", make_privacy_panel);
}

}  // namespace karvell
