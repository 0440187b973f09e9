/*
 * Finds the interface, the survival panel and the hazards through the loader or the main
 * controller on every call; nothing is cached, so callers must test for nullptr each time.
 */
#include "units/seams.h"

#include "platform/log.h"
#include "sim/main_script.h"
#include "world/loader.h"

namespace karvell {

GameInterface* game_interface() {
  Loader* loader = Loader::lngc.get();
  return loader && loader->GameUI ? loader->GameUI->GetComponent<GameInterface>() : nullptr;
}

SquadWatcher* squad_watcher() {
  Loader* loader = Loader::lngc.get();
  return loader && loader->SurvivePanel ? loader->SurvivePanel->GetComponent<SquadWatcher>() : nullptr;
}

SquadHazards* squad_hazards() {
  MainScript* msc = Loader::msc.get();
  SquadHazards* hazards = msc ? msc->gameObject().GetComponent<SquadHazards>() : nullptr;
  // Without a main controller the result is nullptr with no warning.
  if (!hazards && msc)
    platform::log::warn_once("units.missing.hazards", "squad hazards: the radiation and artifact effects are not part of this build");
  return hazards;
}

}  // namespace karvell
