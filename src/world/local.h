// The local (capturable location) record, a component on each local's map marker.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/scene_renderers.h"
#include "platform/object.h"
#include "world/items.h"

namespace karvell {

class Local_Scripts : public platform::Component {
 public:
  std::string NameLocal;  // set at sector start from the locals file by LocalId
  AssetKey Prewiw;
  int LocalId = 0;        // equals the local's position among the sector's locals
  int ProtectId = 0;      // 0 open ground, 1 protected, 2 shelter from blowouts
  int IdGpCapture = kNone;
  int Status = 0;         // 0 unexplored, 1 known
  int Base = 0;           // 1 = its owner's base
  std::vector<platform::Ref<platform::GameObject>> Npc_on_local;
  std::vector<InventItem_Class> array_Secret;
  platform::Ref<platform::GameObject> Way;  // the exit this local guards, or empty
  // The marker's picture on the map, coloured by the owner's standing towards the player.
  platform::Ref<platform::SpriteRenderer> marker;

  // Colours the marker with `owner_colour`, the owner's colour towards the player
  // (MainScript::GetColorToActor); an unowned local keeps its colour. What a warrior's arrival in
  // its trigger sphere does is the units' (units/local_sensor.h).
  void GetColor(platform::Color owner_colour);
  void tint(platform::Color colour);
};

}  // namespace karvell
