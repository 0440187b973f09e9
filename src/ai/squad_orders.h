// How the commander builds, names and moves squads: through the squad formation and the squad
// controller. Held in one place so the commander's decisions can be driven without them.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "world/item_records.h"

namespace karvell {

class Squade_Scripts;

struct CommanderSquadOrders {
  // MainScript.create_new_squade for a computer squad: spawn is a map position, move a ground one.
  std::function<Squade_Scripts*(const CreaterSqClass&, int group, platform::Vec3 spawn, platform::Vec3 move)> create;
  // Squade_Scripts.SquadeMoveStart to a ground position.
  std::function<void(Squade_Scripts&, platform::Vec3 ground)> move;
  // MainMethods_Scripts.get_squade_name.
  std::function<std::string()> name;
};

CommanderSquadOrders& commander_squad_orders();

}  // namespace karvell
