/*
 * Exercises the preferences store through its file on disk: what survives a restart, what a
 * damaged or unreadable file leads to, and what remains after a failed write. Tests work in a
 * temporary folder and build an Engine on it; a second Engine on the same folder plays the part of
 * the next run. Damage is planted by writing the file before the engine starts, and system errors
 * are injected through the file service's fault hook. A file that was read but is damaged may be
 * replaced once a copy exists, while a file that could not be read must stay untouched.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine_services/support.h"
#include "harness/harness.h"
#include "platform/files.h"

namespace fs = std::filesystem;
using karvell::testing::LogCapture;
using karvell::testing::TempDir;
using platform::Engine;
using platform::Prefs;

namespace {

// Each call gives a fresh Engine with nothing remembered, so what its preferences return can come
// only from the folder.
std::unique_ptr<Engine> engine_on(const fs::path& dir) {
  platform::EngineOptions options;
  options.data_dir = dir;
  return std::make_unique<Engine>(options);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory iteration has no fixed order, and the result is compared with exact
// lists.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Prefs, ValuesAndKindsSurviveARestart) {
  TempDir dir;
  {
    // The inner block destroys this engine before the next one opens the same folder, so the two
    // never overlap.
    auto e = engine_on(dir.path());
    auto& p = e->prefs();
    EXPECT_TRUE(p.SetInt("pfmn", 2500));
    p.SetInt("min", INT_MIN);
    p.SetInt("max", INT_MAX);
    p.SetFloat("opt_vol_music", 0.1f);
    // This value lies below the smallest normal float, so it shows that subnormal numbers survive
    // the text form as well.
    p.SetFloat("tiny", 1e-38f);
    // JSON has no number form for NaN or infinity, so these two values show that the store has its
    // own way to carry them.
    p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    p.SetFloat("ninf", -std::numeric_limits<float>::infinity());
    p.SetString("custom_name", "Вольные \"сталкеры\"\n<color=red>");
    p.SetString("empty", "");
    p.SetInt("lang_id", 0);
    // The second set of the same key wins; the restart must read 1, not 0.
    p.SetInt("lang_id", 1);
  }
  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  EXPECT_EQ(p.GetInt("pfmn"), 2500);
  EXPECT_EQ(p.GetInt("min"), INT_MIN);
  EXPECT_EQ(p.GetInt("max"), INT_MAX);
  EXPECT_EQ(p.GetInt("lang_id"), 1);
  EXPECT_EQ(p.GetFloat("opt_vol_music"), 0.1f) << "exactly the float that was set";
  EXPECT_EQ(p.GetFloat("tiny"), 1e-38f);
  EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
  EXPECT_EQ(p.GetFloat("ninf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(p.GetString("custom_name"), "Вольные \"сталкеры\"\n<color=red>");
  EXPECT_TRUE(p.HasKey("empty")) << "an empty string is still a value";
  // The key was set as an int, so a float read gets the caller's default rather than a converted
  // 2500.
  EXPECT_EQ(p.GetFloat("pfmn", -1.0f), -1.0f) << "the kind survives too";
}

TEST(Prefs, AbsentKeysReadAsZeroOrTheDefaultAndCreateNoFile) {
  TempDir dir;
  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  EXPECT_EQ(p.GetInt("IdGame"), 0);
  EXPECT_EQ(p.GetFloat("opt_vol_fight"), 0.0f);
  EXPECT_EQ(p.GetString("name"), "");
  EXPECT_EQ(p.GetInt("IdGame", 7), 7);
  EXPECT_EQ(p.GetFloat("opt_vol_fight", 0.5f), 0.5f);
  EXPECT_EQ(p.GetString("name", "none"), "none");
  EXPECT_FALSE(p.HasKey("IdGame"));
  // Reads alone must leave the folder without a preferences file, even when they pass defaults.
  EXPECT_FALSE(fs::exists(dir.path() / Prefs::kFileName));
}

TEST(Prefs, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
  TempDir dir;
  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  p.SetInt("k", 5);
  EXPECT_EQ(p.GetFloat("k"), 0.0f);
  EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(p.GetString("k", "d"), "d");
  p.SetString("k", "text");
  EXPECT_EQ(p.GetInt("k", -1), -1) << "setting another kind replaces the value";
  EXPECT_EQ(p.GetString("k"), "text");
  EXPECT_TRUE(p.HasKey("k"));
}

TEST(Prefs, DeleteKeyAndDeleteAllArePersisted) {
  TempDir dir;
  {
    auto e = engine_on(dir.path());
    auto& p = e->prefs();
    p.SetInt("lowfps", 1);
    p.SetInt("policy_ok", 1);
    p.SetString("s", "x");
    EXPECT_TRUE(p.DeleteKey("lowfps"));
    // Deleting a key that does not exist counts as success, since the wanted state already holds.
    EXPECT_TRUE(p.DeleteKey("never-there"));
    EXPECT_FALSE(p.HasKey("lowfps"));
  }
  {
    auto e = engine_on(dir.path());
    auto& p = e->prefs();
    EXPECT_FALSE(p.HasKey("lowfps"));
    EXPECT_EQ(p.GetInt("policy_ok"), 1);
    EXPECT_TRUE(p.DeleteAll());
    EXPECT_FALSE(p.HasKey("policy_ok"));
  }
  auto e = engine_on(dir.path());
  // The third engine proves that DeleteAll reached the disk and did not just clear the memory of
  // the second one.
  EXPECT_FALSE(e->prefs().HasKey("policy_ok"));
  EXPECT_FALSE(e->prefs().HasKey("s"));
}

TEST(Prefs, WritesLeaveOnlyThePrefsFile) {
  TempDir dir;
  auto e = engine_on(dir.path());
  // Twenty sets and a delete give a temporary or backup file many chances to be left behind.
  for (int i = 0; i < 20; ++i) e->prefs().SetInt("n" + std::to_string(i), i);
  e->prefs().DeleteKey("n3");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{std::string(Prefs::kFileName)}));
}

TEST(Prefs, CorruptFileIsReportedOnceKeptAsACopyAndReplacedOnlyByTheNextSet) {
  LogCapture log;
  TempDir dir;
  // The text stops inside a number with its braces still open, as after an interrupted write.
  const std::string garbage = "{\"format\":1,\"values\":{\"pfmn\":{\"int\":25";  // cut short
  { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << garbage; }

  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  EXPECT_EQ(p.GetInt("pfmn"), 0);
  EXPECT_FALSE(p.HasKey("pfmn"));
  EXPECT_EQ(log.count_containing("preferences file damaged"), 1u);
  EXPECT_EQ(slurp(dir.path() / Prefs::kFileName), garbage) << "reading never rewrites the file";
  EXPECT_EQ(slurp(dir.path() / Prefs::kBadCopyName), garbage);
  EXPECT_TRUE(p.DeleteKey("absent")) << "deleting nothing changes nothing";
  EXPECT_EQ(slurp(dir.path() / Prefs::kFileName), garbage);

  // The first real change is what replaces the damaged file. Until here the reads and the delete
  // of an absent key left its bytes as they were.
  ASSERT_TRUE(p.SetInt("pfmn", 100));
  EXPECT_EQ(log.count_containing("preferences file damaged"), 1u);
  EXPECT_EQ(slurp(dir.path() / Prefs::kBadCopyName), garbage) << "the copy outlives the repair";
  auto again = engine_on(dir.path());
  EXPECT_EQ(again->prefs().GetInt("pfmn"), 100);
  // The count stays at one after the restart too, because the repaired file now parses.
  EXPECT_EQ(log.count_containing("preferences file damaged"), 1u);
}

TEST(Prefs, DamagedEntriesAreDroppedAndTheRestKept) {
  LogCapture log;
  TempDir dir;
  // Three entries are good and seven are not. 99999999999 exceeds an int, 1e300 exceeds a float,
  // and 18446744073709551615 is the largest unsigned 64-bit number, which does not fit a signed
  // one either. The others have a value of the wrong type, two kinds at once, an unknown kind, or
  // no kind at all.
  const std::string text = R"({"format": 1, "values": {
      "good": {"int": 3}, "vol": {"float": 0.25}, "name": {"string": "ok"},
      "huge": {"int": 99999999999}, "wrong": {"float": "loud"}, "two": {"int": 1, "float": 2},
      "odd": {"bool": true}, "bare": 5, "wide": {"float": 1e300}, "past64": {"int": 18446744073709551615}}})";
  { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << text; }
  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  EXPECT_EQ(p.GetInt("good"), 3);
  EXPECT_EQ(p.GetFloat("vol"), 0.25f);
  EXPECT_EQ(p.GetString("name"), "ok");
  for (const char* k : {"huge", "wrong", "two", "odd", "bare", "wide", "past64"}) EXPECT_FALSE(p.HasKey(k)) << k;
  // Seven bad entries still make a single report, and the copy keeps the whole text, dropped
  // entries included.
  EXPECT_EQ(log.count_containing("preferences file damaged"), 1u);
  EXPECT_EQ(slurp(dir.path() / Prefs::kBadCopyName), text);
}

TEST(Prefs, WrongShapesCountAsDamage) {
  // The cases are an empty file, a top level that is not an object, a missing format, a format
  // given as a string, values given as an array, and bytes that are not JSON.
  for (std::string text : {"", "[]", "{\"values\":{}}", "{\"format\":\"1\",\"values\":{}}", "{\"format\":1,\"values\":[]}",
                           "\xFF\xFE garbage"}) {
    // Created anew for each case: its constructor empties the captured lines and resets the
    // once-only log keys, without which the second case would find no report.
    LogCapture log;
    TempDir dir;
    { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << text; }
    auto e = engine_on(dir.path());
    EXPECT_FALSE(e->prefs().HasKey("x"));
    EXPECT_EQ(log.count_containing("preferences file damaged"), 1u) << text;
    EXPECT_TRUE(fs::exists(dir.path() / Prefs::kBadCopyName)) << text;
  }
}

TEST(Prefs, AFailedWriteIsReportedOnceAndTheValueStaysForTheRun) {
  LogCapture log;
  TempDir dir;
  auto e = engine_on(dir.path());
  // The hook's result stands for errno, and 0 lets the call through. Failing the rename hits the
  // last step of a save, when the temporary file has already been written and has to be cleaned
  // up.
  e->files().set_fault_hook([](platform::FileCall call, const fs::path&) { return call == platform::FileCall::Rename ? ENOSPC : 0; });
  auto& p = e->prefs();
  EXPECT_FALSE(p.SetInt("pfmn", 2500));
  EXPECT_FALSE(p.SetFloat("opt_vol_music", 0.5f));
  EXPECT_EQ(p.GetInt("pfmn"), 2500);
  EXPECT_EQ(p.GetFloat("opt_vol_music"), 0.5f);
  // Two sets fail but the log gets one line, so a full disk does not flood it.
  EXPECT_EQ(log.count_containing("preferences not saved"), 1u);
  EXPECT_TRUE(names_in(dir.path()).empty()) << "no temporary file left";
}

TEST(Prefs, InvalidUtf8IsStoredWithoutLosingTheOtherValues) {
  TempDir dir;
  {
    auto e = engine_on(dir.path());
    EXPECT_TRUE(e->prefs().SetString("name", "bad\xFF"));
    e->prefs().SetInt("after", 1);
  }
  auto e = engine_on(dir.path());
  // The stray byte reads back as U+FFFD, three bytes in UTF-8, and the key set after it is intact.
  EXPECT_EQ(e->prefs().GetString("name"), "bad\xEF\xBF\xBD");
  EXPECT_EQ(e->prefs().GetInt("after"), 1);
}

namespace {

// A preference file the store must not lose, whatever it does with it.
const std::string kPlayersFile =
    "{\"format\": 1, \"values\": {\"pfmn\": {\"int\": 91000}, \"lang_id\": {\"int\": 1}}}\n";

}  // namespace

TEST(Prefs, AFileThatCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    int open_error;  // injected at open; 0 = none
    uint64_t sparse_size;  // grows the file to this size; 0 = leave it
  };
  const Case cases[] = {
      {"permission denied", EACCES, 0},
      {"read error", EIO, 0},
      {"one byte over the cap", 0, Prefs::kMaxFileBytes + 1},
      {"100 GB sparse file", 0, uint64_t{100} << 30},
  };
  for (const auto& c : cases) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    { std::ofstream(file, std::ios::binary) << kPlayersFile; }
    // Growing a file this way normally allocates no disk blocks, which makes the 100 GB case
    // cheap. The size alone must be enough to refuse it.
    if (c.sparse_size) fs::resize_file(file, c.sparse_size);
    auto e = engine_on(dir.path());
    if (c.open_error) {
      // Installed before the preferences are first used, so the injected error meets the first
      // attempt to read them. Comparing the path keeps other files working.
      e->files().set_fault_hook([&](platform::FileCall call, const fs::path& p) {
        return call == platform::FileCall::Open && p == file ? c.open_error : 0;
      });
    }
    auto& p = e->prefs();
    EXPECT_EQ(p.GetInt("pfmn"), 0) << c.what << ": the run starts from defaults";
    EXPECT_FALSE(p.SetInt("IdGame", 1)) << c.what << ": the change does not reach the file";
    EXPECT_EQ(p.GetInt("IdGame"), 1) << c.what << ": but holds for the run";
    // Even a request to delete everything must not touch a file whose contents are unknown.
    EXPECT_FALSE(p.DeleteAll()) << c.what;
    EXPECT_FALSE(p.problem().empty()) << c.what;
    EXPECT_EQ(log.count_containing("preferences file cannot be read"), 1u) << c.what;
    // The size is checked in every case, but the contents only for files that were not grown,
    // since slurp would load all 100 GB into memory.
    EXPECT_EQ(fs::file_size(file), c.sparse_size ? c.sparse_size : kPlayersFile.size()) << c.what;
    if (!c.sparse_size) {
      EXPECT_EQ(slurp(file), kPlayersFile) << c.what;
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{std::string(Prefs::kFileName)})) << c.what << ": no copy, no temporary";
  }
}

TEST(Prefs, AFileExactlyAtTheCapIsRead) {
  TempDir dir;
  std::string text = kPlayersFile;
  // Padding brings the file to the limit itself, so together with the case one byte over it this
  // pins the comparison as inclusive.
  text.resize(Prefs::kMaxFileBytes, ' ');  // JSON allows trailing white space
  { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << text; }
  auto e = engine_on(dir.path());
  EXPECT_EQ(e->prefs().GetInt("pfmn"), 91000);
  EXPECT_TRUE(e->prefs().problem().empty());
  EXPECT_TRUE(e->prefs().SetInt("IdGame", 1));
}

TEST(Prefs, ADamagedFileThatCannotBeCopiedAsideStaysInPlace) {
  LogCapture log;
  TempDir dir;
  const std::string damaged = kPlayersFile.substr(0, kPlayersFile.size() / 2);
  { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << damaged; }
  // A file cannot be renamed over a directory, so no copy can be made and the store has to give up
  // replacing the original.
  fs::create_directory(dir.path() / Prefs::kBadCopyName);  // the copy's rename must fail
  auto e = engine_on(dir.path());
  auto& p = e->prefs();
  EXPECT_FALSE(p.SetInt("IdGame", 1));
  EXPECT_EQ(p.GetInt("IdGame"), 1);
  EXPECT_FALSE(p.problem().empty());
  EXPECT_EQ(slurp(dir.path() / Prefs::kFileName), damaged);
  EXPECT_EQ(log.count_containing("changes stay in memory only"), 1u);
}

TEST(Prefs, LeftoversOfInterruptedWritesAreRemovedWhenTheFileIsOpened) {
  TempDir dir;
  { std::ofstream(dir.path() / Prefs::kFileName, std::ios::binary) << kPlayersFile; }
  // A writer that is gone (pid 2^22 + 1 lies above Linux's largest pid), and one of this process.
  const std::string gone = ".~prefs.json.4194305-0.tmp";
  // The pid is this live process's own, so a check for dead writers alone would leave this file
  // behind. Both leftovers must go while prefs.json stays.
  const std::string mine = ".~prefs.json." + std::to_string(::getpid()) + "-7.tmp";
  for (const auto& n : {gone, mine}) std::ofstream(dir.path() / n) << "{\"format\": 1, \"val";
  auto e = engine_on(dir.path());
  EXPECT_EQ(e->prefs().GetInt("pfmn"), 91000);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{std::string(Prefs::kFileName)}));
}
