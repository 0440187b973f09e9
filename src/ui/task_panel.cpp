/*
 * Fills and runs the PDA's task page. make_task_page builds the widgets and hands them to a
 * TaskPanel_Scripts, whose Start writes the captions and then reads the player's group, the main
 * objective, the side tasks and the commander's state. The list is laid out by hand from a running
 * count of side tasks, so the count and the entries must advance together. Two buttons act on the
 * page: one brings the commander back for money, the other swaps the task list for the upgrades.
 */
#include "ui/task_panel.h"

#include "encounters/quests.h"
#include "kit/panel_kit.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/widgets.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "ui/camera_scroll.h"
#include "ui/hud_common.h"
#include "ui/hud_panels.h"
#include "ui/pda_panel.h"
#include "ui/upgrade_panel.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

using namespace platform;
using panel_kit::kAmber;
using panel_kit::kSilver;
using panel_kit::kText;

namespace {

// The list view is 12 wider, 338, which with the 206 of the left panel fills the page's 544
// exactly.
constexpr float kListWidth = 326;

saveclass& record(Scene& scene) { return ensure_savefile_controller(scene).savedata; }

std::string group_name(int id) {
  const Groups_Scripts* g = Loader::msc ? Loader::msc->group(id) : nullptr;
  return g ? g->Name_Groups : std::string();
}

// The id is an index into array_all_npc. One out of range, or items not yet loaded, gives an empty
// name, and the task line is still built.
std::string npc_name(int id) {
  const Items* items = Loader::itmc;
  if (!items || id < 0 || id >= static_cast<int>(items->array_all_npc.size())) return {};
  return items->array_all_npc[static_cast<size_t>(id)].Name;
}

}  // namespace

// Runs once: the loaders below append entries and raise counters, so a second pass would list the
// tasks twice. The price is settled before check_status_commander, which writes it into the text.
void TaskPanel_Scripts::Start() {
  if (started_) return;
  started_ = true;
  Engine& e = engine();
  if (t_exp) t_exp->text = hud::caps_event(e, 335);
  if (t_influence) t_influence->text = hud::caps_event(e, 198);
  if (t_main_task) t_main_task->text = hud::caps_event(e, 21);
  if (t_other_tasks) t_other_tasks->text = hud::caps_event(e, 73);
  if (t_commander) t_commander->text = hud::caps_event(e, 106);
  if (t_btn_relase) t_btn_relase->text = hud::caps_event(e, 132);
  if (t_btn_upgrade) t_btn_upgrade->text = hud::caps_event(e, 260);
  if (const Groups_Scripts* g = hud::player_group()) {
    if (t_commander_name) t_commander_name->text = hud::caps(e, g->NameLegend);
    // The commander's portrait comes from entry 4, after the four ranks 0 to 3, and is the first
    // icon there. A shorter list or an entry without icons leaves the portrait as built.
    if (ic_commander && g->ArrayWarrior.size() > 4 && !g->ArrayWarrior[4].ArrayIcon.empty())
      ic_commander->sprite = g->ArrayWarrior[4].ArrayIcon.front();
  }
  // A price of zero or less in the content counts as not given, and commander_relase_price keeps
  // the value it already holds.
  ContentStore& store = e.service<ContentStore>();
  if (store.ready() && store.content().interface.bring_back_price > 0)
    commander_relase_price = store.content().interface.bring_back_price;
  LoadInfoGroup();
  Load_Import_Tasks();
  Load_Other_Task();
  check_status_commander();
}

// Without a player group or main script the widgets stay as they were. The bars are set without
// notifying, so showing a value does not fire their change listeners.
void TaskPanel_Scripts::LoadInfoGroup() {
  const Groups_Scripts* g = hud::player_group();
  MainScript* msc = hud::main_script();
  if (!g || !msc) return;
  if (t_group)
    t_group->text = hud::caps(engine(), hud::event(7) + " <color=#FFCB70>" + g->Name_Groups + "</color>\n<size=6>" +
                                            hud::event(43) + " " + std::to_string(g->LevelGroup) + "</size>");
  if (sl_exp) sl_exp->SetValueWithoutNotify(static_cast<float>(g->Exp));
  if (sl_influence) sl_influence->SetValueWithoutNotify(static_cast<float>(msc->SectorInfluence));
}

// Creates one line of the list, placed from the list's top-left corner, so y runs negative
// downwards. A side entry takes its name from countOtherTask, so the caller must raise the count
// after the call, once per entry, to keep names and rows distinct. Returns nullptr when there is
// no list.
Task_Scripts* TaskPanel_Scripts::add_entry(bool main_objective, Vec2 at, const AssetKey& icon, const std::string& label) {
  if (!panel_tasks) return nullptr;
  GameObject* o = ui::create(panel_tasks.get(), main_objective ? "task_main" : "task_" + std::to_string(countOtherTask));
  auto* rt = ui::rect(o);
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->anchoredPosition = at;
  rt->sizeDelta = {kListWidth, 33};
  auto* entry = o->AddComponent<Task_Scripts>();
  Image* ic = ui::make_image(o, "Icon_task", icon);
  ic->preserveAspect = true;
  ic->raycastTarget = false;
  ui::rect(&ic->gameObject())->anchor_at({0, 0.5f}, {2, 0}, {26, 26});
  Text* t = ui::make_text(o, "t_label_task", hud::caps(engine(), label), 9);
  ui::rect(&t->gameObject())->stretch(34, 0, 2, 0);
  t->color = kText;
  t->verticalAlignment = VAlign::Middle;
  entry->Icon_task = ic;
  entry->t_label_task = t;
  return entry;
}

void TaskPanel_Scripts::Load_Import_Tasks() {
  if (sim::game_mode() == pref::kGameCampaign) Load_Import_Kv();
  else if (sim::game_mode() == pref::kGameSkirmish) Load_Import_Singleplayer();
  // The side-task heading follows the main objective.
  if (t_other_tasks) t_other_tasks->gameObject().SetAsLastSibling();
}

// The status is green only when ThisSectorCaptured is exactly 1; any other value shows the red
// text. With no loader the sector name falls back to that of id 0.
void TaskPanel_Scripts::Load_Import_Kv() {
  MainScript* msc = hud::main_script();
  if (!msc) return;
  const std::string status = msc->ThisSectorCaptured == 1 ? "<color=green>[" + hud::event(126) + "]</color>"
                                                           : "<color=red>[" + hud::event(197) + "]</color>";
  const std::string label = "<color=#FFCB70>" + hud::event(285) + "</color> " +
                            sim::sector_name(Loader::lngc ? Loader::lngc->IdSector : 0) + " " + status + "\n<size=7>" +
                            hud::event(286) + "</size>";
  add_entry(true, {0, -15}, ic_campaign, label);
  ++countImpTask;
}

void TaskPanel_Scripts::Load_Import_Singleplayer() {
  Loader* l = Loader::lngc.get();
  if (!l) return;
  int title = 0, descr = 0;
  AssetKey icon = ic_fight;
  // The comma keeps the assignments of a line under its one if. With several flags set the later
  // one's texts win, and with none title stays 0: the entry is still added, with an empty label.
  if (l->BestPanel) title = 92, descr = 215;
  if (l->OperationPanel) title = 90, descr = 213;
  if (l->SurvivePanel) title = 91, descr = 212, icon = ic_survival;
  if (l->TeamPanel) title = 89, descr = 215;
  const std::string label = title == 0 ? std::string()
                                       : "<color=#FFCB70>" + hud::event(title) + "</color> <color=red>[" + hud::event(197) +
                                             "]</color>\n<size=7>" + hud::event(descr) + "</size>";
  add_entry(true, {0, -15}, icon, label);
  ++countImpTask;
}

void TaskPanel_Scripts::Load_Other_Task() {
  MainScript* msc = hud::main_script();
  if (!msc) return;
  for (const Task_Svcls& task : msc->ArrayMyTask) {
    if (task.clsTask == kNone) continue;
    const std::string giver =
        task.NpcGroupId == kNone ? hud::event(304) : hud::event(305) + " " + group_name(task.NpcGroupId);
    const std::string label = "<color=#FFCB70>" + npc_name(task.NpcReturnId) + "</color> " + giver + " " + hud::event(309) +
                              " " + sim::sector_name(task.SectorId) + "\n<size=7>" + GetTaskName(task) + " " +
                              hud::event(308) + " " + std::to_string(task.MoneyReward) + "<color=#FFCB70> RUB</color></size>";
    // Rows step by 35: an entry of 33 and a gap of 2. With countOtherTask at 1 the top is at -65,
    // right below the side-task heading, which ends at -64; at 2 it is at -100.
    add_entry(false, {0, static_cast<float>(countOtherTask) * -35.0f - 30.0f}, ic_side_task, label);
    countOtherTask += 1;
  }
  // Rows are placed by hand, so the content's height must be set by hand too, or scrolling could
  // stop short of the last one. After a row placed at count 2 the count is 3 and the height 145,
  // while that row ends at -133.
  if (panel_tasks)
    if (auto* rt = ui::rect(panel_tasks.get())) rt->sizeDelta.y = static_cast<float>(countOtherTask) * 35.0f + 40.0f;
}

// Price text, button and overlay follow one flag, so they appear and vanish together. The price is
// written even while it is hidden.
void TaskPanel_Scripts::check_status_commander() {
  const bool dead = record(scene()).IsCommanderLive == 0;
  if (t_commander_dead) {
    t_commander_dead->text = hud::caps(engine(), hud::event(130) + " " + money(commander_relase_price) + " RUB");
    t_commander_dead->gameObject().SetActive(dead);
  }
  if (btn_relase_commander) btn_relase_commander->gameObject().SetActive(dead);
  if (death_overlay) death_overlay->SetActive(dead);
}

// The checks come before any change: with a living commander or too little money nothing is spent,
// and a sum equal to the price is enough. The price is then taken, the squad made, the PDA closed
// and the camera moved. The position is read from the record only after the squad has been made.
void TaskPanel_Scripts::press_relase_commander() {
  saveclass& rec = record(scene());
  MainScript* msc = hud::main_script();
  if (!msc || rec.IsCommanderLive == 1) return;
  hud::click();
  if (hud::player_money() < commander_relase_price) {
    msc->show_panel_message(hud::event(9), hud::event(310));
    return;
  }
  msc->AddMoney(-commander_relase_price, msc->player_group_id());
  msc->Create_Legend_Squade(msc->player_group_id());
  // Past this call only the save record and the loader are used, nothing of the panel, so the
  // order holds even if closing takes the panel away.
  if (PanelMain) PanelMain->Press_Close_Pda();
  if (Loader* l = Loader::lngc.get()) camera_look_at(*l, {rec.lpx, 10, rec.lpz});
}

// A toggle, decided by the container's own active flag. The upgrade panel is made at the first
// opening and kept in current_panel_upgrade, so later openings reuse it. The caption is text 369
// while the upgrades show and 260 while the tasks do.
void TaskPanel_Scripts::press_show_upgrade() {
  hud::click();
  Engine& e = engine();
  if (container_uppanel && container_uppanel->activeSelf()) {
    container_uppanel->SetActive(false);
    if (panel_tasks_view) panel_tasks_view->SetActive(true);
    if (t_btn_upgrade) t_btn_upgrade->text = hud::caps_event(e, 260);
    return;
  }
  if (!container_uppanel) return;
  container_uppanel->SetActive(true);
  if (!current_panel_upgrade) {
    current_panel_upgrade = open_upgrade_panel(e, container_uppanel.get());
  }
  if (panel_tasks_view) panel_tasks_view->SetActive(false);
  if (t_btn_upgrade) t_btn_upgrade->text = hud::caps_event(e, 369);
}

// Collected afresh from the list's direct children on each call. The headings carry no
// Task_Scripts and are passed over, while the main entry is included. The pointers own nothing and
// hold only as long as the entries exist.
std::vector<Task_Scripts*> TaskPanel_Scripts::entries() const {
  std::vector<Task_Scripts*> out;
  if (panel_tasks)
    for (GameObject* c : panel_tasks->children())
      if (auto* t = c->GetComponent<Task_Scripts>()) out.push_back(t);
  return out;
}

TaskPanel_Scripts* make_task_page(GameObject& page, pda_panel_Scripts& pda) {
  auto* tp = page.AddComponent<TaskPanel_Scripts>();
  tp->PanelMain = &pda;

  // The group and its commander, on the left.
  GameObject* left = ui::create(&page, "panel_group");
  ui::rect(left)->anchor_at({0, 1}, {0, 0}, {206, 300});
  Image* well = ui::make_image(left, "well", "ui/panel_plain", Color{0.04f, 0.05f, 0.04f, 0.75f});
  well->type = Image::Type::Sliced;
  well->raycastTarget = false;
  ui::rect(&well->gameObject())->stretch();
  Text* group = hud::label(left, "t_group", 11, {0, 1}, {8, -6}, {190, 34});
  tp->t_group = group;
  tp->t_exp = hud::label(left, "t_exp", 8, {0, 1}, {8, -44}, {190, 12});
  tp->t_exp->color = kSilver;
  tp->sl_exp = hud::bar(left, "sl_exp", 1000, {0, 1}, {8, -58}, {190, 7}, Color::rgb(0x99FF9C));
  tp->t_influence = hud::label(left, "t_influence", 8, {0, 1}, {8, -70}, {190, 12});
  tp->t_influence->color = kSilver;
  tp->sl_influence = hud::bar(left, "sl_influence", 3000, {0, 1}, {8, -84}, {190, 7}, kAmber);

  tp->t_commander = hud::label(left, "t_commander", 9, {0, 1}, {8, -100}, {190, 12});
  tp->t_commander->color = kSilver;
  Image* frame = ui::make_image(left, "commander_frame", "ui/slot");
  frame->type = Image::Type::Sliced;
  frame->raycastTarget = false;
  ui::rect(&frame->gameObject())->anchor_at({0, 1}, {8, -116}, {56, 56});
  Image* portrait = ui::make_image(&frame->gameObject(), "ic_commander");
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  ui::rect(&portrait->gameObject())->stretch(3, 3, 3, 3);
  tp->ic_commander = portrait;
  Image* overlay = ui::make_image(&frame->gameObject(), "death_overlay", "ui/death_overlay", Color{1, 1, 1, 0.8f});
  overlay->raycastTarget = false;
  ui::rect(&overlay->gameObject())->stretch(3, 3, 3, 3);
  tp->death_overlay = &overlay->gameObject();
  Text* name = hud::label(left, "t_commander_name", 10, {0, 1}, {70, -118}, {128, 30});
  name->color = kAmber;
  name->bold = true;
  tp->t_commander_name = name;
  Text* dead = hud::label(left, "t_commander_dead", 8, {0, 1}, {8, -176}, {190, 34});
  dead->color = Color::rgb(0xE8A060);
  tp->t_commander_dead = dead;
  Button* relase = panel_kit::labelled_button(left, "btn_relase_commander", {0, 1}, {8, -212}, {190, 24}, tp->t_btn_relase, true);
  tp->t_btn_relase->fontSize = 9;
  tp->btn_relase_commander = relase;
  hud::on_click(relase, tp, &TaskPanel_Scripts::press_relase_commander);
  Button* upgrade = panel_kit::labelled_button(left, "btn_upgrade", {0, 0}, {8, 8}, {190, 28}, tp->t_btn_upgrade, true);
  Image* perks = ui::make_image(&upgrade->gameObject(), "icon", "hud/perks", kAmber);
  perks->preserveAspect = true;
  perks->raycastTarget = false;
  ui::rect(&perks->gameObject())->anchor_at({0, 0.5f}, {8, 0}, {18, 18});
  tp->btn_upgrade = upgrade;
  hud::on_click(upgrade, tp, &TaskPanel_Scripts::press_show_upgrade);
  // Hidden until check_status_commander has read the record, so a living commander is not shown as
  // dead at first.
  for (GameObject* o : {&dead->gameObject(), &relase->gameObject(), &overlay->gameObject()}) o->SetActive(false);

  // The tasks, or the perks, on the right.
  ScrollRect* view = ui::make_scroll_view(&page, "panel_tasks_view", /*list=*/false);
  ui::rect(&view->gameObject())->anchor_at({1, 1}, {0, 0}, {kListWidth + 12, 300});
  view->gameObject().GetComponent<Image>()->color = Color{0.04f, 0.05f, 0.04f, 0.75f};
  GameObject* content = view->content.get();
  ui::rect(content)->sizeDelta = {0, 300};
  tp->panel_tasks = content;
  tp->panel_tasks_view = &view->gameObject();
  Text* main_heading = hud::label(content, "t_main_task", 9, {0, 1}, {6, 0}, {kListWidth, 14});
  main_heading->color = kSilver;
  tp->t_main_task = main_heading;
  Text* side_heading = hud::label(content, "t_other_tasks", 9, {0, 1}, {6, -50}, {kListWidth, 14});
  side_heading->color = kSilver;
  tp->t_other_tasks = side_heading;
  // Entries are placed by their top-left corners, 6 in from the list's edge.
  ui::rect(content)->anchoredPosition = {0, 0};
  // Takes the same rectangle as the task view, so the two must not be active together;
  // press_show_upgrade switches between them.
  GameObject* container = ui::create(&page, "container_uppanel");
  ui::rect(container)->anchor_at({1, 1}, {0, 0}, {kListWidth + 12, 300});
  container->SetActive(false);
  tp->container_uppanel = container;
  return tp;
}

}  // namespace karvell
