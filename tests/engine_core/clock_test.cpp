/*
 * Steps a harness frame by frame and compares game time, which timeScale stretches or stops, with
 * unscaled time, which it leaves alone. Fixed updates and delayed calls are shown to follow game
 * time, while frame hooks are counted per frame. A small counting component serves both as a probe
 * for fixed updates and as an owner for delayed calls.
 */
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/engine.h"

namespace {

struct Ticker : platform::Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

TEST(Clock, ScaledAndUnscaledTime) {
  karvell::testing::Harness h;
  auto& t = h.engine().time;
  h.step_seconds(1.0);
  EXPECT_NEAR(t.time, 1.0, 1e-4);
  t.timeScale = 2;
  h.step_seconds(1.0);
  // One second at scale 1 plus one at scale 2 makes 3 of game time but 2 of unscaled time.
  EXPECT_NEAR(t.time, 3.0, 1e-4);
  EXPECT_NEAR(t.unscaledTime, 2.0, 1e-4);
  t.timeScale = 0;
  h.step_frames(10);
  EXPECT_NEAR(t.time, 3.0, 1e-4);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.0f);
  EXPECT_GT(t.unscaledDeltaTime, 0.0f);
}

TEST(Clock, FixedStepRunsFiftyTimesPerGameSecond) {
  karvell::testing::Harness h;
  auto* ticker = h.scene().Create("t")->AddComponent<Ticker>();
  h.step_frames(1);  // Start happens on the first frame
  ticker->fixed = 0;
  h.step_seconds(2.0);
  // 2.0 s in fixed steps of 0.02 s is 100 calls; one either way allows for a remainder carried
  // between frames.
  EXPECT_NEAR(ticker->fixed, 100, 1);
  h.engine().time.timeScale = 0;
  h.step_seconds(1.0);
  EXPECT_NEAR(ticker->fixed, 100, 1);
}

TEST(Clock, DelayedCallsRunOnGameTimeAndDieWithTheirObject) {
  karvell::testing::Harness h;
  auto& s = h.scene();
  auto* a = s.Create("a")->AddComponent<Ticker>();
  auto* b = s.Create("b")->AddComponent<Ticker>();
  int fired_a = 0, fired_b = 0, repeats = 0;
  a->Invoke([&] { ++fired_a; }, 2.0f);
  b->Invoke([&] { ++fired_b; }, 2.0f);
  b->InvokeRepeating([&] { ++repeats; }, 0.5f, 0.5f);
  h.step_seconds(1.2);
  // Due at 0.5 and 1.0 s; the next would come at 1.5 s, after the 1.2 s stepped.
  EXPECT_EQ(repeats, 2);
  s.Destroy(&b->gameObject());
  h.engine().time.timeScale = 0;
  h.step_seconds(3.0);
  EXPECT_EQ(fired_a, 0);  // paused
  h.engine().time.timeScale = 1;
  // Game time reaches 1.2 + 1.0 = 2.2 s, past the 2.0 s delay. The paused 3 s did not count.
  h.step_seconds(1.0);
  EXPECT_EQ(fired_a, 1);
  EXPECT_EQ(fired_b, 0);
  EXPECT_EQ(repeats, 2);
}

TEST(Clock, CancelInsideARepeatingCallStopsIt) {
  karvell::testing::Harness h;
  auto* a = h.scene().Create("a")->AddComponent<Ticker>();
  int n = 0;
  a->InvokeRepeating([&] { if (++n == 3) a->CancelInvoke(); }, 0.1f, 0.1f);
  h.step_seconds(2.0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(h.engine().scheduled_count(), 0u);
}

TEST(Clock, ZeroDelayChainWaitsAFrameEachStep) {
  karvell::testing::Harness h;
  auto* a = h.scene().Create("a")->AddComponent<Ticker>();
  int n = 0;
  // The closure refers to itself by reference, so the variable must stay alive while frames run. A
  // call queued with zero delay from inside a call waits for the next frame; otherwise this chain
  // would never leave the first one.
  std::function<void()> again = [&] { ++n; a->Invoke(again, 0); };
  a->Invoke(again, 0);
  h.step_frames(5);
  EXPECT_EQ(n, 5);
}

TEST(Clock, HooksRunEachFrameUntilTheyAreDoneAndMayAddHooks) {
  karvell::testing::Harness h;
  auto& e = h.engine();
  int runs = 0, added_runs = 0, every_frame = 0;
  e.add_hook(platform::Phase::LateFrame, [&] { ++every_frame; });
  // Returning false keeps the hook for the next frame and returning true removes it.
  e.add_hook_until(platform::Phase::LateFrame, [&] {
    if (++runs < 3) return false;
    // Adding from inside a hook must not disturb the hook that is running.
    for (int i = 0; i < 64; ++i) e.add_hook_until(platform::Phase::LateFrame, [&] { ++added_runs; return true; });
    return true;
  });
  h.step_frames(6);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(added_runs, 64) << "each added one-off hook ran once";
  EXPECT_EQ(every_frame, 6);
}

}  // namespace
