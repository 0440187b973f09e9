/*
 * Builds a covering screen whose animation drives the change of scene. The end of the "in" clip
 * calls LoadScene, "wait" keeps the cover opaque, and the end of "out" calls end_loading, which
 * destroys the object. open_loading_screen sets the scene index after the clone is made, which is
 * early enough because LoadScene reads it only when it runs.
 */
#include "world/scene_reloader.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace karvell {

using platform::GameObject;

void SceneReloader_Scripts::Awake() {
  engine().time.timeScale = 1;
  // Only a root survives a load.
  if (gameObject().parent()) gameObject().SetParent(nullptr);
  scene().KeepAcrossLoads(&gameObject());
}

void SceneReloader_Scripts::LoadScene() {
  if (loading_) return;
  // Set before the load and not cleared afterwards, so a load that fails is logged once and this
  // object doesn't try again.
  loading_ = true;
  if (!engine().LoadScene(IdSceneLoad)) platform::log::warn("loading screen: there is no scene " + std::to_string(IdSceneLoad));
}

void SceneReloader_Scripts::end_loading() {
  engine().time.timeScale = 1;
  scene().Destroy(&gameObject());
}

namespace {

// The parent is ignored: the screen is made as a root because it has to outlive the scene.
GameObject* make_loading_screen(platform::Scene& scene, GameObject* /*parent*/) {
  GameObject* root = scene.Create("SceneReloader");
  root->AddComponent<platform::RectTransform>()->stretch();
  root->AddComponent<platform::Canvas>()->sort_order = 1000;
  auto* group = root->AddComponent<platform::CanvasGroup>();
  // Starts fully transparent, matching the first key of "in", so the cover doesn't flash up before
  // the fade.
  group->alpha = 0;
  platform::ui::rect(&platform::ui::make_image(root, "background", "ui/loading_bg", platform::Color::rgb(0x1E211B))->gameObject())->stretch();
  platform::Text* label = platform::ui::make_text(root, "t_loading", "…", 14);
  label->alignment = platform::HAlign::Center;
  label->verticalAlignment = platform::VAlign::Middle;
  label->color = platform::Color::rgb(0xFFCB70);
  platform::ui::rect(&label->gameObject())->anchor_at({0.5f, 0.5f}, {}, {200, 30});
  auto* reloader = root->AddComponent<SceneReloader_Scripts>();

  // in: fade in, then load; wait: the new scene runs its start-up; out: fade out, then end_loading.
  auto* anim = root->AddComponent<platform::Animator>();
  // The callbacks hold a Ref and not a plain pointer, so a clip that ends after the component is
  // gone finds it empty and does nothing.
  platform::Ref<SceneReloader_Scripts> self = reloader;
  anim->add_clip("in", kLoadingFadeSeconds).alpha("", {{0, 0}, {kLoadingFadeSeconds, 1}}).on_end([self] {
    if (self) self->LoadScene();
  });
  anim->add_clip("wait", 0.05f).alpha("", {{0, 1}});
  anim->add_clip("out", kLoadingFadeSeconds).alpha("", {{0, 1}, {kLoadingFadeSeconds, 0}}).on_end([self] {
    if (self) self->end_loading();
  });
  anim->on_end("in", "wait");
  anim->on_end("wait", "out");
  return root;
}

}  // namespace

void register_loading_screen_template() { platform::Scene::RegisterTemplate("SceneReloader", make_loading_screen); }

SceneReloader_Scripts* open_loading_screen(platform::Engine& engine, int scene_index) {
  // Registers the template on first use; one already registered under this name is kept.
  if (!platform::Scene::HasTemplate("SceneReloader")) register_loading_screen_template();
  GameObject* o = engine.scene().Instantiate("SceneReloader");
  auto* r = o ? o->GetComponent<SceneReloader_Scripts>() : nullptr;
  if (r) r->IdSceneLoad = scene_index;
  return r;
}

}  // namespace karvell
