#include "kit/world_dump.h"


namespace karvell {
namespace {

std::string path_of(const platform::GameObject* o) {
  std::string path = o->name;
  for (const platform::GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

nlohmann::json dump_clock(platform::Engine& e) {
  return {{"time", e.time.time},
          {"unscaled_time", e.time.unscaledTime},
          {"time_scale", e.time.timeScale},
          {"frame", e.time.frameCount},
          {"scheduled_calls", e.scheduled_count()}};
}

nlohmann::json dump_objects(platform::Engine& e) {
  nlohmann::json list = nlohmann::json::array();
  for (const platform::GameObject* o : e.scene().objects()) {
    if (!o->activeInHierarchy()) continue;
    const platform::Vec2 p = o->position();
    list.push_back({{"id", o->id()},
                    {"name", o->name},
                    {"tag", o->tag},
                    {"path", path_of(o)},
                    {"parent", o->parent() ? nlohmann::json(o->parent()->id()) : nlohmann::json(nullptr)},
                    {"map_position", {p.x, p.y}}});
  }
  return list;
}

}  // namespace

void WorldDumpSections::add(const std::string& name, DumpSection section) {
  for (auto& [n, s] : sections_)
    if (n == name) {
      s = std::move(section);
      return;
    }
  sections_.emplace_back(name, std::move(section));
}

void register_dump_section(platform::Engine& engine, const std::string& name, DumpSection section) {
  engine.service<WorldDumpSections>().add(name, std::move(section));
}

nlohmann::json dump_world(platform::Engine& engine) {
  nlohmann::json out;
  out["clock"] = dump_clock(engine);
  out["scene"] = {{"index", engine.scene_index()}, {"name", engine.scene_name()}};
  // A copy: a section may register another while it runs.
  const auto sections = engine.service<WorldDumpSections>().sections();
  for (const auto& [name, section] : sections) out[name] = section(engine);
  out["objects"] = dump_objects(engine);
  return out;
}

}  // namespace karvell
