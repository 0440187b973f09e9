// Nothing reads these slots: the commander builds squads with MainScript::create_new_squade,
// names them with MainMethods_Scripts::get_squade_name and moves them with
// Squade_Scripts::SquadeMoveStart directly. Kept only until nobody fills them; do not add uses.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "world/item_records.h"

namespace karvell {

class Squade_Scripts;

struct CommanderSquadOrders {
  std::function<Squade_Scripts*(const CreaterSqClass&, int group, platform::Vec3 spawn, platform::Vec3 move)> create;
  std::function<void(Squade_Scripts&, platform::Vec3 ground)> move;
  std::function<std::string()> name;
};

CommanderSquadOrders& commander_squad_orders();

}  // namespace karvell
