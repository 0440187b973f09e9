/*
 * Wires the game into the engine at startup. Templates, dump sections and each subsystem's hooks
 * are registered first, then the scenes as builders that the engine calls when it needs them. Both
 * kinds of scene registered here make sure the ads service exists before building their own
 * content.
 */
#include "game/game.h"

#include <cstdio>

#include "ads/ads_script.h"
#include "ai/bot_gc_scripts.h"
#include "encounters/encounters_setup.h"
#include "game/notice_line.h"
#include "hazards/hazards.h"
#include "items/items_setup.h"
#include "menu/language_screen.h"
#include "menu/menu_panels.h"
#include "persistence/game_start.h"
#include "persistence/save_checks.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "sim/sim_templates.h"
#include "skirmish/skirmish.h"
#include "startup/sector_scene.h"
#include "startup/world_dump_sections.h"
#include "travel/travel.h"
#include "ui/camera_scroll.h"
#include "ui/game_ui.h"
#include "units/units.h"
#include "world/content.h"
#include "world/content_store.h"
#include "world/scene_reloader.h"

namespace karvell {

void register_scenes(platform::Engine& engine) {
  register_sim_templates();
  register_sector_templates();
  register_loading_screen_template();
  register_sim_dump_sections(engine);
  register_world_dump_sections(engine);
  register_commander_ai(engine);
  register_items(engine);
  register_encounters(engine);
  register_hazards(engine);
  register_travel(engine);
  register_skirmish(engine);
  register_units(engine);
  register_camera_controller(engine);
  register_notice_display(engine);
  // Loaded saves are checked against the content they will be played with.
  engine.service<SaveLimitsSource>().provide = [&engine] {
    // Looked up on every call, not at registration, so content that becomes ready later is used;
    // until then default limits apply.
    ContentStore& content = engine.service<ContentStore>();
    return content.ready() ? save_limits_from(content.content()) : SaveLimits{};
  };
  register_ads(engine);
  register_game_ui(engine);
  register_menu(engine);

  // The ads service lives for the whole run; whichever scene the run starts in makes it.
  engine.register_scene(kLanguageSceneIndex, "LanguageScene", [](platform::Engine& e) {
    ensure_ads_service(e.scene());
    build_language_screen(e);
  });
  // Sector s takes the scene index after the language screen's, so sector 0 is scene 1.
  for (int s = 0; s < kSectorCount; ++s) {
    // "Sector_07" needs 10 bytes with its terminator, so two-digit sectors fit with room to spare.
    char name[16];
    std::snprintf(name, sizeof name, "Sector_%02d", s);
    // The builder captures s by value because it runs after this loop has ended.
    engine.register_scene(sector_scene_index(s), name, [s](platform::Engine& e) {
      ensure_ads_service(e.scene());
      build_sector_scene(e, s);
    });
  }
}

}  // namespace karvell
