// The quest dialogue: a squad at a quest-giver's local asks for work and takes one of three drawn
// delivery tasks into the group's ten task slots, hands a task in for money, experience and the
// quest-giver's group's favour, or gives it up at a cost in relations. It pauses the game.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "persistence/save_record.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace karvell {

class QuestNpc_Scripts;
class Squade_Scripts;

class QuesterPanel_Scripts : public platform::Component {
 public:
  platform::Ref<platform::GameObject> InformerQuestNpc;
  platform::Ref<platform::GameObject> SquadeInformer;
  platform::Ref<platform::Text> t_mestext;  // only grows during a conversation
  platform::Ref<platform::Text> t_name_ques;
  platform::Ref<platform::Image> Ic_Npc;
  std::string NameNpc;
  platform::Ref<platform::GameObject> pfb_button;  // inactive; answers are made as its siblings
  platform::Ref<platform::ScrollRect> dialogue_scroll;
  std::array<Task_Svcls, 3> TaskArray{};
  std::array<platform::Ref<platform::GameObject>, 3> NewTasksButtons;
  int SelectedTaskId = kNone;
  int Iselectmytaskid = kNone;
  std::string curernt_task_name;

  void rStart(const std::string& IconNps, const std::string& NameNpcget);
  void start_buttons();
  void press_need_work();
  void press_get_task_item(int k);
  void press_i_have_tasks();
  void press_to_completed_task(int slot);
  void press_task_true();
  void press_task_false();
  void press_exit();
  // Closes without a farewell line (the back key, the close button).
  void DestroyPanel();

  QuestNpc_Scripts* quester() const;
  Squade_Scripts* squad() const;
  // The answers on offer, in order.
  std::vector<platform::GameObject*> answers() const;
  std::string answer_label(const platform::GameObject& answer) const;

  void Update() override;

 private:
  void player_line(const std::string& text);
  void npc_line(const std::string& text);
  void append(const std::string& text);
  platform::GameObject* add_answer(const std::string& label, std::function<void()> action);
  void remove_answers();
  void squad_gone();
  bool closed_ = false;
  bool to_end_ = false;  // scroll the dialogue to its newest line
};

// The interaction panel's quest-giver entry: a new dialogue between `squad` and `quester`.
QuesterPanel_Scripts* open_quest_panel(Squade_Scripts& squad, platform::GameObject& quester);

void register_quest_panel_template();

}  // namespace karvell
