#include "app/web_api.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/world_dump.h"
#include "persistence/savefile_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui/query.h"

namespace karvell::web {
namespace {

platform::Engine* g_engine = nullptr;
// The last answer; JavaScript copies it out before the next call.
std::string g_answer;

const char* answer(const nlohmann::json& j) {
  g_answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g_answer.c_str();
}

}  // namespace

void expose(platform::Engine& engine) { g_engine = &engine; }

}  // namespace karvell::web

using karvell::web::answer;
using karvell::web::g_engine;
using nlohmann::json;

extern "C" {

// A section of the headless runner's dump ("warriors", "camera", ...), "" for the whole dump,
// "save_files" for the names the save list shows, or "screen" for the drawable's size in pixels.
// Null (JSON) for an unknown section.
EMSCRIPTEN_KEEPALIVE const char* karvell_query(const char* section) {
  if (!g_engine) return answer(nullptr);
  const std::string name = section ? section : "";
  if (name == "screen") return answer({{"width", g_engine->screen_width}, {"height", g_engine->screen_height}});
  if (name == "save_files") {
    json names = json::array();
    if (auto& store = karvell::SavefileController_scr::Instance)
      for (const auto& path : store->GetAllSavefilesPaths())
        names.push_back(karvell::SavefileController_scr::GetNameFileFromPath(path));
    return answer(names);
  }
  json dump = karvell::dump_world(*g_engine);
  if (name.empty()) return answer(dump);
  return answer(dump.contains(name) ? dump[name] : json(nullptr));
}

// Where a map position (canvas units) is on the screen, in drawable pixels: [x, y].
EMSCRIPTEN_KEEPALIVE const char* karvell_map_to_screen(float x, float y) {
  if (!g_engine) return answer(nullptr);
  const platform::Vec2 p = g_engine->camera().world_to_screen({x, y});
  return answer({p.x, p.y});
}

// A widget by its path in the scene ("LoadScripts/buttons/btn_eng"): {"shown": bool, "center":
// [x, y] in drawable pixels or null}; null when there is no such widget.
EMSCRIPTEN_KEEPALIVE const char* karvell_widget(const char* path) {
  if (!g_engine || !path) return answer(nullptr);
  const platform::GameObject* widget = platform::ui::find(g_engine->scene(), path);
  if (!widget) return answer(nullptr);
  const auto center = platform::ui::screen_center(*g_engine, widget);
  return answer({{"shown", platform::ui::is_shown(widget)},
                 {"center", center ? json::array({center->x, center->y}) : json(nullptr)}});
}

// Saves the campaign under `name` through the save-file store, live world first, as the game's own
// saves do: {"ok": bool, "error": text}.
EMSCRIPTEN_KEEPALIVE const char* karvell_save(const char* name) {
  auto& store = karvell::SavefileController_scr::Instance;
  if (!g_engine || !store) return answer({{"ok", false}, {"error", "no campaign is running"}});
  const auto status = store->savegame(name ? name : "");
  return answer({{"ok", status.ok}, {"error", status.error}});
}

}  // extern "C"
