#include "app/dev/messages_demo.h"

#include <memory>

#include "platform/engine.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {

struct DemoState {
  double started = -1;  // unscaled time at which the first messages went out
  bool panel_sent = false;
};

// The texts the game itself sends on these channels, so the demo shows real lengths and both
// languages.
void send_first_messages(MainScript& msc) {
  msc.SendFastMessage(msc.time_header() + MainScript::event_text(316));
  msc.SendFastMessage(msc.time_header() + MainScript::event_text(133));
  msc.SendFastMessage(msc.plain_header() + MainScript::event_text(217));
  const Local_Scripts* first = sim::local(0);
  msc.show_top_message(MainScript::event_text(47) + " '" + (first ? first->NameLocal : std::string()) + "'");
  msc.show_quickmessage(MainScript::event_text(223) + " " + sim::sector_name(1));
  msc.show_quickmessage(MainScript::event_text(223) + " " + sim::sector_name(2));
}

// Waits for a running sector (the start-up restores the game speed), then for the panel's time.
bool step(platform::Engine& engine, DemoState& state) {
  MainScript* msc = Loader::msc.get();
  if (!msc) return state.started >= 0;
  if (state.started < 0) {
    if (engine.time.timeScale <= 0) return false;
    state.started = engine.time.unscaledTime;
    send_first_messages(*msc);
    return false;
  }
  if (engine.time.unscaledTime - state.started < kMessagesDemoPanelAfter) return false;
  msc->show_panel_message(MainScript::event_text(9), MainScript::event_text(76));
  return true;
}

}  // namespace

void schedule_messages_demo(platform::Engine& engine) {
  auto state = std::make_shared<DemoState>();
  engine.add_hook_until(platform::Phase::LateFrame, [&engine, state] { return step(engine, *state); });
}

}  // namespace karvell
