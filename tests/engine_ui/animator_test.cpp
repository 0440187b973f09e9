/*
 * Plays keyframed clips on scene objects, advances engine time through a harness, and checks the
 * current state, the animated values and the callbacks at chosen moments. One test walks a
 * five-state machine joined by bool, trigger and end-of-clip transitions; the others use a single
 * clip to cover time scaling, destruction from a callback and looping. Elapsed time adds up over
 * successive step calls, so changing one step or clip length shifts what the later checks in that
 * test see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/ui/widgets.h"

namespace {

using namespace platform;

// A side panel: hidden off the right edge, "show" slides it in, "hide" slides it out, and the
// trigger "reload" plays a short refill; the clips call back into the panel at set times.
struct SidePanel {
  GameObject* panel;
  Animator* anim;
  std::vector<std::string> calls;
};

SidePanel make_panel(karvell::testing::Harness& h) {
  SidePanel p;
  Ui& ui = h.engine().ui();
  p.panel = &ui::make_image(ui.canvas(), "SidePanel")->gameObject();
  ui::rect(p.panel)->anchor_at({1, 0.5f}, {300, 0}, {220, 300});
  p.anim = p.panel->AddComponent<Animator>();
  // Added first, so the animator rests here with no Play call. A zero-length clip with one key
  // just holds a pose.
  p.anim->add_clip("hidden", 0).position("", {{0, {300, 0}}});
  p.anim->add_clip("show", 0.5f).position("", {{0, {300, 0}}, {0.5f, {-10, 0}}}).event(0.25f, [&p] {
    p.calls.push_back("fill");
  });
  p.anim->add_clip("shown", 0).position("", {{0, {-10, 0}}});
  p.anim->add_clip("hide", 0.4f).position("", {{0, {-10, 0}}, {0.4f, {300, 0}}}).on_end([&p] {
    p.calls.push_back("hidden");
  });
  p.anim->add_clip("reload", 0.3f).scale("", {{0, 1.0f}, {0.15f, 0.9f}, {0.3f, 1.0f}}).on_end([&p] {
    p.calls.push_back("refill");
  });
  p.anim->on_bool("hidden", "show", true, "show");
  p.anim->on_end("show", "shown");
  // Leaving is possible only from "shown", so clearing the bool in mid-slide takes effect once the
  // slide in has ended.
  p.anim->on_bool("shown", "show", false, "hide");
  p.anim->on_end("hide", "hidden");
  p.anim->on_trigger("shown", "reload", "reload");
  p.anim->on_end("reload", "shown");
  return p;
}

TEST(Animator, PanelSlidesInAndOutAndCallsBack) {
  karvell::testing::Harness h;
  SidePanel p = make_panel(h);
  auto x = [&] { return ui::rect(p.panel)->anchoredPosition.x; };
  h.step_frames(2);
  EXPECT_EQ(p.anim->current_state(), "hidden");
  EXPECT_FLOAT_EQ(x(), 300);

  p.anim->SetBool("show", true);
  // 0.2 s is inside the 0.5 s slide but before the event at 0.25 s, so the panel is moving and
  // nothing has been called.
  h.step_seconds(0.2);
  EXPECT_EQ(p.anim->current_state(), "show");
  EXPECT_LT(x(), 300);
  EXPECT_GT(x(), -10);
  EXPECT_TRUE(p.calls.empty());
  h.step_seconds(0.1);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"fill"}));
  // 0.6 s in total, past the 0.5 s clip, so the end transition has run.
  h.step_seconds(0.3);
  EXPECT_EQ(p.anim->current_state(), "shown");
  EXPECT_FLOAT_EQ(x(), -10);

  // The trigger waits in states that do not use it, and is used once.
  p.anim->SetTrigger("reload");
  h.step_frames(1);
  EXPECT_EQ(p.anim->current_state(), "reload");
  EXPECT_FALSE(p.anim->trigger_set("reload"));
  h.step_seconds(0.4);
  EXPECT_EQ(p.anim->current_state(), "shown");
  EXPECT_FLOAT_EQ(p.panel->localScale, 1.0f);
  EXPECT_EQ(p.calls.back(), "refill");

  // "show" stayed true through the reload, which is why the panel came back to "shown" and
  // remained there until now.
  p.anim->SetBool("show", false);
  h.step_seconds(0.5);
  EXPECT_EQ(p.anim->current_state(), "hidden");
  EXPECT_FLOAT_EQ(x(), 300);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"fill", "refill", "hidden"}));
}

TEST(Animator, PlaysWhilePausedOnlyOnUnscaledTime) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  GameObject* msg = &ui::make_text(ui.canvas(), "Message", "<color=#FFCB70>12:00</color> текст")->gameObject();
  auto* anim = msg->AddComponent<Animator>();
  int ends = 0;
  anim->add_clip("fade", 1.0f).alpha("", {{0, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}).on_end([&] { ++ends; });
  h.engine().time.timeScale = 0;
  h.step_seconds(0.75);
  // 0.75 s is halfway between the keys at 0.5 s (alpha 1) and 1.0 s (alpha 0). Alpha falls by 2
  // per second there, so the tolerance allows about 0.015 s of frame rounding.
  EXPECT_NEAR(msg->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.03f);
  h.step_seconds(0.5);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(ui::is_shown(msg));  // faded out
  h.step_seconds(1.0);
  EXPECT_EQ(ends, 1);  // a finished clip calls back once

  // timeScale is still 0, so on scaled time the replayed clip stays at its start and never reaches
  // its end callback.
  anim->unscaled_time = false;
  anim->Play("fade");
  h.step_seconds(2.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(anim->state_time(), 0);
}

TEST(Animator, EndCallbackMayDestroyTheObject) {
  karvell::testing::Harness h;
  Ui& ui = h.engine().ui();
  GameObject* screen = &ui::make_image(ui.canvas(), "LanguageScreen")->gameObject();
  auto* anim = screen->AddComponent<Animator>();
  int later = 0;
  anim->add_clip("intro", 0.5f)
      .color("", {{0, Color{1, 1, 1, 0}}, {0.5f, Color{1, 1, 1, 1}}})
      .on_end([&] { h.scene().Destroy(screen); })
      .on_end([&] { ++later; });
  h.step_seconds(1.0);
  EXPECT_EQ(ui::find(h.scene(), "Canvas/LanguageScreen"), nullptr);
  EXPECT_EQ(later, 0);  // the object went away; its remaining events do not run
}

TEST(Animator, LoopingClipRepeatsEvents) {
  karvell::testing::Harness h;
  GameObject* blink = h.scene().Create("blink");
  auto* anim = blink->AddComponent<Animator>();
  anim->unscaled_time = false;
  int ticks = 0;
  anim->add_clip("pulse", 0.5f, true).scale("", {{0, 1.0f}, {0.25f, 1.2f}, {0.5f, 1.0f}}).event(0.25f, [&] { ++ticks; });
  // Events fall at 0.25, 0.75, 1.25 and 1.75 s; the next would be at 2.25 s, so 2.1 s leaves room
  // for frame rounding.
  h.step_seconds(2.1);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(anim->current_state(), "pulse");
}

}  // namespace
