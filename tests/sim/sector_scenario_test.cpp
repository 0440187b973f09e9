// The simulation core in a real sector scene, started as the menu would start a new campaign.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "sim/main_script.h"
#include "sim/messages.h"
#include "sim_fixture.h"
#include "persistence/game_start.h"

namespace karvell::testing {
namespace {

// Owns a harness with a freshly started campaign. The constructor cannot use ASSERT macros, which
// return from the function, so a failed start is recorded and the tests check `msc` for null
// before they go on.
struct Campaign {
  Harness h{3, true};
  Loader* loader = nullptr;
  MainScript* msc = nullptr;

  explicit Campaign(bool night) {
    NewCampaign c;
    c.night = night;
    const SectorStart start = prepare_new_campaign(h.engine(), c);
    EXPECT_TRUE(start.ok()) << start.error;
    EXPECT_TRUE(h.load_scene(start.scene));
    // The scene gets a few frames to start up before the static references are read.
    h.step_frames(3);
    loader = Loader::lngc.get();
    msc = Loader::msc.get();
  }
  // Runs before the harness member is destroyed, so the static references do not outlive the scene
  // they point into.
  ~Campaign() { Loader::reset_static_refs(); }

  // Takes the first one in LocalsArray order and gives null when every local has an owner.
  Local_Scripts* first_free_local() const {
    for (const auto& o : loader->LocalsArray)
      if (auto* l = o->GetComponent<Local_Scripts>(); l && l->IdGpCapture == kNone) return l;
    return nullptr;
  }
};

TEST(SectorScenario, ThePlayersSquadCapturesAFreeLocalOfANewCampaign) {
  Campaign c(false);
  ASSERT_NE(c.msc, nullptr);
  Local_Scripts* local = c.first_free_local();
  ASSERT_NE(local, nullptr);
  Groups_Scripts* player = c.msc->player_group();
  const int money = player->money;
  const int captured = player->LocalCapture;

  make_test_squad(c.h.scene(), *c.msc, c.loader->m_squade_cnt.get(), c.loader->IdGroup, local->gameObject().position());
  // Brackets the capture time: after 10 seconds the local is still free, and after 20.6 seconds in
  // all it has changed hands.
  c.h.step_seconds(10);
  EXPECT_EQ(local->IdGpCapture, kNone);
  c.h.step_seconds(10.6);
  EXPECT_EQ(local->IdGpCapture, c.loader->IdGroup);
  EXPECT_EQ(player->LocalCapture, captured + 1);
  EXPECT_GT(player->money, money);
  // The sector's influence equals the share of exactly one capture.
  EXPECT_EQ(c.msc->SectorInfluence, c.loader->AdInfFCapt);
  EXPECT_EQ(local->marker->color, c.msc->cl_Frend);

  bool announced = false;
  for (platform::GameObject* o : c.h.scene().objects())
    if (auto* m = o->GetComponent<Message_Scripts>(); m && m->t_message && o->name == "FastMessage")
      announced = announced || m->t_message->text.ends_with("\n" + c.loader->event_text(316));
  EXPECT_TRUE(announced);
}

TEST(SectorScenario, ANightStartTurnsToDayAtFive) {
  Campaign c(true);
  ASSERT_NE(c.msc, nullptr);
  EXPECT_EQ(c.msc->hh, 3);
  EXPECT_EQ(c.msc->DayStatus, kDayStatusNight);
  EXPECT_TRUE(c.loader->m_NightObject->activeSelf());
  c.msc->hh = 4;
  c.msc->mm = 59;
  // Filling the minute counter up to its limit makes the next frame count one game minute. From
  // 04:59 this carries into the hour, and the change to day has to happen in that same frame.
  c.msc->timeMinute = c.msc->TimGameMin;
  c.h.step_frames(1);
  EXPECT_EQ(c.msc->GetNowTime(), "05:00");
  EXPECT_EQ(c.msc->DayStatus, kDayStatusDay);
  EXPECT_FALSE(c.loader->m_NightObject->activeSelf());
}

}  // namespace
}  // namespace karvell::testing
