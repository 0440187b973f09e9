// A trader npc on the sector map: its stock and the group it trades for. On a scene object tagged
// "trader", listed in its local's Npc_on_local.
#pragma once

#include <string_view>
#include <vector>

#include "platform/object.h"
#include "world/item_records.h"

namespace karvell {

inline constexpr std::string_view kTagTrader = "trader";

class Trader_Scripts : public platform::Component {
 public:
  // The stock: unlimited and unchanging (buying takes nothing out, selling puts nothing in).
  std::vector<InventItem_Class> ArrayItems;
  int Id_Npc = 0;       // index into Items.array_all_npc (name and icon)
  int dGp_npc = kNone;  // the trader's group, 999 for none

  // A trader of a group hostile to the player is absent for the rest of the sector visit.
  void Start() override;
};

}  // namespace karvell
