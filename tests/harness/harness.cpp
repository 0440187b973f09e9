/*
 * Boots a headless engine on a throwaway data folder and drives it for tests. Gestures and typing
 * are queued on the engine's input, then played out by run_scripted_input, so those calls return
 * with their frames already run. Map gestures become pixel gestures through the camera, and widget
 * lookups go through find.
 */
#include "harness/harness.h"

#include <random>
#include <string>

#include "game/game.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace karvell::testing {

// Draws a fresh name until create_directory reports a new folder; a name already taken returns
// false and is never reused. Other failures throw.
TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("karvell-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Harness::Harness(uint64_t seed, bool with_game_scenes) {
  platform::EngineOptions options;
  options.seed = seed;
  options.data_dir = data_.path();
  options.headless = true;
  engine_ = std::make_unique<platform::Engine>(options);
  if (with_game_scenes) register_scenes(*engine_);
}

// The engine goes before data_, so its folder still exists while it shuts down.
Harness::~Harness() { engine_.reset(); }

bool Harness::load_scene(int index) { return engine_->LoadSceneNow(index); }

void Harness::step_frames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->step(dt);
}

void Harness::step_seconds(double seconds, float dt) { engine_->run_for(seconds, dt); }

void Harness::run_scripted_input() {
  // One extra frame lets the last release turn into a click.
  while (engine_->input().scripted_frames() > 0) step_frames(1);
  step_frames(1);
}

void Harness::tap_screen(platform::Vec2 pixels) {
  engine_->input().tap(pixels);
  run_scripted_input();
}

void Harness::tap_map(platform::Vec2 map) { tap_screen(engine_->camera().world_to_screen(map)); }

void Harness::drag_screen(platform::Vec2 from, platform::Vec2 to, int steps) {
  engine_->input().drag(from, to, steps);
  run_scripted_input();
}

// Both ends are converted before the first frame, so a camera that moves during the drag does not
// shift them.
void Harness::drag_map(platform::Vec2 from, platform::Vec2 to, int steps) {
  auto& cam = engine_->camera();
  drag_screen(cam.world_to_screen(from), cam.world_to_screen(to), steps);
}

// True means the tap was sent to the widget's centre, not that the widget reacted to it.
bool Harness::tap_widget(std::string_view path) {
  platform::GameObject* w = find(path);
  if (!w || !w->activeInHierarchy()) return false;
  step_frames(1);
  // Frames without input run no layout pass: lists built since then have not placed their rows.
  engine_->ui().layout();
  auto rect = engine_->ui().screen_rect(w);
  if (!rect) return false;
  tap_screen(rect->center());
  return true;
}

void Harness::type_text(std::string_view utf8) {
  engine_->input().type(utf8);
  run_scripted_input();
}

// "Canvas/Panel/btn_ok" splits into root "Canvas" and child path "Panel/btn_ok". If several roots
// share the name, the search goes on past those without the child.
platform::GameObject* Harness::find(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (platform::GameObject* r : scene().roots()) {
    if (r->name != root) continue;
    if (slash == std::string_view::npos) return r;
    if (auto* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string Harness::text(std::string_view path) {
  platform::GameObject* o = find(path);
  if (!o) return {};
  auto* t = o->GetComponentInChildren<platform::Text>(true);
  return t ? t->text : std::string{};
}

bool Harness::is_shown(std::string_view path) {
  platform::GameObject* o = find(path);
  return o && o->activeInHierarchy();
}

// An active object without a Selectable counts as interactable.
bool Harness::is_interactable(std::string_view path) {
  platform::GameObject* o = find(path);
  if (!o || !o->activeInHierarchy()) return false;
  auto* s = o->GetComponent<platform::Selectable>();
  return !s || s->IsInteractable();
}

}  // namespace karvell::testing
