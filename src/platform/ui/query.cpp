/*
 * Resolves slash-separated paths to objects, reads the text found under them, and taps them
 * through the Input service at the centre of their laid-out rect.
 */
#include "platform/ui/query.h"

#include "platform/input.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

const Text* first_text(const GameObject* o, bool active_only) {
  // Checked before descending, so an inactive object hides its whole subtree from the active pass.
  if (active_only && !o->activeSelf()) return nullptr;
  if (auto* t = o->GetComponent<Text>()) return t;
  for (const GameObject* c : o->children())
    if (const Text* t = first_text(c, active_only)) return t;
  return nullptr;
}

}  // namespace

GameObject* find(Scene& scene, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  for (GameObject* r : scene.roots()) {
    if (r->name != root_name || r->destroyed()) continue;
    if (slash == std::string_view::npos) return r;
    // A miss moves on to the next root, so roots sharing a name are tried in turn.
    if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::string text_of(const GameObject* widget) {
  if (!widget) return "";
  const Text* t = first_text(widget, true);
  if (!t) t = first_text(widget, false);
  return t ? t->text : "";
}

std::string plain_text_of(const GameObject* widget) { return strip_rich_text(text_of(widget)); }

bool is_shown(const GameObject* widget) {
  if (!widget || widget->destroyed() || !widget->activeInHierarchy()) return false;
  // Starts at the widget itself and climbs to the root; a disabled group is ignored, and any alpha
  // above 0 counts as shown.
  for (const GameObject* o = widget; o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled && g->alpha <= 0) return false;
  return true;
}

std::optional<Vec2> screen_center(Engine& engine, const GameObject* widget) {
  Ui& ui = engine.ui();
  // Runs first so the rect reflects changes made since the last layout.
  ui.layout();
  auto r = ui.screen_rect(widget);
  if (!r) return std::nullopt;
  return r->center();
}

bool tap(Engine& engine, const GameObject* widget) {
  auto c = screen_center(engine, widget);
  if (!c) return false;
  engine.input().tap(*c);
  // Means the tap was handed to Input, not that a widget reacted to it.
  return true;
}

}  // namespace platform::ui
