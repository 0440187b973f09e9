// What a loaded save record may hold: every field is brought into the range the rules can
// produce, or the record is refused as damaged. The byte reader (save_format) reads exactly what
// the file says; this is the step after it, so a file with a correct checksum but edited or
// damaged values cannot reach the rules with numbers they would overflow on or ids they would
// index out of bounds with. The field-by-field choices are listed in README.md.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "persistence/save_record.h"
#include "platform/engine.h"

namespace karvell {

struct GameContent;

// The counts and values that depend on the content. The defaults, used when no content is at
// hand, are wide enough for any content and still keep the rules' arithmetic in range.
struct SaveLimits {
  static constexpr int kPerkCount = 8;  // in save-record order: capturing ... mutant hunting
  static constexpr int kAnyCount = 1000;

  int weapons = kAnyCount, armours = kAnyCount, equips = kAnyCount, artifacts = kAnyCount;
  int npcs = kAnyCount;
  int merc_levels = 3;
  // The bonus of each level of each perk, level 0 first. Empty: any value in 0..100.
  std::array<std::vector<int>, kPerkCount> perk_bonuses{};
  // Locals of each sector (the indices a keeper squad may hold) and the artifacts each anomaly
  // starts with; with no content every sector may have kAnyCount locals and 10 artifacts each.
  std::array<int, kSectorCount> locals{};
  std::array<std::array<int, kAnomaliesPerSector>, kSectorCount> max_art{};

  SaveLimits();
};

SaveLimits save_limits_from(const GameContent& content);

// Where the save store takes its limits from: the game points it at its content; until then the
// defaults apply.
class SaveLimitsSource : public platform::Service {
 public:
  explicit SaveLimitsSource(platform::Engine&) {}
  std::function<SaveLimits()> provide;
  SaveLimits limits() const { return provide ? provide() : SaveLimits{}; }
};

struct SaveCheck {
  std::string refused;   // empty: the record may be used
  int repaired = 0;      // fields brought into range
  std::string first;     // the first of them, for the log
  bool ok() const { return refused.empty(); }
};

// Checks and repairs `record` in place; when it is refused, the record is left half repaired and
// must not be used.
SaveCheck bring_into_range(saveclass& record, const SaveLimits& limits);

}  // namespace karvell
