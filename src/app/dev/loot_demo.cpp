/*
 * Lays three corpses around the player's first warrior and opens the loot panel on those close by.
 * The late-frame hook repeats try_open until it returns true, either after the panel is opened or
 * when the first corpse cannot be made.
 */
#include "app/dev/loot_demo.h"

#include <memory>

#include "app/dev/dev_common.h"
#include "items/corpses.h"
#include "items/loot_panel.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

// Waits for a running sector (the start-up restores the game speed), then acts once.
bool try_open(platform::Engine& engine) {
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  if (!loader || !msc || engine.time.timeScale <= 0) return false;
  Squade_Scripts* squad = first_player_squad(*loader);
  if (!squad) return false;
  // front() needs a list that is not empty; this relies on first_player_squad passing over squads
  // without warriors.
  Warrior_Scripts* w = squad->living_warriors().front();
  platform::GameObject& body = w->gameObject();
  const platform::Vec2 at = body.position();
  constexpr float K = platform::kCanvasPerGround;
  if (!msc->Create_DeathCorpse(w->Index_Weapon, w->Index_Armore, body)) {
    platform::log::warn("loot demo: no corpse template");
    return true;
  }
  msc->Create_DeathCorpse_Mutant(at + platform::Vec2{0.2f * K, 0}, 0);
  // Collected before the third corpse is made. That one would be left out by distance too: at
  // (-1.2, 0.6) it lies about 1.34 ground units away, against a radius of 0.5.
  const auto near = corpses_near(engine.scene(), at, 0.5f);
  msc->Create_DeathCorpse_Mutant(at + platform::Vec2{-1.2f * K, 0.6f * K}, 1);
  open_loot_panel(squad->gameObject(), near);
  return true;
}

}  // namespace

void schedule_loot_demo(platform::Engine& engine) {
  engine.add_hook_until(platform::Phase::LateFrame, [&engine] { return try_open(engine); });
}

}  // namespace karvell
