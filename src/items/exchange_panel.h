// The exchange panel: two of the player's squads standing together hand items (one unit per
// click) and warriors to each other, or dismiss a warrior. A squad whose last warrior leaves
// gives its whole inventory to the other and is gone. The game stays paused while it is open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/items.h"

namespace karvell {

class Squade_Scripts;
class Warrior_Scripts;
class exchange_panel_item_scripts;

inline constexpr std::string_view kExchangeWarriorTag = "warrior";

class exchange_panel_scripts : public platform::Component {
 public:
  std::array<platform::Ref<platform::GameObject>, 2> Squades;  // 0 the looking squad, 1 the other
  platform::Ref<platform::GameObject> container_first, container_secnd;
  int cur_warrior = 0;
  int cur_squade = 0;
  platform::Ref<platform::GameObject> panel_warrior_operation;
  platform::Ref<platform::Text> t_waroper_warriorname;
  platform::Ref<platform::Image> ic_warrior_operation;
  platform::Ref<platform::Text> t_1_label, t_2_label, t_descr_label, t_exit_label, t_warriors_label, t_items_label,
      t_btn_deletewarrior_labe, t_btn_pushwarrior_label, t_label_descript;

  void rStart(platform::GameObject& sq_1, platform::GameObject& sq_2);
  void press_item_exchange();
  void press_warrior_exchange();
  void load_items();
  void load_warriors();
  // Moves one unit of the item from squad `Idsq` (1 or 2) to the other.
  void put_to_Squade(int Idsq, int item_id, const std::string& item_tag);
  void show_warrior_operation(int id_warrior, int id_squade);
  void close_warrior_operation();
  void press_push_warrior();
  void press_delete_warrior();
  void press_close_panel();

  Squade_Scripts* squad(int entry) const;
  // The shown buttons of squad 1 or 2.
  std::vector<exchange_panel_item_scripts*> buttons(int id_sq) const;

 private:
  void clear(int id_sq);
  platform::GameObject* list(int id_sq) const { return (id_sq == 1 ? container_first : container_secnd).get(); }
  bool closed_ = false;
};

class exchange_panel_item_scripts : public platform::Component {
 public:
  platform::Ref<exchange_panel_scripts> MainPanel;
  bool IsWarrior = false;
  int id_sq = 1;
  int IdItm = 0;  // item id, or warrior slot
  std::string TagItems;
  int CountItm = 0;
  platform::Ref<Warrior_Scripts> mywarrior;
  platform::Ref<platform::Text> t_label_item;
  platform::Ref<platform::Image> ic_item;
  std::array<AssetKey, 4> SpritClassItem{"ui/class_weapon", "ui/class_armour", "ui/class_equip", "ui/class_art"};

  // One click acts.
  void Press();
};

// The interaction panel's entry of another own squad: an exchange panel for the pair.
exchange_panel_scripts* open_exchange_panel(Squade_Scripts& looking, Squade_Scripts& other);

void register_exchange_panel_template();

}  // namespace karvell
