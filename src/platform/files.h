// The data folder and the file operations the game needs. Nothing here throws: every failure is
// a return value carrying a message for the log.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

struct IoStatus {
  bool ok = true;
  std::string error;
  static IoStatus failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

template <class T>
struct IoResult {
  std::optional<T> value;
  std::string error;
  static IoResult failure(std::string message) { return {std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
};

struct LocalDateTime {
  int year = 0, month = 0, day = 0;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};
LocalDateTime to_local(std::chrono::system_clock::time_point when);

// A file's time on the system clock and back (file_clock::to_sys and from_sys, which the web
// build's C++ library lacks).
std::chrono::system_clock::time_point system_time(std::filesystem::file_time_type t);
std::filesystem::file_time_type file_time(std::chrono::system_clock::time_point t);

struct FileEntry {
  std::filesystem::path path;  // full path
  std::string name;            // file name with extension
  std::chrono::system_clock::time_point last_write;
  LocalDateTime last_write_local;
};

// Where the data folder is: the engine option when set, else $KARVELL_DATA_DIR, else
// $XDG_DATA_HOME/karvell, else ~/.local/share/karvell. An explicit option wins over the
// environment so that a test's temporary folder is never swapped for the player's real one.
std::filesystem::path resolve_data_dir(const EngineOptions& options);

// The longest name safe_file_name returns, in bytes: room is left under the usual 255-byte limit
// for an extension and for write_atomic's temporary name.
inline constexpr size_t kMaxSafeNameBytes = 200;

// Makes a player-typed name usable as one file name inside a folder, deterministically:
// - every code point below U+0020, U+007F and U+0080..U+009F (controls, NUL), '/' and '\\', and
//   every byte that is not part of well-formed UTF-8 becomes '_';
// - every leading '.' becomes '_' (so "." and ".." and hidden names cannot arise);
// - the result is cut to kMaxSafeNameBytes without splitting a UTF-8 sequence;
// - an empty result becomes "_".
// Everything else (Cyrillic, spaces, ordinary punctuation, dots inside the name) is kept. Two
// names may map to the same file name ("a/b" and "a_b").
std::string safe_file_name(std::string_view name);

// Reads refuse files longer than this unless the caller names its own limit; nothing the game
// reads comes near it.
inline constexpr uint64_t kDefaultMaxReadBytes = 64u << 20;

// The system calls a file operation makes, for FaultHook.
enum class FileCall { Open, Read, Create, Write, Sync, Rename };

// Tests make chosen calls fail as the system would: asked before each call with its target, the
// hook returns an errno value to fail that call with, or 0 to let it run.
using FaultHook = std::function<int(FileCall call, const std::filesystem::path& path)>;

class Files : public Service {
 public:
  explicit Files(Engine& engine);

  // The data folder, created on first use. Relative paths given below are taken from it.
  const std::filesystem::path& data_dir();
  std::filesystem::path resolve(const std::filesystem::path& path);

  IoStatus create_folder(const std::filesystem::path& folder);
  bool folder_exists(const std::filesystem::path& folder);
  bool file_exists(const std::filesystem::path& file);
  // Regular files directly in `folder`, sorted by name. Leftover temporary files of an
  // interrupted write_atomic are not listed.
  IoResult<std::vector<FileEntry>> list_files(const std::filesystem::path& folder);
  // Deletes the temporary files that interrupted write_atomic calls left in `folder`: those of
  // processes no longer running, of this process (it writes one file at a time, so none of its
  // own is in progress now), and any older than an hour. A live process's write in progress is
  // left alone. Returns how many were removed.
  size_t remove_stale_temp_files(const std::filesystem::path& folder);
  IoResult<std::chrono::system_clock::time_point> last_write_time(const std::filesystem::path& file);

  IoResult<std::ifstream> open_read(const std::filesystem::path& file);
  // The whole file; a file longer than `max_bytes` is refused before anything is allocated.
  IoResult<std::vector<uint8_t>> read_bytes(const std::filesystem::path& file, uint64_t max_bytes = kDefaultMaxReadBytes);
  IoResult<std::string> read_string(const std::filesystem::path& file, uint64_t max_bytes = kDefaultMaxReadBytes);

  // Creates or replaces `file` with `data`: written to a temporary file in the same folder,
  // flushed to disk, then renamed over the target. A crash at any point leaves either the old
  // file or the new one, never a part of either.
  IoStatus write_atomic(const std::filesystem::path& file, std::string_view data);
  IoStatus write_atomic(const std::filesystem::path& file, const std::vector<uint8_t>& data);

  // Deleting a file that does not exist is a failure.
  IoStatus remove_file(const std::filesystem::path& file);

  void set_fault_hook(FaultHook hook) { fault_ = std::move(hook); }

 private:
  int fault(FileCall call, const std::filesystem::path& path) const { return fault_ ? fault_(call, path) : 0; }
  IoResult<std::string> read_all(const std::filesystem::path& path, uint64_t max_bytes);

  FaultHook fault_;
  std::filesystem::path dir_;
  bool dir_ready_ = false;
};

}  // namespace platform
