// The journal: the history of what the game told the player, with times, and the encyclopedia of
// weapons, armour, artifacts, equipment, mutants and groups with a description box. It lives in
// the PDA's journal tab; the runner (and anyone without a PDA) can open it on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace karvell {

inline constexpr std::string_view kTagJournalEntry = "iifgo";

class Journal_Panel_scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Panel_Histry, Panel_iteminfo;
  platform::Ref<platform::GameObject> history_parent;  // the history entries' list
  platform::Ref<platform::GameObject> contentItems;    // the encyclopedia entries' list
  platform::Ref<platform::ScrollRect> items_scroll;
  platform::Ref<platform::Image> Ic_item;
  platform::Ref<platform::Text> t_pedia_infoitem;
  platform::Ref<platform::ScrollRect> describe_scroll;  // the description text's view
  platform::Ref<platform::Text> t_btn_history, t_btn_info, t_btn_wapon, t_btn_armore, t_btn_artifact, t_btn_equip,
      t_btn_monster, t_btn_groups, t_label_journal, t_journal_history;
  std::string nameGrouphistory_rus, nameGrouphistory_eng;  // file contents, one line per group id
  std::string nameGrouphistory;                            // the one chosen by the language
  std::vector<std::string> ArrayDescriptGroupsgistory;

  // The set-up of the first showing: labels and the history, then the history face.
  void Start() override;
  void Press_show_history();
  // "Weapon", "Armore", "Art", "Equip", "Mutant" or "Gp"; any other tag lists nothing.
  void Press_to_Show_pedia(const std::string& TagItem);
  void DestroyAll();
  void ShowInfoItem(int Id, const std::string& Tag);

  // Height of a history entry for a message of `length` characters: 35, and 15 more for every
  // started hundred beyond the first.
  static float history_entry_height(size_t length);
  std::vector<platform::GameObject*> history_entries() const;
  std::vector<platform::GameObject*> pedia_entries() const;
};

class Journal_InfoPanel_Item_Scripts : public platform::Component {
 public:
  int IdItem = 0;
  std::string TagItem;
  platform::Ref<Journal_Panel_scripts> MainPanelJour;
  platform::Ref<platform::Text> t_name_item;

  // Shows its name as it is created; a group that is not available removes the entry.
  void created();
  void Press();
};

// The journal built into `page` (the PDA's journal tab), filling it; it sets itself up when the
// page is first shown.
Journal_Panel_scripts* create_journal(platform::GameObject& page);
// The journal as a panel of its own with a close button (and the back key); it pauses the game
// until it closes.
Journal_Panel_scripts* open_journal(platform::Engine& engine);

void register_journal_templates();

}  // namespace karvell
