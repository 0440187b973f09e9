// The save-file store: owner of the current save record for the whole run, and of the files in
// the save folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/save_record.h"
#include "platform/files.h"
#include "platform/object.h"

namespace karvell {

class Squade_Scripts;

class SavefileController_scr : public platform::Component {
 public:
  // The one controller of the run: the first one created, kept across scene loads. Reads empty
  // when there is none.
  inline static platform::Ref<SavefileController_scr> Instance;

  static constexpr std::string_view folderName = "savefileskv";
  static constexpr std::string_view fileExtension = ".kvf";

  saveclass savedata;
  // Squads on a journey: set aside (inactive, kept across the scene load) by the travel panel,
  // placed by the next sector's start-up. Not part of the record.
  std::vector<platform::Ref<Squade_Scripts>> arraw_squade_fromway;

  void Awake() override;

  // The live world's snapshot into savedata (the world snapshot's SaveAllData), run first by
  // savegame; false refuses the save. Bound to `owner` (may be null): once the owner is gone the
  // snapshot is dropped and savegame writes savedata as it is.
  void set_snapshot(platform::Component* owner, std::function<bool()> snapshot);
  void clear_snapshot();
  bool has_snapshot() const;
  // The snapshot alone, without writing a file (a journey carries the record to the next sector);
  // true when there is none, else its answer.
  bool take_snapshot();

  // Snapshot, then write savedata to the save named `name` (made safe as a file name). A failure
  // is posted as a notice for the player, as is a load that cannot read its file.
  platform::IoStatus savegame(std::string_view name);
  platform::IoStatus dataSerialize(const saveclass& data, const std::string& path);
  platform::IoResult<saveclass> dataDeserialize(const std::string& path);

  // Full paths of every file in the save folder, oldest first; index i is save file i below.
  std::vector<std::string> GetAllSavefilesPaths();
  // savedata becomes a default record, then the record of file `id_savefile` when that reads.
  bool loadgame(int id_savefile);
  // The record of file `id_savefile`; savedata is not touched.
  platform::IoResult<saveclass> load_preview(int id_savefile);
  // With no file: false and nothing changes. Otherwise as loadgame with the newest file.
  bool try_load_last_savefile();
  bool deletesavefile(int id_path);

  // Last-write time in local time, short date and long time of the current language.
  std::string GetFileDataTime(const std::string& path);
  // The save's name as shown in lists: the file name without folder and extension.
  static std::string GetNameFileFromPath(const std::string& path);

  // The full path savegame writes for `name`.
  std::string path_for_name(std::string_view name);
  // Why the last failed operation failed, for the log.
  const std::string& last_error() const { return last_error_; }

 private:
  platform::IoStatus write_save(std::string_view name);
  std::filesystem::path save_folder();
  bool load_into_savedata(const std::vector<std::string>& paths, int index);

  std::function<bool()> snapshot_;
  platform::Ref<platform::Component> snapshot_owner_;
  bool snapshot_bound_ = false;
  std::string last_error_;
};

// The run's controller, created on a kept root object when there is none yet.
SavefileController_scr& ensure_savefile_controller(platform::Scene& scene);

}  // namespace karvell
