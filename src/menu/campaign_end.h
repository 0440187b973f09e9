// The campaign's ending, shown once when the player's group has won the zone: its ending text,
// the credit reward, and the choice to play on or return to the menu.
#pragma once

#include <string>

#include "platform/handle.h"
#include "platform/object.h"
#include "world/loader.h"

namespace platform {
class Text;
}

namespace karvell {

inline constexpr int kCampaignWinCredits = 50000;

class Karvell_GameOwerPanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_win_label, t_reward_label, t_end_text, t_btn_to_menu, t_btn_continouns;
  // One ending per group id, one a line: the default, Russian and English files.
  std::string text_groups_end, text_groups_end_ru, text_groups_end_en;

  void Start() override;
  // The ending of the player's group in the stored language.
  std::string LoadText() const;
  void Prss_Contunue();
  void Press_to_Menu();

 private:
  bool leaving_ = false;
};

// Registers the template "CampaignEndPanel" (the main controller clones it by that name).
void register_campaign_end_template();

}  // namespace karvell
