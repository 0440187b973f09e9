// How a sector looks on the map: the map picture, the locals' markers with their names, the exits,
// npcs, anomalies, lairs and the night decoration. Drawing only: the rules live in the records.
#pragma once

#include <string>

#include "platform/render/scene_renderers.h"
#include "world/content.h"
#include "world/local.h"

namespace karvell {

// Marker sizes in map canvas units.
inline constexpr float kLocalMarkerSize = 30;
inline constexpr float kExitMarkerSize = 30;
inline constexpr float kNpcMarkerSize = 14;
inline constexpr float kAnomalyMarkerSize = 34;
inline constexpr float kLairMarkerSize = 22;
inline constexpr float kNightObjectSize = 16;
inline constexpr float kLabelSize = 9;  // canvas units, like the interface's caption size
// The local's trigger sphere, in ground units: inside the 0.4 a capture needs to go on.
inline constexpr float kLocalTriggerRadius = 0.3f;

// A line of text on the map, centred below its object, scaled with the camera. Names are drawn
// above the units, so a squad standing at its local does not hide the local's name.
class MapLabel : public platform::SceneRenderer {
 public:
  MapLabel() { sorting_layer = platform::sorting::kUnits + 1; }
  std::string text;
  float size = kLabelSize;
  platform::Vec2 offset{0, -kLocalMarkerSize * 0.75f};
  platform::Color color = platform::Color::rgb(0xE8E4D8);
  void draw(const platform::SceneDrawContext& ctx) const override;
};

// Keeps a local's marker in step with its record: the picture of its kind (base, shelter), its
// name in capitals only once it has been explored; a click selects it.
class LocalView : public platform::Component {
 public:
  platform::Ref<Local_Scripts> local;
  platform::Ref<platform::SpriteRenderer> sprite;
  platform::Ref<MapLabel> label;
  std::string lang = "ru";

  void Update() override;
  bool wants_pointer() const override { return true; }
  void OnPointerClick(const platform::PointerEvent&) override;

 private:
  std::string shown_name_;
};

// An exit's caption: the name of the sector it leads to, once the text tables exist.
class ExitView : public platform::Component {
 public:
  platform::Ref<MapLabel> label;
  int IdNextLocal = 0;
  void Update() override;
};

// The map picture of a sector (an image key, see content/README.md).
std::string map_picture_key(const SectorDef& sector);
// The light of its night decoration, a transparent picture of the map's size.
std::string night_light_key(const SectorDef& sector);
// The picture of a local's marker by its state.
std::string local_marker_sprite(const Local_Scripts& local);

}  // namespace karvell
