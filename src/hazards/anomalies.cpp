#include "hazards/anomalies.h"

#include "sim/main_script.h"
#include "world/content.h"
#include "world/loader.h"

namespace karvell {

void Anomalies_Scripts::refresh_anomalies_count() {
  ArtHave = max_art;
  if (max_art > 1)
    if (MainScript* msc = Loader::msc.get()) ArtHave = max_art + msc->up_arhunt;
}

Anomalies_Scripts& attach_anomaly(platform::GameObject& object, const AnomalyDef& def) {
  auto* a = object.AddComponent<Anomalies_Scripts>();
  a->RadiationAdded = def.RadiationAdded;
  a->max_art = def.max_art;
  a->Icon = def.Icon;
  a->ArtArrayId = def.ArtArrayId;
  // A sector the player has never been to is found with its anomalies full; a visited one gets
  // its stock back from the save record.
  a->ArtHave = def.max_art;
  return *a;
}

void ReloadAllAnomalies(MainScript& msc) {
  if (Loader* loader = Loader::lngc.get())
    for (const auto& ref : loader->ArrayAnomalies)
      if (Anomalies_Scripts* a = ref ? ref->GetComponent<Anomalies_Scripts>() : nullptr) a->refresh_anomalies_count();
  msc.show_quickmessage(MainScript::event_text(378));
}

}  // namespace karvell
