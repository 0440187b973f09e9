// Travel between campaign sectors: a tap on a shown exit opens the travel panel, which collects
// the player's squads standing at the exit and, on "go", saves the sector, sets those squads
// aside across the scene change and loads the neighbouring sector.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/items.h"

namespace platform {
class Engine;
class Button;
}  // namespace platform

namespace karvell {

class Squade_Scripts;

// A squad travels when one of its living warriors stands closer than this to the exit (ground
// units).
inline constexpr float kTravelReach = 1.0f;
// At or above this many hours to the next blowout one is running (999) or they are off.
inline constexpr int kBlowoutRunningHours = 50;

class WayPanel_Scripts : public platform::Component {
 public:
  int IndexNextLocal = 0;
  platform::Ref<platform::GameObject> MapWay;
  std::vector<AssetKey> IconsLocals;  // by sector id
  platform::Ref<platform::Image> ic_Map;
  platform::Ref<platform::Text> t_back, t_go, t_label, t_info;
  std::vector<platform::Ref<Squade_Scripts>> ArraySquadesGo;
  platform::Ref<platform::Button> btn_go;

  // When the panel opens: pauses, fills the texts and collects the travellers.
  void Rest();
  // Sets the collected squads aside for the journey in the save-file store's transit list.
  void AddSquadeToGo();
  void Press_Go();
  void Press_Close();

  bool leaving() const { return leaving_; }

 private:
  bool leaving_ = false;
};

// A tap on a shown exit (an object carrying Way_Scripts) opens its travel panel.
class TravelExit_Scripts : public platform::Component {
 public:
  bool wants_pointer() const override { return true; }
  void OnPointerClick(const platform::PointerEvent& e) override;
};

// What a tap on the exit does: the panel for `exit`, opened; nullptr without its template.
WayPanel_Scripts* open_travel_panel(platform::GameObject& exit);

// Exit `exit_index` of the open campaign sector (its place in MainScript.WaysOnSector), shown;
// nullptr and the reason in `why` when there is none.
platform::GameObject* show_exit(int exit_index, std::string& why);
// Every squad of the player to `exit`, a little off its marker so that the marker stays free for
// a tap, standing still there (scripted journeys and development starts).
void bring_player_squads(const platform::GameObject& exit);

// A journey without the pointer (runner, tests): exit `exit_index` of the open sector (its place
// in MainScript.WaysOnSector) is shown, tapped and "go" pressed. With `bring_squads` every squad
// of the player is first placed at the exit. Returns "" when the journey started, else why not.
std::string start_journey(int exit_index, bool bring_squads);

// Registers the travel panel's template and the "travel" dump section.
void register_travel(platform::Engine& engine);
// The panel's widgets as the template "WayPanel" (travel_panel_template.cpp).
void register_travel_panel_template();

}  // namespace karvell
