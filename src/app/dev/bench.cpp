/*
 * Measures the simulation step, the trigger contact search, path queries and saving against fixed
 * limits, and returns the figures as JSON. Timings are gathered as raw seconds, condensed into a
 * median and quantiles, and turned into micro- or milliseconds only for the output, so the limits
 * are checked against unrounded medians. Crowd and save figures rest on a headless sector with its
 * own engine and temporary directory. Since the loader and main script are reached through static
 * references, one such sector has to be gone before the next is started. Rival scenarios take
 * turns within a repetition so that outside load hits them alike.
 */
#include "app/dev/bench.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "app/dev/crowd.h"
#include "game/game.h"
#include "persistence/game_start.h"
#include "persistence/save_checks.h"
#include "persistence/save_format.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/nav.h"
#include "platform/timings.h"
#include "sim/main_script.h"
#include "startup/world_snapshot.h"
#include "units/monster.h"
#include "world/groups.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/sector_layout.h"

namespace karvell::bench {

namespace td = platform::trigger_detail;
using nlohmann::json;

namespace {

// Picks an existing sample by nearest rank, without interpolating; the input must be sorted
// ascending. With 20 samples and q = 0.95 the rank is 0.95 * 19 = 18.05, so index 18, the second
// largest. With an even count the median is the upper of the two middle values: 4 samples give
// 1.5, rounded to index 2. No samples give 0.
double at_quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto k = static_cast<size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
  return sorted[std::min(k, sorted.size() - 1)];
}

// Both helpers take seconds and keep two decimals by rounding before the final division:
// 0.00123456 s becomes 123456 and then 1234.56 us.
double us(double seconds) { return std::round(seconds * 1e8) / 100.0; }
double ms(double seconds) { return std::round(seconds * 1e5) / 100.0; }

// The process id and a random number in the name keep parallel runs, and several directories of
// one run, from sharing files. The caller has to remove the directory.
std::filesystem::path fresh_dir(const char* what) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("karvell-") + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Keeps a result alive so that the work that made it is not optimised away.
void benchmark_keep(size_t v) {
  // A volatile write counts as an observable effect, so the compiler has to compute the value that
  // goes into it.
  static volatile size_t sink = 0;
  sink = sink + v;
}

// An empty list selects every group.
bool wanted(const Options& o, const char* group) {
  return o.only.empty() || std::find(o.only.begin(), o.only.end(), group) != o.only.end();
}

}  // namespace

// Takes its samples by value because it sorts them; the caller's order is untouched. Without
// samples n is 0 and the other fields keep their defaults.
Summary summarize(std::vector<double> s) {
  Summary out;
  out.n = s.size();
  if (s.empty()) return out;
  std::sort(s.begin(), s.end());
  out.median = at_quantile(s, 0.5);
  out.p95 = at_quantile(s, 0.95);
  out.p99 = at_quantile(s, 0.99);
  out.min = s.front();
  out.max = s.back();
  double sum = 0;
  for (double v : s) sum += v;
  out.mean = sum / static_cast<double>(s.size());
  return out;
}

json to_json_us(const Summary& s) {
  return {{"n", s.n},           {"median_us", us(s.median)}, {"p95_us", us(s.p95)}, {"p99_us", us(s.p99)},
          {"mean_us", us(s.mean)}, {"min_us", us(s.min)},     {"max_us", us(s.max)}};
}

// ---- a sector running headless ----

SectorRun::SectorRun(int sector, uint64_t seed) : dir_(fresh_dir("bench")) {
  // A failure on the way is kept in error_ instead of being thrown, and the rest of the start-up
  // is skipped. Callers therefore check ok() before they step or field anything.
  platform::EngineOptions options;
  options.seed = seed;
  options.headless = true;
  options.data_dir = dir_;
  engine_ = std::make_unique<platform::Engine>(options);
  register_scenes(*engine_);
  NewCampaign campaign;
  campaign.sector = sector;
  const SectorStart start = prepare_new_campaign(*engine_, campaign);
  if (!start.ok()) {
    error_ = start.error;
    return;
  }
  if (!engine_->LoadSceneNow(start.scene)) {
    error_ = "no scene " + std::to_string(start.scene);
    return;
  }
  engine_->step(0);  // the sector's start-up runs in its first frame
  if (!Loader::lngc || !Loader::msc) error_ = "sector " + std::to_string(sector) + " did not start";
}

SectorRun::~SectorRun() {
  // The order matters: the engine goes first, while its data directory still exists. The loader's
  // static references outlive it and are cleared next, or the following run could find this
  // sector's objects through them. The error code keeps remove_all from throwing out of a
  // destructor.
  engine_.reset();
  Loader::reset_static_refs();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Returns the wall-clock seconds the frame took, which has nothing to do with dt, the game time it
// advances.
double SectorRun::step(float dt) {
  const double t0 = platform::timing::now();
  engine_->step(dt);
  return platform::timing::now() - t0;
}

void SectorRun::clear_units() {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  if (!loader || !msc) return;
  platform::Scene& scene = engine_->scene();
  // The commanders would field squads of their own into the scenario.
  for (const auto& g : msc->AllGC)
    if (g)
      for (auto* c : g->GetComponents<GroupCommander>()) {
        // Disabling alone leaves calls that were scheduled earlier, such as a squad build already
        // on its way, so those are cancelled as well.
        c->enabled = false;
        engine_->cancel_scheduled(c);
      }
  // Copies: destroying an object takes it out of its parent's list.
  std::vector<platform::GameObject*> gone;
  if (loader->m_squade_cnt) gone = loader->m_squade_cnt->children();
  if (msc->m_mutant_cnt) gone.insert(gone.end(), msc->m_mutant_cnt->children().begin(), msc->m_mutant_cnt->children().end());
  for (platform::GameObject* o : gone) scene.Destroy(o);
  // The mutant counter is a plain number beside the objects and has to be brought back to zero by
  // hand. The frame after it runs with no game time passing, so the scene is worked through once
  // before a scenario is placed.
  msc->MonsterHave = 0;
  engine_->step(0);
}

// Counts single units, not squads: living warriors with Attack set plus mutants that are not dead
// and have Fight set. Containers that do not exist count as empty.
int SectorRun::fighting() const {
  int n = 0;
  if (Loader* loader = Loader::lngc.get(); loader && loader->m_squade_cnt)
    for (platform::GameObject* o : loader->m_squade_cnt->children())
      if (auto* squad = o->GetComponent<Squade_Scripts>())
        for (const Warrior_Scripts* w : squad->living_warriors()) n += w->Attack ? 1 : 0;
  if (MainScript* msc = Loader::msc.get(); msc && msc->m_mutant_cnt)
    for (platform::GameObject* o : msc->m_mutant_cnt->children())
      if (auto* m = o->GetComponent<Monster_Scripts>(); m && !m->die) n += m->Fight ? 1 : 0;
  return n;
}

int SectorRun::warriors() const {
  int n = 0;
  // A squad object that is already destroyed but still listed is left out, so its warriors are not
  // counted.
  if (Loader* loader = Loader::lngc.get(); loader && loader->m_squade_cnt)
    for (platform::GameObject* o : loader->m_squade_cnt->children())
      if (auto* squad = o->GetComponent<Squade_Scripts>(); squad && !o->destroyed()) n += squad->warrior_count();
  return n;
}

void field(SectorRun& run, Crowd crowd, int warriors, int mutants) {
  run.clear_units();
  CrowdOptions o;
  if (crowd == Crowd::Battle) {
    o.warriors = warriors;
    o.mutants = mutants;
    spawn_crowd(run.engine(), o);
  } else {
    // The widest range sphere reaches 200 canvas units (3 ground units) from its warrior: a strip
    // of 3.4 between the warriors' part and the mutants' keeps them apart.
    o.warriors = warriors;
    // One group for all warriors leaves them no rivals among themselves, and the gap from x = 1.6
    // to 5.0 keeps the mutants out of reach. Both are needed for a march without fights.
    o.groups = {0};
    o.max_x = 1.6f;
    spawn_crowd(run.engine(), o);
    CrowdOptions m;
    m.warriors = 0;
    m.mutants = mutants;
    m.min_x = 5.0f;
    spawn_crowd(run.engine(), m);
  }
  run.engine().step(0);
}

// ---- trigger spheres ----

std::vector<td::SphereSet> sphere_frames(int small, int large, int frames, uint32_t seed) {
  // Positions, speeds and radii are in canvas units; speeds are per frame. The same seed gives the
  // same spheres, as the values in the braces below are drawn strictly from left to right.
  struct Sphere {
    float x, y, vx, vy, r;
    bool trigger;
  };
  constexpr float kHalf = 460.0f;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-kHalf, kHalf), small_r(4, 8), large_r(70, 200), vel(-3, 3);
  std::vector<Sphere> spheres;
  const int total = small + large;
  // A sphere is large where the running quotient i * large / total steps up, which happens exactly
  // `large` times. With 3 small and 2 large ones the quotients for i = 0 to 5 are 0, 0, 0, 1, 1,
  // 2, so spheres 2 and 4 are large. The large ones are also the triggers.
  for (int i = 0; i < total; ++i) {
    // The large ones spread over the creation order, as range spheres are among bodies.
    const bool big = static_cast<long>(i) * large / total != static_cast<long>(i + 1) * large / total;
    spheres.push_back({pos(rng), pos(rng), vel(rng), vel(rng), big ? large_r(rng) : small_r(rng), big});
  }
  std::vector<td::SphereSet> out;
  for (int f = 0; f < frames; ++f) {
    td::SphereSet s;
    for (size_t i = 0; i < spheres.size(); ++i)
      s.add(spheres[i].x, spheres[i].y, spheres[i].r, spheres[i].trigger, i, static_cast<uint32_t>(i));
    s.shared_owners = false;  // one body per object, as the service finds on such a scene
    // The set is stored before the spheres move, so the first frame shows the starting positions.
    out.push_back(std::move(s));
    for (Sphere& p : spheres) {
      p.x += p.vx;
      p.y += p.vy;
      // Only the speed is turned round; the position may lie outside for one frame. A sphere at
      // 459 with speed 3 goes to 462, and the next step takes it back to 459.
      if (p.x < -kHalf || p.x > kHalf) p.vx = -p.vx;
      if (p.y < -kHalf || p.y > kHalf) p.vy = -p.vy;
    }
  }
  return out;
}

// ---- the full campaign record ----

saveclass full_campaign_record(uint64_t seed) {
  // Each sector is played as a new campaign of its own, and its entry is then copied into one
  // common record. The result looks like a campaign that has visited them all, though no single
  // game ran through them.
  saveclass full;
  constexpr float kDt = 0.05f;
  constexpr int kFrames = 1200;  // a minute of game time: the commanders have sent their squads out
  constexpr int kWarriorsPerSector = 64;  // a sector full of squads, as a long campaign leaves it
  for (int s = 0; s < kSectorCount; ++s) {
    SectorRun run(s, seed + static_cast<uint64_t>(s));
    if (!run.ok()) continue;
    for (int f = 0; f < kFrames; ++f) run.step(kDt);
    CrowdOptions more;
    // Tops the sector up and never removes units: with 18 warriors present 46 are added, with 70
    // none. The 20 frames after it give the newcomers one second of game time before the save.
    more.warriors = std::max(0, kWarriorsPerSector - run.warriors());
    spawn_crowd(run.engine(), more);
    for (int f = 0; f < 20; ++f) run.step(kDt);
    if (Loader* loader = Loader::lngc.get()) SaveAllData(*loader);
    const saveclass& rec = ensure_savefile_controller(run.engine().scene()).savedata;
    // A copy, because the record belongs to this run's engine and goes away with it at the end of
    // the pass.
    const SectorSvcls visited = rec.ArraySector[static_cast<size_t>(s)];
    if (s == 0) full = rec;
    full.ArraySector[static_cast<size_t>(s)] = visited;
    // The groups are not kept per sector, so the last sector that ran decides their state.
    full.ArrayGroups = rec.ArrayGroups;
  }
  full.lastsectorplay = kSectorCount - 1;
  return full;
}

// ---- the figures ----

namespace {

// Collects over repetitions: times are appended, so the median later covers all of them together,
// while fights and warriors keep the highest value seen.
struct Frames {
  std::vector<double> times;
  int fights = 0;
  int warriors = 0;
};

// One repetition of a crowded sector: fielded, 30 frames to settle, then `frames` timed.
void run_crowd(Crowd crowd, int warriors, int mutants, int frames, uint64_t seed, Frames& into) {
  SectorRun run(0, seed);
  if (!run.ok()) return;
  field(run, crowd, warriors, mutants);
  into.warriors = std::max(into.warriors, run.warriors());
  for (int i = 0; i < 30; ++i) run.step();
  for (int i = 0; i < frames; ++i) {
    into.times.push_back(run.step());
    // Fights are sampled every 30th frame, after the step's time has been taken, so that walking
    // through all units does not count towards the step.
    if (i % 30 == 0) into.fights = std::max(into.fights, run.fighting());
  }
}

json crowd_json(const Frames& f, int warriors, int mutants, double limit_ms) {
  const Summary s = summarize(f.times);
  json j = to_json_us(s);
  // The number asked for stands beside the number actually fielded, which shows when a scenario
  // came out smaller than intended.
  j["warriors"] = warriors;
  j["fielded"] = f.warriors;
  j["mutants"] = mutants;
  j["limit_ms"] = limit_ms;
  j["met"] = s.median * 1e3 <= limit_ms;
  return j;
}

json p1(const Options& o) {
  constexpr int kLarge = 2000, kLargeMutants = 200, kSmall = 1000, kSmallMutants = 100;
  Frames battle_small, battle_large, march_small, march_large;
  // Interleaved: each repetition runs every scenario once, so a busy machine slows them alike.
  for (int r = 0; r < o.repetitions; ++r) {
    // Within a repetition all four scenarios share a seed; the next repetition takes another.
    const auto seed = static_cast<uint64_t>(11 + r);
    run_crowd(Crowd::Battle, kSmall, kSmallMutants, o.frames, seed, battle_small);
    run_crowd(Crowd::Battle, kLarge, kLargeMutants, o.frames, seed, battle_large);
    run_crowd(Crowd::March, kSmall, kSmallMutants, o.frames, seed, march_small);
    run_crowd(Crowd::March, kLarge, kLargeMutants, o.frames, seed, march_large);
  }
  json out;
  out["battle"] = crowd_json(battle_large, kLarge, kLargeMutants, 1.5);
  out["march"] = crowd_json(march_large, kLarge, kLargeMutants, 4.0);
  // Should be 0: it shows whether the march really stayed free of fights.
  out["march"]["fights"] = march_large.fights;
  // Compares 1100 units with 2200. A cost growing in step with the units gives a ratio near 2, one
  // growing with their square near 4; the limit of 3 separates the two. Here the ratio is rounded
  // to two decimals before the check.
  auto ratio = [](const Frames& small, const Frames& large) {
    const double a = summarize(small.times).median, b = summarize(large.times).median;
    const double r = a > 0 ? std::round(b / a * 100) / 100 : 0;
    return json{{"small_median_us", us(a)}, {"large_median_us", us(b)}, {"ratio", r}, {"limit", 3.0}, {"met", r <= 3.0}};
  };
  out["doubling"] = {{"units", json::array({kSmall + kSmallMutants, kLarge + kLargeMutants})},
                     {"battle", ratio(battle_small, battle_large)},
                     {"march", ratio(march_small, march_large)}};

  // A normal campaign sector: a new campaign in sector 0 left to itself for ten minutes of game
  // time, when the commanders have fielded and sent out their squads.
  std::vector<double> normal;
  int normal_warriors = 0;
  for (int r = 0; r < o.repetitions; ++r) {
    SectorRun run(0, static_cast<uint64_t>(21 + r));
    if (!run.ok()) break;
    // 12000 steps of 0.05 s are the ten minutes; none of them is timed. The warriors are counted
    // once they are over, and only the frames after that go into the figure.
    for (int i = 0; i < 12000; ++i) run.step(0.05f);
    normal_warriors = std::max(normal_warriors, run.warriors());
    for (int i = 0; i < 2 * o.frames; ++i) normal.push_back(run.step());
  }
  const Summary n = summarize(normal);
  out["campaign_sector"] = to_json_us(n);
  out["campaign_sector"]["warriors"] = normal_warriors;
  out["campaign_sector"]["limit_us"] = 100;
  out["campaign_sector"]["met"] = n.median * 1e6 <= 100;
  return out;
}

json p2(const Options& o) {
  constexpr int kSmall = 1800, kLarge = 400;
  const auto frames = sphere_frames(kSmall, kLarge, 64, 42);
  td::GridPairs grid;
  std::vector<td::PairKey> a, b;
  std::vector<double> grid_t, all_t;
  bool identical = true;
  size_t pairs = 0;
  // At least four rounds even with no repetitions asked for; each goes through all 64 frames, so
  // the medians rest on 256 samples or more.
  const int rounds = std::max(1, o.repetitions) * 4;
  for (int r = 0; r < rounds; ++r)
    for (const auto& f : frames) {
      // Interleaved frame by frame; the grid's pairs are compared with the reference's each time.
      double t0 = platform::timing::now();
      grid.find(f, b);
      grid_t.push_back(platform::timing::now() - t0);
      t0 = platform::timing::now();
      a.clear();
      td::all_pairs(f, a);
      all_t.push_back(platform::timing::now() - t0);
      // The grid reports pairs in its own order and orientation, so they are normalised and
      // sorted, outside the timed part. The reference list is compared as it comes, which means
      // all_pairs must deliver ordered keys in ascending sequence.
      for (td::PairKey& k : b) k = td::ordered(k);
      std::sort(b.begin(), b.end());
      identical = identical && a == b;
      pairs = a.size();
    }
  const Summary g = summarize(grid_t), all = summarize(all_t);
  // How many times faster the grid is than testing all pairs. Speed alone is not enough for the
  // limit: one frame with differing pairs also fails it.
  const double ratio = g.median > 0 ? std::round(all.median / g.median * 100) / 100 : 0;
  return {{"bodies", kSmall + kLarge}, {"pairs", pairs},     {"grid", to_json_us(g)}, {"all_pairs", to_json_us(all)},
          {"ratio", ratio},            {"identical", identical}, {"limit", 10.0},         {"met", ratio >= 10.0 && identical}};
}

json p3(const Options&) {
  platform::EngineOptions options;
  options.data_dir = fresh_dir("bench-nav");
  json sectors = json::array();
  std::vector<double> all_queries, builds;
  {
    platform::Engine engine(options);
    auto& store = engine.service<ContentStore>();
    if (!store.ready()) return {{"error", store.error()}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-6.5f, 6.5f);
    for (const SectorDef& def : store.content().sectors) {
      const auto obstacles = sector_nav_obstacles(def);
      std::vector<double> build;
      // Five builds of the same mesh give the build median; the last one stays in place and
      // answers the queries below.
      for (int i = 0; i < 5; ++i) {
        const double t0 = platform::timing::now();
        engine.nav().build(obstacles);
        build.push_back(platform::timing::now() - t0);
      }
      platform::Navigation& nav = engine.nav();
      std::vector<std::pair<platform::Vec2, platform::Vec2>> trips;
      // The cap on tries ends the search in a sector with little walkable ground, which then
      // simply has fewer than 500 trips. Trips of 4 units or less are dropped, as short paths
      // would flatter the figure.
      for (int tries = 0; trips.size() < 500 && tries < 100000; ++tries) {
        const platform::Vec2 a{pos(rng), pos(rng)}, b{pos(rng), pos(rng)};
        if (platform::distance(a, b) > 4 && nav.is_walkable(a) && nav.is_walkable(b)) trips.push_back({a, b});
      }
      std::vector<double> q;
      for (int round = 0; round < 2; ++round)
        for (const auto& [from, to] : trips) {
          // The clock is read again before the path is handed to benchmark_keep, so keeping the
          // result alive costs the query nothing.
          const double t0 = platform::timing::now();
          const auto path = nav.find_path(from, to);
          q.push_back(platform::timing::now() - t0);
          benchmark_keep(path.corners.size());
        }
      const Summary b = summarize(build), qs = summarize(q);
      // One median per sector goes in here, and the slowest sector is held against the build
      // limit. Query times are pooled instead, so their limits apply to all sectors together.
      builds.push_back(b.median);
      all_queries.insert(all_queries.end(), q.begin(), q.end());
      sectors.push_back({{"sector", def.IdSector}, {"key", def.key}, {"polygons", nav.polygon_count()},
                         {"build_ms", ms(b.median)}, {"query_median_us", us(qs.median)}, {"query_p99_us", us(qs.p99)}});
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(options.data_dir, ec);
  const Summary q = summarize(all_queries);
  const double worst_build = builds.empty() ? 0 : *std::max_element(builds.begin(), builds.end());
  return {{"sectors", sectors},
          {"query", to_json_us(q)},
          {"build_max_ms", ms(worst_build)},
          {"limits", {{"query_median_us", 20}, {"query_p99_us", 50}, {"build_ms", 20}}},
          {"met", q.median * 1e6 <= 20 && q.p99 * 1e6 <= 50 && worst_build * 1e3 <= 20}};
}

// A new file each time, as the game's save writes a new temporary file: rewriting one in place
// makes ext4 flush it at close (its guard against truncate-and-rewrite), which is not the save's
// cost.
bool write_plain(const std::filesystem::path& file, const void* data, size_t n) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  return static_cast<bool>(out);
}

json p4(const Options& o) {
  const saveclass record = full_campaign_record();
  const auto dir = fresh_dir("bench-save");
  platform::EngineOptions options;
  options.data_dir = dir;
  json out;
  {
    platform::Engine engine(options);
    platform::Files& files = engine.files();
    auto& store = engine.service<ContentStore>();
    // Without usable content the limits fall back to their defaults, and the measurement still
    // runs.
    const SaveLimits limits = store.ready() ? save_limits_from(store.content()) : SaveLimits{};
    const auto bin_file = dir / "full.kvf", json_file = dir / "full.json", plain_file = dir / "plain.kvf";
    // From here to the end of the block `json` names this vector and hides the type, so results
    // below are written as plain braces.
    std::vector<double> encode, encode_write, json, json_write, save, load;
    size_t bytes = 0, json_bytes = 0;
    bool round_trip = true;
    const int rounds = std::max(1, o.repetitions) * 20;
    for (int r = 0; r < rounds; ++r) {
      // The binary save and its JSON yardstick take turns.
      double t0 = platform::timing::now();
      const auto encoded = save_format::encode(record);
      double t1 = platform::timing::now();
      write_plain(plain_file, encoded.data(), encoded.size());
      double t2 = platform::timing::now();
      encode.push_back(t1 - t0);
      // Measured from t0, so it holds encoding and writing together, not the write alone.
      encode_write.push_back(t2 - t0);
      bytes = encoded.size();

      t0 = platform::timing::now();
      const std::string text = save_format::to_json(record);
      t1 = platform::timing::now();
      write_plain(json_file, text.data(), text.size());
      t2 = platform::timing::now();
      json.push_back(t1 - t0);
      json_write.push_back(t2 - t0);
      json_bytes = text.size();

      // As the game saves: encoded, written to a temporary file, flushed to disk, renamed over.
      t0 = platform::timing::now();
      // The record is encoded afresh inside the timed part, because the save figure stands for the
      // whole cost of a save.
      const auto status = files.write_atomic(bin_file, save_format::encode(record));
      save.push_back(platform::timing::now() - t0);
      if (!status) return {{"error", status.error}};

      // As the game loads: read whole, checked and decoded, values brought into range.
      t0 = platform::timing::now();
      auto read = files.read_bytes(bin_file, save_format::kMaxFileBytes);
      auto decoded = read ? save_format::decode(*read) : platform::IoResult<saveclass>::failure(read.error);
      // The comparison has to come before bring_into_range, which may change values and make a
      // correct round trip look broken. It lies within the timed part, so the load figure includes
      // it.
      const bool same = decoded && *decoded == record;
      if (decoded) bring_into_range(*decoded, limits);
      load.push_back(platform::timing::now() - t0);
      round_trip = round_trip && same;
    }
    const Summary e = summarize(encode), ew = summarize(encode_write), j = summarize(json), jw = summarize(json_write);
    const Summary s = summarize(save), l = summarize(load);
    // How many times longer JSON takes than the binary format, without the write. This ratio has a
    // limit; the one with the write is only reported.
    const double ratio = e.median > 0 ? std::round(j.median / e.median * 100) / 100 : 0;
    const double ratio_written = ew.median > 0 ? std::round(jw.median / ew.median * 100) / 100 : 0;
    int squads = 0, warriors = 0;
    for (const auto& sector : record.ArraySector)
      for (const auto& sq : sector.ArraySquade) {
        ++squads;
        warriors += sq.Warriors ? static_cast<int>(sq.Warriors->size()) : 0;
      }
    out = {{"record", {{"sectors_visited", std::count_if(record.ArraySector.begin(), record.ArraySector.end(),
                                                        [](const SectorSvcls& s) { return s.isArrived == 1; })},
                       {"squads", squads},
                       {"warriors", warriors}}},
           {"bytes", bytes},
           {"json_bytes", json_bytes},
           {"encode", to_json_us(e)},
           {"encode_write", to_json_us(ew)},
           {"save_fsync_rename", to_json_us(s)},
           {"json_encode", to_json_us(j)},
           {"json_encode_write", to_json_us(jw)},
           {"json_ratio", ratio},
           {"json_ratio_written", ratio_written},
           {"load", to_json_us(l)},
           {"round_trip", round_trip},
           {"limits", {{"encode_write_ms", 2}, {"save_ms", 5}, {"json_ratio", 8}, {"load_ms", 2}, {"bytes", 200 * 1024}}},
           {"met", ew.median <= 2e-3 && s.median <= 5e-3 && ratio >= 8 && l.median <= 2e-3 && bytes <= 200 * 1024 && round_trip}};
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return out;
}

}  // namespace

// A group that was not selected has no key in the result at all, so readers must not expect all
// four.
json run_figures(const Options& o) {
  json out;
  out["machine"] = {{"cores", std::thread::hardware_concurrency()}};
  out["settings"] = {{"repetitions", o.repetitions}, {"frames", o.frames}};
  if (wanted(o, "p1")) out["p1_simulation_step"] = p1(o);
  if (wanted(o, "p2")) out["p2_trigger_contacts"] = p2(o);
  if (wanted(o, "p3")) out["p3_path_query"] = p3(o);
  if (wanted(o, "p4")) out["p4_save"] = p4(o);
  return out;
}

}  // namespace karvell::bench
