/*
 * Stores typed settings in memory and mirrors them to one file in the data directory. The first
 * access through a getter, a setter or problem() loads the file; after that reads come from
 * values_, and a change writes the whole map again. When the file cannot be read, or is damaged
 * and cannot be copied, memory_only_ blocks all writing for the rest of the run, while gets and
 * sets go on working in memory.
 */
#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/notices.h"

namespace platform {

Prefs& Engine::prefs() { return service<Prefs>(); }

Prefs::Prefs(Engine& engine) : engine_(engine) {}

void Prefs::ensure_loaded() {
  if (loaded_) return;
  // Set before loading, so a failed load is not tried again on the next access.
  loaded_ = true;
  load();
}

void Prefs::load() {
  Files& files = engine_.files();
  auto path = files.data_dir() / kFileName;
  files.remove_stale_temp_files(files.data_dir());
  std::error_code ec;
  // A missing file is the normal first run: no values and no notice. symlink_status does not
  // follow links, so a link whose target is gone counts as present and goes on to the read below.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return;
  auto text = files.read_string(path, kMaxFileBytes);
  if (!text) {
    // Whatever the file holds may be the player's settings: it stays as it is, and nothing this
    // run changes is written over it.
    memory_only_ = true;
    problem_ = text.error;
    engine_.service<Notices>().post(Notice::SettingsUnreadable);
    log::warn_once("prefs-read", "preferences file cannot be read (" + text.error +
                                     "); starting from defaults and keeping changes in memory only, the file is left untouched");
    return;
  }

  prefs_format::Parsed parsed = prefs_format::parse(*text);
  values_ = std::move(parsed.values);
  if (!parsed.damaged) return;

  // Whatever could not be read survives in the copy; the next change rewrites the file. Without
  // the copy the original stays where it is.
  auto copied = files.write_atomic(files.data_dir() / kBadCopyName, *text);
  // The copy is attempted before any setter can save, because setters load first. If it fails, the
  // readable values stay usable but the original must not be overwritten.
  if (!copied) {
    memory_only_ = true;
    problem_ = "damaged, and no copy could be kept: " + copied.error;
    engine_.service<Notices>().post(Notice::SettingsUnreadable);
  }
  log::warn_once("prefs-corrupt", "preferences file damaged; kept what was readable (" + std::to_string(values_.size()) +
                                      " values), the original is " +
                                      (copied ? "saved as " + std::string(kBadCopyName)
                                              : "left in place, changes stay in memory only (no copy: " + copied.error + ")"));
}

const std::string& Prefs::problem() {
  ensure_loaded();
  return problem_;
}

// False means the change is not on disk, though it stays in values_. After a failed write, the
// next change tries again with the whole map.
bool Prefs::save() {
  if (memory_only_) return false;
  const std::string text = prefs_format::write(values_);
  Files& files = engine_.files();
  auto written = files.write_atomic(files.data_dir() / kFileName, text);
  if (!written) {
    log::warn_once("prefs-write", "preferences not saved: " + written.error);
    engine_.service<Notices>().post(Notice::SettingsUnwritable);
  }
  return static_cast<bool>(written);
}

template <class T>
T Prefs::get(std::string_view key, T default_value) {
  ensure_loaded();
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  // The stored type must match exactly: a value set with SetInt gives GetFloat its default,
  // without conversion.
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return default_value;
}

bool Prefs::set(std::string_view key, Value value) {
  ensure_loaded();
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  return save();
}

int Prefs::GetInt(std::string_view key, int default_value) { return get<int>(key, default_value); }
float Prefs::GetFloat(std::string_view key, float default_value) { return get<float>(key, default_value); }
std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  return get<std::string>(key, std::string(default_value));
}

bool Prefs::SetInt(std::string_view key, int value) { return set(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return set(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
  ensure_loaded();
  return values_.find(key) != values_.end();
}

bool Prefs::DeleteKey(std::string_view key) {
  ensure_loaded();
  auto it = values_.find(key);
  // Removing an absent key counts as success and writes nothing, even when changes stay in memory
  // only.
  if (it == values_.end()) return true;
  values_.erase(it);
  return save();
}

bool Prefs::DeleteAll() {
  ensure_loaded();
  values_.clear();
  return save();
}

}  // namespace platform
