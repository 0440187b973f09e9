/*
 * Builds a canvas whose animation moves the flow along. The end of "intro" runs checklanguage(),
 * whose trigger leads either to "closing" or to "show", where a button press runs SetLang() and
 * its "hide" leads to "closing" as well. The end of "closing" loads the main menu, and "gone" then
 * removes the canvas, which has outlived the load.
 */
#include "menu/language_screen.h"

#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"

namespace karvell {

using platform::GameObject;

namespace {

platform::Animator* animator_of(const platform::Component& c) { return c.gameObject().GetComponent<platform::Animator>(); }

}  // namespace

void LoadScripts::checklanguage() {
  if (auto* a = animator_of(*this)) a->SetTrigger(pref::language_chosen(engine().prefs()) ? "close" : "show");
}

void LoadScripts::SetLang(int lang) {
  // Any value but kLangEnglish is stored as Russian, so the preference gets one of the two codes.
  // It is stored before "hide", because the menu loaded afterwards reads this key.
  engine().prefs().SetInt(pref::lang_id, lang == pref::kLangEnglish ? pref::kLangEnglish : pref::kLangRussian);
  if (auto* a = animator_of(*this)) a->SetTrigger("hide");
}

void LoadScripts::LoadScene() {
  if (!engine().LoadScene(std::string(kMainMenuScene))) platform::log::warn("language screen: there is no main menu scene");
}

// The load does not remove this root, so it has to be destroyed here.
void LoadScripts::destroyThis() { scene().Destroy(&gameObject()); }

void build_language_screen(platform::Engine& engine) {
  platform::Scene& scene = engine.scene();
  GameObject* root = scene.Create("LoadScripts");
  root->AddComponent<platform::RectTransform>()->stretch();
  // The main menu's canvas has 0, so this one stays above it after the load.
  root->AddComponent<platform::Canvas>()->sort_order = 900;
  scene.KeepAcrossLoads(root);
  auto* screen = root->AddComponent<LoadScripts>();

  platform::ui::rect(&platform::ui::make_image(root, "background", "ui/language_bg", platform::Color::rgb(0x1E211B))->gameObject())->stretch();
  platform::Text* title = platform::ui::make_text(root, "t_title", "KARVELL", 28);
  title->bold = true;
  title->alignment = platform::HAlign::Center;
  title->verticalAlignment = platform::VAlign::Middle;
  title->color = platform::Color::rgb(0xFFCB70);
  platform::ui::rect(&title->gameObject())->anchor_at({0.5f, 0.5f}, {0, 70}, {400, 50});

  GameObject* buttons = platform::ui::create(root, "buttons");
  platform::ui::rect(buttons)->anchor_at({0.5f, 0.5f}, {0, -30}, {320, 40});
  buttons->AddComponent<platform::CanvasGroup>()->alpha = 0;
  buttons->SetActive(false);
  platform::Ref<LoadScripts> self = screen;
  const std::pair<const char*, int> choices[] = {{"РУССКИЙ", pref::kLangRussian}, {"ENGLISH", pref::kLangEnglish}};
  // Positions -80 and 80 with buttons 140 wide leave a gap of 20.
  float x = -80;
  for (auto [label, lang] : choices) {
    platform::Button* b = platform::ui::make_button(buttons, lang == 0 ? "btn_rus" : "btn_eng", label, "ui/button");
    platform::ui::rect(&b->gameObject())->anchor_at({0.5f, 0.5f}, {x, 0}, {140, 34});
    b->onClick.AddListener([self, l = lang] {
      if (self) self->SetLang(l);
    });
    x += 160;
  }

  auto* anim = root->AddComponent<platform::Animator>();
  platform::Ref<GameObject> buttons_ref = buttons;
  anim->add_clip("intro", 0.6f).alpha("", {{0, 0}, {0.6f, 1}}).on_end([self] {
    if (self) self->checklanguage();
  });
  // The buttons start inactive with alpha 0; they are switched on at time 0 so that the fade has
  // something to show.
  anim->add_clip("show", 0.3f).alpha("buttons", {{0, 0}, {0.3f, 1}}).event(0, [buttons_ref] {
    if (buttons_ref) buttons_ref->SetActive(true);
  });
  anim->add_clip("closing", 0.4f).alpha("", {{0, 1}, {0.4f, 0}}).on_end([self] {
    if (self) self->LoadScene();
  });
  // Holds alpha at 0 after "closing", so the screen does not flash up again before it is
  // destroyed.
  anim->add_clip("gone", 0.05f).alpha("", {{0, 0}}).on_end([self] {
    if (self) self->destroyThis();
  });
  anim->on_trigger("intro", "close", "closing");
  anim->on_trigger("intro", "show", "show");
  anim->on_trigger("show", "hide", "closing");
  anim->on_end("closing", "gone");
}

}  // namespace karvell
