/*
 * Runs a quest-giver's dialogue as a chain of answer buttons over one growing text.
 * open_quest_panel() sets the squad and the quester and calls rStart(); from then on a pressed
 * answer removes the old answers, adds lines to the text and offers the next answers, until an
 * exit destroys the panel. Offers wait in TaskArray, and an accepted one is copied into a free
 * slot of the main script's ArrayMyTask, which outlasts the panel. Iselectmytaskid carries the
 * chosen slot from the report to its completion or refusal. The game is paused from rStart() to
 * DestroyPanel().
 */
#include "encounters/quest_panel.h"

#include "encounters/quests.h"
#include "items/item_view.h"
#include "platform/engine.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

using platform::GameObject;

namespace {

constexpr const char* kTemplate = "QuesterPanel";
// Giving up a task costs 25 only while the relation is above 30: 31 drops to 6, and 30 stays 30.
constexpr int kRelationFloorForPenalty = 30;
constexpr int kGiveUpPenalty = 25;

std::string ev(int n) { return MainScript::event_text(n); }

// An answer button of the dialogue, and what it does.
class QuestAnswer : public platform::Component {
 public:
  // Kept in a component so that answers() can also tell answer buttons from other children by it.
  std::function<void()> action;
};

}  // namespace

// Looked up at each use through the handle, so callers must be ready for null.
QuestNpc_Scripts* QuesterPanel_Scripts::quester() const {
  return InformerQuestNpc ? InformerQuestNpc->GetComponent<QuestNpc_Scripts>() : nullptr;
}

Squade_Scripts* QuesterPanel_Scripts::squad() const {
  return SquadeInformer ? SquadeInformer->GetComponent<Squade_Scripts>() : nullptr;
}

// SquadeInformer and InformerQuestNpc must be set first, as the group line and the first answers
// depend on them. Pauses the game, so it has to be matched by one DestroyPanel().
void QuesterPanel_Scripts::rStart(const std::string& IconNps, const std::string& NameNpcget) {
  sim::pause_game(engine());
  if (Ic_Npc) Ic_Npc->sprite = IconNps;
  NameNpc = NameNpcget;
  const QuestNpc_Scripts* q = quester();
  MainScript* msc = Loader::msc.get();
  const Groups_Scripts* g = q && msc ? msc->group(q->dGp_npc) : nullptr;
  // A quester without a group, or with a group id the main script does not know, gets the line for
  // no group.
  const std::string group_line = !q || q->dGp_npc == kNone || !g ? ev(304) : ev(305) + " " + g->Name_Groups;
  if (t_name_ques)
    t_name_ques->text = "<size=9><color=#FFCB70>" + NameNpc + "</color></size>\n<size=7>" + group_line + "</size>";
  // Assigns instead of appending: this is the start of the conversation, and later lines are added
  // to it.
  if (t_mestext) t_mestext->text = "<color=#FFCB70><size=9>" + NameNpc + "</size></color>\n" + ev(249);
  start_buttons();
}

// The shared end of every added line. It just notes that the view must move; Update() does the
// scrolling, so several lines added in one step cost one layout.
void QuesterPanel_Scripts::append(const std::string& text) {
  if (t_mestext) t_mestext->text += text;
  to_end_ = true;
}

void QuesterPanel_Scripts::player_line(const std::string& text) {
  append("\n\n<color=#FFCB70><size=9>" + ev(27) + "</size></color>\n" + text);
}

void QuesterPanel_Scripts::npc_line(const std::string& text) {
  append("\n\n<color=#FFCB70><size=9>" + NameNpc + "</size></color>\n" + text);
}

// Makes a button next to pfb_button, whose parent is the answers' container, and returns null when
// there is none. The label goes into the first child, where answer_label() reads it back.
GameObject* QuesterPanel_Scripts::add_answer(const std::string& label, std::function<void()> action) {
  if (!pfb_button || !pfb_button->parent()) return nullptr;
  GameObject* o = scene().Instantiate("QuestAnswer", pfb_button->parent());
  if (!o) return nullptr;
  // Counts the answers present before this one, so after remove_answers() the numbering starts at
  // answer_0 again.
  o->name = "answer_" + std::to_string(answers().size());
  if (!o->children().empty())
    if (auto* t = o->children().front()->GetComponent<platform::Text>()) t->text = label;
  o->AddComponent<QuestAnswer>()->action = std::move(action);
  platform::Ref<GameObject> ref = o;
  if (auto* b = o->GetComponent<platform::Button>())
    b->onClick.AddListener([ref] {
      if (!ref) return;
      if (auto* a = ref->GetComponent<QuestAnswer>(); a && a->action) {
        // The action may remove this very button: run a copy.
        std::function<void()> act = a->action;
        act();
      }
    });
  o->SetActive(true);
  return o;
}

void QuesterPanel_Scripts::remove_answers() {
  for (GameObject* a : answers()) {
    // Hidden at once, since answers() and the layout should not meet the old buttons beside the
    // new ones added in the same call.
    a->SetActive(false);
    scene().Destroy(a);
  }
}

std::vector<GameObject*> QuesterPanel_Scripts::answers() const {
  std::vector<GameObject*> out;
  if (!pfb_button || !pfb_button->parent()) return out;
  // Leaves out pfb_button itself, buttons being removed and children that are no answers.
  for (GameObject* c : pfb_button->parent()->children())
    if (c != pfb_button.get() && !c->destroyed() && c->activeSelf() && c->GetComponent<QuestAnswer>()) out.push_back(c);
  return out;
}

std::string QuesterPanel_Scripts::answer_label(const GameObject& answer) const {
  if (answer.children().empty()) return {};
  const auto* t = answer.children().front()->GetComponent<platform::Text>();
  return t ? t->text : std::string();
}

// The opening set of answers, also offered again after a task is completed or given up. The task
// list is searched anew each time, so the report answer follows the current slots.
void QuesterPanel_Scripts::start_buttons() {
  platform::Ref<QuesterPanel_Scripts> self = this;
  add_answer(ev(184), [self] {
    if (self) self->press_need_work();
  });
  const QuestNpc_Scripts* q = quester();
  MainScript* msc = Loader::msc.get();
  bool has_task = false;
  if (q && msc)
    for (const Task_Svcls& t : msc->ArrayMyTask) has_task = has_task || t.NpcReturnId == q->Id_Npc;
  if (has_task)
    add_answer(ev(185), [self] {
      if (self) self->press_i_have_tasks();
    });
  add_answer(ev(46), [self] {
    if (self) self->press_exit();
  });
}

// Draws three new offers on each call and overwrites the former ones. The text and the buttons are
// made in the same loop, so offer k + 1 in the text is button k and TaskArray[k].
void QuesterPanel_Scripts::press_need_work() {
  remove_answers();
  player_line(ev(184));
  const QuestNpc_Scripts* q = quester();
  const int id_npc = q ? q->Id_Npc : 0;
  std::string offers = ev(194);
  platform::Ref<QuesterPanel_Scripts> self = this;
  for (int k = 0; k < 3; ++k) {
    Task_Svcls& task = TaskArray[static_cast<size_t>(k)];
    task = GetNewTask(id_npc);
    task.SectorId = Loader::lngc ? Loader::lngc->IdSector : 0;
    // The group is stored with the task because press_task_true() reads it from there to raise the
    // relations.
    task.NpcGroupId = q ? q->dGp_npc : kNone;
    const std::string name = "<color=#FFCB70>" + GetTaskName(task) + "</color>";
    // The button is remembered so that press_get_task_item() can repeat its label as the player's
    // line.
    NewTasksButtons[static_cast<size_t>(k)] = add_answer(ev(187) + " <color=#FFCB70>" + name + "</color>", [self, k] {
      if (self) self->press_get_task_item(k);
    });
    offers += "\n\n<color=#FFCB70>" + std::to_string(k + 1) + ". </color>" + name + " " + ev(192) + " " +
              std::to_string(task.MoneyReward) + " RUB. ";
  }
  npc_line(offers);
}

void QuesterPanel_Scripts::press_get_task_item(int k) {
  if (k < 0 || k >= 3) return;
  const GameObject* chosen = NewTasksButtons[static_cast<size_t>(k)].get();
  // Read before remove_answers(), which takes the button and its text away.
  const std::string label = chosen ? answer_label(*chosen) : std::string();
  remove_answers();
  player_line(label);
  SelectedTaskId = k;
  MainScript* msc = Loader::msc.get();
  platform::Ref<QuesterPanel_Scripts> self = this;
  // The first free slot wins. With none free the offer is turned down and the task list stays as
  // it was.
  Task_Svcls* free_slot = nullptr;
  if (msc)
    for (Task_Svcls& t : msc->ArrayMyTask)
      if (t.clsTask == kTaskFree) {
        free_slot = &t;
        break;
      }
  if (free_slot) {
    npc_line(ev(250));
    *free_slot = TaskArray[static_cast<size_t>(k)];
    add_answer(ev(46), [self] {
      if (self) self->press_exit();
    });
  } else {
    npc_line(ev(251));
    add_answer(ev(70), [self] {
      if (self) self->press_exit();
    });
  }
}

// Lists the taken tasks that are to be returned to this quester. Free slots are skipped even when
// their npc id happens to match.
void QuesterPanel_Scripts::press_i_have_tasks() {
  remove_answers();
  player_line(ev(185));
  npc_line(ev(252));
  MainScript* msc = Loader::msc.get();
  const QuestNpc_Scripts* q = quester();
  platform::Ref<QuesterPanel_Scripts> self = this;
  bool any = false;
  if (msc && q)
    for (size_t slot = 0; slot < msc->ArrayMyTask.size(); ++slot) {
      const Task_Svcls& t = msc->ArrayMyTask[slot];
      if (t.clsTask == kTaskFree || t.NpcReturnId != q->Id_Npc) continue;
      // The answer keeps the slot's number and not a reference, so the task is read again when the
      // button is pressed.
      const int s = static_cast<int>(slot);
      add_answer(GetTaskName(t), [self, s] {
        if (self) self->press_to_completed_task(s);
      });
      any = true;
    }
  // An empty slot also carries the npc id 0, so the report can be offered with nothing to report;
  // the player is then not left without an answer.
  if (!any)
    add_answer(ev(191), [self] {
      if (self) self->press_exit();
    });
}

void QuesterPanel_Scripts::squad_gone() {
  if (MainScript* msc = Loader::msc.get()) msc->show_panel_message(ev(9), ev(76));
  DestroyPanel();
}

// Asks how the chosen task went. The completion answer appears only if CheckMissionTocomplete()
// accepts the squad; giving up and leaving are offered either way.
void QuesterPanel_Scripts::press_to_completed_task(int slot) {
  remove_answers();
  MainScript* msc = Loader::msc.get();
  Squade_Scripts* s = squad();
  if (!s || !msc) {
    squad_gone();
    return;
  }
  if (slot < 0 || slot >= static_cast<int>(msc->ArrayMyTask.size())) return;
  // Remembered for press_task_true() and press_task_false(), which take no argument.
  Iselectmytaskid = slot;
  const Task_Svcls& task = msc->ArrayMyTask[static_cast<size_t>(slot)];
  curernt_task_name = GetTaskName(task);
  player_line(ev(188) + " " + curernt_task_name);
  platform::Ref<QuesterPanel_Scripts> self = this;
  if (CheckMissionTocomplete(task, *s))
    add_answer(ev(189), [self] {
      if (self) self->press_task_true();
    });
  add_answer(ev(190), [self] {
    if (self) self->press_task_false();
  });
  add_answer(ev(191), [self] {
    if (self) self->press_exit();
  });
}

void QuesterPanel_Scripts::press_task_true() {
  MainScript* msc = Loader::msc.get();
  if (!squad() || !msc) {
    squad_gone();
    return;
  }
  if (Iselectmytaskid < 0 || Iselectmytaskid >= static_cast<int>(msc->ArrayMyTask.size())) return;
  Task_Svcls& task = msc->ArrayMyTask[static_cast<size_t>(Iselectmytaskid)];
  // The needed items are taken before anything is paid. If that fails, the method returns with no
  // money, relation or slot changed, and the answers stay up.
  if (!msc->DeleteitemfromSquade(*SquadeInformer, task.CountNeedItem, task.IdNeedItem, task.TagNeedItem)) return;
  const int player = msc->player_group_id();
  msc->AddMoney(task.MoneyReward, player);
  if (task.NpcGroupId != kNone) {
    // One draw serves both directions, so the two groups' views rise by the same amount: with 20
    // drawn, 5 and 12 become 25 and 32. Each side is checked against its own array.
    const int r = engine().random().Range(10, 49);
    Groups_Scripts* mine = msc->group(player);
    Groups_Scripts* theirs = msc->group(task.NpcGroupId);
    if (mine && task.NpcGroupId >= 0 && task.NpcGroupId < static_cast<int>(mine->Relative.size()))
      mine->Relative[static_cast<size_t>(task.NpcGroupId)] += r;
    if (theirs && player >= 0 && player < static_cast<int>(theirs->Relative.size())) theirs->Relative[static_cast<size_t>(player)] += r;
  }
  msc->AddExp(10, player);
  msc->other_mission_complete += 1;
  // The reference points into ArrayMyTask, so this empties the slot. It must come after the
  // reward, group and item fields have been read.
  task = Task_Svcls{};
  player_line(ev(189));
  Iselectmytaskid = kNone;
  npc_line(ev(235));
  append("\n\n<color=#FFCB70><size=6>" + ev(236) + "</size></color>\n");
  append("<color=#FFCB70><size=6>" + ev(237) + "</size></color>\n");
  remove_answers();
  start_buttons();
}

// Gives the task up: a possible loss of relation, then the slot is emptied whether or not there
// was a penalty. No penalty applies for a quester without a group or from the player's own group.
void QuesterPanel_Scripts::press_task_false() {
  MainScript* msc = Loader::msc.get();
  if (!squad() || !msc) {
    squad_gone();
    return;
  }
  player_line(ev(190));
  const QuestNpc_Scripts* q = quester();
  const int player = msc->player_group_id();
  if (q && q->dGp_npc != kNone && q->dGp_npc != player) {
    Groups_Scripts* mine = msc->group(player);
    Groups_Scripts* theirs = msc->group(q->dGp_npc);
    // The player's view decides for both sides: at 40 it drops to 15, and the other group loses
    // the same 25 whatever its own value is.
    if (mine && theirs && q->dGp_npc >= 0 && q->dGp_npc < static_cast<int>(mine->Relative.size()) &&
        mine->Relative[static_cast<size_t>(q->dGp_npc)] > kRelationFloorForPenalty) {
      mine->Relative[static_cast<size_t>(q->dGp_npc)] -= kGiveUpPenalty;
      if (player >= 0 && player < static_cast<int>(theirs->Relative.size())) theirs->Relative[static_cast<size_t>(player)] -= kGiveUpPenalty;
    }
  }
  if (Iselectmytaskid >= 0 && Iselectmytaskid < static_cast<int>(msc->ArrayMyTask.size()))
    msc->ArrayMyTask[static_cast<size_t>(Iselectmytaskid)] = Task_Svcls{};
  npc_line(ev(238));
  append("\n\n<color=#FFCB70><size=6>" + ev(239) + "</size></color>\n");
  remove_answers();
  start_buttons();
}

void QuesterPanel_Scripts::press_exit() {
  player_line(ev(46));
  DestroyPanel();
}

// Several answers and squad_gone() end here, so closed_ makes sure that the game is resumed once
// for the one pause in rStart().
void QuesterPanel_Scripts::DestroyPanel() {
  if (closed_) return;
  closed_ = true;
  sim::resume_game(engine());
  scene().Destroy(&gameObject());
}

void QuesterPanel_Scripts::Update() {
  if (!to_end_ || !dialogue_scroll) return;
  // Once the grown text is laid out, the newest line is shown.
  to_end_ = false;
  // The layout is forced now because position 0, the bottom, is relative to the content's height;
  // with the old height the view would stop short of the new lines.
  engine().ui().layout();
  dialogue_scroll->StopMovement();
  dialogue_scroll->set_verticalNormalizedPosition(0);
}

// Returns null without a quest-giver component, the items or the main script, before anything is
// created or paused. An npc id outside the catalogue still opens the panel, with an empty name and
// icon.
QuesterPanel_Scripts* open_quest_panel(Squade_Scripts& squad, GameObject& quester) {
  const auto* q = quester.GetComponent<QuestNpc_Scripts>();
  const Items* items = Loader::itmc;
  if (!q || !items || !Loader::msc) return nullptr;
  const Global_npc_class* npc =
      q->Id_Npc >= 0 && q->Id_Npc < static_cast<int>(items->array_all_npc.size()) ? &items->array_all_npc[static_cast<size_t>(q->Id_Npc)] : nullptr;
  platform::Scene& scene = squad.scene();
  GameObject* object = scene.Instantiate(kTemplate, sim::interface_root(scene.engine()));
  auto* panel = object ? object->GetComponent<QuesterPanel_Scripts>() : nullptr;
  if (!panel) return nullptr;
  panel->SquadeInformer = &squad.gameObject();
  panel->InformerQuestNpc = &quester;
  panel->rStart(npc ? npc->Icon : AssetKey(), npc ? npc->Name : std::string());
  return panel;
}

}  // namespace karvell
