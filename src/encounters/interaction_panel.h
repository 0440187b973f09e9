// The interaction panel: what a squad finds where it stands (the local's traders and quest-givers,
// anomalies, a corpse, the local's stash, the player's other squads) and what each entry opens.
// It pauses the game while it is open.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace karvell {

class IteractionNpc_Scripts;
class Squade_Scripts;

inline constexpr float kInteractionListRange = 0.4f;  // anomalies and corpses listed (ground units)
inline constexpr float kInteractionReach = 0.5f;       // the local, other squads, corpses looted

class IteractionPanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> MySquade;
  platform::Vec2 CheckWarriortf;  // map position of the squad's first warrior at opening
  platform::Ref<platform::GameObject> LocalNow;
  std::vector<platform::Ref<IteractionNpc_Scripts>> ArrayNPC_Button;  // all hidden at first
  platform::Ref<platform::GameObject> PanelNull;
  platform::Ref<platform::Text> t_nullabel;
  platform::Ref<platform::Text> t_name_my;
  platform::Ref<platform::Image> Ic_MySquade;
  platform::Ref<platform::Text> t_close;

  // Pauses the game and lists what the squad finds; called once, with MySquade set.
  void RStart();
  // Acts on one entry: opens the loot, trade, exchange or quest panel, or starts a search.
  void Press_Npc(platform::GameObject* NPCObj);
  // The close button: the closing animation, then the squad's bar in the interface again.
  void Press_Close();
  // Restores the game speed (unless a panel that keeps the game paused took over) and removes
  // the panel.
  void Destroythis();

  // The entries shown, in list order.
  std::vector<IteractionNpc_Scripts*> shown_entries() const;

 private:
  IteractionNpc_Scripts* next_button();
  void show_entry(platform::GameObject& object, const std::string& name, const std::string& icon);
  void close_animated();
  size_t used_ = 0;
  bool filled_ = false;     // the list ran out of buttons
  bool handed_over_ = false;  // a loot panel took over and keeps the game paused
  bool closing_ = false;
};

class IteractionNpc_Scripts : public platform::Component {
 public:
  platform::Ref<platform::Text> t_name_npc;
  platform::Ref<platform::Image> Ic_Npc;
  platform::Ref<platform::GameObject> Npc_Onmap;
  platform::Ref<IteractionPanel_Scripts> MainPanel;

  void Press();
};

// The HUD's interaction button: a new interaction panel for `squad`, filled and shown. Nothing
// (nullptr) for a squad without a living warrior or outside a running sector.
IteractionPanel_Scripts* open_interaction_panel(Squade_Scripts& squad);

void register_interaction_panel_template();

}  // namespace karvell
