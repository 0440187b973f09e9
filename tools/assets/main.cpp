// karvell-assetgen: builds every picture, sound and font file the game loads, from content/.
//   karvell-assetgen --content <dir> --out <dir> [--seed N] [--jobs N] [--only <prefix>]...
//                    [--contact-sheets <dir>] [--font <ttf>] [--espeak <path>] [--stamp <file>] [--timings]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "content.h"
#include "registry.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Used unless --seed is given; the seed in force is also passed on to the manifest.
constexpr uint64_t kDefaultSeed = 0x4B415256454C4CULL;

// Looks through PATH in order, as a shell does, and returns the first executable match, or an
// empty string if there is none. An empty entry in PATH yields the bare name, which is looked up
// in the current directory.
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    fs::path candidate = fs::path(p.substr(start, end - start)) / name;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Files the last full run listed that this one did not make (a sound that was a WAV and is an
// OGG now) would still be found by the game; only what the old manifest lists is touched, so
// anything else put into the folder stays.
void remove_replaced_files(const fs::path& out_dir, const Sink& sink) {
  // Reads the previous manifest, so this has to run before main overwrites it. If it is absent or
  // can't be parsed, nothing is known to be stale and nothing is removed.
  std::ifstream in(out_dir / "manifest.json");
  if (!in) return;
  Json old;
  try {
    old = Json::parse(in);
  } catch (const std::exception&) {
    return;
  }
  std::set<std::string> made;
  for (const auto& e : sink.entries()) made.insert(e.file);
  const Json listed = old.value("assets", Json::object());
  for (const auto& [name, a] : listed.items()) {
    const std::string file = a.is_object() ? a.value("file", "") : "";
    // Skips whatever this run made again, and paths that are absolute or contain "..", so that an
    // odd manifest entry doesn't lead to a deletion outside the output folder.
    if (file.empty() || made.count(file) || file.find("..") != std::string::npos || file.front() == '/') continue;
    std::error_code ec;
    // The error code overload keeps a file that is already gone or can't be deleted from stopping
    // the run.
    fs::remove(out_dir / file, ec);
  }
}

// Returns 2, the exit code for a bad command line; main returns 1 when loading the content or
// running a task fails.
int usage() {
  std::fprintf(stderr,
               "usage: karvell-assetgen --content <dir> --out <dir> [--seed N] [--jobs N] [--only <prefix>]...\n"
               "                        [--contact-sheets <dir>] [--font <ttf>] [--espeak <path>] [--stamp <file>]\n"
               "                        [--list] [--timings]\n");
  return 2;
}

}  // namespace

// Parses the options, loads the content, gathers the tasks, runs them on a pool of threads, and
// only if all succeed tidies the output folder and writes the manifest, contact sheets and stamp.
int main(int argc, char** argv) {
  fs::path content_dir, out_dir, sheets_dir, stamp;
  fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  fs::path licence = "/usr/share/doc/fonts-dejavu-core/copyright";
  uint64_t seed = kDefaultSeed;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> only;
  std::string espeak;
  bool list_only = false, timings = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value it returns, so the loop doesn't read that value as an option. The
    // throw for a missing value lands in the same handler as the ones std::stoull and std::stoi
    // raise for bad numbers.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value after " + a);
      return argv[++i];
    };
    try {
      if (a == "--content") content_dir = next();
      else if (a == "--out") out_dir = next();
      else if (a == "--seed") seed = std::stoull(next());
      else if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::stoi(next())));
      else if (a == "--only") only.push_back(next());
      else if (a == "--contact-sheets") sheets_dir = next();
      else if (a == "--font") font = next();
      else if (a == "--font-licence") licence = next();
      else if (a == "--espeak") espeak = next();
      else if (a == "--stamp") stamp = next();
      else if (a == "--list") list_only = true;
      else if (a == "--timings") timings = true;
      else return usage();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "karvell-assetgen: %s\n", e.what());
      return usage();
    }
  }
  // Listing tasks writes nothing, so it is the one mode that needs no output folder.
  if (content_dir.empty() || (out_dir.empty() && !list_only)) return usage();

  auto t0 = std::chrono::steady_clock::now();
  Content content;
  try {
    content = Content::load(content_dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "karvell-assetgen: %s\n", e.what());
    return 1;
  }
  if (espeak.empty()) espeak = find_program("espeak-ng");
  Context ctx{content, seed, espeak, font, licence};

  TaskList tasks;
  add_map_tasks(ctx, tasks);
  add_item_tasks(ctx, tasks);
  add_people_tasks(ctx, tasks);
  add_mutant_tasks(ctx, tasks);
  add_ui_tasks(ctx, tasks);
  add_sound_tasks(ctx, tasks);
  add_music_tasks(ctx, tasks);
  add_voice_tasks(ctx, tasks);
  add_font_tasks(ctx, tasks);

  // A task stays if its name starts with at least one of the prefixes. This is a plain text match,
  // so a prefix needn't end at a slash.
  if (!only.empty())
    std::erase_if(tasks, [&](const Task& t) {
      return std::none_of(only.begin(), only.end(), [&](const std::string& p) { return t.name.rfind(p, 0) == 0; });
    });
  // Comes after the filter and before the sort, so the list respects --only and keeps the order in
  // which the tasks were added.
  if (list_only) {
    for (const auto& t : tasks) std::printf("%s\n", t.name.c_str());
    return 0;
  }
  // Longest first, so that two cores finish together rather than one waiting on a late map.
  std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.cost > b.cost; });

  // Shared by all workers, and no lock is taken here around the tasks that use it.
  Sink sink(out_dir);
  std::atomic<size_t> next{0};
  std::mutex err_mu;
  std::vector<std::string> errors;
  // Sized before the threads start: each worker then writes only the slots of its own tasks and
  // needs no lock, unlike errors, which grows and is guarded by err_mu.
  std::vector<double> took(tasks.size(), 0.0);
  auto worker = [&] {
    // fetch_add hands each index to exactly one worker, and a worker ends when the index runs past
    // the list. Fast workers thus simply take more tasks.
    for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
      auto start = std::chrono::steady_clock::now();
      try {
        tasks[i].run(ctx, sink);
      } catch (const std::exception& e) {
        // A failed task is noted and the rest still run, so one run reports all the failures.
        // Tasks must throw types derived from std::exception; anything else would leave the thread
        // and end the process.
        std::lock_guard lock(err_mu);
        errors.push_back(tasks[i].name + ": " + e.what());
      }
      took[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < std::min<size_t>(jobs, tasks.size()); ++j) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  if (timings) {
    std::map<std::string, double> by_family;
    // The family is the part of the name before the first slash, or the whole name if it has none.
    // Times are summed across threads, so the total can exceed the time that passed.
    for (size_t i = 0; i < tasks.size(); ++i) by_family[tasks[i].name.substr(0, tasks[i].name.find('/'))] += took[i];
    for (const auto& [family, secs] : by_family) std::printf("%-12s %7.2f s\n", family.c_str(), secs);
  }
  for (const auto& e : errors) std::fprintf(stderr, "karvell-assetgen: %s\n", e.c_str());
  // Leaves before the clean-up, the manifest and the stamp, so after a failure the old manifest
  // still stands and no stamp claims success.
  if (!errors.empty()) return 1;

  if (only.empty()) {
    // A key the content names that no generator made shows as a placeholder in the game; say so
    // here, where it is cheap to see. Voice-set keys name folders of clips, not files.
    std::set<std::string> made;
    for (const auto& e : sink.entries()) made.insert(e.name);
    std::set<std::string> voice_sets;
    for (const auto& v : content.groups.value("voice_sets", Json::array())) voice_sets.insert(v.get<std::string>());
    for (const auto& k : content.referenced_keys())
      if (!made.count(k) && !voice_sets.count(k)) std::fprintf(stderr, "karvell-assetgen: warning: nothing made for %s\n", k.c_str());
  }
  // Full runs only: with --only the sink lacks everything filtered out, and those files would be
  // taken for stale and deleted. It must also come before the manifest is replaced below.
  if (only.empty()) remove_replaced_files(out_dir, sink);
  {
    // The enclosing block closes the stream, so the manifest is flushed to disk before the contact
    // sheets and the stamp are written.
    std::string m = manifest_json(sink, seed);
    fs::create_directories(out_dir);
    std::ofstream out(out_dir / "manifest.json", std::ios::binary | std::ios::trunc);
    out << m;
  }
  if (!sheets_dir.empty()) write_contact_sheets(sink, sheets_dir, font);
  // Written after the other outputs, so a build rule that depends on the stamp sees it renewed
  // only once they are done.
  if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "ok\n";

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("karvell-assetgen: %zu files from %zu tasks in %.1f s on %u threads\n", sink.entries().size(),
              tasks.size(), secs, jobs);
  return 0;
}
