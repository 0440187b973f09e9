/*
 * Checks quest tasks from the draw to the end: how a task and its reward are made, and how it is
 * taken, handed in or given up through the quest-giver's dialogue. Tasks live in the fixed slots
 * of ArrayMyTask, where a default Task_Svcls marks a free one. The tests place tasks in chosen
 * slots, open the panel, press answers, and then compare the slots with the squad's inventory, the
 * money and the relations between the two groups. Like other panels, the dialogue stops time until
 * it is left.
 */
#include <gtest/gtest.h>

#include <set>

#include "encounters/quest_panel.h"
#include "encounters/quests.h"
#include "items/items_fixture.h"
#include "platform/format.h"

namespace karvell::testing {
namespace {

using Inv = std::vector<InventItem_Class>;

// The player's squad faces one quest-giver, npc 12 of group 3. SetUp empties all task slots, so a
// test knows which slot a new task goes to, and sets both speeds to 2, so that a return from the
// pause can be seen.
struct Quests : ::testing::Test {
  ItemsSector s;
  Squade_Scripts* squad = nullptr;
  QuestNpc_Scripts* quester = nullptr;
  int player = 0;
  static constexpr int kQuesterGroup = 3;
  static constexpr int kNpc = 12;

  void SetUp() override {
    squad = s.squad(1, {50, 50});
    player = s.msc().player_group_id();
    quester = quest_giver(kNpc, kQuesterGroup);
    s.loader().TimScale = 2;
    s.engine().time.timeScale = 2;
    for (Task_Svcls& t : s.msc().ArrayMyTask) t = Task_Svcls{};
  }
  // Builds a quest-giver by hand, so that a test can have a second one with the same id and group.
  QuestNpc_Scripts* quest_giver(int id, int group) {
    platform::GameObject* o = s.h.scene().Create("npc_quest", s.loader().m_npc_cnt.get());
    o->tag = std::string(kTagQuestNpc);
    auto* q = o->AddComponent<QuestNpc_Scripts>();
    q->Id_Npc = id;
    q->dGp_npc = group;
    return q;
  }
  QuesterPanel_Scripts* open(QuestNpc_Scripts* q = nullptr) {
    QuesterPanel_Scripts* p = open_quest_panel(*squad, (q ? q : quester)->gameObject());
    s.h.step_seconds(0.3);
    return p;
  }
  std::vector<std::string> labels(const QuesterPanel_Scripts& p) {
    std::vector<std::string> out;
    for (platform::GameObject* a : p.answers()) out.push_back(p.answer_label(*a));
    return out;
  }
  // Taps the middle of the answer as a player would. The layout call comes first because the
  // answers change from step to step and need their places before a tap can hit them. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  void press(QuesterPanel_Scripts& p, size_t answer) {
    ASSERT_LT(answer, p.answers().size());
    platform::GameObject* a = p.answers()[answer];
    s.engine().ui().layout();
    auto rect = s.engine().ui().screen_rect(a);
    ASSERT_TRUE(rect);
    s.h.tap_screen(rect->center());
  }
  // Returns a reference, so tests both set and read relations through it. Each direction is stored
  // apart: rel(a, b) and rel(b, a) can differ.
  int& rel(int from, int to) { return s.group(from).Relative[static_cast<size_t>(to)]; }
  std::string ev(int n) { return s.loader().event_text(n); }
  // By default the task belongs to the fixture's quest-giver; another npc id makes it someone
  // else's. SectorId keeps its default.
  Task_Svcls task(int cls, const std::string& tag, int id, int count, int reward, int npc = kNpc, int group = kQuesterGroup) {
    Task_Svcls t;
    t.clsTask = cls;
    t.TagNeedItem = tag;
    t.IdNeedItem = id;
    t.CountNeedItem = count;
    t.MoneyReward = reward;
    t.NpcReturnId = npc;
    t.NpcGroupId = group;
    return t;
  }
};

TEST_F(Quests, ARewardIsTheDrawnBasePlusCountTimesThePrice) {
  s.items().all_equip[20].Price = 300;
  ScriptedRandom& r = s.script_random();
  r.integers = {0, 20, 7, 5};  // kind, item, count, base 2200
  const Task_Svcls t = GetNewTask(kNpc);
  EXPECT_EQ(t.clsTask, 0);
  EXPECT_EQ(t.TagNeedItem, "Equip");
  EXPECT_EQ(t.IdNeedItem, 20);
  EXPECT_EQ(t.CountNeedItem, 7);
  // 2200 + 7 * 300 = 4300, with the price set above.
  EXPECT_EQ(t.MoneyReward, 4300);
  EXPECT_EQ(t.NpcReturnId, kNpc);
  EXPECT_EQ(GetTaskName(t), ev(306) + " " + s.items().all_equip[20].Name + " (7 " + ev(193) + ")");
  EXPECT_EQ(GetTaskName(Task_Svcls{}), "");
}

TEST_F(Quests, DrawnTasksStayInTheirRangesAndReachBothEnds) {
  std::set<int> equip_items, equip_counts, art_counts, bases;
  // Many draws are needed because both ends of each range must turn up: items run from 15 to 27
  // and counts from 5 to 14.
  for (int i = 0; i < 3000; ++i) {
    const Task_Svcls t = GetNewTask(kNpc);
    const int price = s.items().price_of(t.TagNeedItem, t.IdNeedItem);
    // Takes the item part off the reward to get the base back, as in 4300 - 7 * 300 = 2200. Each
    // base found this way must be in kTaskRewardBase, and each of those must have been drawn.
    bases.insert(t.MoneyReward - t.CountNeedItem * price);
    if (t.clsTask == 0) {
      equip_items.insert(t.IdNeedItem);
      equip_counts.insert(t.CountNeedItem);
    } else {
      ASSERT_EQ(t.clsTask, 1);
      ASSERT_TRUE(s.items().exists("Art", t.IdNeedItem));
      art_counts.insert(t.CountNeedItem);
    }
  }
  EXPECT_EQ(*equip_items.begin(), 15);
  EXPECT_EQ(*equip_items.rbegin(), 27);
  EXPECT_EQ(*equip_counts.begin(), 5);
  EXPECT_EQ(*equip_counts.rbegin(), 14);
  EXPECT_EQ(art_counts, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(bases, (std::set<int>(kTaskRewardBase.begin(), kTaskRewardBase.end())));
}

TEST_F(Quests, TakingATaskFillsTheFirstFreeSlotAndTenTakenSlotsRefuse) {
  QuesterPanel_Scripts* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.engine().time.timeScale, 0);
  EXPECT_EQ(labels(*p), (std::vector<std::string>{ev(184), ev(46)})) << "no task of this quest-giver: no report";
  EXPECT_EQ(p->t_mestext->text, "<color=#FFCB70><size=9>" + p->NameNpc + "</size></color>\n" + ev(249));
  s.msc().ArrayMyTask[0] = task(0, "Equip", 15, 5, 100);  // keeps slot 0 taken

  press(*p, 0);
  ASSERT_EQ(p->answers().size(), 3u);
  EXPECT_EQ(p->TaskArray[1].SectorId, s.loader().IdSector);
  EXPECT_EQ(p->TaskArray[1].NpcGroupId, kQuesterGroup);
  const std::string second = labels(*p)[1];
  EXPECT_EQ(second, ev(187) + " <color=#FFCB70><color=#FFCB70>" + GetTaskName(p->TaskArray[1]) + "</color></color>");
  press(*p, 1);
  // The two indexes of 1 have different reasons: the second offer was pressed, and slot 1 is the
  // first free one behind the taken slot 0.
  EXPECT_EQ(s.msc().ArrayMyTask[1], p->TaskArray[1]);
  EXPECT_NE(p->t_mestext->text.find("\n\n<color=#FFCB70><size=9>" + ev(27) + "</size></color>\n" + second), std::string::npos);
  // Compares just the end of the dialogue, since earlier lines stay in the text and the newest
  // reply comes last.
  EXPECT_EQ(p->t_mestext->text.substr(p->t_mestext->text.size() - ev(250).size()), ev(250));
  EXPECT_EQ(labels(*p), (std::vector<std::string>{ev(46)}));

  // These tasks belong to npc 99, so they fill the slots without adding the report answer, and
  // answer 0 still asks for tasks.
  for (Task_Svcls& t : s.msc().ArrayMyTask) t = task(1, "Art", 0, 1, 100, 99);
  const auto before = s.msc().ArrayMyTask;
  p->DestroyPanel();
  p = open();
  press(*p, 0);
  press(*p, 2);
  EXPECT_EQ(s.msc().ArrayMyTask, before) << "all ten slots in use";
  EXPECT_EQ(p->t_mestext->text.substr(p->t_mestext->text.size() - ev(251).size()), ev(251));
  EXPECT_EQ(labels(*p), (std::vector<std::string>{ev(70)}));
  press(*p, 0);
  EXPECT_EQ(s.engine().time.timeScale, 2) << "leaving gives the speed back";
}

TEST_F(Quests, HandingInPaysRaisesBothRelationsAlikeAndFreesTheSlot) {
  // Slot 3 holds a task of this quest-giver and slot 5 one of npc 13, which must not be listed.
  // The squad starts one piece short of the three needed.
  s.msc().ArrayMyTask[3] = task(1, "Art", 2, 3, 7000);
  s.msc().ArrayMyTask[5] = task(0, "Equip", 16, 5, 900, kNpc + 1);
  squad->Inventory = {{"Art", 2, 2}};
  // The two relations start apart, so that raising both by one amount can be told from setting
  // them to the same value.
  rel(player, kQuesterGroup) = 40;
  rel(kQuesterGroup, player) = 60;
  const int money = s.msc().player_group()->money;
  const int exp = s.msc().player_group()->Exp;
  // Another quest-giver of the same identity takes it, whatever sector the task came from.
  s.msc().ArrayMyTask[3].SectorId = 9;
  QuesterPanel_Scripts* p = open(quest_giver(kNpc, kQuesterGroup));
  ASSERT_EQ(labels(*p), (std::vector<std::string>{ev(184), ev(185), ev(46)}));
  press(*p, 1);
  EXPECT_EQ(labels(*p), (std::vector<std::string>{GetTaskName(s.msc().ArrayMyTask[3])})) << "only this quest-giver's tasks";
  press(*p, 0);
  EXPECT_NE(p->t_mestext->text.find(ev(188) + " " + GetTaskName(s.msc().ArrayMyTask[3])), std::string::npos);
  EXPECT_EQ(labels(*p), (std::vector<std::string>{ev(190), ev(191)})) << "two of three pieces: no hand-in";

  squad->Inventory = {{"Art", 2, 3}};
  // Chooses slot 3 again directly, because the answers were worked out when the squad had only two
  // pieces.
  p->press_to_completed_task(3);
  ASSERT_EQ(labels(*p), (std::vector<std::string>{ev(189), ev(190), ev(191)}));
  press(*p, 0);
  EXPECT_TRUE(squad->Inventory.empty());
  EXPECT_EQ(s.msc().player_group()->money, money + 7000);
  EXPECT_EQ(s.msc().player_group()->Exp, exp + 10);
  EXPECT_EQ(s.msc().other_mission_complete, 1);
  // The raise is drawn, so only its range of 10 to 49 is checked. The other direction must then
  // have grown by this very number.
  const int r = rel(player, kQuesterGroup) - 40;
  EXPECT_GE(r, 10);
  EXPECT_LE(r, 49);
  EXPECT_EQ(rel(kQuesterGroup, player), 60 + r);
  EXPECT_EQ(s.msc().ArrayMyTask[3], Task_Svcls{});
  EXPECT_EQ(p->Iselectmytaskid, kNone);
  EXPECT_NE(p->t_mestext->text.find(ev(235)), std::string::npos);
  EXPECT_EQ(labels(*p), (std::vector<std::string>{ev(184), ev(46)})) << "back to the main answers";

  s.msc().ArrayMyTask[4] = task(0, "Equip", 16, 2, 500, kNpc, kNone);
  squad->Inventory = {{"Equip", 16, 2}};
  p->press_to_completed_task(4);
  p->press_task_true();
  EXPECT_EQ(rel(player, kQuesterGroup), 40 + r) << "a task of no group changes no relation";
}

TEST_F(Quests, GivingUpCostsTwentyFiveOnlyAboveThirty) {
  // 30 is the last value that costs nothing; 31 is the first that does, and 31 - 25 = 6. Both
  // directions follow the same rule.
  for (auto [start, after] : std::vector<std::pair<int, int>>{{30, 30}, {31, 6}}) {
    s.msc().ArrayMyTask[0] = task(0, "Equip", 15, 5, 100);
    // Nine pieces are more than the five asked for, so a hand-in would be possible and would show
    // up as missing items.
    squad->Inventory = {{"Equip", 15, 9}};
    rel(player, kQuesterGroup) = start;
    rel(kQuesterGroup, player) = start;
    QuesterPanel_Scripts* p = open();
    p->press_to_completed_task(0);
    p->press_task_false();
    EXPECT_EQ(rel(player, kQuesterGroup), after) << start;
    EXPECT_EQ(rel(kQuesterGroup, player), after) << start;
    EXPECT_EQ(s.msc().ArrayMyTask[0], Task_Svcls{});
    EXPECT_EQ(squad->Inventory, (Inv{{"Equip", 15, 9}})) << "nothing is taken";
    EXPECT_NE(p->t_mestext->text.find(ev(239)), std::string::npos);
    p->DestroyPanel();
  }
}

TEST_F(Quests, AHostileQuestGiverStaysAwayAndAGoneSquadEndsTheDialogue) {
  // Only the quest-giver's view of the player is made hostile. The new quest-giver hides within
  // the next frame.
  rel(kQuesterGroup, player) = -10;
  QuestNpc_Scripts* hostile = quest_giver(kNpc, kQuesterGroup);
  s.h.step_frames(1);
  EXPECT_FALSE(hostile->gameObject().activeSelf());

  s.msc().ArrayMyTask[0] = task(0, "Equip", 15, 5, 100);
  QuesterPanel_Scripts* p = open();
  platform::Ref<QuesterPanel_Scripts> ref = p;
  s.h.scene().Destroy(&squad->gameObject());
  // The frame lets the squad's removal take effect while the dialogue is open. The next press then
  // closes the panel and restores the speed.
  s.h.step_frames(1);
  p->press_to_completed_task(0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.engine().time.timeScale, 2);
  EXPECT_EQ(s.msc().ArrayMyTask[0].clsTask, 0) << "the task stays";
}

}  // namespace
}  // namespace karvell::testing
