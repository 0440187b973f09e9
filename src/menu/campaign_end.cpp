/*
 * Runs the panel that ends a campaign. The template loads the ending texts and builds the widgets;
 * Start then stops time, fills in the texts and stores the reward at once, whichever button
 * follows. Both ways out set the time scale back: continuing destroys the panel, while leaving for
 * the menu fades it and opens the loading screen.
 */
#include "menu/campaign_end.h"

#include <algorithm>
#include <climits>

#include "kit/panel_kit.h"
#include "menu/menu_look.h"
#include "persistence/pref_keys.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/format.h"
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

void Karvell_GameOwerPanel_Scripts::Start() {
  if (Loader* l = Loader::lngc.get()) l->Pause();
  else engine().time.timeScale = 0;
  const std::string lang(pref::lang_code(engine().prefs()));
  // Without a Loader the captions stay empty, but the ending text still loads.
  auto event = [&](int n) { return Loader::lngc ? platform::upper(Loader::lngc->event_text(n), lang) : std::string(); };
  if (t_btn_continouns) t_btn_continouns->text = event(146);
  if (t_btn_to_menu) t_btn_to_menu->text = event(87);
  if (t_win_label) t_win_label->text = event(79);
  if (t_reward_label) t_reward_label->text = event(74);
  if (t_end_text) t_end_text->text = platform::upper(LoadText(), lang);
  // The reward adds without the menu's check; it stops at the largest count the store holds.
  Prefs& prefs = engine().prefs();
  // Added in 64 bits because an int sum could overflow before min gets to limit it: with
  // 2147483647 stored, a positive reward leaves 2147483647.
  const int64_t sum = static_cast<int64_t>(prefs.GetInt(pref::pfmn)) + kCampaignWinCredits;
  prefs.SetInt(pref::pfmn, static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
}

// Languages other than Russian and English read text_groups_end, which the template fills with the
// Russian text.
std::string Karvell_GameOwerPanel_Scripts::LoadText() const {
  const int lang = engine().prefs().GetInt(pref::lang_id);
  const std::string& file = lang == pref::kLangRussian ? text_groups_end_ru
                            : lang == pref::kLangEnglish ? text_groups_end_en
                                                         : text_groups_end;
  const int group = Loader::lngc ? Loader::lngc->IdGroup : 0;
  // IdGroup picks the line. The max comes before the cast, as a negative int would turn into a
  // huge size_t.
  return line_at(split_lines(file), static_cast<size_t>(std::max(group, 0)));
}

// The time scale belongs to the engine and outlasts the panel, so it is restored by hand, to 1
// when there is no Loader.
void Karvell_GameOwerPanel_Scripts::Prss_Contunue() {
  engine().time.timeScale = Loader::lngc ? static_cast<float>(Loader::lngc->TimScale) : 1.0f;
  scene().Destroy(&gameObject());
}

void Karvell_GameOwerPanel_Scripts::Press_to_Menu() {
  // The panel is still there while it fades, so a second press could otherwise open the loading
  // screen again.
  if (leaving_) return;
  leaving_ = true;
  engine().time.timeScale = Loader::lngc ? static_cast<float>(Loader::lngc->TimScale) : 1.0f;
  if (auto* a = gameObject().GetComponent<Animator>()) a->SetTrigger("close");
  open_loading_screen(engine(), kLanguageSceneIndex);
}

namespace {

GameObject* make_campaign_end(Scene& scene, GameObject* parent) {
  using menu_look::button;
  using menu_look::label;
  const panel_kit::Modal m = panel_kit::make_modal(scene, parent, "CampaignEndPanel", {600, 340});
  if (auto* shade = m.root->GetComponent<Image>()) shade->color = Color{0.02f, 0.025f, 0.02f, 0.8f};
  auto* p = m.root->AddComponent<Karvell_GameOwerPanel_Scripts>();
  const auto dir = scene.engine().assets().content_dir();
  p->text_groups_end_ru = read_text_file(dir, "ru", "endings.txt");
  p->text_groups_end_en = read_text_file(dir, "en", "endings.txt");
  p->text_groups_end = p->text_groups_end_ru;
  GameObject* b = m.box;
  Image* emblem = ui::make_image(b, "ic_win", "hud/legend", kAmber.with_alpha(0.9f));
  emblem->preserveAspect = true;
  ui::rect(&emblem->gameObject())->anchor_at({0.5f, 1}, {0, -14}, {48, 48});
  p->t_win_label = label(b, "t_win_label", "", 20, kAmber, {0.5f, 1}, {0, -66}, {560, 30}, HAlign::Center);
  p->t_win_label->bold = true;
  p->t_end_text = label(b, "t_end_text", "", 11, kText, {0.5f, 1}, {0, -104}, {540, 130}, HAlign::Center, VAlign::Top);
  p->t_end_text->lineSpacing = 1.2f;
  p->t_reward_label = label(b, "t_reward_label", "", 13, menu_look::kGain, {0.5f, 0}, {0, 58}, {540, 22}, HAlign::Center);
  p->t_reward_label->bold = true;
  Ref<Karvell_GameOwerPanel_Scripts> self = p;
  button(b, "btn_to_menu", {0.5f, 0}, {-110, 14}, {200, 32}, p->t_btn_to_menu, [self] {
    if (self) self->Press_to_Menu();
  }, false);
  button(b, "btn_continue", {0.5f, 0}, {110, 14}, {200, 32}, p->t_btn_continouns, [self] {
    if (self) self->Prss_Contunue();
  });
  Animator* anim = panel_kit::add_open_animation(m.root);
  anim->add_clip("closing", 0.3f).alpha("", {{0, 1.0f}, {0.3f, 0.0f}});
  // The trigger name must match the one Press_to_Menu sets.
  anim->on_trigger("", "close", "closing");
  // The back key continues the game, like btn_continue; it does not leave for the menu.
  panel_kit::on_back_key(m.root, [self] {
    if (self) self->Prss_Contunue();
  });
  return m.root;
}

}  // namespace

void register_campaign_end_template() { Scene::RegisterTemplate("CampaignEndPanel", make_campaign_end); }

}  // namespace karvell
