// Corpses of fallen warriors and mutants: what they carry, how long they lie, and the helpers the
// interaction panel uses to find and loot them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "world/item_records.h"

namespace karvell {

class MainScript;

inline constexpr std::string_view kTagCorpse = "corpse";
inline constexpr std::string_view kCorpseWarriorName = "death_zelker";
inline constexpr std::string_view kCorpseMutantName = "death_mutant";
// Scene seconds a corpse lies before the minute tick may remove it.
inline constexpr double kCorpseLifetime = 60.0;
inline constexpr float kCorpseMarkerSize = 22;  // map canvas units

class DeathWarrior_Scripts : public platform::Component {
 public:
  std::vector<InventItem_Class> ArrayInvent;  // in rolled order; an item may stand twice
  double create_time = 0;                     // scene time (game seconds) at creation

  // Scene seconds until the next minute tick may remove it (negative once overdue).
  double time_left() const;
};

// MainScript.delete_corpse: removes every corpse of the container older than its lifetime.
void delete_expired_corpses(MainScript& msc);

// Corpses (active objects tagged "corpse") whose map position lies within `ground_distance`
// ground units of map position `at`, in scene order.
std::vector<platform::GameObject*> corpses_near(platform::Scene& scene, platform::Vec2 at, float ground_distance);

// The corpse template (Loader.corpse_template): a marker on the map with an empty corpse record.
void register_corpse_template();

}  // namespace karvell
