// What the player must be told about the machine the game runs on, or about a save that failed
// them: the service that meets the problem posts it, the game shows it on screen in the
// player's language (the log alone is not enough for a player).
#pragma once

#include <set>
#include <vector>

#include "platform/engine.h"

namespace platform {

enum class Notice {
  NoSound,             // no audio device: the game goes on silently
  SettingsUnreadable,  // the preference file could not be read: changes stay in memory
  SettingsUnwritable,  // a change of a setting could not be written
  SaveFailed,          // a save was not written; the previous one is untouched
  LoadFailed,          // a save could not be read
};

class Notices : public Service {
 public:
  explicit Notices(Engine&) {}
  // Problems of the machine are told once a run; every failed save or load is told.
  void post(Notice notice);
  // The notices posted since the last call, oldest first.
  std::vector<Notice> take();
  bool empty() const { return pending_.empty(); }
  // Whether a problem of the machine was posted this run.
  bool told(Notice notice) const { return told_.count(notice) > 0; }

 private:
  std::vector<Notice> pending_;
  std::set<Notice> told_;
};

}  // namespace platform
