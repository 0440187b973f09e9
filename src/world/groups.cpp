/*
 * Forwards to the group's commander component; without one, nothing happens.
 */
#include "world/groups.h"

namespace karvell {

void Groups_Scripts::call_new_squades() {
  if (auto* commander = gameObject().GetComponent<GroupCommander>()) commander->check_squades();
}

}  // namespace karvell
