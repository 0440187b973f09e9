// The ranks of a computer squad. They follow the player's level, not the computer group's, so
// rivals grow with the player wherever they stand themselves.
#include "ai/bot_squade_ids.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

std::array<int, 4> get_bot_squade_ids(Loader& loader) {
  platform::Random& rnd = loader.engine().random();
  const Groups_Scripts* player = loader.MGC ? loader.MGC->GetComponent<Groups_Scripts>() : nullptr;
  const int level = player ? player->LevelGroup : 0;

  if (level >= 35) return {3, 3, 3, 3};
  if (level >= 20) return {2, 3, 3, 3};
  if (level >= 15) return {2, 2, 3, rnd.Range(2, 3)};
  if (level >= 8) {
    const int a = rnd.Range(1, 2);
    return {2, 1, a, rnd.Range(1, 2)};
  }
  if (level >= 5) {
    const int a = rnd.Range(0, 1);
    return {2, 2, a, rnd.Range(0, 1)};
  }
  if (level >= 3) return {rnd.Range(0, 1), 1, 1, 1};

  std::array<int, 4> ids{0, 0, 0, 0};
  // Only the middle difficulty thins out the first squads of a new player.
  if (loader.skill == 1 && rnd.value() < 0.4f) {
    ids[3] = kNone;
    if (rnd.value() < 0.2f) ids[2] = kNone;
  }
  return ids;
}

}  // namespace karvell
