/*
 * Puts the artifact search object under a squad's first living warrior and hands it the anomaly,
 * the price limit and the squad before switching it on. With no living warrior or no usable
 * template, the squad is left as it was.
 */
#include "items/detector_use.h"

#include "hazards/find_art.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "units/squade.h"

namespace karvell {

void start_artifact_search(MainScript& msc, Squade_Scripts& squad, int art_max_price, platform::GameObject* anomaly) {
  std::vector<Warrior_Scripts*> warriors = squad.living_warriors();
  if (warriors.empty()) return;
  platform::GameObject& carrier = warriors.front()->gameObject();
  platform::GameObject* search = msc.scene().Instantiate(msc.find_art_template, &carrier);
  if (!search) return;
  // Wired while inactive, so that its first frame already knows its anomaly, reach and squad.
  search->SetActive(false);
  search->localScale = 1;
  search->localPosition = {};
  auto* finder = search->GetComponent<FindArt_Scripts>();
  if (!finder) {
    msc.scene().Destroy(search);
    return;
  }
  // rStart runs after the clone has its parent and zeroed position, as it picks the anomaly from
  // where it stands.
  if (anomaly) finder->AnomaliesNow = anomaly;
  else finder->rStart();
  finder->ArtMaxPrice = art_max_price;
  finder->SquadeFinder = &squad.gameObject();
  squad.FingArt = search;
  squad.SquadeMoveStop();
  search->SetActive(true);
}

}  // namespace karvell
