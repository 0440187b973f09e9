/*
 * Turns a sector description into the objects of the engine's scene. The overload taking an id
 * looks the description up in the content and passes it to the other, whose hooks give each object
 * of the layout its sprite, press area and controller. The map picture, night decoration and
 * navigation mesh follow, and last a Loader object with the raw text tables and the item
 * catalogue. Nothing is bound or started here: SectorStartup, placed on that same object, does it
 * in its Start, and it creates the interface from a template, so the templates must be registered
 * by then.
 */
#include "startup/sector_scene.h"

#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/prefs.h"
#include "platform/triggers.h"
#include "platform/ui/widgets.h"
#include "encounters/quests.h"
#include "hazards/anomalies.h"
#include "items/trader.h"
#include "startup/sector_startup.h"
#include "startup/sector_view.h"
#include "travel/travel.h"
#include "ui/game_ui.h"
#include "units/local_sensor.h"
#include "world/content_store.h"
#include "world/loader.h"
#include "world/sector_layout.h"
#include "world/way_scripts.h"

namespace karvell {

using platform::GameObject;
using platform::SpriteRenderer;

namespace {

// One value serves as width and height, so the sprite is square. The renderer is returned for
// callers that go on to tint it or keep it.
SpriteRenderer* add_sprite(GameObject& o, std::string sprite, float size, int layer) {
  auto* r = o.AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = {size, size};
  r->sorting_layer = layer;
  return r;
}

// Quarter turns in degrees: "west" gives 90, "east" 270. Any other text, "north" included, gives 0
// and leaves the arrow unturned.
float exit_rotation(const std::string& side) {
  if (side == "west") return 90;
  if (side == "south") return 180;
  if (side == "east") return 270;
  return 0;
}

// The skirmish's map trader: npc 0 of no group, selling the skirmish stock of the content.
GameObject* make_map_trader(platform::Scene& scene, GameObject* parent) {
  GameObject* o = scene.Create("npc_0", parent);
  o->tag = std::string(kTagTrader);
  add_sprite(*o, "markers/npc_trader", kNpcMarkerSize, platform::sorting::kUnderUnits);
  auto* trader = o->AddComponent<Trader_Scripts>();
  ContentStore& store = scene.engine().service<ContentStore>();
  // Without content the trader is still created, with the stock its component starts with.
  if (store.ready()) trader->ArrayItems = store.content().skirmish.trader_stock;
  return o;
}

}  // namespace

void register_sector_templates() {
  register_game_ui_template();
  platform::Scene::RegisterTemplate("MapTrader", make_map_trader);
}

bool build_sector_scene(platform::Engine& engine, int sector_id) {
  ContentStore& store = engine.service<ContentStore>();
  if (!store.ready()) {
    platform::log::warn("sector " + std::to_string(sector_id) + ": no content: " + store.error());
    return false;
  }
  const GameContent& content = store.content();
  // The id is an index into the sector list: with 20 sectors, 0 to 19 pass and 20 is refused.
  if (sector_id < 0 || sector_id >= static_cast<int>(content.sectors.size())) {
    platform::log::warn("sector " + std::to_string(sector_id) + ": no such sector in the content");
    return false;
  }
  return build_sector_scene(engine, content.sectors[static_cast<size_t>(sector_id)]);
}

bool build_sector_scene(platform::Engine& engine, const SectorDef& def) {
  // Stands before the readiness check, so it also happens for a build that then returns false.
  Loader::reset_static_refs();
  platform::Scene& scene = engine.scene();
  ensure_savefile_controller(scene);
  ContentStore& store = engine.service<ContentStore>();
  if (!store.ready()) return false;
  GameContent& content = store.content();
  const std::string lang(pref::lang_code(engine.prefs()));

  // The hooks capture this function's locals by reference, so they may be called only while it
  // runs; build_sector_layout receives them below.
  SectorLayoutHooks hooks;
  hooks.on_local = [&](GameObject& o, Local_Scripts& l, const LocalDef&) {
    SpriteRenderer* sprite = add_sprite(o, local_marker_sprite(l), kLocalMarkerSize, platform::sorting::kUnderUnits);
    // The controller and the view share this one renderer through l.marker and view->sprite, so a
    // change made through either shows in both.
    sprite->color = platform::Color::rgb(0xE8E4D8);
    l.marker = sprite;
    // On a child: the name sorts above the units, the marker's press area must not.
    auto* label = scene.Create("label", &o)->AddComponent<MapLabel>();
    auto* view = o.AddComponent<LocalView>();
    view->local = &l;
    view->sprite = sprite;
    view->label = label;
    view->lang = lang;
    auto* area = o.AddComponent<platform::PointerArea>();
    area->radius = kLocalMarkerSize / 2;
    auto* sphere = o.AddComponent<platform::Body>();
    sphere->is_trigger = true;
    sphere->sees_triggers = false;  // it counts warriors' bodies only
    // The constant is in ground units, while the scene is laid out in canvas units, hence the
    // factor.
    sphere->radius = kLocalTriggerRadius * platform::kCanvasPerGround;
    o.AddComponent<LocalSensor_Scripts>();
  };
  hooks.on_exit = [&](GameObject& o, const ExitDef& e) {
    o.AddComponent<Way_Scripts>()->IdNextLocal = e.IdNextLocal;
    GameObject* arrow = scene.Create("marker", &o);
    arrow->rotation = exit_rotation(e.side);
    add_sprite(*arrow, "markers/exit", kExitMarkerSize, platform::sorting::kUnderUnits);
    auto* label = scene.Create("label", &o)->AddComponent<MapLabel>();
    // The marker reaches 0.5 of its size from the centre, so at 0.8 the name's anchor lies 0.3 of
    // the size beyond its edge.
    label->offset = {0, -kExitMarkerSize * 0.8f};
    label->color = platform::Color::rgb(0xFFCB70);
    auto* view = o.AddComponent<ExitView>();
    view->label = label;
    view->IdNextLocal = e.IdNextLocal;
    o.AddComponent<platform::PointerArea>()->radius = kExitMarkerSize / 2;
    o.AddComponent<TravelExit_Scripts>();
  };
  hooks.on_anomaly = [&](GameObject& o, const AnomalyDef& a) {
    add_sprite(o, a.Icon, kAnomalyMarkerSize, platform::sorting::kUnderUnits)->color = {1, 1, 1, 0.85f};
    attach_anomaly(o, a);
  };
  hooks.on_trader = [&](GameObject& o, const NpcDef& npc) {
    add_sprite(o, "markers/npc_trader", kNpcMarkerSize, platform::sorting::kUnderUnits);
    auto* trader = o.AddComponent<Trader_Scripts>();
    trader->ArrayItems = npc.ArrayItems;
    trader->Id_Npc = npc.Id_Npc;
    trader->dGp_npc = npc.dGp_npc;
  };
  hooks.on_quest_npc = [&](GameObject& o, const NpcDef& n) {
    add_sprite(o, "markers/npc_quest", kNpcMarkerSize, platform::sorting::kUnderUnits);
    auto* quester = o.AddComponent<QuestNpc_Scripts>();
    quester->Id_Npc = n.Id_Npc;
    quester->dGp_npc = n.dGp_npc;
  };
  hooks.on_lair = [&](GameObject& o, const LairDef&) {
    add_sprite(o, "markers/lair", kLairMarkerSize, platform::sorting::kUnderUnits);
  };
  SectorLayout layout = build_sector_layout(scene, def, hooks);

  GameObject* picture = scene.Create("MapTexture", layout.map);
  picture->tag = "Maptextures";
  picture->SetAsFirstSibling();
  // A square of 920 units. The night light below has the same size, so the two pictures line up.
  add_sprite(*picture, map_picture_key(def), 2 * 460.0f, platform::sorting::kMap);

  // Night decoration draws over the picture (after it in the hierarchy) and waits for the night:
  // the light its lamps and windows throw, then the lamps themselves.
  for (GameObject* n : layout.night_objects->children())
    add_sprite(*n, "night/" + n->name, kNightObjectSize, platform::sorting::kMap);
  // Created after the loop above, which would otherwise take it for one of the lamps and give it a
  // lamp's sprite.
  GameObject* light = scene.Create("night_light", layout.night_objects);
  light->SetAsFirstSibling();
  add_sprite(*light, night_light_key(def), 2 * 460.0f, platform::sorting::kMap);
  layout.night_objects->SetActive(false);

  // A failed mesh costs a log line only: the rest of the scene is still built and the result is
  // true.
  if (!engine.nav().build(sector_nav_obstacles(def)))
    platform::log::warn("sector " + std::to_string(def.IdSector) + ": no navigation mesh");

  GameObject* loader_object = scene.Create("Loader");
  // The Loader must be on this object before SectorStartup runs, because SectorStartup::loader()
  // fetches it from there without a null check.
  auto* loader = loader_object->AddComponent<Loader>();
  loader_object->AddComponent<SectorStartup>();
  loader->IdSector = def.IdSector;
  const SectorTexts& texts = store.texts();
  loader->nameLocals = texts.locals;
  loader->nameItems = texts.items;
  loader->nameEvent = texts.events;
  loader->nameNpc = texts.npc;
  loader->nameNames = texts.names;
  // This is the address of the store's own catalogue, not a copy. The names that CreateTextLoad
  // writes therefore go into the store's content, and the content must outlive the loader's use of
  // it.
  loader->catalogue_holder = &content.items;
  return true;
}

}  // namespace karvell
