#include "app/web_api.h"

#include <emscripten.h>

#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui/query.h"

namespace karvell::web {
namespace {

platform::Engine* g_engine = nullptr;
std::unique_ptr<Console> g_console;
// The last answer; JavaScript copies it out before the next call.
std::string g_answer;

const char* answer(const nlohmann::json& j) {
  g_answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return g_answer.c_str();
}

}  // namespace

void expose(platform::Engine& engine) {
  g_engine = &engine;
  g_console = std::make_unique<Console>(engine);
}

}  // namespace karvell::web

using karvell::web::answer;
using karvell::web::g_console;
using karvell::web::g_engine;
using nlohmann::json;

extern "C" {

// Runs a line of the command language ("dump warriors; save NAME") between two frames:
// {"ok": bool, "out": text, "err": text}.
EMSCRIPTEN_KEEPALIVE const char* karvell_console(const char* line) {
  if (!g_console) return answer({{"ok", false}, {"out", ""}, {"err", "the game is not running\n"}});
  std::ostringstream out, err;
  const bool ok = g_console->run_line(line ? line : "", out, err);
  return answer({{"ok", ok}, {"out", out.str()}, {"err", err.str()}});
}

// Where a map position (canvas units) is on the screen, in drawable pixels: [x, y]. Touches are
// aimed with it.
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

}  // extern "C"
