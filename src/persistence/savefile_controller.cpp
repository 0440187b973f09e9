/*
 * Keeps the run's one save record and moves it between the live world, memory and the save folder.
 * Saving runs the snapshot callback into savedata, encodes the record and replaces the file;
 * loading lists the folder by age, reads and decodes one file, brings its values into range and
 * only then fills savedata. Files are addressed by their index in a listing made afresh on each
 * call, so an index holds only while the folder stays unchanged. A file operation or decode that
 * fails leaves its reason in last_error_, and a later success does not clear it.
 */
#include "persistence/savefile_controller.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "persistence/pref_keys.h"
#include "persistence/save_checks.h"
#include "persistence/save_format.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace fs = std::filesystem;

namespace karvell {

void SavefileController_scr::Awake() {
  // The test against this makes a repeated Awake of the first controller harmless; without it the
  // controller would destroy itself.
  if (Instance && Instance.get() != this) {
    // A second controller removes itself; its object goes too unless the first one lives on it.
    if (&Instance->gameObject() == &gameObject()) scene().DestroyComponent(this);
    else scene().Destroy(&gameObject());
    return;
  }
  // A later duplicate has already returned, so it can never replace the savedata and snapshot
  // binding that the run is using.
  Instance = this;
  scene().KeepAcrossLoads(&gameObject());
}

void SavefileController_scr::set_snapshot(platform::Component* owner, std::function<bool()> snapshot) {
  snapshot_ = std::move(snapshot);
  snapshot_owner_ = owner;
  // An empty reference alone cannot tell a callback that never had an owner from one whose owner
  // is gone. This flag keeps them apart: an unbound callback stays until it is replaced or
  // cleared.
  snapshot_bound_ = owner != nullptr;
}

void SavefileController_scr::clear_snapshot() {
  snapshot_ = nullptr;
  snapshot_owner_.reset();
  snapshot_bound_ = false;
}

bool SavefileController_scr::has_snapshot() const {
  // With a callback set, unbound gives true, bound with a living owner gives true, and bound with
  // a vanished owner gives false.
  return snapshot_ && (!snapshot_bound_ || snapshot_owner_);
}

bool SavefileController_scr::take_snapshot() {
  // A stale callback is dropped before the call, since it may reach into the owner that no longer
  // exists. After the drop the answer is true, as when none was ever set.
  if (snapshot_ && !has_snapshot()) clear_snapshot();
  return !snapshot_ || snapshot_();
}

fs::path SavefileController_scr::save_folder() { return engine().files().resolve(fs::path(folderName)); }

std::string SavefileController_scr::path_for_name(std::string_view name) {
  // Names that safe_file_name turns into the same text share one file, so the later save replaces
  // the earlier one.
  return (save_folder() / (platform::safe_file_name(name) + std::string(fileExtension))).string();
}

platform::IoStatus SavefileController_scr::savegame(std::string_view name) {
  // The work sits in write_save so that each of its failure returns passes this one place and
  // posts the notice. Calling dataSerialize directly posts none.
  platform::IoStatus status = write_save(name);
  // The previous save under the name is whole (a save replaces its file in one step); the
  // player is told the new one is not there.
  if (!status) engine().service<platform::Notices>().post(platform::Notice::SaveFailed);
  return status;
}

platform::IoStatus SavefileController_scr::write_save(std::string_view name) {
  if (snapshot_ && !has_snapshot()) clear_snapshot();
  // A refusal ends the save before the folder or any file is touched.
  if (snapshot_ && !snapshot_()) {
    last_error_ = "the world snapshot refused the save";
    return platform::IoStatus::failure(last_error_);
  }
  // The snapshot has already run here, so a failure from this point leaves savedata updated in
  // memory while the file keeps its older content.
  if (auto made = engine().files().create_folder(save_folder()); !made) {
    last_error_ = made.error;
    return made;
  }
  return dataSerialize(savedata, path_for_name(name));
}

platform::IoStatus SavefileController_scr::dataSerialize(const saveclass& data, const std::string& path) {
  // A whole new file replaces the old one in one step, so a failed or interrupted save leaves the
  // previous save intact instead of a torn mixture of both.
  auto status = engine().files().write_atomic(fs::path(path), save_format::encode(data));
  if (!status) last_error_ = status.error;
  return status;
}

// Works on a record of its own and never touches savedata, which lets loads and previews share it.
platform::IoResult<saveclass> SavefileController_scr::dataDeserialize(const std::string& path) {
  using Result = platform::IoResult<saveclass>;
  auto fail = [this](std::string why) {
    // The text is copied to last_error_ first because the next line moves it away.
    last_error_ = why;
    return Result::failure(std::move(why));
  };
  try {
    // The size limit is 64 << 20, or 67,108,864 bytes.
    auto bytes = engine().files().read_bytes(fs::path(path), save_format::kMaxFileBytes);
    if (!bytes) return fail(bytes.error);
    auto record = save_format::decode(*bytes);
    if (!record) return fail("'" + path + "': " + record.error);
    // A matching checksum shows only that the bytes are the ones written, not that the values are
    // usable. This pass either refuses the record or repairs it in place; a repaired record still
    // counts as a successful load and is only logged.
    const SaveCheck check = bring_into_range(*record, engine().service<SaveLimitsSource>().limits());
    if (!check.ok()) return fail("'" + path + "': damaged save file: " + check.refused);
    if (check.repaired > 0)
      platform::log::warn("'" + path + "': " + std::to_string(check.repaired) +
                          " value(s) outside what the game can produce were brought into range (first: " + check.first + ")");
    return record;
  } catch (const std::exception& e) {
    // Only running out of memory gets here; a load that cannot finish is still just a failed load.
    return fail("'" + path + "': " + e.what());
  }
}

std::vector<std::string> SavefileController_scr::GetAllSavefilesPaths() {
  auto& files = engine().files();
  // Creating the folder first makes a first run give an empty list instead of a listing error.
  // Callers see the same empty list when the folder cannot be made or read.
  if (auto made = files.create_folder(save_folder()); !made) {
    last_error_ = made.error;
    return {};
  }
  // Saves cut short by a crash or a kill leave their temporary files here; nothing else removes them.
  files.remove_stale_temp_files(save_folder());
  // Listed after the cleanup, so a removed temporary file cannot take up an index.
  auto listed = files.list_files(save_folder());
  if (!listed) {
    last_error_ = listed.error;
    return {};
  }
  auto& entries = *listed;
  // The listing comes sorted by name, so equal times keep a stable, repeatable order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const platform::FileEntry& a, const platform::FileEntry& b) { return a.last_write < b.last_write; });
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  for (const auto& e : entries) paths.push_back(e.path.string());
  return paths;
}

bool SavefileController_scr::load_into_savedata(const std::vector<std::string>& paths, int index) {
  // The reset comes before any check, so a bad index or an unreadable file leaves a default
  // record, not the previous campaign. Only the unreadable file posts a notice.
  savedata = saveclass{};
  if (index < 0 || index >= static_cast<int>(paths.size())) {
    last_error_ = "no save file " + std::to_string(index);
    return false;
  }
  auto record = dataDeserialize(paths[static_cast<size_t>(index)]);
  if (!record) {
    engine().service<platform::Notices>().post(platform::Notice::LoadFailed);
    return false;
  }
  savedata = std::move(*record);
  return true;
}

// The index is resolved against a new listing. With A, B, C at 0, 1, 2, saving A again makes it
// the newest, and the order becomes B, C, A; a caller holding the older list would then load a
// different file.
bool SavefileController_scr::loadgame(int id_savefile) { return load_into_savedata(GetAllSavefilesPaths(), id_savefile); }

platform::IoResult<saveclass> SavefileController_scr::load_preview(int id_savefile) {
  auto paths = GetAllSavefilesPaths();
  if (id_savefile < 0 || id_savefile >= static_cast<int>(paths.size())) {
    last_error_ = "no save file " + std::to_string(id_savefile);
    return platform::IoResult<saveclass>::failure(last_error_);
  }
  // Same checks as a real load, but a failure posts no notice.
  return dataDeserialize(paths[static_cast<size_t>(id_savefile)]);
}

bool SavefileController_scr::try_load_last_savefile() {
  auto paths = GetAllSavefilesPaths();
  // Must come before load_into_savedata, which would reset savedata even with nothing to load.
  if (paths.empty()) return false;
  // The newest file is last: with three files this is index 2.
  return load_into_savedata(paths, static_cast<int>(paths.size()) - 1);
}

bool SavefileController_scr::deletesavefile(int id_path) {
  auto paths = GetAllSavefilesPaths();
  if (id_path < 0 || id_path >= static_cast<int>(paths.size())) return false;
  // Later files move down by one: after deleting index 0 of three, the former 1 and 2 become 0 and
  // 1, so callers need a new listing before using another index.
  auto removed = engine().files().remove_file(fs::path(paths[static_cast<size_t>(id_path)]));
  if (!removed) last_error_ = removed.error;
  return static_cast<bool>(removed);
}

std::string SavefileController_scr::GetFileDataTime(const std::string& path) {
  auto when = engine().files().last_write_time(fs::path(path));
  if (!when) {
    last_error_ = when.error;
    return {};
  }
  return platform::date_time(*when, pref::lang_code(engine().prefs()), platform::TimeLength::Long);
}

std::string SavefileController_scr::GetNameFileFromPath(const std::string& path) {
  // Only the last extension is cut, so "a.b.kvf" is shown as "a.b".
  return fs::path(path).stem().string();
}

SavefileController_scr& ensure_savefile_controller(platform::Scene& scene) {
  // An existing controller is returned even when it was created in a scene other than the one
  // passed in.
  if (SavefileController_scr::Instance) return *SavefileController_scr::Instance;
  auto* object = scene.Create("SavefileController");
  return *object->AddComponent<SavefileController_scr>();
}

}  // namespace karvell
