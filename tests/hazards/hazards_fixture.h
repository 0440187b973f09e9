// A campaign sector started as the game starts it, with helpers to keep it quiet (no mutants
// unless a test asks for them), to place squads and to move the clock on by whole hours.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hazards/anomalies.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/ui/text.h"
#include "sim/messages.h"
#include "sim/sector_access.h"
#include "sim/sim_fixture.h"
#include "units/monster.h"
#include "world_startup/startup_fixture.h"

namespace karvell::testing {

struct HazardSector : StartedSector {
  explicit HazardSector(uint64_t seed = 1) : StartedSector(seed) {}

  platform::Scene& scene() { return h.scene(); }

  // Sector 0 of the content with `locals` locals in a row (the first the player's base), no
  // commanders, and no mutants about.
  void open_quiet(int locals = 4) {
    synthetic_campaign(locals, 1);
    remove_mutants();
  }
  // Sector 0 as a new campaign begins it, commanders and mutants included.
  void open_campaign() { new_campaign({0, 0, 1, false}); }

  void remove_mutants() {
    for (Monster_Scripts* m : mutants()) scene().Destroy(&m->gameObject());
    msc().MonsterHave = 0;
  }
  std::vector<Monster_Scripts*> mutants() {
    std::vector<Monster_Scripts*> out;
    for (platform::GameObject* o : scene().objects())
      if (!o->destroyed())
        if (auto* m = o->GetComponent<Monster_Scripts>(); m && !m->die) out.push_back(m);
    return out;
  }

  // A squad of `group` with `count` warriors at map position `at`.
  Squade_Scripts* squad(int group, platform::Vec2 at, int count = 1) {
    return make_test_squad(scene(), msc(), loader().m_squade_cnt.get(), group, at, count);
  }

  std::vector<Anomalies_Scripts*> anomalies() {
    std::vector<Anomalies_Scripts*> out;
    for (const auto& ref : loader().ArrayAnomalies) out.push_back(ref->GetComponent<Anomalies_Scripts>());
    return out;
  }

  // Game randomness from here on comes from the returned script.
  ScriptedRandom& script_random() {
    auto r = std::make_unique<ScriptedRandom>();
    ScriptedRandom& ref = *r;
    engine().set_random(std::move(r));
    return ref;
  }

  // Runs the frame in which the clock reaches the next full hour.
  void tick_hour() {
    msc().mm = 59;
    msc().timeMinute = msc().TimGameMin;
    h.step_frames(1);
  }

  std::vector<std::string> history() {
    std::vector<std::string> out;
    for (const auto& m : msc().history()) out.push_back(m.Message);
    return out;
  }
  bool history_has(const std::string& line) {
    for (const auto& m : history())
      if (m == line) return true;
    return false;
  }
  static const std::string& ev(int n) { return MainScript::event_text(n); }

  // Texts of the fast messages (as sent) and quick messages (as shown, in capitals) in the scene.
  std::vector<std::string> fast_texts() {
    std::vector<std::string> out;
    for (platform::GameObject* o : scene().objects())
      if (!o->destroyed() && o->name == "FastMessage")
        if (auto* m = o->GetComponent<Message_Scripts>(); m && m->t_message) out.push_back(m->t_message->text);
    return out;
  }
  std::vector<std::string> quick_texts() {
    std::vector<std::string> out;
    for (platform::GameObject* o : scene().objects())
      if (!o->destroyed())
        if (auto* q = o->GetComponent<Quickmessage_script>(); q && q->t_labeltext) out.push_back(q->t_labeltext->text);
    return out;
  }
  std::string shown(const std::string& text) { return platform::upper(text, sim::language(engine())); }
  bool fast_shown(const std::string& text) {
    for (const auto& t : fast_texts())
      if (t == text) return true;
    return false;
  }
  bool quick_shown(const std::string& text) {
    for (const auto& t : quick_texts())
      if (t == shown(text)) return true;
    return false;
  }
};

}  // namespace karvell::testing
