// A started campaign sector with the real catalogues and texts, and squads to hand items to.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "persistence/pref_keys.h"
#include "platform/prefs.h"
#include "sim/sim_fixture.h"
#include "world_startup/startup_fixture.h"

namespace karvell::testing {

struct ItemsSector : StartedSector {
  explicit ItemsSector(int lang = pref::kLangRussian, uint64_t seed = 1) : StartedSector(seed) {
    engine().prefs().SetInt(pref::lang_id, lang);
    new_campaign();
  }

  Items& items() { return *Loader::itmc; }

  // A squad of the player's group with `count` warriors at map position `at`.
  Squade_Scripts* squad(int count = 1, platform::Vec2 at = {0, 0}) {
    return make_test_squad(h.scene(), msc(), loader().m_squade_cnt.get(), loader().IdGroup, at, count);
  }

  // Game randomness from here on comes from the returned script.
  ScriptedRandom& script_random() {
    auto r = std::make_unique<ScriptedRandom>();
    ScriptedRandom& ref = *r;
    engine().set_random(std::move(r));
    return ref;
  }
};

}  // namespace karvell::testing
