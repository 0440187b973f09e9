// The task and status page of the PDA: the player's group (name, level, experience, the sector's
// influence), the main objective of the game mode, the accepted side tasks and the group's legend
// commander, whom the player may bring back for money. It also opens the perk panel in place of
// the task list.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "world/items.h"

namespace karvell {

class pda_panel_Scripts;
class upgrade_panel_scripts;

// One entry of the task list.
class Task_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Image> Icon_task;
  platform::Ref<platform::Text> t_label_task;
};

class TaskPanel_Scripts : public platform::Component {
 public:
  int commander_relase_price = 50000;
  int countImpTask = 0;
  int countOtherTask = 1;
  platform::Ref<pda_panel_Scripts> PanelMain;
  platform::Ref<platform::GameObject> container_uppanel;
  platform::Ref<upgrade_panel_scripts> current_panel_upgrade;
  platform::Ref<platform::GameObject> panel_tasks;      // the list's content
  platform::Ref<platform::GameObject> panel_tasks_view;  // the list's scroll view, hidden for the perks
  platform::Ref<platform::Text> t_group, t_exp, t_influence, t_main_task, t_other_tasks, t_commander,
      t_commander_name, t_commander_dead, t_btn_relase, t_btn_upgrade;
  platform::Ref<platform::Slider> sl_exp, sl_influence;
  platform::Ref<platform::Image> ic_commander;
  platform::Ref<platform::GameObject> death_overlay;
  platform::Ref<platform::Button> btn_relase_commander, btn_upgrade;
  AssetKey ic_campaign = "ui/task_campaign", ic_fight = "ui/task_fight", ic_survival = "ui/task_survival",
           ic_side_task = "ui/task_side_task";

  // The page is built each time it is created.
  void Start() override;
  void LoadInfoGroup();
  void Load_Import_Tasks();
  void Load_Import_Kv();
  void Load_Import_Singleplayer();
  void Load_Other_Task();
  void check_status_commander();
  void press_relase_commander();
  void press_show_upgrade();

  // The entries of the list, in the order they were added (the main objective first).
  std::vector<Task_Scripts*> entries() const;

 private:
  Task_Scripts* add_entry(bool main_objective, platform::Vec2 at, const AssetKey& icon, const std::string& label);
  bool started_ = false;
};

// The task page built into `page` for the PDA `pda`.
TaskPanel_Scripts* make_task_page(platform::GameObject& page, pda_panel_Scripts& pda);

}  // namespace karvell
