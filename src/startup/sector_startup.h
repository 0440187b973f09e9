// The sector start-up: when a sector scene opens it binds the map's containers, locals and
// anomalies into the loader's record, creates the main controller with the rules of every layer
// and the in-game interface, sets the difficulty, loads the text tables and dispatches on the game
// mode. It sits on the loader's object and wires every layer, so it sits at the top.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "skirmish/skirmish_setup.h"

namespace karvell {

class Loader;

class SectorStartup : public platform::Component, public SkirmishSectorStart {
 public:
  // The loader's record this start-up fills (on the same object).
  Loader& loader() const;

  void GetDependence() override;
  void update_difficulty();
  void CreateTextLoad();
  void check_gamemode();
  void currentgame_newgame();
  void currentgame_loadgame();
  void Start_Game_Enables(int character_id) override;
  void CheckToAwailebleGroup();
  void ClearAlllocal();
  void camera_looktolastpos() override;
  void load_my_group_data() override;

  // The start-up sequence.
  void Start() override;
};

// The rules of the layers above the simulation core, as components on the main controller's
// object (`main`): squad formation and mutants, hazards, items.
void attach_layer_rules(platform::GameObject& main);

}  // namespace karvell
