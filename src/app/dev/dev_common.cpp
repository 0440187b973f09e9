/*
 * Finds the squad that development starts act on, walking the squad container's children in order
 * and returning the first that passes every test.
 */
#include "app/dev/dev_common.h"

#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

Squade_Scripts* first_player_squad(const Loader& loader) {
  if (!loader.m_squade_cnt) return nullptr;
  for (platform::GameObject* child : loader.m_squade_cnt->children())
    if (auto* squad = child->GetComponent<Squade_Scripts>();
        squad && !child->destroyed() && squad->GroupId == loader.IdGroup && squad->warrior_count() > 0)
      return squad;
  return nullptr;
}

}  // namespace karvell
