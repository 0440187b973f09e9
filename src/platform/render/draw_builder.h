// Builds the frame's draw list headless: the scene through the camera first, then the widget
// canvases on top. Inactive objects and disabled components draw nothing.
#pragma once

#include <vector>

#include "platform/render/draw_list.h"

namespace platform {

class Engine;
class GameObject;
class Scene;

DrawList build_draw_list(Engine& engine);
void draw_scene(Engine& engine, DrawList& out);

// Active scene objects (roots without a Canvas and everything under them) in hierarchy order:
// a parent before its children, siblings in sibling order, roots in root order.
std::vector<GameObject*> scene_objects_in_order(const Scene& scene);
// The highest sorting layer among the object's enabled renderers, or 0 when it has none.
int object_sorting_layer(const GameObject& object);

}  // namespace platform
