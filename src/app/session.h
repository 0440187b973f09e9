// How a session of the game window starts, shared by the window and by `karvell-sim replay`,
// which must start a recorded session exactly as the window did before it plays its frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/dev/crowd.h"
#include "app/dev/demo_scene.h"
#include "app/dev/dev_options.h"
#include "app/dev/hazards_demo.h"
#include "app/dev/loot_demo.h"
#include "app/dev/messages_demo.h"
#include "app/dev/travel_panel_start.h"
#include "game/game.h"
#include "platform/engine.h"

namespace karvell::cli {

struct SessionOptions {
  int scene = 0;
  bool loot_demo = false, hazards_demo = false, messages_demo = false;
  int travel_panel = -1;
  int crowd_warriors = 0, crowd_mutants = 0;
  SectorOptions sector;
};

// The options that decide how the session starts; they are what a recording keeps of the
// command line. Errors come through args.error() and sector.error.
inline SessionOptions read_session_options(Args& args) {
  SessionOptions o;
  o.sector = read_sector_options(args);
  o.scene = args.number<int>("--scene", 0);
  o.loot_demo = args.flag("--loot-demo");
  o.hazards_demo = args.flag("--hazards-demo");
  o.messages_demo = args.flag("--messages-demo");
  o.travel_panel = args.number<int>("--travel-panel", -1);
  o.crowd_warriors = args.number<int>("--crowd", 0);
  o.crowd_mutants = args.number<int>("--crowd-mutants", 0);
  return o;
}

// The same options as text, for a recording.
inline std::vector<std::string> session_args(const std::vector<std::string>& argv) {
  static const char* const kStart[] = {"--scene", "--travel-panel", "--group", "--sector", "--difficulty",
                                       "--hour", "--load", "--skirmish-sector", "--crowd", "--crowd-mutants"};
  static const char* const kFlags[] = {"--loot-demo", "--hazards-demo", "--messages-demo", "--new-campaign", "--night"};
  std::vector<std::string> out;
  for (size_t i = 0; i < argv.size(); ++i) {
    for (const char* f : kFlags)
      if (argv[i] == f) out.push_back(argv[i]);
    for (const char* v : kStart)
      if (argv[i] == v && i + 1 < argv.size()) {
        out.push_back(argv[i]);
        out.push_back(argv[++i]);
        break;
      }
  }
  return out;
}

// Registers the scenes, schedules the demos, prepares the chosen sector and loads the first
// scene; "" or why it cannot start.
inline std::string begin_session(platform::Engine& engine, const SessionOptions& o) {
  register_scenes(engine);
  register_demo_scene(engine);
  // Before the demos, which may open a panel that pauses the game.
  if (o.crowd_warriors > 0 || o.crowd_mutants > 0) {
    CrowdOptions crowd;
    crowd.warriors = o.crowd_warriors;
    crowd.mutants = o.crowd_mutants;
    schedule_crowd(engine, crowd);
  }
  if (o.loot_demo) schedule_loot_demo(engine);
  if (o.hazards_demo) schedule_hazards_demo(engine);
  if (o.messages_demo) schedule_messages_demo(engine);
  if (o.travel_panel >= 0) schedule_travel_panel(engine, o.travel_panel);
  int scene = o.scene;
  if (o.sector.kind != SectorOptions::Kind::None) {
    const auto start = prepare_sector_start(engine, o.sector);
    if (!start.ok()) return start.error;
    scene = start.scene;
  }
  if (!engine.LoadSceneNow(scene)) return "no scene " + std::to_string(scene);
  return {};
}

}  // namespace karvell::cli
