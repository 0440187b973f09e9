/*
 * Flattens the active part of the scene into hierarchy order, gathers the enabled renderers, sorts
 * them by layer and lets each append its commands to one list. The widgets append theirs
 * afterwards, so they end up on top. An inactive object hides its whole subtree, because the walk
 * stops there.
 */
#include "platform/render/draw_builder.h"

#include <algorithm>
#include <limits>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

void collect(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->activeSelf() || o->destroyed()) return;
  out.push_back(o);
  for (GameObject* c : o->children()) collect(c, out);
}

}  // namespace

std::vector<GameObject*> scene_objects_in_order(const Scene& scene) {
  std::vector<GameObject*> out;
  for (GameObject* root : scene.roots())
    if (!root->GetComponent<Canvas>()) collect(root, out);
  return out;
}

int object_sorting_layer(const GameObject& object) {
  // The lowest int marks "none found", so a single renderer on layer -5 gives -5 and not 0.
  int layer = std::numeric_limits<int>::min();
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<const SceneRenderer*>(c.get()); r && r->enabled) layer = std::max(layer, r->sorting_layer);
  return layer == std::numeric_limits<int>::min() ? 0 : layer;
}

void draw_scene(Engine& engine, DrawList& out) {
  std::vector<const SceneRenderer*> renderers;
  for (GameObject* o : scene_objects_in_order(engine.scene()))
    for (const auto& c : o->components())
      if (auto* r = dynamic_cast<const SceneRenderer*>(c.get()); r && r->enabled) renderers.push_back(r);
  // Must be stable: renderers on equal layers keep the hierarchy order they were gathered in.
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](const SceneRenderer* a, const SceneRenderer* b) { return a->sorting_layer < b->sorting_layer; });
  const SceneDrawContext ctx{engine.camera(), out};
  // The ground count is measured from the front of the list, so it is only set when the list
  // starts empty.
  const bool ground_first = out.commands.empty();
  for (const SceneRenderer* r : renderers) {
    r->draw(ctx);
    if (ground_first && r->sorting_layer <= sorting::kMap) out.ground = out.commands.size();
  }
}

DrawList build_draw_list(Engine& engine) {
  DrawList list;
  Ui& ui = engine.ui();
  ui.layout();
  draw_scene(engine, list);
  ui.draw(list);
  return list;
}

}  // namespace platform
