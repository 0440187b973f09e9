// karvell: the game in a desktop window.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/cli.h"
#include "app/session.h"
#include "console/console.h"
#include "console/state_file.h"
#include "console/window_console.h"
#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/replay.h"
#include "platform/sdl/window.h"
#include "platform/timings.h"
#ifdef __EMSCRIPTEN__
#include "app/web_api.h"
#endif

namespace {

// The help is printed in pieces so that the text of --state-file can be left out of builds without
// the development tools. The options are read by hand in main and in the cli readers, so a new one
// has to be described here as well.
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
  --record FILE           record the session (seed, start options, the saves and settings it
                          starts from, every frame's input and time step) into FILE; at the end
                          the game prints its state hash, which `karvell-sim replay FILE`
                          reproduces headless. F9 writes the replay so far beside FILE. The
                          setting "dev_record" = 1 records every session into <data>/replays/
)";

#ifdef KARVELL_DEV_TOOLS
constexpr const char* kHelpStateFile = R"(  --state-file FILE       write what the window shows to FILE (JSON) for a script that drives it:
                          the "texts" listing, each shown widget with its rectangle in window
                          pixels and whether a press at its centre reaches it, the warriors and
                          locals with their places on the screen, and the world dump without its
                          object list. Written whenever the widgets have settled (kept their
                          listing and places for 0.15 s) into a new listing, at least every 0.5 s
                          while settled, else every second marked unsettled; "seq" counts the
                          writes. Each write replaces the file whole. Not in release builds
)";
#endif

constexpr const char* kHelpEnd = R"(  --help                  this text

Development: start a sector without the main menu (the record prepared as the menu would):
)";

constexpr const char* kHelpControls = R"(
Controls: mouse or touch; F11 fullscreen, F12 screenshot, Escape back; F3 shows the frame time
(median of the last 30 frames and its parts); F9 while recording: write the replay so far;
F2 opens the developer console (the commands of karvell-sim --exec; not in release builds).
)";

// The state hash, printed so that a replay can be checked against it, and the replay file.
void write_replay(platform::Engine& engine, platform::SessionRecorder& recorder, const std::filesystem::path& file) {
  // Taken once, so the hash on the screen and the one in the file are the same string.
  const std::string hash = karvell::state_hash(engine);
  std::printf("karvell: state hash %s after %zu frames\n", hash.c_str(), recorder.replay().frames.size());
  // Output to a pipe or a file is buffered, and a script waiting for the hash should not have to
  // wait for the game to end.
  std::fflush(stdout);
  std::error_code ec;
  // A bare file name has no parent path, and there is no folder to create for it. An error here is
  // not reported on its own; the write that follows reports whether the file could be made.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (auto written = recorder.write(file, hash); !written) std::fprintf(stderr, "karvell: replay not written: %s\n", written.error.c_str());
  else if (!recorder.complete()) std::printf("karvell: replay %s (the first %zu frames only)\n", file.c_str(), recorder.replay().frames.size());
  else std::printf("karvell: replay %s\n", file.c_str());
}

}  // namespace

// Checks the command line first, then creates the engine, starts the recording, begins the
// session, runs the console commands and hands over to the window loop. A bad option, an
// unreadable script or a refused session returns 2; after a normal run the result is the window's
// own status.
int main(int argc, char** argv) {
  // Read before any other work, so that the timings can include option parsing and the making of
  // the engine.
  const double main_started = platform::timing::now();
  karvell::cli::Args args(argc, argv);
  if (args.flag("--help") || args.flag("-h")) {
    std::fputs(kHelp, stdout);
#ifdef KARVELL_DEV_TOOLS
    std::fputs(kHelpStateFile, stdout);
#endif
    std::fputs(kHelpEnd, stdout);
    std::fputs(karvell::cli::kSectorOptionsHelp, stdout);
    std::fputs(kHelpControls, stdout);
    return 0;
  }
  // Kept for the recorder, which is given these arguments through session_args once the engine
  // exists.
  const std::vector<std::string> command_line(argv + 1, argv + argc);
  const karvell::cli::SessionOptions session = karvell::cli::read_session_options(args);
  if (!session.sector.error.empty()) {
    std::fprintf(stderr, "karvell: %s (see --help)\n", session.sector.error.c_str());
    return 2;
  }
  platform::sdl::WindowOptions window;
  const auto seed = args.value("--seed");
  if (auto shot = args.value("--screenshot")) window.screenshot_path = *shot;
  window.screenshot_after = args.number<double>("--screenshot-after", 2.0);
  window.timings = args.flag("--timings");
  window.main_started = main_started;
  const auto exec = args.value("--exec");
  const auto script = args.value("--script");
  const auto record = args.value("--record");
#ifdef KARVELL_DEV_TOOLS
  const auto state_file = args.value("--state-file");
#endif
  uint64_t seed_value = 0;
  if (seed) {
    // stoull throws for text that does not begin with a number and for a value too large for its
    // type. Uncaught, either would end the program without a readable message.
    try {
      seed_value = std::stoull(*seed);
    } catch (...) {
      std::fprintf(stderr, "karvell: --seed: not a number: %s\n", seed->c_str());
      return 2;
    }
  }
  // Has to follow the last read from args: a problem with an option that is read further down
  // would go unnoticed.
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell: %s (see --help)\n", err.c_str());
    return 2;
  }
  std::string script_text;
  if (script) {
    // The whole script is read before the engine exists, so a wrong path ends the run before a
    // session has begun. Binary mode keeps the bytes as they are in the file, and the same text
    // goes to the console and into the recording.
    std::ifstream in(*script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "karvell: --script: cannot read %s\n", script->c_str());
      return 2;
    }
    script_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  platform::EngineOptions options;
  options.headless = false;
  // The clock counts whole seconds here, so two games started within the same second get the same
  // seed. Pass --seed to repeat a run on purpose.
  options.seed = seed ? seed_value : static_cast<uint64_t>(std::time(nullptr));
  platform::Engine engine(options);

  // A recording starts before anything of the session runs: it keeps the files it starts from.
  std::filesystem::path replay_file;
  // --record wins over the dev_record setting. With neither, the path stays empty and nothing is
  // recorded; with the setting and seed 42 the file is replays/session-42.kvr in the data folder.
  if (record) replay_file = *record;
  else if (engine.prefs().GetInt(karvell::pref::dev_record) == 1)
    replay_file = engine.files().data_dir() / "replays" / ("session-" + std::to_string(options.seed) + ".kvr");
  // Stays null when nothing is recorded, so each use below checks it first.
  platform::SessionRecorder* recorder = nullptr;
  if (!replay_file.empty()) {
    recorder = &engine.service<platform::SessionRecorder>();
    recorder->start(options.seed, karvell::cli::session_args(command_line));
  }

  // An empty string means that the session has begun; any other text is the reason why it has not.
  if (const std::string refused = karvell::cli::begin_session(engine, session); !refused.empty()) {
    std::fprintf(stderr, "karvell: %s\n", refused.c_str());
    return 2;
  }
  // The frame-rate limit holds from the first frame, also for a start that skips the menu.
  engine.app().set_target_frame_rate(karvell::pref::target_frame_rate(engine.prefs()));
#ifdef KARVELL_DEV_TOOLS
  karvell::attach_window_console(engine);
  if (state_file) karvell::attach_state_file(engine, *state_file);
#endif
  if (exec || script) {
    // A frame of zero seconds starts the first scene without game time passing, so the commands
    // find it in place. It runs before the recorder is paused and therefore belongs to the
    // recorded frames.
    engine.step(0);
    karvell::Console console(engine);
    bool ok = true;
    // What the commands do is theirs to repeat: a replay runs them at the same point instead of
    // playing the frames they step.
    if (recorder) recorder->set_paused(true);
    if (script) {
      // Noted before it runs, so the recording holds the command at the point where its effects
      // begin, even if it fails. The flag tells a script (true) from an --exec line (false).
      if (recorder) recorder->note_command(true, script_text);
      ok = console.run_script(script_text, std::cout, std::cerr) && ok;
    }
    if (exec) {
      if (recorder) recorder->note_command(false, *exec);
      // The call stands left of && so that it runs even after a failed script; with the operands
      // swapped, short-circuiting would skip it.
      ok = console.run_line(*exec, std::cout, std::cerr) && ok;
    }
    // Without this the frames played in the window would be missing from the replay.
    if (recorder) recorder->set_paused(false);
    // A failed command is only reported; the window opens all the same.
    if (!ok) std::fprintf(stderr, "karvell: a command failed (see above)\n");
  }
  if (recorder) {
    // F9 writes the replay of the session so far, with the state it has reached.
    engine.add_hook(platform::Phase::LateFrame, [&engine, recorder, &replay_file] {
      if (!engine.input().key_pressed(platform::Key::F9)) return;
      std::filesystem::path file = replay_file;
      // The frame count in the name keeps presses at different frames apart and leaves replay_file
      // itself for the write at the end: run.kvr after 1200 frames becomes run-frame1200.kvr.
      file.replace_filename(file.stem().string() + "-frame" + std::to_string(recorder->replay().frames.size()) +
                            file.extension().string());
      write_replay(engine, *recorder, file);
    });
  }
#ifdef __EMSCRIPTEN__
  karvell::web::expose(engine);
#endif
  const int status = platform::sdl::run_window(engine, window);
  // Comes after the last frame but while the engine still exists, since the state hash is computed
  // from it. The window's status is returned unchanged, so a replay that could not be written
  // shows only as a message.
  if (recorder) write_replay(engine, *recorder, replay_file);
  return status;
}
