// The player's training queue: paid-for squad compositions wait in its slots and are turned into
// squads at the player's base, one after another, after their training time (game time).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "sim/seams.h"
#include "world/item_records.h"
#include "world/items.h"

namespace karvell {

class Squade_Scripts;

inline constexpr int kQueueSlots = 5;

class Creater_Scripts : public TrainingQueue {
 public:
  std::vector<CreaterSqClass> array_Squades = std::vector<CreaterSqClass>(kQueueSlots, free_slot());
  AssetKey NullSquadeIcon = "ui/slot_empty";
  std::vector<platform::Ref<platform::Image>> Icon_Squades;
  platform::Ref<platform::Slider> sl_Progress;
  platform::Ref<platform::Text> t_name_now_squade;
  platform::Ref<platform::Text> t_timeremaining;
  bool Create = false;
  int IndexNow = kNone;
  float times = 0;
  float timeToCreate = 0;
  platform::Ref<platform::GameObject> rct_slider_selecter;
  platform::Vec3 position_spawn;  // map
  platform::Vec3 position_move;   // ground

  // A free slot (NameSq ""); a slot restored from an empty record slot is free as well.
  static CreaterSqClass free_slot();
  static bool is_queued(const CreaterSqClass& slot);

  void PrssCancel(int IdCreat);
  void CancelledAll() override;
  void FindNewNow();
  void refresh();
  void clear();
  void Update() override;

  // The last squad the queue built, if it still exists.
  platform::Ref<Squade_Scripts> last_spawned;

  // The training queue of the open sector, or nullptr.
  static Creater_Scripts* of(platform::Scene& scene);
};

// A player's composition of ranks (999 for an empty place) as the roster puts it together: a
// fresh call-sign, the ranks' summed training time and price, the number of places taken.
CreaterSqClass player_composition(const std::array<int, 4>& ranks);

// The roster's queueing step (until the PDA brings the roster): refuses with the event text of
// the reason (no base, population limit, money, no free slot), else counts the population,
// charges the price, puts the composition into the first free slot and starts the queue.
// Returns "" on success.
std::string queue_squad_for_training(Creater_Scripts& queue, const CreaterSqClass& composition);

// The runner's --train: `ranks` is a comma-separated list of one to four rank ids (0..3) of the
// player's group, queued into the open sector's training queue as the roster would queue it.
// Returns "" on success, else why not.
std::string queue_ranks_for_training(platform::Scene& scene, std::string_view ranks);

// The queue's widgets (slot icons, progress slider, captions) under `parent`, with the queue
// itself on `owner`; the in-game interface shows them on its training page.
Creater_Scripts* make_training_queue(platform::GameObject& owner, platform::GameObject& parent);

}  // namespace karvell
