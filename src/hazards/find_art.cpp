/*
 * Runs one artifact search as a countdown on game time. The starter supplies the squad and the
 * price limit, and rStart can supply the anomaly. Each time the countdown in Update runs out,
 * ArtFind either ends the search or tries to move one artifact from the anomaly to the squad and
 * then irradiates the squad. Once ending is set no more ticks come, and the object goes when the
 * closing clip is over.
 */
#include "hazards/find_art.h"

#include <algorithm>

#include "hazards/anomalies.h"
#include "platform/engine.h"
#include "platform/render/scene_renderers.h"
#include "platform/ui/animator.h"
#include "sim/main_script.h"
#include "sim/seams.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell {

namespace {

constexpr float kFindRadius = 0.5f;        // ground units
constexpr float kSearchPictureSize = 66;   // canvas units: the search area, twice kFindRadius
constexpr float kSweepDegreesPerSecond = 120;

Anomalies_Scripts* anomaly_of(const platform::Ref<platform::GameObject>& o) {
  return o ? o->GetComponent<Anomalies_Scripts>() : nullptr;
}

// Without a player group the level counts as 0, which leaves the level part out of the dose.
int player_level(const MainScript& msc) {
  const Groups_Scripts* g = msc.player_group();
  return g ? g->LevelGroup : 0;
}

}  // namespace

// Distances are compared in ground units, not on the canvas. The first match in the scene's order
// wins, not the nearest; with no match AnomaliesNow stays empty and the first tick ends the
// search.
void FindArt_Scripts::rStart() {
  if (AnomaliesNow) return;
  const platform::Vec2 here = platform::map_to_ground(gameObject().position());
  for (platform::GameObject* a : scene().FindGameObjectsWithTag(kTagAnomaly)) {
    if (platform::distance(platform::map_to_ground(a->position()), here) <= kFindRadius) {
      AnomaliesNow = a;
      return;
    }
  }
}

// An id listed twice in ArtArrayId is twice as likely. A price equal to ArtMaxPrice is still
// within reach.
int FindArt_Scripts::GetRandomArt() {
  Anomalies_Scripts* anomaly = anomaly_of(AnomaliesNow);
  Items* items = Loader::itmc;
  if (!anomaly || anomaly->ArtArrayId.empty() || !items) return kNone;
  const int pick = engine().random().Range(0, static_cast<int>(anomaly->ArtArrayId.size()) - 1);
  const int id = anomaly->ArtArrayId[static_cast<size_t>(pick)];
  if (!items->exists(kTagArt, id)) return kNone;
  return items->all_artifact[static_cast<size_t>(id)].Price > ArtMaxPrice ? kNone : id;
}

void FindArt_Scripts::ArtFind() {
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  Anomalies_Scripts* anomaly = anomaly_of(AnomaliesNow);
  if (!anomaly) {
    msc->SendFastMessage("<color=orange>" + msc->GetNowTime() + " " + MainScript::event_text(9) + "</color>\n" +
                         MainScript::event_text(169));
    end();
    return;
  }
  // A tick that takes the last artifact does not end the search; the next tick does so here.
  if (anomaly->ArtHave <= 0) {
    msc->SendFastMessage(msc->time_header() + MainScript::event_text(168));
    end();
    return;
  }
  // A draw that gives kNone is repeated, up to nine in all. The first usable id ends the loop even
  // if the squad cannot take it, and then the anomaly keeps its stock. Nine failed draws pass
  // without a message.
  for (int draw = 0; draw < kFindArtDraws; ++draw) {
    const int id = GetRandomArt();
    if (id == kNone) continue;
    if (SquadeFinder && msc->addItemToSquade(*SquadeFinder, std::string(kTagArt), id, 1)) {
      anomaly->ArtHave -= 1;
      if (auto* finder = SquadeFinder->GetComponent<Squade_Scripts>())
        report_item_obtained(finder->GroupId, std::string(kTagArt), id, 1);
      msc->SendFastMessage(msc->time_header() + MainScript::event_text(167) + " " +
                           Loader::itmc->all_artifact[static_cast<size_t>(id)].Name);
    }
    break;
  }
  Squade_Scripts* squad = SquadeFinder ? SquadeFinder->GetComponent<Squade_Scripts>() : nullptr;
  if (!squad) return;
  const int level = player_level(*msc);
  for (Warrior_Scripts* w : squad->living_warriors()) {
    // Added once for each living warrior, so a larger squad gathers more. With RadiationAdded 10,
    // level 2 and RadResist 50 the dose is 10 + 4 - 5 = 9. The product comes before the integer
    // division, or any resistance below 100 would count as 0.
    const int dose = anomaly->RadiationAdded + 2 * level - w->RadResist * anomaly->RadiationAdded / 100;
    squad->Radiation = std::clamp(squad->Radiation + dose, 0, 100);
    squad->checkToRad();
  }
}

// Without an animator there is no closing clip to remove the object, so it goes at once.
void FindArt_Scripts::end() {
  ending = true;
  if (_animator) _animator->SetTrigger("end");
  else Destroyedfinder();
}

void FindArt_Scripts::Destroyedfinder() { scene().Destroy(&gameObject()); }

void FindArt_Scripts::Update() {
  const float dt = engine().time.deltaTime;
  // Comes before the check of ending, so the picture keeps turning while it fades out; a full turn
  // takes three seconds.
  if (sweep) sweep->rotation -= kSweepDegreesPerSecond * dt;
  // Whoever ends the search (a tick, the player pressing a warrior) sets the trigger.
  if (!ending && _animator && _animator->trigger_set("end")) ending = true;
  if (ending) return;
  TimeToCatch -= dt;
  if (TimeToCatch < 0) {
    // Set to the full period, so the overshoot of a long frame is dropped and one frame gives at
    // most one tick.
    TimeToCatch = kFindArtPeriod;
    ArtFind();
  }
}

void register_find_art_template() {
  platform::Scene::RegisterTemplate("FindArt", [](platform::Scene& scene, platform::GameObject* parent) {
    platform::GameObject* root = scene.Create("FindArt", parent);
    auto* finder = root->AddComponent<FindArt_Scripts>();
    platform::GameObject* sweep = scene.Create("sweep", root);
    auto* picture = sweep->AddComponent<platform::SpriteRenderer>();
    picture->sprite = "markers/artifact_search";
    picture->size = {kSearchPictureSize, kSearchPictureSize};
    picture->sorting_layer = platform::sorting::kUnderUnits;
    finder->sweep = sweep;

    auto* animator = root->AddComponent<platform::Animator>();
    animator->unscaled_time = false;
    animator->add_clip("open", 0.4f).scale("sweep", {{0, 0.2f}, {0.4f, 1}}).alpha("sweep", {{0, 0}, {0.4f, 1}});
    animator->add_clip("search", 1.6f, true).alpha("sweep", {{0, 1}, {0.8f, 0.65f}, {1.6f, 1}});
    auto& close = animator->add_clip("close", 0.5f).scale("sweep", {{0, 1}, {0.5f, 1.4f}}).alpha("sweep", {{0, 1}, {0.5f, 0}});
    // This is what removes the object after end() has set the trigger.
    close.on_end([finder] { finder->Destroyedfinder(); });
    // The opening plays for 0.4 s and hands over to the pulsing search clip.
    animator->on_end("open", "search");
    animator->on_trigger("", "end", "close");
    finder->_animator = animator;
    return root;
  });
}

}  // namespace karvell
