// Wiring of squads and warriors into the game: their scene templates, the seams of the layers
// below that they fill, and their dump sections. Also what they hand to the interface, which
// comes later.
#pragma once

#include <functional>

namespace karvell {

class Squade_Scripts;

// Registers the templates (squad, warrior, destination flag, tracer, route line), fills the
// squad slots of MainScriptServices and LoaderServices, chains the training queue into the
// in-game interface and adds the dump sections "squads", "warriors" and "training_queue".
// Calling again is harmless.
void register_units();

// The in-game interface's side of selection (GameUI_Scripts). Empty slots: a click on a squad is
// only logged, and nothing is shown to close or refresh.
struct UnitsServices {
  // A click on a warrior: its squad becomes the selection and its panel opens (call_bot_panel).
  std::function<void(Squade_Scripts&)> select_squad;
  // GameUI_Scripts.CheckToDeath: the squad lost its last warrior (close its panel if shown).
  std::function<void(Squade_Scripts&)> CheckToDeath;
  // GameUI_Scripts.CheckToRefresh: the squad lost a warrior (refresh its panel if shown).
  std::function<void(Squade_Scripts&)> CheckToRefresh;
  // Survive_Scripts.checkSquades, while a survival skirmish's panel exists.
  std::function<void()> checkSquades;
};

UnitsServices& units_services();

}  // namespace karvell
