// A skirmish sector opened as the menu opens it (the set-up panel up, the game paused), set up
// and started through the panel's widgets with the runner's commands.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "harness/harness.h"
#include "sim/main_script.h"
#include "skirmish/end_panel.h"
#include "skirmish/goal_panels.h"
#include "skirmish/skirmish_setup.h"
#include "skirmish/survive.h"
#include "units/squade.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {

inline constexpr int kTestSector = 5;  // twelve locals

class SkirmishSector {
 public:
  explicit SkirmishSector(uint64_t seed = 1, int lang = 0, int sector = kTestSector);

  Harness h;
  Console console;

  platform::Engine& engine() { return h.engine(); }
  Loader& loader() { return *Loader::lngc; }
  MainScript& msc() { return *Loader::msc; }
  Groups_Scripts& group(int id) { return *msc().group(id); }
  Local_Scripts& local(int id) { return *loader().local(id); }
  FG_Config_Panel* setup() { return skirmish_setup(engine()); }
  int locals() const { return static_cast<int>(Loader::lngc->LocalsArray.size()); }

  // Console commands; a failing one fails the test.
  void run(const std::string& line);
  // Entry `entry` of the set-up drop-down at `path` below the panel's box ("dd_game_variable",
  // "Rows/Row1/dd_group"), chosen by two taps; returns the value that stuck.
  int choose(const std::string& path, int entry);
  // Row `row` takes group `group` and local `local` (999: none) through its drop-downs.
  void set_row(int row, int group, int local);
  void set_team(int row, int team);
  void set_variant(int variant);
  void press_start();
  // The text of the newest panel message, "" when none is shown; the message is closed.
  std::string take_panel_message();

  // The goal panel of the running skirmish.
  template <class T>
  T* goal() {
    for (const auto* p : {&loader().SurvivePanel, &loader().OperationPanel, &loader().TeamPanel, &loader().BestPanel})
      if (*p)
        if (auto* t = (*p)->template GetComponent<T>()) return t;
    return nullptr;
  }
  FastGame_EndPfb_Spripts* end_panel();
  // The living squads of `group`, in container order.
  std::vector<Squade_Scripts*> squads_of(int group);
  // Kills every warrior of the squad as combat would (through Death).
  void kill(Squade_Scripts& squad);
};

}  // namespace karvell::testing
