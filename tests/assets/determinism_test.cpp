// The generator is deterministic: a sample of every family comes out byte for byte the same on
// each run, whatever the number of threads, and equal to what the build put in the asset folder.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>

#include "harness/harness.h"
#include "support.h"

// Runs the asset generator as a child process and compares the files it leaves in temporary
// folders, with each other and with the built assets. The binary is located first, then started
// with a list of arguments, and its end is turned into one number that the tests check before they
// read any output. Whole output trees are loaded into memory for the comparison. The tests share
// no state, since each makes its own folders.
extern char** environ;

namespace karvell::asset_tests {
namespace {

// Looks beside the running test binary, through the /proc/self/exe link, so the working directory
// does not matter. If the link cannot be read the path is empty.
fs::path generator() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path() / "karvell-assetgen";
}

// Returns the child's exit code, or -1 if it could not be started or was ended by a signal, so 0
// stands only for a normal, successful exit. args[0] must be there and be a full path, as
// posix_spawn does not search PATH. The list is taken by value because argv needs writable
// pointers into strings that outlive the call.
int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // Waiting here means the output is complete when run() returns, and leaves no zombie process.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keys are relative to root, so trees in two different temporary folders can be matched name by
// name. A manifest.json at any depth is left out and so is not compared.
std::map<std::string, std::vector<uint8_t>> files_under(const fs::path& root) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename() != "manifest.json")
      out[fs::relative(e.path(), root).string()] = read_bytes(e.path());
  return out;
}

TEST(Generator, SameBytesOnEveryRunAndAsBuilt) {
  fs::path gen = generator();
  ASSERT_TRUE(fs::exists(gen)) << gen;
  // The map in the sample is named by the first sector's own key, so it follows the content.
  std::string first_map = "maps/" + read_json(content_dir() / "sectors/sector_00.json").value("key", "");
  std::vector<std::string> sample{first_map,           "items/weapon/",  "items/armour/padded", "items/art/",
                                  "portraits/p1/g03",  "emblems/",       "mutants/p0/",         "ui/panel",
                                  "hud/save",          "sfx/shot_",      "sfx/click",           "voices/rough/ru/move_0",
                                  "voices/announcer/en/blow_2_1"};
  karvell::testing::TempDir a, b;
  auto args = [&](const fs::path& out, const char* jobs) {
    std::vector<std::string> v{gen.string(), "--content", content_dir().string(), "--out", out.string(), "--jobs", jobs};
    for (const auto& s : sample) {
      v.push_back("--only");
      v.push_back(s);
    }
    return v;
  };
  ASSERT_EQ(run(args(a.path(), "1")), 0);
  ASSERT_EQ(run(args(b.path(), "3")), 0);
  auto fa = files_under(a.path()), fb = files_under(b.path());
  // An empty output would pass the loop below without comparing anything.
  ASSERT_GT(fa.size(), 40u);
  // Equal counts, with each name of the first run found in the second, mean that both runs made
  // the same set of files.
  ASSERT_EQ(fa.size(), fb.size());
  for (const auto& [name, bytes] : fa) {
    ASSERT_TRUE(fb.count(name)) << name;
    EXPECT_TRUE(bytes == fb[name]) << name << " differs between two runs";
    // A file that cannot be opened reads as no bytes, so an asset absent from the build shows up
    // as a difference.
    auto built = read_bytes(asset_dir() / name);
    EXPECT_TRUE(bytes == built) << name << " differs from the built asset";
  }
}

TEST(Generator, ADifferentSeedMakesDifferentPictures) {
  fs::path gen = generator();
  karvell::testing::TempDir a, b;
  for (auto [dir, seed] : {std::pair{&a, "1"}, std::pair{&b, "2"}})
    ASSERT_EQ(run({gen.string(), "--content", content_dir().string(), "--out", dir->path().string(), "--seed", seed, "--only",
                   "emblems/ravens", "--only", "ui/noise"}),
              0);
  EXPECT_NE(read_bytes(a.path() / "emblems/ravens.png"), read_bytes(b.path() / "emblems/ravens.png"));
  EXPECT_NE(read_bytes(a.path() / "ui/noise.png"), read_bytes(b.path() / "ui/noise.png"));
}

TEST(Generator, RefusesUnknownOptionsAndMissingContent) {
  fs::path gen = generator();
  karvell::testing::TempDir out;
  EXPECT_NE(run({gen.string(), "--bogus"}), 0);
  EXPECT_NE(run({gen.string(), "--content", (out.path() / "nowhere").string(), "--out", out.path().string()}), 0);
  EXPECT_FALSE(fs::exists(out.path() / "manifest.json")) << "a failed run must not look like a finished one";
}

}  // namespace
}  // namespace karvell::asset_tests
