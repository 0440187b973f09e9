#include "game/game.h"

#include <cstdio>

#include "ai/bot_gc_scripts.h"
#include "game/demo_scene.h"
#include "hazards/hazards.h"
#include "items/items_setup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sim/sim_templates.h"
#include "sim/travel.h"
#include "ui/camera_scroll.h"
#include "units/units.h"
#include "world/content.h"
#include "world/dev_start.h"
#include "world/language_screen.h"
#include "world/scene_reloader.h"
#include "world/sector_scene.h"
#include "world/world_dump_sections.h"

namespace karvell {

void register_scenes(platform::Engine& engine) {
  register_sim_templates();
  register_sector_templates();
  register_loading_screen_template();
  register_sim_dump_sections();
  register_world_dump_sections();
  register_commander_ai();
  register_items();
  register_hazards();
  register_travel();
  register_units();
  register_camera_controller();

  // Until the main menu is part of the game, the language screen goes on to a new campaign with
  // the default choices (group 0 in its start sector, medium, by day).
  if (!LoadScripts::without_menu)
    LoadScripts::without_menu = [](platform::Engine& e) {
      const SectorStart start = prepare_new_campaign(e, NewCampaign{});
      if (start.ok()) open_loading_screen(e, start.scene);
      else platform::log::warn("development start: " + start.error);
    };
  engine.register_scene(kLanguageSceneIndex, "LanguageScene", [](platform::Engine& e) { build_language_screen(e); });
  for (int s = 0; s < kSectorCount; ++s) {
    char name[16];
    std::snprintf(name, sizeof name, "Sector_%02d", s);
    engine.register_scene(sector_scene_index(s), name, [s](platform::Engine& e) { build_sector_scene(e, s); });
  }
  engine.register_scene(kDemoSceneIndex, "DemoScene", [](platform::Engine& e) { build_demo_scene(e); });
}

}  // namespace karvell
