// karvell: the game in a desktop window.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/cli.h"
#include "app/dev/demo_scene.h"
#include "app/dev/dev_options.h"
#include "app/dev/hazards_demo.h"
#include "app/dev/loot_demo.h"
#include "app/dev/messages_demo.h"
#include "app/dev/travel_panel_start.h"
#include "console/console.h"
#include "game/game.h"
#include "platform/engine.h"
#include "platform/sdl/window.h"
#include "platform/timings.h"
#include "app/dev/crowd.h"

namespace {

constexpr const char* kHelp = R"(usage: karvell [options]

  --scene N               start in scene N instead of the first one (development)
  --seed S                seed of the game's random generator (default: from the clock)
  --screenshot FILE       take a PNG screenshot after --screenshot-after seconds, then quit
  --screenshot-after T    seconds before that screenshot (default 2)
  --loot-demo             once the sector runs, loot two corpses beside the player's first
                          squad into the loot panel (a third corpse stays on the map)
  --hazards-demo          once the sector runs, the player's first squad searches the first
                          anomaly with a detector and a blowout begins a few seconds later
  --messages-demo         once the sector runs, send three fast messages at once, a top message
                          and two quick messages; a panel message follows 6 s later
  --timings               print to standard output how long the start took (process start to
                          the first drawn frame), each scene load (its build with the navmesh,
                          then its first frames with the textures they loaded) and, every 5 s,
                          the frames' work (median, p95, max; step, draw list, draw, present)
  --crowd N               once the sector runs, field N more warriors in squads of four of the
                          groups 0..9 in turn, spread over the map, each squad walking to a
                          point of its own (a busy map to look at and to time)
  --crowd-mutants N       with them, N mutants of random kinds spread over the map
  --travel-panel EXIT     once the campaign sector runs, put the player's squads at exit EXIT
                          (0.. in the sector's exit order), look there and open its travel
                          panel: "go" travels with them, "back" closes it
  --exec "CMD; CMD"       run console commands (karvell-sim --help lists them) once the first
                          scene has started, before the window shows it (a way to a panel for
                          a look or a screenshot)
  --script FILE           the same from a file, one or more commands a line
  --help                  this text

Development: start a sector without the main menu (the record prepared as the menu would):
)";

constexpr const char* kHelpControls = R"(
Controls: mouse or touch; F11 fullscreen, F12 screenshot, Escape back; F3 shows the frame time
(median of the last 30 frames and its parts).
)";

}  // namespace

int main(int argc, char** argv) {
  const double main_started = platform::timing::now();
  karvell::cli::Args args(argc, argv);
  if (args.flag("--help") || args.flag("-h")) {
    std::fputs(kHelp, stdout);
    std::fputs(karvell::cli::kSectorOptionsHelp, stdout);
    std::fputs(kHelpControls, stdout);
    return 0;
  }
  const auto sector_options = karvell::cli::read_sector_options(args);
  if (!sector_options.error.empty()) {
    std::fprintf(stderr, "karvell: %s (see --help)\n", sector_options.error.c_str());
    return 2;
  }
  platform::sdl::WindowOptions window;
  const int scene = args.number<int>("--scene", 0);
  const auto seed = args.value("--seed");
  if (auto shot = args.value("--screenshot")) window.screenshot_path = *shot;
  window.screenshot_after = args.number<double>("--screenshot-after", 2.0);
  window.timings = args.flag("--timings");
  window.main_started = main_started;
  const bool loot_demo = args.flag("--loot-demo");
  const bool hazards_demo = args.flag("--hazards-demo");
  const bool messages_demo = args.flag("--messages-demo");
  const int travel_panel = args.number<int>("--travel-panel", -1);
  const auto exec = args.value("--exec");
  const auto script = args.value("--script");
  karvell::CrowdOptions crowd;
  crowd.warriors = args.number<int>("--crowd", 0);
  crowd.mutants = args.number<int>("--crowd-mutants", 0);
  uint64_t seed_value = 0;
  if (seed) {
    try {
      seed_value = std::stoull(*seed);
    } catch (...) {
      std::fprintf(stderr, "karvell: --seed: not a number: %s\n", seed->c_str());
      return 2;
    }
  }
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell: %s (see --help)\n", err.c_str());
    return 2;
  }

  platform::EngineOptions options;
  options.headless = false;
  options.seed = seed ? seed_value : static_cast<uint64_t>(std::time(nullptr));
  platform::Engine engine(options);
  karvell::register_scenes(engine);
  karvell::register_demo_scene(engine);
  // Before the demos, which may open a panel that pauses the game.
  if (crowd.warriors > 0 || crowd.mutants > 0) karvell::schedule_crowd(engine, crowd);
  if (loot_demo) karvell::schedule_loot_demo(engine);
  if (hazards_demo) karvell::schedule_hazards_demo(engine);
  if (messages_demo) karvell::schedule_messages_demo(engine);
  if (travel_panel >= 0) karvell::schedule_travel_panel(engine, travel_panel);
  int scene_to_load = scene;
  if (sector_options.kind != karvell::cli::SectorOptions::Kind::None) {
    const auto start = karvell::cli::prepare_sector_start(engine, sector_options);
    if (!start.ok()) {
      std::fprintf(stderr, "karvell: %s\n", start.error.c_str());
      return 2;
    }
    scene_to_load = start.scene;
  }
  if (!engine.LoadSceneNow(scene_to_load)) {
    std::fprintf(stderr, "karvell: no scene %d\n", scene_to_load);
    return 2;
  }
  if (exec || script) {
    engine.step(0);
    karvell::Console console(engine);
    bool ok = true;
    if (script) {
      std::ifstream in(*script, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "karvell: --script: cannot read %s\n", script->c_str());
        return 2;
      }
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ok = console.run_script(text, std::cout, std::cerr) && ok;
    }
    if (exec) ok = console.run_line(*exec, std::cout, std::cerr) && ok;
    if (!ok) std::fprintf(stderr, "karvell: a command failed (see above)\n");
  }
  return platform::sdl::run_window(engine, window);
}
