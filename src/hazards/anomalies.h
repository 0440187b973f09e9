// Anomalies: fixed spots of the sector map (tag "anomal", Loader.ArrayAnomalies) holding a few
// artifacts that a detector can pull out. Refilled every few game hours and after a blowout.
#pragma once

#include <vector>

#include "platform/object.h"
#include "world/items.h"

namespace karvell {

class MainScript;
struct AnomalyDef;

inline constexpr std::string_view kTagAnomaly = "anomal";

class Anomalies_Scripts : public platform::Component {
 public:
  int ArtHave = 0;
  int RadiationAdded = 0;  // dose of one search tick
  int max_art = 3;
  AssetKey Icon;
  std::vector<int> ArtArrayId;  // artifact ids it can yield; repeats weight a draw

  // Stocks it to capacity, plus the artifact-hunter perk when it holds more than one.
  void refresh_anomalies_count();
};

// Attaches the anomaly record to an anomaly's scene object, stocked to its capacity.
Anomalies_Scripts& attach_anomaly(platform::GameObject& object, const AnomalyDef& def);

// MainScript.ReloadAllAnomalies: refills every anomaly of the sector and says so.
void ReloadAllAnomalies(MainScript& msc);

}  // namespace karvell
