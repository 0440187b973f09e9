/*
 * Switches the trader's object off at Start if GetRelSq returns 2 for its group.
 */
#include "items/trader.h"

#include "sim/main_script.h"
#include "world/loader.h"

namespace karvell {

void Trader_Scripts::Start() {
  MainScript* msc = Loader::msc.get();
  if (dGp_npc != kNone && msc && msc->GetRelSq(dGp_npc) == 2) gameObject().SetActive(false);
}

}  // namespace karvell
