/*
 * Builds a JSON picture of the running engine and can boil it down to a hash. dump_world writes
 * the clock and the scene, calls the registered sections in turn, then lists the active objects.
 * Sections and hash exclusions are shared through the engine's WorldDumpSections service.
 * state_hash works on a copy of a dump, so the caller's dump stays whole.
 */
#include "kit/world_dump.h"

#include <cstdio>

namespace karvell {
namespace {

// Puts each parent's name in front while climbing, so the root comes first, as in
// "Tradeanel/Box/t_money".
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
  // A replaced section keeps its old place in the order.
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
  // Written last, so the object list wins over a section registered as "objects". A section named
  // "clock" or "scene" would replace the entry written above.
  out["objects"] = dump_objects(engine);
  return out;
}

std::string dump_text(const nlohmann::json& dump, int indent) {
  return dump.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string state_hash(const nlohmann::json& dump, const std::vector<std::string>& excluded) {
  static const char* const kNotPlay[] = {"clock.unscaled_time", "clock.frame", "camera", "save.lpx", "save.lpz",
                                         "messages", "objects"};
  nlohmann::json play = dump;
  // Splits at the first dot: "clock.frame" removes one field of clock, "camera" the whole section.
  // A path that is not in the dump is ignored.
  auto drop = [&](const std::string& path) {
    const size_t dot = path.find('.');
    if (dot == std::string::npos) {
      play.erase(path);
    } else if (auto it = play.find(path.substr(0, dot)); it != play.end() && it->is_object()) {
      it->erase(path.substr(dot + 1));
    }
  };
  for (const char* path : kNotPlay) drop(path);
  for (const auto& path : excluded) drop(path);
  // Objects keep their keys sorted, so the text is the same for the same state.
  const std::string text = dump_text(play, -1);
  // 64-bit FNV-1a: xor first, then multiply, wrapping on overflow. The bytes are read as unsigned
  // char so that those above 127 are not sign-extended.
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  // Sixteen digits, padded with leading zeros, plus the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string state_hash(platform::Engine& engine) {
  return state_hash(dump_world(engine), engine.service<WorldDumpSections>().hash_excluded());
}

}  // namespace karvell
