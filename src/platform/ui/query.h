// Small helpers for tests and tools: reach widgets by path and read what they show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {
class Engine;
class GameObject;
class Scene;
}  // namespace platform

namespace platform::ui {

// The object at `path` ("Canvas/Panel/btn_ok"): a root by name, then children by name; inactive
// objects are found too. nullptr when any step is missing.
GameObject* find(Scene& scene, std::string_view path);
// The text of the Text on the object, else of the first Text below it (active ones first); "" if none.
std::string text_of(const GameObject* widget);
// The same without rich-text tags.
std::string plain_text_of(const GameObject* widget);
// Whether the widget is shown: active in the hierarchy, no CanvasGroup above at alpha 0.
bool is_shown(const GameObject* widget);
// The widget's centre in window pixels (after a layout pass).
std::optional<Vec2> screen_center(Engine& engine, const GameObject* widget);
// Scripts a tap at the widget's centre; false when there is no widget.
bool tap(Engine& engine, const GameObject* widget);

}  // namespace platform::ui
