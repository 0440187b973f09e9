// A started campaign sector with its in-game interface, and ways to look at it as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../world_startup/startup_fixture.h"
#include "kit/panel_kit.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui/animator.h"
#include "platform/ui/query.h"
#include "ui/game_ui.h"
#include "units/squade.h"

namespace karvell::testing {

struct HudSector : ::testing::Test {
  StartedSector s{3};

  void SetUp() override { open(); }
  virtual void open() {
    s.new_campaign();
    s.h.step_seconds(0.5);
  }

  GameUI_Scripts& gui() { return *GameUI_Scripts::of(s.engine()); }
  GameUI_SquadePanel_Scripts& health() { return *gui().gameObject().GetComponent<GameUI_SquadePanel_Scripts>(); }
  Squade_Scripts* own_squad() {
    for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
      if (sq->GroupId == s.loader().IdGroup && sq->warrior_count() > 0) return sq;
    return nullptr;
  }
  Squade_Scripts* other_squad(bool hostile) {
    for (Squade_Scripts* sq : s.h.scene().FindObjectsOfType<Squade_Scripts>())
      if (sq->GroupId != s.loader().IdGroup && sq->warrior_count() > 0 && (sq->RelSq == 2) == hostile) return sq;
    return nullptr;
  }
  std::string text(const std::string& path) { return platform::ui::plain_text_of(s.h.find("GameUI/" + path)); }
  bool shown(const std::string& path) { return platform::ui::is_shown(s.h.find("GameUI/" + path)); }
  // Frames until the side panel's animation has come to rest.
  void settle() {
    for (int i = 0; i < 90; ++i) {
      const std::string& st = gui().panel_animator->current_state();
      if (gui().Show ? st == "shown" && !gui().panel_animator->trigger_set("reload") : st == "hidden") return;
      s.h.step_frames(1);
    }
    ADD_FAILURE() << "the side panel never came to rest";
  }
  // A tap on the unit as the player's finger would, the camera looking at it first.
  void tap(const platform::GameObject& unit) {
    s.engine().camera().position = unit.position();
    s.h.tap_map(unit.position());
    settle();
  }
  void press_key(platform::Key key) {
    s.engine().input().press_key(key);
    while (s.engine().input().scripted_frames() > 0) s.h.step_frames(1);
    s.h.step_frames(1);
  }
  // The open message box (the newest one), or nullptr.
  platform::GameObject* panel_message() {
    platform::GameObject* found = nullptr;
    for (platform::GameObject* o : s.h.scene().objects())
      if (o->name == "PanelMessage" && o->activeInHierarchy()) found = o;
    return found;
  }
};

}  // namespace karvell::testing
