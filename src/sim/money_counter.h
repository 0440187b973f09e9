// The money counter of the in-game interface: counts the shown sum towards the player's money
// in about a real second, also while the game is paused.
#pragma once

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/text.h"

namespace karvell {

class ui_moneycounter : public platform::Component {
 public:
  platform::Ref<platform::Text> t_money;
  float moneynow = 0;
  int moneymax = 0;
  int spdmoneych = 2;  // units per real second
  bool moneywork = false;

  void Start() override;
  void Update() override;
  // Starts counting towards the player's money.
  void update_money();
  void show();
};

// "12.500<color=silver> RUB</color>".
std::string money_counter_text(float amount);

// The counter widget, for the in-game interface's template.
ui_moneycounter* make_money_counter(platform::GameObject* parent);

}  // namespace karvell
