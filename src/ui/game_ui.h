// The in-game interface: the side panel that describes the selection (a squad, a local, a mutant
// or the training queue), the squad health display with its heal button, the top bar (pause,
// speeds, quicksave, clock, money) and the bottom buttons that open the other panels. It is the
// GameInterface the squads and mutants call (units/seams.h), on the "GameUI" object.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "units/seams.h"
#include "world/items.h"

namespace platform {
class Animator;
class Engine;
}  // namespace platform

namespace karvell {

class ui_moneycounter;

inline constexpr std::string_view kTagCreater = "creater";

class GameUI_Scripts : public platform::Component, public GameInterface {
 public:
  platform::Ref<platform::GameObject> Informer;
  bool Show = false;
  std::string old_informer;
  platform::Ref<platform::GameObject> PanelSquade, PanelLocal, PanelMonster, PanelCreater;
  std::array<platform::Ref<platform::Image>, 4> Ic_Warriors;
  AssetKey NullSqIcon = "portraits/empty";
  platform::Ref<platform::Text> psq_t_namesquade, psq_t_damage, psq_t_armore, psq_t_radiation, psq_t_hunger;
  platform::Ref<platform::GameObject> pnss_mysq, pnss_nmsq;
  platform::Ref<platform::Text> pnss_t_group;  // the other squad's group and standing
  platform::Ref<platform::Image> Ic_Prewiew_local;
  platform::Ref<platform::Text> ploc_t_name_local, ploc_t_group;
  platform::Ref<platform::GameObject> ic_local_armore, ic_local_blow;
  platform::Ref<platform::Button> btn_make_base;
  platform::Ref<platform::GameObject> IconNoise;
  platform::Ref<platform::Image> t_mut_icon;
  platform::Ref<platform::Text> t_mut_name;
  platform::Ref<ui_moneycounter> money_counter;
  platform::Ref<platform::GameObject> SquadeInformer;
  platform::Ref<platform::GameObject> MS;
  platform::Ref<platform::Animator> panel_animator;

  // Top bar.
  platform::Ref<platform::Button> btn_speed_1, btn_speed_2, btn_quicksave, btn_pause;
  platform::Ref<platform::Text> t_clock;
  platform::Ref<platform::Text> t_population;  // the training page's warriors and their limit
  platform::Ref<platform::GameObject> pause_sign;  // "paused" while Space / P hold the game
  // Side panel buttons that open another area's panels.
  platform::Ref<platform::Button> btn_invent, btn_iteraction;

  // Turbo, once a watched advertisement unlocked it in this sector visit; the speed buttons and
  // keys 1 and 2 switch between the speeds while it lasts (the pause menu's turbo page ends it).
  bool turbo_unlocked = false;

  // Selection.
  void call_bot_panel();
  void ShowCurrentInformer();
  // Selects `object` (a squad, local, mutant or the training panel) and opens its panel.
  void select(platform::GameObject& object);

  // Buttons.
  void Timechange(int speed);
  void press_quicksave();
  void Press_pauseset();
  void press_open_upgrade_panel();
  void Press_Pda_Open();
  void Press_Open_Invent();
  void Press_Open_Iteraction();
  void Press_Open_Creater();
  void Press_Make_base();
  void Press_Close_Panel();
  void press_add_all_item_to_squade(Squade_Scripts& squad);
  void update_money_counter();

  // The selection's squad, local or mutant, or nullptr.
  Squade_Scripts* selected_squad() const;
  Local_Scripts* selected_local() const;
  Monster_Scripts* selected_monster() const;
  // The tag of what the side panel shows now ("" while it is closed).
  std::string shown_tag() const;

  // GameInterface.
  void select_squad(Squade_Scripts& squad) override;
  void CheckToDeath(Squade_Scripts& squad) override;
  void CheckToRefresh(Squade_Scripts& squad) override;
  void select_monster(Monster_Scripts& mutant) override;
  void mutant_gone(Monster_Scripts& mutant) override;
  void select_local(Local_Scripts& local) override;

  // A label that shows event text `line` (in capitals unless told otherwise) from the sector's
  // start on, when the text tables exist.
  void caption(platform::Text* text, int line, bool capitals = true);

  // Space / P: holds the game (speed 0) or lets it go on at the chosen speed.
  void toggle_hold();
  // The back key while no panel is open: closes the side panel, else opens the pause menu.
  void on_back();
  bool held() const { return held_; }

  void Start() override;
  void Update() override;

  // The open sector's interface, or nullptr.
  static GameUI_Scripts* of(platform::Engine& engine);

 private:
  void keys();
  void refresh_top_bar();
  void show_squad(Squade_Scripts& squad);
  void show_local(Local_Scripts& local);
  void show_monster(Monster_Scripts& mutant);
  struct Caption {
    platform::Ref<platform::Text> text;
    int line;
    bool capitals;
  };
  std::vector<Caption> captions_;
  bool held_ = false;
  bool middle_held_ = false;
  std::string shown_tag_;
  int shown_minute_ = -1;
};

// The squad health display, on the interface's object: enabled while a squad or a mutant is shown.
class GameUI_SquadePanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Informer;
  std::array<platform::Ref<platform::Slider>, 4> sliders_health;
  platform::Ref<platform::Text> t_radiation_squade;
  platform::Ref<platform::Slider> sl_hp_mutant;
  platform::Ref<platform::Button> btn_HealSquade;
  platform::Ref<platform::Text> t_medkits;  // how many medkits the heal button has to use
  float time_to_heal_calldown = 1;
  bool IsHealCalldown = false;

  void Press_Heal();
  void Update() override;
  // Medkits (equipment 0, 1, 2) in the squad's stock.
  static int medkits(const Squade_Scripts& squad);
};

// The "GameUI" template (the interface's widgets wired into the two components above, the
// training queue's page and the unit card), and the dump section "hud".
void register_game_ui(platform::Engine& engine);
void register_game_ui_template();

}  // namespace karvell
