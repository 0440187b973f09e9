// Sector scenes started as the game starts them: the game's scenes, the content of the source
// tree, a new campaign, a save or a skirmish prepared as the menu would, and the loader's start-up
// in the first frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"
#include "harness/seam_mocks.h"
#include "persistence/savefile_controller.h"
#include "sim/main_script.h"
#include "units/squade.h"
#include "world/content.h"
#include "world/content_store.h"
#include "persistence/game_start.h"
#include "startup/sector_startup.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell::testing {

class StartedSector {
 public:
  explicit StartedSector(uint64_t seed = 1) : h(seed, /*with_game_scenes=*/true) {}

  Harness h;

  platform::Engine& engine() { return h.engine(); }
  GameContent& content() {
    ContentStore& store = engine().service<ContentStore>();
    if (!store.ready()) ADD_FAILURE() << "no content: " << store.error();
    return store.content();
  }
  Loader& loader() { return *Loader::lngc; }
  SectorStartup& startup() { return *loader().gameObject().GetComponent<SectorStartup>(); }
  // A stand-in for the in-game interface on the interface object, to hear its selections; the
  // real interface steps aside.
  InterfaceMock& listen_to_interface() {
    platform::GameObject& ui = *loader().GameUI;
    for (GameInterface* real : ui.GetComponents<GameInterface>())
      if (auto* c = dynamic_cast<platform::Component*>(real)) ui.RemoveComponent(c);
    return *ui.AddComponent<InterfaceMock>();
  }
  MainScript& msc() { return *Loader::msc; }
  Local_Scripts& local(int id) { return *loader().local(id); }
  Groups_Scripts& group(int id) { return *msc().group(id); }
  saveclass& record() { return ensure_savefile_controller(h.scene()).savedata; }
  SavefileController_scr& store() { return ensure_savefile_controller(h.scene()); }

  // Loads the scene and runs its first frame (the loader's start-up).
  void open(const SectorStart& start) {
    ASSERT_TRUE(start.ok()) << start.error;
    ASSERT_TRUE(h.load_scene(start.scene));
    h.step_frames(1);
    ASSERT_TRUE(Loader::lngc);
  }
  void new_campaign(const NewCampaign& c = {}) { open(prepare_new_campaign(engine(), c)); }

  // A sector of `locals` locals in a row along x (the first `owned` of them the player's, the
  // first of those its base), opened as a new campaign of group 0 at scene index 60.
  void synthetic_campaign(int locals, int owned = 1);

  // A squad record of `group` with one warrior whose body stands at map position `at`.
  Squade_Scripts* make_squad(int group, platform::Vec2 at);
};

inline constexpr int kSyntheticScene = 60;

}  // namespace karvell::testing
