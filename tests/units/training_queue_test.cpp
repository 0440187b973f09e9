/*
 * Follows a training order from queueing to the finished squad, and through cancelling, losing the
 * base and refusals. Queueing takes the money and the places at once. The queue then trains one
 * order at a time on game time, spawns the squad at the base and moves on to the next. The tests
 * step the clock and compare money, warrior count, queue slots and the squads found in the scene.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "units_fixture.h"
#include "world/groups.h"

namespace karvell::testing {
namespace {

// Starts each test with 20000 in money and 2 of 16 places used, so the totals in the tests can be
// worked out from the orders.
struct Queue : ::testing::Test {
  UnitsSector u;
  Creater_Scripts* queue = nullptr;

  void SetUp() override {
    platform::GameObject* ui = u.engine().ui().canvas();
    queue = make_training_queue(*ui, *ui);
    u.msc().group(0)->money = 20000;
    u.record().current_warriors_count = 2;
    u.record().max_warriors_count = 16;
  }
  // Reads the scene and not the queue, so it shows what was really spawned.
  std::vector<Squade_Scripts*> squads_of(int group) {
    std::vector<Squade_Scripts*> out;
    for (Squade_Scripts* s : u.scene().FindObjectsOfType<Squade_Scripts>())
      if (s->GroupId == group) out.push_back(s);
    return out;
  }
  // Ranks 0, 0 and 1: 15 s of training (5 each), 3000 RUB.
  CreaterSqClass order() { return player_composition({0, 0, 1, kNone}); }
};

TEST_F(Queue, AQueuedSquadAppearsAtTheBaseAfterItsTime) {
  const CreaterSqClass c = order();
  EXPECT_EQ(c.warriorscount, 3);
  EXPECT_FLOAT_EQ(c.TimeToCreate, 15);
  EXPECT_EQ(c.price, 3000);
  // Copied now, because the squad is given another name when it is spawned.
  const std::string queued_name = *c.NameSq;
  ASSERT_EQ(queue_squad_for_training(*queue, c), "");
  // Places are counted when the order is accepted and not at the spawn: 2 + 3 = 5. The price goes
  // at the same moment: 20000 - 3000 = 17000.
  EXPECT_EQ(u.record().current_warriors_count, 5);
  EXPECT_EQ(u.msc().group(0)->money, 17000);
  EXPECT_TRUE(queue->Create);
  EXPECT_EQ(queue->IndexNow, 0);
  EXPECT_FLOAT_EQ(queue->sl_Progress->maxValue, 15);

  // Just short of the 15 seconds; the next 0.2 takes it to 15.1 and the squad appears.
  u.step(14.9);
  EXPECT_TRUE(squads_of(0).empty());
  EXPECT_NEAR(queue->sl_Progress->value(), 14.9f, 0.05f);
  u.step(0.2);
  const auto made = squads_of(0);
  ASSERT_EQ(made.size(), 1u);
  Squade_Scripts* sq = made[0];
  EXPECT_EQ(sq->warrior_count(), 3);
  EXPECT_EQ(sq->warrior(2)->IdRank, 1);
  EXPECT_NE(sq->PlNameSq, queued_name) << "the trained squad gets a fresh call-sign";
  EXPECT_TRUE(is_call_sign(sq->PlNameSq)) << sq->PlNameSq;
  const platform::Vec2 base = u.s.locals[0]->gameObject().position();
  for (Warrior_Scripts* w : sq->living_warriors()) EXPECT_LE(platform::distance(w->map_position(), base), 16.0f);
  EXPECT_FALSE(Creater_Scripts::is_queued(queue->array_Squades[0]));
  EXPECT_FALSE(queue->Create);
  EXPECT_EQ(queue->IndexNow, kNone);
  EXPECT_EQ(u.s.fast_texts().back(), u.msc().time_header() + SimSector::ev(105));
  EXPECT_EQ(u.record().current_warriors_count, 5) << "the queue does not count again";
}

TEST_F(Queue, TheSecondOrderStartsTheMomentTheFirstIsSpawned) {
  ASSERT_EQ(queue_squad_for_training(*queue, order()), "");
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({2, kNone, kNone, kNone})), "");
  EXPECT_EQ(queue->IndexNow, 0);
  u.step(15.1);
  EXPECT_EQ(squads_of(0).size(), 1u);
  EXPECT_TRUE(queue->Create);
  EXPECT_EQ(queue->IndexNow, 1);
  // One warrior, so 5 seconds. The bar for the second order starts afresh and needs no new call
  // from outside.
  EXPECT_FLOAT_EQ(queue->timeToCreate, 5);
  u.step(5.1);
  EXPECT_EQ(squads_of(0).size(), 2u);
  EXPECT_EQ(queue->IndexNow, kNone);
}

TEST_F(Queue, CancellingTheOneInTrainingRefundsAndAWaitingOneOnlyFreesItsPlaces) {
  ASSERT_EQ(queue_squad_for_training(*queue, order()), "");                                    // 3000, 3 places
  ASSERT_EQ(queue_squad_for_training(*queue, player_composition({1, 1, kNone, kNone})), "");  // 2000, 2 places
  EXPECT_EQ(u.msc().group(0)->money, 15000);
  // 2 + 3 + 2 = 7 places, and 20000 - 3000 - 2000 leaves 15000.
  EXPECT_EQ(u.record().current_warriors_count, 7);
  u.step(3);

  queue->PrssCancel(1);
  EXPECT_EQ(u.msc().group(0)->money, 15000) << "a waiting order is not refunded";
  EXPECT_EQ(u.record().current_warriors_count, 5);
  EXPECT_TRUE(queue->Create) << "the one in training goes on";

  // Gives back 3000, so 15000 becomes 18000, and frees three places. The 2000 of the waiting order
  // stays spent.
  queue->PrssCancel(0);
  EXPECT_EQ(u.msc().group(0)->money, 18000);
  EXPECT_EQ(u.record().current_warriors_count, 2);
  EXPECT_FALSE(queue->Create);
  EXPECT_EQ(queue->IndexNow, kNone);
  EXPECT_FLOAT_EQ(queue->times, 0);
  queue->PrssCancel(0);  // a free slot: nothing
  // A slot number outside the queue is ignored as well, and the count does not drop again.
  queue->PrssCancel(7);
  EXPECT_EQ(u.record().current_warriors_count, 2);
  u.step(20);
  EXPECT_TRUE(squads_of(0).empty());
}

TEST_F(Queue, TheBasesLossCancelsEverything) {
  ASSERT_EQ(queue_squad_for_training(*queue, order()), "");
  ASSERT_EQ(queue_squad_for_training(*queue, order()), "");
  // Both orders are in the queue when the base falls: 6000 spent and six places taken, all of
  // which must come back.
  u.msc().Local_Captured(0, 1, 0);
  EXPECT_FALSE(queue->Create);
  for (const CreaterSqClass& slot : queue->array_Squades) EXPECT_FALSE(Creater_Scripts::is_queued(slot));
  // Slot by slot: each cancel starts the next order, which is then cancelled in training.
  EXPECT_EQ(u.msc().group(0)->money, 20000);
  EXPECT_EQ(u.record().current_warriors_count, 2);
}

TEST_F(Queue, TrainingRunsOnGameTime) {
  ASSERT_EQ(queue_squad_for_training(*queue, order()), "");
  u.engine().time.timeScale = 0;
  u.step(30);
  EXPECT_TRUE(squads_of(0).empty());
  EXPECT_FLOAT_EQ(queue->times, 0);
  u.engine().time.timeScale = 2;
  // 7.6 seconds at double speed are 15.2 of game time, past the 15 needed. The 30 seconds at scale
  // 0 added nothing.
  u.step(7.6);
  EXPECT_EQ(squads_of(0).size(), 1u);
}

TEST_F(Queue, RefusalsNameTheirReason) {
  // 14 + 3 = 17 would pass the limit of 16.
  u.record().current_warriors_count = 14;
  EXPECT_EQ(queue_squad_for_training(*queue, order()), SimSector::ev(57));
  u.record().current_warriors_count = 2;
  // One short of the price of 3000, with the places free again, so money is the only obstacle.
  u.msc().group(0)->money = 2999;
  EXPECT_EQ(queue_squad_for_training(*queue, order()), SimSector::ev(32));
  // Plenty of money, so that the full queue is what refuses the next order.
  u.msc().group(0)->money = 100000;
  for (int i = 0; i < kQueueSlots; ++i) ASSERT_EQ(queue_squad_for_training(*queue, player_composition({0, kNone, kNone, kNone})), "");
  EXPECT_EQ(queue_squad_for_training(*queue, order()), SimSector::ev(178));
  queue->CancelledAll();
  u.msc().group(0)->BaseLocal = nullptr;
  EXPECT_EQ(queue_squad_for_training(*queue, order()), SimSector::ev(222));
  // The refused orders took no places, and CancelledAll gave back those of the queued ones.
  EXPECT_EQ(u.record().current_warriors_count, 2);
}

TEST_F(Queue, AnEmptySlotFromTheSaveIsFree) {
  CreaterSqClass restored;  // NameSq null, as the record keeps an unused slot
  queue->array_Squades.assign(kQueueSlots, restored);
  // Looks for the next order to train; slots with a null NameSq must not be picked.
  queue->FindNewNow();
  EXPECT_FALSE(queue->Create);
  u.step(1);
  EXPECT_TRUE(squads_of(0).empty());
  EXPECT_EQ(queue->t_name_now_squade->text, "KARVELL");
}

TEST(QueueFromTheRunner, RanksAreCheckedAndQueued) {
  UnitsSector u;
  // The queue has to exist before the calls below, which are given only the scene and find it
  // there.
  platform::GameObject* ui = u.engine().ui().canvas();
  Creater_Scripts* queue = make_training_queue(*ui, *ui);
  u.msc().group(0)->money = 20000;
  // Refused inputs: a rank of 4, five ranks for four places, a letter and no ranks at all. None of
  // them may start the queue.
  EXPECT_NE(queue_ranks_for_training(u.scene(), "0,4"), "");
  EXPECT_NE(queue_ranks_for_training(u.scene(), "0,0,0,0,0"), "");
  EXPECT_NE(queue_ranks_for_training(u.scene(), "a"), "");
  EXPECT_NE(queue_ranks_for_training(u.scene(), ""), "");
  EXPECT_FALSE(queue->Create);
  EXPECT_EQ(queue_ranks_for_training(u.scene(), "0,0,1"), "");
  // A list shorter than four is filled up with kNone.
  EXPECT_EQ(queue->array_Squades[0].Warrior_Array_idsrank, (std::array<int, 4>{0, 0, 1, kNone}));
}

}  // namespace
}  // namespace karvell::testing
