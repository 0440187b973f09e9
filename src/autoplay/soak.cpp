/*
 * Plays a campaign with the bot and watches it from a callback that runs after each frame.
 * SceneChangeCheck compares the scene after each change with object counts from fresh loads, while
 * check_invariants looks at the running sector about once per game hour. The findings of both go
 * through one function in run_soak, which counts them, passes them on at once and keeps the first
 * ones for the report. The fresh counts must be made before the campaign starts, because making
 * them resets the static references a running game relies on.
 */
#include "autoplay/soak.h"

#include <chrono>
#include <cstdio>

#include "ads/ads_script.h"
#include "autoplay/invariants.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/triggers.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

namespace {

using platform::GameObject;

// Counts the object itself too, so a root with two childless children gives 3.
size_t subtree_size(const GameObject& o) {
  size_t n = 1;
  for (const GameObject* c : o.children()) n += subtree_size(*c);
  return n;
}

// Bodies registered with the trigger world that no living object carries would be contacts of the
// last sector's units.
size_t bodies_in_scene(const platform::Scene& scene) {
  // Counts components, not objects: an object carrying two bodies adds 2. The cast also finds
  // classes derived from Body.
  size_t n = 0;
  for (const GameObject* o : scene.objects())
    for (const auto& c : o->components())
      if (dynamic_cast<const platform::Body*>(c.get())) ++n;
  return n;
}

std::string clock_of(const MainScript* msc) {
  if (!msc) return "--:--";
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", msc->hh, msc->mm);
  return text;
}

}  // namespace

// Loads every sector in an engine of its own, so nothing kept from one load can leak into the next
// count. The result is indexed by scene index, and 0 stands for a scene that was not measured.
std::vector<size_t> SceneChangeCheck::fresh_counts(const std::function<void(platform::Engine&)>& register_scenes,
                                                   const std::filesystem::path& data_dir) {
  std::vector<size_t> counts(static_cast<size_t>(sector_scene_index(kSectorCount)), 0);
  for (int s = 0; s < kSectorCount; ++s) {
    platform::EngineOptions options;
    options.headless = true;
    options.data_dir = data_dir;
    platform::Engine scratch(options);
    register_scenes(scratch);
    // A sector that does not load keeps its 0, and after_frame then leaves that scene unchecked.
    if (!scratch.LoadSceneNow(sector_scene_index(s))) continue;
    size_t n = 0;
    for (const GameObject* o : scratch.scene().objects())
      if (!scratch.scene().kept(o)) ++n;
    counts[static_cast<size_t>(sector_scene_index(s))] = n;
  }
  // The scratch scenes pointed the static references at themselves; the real game's next load
  // sets them again.
  Loader::reset_static_refs();
  return counts;
}

// Does nothing until the load counter moves, so it can be called every frame. It has to run soon
// after the load, before play adds or removes objects and the counts stop matching.
std::vector<std::string> SceneChangeCheck::after_frame(platform::Engine& engine) {
  std::vector<std::string> found;
  const uint64_t loads = engine.scene_loads();
  if (loads == loads_seen_) return found;
  const bool first = loads_seen_ == 0;
  loads_seen_ = loads;
  // The campaign's first load is no change of scene: nothing was there before it.
  if (first) return found;
  const int index = engine.scene_index();
  // The load has been marked as seen by now, so an unmeasured scene is skipped for good, not tried
  // again next frame.
  if (index < 0 || static_cast<size_t>(index) >= fresh_.size() || fresh_[static_cast<size_t>(index)] == 0) return found;
  ++checked_;
  platform::Scene& scene = engine.scene();
  const std::string where = "after loading scene " + std::to_string(index) + ": ";

  const SavefileController_scr* store = SavefileController_scr::Instance.get();
  size_t kept = 0, store_size = 0, ads_size = 0, loading_size = 0, loading_screens = 0, travellers = 0;
  // Sorts the kept roots into those allowed to outlive a scene: the save store, the ads service, a
  // loading screen and squads listed as on their way. Any other is reported as a leftover, yet
  // still added to kept, so the total below does not report it a second time.
  for (const GameObject* root : scene.roots()) {
    if (root->destroyed() || !scene.kept(root)) continue;
    const size_t size = subtree_size(*root);
    kept += size;
    if (root->GetComponent<SavefileController_scr>()) {
      store_size += size;
    } else if (root->GetComponent<Ads_Script>()) {
      ads_size += size;
    } else if (root->GetComponent<SceneReloader_Scripts>()) {
      loading_size = size;
      ++loading_screens;
    } else if (const auto* squad = root->GetComponent<Squade_Scripts>();
               squad && store && std::find(store->arraw_squade_fromway.begin(), store->arraw_squade_fromway.end(), squad) !=
                                      store->arraw_squade_fromway.end()) {
      ++travellers;
    } else {
      found.push_back(where + "object '" + root->name + "' (" + std::to_string(size) + " objects) outlived the scene it belonged to");
    }
  }
  if (loading_screens > 1) found.push_back(where + std::to_string(loading_screens) + " loading screens are kept");
  if (store && travellers != store->arraw_squade_fromway.size())
    found.push_back(where + std::to_string(store->arraw_squade_fromway.size()) + " squads are on their way but " +
                    std::to_string(travellers) + " arrived with the scene");

  // The match must be exact: a fresh count of 400 with 35 kept objects calls for 435. More means
  // leftovers, fewer means something was lost.
  const size_t expected = fresh_[static_cast<size_t>(index)] + kept;
  const size_t actual = scene.object_count();
  if (actual != expected)
    found.push_back(where + std::to_string(actual) + " objects, but a fresh load holds " + std::to_string(fresh_[static_cast<size_t>(index)]) +
                    " and " + std::to_string(kept) + " were kept");
  // The first checked change sets the sizes that later ones are held against. They are not moved
  // afterwards, so a store that grew from 12 to 13 objects is reported at every further change
  // until it shrinks back.
  if (!started_) {
    started_ = true;
    store_size_ = store_size;
    ads_size_ = ads_size;
    loading_size_ = loading_size;
  } else {
    if (store_size != store_size_)
      found.push_back(where + "the save store's objects went from " + std::to_string(store_size_) + " to " + std::to_string(store_size));
    if (ads_size != ads_size_)
      found.push_back(where + "the ads service's objects went from " + std::to_string(ads_size_) + " to " + std::to_string(ads_size));
    // A loading screen may be missing after a change, so sizes are compared only when exactly one
    // is there and the first checked change had one too.
    if (loading_screens == 1 && loading_size_ != 0 && loading_size != loading_size_)
      found.push_back(where + "the loading screen's objects went from " + std::to_string(loading_size_) + " to " + std::to_string(loading_size));
  }
  const size_t bodies = bodies_in_scene(scene), registered = engine.triggers().body_count();
  if (bodies != registered)
    found.push_back(where + "the trigger world holds " + std::to_string(registered) + " bodies, the scene's objects carry " +
                    std::to_string(bodies));
  return found;
}

// "violations" is the full count, while "first_violations" holds only the lines that were kept.
nlohmann::json SoakReport::to_json() const {
  return {{"game_hours", game_hours},         {"sectors_visited", sectors_visited}, {"checks", checks},
          {"scene_changes", scene_changes},   {"violations", violation_count},     {"first_violations", violations},
          {"real_seconds", real_seconds},     {"bot", bot}};
}

bool run_soak(platform::Engine& engine, const SoakRun& run, AutoPlayer& bot, SoakReport& report, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  // With no register_scenes the list of counts is empty, so no scene change is checked and
  // scene_changes stays 0.
  SceneChangeCheck changes(run.register_scenes ? SceneChangeCheck::fresh_counts(run.register_scenes, engine.options().data_dir)
                                               : std::vector<size_t>{});
  auto note = [&](const std::string& what) {
    // Counted before the limit on kept lines is looked at, so the total stays right once the list
    // is full.
    ++report.violation_count;
    const Loader* loader = Loader::lngc.get();
    const std::string line = clock_of(Loader::msc.get()) + " sector " + (loader ? std::to_string(loader->IdSector) : "-") + ": " + what;
    if (run.on_violation) run.on_violation(line);
    if (report.violations.size() < run.keep_violations) report.violations.push_back(line);
  };
  long next_check = 60;
  // An hour that ends during a journey is checked once the new sector has started: until then
  // the squads are between two sectors and the counters of neither hold them.
  auto quiet = [&] {
    return engine.scene().FindObjectOfType<SceneReloader_Scripts>() == nullptr && Loader::msc && Loader::lngc;
  };
  const bool played = run_autoplay(engine, run.play, bot, error, [&] {
    for (const std::string& v : changes.after_frame(engine)) note(v);
    if (bot.minutes_played() >= next_check && quiet()) {
      // Moves to the next full hour after the present minute instead of adding 60. If the check
      // due at 120 is held up until 185, the next is due at 240, and the hour passed over is not
      // made up for.
      next_check = (bot.minutes_played() / 60 + 1) * 60;
      ++report.checks;
      for (const std::string& v : check_invariants(engine)) note(v);
    }
  });
  // Filled in even when run_autoplay fails, so a run that stopped early still reports what it saw.
  report.scene_changes = changes.checked();
  report.bot = bot.summary();
  report.game_hours = static_cast<double>(bot.minutes_played()) / 60.0;
  report.sectors_visited.clear();
  for (const auto& s : report.bot["sectors_visited"]) report.sectors_visited.push_back(s.get<int>());
  report.real_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return played;
}

}  // namespace karvell
