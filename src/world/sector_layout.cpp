/*
 * Turns a sector description into tagged scene objects under one map root and returns pointers to
 * them. Exits are made before locals because a local names its exit by index into the finished
 * list. A hook that isn't set is skipped, so the layout can be built with no controllers at all.
 * The obstacles take no part in the tree and are converted separately.
 */
#include "world/sector_layout.h"

namespace karvell {

using platform::GameObject;
using platform::ground_to_map;

namespace {

GameObject* child(platform::Scene& scene, GameObject* parent, std::string name, std::string tag = "Untagged") {
  GameObject* o = scene.Create(std::move(name), parent);
  o->tag = std::move(tag);
  return o;
}

}  // namespace

SectorLayout build_sector_layout(platform::Scene& scene, const SectorDef& sector, const SectorLayoutHooks& hooks) {
  SectorLayout out;
  out.map = scene.Create("Map");
  out.npcs = child(scene, out.map, "m_Npc");
  // Switched off before any npc is made, so the npc hooks below run on objects under an inactive
  // parent.
  out.npcs->SetActive(false);
  out.night_objects = child(scene, out.map, "m_NightObjects");
  out.squads = child(scene, out.map, "m_Squades");
  out.corpses = child(scene, out.map, "m_Corpses");
  out.locals_container = child(scene, out.map, "m_Locals");
  GameObject* anomalies = child(scene, out.map, "m_Anomalies");
  GameObject* ways = child(scene, out.map, "m_Ways");
  GameObject* lairs = child(scene, out.map, "m_Lairs");
  out.monster_spawn = child(scene, out.map, "m_MonsterSpawn");
  out.distancer = child(scene, out.map, "m_Distancer");

  for (const auto& e : sector.exits) {
    GameObject* o = child(scene, ways, "way_" + std::to_string(e.IdNextLocal), "way");
    o->localPosition = ground_to_map(e.ground);
    if (hooks.on_exit) hooks.on_exit(*o, e);
    out.exits.push_back(o);
  }

  for (const auto& def : sector.locals) {
    GameObject* o = child(scene, out.locals_container, "local_" + def.key, "local");
    o->localPosition = ground_to_map(def.ground);
    // The marker is not set here, so tinting the local has no effect until something gives it one.
    auto* l = o->AddComponent<Local_Scripts>();
    l->Prewiw = def.Prewiw;
    l->LocalId = def.LocalId;
    l->ProtectId = def.ProtectId;
    l->IdGpCapture = def.IdGpCapture;
    l->Status = def.Status;
    l->Base = def.Base;
    l->array_Secret = def.array_Secret;
    // A missing or out-of-range index leaves the local without an exit. With 3 exits, 0 to 2 are
    // accepted and 3 is ignored.
    if (def.Way && *def.Way >= 0 && *def.Way < static_cast<int>(out.exits.size())) l->Way = out.exits[*def.Way];
    for (size_t k = 0; k < def.npcs.size(); ++k) {
      const NpcDef& npc = def.npcs[k];
      GameObject* n = child(scene, out.npcs, "npc_" + std::to_string(npc.Id_Npc), npc.tag);
      // The npc sits in another container than the local, so copying the local's position works
      // only while both containers have the same placement under the map. The third npc (k = 2)
      // stands at -23, +28 from the local.
      n->localPosition = o->localPosition + platform::Vec2{kNpcOffsetX, kNpcSpacingY * static_cast<float>(k)};
      if (npc.tag == "trader" && hooks.on_trader) hooks.on_trader(*n, npc);
      if (npc.tag == "questnpc" && hooks.on_quest_npc) hooks.on_quest_npc(*n, npc);
      // Every npc is listed, also one whose tag has no hook.
      l->Npc_on_local.emplace_back(n);
    }
    // Runs after the npc loop, so the hook sees the local with its exit and npcs filled in.
    if (hooks.on_local) hooks.on_local(*o, *l, def);
    out.locals.push_back(o);
  }

  for (const auto& a : sector.anomalies) {
    GameObject* o = child(scene, anomalies, "anomaly_" + a.key, "anomal");
    o->localPosition = ground_to_map(a.ground);
    if (hooks.on_anomaly) hooks.on_anomaly(*o, a);
    out.anomalies.push_back(o);
  }
  for (size_t i = 0; i < sector.lairs.size(); ++i) {
    GameObject* o = child(scene, lairs, "lair_" + std::to_string(i), "logovo");
    o->localPosition = ground_to_map(sector.lairs[i].ground);
    if (hooks.on_lair) hooks.on_lair(*o, sector.lairs[i]);
    out.lairs.push_back(o);
  }
  // Named by kind, so names can repeat. They have no hook and no list in the result; they are
  // reached through their container.
  for (const auto& n : sector.night_objects) {
    GameObject* o = child(scene, out.night_objects, n.kind);
    o->localPosition = ground_to_map(n.ground);
  }
  return out;
}

std::vector<platform::NavObstacle> sector_nav_obstacles(const SectorDef& sector) {
  std::vector<platform::NavObstacle> out;
  out.reserve(sector.obstacles.size());
  for (const auto& o : sector.obstacles) out.push_back(platform::NavObstacle{o.polygon});
  return out;
}

}  // namespace karvell
