// karvell-sim: the game without a window. Loads a scene with a seed, steps frames at a fixed
// step and writes a JSON dump of the world; tests, benchmarks and reviewers use it.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include <sys/resource.h>

#include "app/cli.h"
#include "app/session.h"
#include "app/dev/bench.h"
#include "autoplay/autoplay.h"
#include "autoplay/soak.h"
#include "app/dev/demo_scene.h"
#include "app/dev/dev_options.h"
#include "app/dev/hazards_demo.h"
#include "app/dev/loot_demo.h"
#include "console/console.h"
#include "console/window_console.h"
#include "game/game.h"
#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/nav.h"
#include "platform/timings.h"
#include "platform/prefs.h"
#include "platform/replay.h"
#include "travel/travel.h"
#include "units/creater.h"
#include "world/content.h"
#include "world/content_store.h"
#include "world/content_check.h"

namespace {

// First of five pieces that --help prints in a row. It ends with the heading for starting a
// sector, so the sector options' own help text has to be printed directly after it; main keeps
// that order.
constexpr const char* kHelp = R"(usage: karvell-sim [options]
       karvell-sim check-content [--content DIR]
       karvell-sim autoplay [--seed N] [--hours H] [--group G] [--sector S] [--difficulty D]
                            [--night] [--speed X] [--dt D] [--data-dir DIR] [--out FILE]
       karvell-sim replay FILE [--out FILE] [--without-input]
       karvell-sim soak [--seed N] [--days D | --hours H] [--group G] [--sector S]
                        [--difficulty D] [--night] [--speed X] [--dt D] [--data-dir DIR]
       karvell-sim bench [--only p1,p2,p3,p4] [--repetitions N] [--frames F] [--out FILE]

Runs the game headless and writes a JSON dump of the world.

check-content checks the game content (catalogues, groups, sectors, texts) against every
rule the game relies on and prints each violation as "file: position: message"; the exit
status is 0 when there is none, 1 otherwise. DIR defaults to KARVELL_CONTENT_DIR, else the
source tree's content/.

autoplay starts a new campaign (group, sector, difficulty and time of day as below, defaults
group 0 in its start sector, medium, by day) and lets a player bot play it for H game hours
(default 24) at game speed X (default 4) with frame step D (default 1/60). Its squads keep
together; while a sector is unvisited it explores: one free local in each new sector, then on
through the exit (shown by walking into its local) towards the nearest unvisited sector; once
all are visited it takes all it may in a sector and moves on to the nearest one not complete. It
trains squads at its base, hires into squads with room when money is to spare, heals, feeds and
treats radiation with what the squads carry, hides from blowouts in shelters or with the
anabiotic, and closes the sector-complete and campaign-end panels (playing on). The dump goes
to --out (else standard output), then one line of JSON with the summary: game hours, sectors
visited and completed, squads lost and trained, warriors hired, items used, journeys, the route
([game hour, sector] per arrival), the sector it ended in, the player's level, money, locals,
global influence and the state hash. Without --data-dir it plays in a temporary folder.

replay runs a session that the game window recorded (karvell --record FILE) headless: the same
seed and start, the saves and settings it started from (in a temporary folder), every frame's
input, time step and window size, the console commands where they ran and the text widths the
window's fonts measured. It prints "state hash H" and, when the file carries the hash the
recorded session printed, whether they are equal; the exit status is 0 when they are, 1 when
they differ or the file cannot be read. --out writes the final dump. --without-input plays the
same frames with no input: a different hash shows what the session's input changed.

soak plays as autoplay does, for D game days (default 7; --hours H instead), and checks the
world after every game hour: every group's LocalCapture equals the locals it owns and its
WarriorInSector its living warriors; the player's population counter equals the warriors
here, in other sectors, on a journey and in training; no squad without a living warrior; every
id a squad, warrior, local, commander, mutant, task or training slot holds names something
(999 only where it means "none"); the history within its 25 entries; the save record as a load
would take it. At every change of sector the scene must hold what a fresh load of that sector
holds plus the kept objects (save store, ads service, the loading screen) and the travelling
squads, and the trigger world no body of the sector before. Each violation goes to standard
error as it is found; at the end one line of JSON: game hours, sectors visited, checks run,
scene changes checked, violations, real seconds, peak memory (kB) and the bot's summary. The
exit status is 1 when any check failed or the game clock stopped.

bench measures the figures the game is held to and prints them as one JSON object (to --out,
else standard output), each with its limit and "met"; the exit status is 0 either way. Each
measurement is repeated N times (default 3), interleaved with the one it is compared to, on
fixed scenarios and seeds, one core:
  p1  simulation step (F frames a repetition, default 240): "battle", 2,000 warriors in squads
      of the ten groups over sector 0 and 200 mutants (median <= 1.5 ms); "march", 2,000
      warriors of the player's group and 200 mutants apart, nobody fights (<= 4 ms); both with
      half the units, for the cost of doubling them (<= 3x); a new campaign's sector 0 left to
      itself (<= 100 us)
  p2  trigger contacts of 2,200 moving spheres, grid against all pairs, frame by frame with the
      pairs compared (>= 10x, identical)
  p3  path queries between 500 random pairs of walkable points on every sector's navigation
      mesh (median <= 20 us, p99 <= 50 us) and the mesh builds (<= 20 ms each)
  p4  a campaign record with all 18 sectors visited, each played for a minute and topped up to
      64 warriors: encoded and written (<= 2 ms), saved as the game saves with fsync and rename
      (<= 5 ms), encoded against its JSON form (>= 8x faster), loaded, checked and decoded
      (<= 2 ms), its size (<= 200 KB)

options:
  --exec "CMD; CMD"  run console commands once the scene has started (see "Commands" below);
                     the exit status is 1 when any of them failed
  --script FILE      the same from a file, one or more commands a line ("-": standard input)
  --scene N          scene index to load (default 0; sector s is scene s + 1)
  --scene-name NAME  scene to load by name instead of index
  --seed S           seed of the game's random generator (default 1)
  --seconds T        real seconds to simulate (default 0: dump right after loading)
  --dt D             frame step in seconds (default 1/60)
  --speed X          game speed, the time scale (default 1; 0 pauses game time)
  --data-dir DIR     data folder (preferences, saves); default: a temporary folder that is
                     removed at the end. KARVELL_DATA_DIR is ignored unless given here.
  --out FILE         write the dump to FILE instead of standard output
  --timings          print to standard error how long the scene load took (its build with the
                     navmesh, then the start-up frame), the frames' step times (median, p95,
                     max) and the run's peak memory
  --compact          one-line JSON instead of indented
  --lang L           store the interface language first: 0 Russian, 1 English
  --loot-demo        once the sector runs, loot two corpses beside the player's first squad
                     into the loot panel (a third corpse stays on the map)
  --hazards-demo     once the sector runs, the player's first squad searches the first anomaly
                     with a detector and a blowout begins a few seconds later
  --train RANKS      after the start-up, queue a squad of these ranks (0..3, comma-separated,
                     up to four: --train 0,0,1) into the player's training queue as the squad
                     roster would: it counts in the population, costs its price and appears at
                     the player's base after its training time
  --travel EXIT      after --seconds, travel through exit EXIT of the open campaign sector (its
                     index among the dump's "travel" exits): the exit is shown, the travel panel
                     opens and "go" is pressed, as a tap and a press would; then run
                     --travel-seconds in the sector arrived in. Repeat it for further journeys,
                     each from where the last one arrived; the dump is of the last sector.
  --travel-squads    before each journey put every squad of the player at the exit, so they go
  --travel-seconds T real seconds to run after each journey (default 2; the loading screen
                     takes about 0.7)
  --help             this text

Starting a sector as the main menu would (instead of --scene):
)";

// Opens with a blank line, because the raw string starts with a newline, and ends on the
// "Commands:" heading, under which main prints the list that the console builds itself. Text added
// after that heading would split it from its list.
constexpr const char* kHelpDump = R"(

The dump holds "clock" (game and real time, speed, frame count), "scene" (index, name),
a section per game subsystem, and "objects": every active scene object with its id, name,
tag, path, parent id and map position (canvas units; ground x,z times 460/7). In a sector:
"sector" (the loader's start-up values), "groups" (money, level, exp, LocalCapture,
WarriorInSector, Open, relation row, base, commander), "locals" (owner, base, status,
protect, exit shown), "save" (the save record's counters, visited sectors, the number and
names of the save files), "game_clock", "history", "messages", "influence", "captures", "travel" (the exits in order
with the sector each leads to and whether it is shown, prew_local, the squads in transit, an
open travel panel and the squads it takes), "squads" (group, name, tags,
hunger, radiation, inventory, artifact places, task, warrior ids by slot), "warriors" (slot,
rank, weapon, armour, health, derived values, map and ground positions, move target,
blowSafe, fight state), "training_queue" (slots, the one in training, seconds trained),
"corpses" (kind, map and ground position, items, seconds left), "loot_panel" (the open
loot panel's squad, items and buttons, or null), "inventory_panel", "trade_panel" (discount,
sale percentage, both sides' items, the open deal), "exchange_panel", "interaction_panel"
(its entries), "quest_panel" (offers, answers) and "journal" (face, entries, description),
each null while closed, "tasks" (the ten task slots, null when free), "mutants" (the spawner's counters; per mutant
kind, health, armour, damage, positions, move target, the warrior fought or hunted, its lair),
"anomalies" (artifacts held, capacity, dose, yields; running artifact searches) and "blowout"
(hours to the next, whether one runs and for how long, warriors exposed, sheltered and
protected by an item, squads irradiated), "skirmish" (the open set-up panel's variant, rows and
claims and its last refusal; the running goal: survival's wave, countdown, live mutants and wave
values, the operation's items found and needed and the sites whose stashes got one, the team
fight's standings, the best group's shares; the end panel's title, result, payout and counter;
the credits and skirmish records),
"hud" (the in-game interface: the selection and what its side panel shows, the health
display and the heal cooldown, the game held by Space/P, turbo unlocked, which panel takes the
back key) and "camera" (target, zoom and its widest, bounds and the interface bars).
In every scene: "ads" (the ads service: started, blocked, each placement's ready flag, the
advertisement card on the screen) and "profile" (what outlives a campaign: credits, consent,
language, frame-rate limit, icon packs, skirmish record and unlocked sectors, mercenary slots,
the custom group). In the main menu
("MainMenuScene", --scene 19, or --scene 0 to come through the language screen): "menu"
(whether the start screen was tapped, the panel shown, the credit offer, the play panel's
choices and save list).

The main menu is driven by presses: "press" taps a widget by the path "texts" prints (as a
finger would: a widget under a message box or outside its scroll view is not reached),
"swipe" scrolls a list, "open menu PANEL" opens a panel as its side-bar button does. A whole
first start, from the language choice to continuing a campaign, is in
tests/menu/first_start.script:  karvell-sim --scene 0 --script tests/menu/first_start.script

Commands run in order after the scene has started and before --seconds: --script first, then
--exec. Each refuses bad arguments with one line on standard error and changes nothing then.
Commands:
)";

constexpr const char* kHelpExit = R"(
Exit status: 0 on success, 2 on a usage error, 1 when the scene cannot be loaded or a command
failed.
)";

// Owns a temporary data folder for as long as it lives. An empty path means that nothing was
// created, so a folder the user named with --data-dir is never deleted. Hand it on by reference: a
// copy would also remove the folder when it goes out of scope. Declare it before the engine that
// uses the folder, since locals are destroyed in reverse order.
struct TempData {
  std::filesystem::path path;
  ~TempData() {
    if (path.empty()) return;
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, which matters in a
    // destructor, where an escaping exception would end the program. A folder that cannot be
    // removed is left behind silently.
    std::filesystem::remove_all(path, ec);
  }
};

// Returns the process exit status, as the other command functions do: 2 for bad arguments, 1 when
// at least one rule is violated, 0 otherwise. Violations go to standard output because they are
// the result here, while usage errors go to standard error.
int check_content(karvell::cli::Args& args) {
  const auto dir = args.value("--content");
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell-sim: %s (see --help)\n", err.c_str());
    return 2;
  }
  const std::filesystem::path content = dir ? std::filesystem::path(*dir) : karvell::default_content_dir();
  const auto violations = karvell::check_content(content);
  for (const auto& v : violations) std::printf("%s\n", v.to_string().c_str());
  // The count line is printed even when there is nothing to report. One violation gives "1
  // violation in ...", while zero and two give "0 violations" and "2 violations".
  std::printf("%zu violation%s in %s\n", violations.size(), violations.size() == 1 ? "" : "s", content.c_str());
  return violations.empty() ? 0 : 1;
}

// Makes a folder with a random number in its name, so that runs side by side are unlikely to share
// one, and leaves its removal to temp. A folder that cannot be created throws
// std::filesystem::filesystem_error, which is not caught in this program.
std::filesystem::path temp_data_dir(TempData& temp) {
  std::random_device rd;
  // The path is stored in temp before the folder is made, so the destructor already knows what to
  // remove if a later step throws and the stack unwinds.
  temp.path = std::filesystem::temp_directory_path() / ("karvell-sim-" + std::to_string(rd()));
  std::filesystem::create_directories(temp.path);
  return temp.path;
}

// A headless engine's options: the given data folder, else a temporary one that `temp` removes.
// The runner's data folder is the one it was given, never the player's.
platform::EngineOptions runner_options(uint64_t seed, const std::optional<std::string>& data_dir, TempData& temp) {
  platform::EngineOptions options;
  options.seed = seed;
  options.headless = true;
  // With a folder given, temp_data_dir is not called and temp.path stays empty, which is what
  // protects the user's folder from removal. The environment variable is then overwritten with the
  // chosen folder, so a value inherited from the shell cannot point code that reads it at another
  // place.
  options.data_dir = data_dir ? std::filesystem::path(*data_dir) : temp_data_dir(temp);
  ::setenv("KARVELL_DATA_DIR", options.data_dir.c_str(), 1);
  return options;
}

// Writes text and a closing newline to the file, or to standard output when no path was given. A
// false result has already been explained on standard error, so callers only turn it into exit
// status 1.
bool write_out(const std::optional<std::string>& path, const std::string& text) {
  if (!path) {
    std::cout << text << '\n';
    return true;
  }
  std::ofstream out(*path, std::ios::binary);
  out << text << '\n';
  // A failed open needs no check of its own: it leaves the stream in a failed state, the
  // insertions then do nothing, and this test sees it.
  if (out) return true;
  std::fprintf(stderr, "karvell-sim: cannot write %s\n", path->c_str());
  return false;
}

// The exit status says whether the run took place, not whether the figures met their limits: 2 for
// bad options, 1 when the result cannot be written, 0 otherwise. Everything is validated before
// the first measurement, so a typing error costs no waiting.
int bench(karvell::cli::Args& args) {
  karvell::bench::Options options;
  options.repetitions = args.number<int>("--repetitions", 3);
  options.frames = args.number<int>("--frames", 240);
  const auto only = args.value("--only");
  const auto out_path = args.value("--out");
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell-sim: bench: %s (see --help)\n", err.c_str());
    return 2;
  }
  if (options.repetitions < 1 || options.frames < 1) {
    std::fprintf(stderr, "karvell-sim: bench: --repetitions and --frames must be positive\n");
    return 2;
  }
  if (only) {
    // Splits the list at commas. For "p1,p3" (size 5) the first part is 0 to 2, start becomes 3,
    // the second part runs to 5, and start 6 ends the loop. The <= is deliberate: with "p1," (size
    // 3) start reaches 3 and yields an empty part, which is refused below instead of being
    // dropped. An empty list is refused in the same way.
    for (size_t start = 0; start <= only->size();) {
      size_t end = only->find(',', start);
      if (end == std::string::npos) end = only->size();
      const std::string part = only->substr(start, end - start);
      if (part != "p1" && part != "p2" && part != "p3" && part != "p4") {
        std::fprintf(stderr, "karvell-sim: bench: --only takes p1, p2, p3, p4, not '%s'\n", part.c_str());
        return 2;
      }
      options.only.push_back(part);
      // Steps over the comma. After the last part end is the size, so start becomes size + 1 and
      // the loop condition fails.
      start = end + 1;
    }
  }
  return write_out(out_path, karvell::bench::run_figures(options).dump(2)) ? 0 : 1;
}

// Reads and checks every option before it creates an engine or a data folder, then lets the bot
// play and writes the dump followed by the one-line summary. Without --out both go to standard
// output, the summary last, so a script can take the final line.
int autoplay(karvell::cli::Args& args) {
  karvell::AutoplayRun run;
  const uint64_t seed = args.number<uint64_t>("--seed", 1);
  run.hours = args.number<double>("--hours", 24.0);
  run.speed = args.number<float>("--speed", 4.0f);
  run.dt = args.number<float>("--dt", 1.0f / 60.0f);
  const auto data_dir = args.value("--data-dir");
  const auto out_path = args.value("--out");
  const bool compact = args.flag("--compact");
  const auto sector_options = karvell::cli::read_sector_options(args);
  // A saved game or a skirmish is refused because only the campaign part of the sector options is
  // passed on to the run. Giving no sector option at all is accepted and plays the campaign that
  // read_sector_options filled in.
  if (!sector_options.error.empty() || sector_options.kind == karvell::cli::SectorOptions::Kind::Load ||
      sector_options.kind == karvell::cli::SectorOptions::Kind::Skirmish) {
    std::fprintf(stderr, "karvell-sim: autoplay: %s\n",
                 sector_options.error.empty() ? "plays a new campaign only" : sector_options.error.c_str());
    return 2;
  }
  run.campaign = sector_options.campaign;
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell-sim: autoplay: %s (see --help)\n", err.c_str());
    return 2;
  }
  // Zero is refused as well as negative values: with no frame step or a game speed of 0 the game
  // clock would not advance towards the hours asked for.
  if (run.hours <= 0 || run.speed <= 0 || run.dt <= 0) {
    std::fprintf(stderr, "karvell-sim: autoplay: --hours, --speed and --dt must be positive\n");
    return 2;
  }
  // Must stay above the engine. Destruction runs in reverse, so the engine is gone before its data
  // folder is deleted.
  TempData temp;
  platform::Engine engine(runner_options(seed, data_dir, temp));
  karvell::register_scenes(engine);
  karvell::AutoPlayer bot(engine);
  std::string error;
  const bool played = karvell::run_autoplay(engine, run, bot, error);
  // The dump and the summary are written before the result of the run is looked at, so a run that
  // stopped early still leaves the world it reached for inspection. Only a dump that cannot be
  // written cuts this short.
  if (!write_out(out_path, karvell::dump_text(karvell::dump_world(engine), compact ? -1 : 2))) return 1;
  std::cout << karvell::dump_text(bot.summary(), -1) << '\n';
  if (!played) {
    std::fprintf(stderr, "karvell-sim: autoplay: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Rebuilds the recorded session in a fixed order: decode the file, create an engine with its seed,
// prepare that engine from the recording, start the session from the recorded options, then
// alternate console commands and frames. The state hash at the end sums up whether the run went
// the same way. Exit status 1 covers both a file that cannot be used and a hash that differs.
int replay(karvell::cli::Args& args) {
  const auto file = args.command();
  const auto out_path = args.value("--out");
  const bool without_input = args.flag("--without-input");
  if (auto err = args.error(); !file || !err.empty()) {
    std::fprintf(stderr, "karvell-sim: replay: %s (see --help)\n", file ? err.c_str() : "which replay file?");
    // A missing file name and a bad option share this exit; the message picks the missing name
    // first, so err may be empty here.
    return 2;
  }
  TempData temp;
  platform::EngineOptions options;
  options.headless = true;
  options.data_dir = temp_data_dir(temp);
  ::setenv("KARVELL_DATA_DIR", options.data_dir.c_str(), 1);
  platform::Replay recorded;
  {
    // This engine exists only to read the file through its file service. The seed of the real
    // engine is not known until the file is decoded, so the block ends this one first and a second
    // is created afterwards on the same options and temporary folder.
    platform::Engine reader(options);
    auto bytes = reader.files().read_bytes(*file, 1ull << 30);
    if (!bytes) {
      std::fprintf(stderr, "karvell-sim: replay: %s\n", bytes.error.c_str());
      return 1;
    }
    auto decoded = platform::decode_replay(*bytes);
    if (!decoded) {
      std::fprintf(stderr, "karvell-sim: replay: %s: %s\n", file->c_str(), decoded.error.c_str());
      return 1;
    }
    // Moved into the outer variable because the decoded value ends with this block, while the
    // frames and commands are needed until the end of the replay.
    recorded = std::move(*decoded);
  }
  // Only the input events go. The frames themselves stay, so their number and the rest of what
  // they hold are unchanged, and the recorded console commands still run.
  if (without_input)
    for (auto& f : recorded.frames) f.events.clear();
  // Has to be set before the next line, since the engine takes its seed from the options at
  // construction.
  options.seed = recorded.seed;
  platform::Engine engine(options);
  if (auto prepared = platform::prepare_replay(engine, recorded); !prepared) {
    std::fprintf(stderr, "karvell-sim: replay: %s\n", prepared.error.c_str());
    return 1;
  }
  // The recorded start options go through the command line parser again, so a recording made with
  // options that no longer parse is refused here instead of starting a different session.
  karvell::cli::Args start_args(recorded.args);
  const karvell::cli::SessionOptions session = karvell::cli::read_session_options(start_args);
  if (!session.sector.error.empty() || !start_args.error().empty()) {
    std::fprintf(stderr, "karvell-sim: replay: the recorded start options do not read: %s%s\n",
                 session.sector.error.c_str(), start_args.error().c_str());
    return 1;
  }
  if (const std::string refused = karvell::cli::begin_session(engine, session); !refused.empty()) {
    std::fprintf(stderr, "karvell-sim: replay: %s\n", refused.c_str());
    return 1;
  }
#ifdef KARVELL_DEV_TOOLS
  // The window of this build had its developer console; what is typed into it replays too.
  karvell::attach_window_console(engine);
#endif
  auto& recorder_commands = recorded.commands;
  // Index of the first command that has not run yet. It only moves forward, so each command runs
  // once, however often run_commands is called.
  size_t next_command = 0;
  std::optional<karvell::Console> console;  // one for the session, as the window has
  // Runs every waiting command that is due at or before the given frame. With commands due at
  // frames 0, 2 and 2, the call for 0 runs the first, the call for 1 none, and the call for 2 both
  // others in recorded order. It stops at the first command not yet due, so it relies on the list
  // being ordered by before_frame.
  auto run_commands = [&](size_t before_frame) {
    while (next_command < recorder_commands.size() && recorder_commands[next_command].before_frame <= before_frame) {
      const platform::ReplayCommand& c = recorder_commands[next_command++];
      // Created at the first command, so a recording without commands replays without a console.
      // It is then kept, so whatever state it holds carries over from one command to the next.
      if (!console) console.emplace(engine);
      // Output and errors of the commands are both thrown away, and their results are not checked:
      // a command that failed in the recorded session is expected to fail again. A real difference
      // shows in the state hash.
      std::ostringstream ignored;
      if (c.script) console->run_script(c.text, ignored, ignored);
      else console->run_line(c.text, ignored, ignored);
    }
  };
  // Commands come before the frame with the same index, which is what before_frame means. Swapping
  // the two calls would let a frame run without the effect of its commands.
  for (size_t i = 0; i < recorded.frames.size(); ++i) {
    run_commands(i);
    platform::play_frame(engine, recorded, i);
  }
  // Picks up commands entered after the last frame. Their before_frame equals the number of
  // frames, an index the loop above does not reach.
  run_commands(recorded.frames.size());
  const std::string hash = karvell::state_hash(engine);
  if (out_path && !write_out(out_path, karvell::dump_text(karvell::dump_world(engine)))) return 1;
  std::printf("state hash %s after %zu frames\n", hash.c_str(), recorded.frames.size());
  // Only a hint to explain a differing hash; it does not change the exit status.
  if (const size_t misses = platform::replay_measure_misses(engine))
    std::printf("%zu text measurements were not in the recording: the run left the recorded path\n", misses);
  // A recording without a final hash leaves nothing to compare with, so having played it through
  // counts as success.
  if (recorded.final_hash.empty()) return 0;
  const bool same = hash == recorded.final_hash;
  std::printf("recorded state hash %s: %s\n", recorded.final_hash.c_str(), same ? "the same" : "DIFFERENT");
  return same ? 0 : 1;
}

// Shares its options and restrictions with autoplay, but success asks for more: the run must
// finish and the report must hold no violation. Standard output carries just the one JSON line;
// everything else goes to standard error.
int soak(karvell::cli::Args& args) {
  karvell::SoakRun run;
  const uint64_t seed = args.number<uint64_t>("--seed", 1);
  const double days = args.number<double>("--days", 7.0);
  // The days only supply the default for the hours. With neither option that is 7 * 24 = 168
  // hours, --days 2 gives 48, and --hours 5 gives 5 whatever --days says. The check for positive
  // values below therefore looks at hours alone.
  run.play.hours = args.number<double>("--hours", days * 24.0);
  run.play.speed = args.number<float>("--speed", 4.0f);
  run.play.dt = args.number<float>("--dt", 1.0f / 60.0f);
  const auto data_dir = args.value("--data-dir");
  const auto sector_options = karvell::cli::read_sector_options(args);
  if (!sector_options.error.empty() || sector_options.kind == karvell::cli::SectorOptions::Kind::Load ||
      sector_options.kind == karvell::cli::SectorOptions::Kind::Skirmish) {
    std::fprintf(stderr, "karvell-sim: soak: %s\n", sector_options.error.empty() ? "plays a new campaign only" : sector_options.error.c_str());
    return 2;
  }
  run.play.campaign = sector_options.campaign;
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell-sim: soak: %s (see --help)\n", err.c_str());
    return 2;
  }
  if (run.play.hours <= 0 || run.play.speed <= 0 || run.play.dt <= 0) {
    std::fprintf(stderr, "karvell-sim: soak: --days, --hours, --speed and --dt must be positive\n");
    return 2;
  }
  run.register_scenes = karvell::register_scenes;
  // Prints each violation when it is reported, so a long run shows trouble early and an
  // interrupted one has not lost it.
  run.on_violation = [](const std::string& v) { std::fprintf(stderr, "karvell-sim: soak: %s\n", v.c_str()); };
  TempData temp;
  platform::Engine engine(runner_options(seed, data_dir, temp));
  karvell::register_scenes(engine);
  karvell::AutoPlayer bot(engine);
  karvell::SoakReport report;
  std::string error;
  const bool played = karvell::run_soak(engine, run, bot, report, error);
  nlohmann::json out = report.to_json();
  // The violations have their own way out through the callback above, so the summary keeps to
  // figures and stays short.
  out.erase("first_violations");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is already in kilobytes, so it matches the key without conversion. It is
  // the peak of the whole process, not of the engine alone.
  out["peak_memory_kb"] = usage.ru_maxrss;
  std::cout << karvell::dump_text(out, -1) << '\n';
  if (!played) {
    std::fprintf(stderr, "karvell-sim: soak: %s\n", error.c_str());
    return 1;
  }
  return report.violation_count == 0 ? 0 : 1;
}

}  // namespace

// Without a command word it runs a fixed sequence: read and check options, load the scene, run the
// start-up frame, queue training, run the script and then --exec, simulate --seconds, make the
// journeys, write the dump. Usage errors found while reading options return 2 before any engine
// exists.
int main(int argc, char** argv) {
  karvell::cli::Args args(argc, argv);
  // Asked before the command word, so "karvell-sim soak --help" prints the full help and does not
  // start a soak.
  if (args.flag("--help") || args.flag("-h")) {
    std::fputs(kHelp, stdout);
    std::fputs(karvell::cli::kSectorOptionsHelp, stdout);
    std::fputs(kHelpDump, stdout);
    {
      // A console needs an engine even to list its commands, so one is created just for that and
      // destroyed with the block before the last piece is printed.
      platform::Engine engine{platform::EngineOptions{}};
      std::fputs(karvell::Console(engine).help().c_str(), stdout);
    }
    std::fputs(kHelpExit, stdout);
    return 0;
  }
  // Each command function reads its own options from the same args, so this has to come before
  // main takes options of its own: --seed, --dt and --out are shared names with different defaults
  // or uses.
  if (auto command = args.command()) {
    if (*command == "check-content") return check_content(args);
    if (*command == "autoplay") return autoplay(args);
    if (*command == "replay") return replay(args);
    if (*command == "soak") return soak(args);
    if (*command == "bench") return bench(args);
    std::fprintf(stderr, "karvell-sim: unknown command '%s' (see --help)\n", command->c_str());
    return 2;
  }
  const int scene = args.number<int>("--scene", 0);
  const auto sector_options = karvell::cli::read_sector_options(args);
  const auto lang = args.value("--lang");
  const auto scene_name = args.value("--scene-name");
  const uint64_t seed = args.number<uint64_t>("--seed", 1);
  const double seconds = args.number<double>("--seconds", 0.0);
  const float dt = args.number<float>("--dt", 1.0f / 60.0f);
  const float speed = args.number<float>("--speed", 1.0f);
  const auto data_dir = args.value("--data-dir");
  const auto out_path = args.value("--out");
  const auto train = args.value("--train");
  const bool compact = args.flag("--compact");
  const bool timings = args.flag("--timings");
  const auto exec = args.value("--exec");
  const auto script = args.value("--script");
  std::vector<int> journeys;
  // Each call to value yields the next --travel until none is left, so "--travel 2 --travel 0"
  // gives the journeys 2, then 0.
  while (const auto exit = args.value("--travel")) {
    int n = -1;
    auto [p, ec] = std::from_chars(exit->data(), exit->data() + exit->size(), n);
    // The whole text must be a number. "3x" parses as 3 but p stops at the x, an empty text gives
    // an error code, and "-1" parses in full but is negative; all three are refused.
    if (ec != std::errc() || p != exit->data() + exit->size() || n < 0) {
      std::fprintf(stderr, "karvell-sim: --travel: not an exit index: %s\n", exit->c_str());
      return 2;
    }
    journeys.push_back(n);
  }
  const bool travel_squads = args.flag("--travel-squads");
  const double travel_seconds = args.number<double>("--travel-seconds", 2.0);
  const bool loot_demo = args.flag("--loot-demo");
  const bool hazards_demo = args.flag("--hazards-demo");
  if (!sector_options.error.empty()) {
    std::fprintf(stderr, "karvell-sim: %s (see --help)\n", sector_options.error.c_str());
    return 2;
  }
  // Compared as text, so only the exact values 0 and 1 pass; "01" is refused.
  if (lang && *lang != "0" && *lang != "1") {
    std::fprintf(stderr, "karvell-sim: --lang must be 0 or 1 (see --help)\n");
    return 2;
  }
  if (auto err = args.error(); !err.empty()) {
    std::fprintf(stderr, "karvell-sim: %s (see --help)\n", err.c_str());
    return 2;
  }
  // A step of 0 is refused because the frame loops wait for time to pass and would not end. Zero
  // seconds (dump right after loading) and speed 0 (game time paused) are valid.
  if (dt <= 0 || seconds < 0 || speed < 0) {
    std::fprintf(stderr, "karvell-sim: --dt must be positive, --seconds and --speed not negative\n");
    return 2;
  }

  TempData temp;
  platform::Engine engine(runner_options(seed, data_dir, temp));
  karvell::register_scenes(engine);
  karvell::register_demo_scene(engine);
  // Both demos are scheduled before any scene is loaded; they act later, once the sector runs.
  if (loot_demo) karvell::schedule_loot_demo(engine);
  if (hazards_demo) karvell::schedule_hazards_demo(engine);
  engine.time.timeScale = speed;
  // Stored before the scene is loaded, so that the start-up already finds the chosen language.
  if (lang) engine.prefs().SetInt(karvell::pref::lang_id, *lang == "1" ? 1 : 0);
  int scene_to_load = scene;
  // A sector start replaces the index from --scene. A --scene-name still wins over both, because
  // the load below looks at the name first.
  if (sector_options.kind != karvell::cli::SectorOptions::Kind::None) {
    const auto start = karvell::cli::prepare_sector_start(engine, sector_options);
    if (!start.ok()) {
      std::fprintf(stderr, "karvell-sim: %s\n", start.error.c_str());
      return 1;
    }
    scene_to_load = start.scene;
  }
  // Loading by name is followed at once by a frame of no time, and the comma expression then
  // yields true; if LoadScene refuses the name, the step is skipped. Loading by index gets its
  // frame of no time further down, so each way takes exactly one.
  const bool loaded = scene_name ? (engine.LoadScene(*scene_name) && (engine.step(0), true)) : engine.LoadSceneNow(scene_to_load);
  if (!loaded) {
    std::fprintf(stderr, "karvell-sim: cannot load scene %s\n",
                 scene_name ? scene_name->c_str() : std::to_string(scene_to_load).c_str());
    return 1;
  }
  // A sector's loader starts in the scene's first frame; a frame of no time runs it.
  const double startup_began = platform::timing::now();
  if (!scene_name) engine.step(0);
  if (timings)
    std::fprintf(stderr,
                 "timings: content read in %.1f ms (once a run); scene %d '%s' ready in %.1f ms: build %.1f "
                 "(navmesh %.1f), start-up frame %.1f\n",
                 engine.service<karvell::ContentStore>().load_seconds() * 1e3, engine.scene_index(),
                 engine.scene_name().c_str(), (platform::timing::now() - engine.last_load_started()) * 1e3,
                 engine.last_load_seconds() * 1e3, engine.nav().last_build_seconds() * 1e3,
                 (platform::timing::now() - startup_began) * 1e3);
  // Has to wait for the start-up frame, since it works on the scene that frame has set up. A
  // refusal ends the run without a dump.
  if (train) {
    if (const std::string refused = karvell::queue_ranks_for_training(engine.scene(), *train); !refused.empty()) {
      std::fprintf(stderr, "karvell-sim: --train: %s\n", refused.c_str());
      return 1;
    }
  }
  // The start-up sets its own game speed; a speed asked for on the command line wins.
  if (speed != 1.0f) engine.time.timeScale = speed;
  // A failed command does not stop the run: the simulation goes on and the dump is still written,
  // and only the exit status at the very end becomes 1.
  bool commands_ok = true;
  if (script || exec) {
    // One console serves both --script and --exec, so state it keeps from the script is still
    // there for --exec.
    karvell::Console console(engine);
    console.frame_step = dt;
    if (script) {
      std::string text;
      if (*script == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
      } else {
        std::ifstream in(*script, std::ios::binary);
        if (!in) {
          std::fprintf(stderr, "karvell-sim: --script: cannot read %s\n", script->c_str());
          return 2;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      // The call stands to the left of && on purpose. With commands_ok first, a failure earlier on
      // would skip the call altogether; this way --exec below still runs after a failed script.
      commands_ok = console.run_script(text, std::cout, std::cerr) && commands_ok;
    }
    if (exec) commands_ok = console.run_line(*exec, std::cout, std::cerr) && commands_ok;
  }
  if (timings) {
    // As run_for, each frame timed.
    std::vector<double> frame_seconds;
    // The small margin absorbs rounding in the summed time. With 1 second and steps of 0.5, a sum
    // of 0.9999999999 after two frames already counts as the end instead of causing a third. It
    // also makes 0 seconds run no frame. Unscaled time is used, so --speed does not change the
    // number of frames.
    const double end = engine.time.unscaledTime + seconds - 1e-9;
    while (engine.time.unscaledTime < end) {
      const double t0 = platform::timing::now();
      engine.step(dt);
      // The elapsed time is computed before push_back runs, so growing the vector is not counted
      // as part of the frame.
      frame_seconds.push_back(platform::timing::now() - t0);
    }
    const auto f = karvell::bench::summarize(frame_seconds);
    std::fprintf(stderr, "timings: %zu frames, step median %.1f us, p95 %.1f, max %.1f\n", f.n, f.median * 1e6,
                 f.p95 * 1e6, f.max * 1e6);
  } else {
    engine.run_for(seconds, dt);
  }
  // Each index is looked up in the sector open at that moment, so the second journey counts the
  // exits of the sector the first one reached. A refused journey ends the run with status 1 and no
  // dump.
  for (int exit : journeys) {
    if (const std::string refused = karvell::start_journey(exit, travel_squads); !refused.empty()) {
      std::fprintf(stderr, "karvell-sim: --travel %d: %s\n", exit, refused.c_str());
      return 1;
    }
    engine.run_for(travel_seconds, dt);
  }

  // Compact passes -1 as the indentation, which gives a single line; otherwise the indentation is
  // two spaces.
  const auto dump = karvell::dump_text(karvell::dump_world(engine), compact ? -1 : 2);
  if (out_path) {
    std::ofstream out(*out_path, std::ios::binary);
    out << dump << '\n';
    if (!out) {
      std::fprintf(stderr, "karvell-sim: cannot write %s\n", out_path->c_str());
      return 1;
    }
  } else {
    std::cout << dump << '\n';
  }
  // Taken last, so the peak includes building the dump. Linux reports kilobytes, so 51200 prints
  // as 50.0 MB.
  if (timings) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "timings: peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  return commands_ok ? 0 : 1;
}
