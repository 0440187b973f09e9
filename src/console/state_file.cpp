/*
 * Keeps a JSON picture of the window in a file for an outside reader, and builds the same picture
 * on request. At the end of a frame look gathers the shown widgets and a signature of what can
 * still be moving; Writer::frame compares that with the frame before to tell whether the screen
 * has settled and whether a write is due. If so, state_from turns the look into JSON together with
 * the map and the world dump, and write_whole puts it in place of the old file. The memory between
 * frames lies in the Writer, which the hook keeps alive.
 */
#include "console/state_file.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "console/commands.h"
#include "kit/world_dump.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {
namespace {

using nlohmann::json;
using platform::GameObject;

// An object counts as within itself. A null object gives false, so a raycast that hits nothing can
// be passed straight in.
bool within(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

json pixels(platform::Vec2 p) { return json::array({std::lround(p.x), std::lround(p.y)}); }

// What an object holds below it (itself included): text labels and selectables.
void holdings(const GameObject& o, bool& text, bool& selectable) {
  // An inactive object hides its whole branch. The flags are only ever raised here, so the caller
  // must start both at false.
  if (!o.activeSelf()) return;
  text = text || o.GetComponent<platform::Text>();
  selectable = selectable || o.GetComponent<platform::Selectable>();
  for (const GameObject* c : o.children()) holdings(*c, text, selectable);
}

// Fades: the alpha of every active canvas group, the loading screen's included (it shows no text).
// A group that holds only labels is left out: a prompt that blinks to draw the eye never stops.
void add_fades(const GameObject& o, std::ostringstream& sig) {
  if (!o.activeSelf()) return;
  if (auto* g = o.GetComponent<platform::CanvasGroup>(); g && g->enabled) {
    bool text = false, selectable = false;
    holdings(o, text, selectable);
    // A group with labels but no selectable is dropped; one with a button, or with no text at all,
    // is kept. Nested groups are judged one by one as the walk goes down.
    if (selectable || !text) sig << "fade " << o.id() << ' ' << g->alpha << '\n';
  }
  for (const GameObject* c : o.children()) add_fades(*c, sig);
}

// What decides whether the state has settled: the widgets as listed, placed and tinted, what fades
// in or out, and the camera.
struct Look {
  std::vector<ShownWidget> widgets;
  // Compared as plain text from frame to frame; any difference counts as movement.
  std::string signature;
};

Look look(platform::Engine& engine) {
  Look l;
  l.widgets = shown_widgets(engine, nullptr, false);
  // The stream's default of six significant digits works as a tolerance: 123.4567 and 123.4568
  // both print as 123.457, so a drift that small does not count as change.
  std::ostringstream sig;
  for (const ShownWidget& w : l.widgets) {
    sig << texts_line(w);
    if (auto r = engine.ui().screen_rect(w.object)) sig << ' ' << r->x << ' ' << r->y << ' ' << r->w << ' ' << r->h;
    if (auto* g = w.object->GetComponent<platform::Graphic>()) sig << " a" << g->color.a;
    sig << '\n';
  }
  for (GameObject* r : engine.scene().roots())
    if (r->GetComponent<platform::Canvas>()) add_fades(*r, sig);
  const platform::Camera& cam = engine.camera();
  sig << "camera " << cam.position.x << ' ' << cam.position.y << ' ' << cam.orthographicSize << '\n';
  l.signature = sig.str();
  return l;
}

// Adds one line and one item per widget in the same order, so entry i of "texts" and of "widgets"
// is the same widget. A widget without a screen rectangle gets neither "rect" nor "reachable".
json widgets_json(platform::Engine& engine, const std::vector<ShownWidget>& widgets, json& lines) {
  platform::Ui& ui = engine.ui();
  json list = json::array();
  for (const ShownWidget& w : widgets) {
    lines.push_back(texts_line(w));
    json item = {{"path", w.path}, {"state", w.state}};
    if (w.has_text) item["text"] = w.text;
    if (auto r = ui.screen_rect(w.object)) {
      item["rect"] = json::array({std::lround(r->x), std::lround(r->y), std::lround(r->w), std::lround(r->h)});
      // A press lands on the topmost widget under the pointer: whether that is this one (or a
      // part of it) tells a driver that nothing covers it.
      if (w.object->GetComponent<platform::Selectable>()) {
        const platform::Vec2 c = r->center();
        // The far edges are outside: on a screen 1280 wide, x = 1279.5 is on it and 1280 is not.
        // The raycast is made only for points on the screen.
        const bool on_screen = c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(engine.screen_width) &&
                               c.y < static_cast<float>(engine.screen_height);
        item["reachable"] = on_screen && within(ui.raycast(c), w.object);
      }
    }
    list.push_back(std::move(item));
  }
  return list;
}

json map_json(platform::Engine& engine) {
  const platform::Camera& cam = engine.camera();
  platform::Ui& ui = engine.ui();
  const float w = static_cast<float>(engine.screen_width), h = static_cast<float>(engine.screen_height);
  auto place = [&](json& item, platform::Vec2 map) {
    const platform::Vec2 s = cam.world_to_screen(map);
    const platform::Vec2 ground = platform::map_to_ground(map);
    item["ground"] = json::array({ground.x, ground.y});
    item["screen"] = pixels(s);
    // Off the screen, "under_widget" is false without a raycast, so a reader must look at
    // "on_screen" first.
    const bool on_screen = s.x >= 0 && s.y >= 0 && s.x < w && s.y < h;
    item["on_screen"] = on_screen;
    // The map is reached there only when no widget lies over that pixel.
    item["under_widget"] = on_screen && ui.raycast(s) != nullptr;
  };
  json warriors = json::array();
  for (GameObject* o : engine.scene().FindGameObjectsWithTag(kTagWarriorObject)) {
    const auto* wr = o->GetComponent<Warrior_Scripts>();
    // Warriors that are inactive, or whose parent is, are left out, and so are tagged objects
    // without the component.
    if (!wr || !o->activeInHierarchy()) continue;
    const Squade_Scripts* s = wr->squad();
    json item = {{"id", o->id()}, {"squad", s ? json(s->gameObject().id()) : json(nullptr)}, {"group", wr->IdGroups},
                 {"Health", wr->Health}};
    place(item, wr->map_position());
    warriors.push_back(std::move(item));
  }
  json locals = json::array();
  if (Loader* l = Loader::lngc.get())
    for (size_t i = 0; i < l->LocalsArray.size(); ++i) {
      const Local_Scripts* local = l->local(static_cast<int>(i));
      // Empty slots are skipped, so an entry's place in the list is not its id; read "LocalId" for
      // that.
      if (!local) continue;
      json item = {{"LocalId", local->LocalId}, {"owner", local->IdGpCapture == kNone ? json(nullptr) : json(local->IdGpCapture)}};
      place(item, local->gameObject().position());
      locals.push_back(std::move(item));
    }
  return {{"camera", {{"position", {cam.position.x, cam.position.y}}, {"size", cam.orthographicSize}}},
          {"warriors", warriors},
          {"locals", locals}};
}

json dump_without_objects(platform::Engine& engine) {
  json out;
  out["clock"] = {{"time", engine.time.time}, {"time_scale", engine.time.timeScale}, {"frame", engine.time.frameCount}};
  out["scene"] = {{"index", engine.scene_index()}, {"name", engine.scene_name()}};
  const auto sections = engine.service<WorldDumpSections>().sections();
  // Sections are written after the built-in keys, so one registered as "clock" or "scene" would
  // replace them.
  for (const auto& [name, section] : sections) out[name] = section(engine);
  return out;
}

json state_from(platform::Engine& engine, const Look& l, uint64_t seq, bool settled) {
  json lines = json::array();
  // Must run before the object below is built, because it also fills lines.
  json widgets = widgets_json(engine, l.widgets, lines);
  return {{"seq", seq},
          {"settled", settled},
          {"frame", engine.time.frameCount},
          {"real_time", engine.time.unscaledTime},
          {"window", {engine.screen_width, engine.screen_height}},
          {"scene", {{"index", engine.scene_index()}, {"name", engine.scene_name()}}},
          {"texts", lines},
          {"widgets", widgets},
          {"map", map_json(engine)},
          {"dump", dump_without_objects(engine)}};
}

bool write_whole(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path tmp = file;
  // The temporary file lies beside the target, so the rename stays on one file system and a reader
  // meets either the old text or the new one, not half of it. The process id keeps two running
  // programs from sharing a temporary file.
  tmp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing shows a full disk now, before the old file is replaced. The block's end closes the
    // stream ahead of the rename.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

struct Writer {
  std::filesystem::path file;
  StateFileTiming timing;
  // Raised before each attempt, so a write that fails uses up its number and a reader can see a
  // gap.
  uint64_t seq = 0;
  std::string current;       // the signature seen last frame
  double current_since = 0;  // since when it has not changed
  std::string written;       // the signature of the last write
  // So far in the past that the first frame is due at once.
  double written_at = -1e9;
  // Set at the first failure and not cleared, so the warning is logged once and not on each frame.
  bool failed = false;

  void frame(platform::Engine& engine) {
    // Unscaled time runs on while a panel pauses the game, so a paused screen can settle too.
    const double now = engine.time.unscaledTime;
    Look l = look(engine);
    if (l.signature != current) {
      current = l.signature;
      current_since = now;
    }
    const bool settled = now - current_since >= timing.settle;
    // A settled screen is written when it differs from the last one written, or when refresh has
    // passed. A moving one is written at intervals: with unsettled at 0.5, a write at 10.0 is
    // followed by the next at 10.5.
    const bool due = settled ? (current != written || now - written_at >= timing.refresh)
                             : now - written_at >= timing.unsettled;
    if (!due) return;
    const json state = state_from(engine, l, ++seq, settled);
    if (!write_whole(file, dump_text(state, 1))) {
      if (!failed) platform::log::warn("state file: cannot write " + file.string());
      failed = true;
      return;
    }
    // Reached only after a write that was reported good; after a failure both keep their old
    // values, so a later frame tries again.
    written = current;
    written_at = now;
  }
};

}  // namespace

// Takes a fresh look and shares nothing with an attached writer: the number and the settled flag
// are the caller's word, not measured here.
json window_state(platform::Engine& engine, uint64_t seq, bool settled) {
  return state_from(engine, look(engine), seq, settled);
}

void attach_state_file(platform::Engine& engine, const std::filesystem::path& file, StateFileTiming timing) {
  auto writer = std::make_shared<Writer>();
  writer->file = file;
  writer->timing = timing;
  platform::Engine* e = &engine;
  // The hook's copy of the shared pointer is what keeps the writer alive after this function
  // returns. Attaching twice gives two writers, each with its own numbering.
  engine.add_hook(platform::Phase::LateFrame, [e, writer] { writer->frame(*e); });
}

}  // namespace karvell
