/*
 * Sends the player's first squad to search an anomaly and winds the clock forward to a blowout.
 * The late-frame hook calls try_start until it returns true: false means that the sector or the
 * squad is not there yet, true that the demo has acted or given up, so it acts only once.
 */
#include "app/dev/hazards_demo.h"

#include <memory>

#include "app/dev/dev_common.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "sim/main_script.h"
#include "ui/camera_scroll.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/loader.h"

namespace karvell {

namespace {

// Returns -1 without a detector, and a tie in price keeps the earlier one. The Id found also
// serves as an index into all_equip, so an entry's Id must equal its position.
int best_detector(const Items& items) {
  int best = -1;
  for (const Equip_Class& e : items.all_equip)
    if (e.Addtag && *e.Addtag == "detector" && (best < 0 || e.ArtMaxPrice > items.all_equip[static_cast<size_t>(best)].ArtMaxPrice))
      best = e.Id;
  return best;
}

// Waits for a running sector (the start-up restores the game speed), then acts once.
bool try_start(platform::Engine& engine) {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  if (!loader || !msc || !Loader::itmc || engine.time.timeScale <= 0) return false;
  Squade_Scripts* squad = first_player_squad(*loader);
  if (!squad) return false;

  // Set before the checks below, so the blowout comes even in a sector without an anomaly.
  msc->HourToBlow = 1;
  msc->mm = 59;
  msc->timeMinute = 0;

  const int detector = best_detector(*Loader::itmc);
  platform::GameObject* anomaly = loader->ArrayAnomalies.empty() ? nullptr : loader->ArrayAnomalies.front().get();
  if (detector < 0 || !anomaly) {
    platform::log::warn("hazards demo: no detector in the catalogue or no anomaly in this sector");
    return true;
  }
  const platform::Vec2 at = platform::map_to_ground(anomaly->position());
  for (Warrior_Scripts* w : squad->living_warriors()) {
    if (w->my_agent) w->my_agent->Warp(at);
    else w->gameObject().set_position(anomaly->position());
    // Without this the old target would stand and could lead the warrior away again.
    w->MovePosition = {at.x, 0, at.y};
  }
  msc->addItemToSquade(squad->gameObject(), std::string(kTagEquip), detector, 1);
  msc->UseItems(squad->gameObject(), detector, anomaly);
  camera_look_at(*loader, {at.x, 10, at.y});
  return true;
}

}  // namespace

void schedule_hazards_demo(platform::Engine& engine) {
  engine.add_hook_until(platform::Phase::LateFrame, [&engine] { return try_start(engine); });
}

}  // namespace karvell
