// The perk panel: eight group-wide perks, each raised a level at a time for money or perk points;
// a level sets a bonus value on the main controller that other rules read. It pauses the game
// while it is open on its own; inside the PDA's task page the PDA holds the pause.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace karvell {

class MainScript;
class pda_panel_Scripts;

class upgrade_panel_scripts : public platform::Component {
 public:
  struct upPerk {
    int MaxLevel = 0;
    int NowLevel = 0;
    int price_point = 0;
    int price_money = 0;
    int idperc = 0;
    std::vector<int> bonus_fo_level;
    platform::Ref<platform::Text> t_label, t_button;
    platform::Ref<platform::Slider> sl_level;
    platform::Ref<platform::Button> btn;
  };

  // By idperc: capturing, sale prices, artifact price, loot chance, defence tactic, assault
  // tactic, artifact hunter, mutant hunter.
  std::array<upPerk, 8> perks;
  upPerk& up_perk_capturing() { return perks[0]; }
  upPerk* NowPerc = nullptr;
  platform::Ref<platform::GameObject> Panel_up;
  platform::Ref<platform::Text> t_points, t_up_title, t_price_money, t_price_point;
  platform::Ref<platform::Button> btn_close;
  platform::Ref<pda_panel_Scripts> owner;  // the PDA the panel sits in, or none on its own
  platform::Ref<platform::GameObject> own_root;  // the modal panel it fills on its own

  // Pause (on its own), resources and every row.
  void Start() override;
  void LoadResources();
  void load_row(upPerk& perk);
  // A row's button: the confirmation for that perk.
  void press_up(int idperc);
  void press_up_money();
  void press_up_point();
  void uPerc();
  void Press_closePanl();
  // Closes the confirmation without buying.
  void press_cancel_up();

  // The main controller's value that perk `idperc` sets.
  static int* value_of(MainScript& msc, int idperc);

 private:
  bool started_ = false;
};

// The perk panel's widgets under `parent` (a container) or as a modal panel of its own.
upgrade_panel_scripts* make_upgrade_panel(platform::Scene& scene, platform::GameObject* container);

}  // namespace karvell
