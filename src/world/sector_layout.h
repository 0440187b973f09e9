// Builds a sector scene's object layout from its content: the map root and its containers, the
// locals in LocalId order with their npcs, stashes and exits, the anomalies, the lairs.
#pragma once

#include <functional>
#include <vector>

#include "platform/nav.h"
#include "platform/scene.h"
#include "world/content.h"
#include "world/local.h"

namespace karvell {

// The controllers of exits, anomalies and npcs belong to other subsystems; they attach them
// here. Each hook gets the object already named, tagged, placed and parented.
struct SectorLayoutHooks {
  std::function<void(platform::GameObject&, Local_Scripts&, const LocalDef&)> on_local;
  std::function<void(platform::GameObject&, const ExitDef&)> on_exit;
  std::function<void(platform::GameObject&, const AnomalyDef&)> on_anomaly;
  std::function<void(platform::GameObject&, const NpcDef&)> on_trader;
  std::function<void(platform::GameObject&, const NpcDef&)> on_quest_npc;
  std::function<void(platform::GameObject&, const LairDef&)> on_lair;
};

struct SectorLayout {
  platform::GameObject* map = nullptr;  // "Map"
  platform::GameObject* npcs = nullptr;  // "m_Npc", inactive until the sector game runs
  platform::GameObject* night_objects = nullptr;
  platform::GameObject* squads = nullptr;
  platform::GameObject* corpses = nullptr;
  platform::GameObject* locals_container = nullptr;  // "m_Locals"
  platform::GameObject* monster_spawn = nullptr;      // "m_MonsterSpawn"
  platform::GameObject* distancer = nullptr;          // "m_Distancer"
  std::vector<platform::GameObject*> locals;          // LocalId order
  std::vector<platform::GameObject*> exits;           // the sector's exit order
  std::vector<platform::GameObject*> anomalies;
  std::vector<platform::GameObject*> lairs;
};

// Npcs of one local stand side by side left of the local's marker, in canvas units.
inline constexpr float kNpcOffsetX = -23.0f;
inline constexpr float kNpcSpacingY = 14.0f;

SectorLayout build_sector_layout(platform::Scene& scene, const SectorDef& sector, const SectorLayoutHooks& hooks = {});

// The sector's obstacles as the navigation mesh takes them.
std::vector<platform::NavObstacle> sector_nav_obstacles(const SectorDef& sector);

}  // namespace karvell
