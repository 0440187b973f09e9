/*
 * Checks file access under the data folder: where that folder is, listing, reading, atomic
 * writing, cleanup of temporary files and the cleaning of names. The tests act through Files and
 * then look at the disk with std::filesystem or the helpers below, so a result is not judged by
 * the class's own answer alone. Many compare the full folder listing, which also exposes temporary
 * files left behind. Failures are produced with real obstacles, such as a folder in the way, or
 * through the fault hook.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine_services/support.h"
#include "harness/harness.h"
#include "platform/format.h"

namespace fs = std::filesystem;
using karvell::testing::Harness;
using karvell::testing::ScopedEnv;
using karvell::testing::TempDir;
using platform::safe_file_name;

namespace {

// Sorted because directory_iterator gives no fixed order. Hidden names are included, so leftover
// temporary files appear in the comparison.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes directly to the path without going through Files, so tests can set up leftovers and
// foreign files. Binary mode and string_view keep the bytes as given.
void put(const fs::path& p, std::string_view text) {
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TEST(DataDir, ExplicitOptionThenEnvironmentThenXdgThenHome) {
  platform::EngineOptions with_option;
  with_option.data_dir = "/tmp/option-dir";
  platform::EngineOptions without;

  {
    // The inner scopes end each setting before the next case starts. Here both variables are set
    // at once, so the order of preference is tested and not just the reading of each one.
    ScopedEnv data("KARVELL_DATA_DIR", "/tmp/env-dir");
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(platform::resolve_data_dir(with_option), fs::path("/tmp/option-dir"));
    EXPECT_EQ(platform::resolve_data_dir(without), fs::path("/tmp/env-dir"));
  }
  ScopedEnv data("KARVELL_DATA_DIR", nullptr);
  // Fixed for the rest of the test, so the home fallback has a known answer on every machine.
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
    // The XDG folder is shared between programs, so a subfolder is added, while KARVELL_DATA_DIR
    // above is taken as it is.
    EXPECT_EQ(platform::resolve_data_dir(without), fs::path("/tmp/xdg/karvell"));
  }
  {
    // The XDG rules require absolute paths, so a relative value is ignored and the home folder is
    // used.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
    EXPECT_EQ(platform::resolve_data_dir(without), fs::path("/home/player/.local/share/karvell"));
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(platform::resolve_data_dir(without), fs::path("/home/player/.local/share/karvell"));
}

TEST(DataDir, CreatedOnFirstUse) {
  TempDir tmp;
  platform::EngineOptions options;
  options.data_dir = tmp.path() / "nested" / "karvell";
  platform::Engine engine(options);
  auto& files = engine.files();
  // Must come before the data_dir() call below: obtaining Files creates nothing, asking for the
  // folder creates both missing levels.
  EXPECT_FALSE(fs::exists(options.data_dir));
  EXPECT_EQ(files.data_dir(), options.data_dir);
  EXPECT_TRUE(fs::is_directory(options.data_dir));
}

TEST(Files, FoldersAndExistenceTakeRelativePathsFromTheDataFolder) {
  Harness h;
  auto& files = h.engine().files();
  EXPECT_FALSE(files.folder_exists("savefileskv"));
  ASSERT_TRUE(files.create_folder("savefileskv"));
  EXPECT_TRUE(files.create_folder("savefileskv")) << "creating an existing folder is fine";
  EXPECT_TRUE(fs::is_directory(h.data_dir() / "savefileskv"));
  EXPECT_TRUE(files.folder_exists("savefileskv"));
  // An absolute path is accepted as well as a relative one.
  EXPECT_TRUE(files.folder_exists(h.data_dir() / "savefileskv"));
  EXPECT_FALSE(files.file_exists("savefileskv")) << "a folder is not a file";

  put(h.data_dir() / "plain", "x");
  EXPECT_TRUE(files.file_exists("plain"));
  EXPECT_FALSE(files.folder_exists("plain"));
  // The name is taken by a regular file, so the folder cannot be made, and the result carries the
  // reason.
  auto blocked = files.create_folder("plain");
  EXPECT_FALSE(blocked);
  EXPECT_FALSE(blocked.error.empty());
}

TEST(Files, WriteAtomicRoundTripsAndReplacesWholly) {
  Harness h;
  auto& files = h.engine().files();
  std::string long_text(100000, 'a');
  ASSERT_TRUE(files.write_atomic("save.kvf", long_text));
  // The explicit length keeps the zero byte: 5 letters, the zero and 4 more letters make 10, with
  // the zero at index 5.
  ASSERT_TRUE(files.write_atomic("save.kvf", std::string_view("short\0tail", 10)));

  auto text = files.read_string("save.kvf");
  ASSERT_TRUE(text) << text.error;
  EXPECT_EQ(*text, std::string("short\0tail", 10)) << "no bytes of the longer old content remain";
  auto bytes = files.read_bytes("save.kvf");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 10u);
  EXPECT_EQ((*bytes)[5], 0);

  // No data is still a successful write: the file exists and reads back as an empty string.
  ASSERT_TRUE(files.write_atomic("empty", std::vector<uint8_t>{}));
  EXPECT_EQ(*files.read_string("empty"), "");
  EXPECT_EQ(names_in(h.data_dir()), (std::vector<std::string>{"empty", "save.kvf"})) << "no temporary files left";
}

TEST(Files, WriteAtomicNeverWritesIntoTheOldFile) {
  // A second name for the old file sees its content unchanged: the target was replaced by a
  // new file, so a crash during the write could not have damaged the old one.
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.write_atomic("save.kvf", "old save"));
  fs::create_hard_link(h.data_dir() / "save.kvf", h.data_dir() / "witness");
  ASSERT_TRUE(files.write_atomic("save.kvf", "new save"));
  EXPECT_EQ(*files.read_string("save.kvf"), "new save");
  EXPECT_EQ(*files.read_string("witness"), "old save");
}

TEST(Files, FailedWritesLeaveTargetAndNoTemporaryFile) {
  Harness h;
  auto& files = h.engine().files();
  // write_atomic does not create missing parent folders; the error has to name the path.
  auto no_folder = files.write_atomic("missing/x.kvf", "data");
  EXPECT_FALSE(no_folder);
  EXPECT_NE(no_folder.error.find("missing"), std::string::npos) << no_folder.error;

  // The rename over a folder fails after the data was written.
  fs::create_directory(h.data_dir() / "taken");
  put(h.data_dir() / "taken" / "inside", "keep");
  EXPECT_FALSE(files.write_atomic("taken", "data"));
  EXPECT_TRUE(fs::is_directory(h.data_dir() / "taken"));
  EXPECT_EQ(*files.read_string("taken/inside"), "keep");
  // The listing holds the folder alone, so the temporary file was removed after the failed rename.
  EXPECT_EQ(names_in(h.data_dir()), (std::vector<std::string>{"taken"}));
}

TEST(Files, ListFilesGivesRegularFilesByNameWithWriteTimes) {
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.create_folder("saves"));
  auto dir = h.data_dir() / "saves";
  put(dir / "b.kvf", "b");
  put(dir / "a.kvf", "a");
  put(dir / "other.txt", "o");
  // This name has the form of a temporary file, so the listing must leave it out, as it does the
  // subfolder.
  put(dir / ".~a.kvf.123-4.tmp", "interrupted write");
  fs::create_directory(dir / "sub");

  // Whole seconds, so the local date-time below is exact.
  auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1798014845));  // 2026-12-23 08:34:05 UTC
  // Done after the file is written, since writing would set the time again. The file clock may
  // count from another epoch than the system clock, hence the conversion.
  fs::last_write_time(dir / "a.kvf", std::chrono::file_clock::from_sys(when));

  auto listed = files.list_files("saves");
  ASSERT_TRUE(listed) << listed.error;
  std::vector<std::string> names;
  for (const auto& e : *listed) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.kvf", "b.kvf", "other.txt"}));
  // Entries come sorted by name, so the first is a.kvf although b.kvf was written before it.
  const auto& a = listed->front();
  EXPECT_EQ(a.path, dir / "a.kvf");
  EXPECT_EQ(a.last_write, when);
  EXPECT_EQ(a.last_write_local, platform::to_local(when));
  EXPECT_EQ(*files.last_write_time(dir / "a.kvf"), when);

  auto missing = files.list_files("nowhere");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(files.last_write_time("nowhere/x"));
}

TEST(Files, ToLocalMatchesTheCLibrary) {
  auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1798014845));
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  // The expected value comes from the C library because the machine's time zone is not fixed. It
  // counts years from 1900 and months from 0, which the comparison corrects.
  localtime_r(&t, &tm);
  auto local = platform::to_local(when);
  EXPECT_EQ(local, (platform::LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec}));
}

TEST(Files, OpenReadAndRemove) {
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.write_atomic("f.bin", "content"));
  auto in = files.open_read("f.bin");
  ASSERT_TRUE(in) << in.error;
  std::string word;
  *in >> word;
  EXPECT_EQ(word, "content");

  EXPECT_FALSE(files.open_read("absent.bin"));
  EXPECT_FALSE(files.read_string("absent.bin"));
  fs::create_directory(h.data_dir() / "folder");
  EXPECT_FALSE(files.read_bytes("folder")) << "a folder is not read as a file";
  // On Linux a folder can be opened for reading and fails only at the first read, so a successful
  // open alone would not reveal it.
  EXPECT_FALSE(files.open_read("folder"));

  ASSERT_TRUE(files.remove_file("f.bin"));
  EXPECT_FALSE(files.file_exists("f.bin"));
  EXPECT_FALSE(files.remove_file("f.bin")) << "deleting a missing file is reported";
  // The folder is empty, so std::filesystem::remove would have deleted it.
  EXPECT_FALSE(files.remove_file("folder")) << "folders are not deleted as files";
  EXPECT_TRUE(fs::is_directory(h.data_dir() / "folder"));
}

TEST(SafeFileName, MapsDangerousPartsDeterministically) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Slashes, backslashes and control characters each become an underscore, and so does each
  // leading dot, so "../x" gives three underscores and the x. Later dots stay. A malformed byte is
  // replaced on its own, while the two-byte control character C2 85 gives a single underscore.
  // Some literals are split because a hex escape would otherwise swallow a following digit or
  // letter such as 8 or e.
  const std::vector<Case> cases = {
      {"../x", "___x"},
      {"a/b", "a_b"},
      {"a\\b", "a_b"},
      {std::string("\0", 1), "_"},
      {std::string("a\0b", 3), "a_b"},
      {"..", "__"},
      {".", "_"},
      {"", "_"},
      {".hidden", "_hidden"},
      {"...a.b..", "___a.b.."},
      {"a..b", "a..b"},
      {"сохранение 1", "сохранение 1"},
      {"Сектор захвачен", "Сектор захвачен"},
      {"quicksave 3", "quicksave 3"},
      {"Save: (1)! #2, 50% & co; 'q' \"w\" ?*<>|", "Save: (1)! #2, 50% & co; 'q' \"w\" ?*<>|"},
      {"tab\there\nnew\rline\x1b[31m\x7f", "tab_here_new_line_[31m_"},
      {"c1\xC2\x85" "end", "c1_end"},
      {"bad\xFFutf\xC0\xAF" "8", "bad_utf__8"},
      {"cut\xD0", "cut_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(safe_file_name(c.in), c.out) << "input of " << c.in.size() << " bytes: " << c.in;
    // Cleaning a name twice must not lead to a different file.
    EXPECT_EQ(safe_file_name(safe_file_name(c.in)), safe_file_name(c.in)) << "a safe name maps to itself";
  }
}

TEST(SafeFileName, LongNamesAreCutAtACodePoint) {
  auto well_formed = [](std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      size_t n = platform::utf8_sequence_length(s.substr(i));
      // Zero means a malformed sequence. Without this exit the index would not advance and the
      // loop would not end.
      if (n == 0) return false;
      i += n;
    }
    return true;
  };
  std::string cyrillic;
  while (cyrillic.size() < 300) cyrillic += "ж";  // two bytes each
  // Letters start at even offsets in cyrillic and at odd ones here, so one of the two has a letter
  // across the limit. That letter is dropped whole, which is why a result may be one byte short of
  // the limit.
  std::string odd = "a" + cyrillic;                 // puts the limit inside a letter
  for (const auto& name : {cyrillic, odd, std::string(300, 'x')}) {
    std::string safe = safe_file_name(name);
    EXPECT_LE(safe.size(), platform::kMaxSafeNameBytes);
    EXPECT_GE(safe.size(), platform::kMaxSafeNameBytes - 1);
    EXPECT_TRUE(name.starts_with(safe));
    EXPECT_TRUE(well_formed(safe));
  }
}

TEST(SafeFileName, ResultStaysInsideTheFolder) {
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.create_folder("savefileskv"));
  std::string long_name;
  while (long_name.size() < 300) long_name += "я";
  for (std::string name : {std::string("../escape"), std::string(".."), std::string("/etc/x"), std::string("a/../../b"),
                           std::string("\\..\\up"), long_name}) {
    // The extension is added after cleaning, so it is not part of the length that safe_file_name
    // limits.
    auto path = h.data_dir() / "savefileskv" / (safe_file_name(name) + ".kvf");
    ASSERT_TRUE(files.write_atomic(path, "x")) << name;
    // canonical resolves dots and links, so this compares where the file really landed.
    EXPECT_EQ(fs::canonical(path).parent_path(), fs::canonical(h.data_dir() / "savefileskv")) << name;
  }
  EXPECT_EQ(names_in(h.data_dir()), (std::vector<std::string>{"savefileskv"}));
  // Six different inputs must give six files; two names cleaned to the same result would overwrite
  // each other.
  EXPECT_EQ(names_in(h.data_dir() / "savefileskv").size(), 6u);
}

TEST(Files, StaleTemporaryFilesAreRemovedAndLiveWritesKept) {
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.create_folder("saves"));
  const auto dir = h.data_dir() / "saves";
  // Linux pids stay at or below 2^22, so 4194305 is never running; pid 1 always is.
  const std::string dead = ".~a.kvf.4194305-0.tmp";
  // The dots inside the file name check that the pid is found despite them. Although this process
  // is running, a leftover with its own pid counts as stale.
  const std::string self = ".~b.b.kvf." + std::to_string(::getpid()) + "-3.tmp";
  const std::string live = ".~c.kvf.1-9.tmp";
  const std::string live_but_old = ".~d.kvf.1-2.tmp";
  const std::string no_pid = ".~e.tmp";
  for (const auto& n : {dead, self, live, live_but_old, no_pid}) put(dir / n, "part of a save");
  put(dir / "keep.kvf", "a save");
  // Starts like a temporary file but lacks the .tmp ending, so it must stay.
  put(dir / ".~looks.like.temp", "not ours");
  // A running pid protects a file only for a time, as the number may have been reused: at two
  // hours old this one is removed although pid 1 is alive.
  fs::last_write_time(dir / live_but_old, fs::file_time_type::clock::now() - std::chrono::hours(2));

  // The four are dead, self, live_but_old and no_pid.
  EXPECT_EQ(files.remove_stale_temp_files("saves"), 4u);
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{live, ".~looks.like.temp", "keep.kvf"}));
  EXPECT_EQ(files.remove_stale_temp_files("nowhere"), 0u);
}

TEST(Files, ReadsRefuseFilesOverTheirLimitWithoutAllocating) {
  Harness h;
  auto& files = h.engine().files();
  put(h.data_dir() / "f", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_TRUE(files.read_string("f", 100));
  auto over = files.read_bytes("f", 99);
  ASSERT_FALSE(over);
  EXPECT_NE(over.error.find("larger than 99 bytes"), std::string::npos) << over.error;
  fs::resize_file(h.data_dir() / "f", uint64_t{1} << 40);  // sparse: 1 TB that takes no disk
  // No limit is passed, so the default one must refuse the file before a buffer of its size is
  // requested.
  EXPECT_FALSE(files.read_string("f"));
}

TEST(Files, InjectedFaultsFailTheirCallAndLeaveTheTargetWhole) {
  Harness h;
  auto& files = h.engine().files();
  ASSERT_TRUE(files.write_atomic("save.kvf", "old"));
  for (auto call : {platform::FileCall::Create, platform::FileCall::Write, platform::FileCall::Sync,
                    platform::FileCall::Rename}) {
    // The hook is asked before a file operation with its kind; an errno value makes that one fail
    // and 0 lets it proceed. Each round fails a different step of the same write.
    files.set_fault_hook([call](platform::FileCall c, const fs::path&) { return c == call ? ENOSPC : 0; });
    auto status = files.write_atomic("save.kvf", "new");
    EXPECT_FALSE(status) << static_cast<int>(call);
    EXPECT_NE(status.error.find(std::strerror(ENOSPC)), std::string::npos) << status.error;
    // Removed before the checks, so they read the disk without interference.
    files.set_fault_hook(nullptr);
    EXPECT_EQ(*files.read_string("save.kvf"), "old");
    EXPECT_EQ(names_in(h.data_dir()), (std::vector<std::string>{"save.kvf"}));
  }
  // A failed read must give a failed result, not partial or empty content.
  files.set_fault_hook([](platform::FileCall c, const fs::path&) { return c == platform::FileCall::Read ? EIO : 0; });
  EXPECT_FALSE(files.read_string("save.kvf"));
}
