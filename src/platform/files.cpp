/*
 * Locates the data folder and does file work in it, reporting failures as returned messages that
 * name the path and the reason. Paths enter the public methods relative or absolute and pass
 * through resolve, which tries to create the data folder when a relative one first comes in.
 * Whole-file reads share read_all. Writes go through a temporary file whose name carries the
 * writer's process id; list_files hides such names and remove_stale_temp_files reads the id back
 * to decide which are abandoned, so the three must agree on the name's form. Successful writes and
 * deletions end with changed_on_disk.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/format.h"
#include "platform/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/storage.h"
#endif

namespace fs = std::filesystem;

namespace platform {

Files& Engine::files() { return service<Files>(); }

namespace {

constexpr std::string_view kTempPrefix = ".~";
constexpr std::string_view kTempSuffix = ".tmp";

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string errno_text(int err) { return std::strerror(err); }

std::string describe(const fs::path& path, std::string_view what, const std::string& reason) {
  return std::string(what) + " '" + path.string() + "': " + reason;
}

bool is_temp_name(std::string_view name) { return name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix); }

// The writer's process id in a temporary name ".~<name>.<pid>-<n>.tmp"; 0 when it has none.
pid_t temp_writer(std::string_view name) {
  // The caller passes only names that is_temp_name accepted, so the suffix is there to cut.
  // ".~save.dat.1234-7.tmp" becomes ".~save.dat.1234-7", the last dot leaves "1234-7", and the
  // number before the dash is 1234.
  name.remove_suffix(kTempSuffix.size());
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  std::string_view tail = name.substr(dot + 1);
  long pid = 0;
  auto [end, err] = std::from_chars(tail.data(), tail.data() + tail.size(), pid);
  if (err != std::errc() || end == tail.data() || end == tail.data() + tail.size() || *end != '-' || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only checks that the process can be signalled. EPERM means it
// exists but belongs to another user, so it still counts as running.
bool process_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The web build keeps the data folder in memory and copies it to the browser's storage on
// request: every completed change asks for a copy, so that it survives a reload.
void changed_on_disk() {
#ifdef __EMSCRIPTEN__
  web::persist_data_folder();
#endif
}

bool write_fully(int fd, std::string_view data) {
  // write may take less than it is given: if 4096 of 10000 bytes go out, the next round offers the
  // remaining 5904. On failure errno is left as write set it, and write_atomic reads it for the
  // message.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

// libc++ (the web build's) has no file_clock::to_sys and from_sys yet; its file clock counts from
// the Unix epoch, as the system clock does.
std::chrono::system_clock::time_point system_time(fs::file_time_type t) {
#ifdef _LIBCPP_VERSION
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(t.time_since_epoch()));
#else
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(t));
#endif
}

fs::file_time_type file_time(std::chrono::system_clock::time_point t) {
#ifdef _LIBCPP_VERSION
  return fs::file_time_type(std::chrono::duration_cast<fs::file_time_type::duration>(t.time_since_epoch()));
#else
  return std::chrono::time_point_cast<fs::file_time_type::duration>(std::chrono::file_clock::from_sys(t));
#endif
}

LocalDateTime to_local(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 give 2026 and 12.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

fs::path resolve_data_dir(const EngineOptions& options) {
  if (!options.data_dir.empty()) return options.data_dir;
  if (auto dir = env("KARVELL_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are to be ignored, as the base-directory rules say.
  if (auto xdg = env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "karvell";
  std::string home = env("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) {
    log::warn_once("files-no-home", "no home folder; keeping data in ./karvell-data");
    return fs::path("karvell-data");
  }
  return fs::path(home) / ".local" / "share" / "karvell";
}

std::string safe_file_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  // Stays true while only dots have been seen, so "..a.b" becomes "__a.b": the two dots at the
  // front are replaced and the one after 'a' is kept.
  bool leading = true;
  for (size_t i = 0; i < name.size();) {
    size_t n = utf8_sequence_length(name.substr(i));
    if (n == 0) {
      out += '_';
      i += 1;
      leading = false;
      continue;
    }
    std::string_view cp = name.substr(i, n);
    i += n;
    unsigned char c0 = static_cast<unsigned char>(cp[0]);
    bool control = (n == 1 && (c0 < 0x20 || c0 == 0x7F)) ||
                   (n == 2 && c0 == 0xC2 && static_cast<unsigned char>(cp[1]) < 0xA0);  // U+0080..U+009F
    if (control || cp == "/" || cp == "\\" || (leading && cp == ".")) {
      out += '_';
    } else {
      out += cp;
    }
    if (cp != ".") leading = false;
  }
  // Cutting comes after the replacements because they change the length. An 'a' followed by 100
  // two-byte letters is 201 bytes and is cut to 199, as the last letter would end past 200.
  out = std::string(utf8_truncate_bytes(out, kMaxSafeNameBytes));
  if (out.empty()) out = "_";
  return out;
}

Files::Files(Engine& engine) : dir_(resolve_data_dir(engine.options())) {}

const fs::path& Files::data_dir() {
  // The flag is set only once the folder is seen to exist, so a failed attempt is repeated on the
  // next call. The path is returned even then, and the operation that uses it reports its own
  // failure.
  if (!dir_ready_) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_, ec))
      log::warn_once("files-data-dir", describe(dir_, "cannot create the data folder", ec ? ec.message() : "not a folder"));
    else
      dir_ready_ = true;
  }
  return dir_;
}

// An absolute path leaves the data folder untouched; a relative one makes even a plain existence
// check try to create it.
fs::path Files::resolve(const fs::path& path) { return path.is_absolute() ? path : data_dir() / path; }

IoStatus Files::create_folder(const fs::path& folder) {
  auto target = resolve(folder);
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return IoStatus::failure(describe(target, "cannot create folder", ec.message()));
  if (!fs::is_directory(target, ec)) return IoStatus::failure(describe(target, "cannot create folder", "a file is in the way"));
  return {};
}

bool Files::folder_exists(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(resolve(folder), ec);
}

bool Files::file_exists(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(resolve(file), ec);
}

IoResult<std::vector<FileEntry>> Files::list_files(const fs::path& folder) {
  auto target = resolve(folder);
  std::error_code ec;
  fs::directory_iterator it(target, ec);
  if (ec) return IoResult<std::vector<FileEntry>>::failure(describe(target, "cannot list", ec.message()));
  std::vector<FileEntry> entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return IoResult<std::vector<FileEntry>>::failure(describe(target, "cannot list", ec.message()));
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec)) continue;
    std::string name = it->path().filename().string();
    if (is_temp_name(name)) continue;
    auto written = it->last_write_time(entry_ec);
    if (entry_ec) continue;  // gone between listing and looking
    auto when = system_time(written);
    entries.push_back(FileEntry{it->path(), std::move(name), when, to_local(when)});
  }
  // An increment that fails turns the iterator into the end one, so the error has to be looked at
  // after the loop; otherwise a partial listing would pass for a full one.
  if (ec) return IoResult<std::vector<FileEntry>>::failure(describe(target, "cannot list", ec.message()));
  std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
  return {std::move(entries), {}};
}

size_t Files::remove_stale_temp_files(const fs::path& folder) {
  auto target = resolve(folder);
  const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const pid_t self = ::getpid();
  std::vector<fs::path> stale;
  std::error_code ec;
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code entry_ec;
    if (!is_temp_name(name) || !it->is_regular_file(entry_ec)) continue;
    const pid_t writer = temp_writer(name);
    auto written = it->last_write_time(entry_ec);
    const bool old = !entry_ec && written < hour_ago;
    // The age test covers a process id that the system has since given to another program: the
    // writer looks alive, yet a file two hours old is still removed. A name without a readable id
    // goes at once, whatever its age.
    if (writer == 0 || writer == self || !process_running(writer) || old) stale.push_back(it->path());
  }
  size_t removed = 0;
  for (const auto& p : stale) removed += ::unlink(p.c_str()) == 0;
  if (removed > 0) log::info("removed " + std::to_string(removed) + " unfinished temporary file(s) in " + target.string());
  return removed;
}

IoResult<std::chrono::system_clock::time_point> Files::last_write_time(const fs::path& file) {
  auto target = resolve(file);
  std::error_code ec;
  auto written = fs::last_write_time(target, ec);
  if (ec) return IoResult<std::chrono::system_clock::time_point>::failure(describe(target, "cannot stat", ec.message()));
  return {system_time(written), {}};
}

IoResult<std::ifstream> Files::open_read(const fs::path& file) {
  auto target = resolve(file);
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return IoResult<std::ifstream>::failure(describe(target, "cannot open", "no such file"));
  std::ifstream in(target, std::ios::binary);
  if (!in.is_open()) return IoResult<std::ifstream>::failure(describe(target, "cannot open", errno_text(errno)));
  return {std::move(in), {}};
}

// Expects a path that has already been resolved; read_bytes and read_string see to that. The size
// limit is checked twice: against the size at opening and again as each block arrives.
IoResult<std::string> Files::read_all(const fs::path& path, uint64_t max_bytes) {
  using Result = IoResult<std::string>;
  auto too_large = [&] { return Result::failure(describe(path, "cannot read", "larger than " + std::to_string(max_bytes) + " bytes")); };
  if (int err = fault(FileCall::Open, path)) return Result::failure(describe(path, "cannot open", errno_text(err)));
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result::failure(describe(path, "cannot open", errno_text(errno)));
  struct stat st {};
  // Asking the open descriptor instead of the path makes sure that the file examined is the one
  // being read, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    ::close(fd);
    return Result::failure(describe(path, "cannot read", S_ISDIR(st.st_mode) ? "is a folder" : errno_text(err)));
  }
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    return too_large();
  }
  std::string data;
  try {
    // Space for the expected size is taken once, so appending the blocks need not move the text. A
    // reported size of 0 does not end the work: reading goes on until read returns 0.
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
      int err = fault(FileCall::Read, path);
      ssize_t n = err ? -1 : ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (!err) err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        return Result::failure(describe(path, "cannot read", errno_text(err)));
      }
      // The size seen at the start is no promise: the file may grow while it is read.
      if (data.size() + static_cast<size_t>(n) > max_bytes) {
        ::close(fd);
        return too_large();
      }
      data.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return Result::failure(describe(path, "cannot read", "out of memory"));
  }
  ::close(fd);
  return {std::move(data), {}};
}

IoResult<std::vector<uint8_t>> Files::read_bytes(const fs::path& file, uint64_t max_bytes) {
  auto text = read_all(resolve(file), max_bytes);
  if (!text) return IoResult<std::vector<uint8_t>>::failure(std::move(text.error));
  try {
    return {std::vector<uint8_t>(text->begin(), text->end()), {}};
  } catch (const std::bad_alloc&) {
    return IoResult<std::vector<uint8_t>>::failure(describe(file, "cannot read", "out of memory"));
  }
}

IoResult<std::string> Files::read_string(const fs::path& file, uint64_t max_bytes) { return read_all(resolve(file), max_bytes); }

IoStatus Files::write_atomic(const fs::path& file, const std::vector<uint8_t>& data) {
  return write_atomic(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

IoStatus Files::write_atomic(const fs::path& file, std::string_view data) {
  static std::atomic<uint64_t> counter{0};
  auto target = resolve(file);
  std::string name = target.filename().string();
  if (name.empty() || name == "." || name == "..") return IoStatus::failure(describe(target, "cannot write", "not a file name"));
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  // The temporary name stays under the 255-byte name limit however long the target's name is.
  std::string stem = std::string(kTempPrefix) + std::string(utf8_truncate_bytes(name, 200));
  fs::path temp;
  int fd = -1;
  int open_err = 0;
  // Only a name that is already taken gets another try, with the next counter value; any other
  // error ends the loop at once. After 16 taken names the call fails with EEXIST.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / (stem + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + std::string(kTempSuffix));
    if (int err = fault(FileCall::Create, target)) {
      fd = -1;
      errno = err;
    } else {
      // O_EXCL makes the open fail when the name exists, so another writer's file is not truncated
      // or shared.
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    open_err = errno;
    if (fd < 0 && open_err != EEXIST) break;
  }
  if (fd < 0) return IoStatus::failure(describe(target, "cannot write", errno_text(open_err)));

  // The error number arrives as an argument, read before close and unlink can overwrite errno. The
  // temporary file is removed on failure, and the target has not been touched by then.
  auto fail = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return IoStatus::failure(describe(target, "cannot write", errno_text(err)));
  };
  if (int err = fault(FileCall::Write, target)) return fail(err);
  if (!write_fully(fd, data)) return fail(errno);
  if (int err = fault(FileCall::Sync, target)) return fail(err);
  // The data must be on disk before the rename; otherwise a power loss could leave the target's
  // name pointing at a file whose contents never arrived.
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  // Cleared before the result is checked, so fail does not close the same number again; by then
  // another thread could own it.
  fd = -1;
  if (closed != 0) return fail(errno);
  if (int err = fault(FileCall::Rename, target)) return fail(err);
  // Both names are in one folder and so on one file system, where rename swaps the old file for
  // the new in a single step.
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);

  // Makes the rename itself survive a power loss; the new file is in place either way.
  int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  changed_on_disk();
  return {};
}

IoStatus Files::remove_file(const fs::path& file) {
  auto target = resolve(file);
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return IoStatus::failure(describe(target, "cannot delete", "no such file"));
  // remove returns false without an error when the file disappeared after the check above, and
  // that too is reported as a failure.
  if (!fs::remove(target, ec) || ec) return IoStatus::failure(describe(target, "cannot delete", ec ? ec.message() : "no such file"));
  changed_on_disk();
  return {};
}

}  // namespace platform
