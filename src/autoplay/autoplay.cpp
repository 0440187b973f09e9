#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hazards/blowout.h"
#include "kit/world_dump.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/capture_point.h"
#include "sim/main_script.h"
#include "travel/travel.h"
#include "units/creater.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"
#include "world/way_scripts.h"

namespace karvell {

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr float kTrainingEvery = 30;     // game seconds between training attempts
constexpr float kArrived = 0.2f;         // ground units from its move target: a squad stands there
constexpr float kGatherSeconds = 150;    // game seconds the squads get to gather at an exit
constexpr int kHurt = 300;               // a warrior below this health wants a medkit
constexpr int kIrradiated = 40;
constexpr int kHungry = 60;
constexpr int kMoneyReserve = 2000;      // kept back when training

Vec3 ground_of(const GameObject& o) {
  const Vec2 g = platform::map_to_ground(o.position());
  return {g.x, 0, g.y};
}

float ground_distance(Vec2 map_a, Vec2 map_b) { return platform::distance(map_a, map_b) / platform::kCanvasPerGround; }

// The centre of a squad's living warriors on the map.
Vec2 centre_of(const Squade_Scripts& squad) {
  Vec2 sum{0, 0};
  const auto living = squad.living_warriors();
  for (const Warrior_Scripts* w : living) sum = sum + w->map_position();
  return living.empty() ? sum : sum * (1.0f / static_cast<float>(living.size()));
}

bool idle(const Squade_Scripts& squad) {
  for (const Warrior_Scripts* w : squad.living_warriors()) {
    if (w->Attack || w->AttackTarget) return false;
    const Vec3 g = w->ground_position();
    if (std::hypot(g.x - w->MovePosition.x, g.z - w->MovePosition.z) > kArrived) return false;
  }
  return true;
}

// The first equipment entry of the squad whose record is of `kind` ("medkit", "food", ...).
int carried(const Squade_Scripts& squad, std::string_view kind) {
  const Items* items = Loader::itmc;
  if (!items) return -1;
  for (const InventItem_Class& e : squad.Inventory) {
    if (e.TagItem != kTagEquip || e.CountItems < 1 || !items->exists(kTagEquip, e.Id)) continue;
    const Equip_Class& r = items->all_equip[static_cast<size_t>(e.Id)];
    if (r.Addtag && *r.Addtag == kind) return e.Id;
  }
  return -1;
}

bool blowout_near(const MainScript& msc) {
  return msc.HourToBlow <= 1 || msc.HourToBlow == 999 || msc.scene().FindObjectOfType<BlowOut_Script>() != nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(platform::Engine& engine) : engine_(engine) {}

void AutoPlayer::frame() {
  MainScript* msc = Loader::msc.get();
  if (!msc) return;
  // Game minutes from the clock itself: it carries over journeys and loads as the record does.
  const int now = msc->hh * 60 + msc->mm;
  if (last_clock_ >= 0 && msc == sector_.get()) minutes_ += (now - last_clock_ + 1440) % 1440;
  last_clock_ = now;
  if (msc != sector_.get()) {
    // A new sector: its squads are new objects, not losses; the journey is over.
    sector_ = msc;
    squads_seen_.clear();
    targets_.clear();
    journey_ = {};
    next_think_ = 0;
  }
  if (engine_.time.timeScale <= 0) {
    dismiss_panels();
    return;
  }
  if (engine_.time.time < next_think_) return;
  next_think_ = engine_.time.time + kThinkSeconds;
  think();
}

// A panel that stops the game waits for the player: the bot reads it for a moment, then closes it
// as its button would.
void AutoPlayer::dismiss_panels() {
  auto* panel = engine_.scene().FindObjectOfType<Sector_Capture_panel_Scripts>();
  if (!panel) {
    paused_since_ = -1;
    return;
  }
  if (paused_since_ < 0) paused_since_ = engine_.time.unscaledTime;
  if (engine_.time.unscaledTime - paused_since_ >= 1.0) {
    panel->press_close();
    paused_since_ = -1;
  }
}

void AutoPlayer::think() {
  MainScript* msc = Loader::msc.get();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader || loader->IdGame != pref::kGameCampaign) return;
  keep_count(*msc, *loader);
  std::vector<Squade_Scripts*> squads;
  if (loader->m_squade_cnt)
    for (GameObject* o : loader->m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && o->activeInHierarchy() && s->GroupId == loader->IdGroup && s->warrior_count() > 0)
        squads.push_back(s);
  for (Squade_Scripts* s : squads) tend(*msc, *s);
  train(*msc, *loader);
  if (shelter(*msc, *loader, squads)) return;
  capture(*msc, *loader, squads);
}

void AutoPlayer::keep_count(MainScript&, Loader& loader) {
  std::set<unsigned long long> now;
  if (loader.m_squade_cnt)
    for (GameObject* o : loader.m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && s->GroupId == loader.IdGroup && s->warrior_count() > 0) now.insert(o->id());
  for (unsigned long long id : squads_seen_)
    if (!now.count(id)) {
      ++squads_lost_;
      targets_.erase(id);
    }
  squads_seen_ = std::move(now);
}

// Before and during a blowout every squad hides: the anabiotic where it stands, else the nearest
// shelter. True while that is what the squads must do.
bool AutoPlayer::shelter(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads) {
  if (!blowout_near(msc)) return false;
  for (Squade_Scripts* s : squads) {
    const auto living = s->living_warriors();
    if (std::all_of(living.begin(), living.end(), [](const Warrior_Scripts* w) { return w->blowSafe != 0; })) continue;
    if (const int pill = carried(*s, "anabiot"); pill >= 0) {
      msc.UseItems(s->gameObject(), pill, nullptr);
      msc.DeleteitemfromSquade(s->gameObject(), 1, pill, std::string(kTagEquip));
      ++items_used_;
      continue;
    }
    const Local_Scripts* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (const auto& ref : loader.LocalsArray) {
      const Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
      if (!l || l->ProtectId != 2) continue;
      const float d = ground_distance(centre_of(*s), l->gameObject().position());
      if (d < best_d) best_d = d, best = l;
    }
    if (best && idle(*s) && best_d > kArrived) s->SquadeMoveStart(ground_of(best->gameObject()));
  }
  return true;
}

// Medicine, anti-radiation drugs and food as a player would give them, one unit used up each.
void AutoPlayer::tend(MainScript& msc, Squade_Scripts& squad) {
  auto use = [&](int id) {
    if (id < 0) return;
    msc.UseItems(squad.gameObject(), id, nullptr);
    msc.DeleteitemfromSquade(squad.gameObject(), 1, id, std::string(kTagEquip));
    ++items_used_;
  };
  const auto living = squad.living_warriors();
  if (std::any_of(living.begin(), living.end(), [](const Warrior_Scripts* w) { return w->Health < kHurt; }))
    use(carried(squad, "medkit"));
  if (squad.Radiation > kIrradiated) use(carried(squad, "arad"));
  if (squad.Hunger > kHungry) use(carried(squad, "food"));
}

// One squad in training at a time, the best the money buys while a reserve stays.
void AutoPlayer::train(MainScript& msc, Loader& loader) {
  if (engine_.time.time < next_training_) return;
  next_training_ = engine_.time.time + kTrainingEvery;
  Creater_Scripts* queue = Creater_Scripts::of(loader.scene());
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  if (!queue || !player) return;
  for (const CreaterSqClass& c : queue->array_Squades)
    if (Creater_Scripts::is_queued(c)) return;
  const char* choices[] = {"2,2,1,1", "1,1,1,1", "1,1,0,0", "0,0,0"};
  for (const char* ranks : choices) {
    // The queue refuses what the player cannot pay or house; keep a reserve for medicine.
    int price = 0;
    for (const char* c = ranks; *c; ++c)
      if (*c >= '0' && *c <= '9' && static_cast<size_t>(*c - '0') < player->ArrayWarrior.size())
        price += player->ArrayWarrior[static_cast<size_t>(*c - '0')].PriceWarrior;
    if (player->money - price < kMoneyReserve) continue;
    if (queue_ranks_for_training(loader.scene(), ranks).empty()) {
      ++trained_;
      return;
    }
  }
}

// Idle squads go to the nearest local they may take that no other squad is sent to; with none
// left the squads leave the sector.
void AutoPlayer::capture(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads) {
  const int me = loader.IdGroup;
  std::vector<const Local_Scripts*> open;
  for (const auto& ref : loader.LocalsArray) {
    const Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
    if (l && l->IdGpCapture != me && (l->IdGpCapture == kNone || msc.checkFight(l->IdGpCapture, me))) open.push_back(l);
  }
  if (open.empty() || msc.ThisSectorCaptured == 1) {
    travel(msc, loader, squads);
    return;
  }
  journey_ = {};
  std::set<int> taken;
  for (Squade_Scripts* s : squads) {
    auto it = targets_.find(s->gameObject().id());
    if (it == targets_.end()) continue;
    const bool still_open = std::any_of(open.begin(), open.end(), [&](const Local_Scripts* l) { return l->LocalId == it->second; });
    if (still_open && !idle(*s)) taken.insert(it->second);
    else targets_.erase(it);
  }
  for (Squade_Scripts* s : squads) {
    if (!idle(*s) || targets_.count(s->gameObject().id())) continue;
    const Local_Scripts* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (const Local_Scripts* l : open) {
      if (taken.count(l->LocalId) && open.size() > taken.size()) continue;
      const float d = ground_distance(centre_of(*s), l->gameObject().position());
      if (d < best_d) best_d = d, best = l;
    }
    if (!best) continue;
    taken.insert(best->LocalId);
    targets_[s->gameObject().id()] = best->LocalId;
    s->SquadeMoveStart(ground_of(best->gameObject()));
  }
}

// The squads gather at an exit shown on the map, to a sector not yet visited if there is one,
// else to one not yet completed; once they stand there (or the time to gather is up) they go.
void AutoPlayer::travel(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads) {
  if (squads.empty()) return;
  const saveclass& rec = ensure_savefile_controller(loader.scene()).savedata;
  if (journey_.exit < 0) {
    int best = -1, best_score = -1;
    for (size_t i = 0; i < msc.WaysOnSector.size(); ++i) {
      const GameObject* way = msc.WaysOnSector[i].get();
      const Way_Scripts* w = way ? way->GetComponent<Way_Scripts>() : nullptr;
      if (!w || !way->activeSelf() || w->IdNextLocal < 0 || w->IdNextLocal >= kSectorCount) continue;
      const SectorSvcls& next = rec.ArraySector[static_cast<size_t>(w->IdNextLocal)];
      const int score = next.isArrived == 0 ? 2 : next.sector_captured == 0 ? 1 : 0;
      if (score > best_score) best_score = score, best = static_cast<int>(i);
    }
    if (best < 0) return;  // no exit is shown yet: nothing to do but wait
    journey_ = {best, engine_.time.time};
    for (Squade_Scripts* s : squads) s->SquadeMoveStart(ground_of(*msc.WaysOnSector[static_cast<size_t>(best)]));
    return;
  }
  const GameObject* exit = msc.WaysOnSector[static_cast<size_t>(journey_.exit)].get();
  if (!exit) {
    journey_ = {};
    return;
  }
  const bool all_there = std::all_of(squads.begin(), squads.end(), [&](const Squade_Scripts* s) {
    return ground_distance(centre_of(*s), exit->position()) < kTravelReach;
  });
  if (!all_there && engine_.time.time - journey_.since < kGatherSeconds) return;
  if (start_journey(journey_.exit, false).empty()) ++journeys_;
  journey_ = {};
}

nlohmann::json AutoPlayer::summary() const {
  using nlohmann::json;
  json out;
  const SavefileController_scr* store = SavefileController_scr::Instance.get();
  json visited = json::array(), completed = json::array();
  if (store)
    for (size_t s = 0; s < store->savedata.ArraySector.size(); ++s) {
      if (store->savedata.ArraySector[s].isArrived == 1) visited.push_back(s);
      if (store->savedata.ArraySector[s].sector_captured == 1) completed.push_back(s);
    }
  out["game_hours"] = static_cast<double>(minutes_) / 60.0;
  out["sectors_visited"] = visited;
  out["sectors_completed"] = completed;
  out["squads_lost"] = squads_lost_;
  out["squads_trained"] = trained_;
  out["items_used"] = items_used_;
  out["journeys"] = journeys_;
  const MainScript* msc = Loader::msc.get();
  const Loader* loader = Loader::lngc.get();
  const Groups_Scripts* player = msc && loader ? msc->group(loader->IdGroup) : nullptr;
  out["sector"] = loader ? json(loader->IdSector) : json(nullptr);
  out["level"] = player ? json(player->LevelGroup) : json(nullptr);
  out["money"] = player ? json(player->money) : json(nullptr);
  out["locals_held"] = player ? json(player->LocalCapture) : json(nullptr);
  out["global_influence"] = msc ? json(msc->GlobalInfluence) : json(nullptr);
  out["state_hash"] = state_hash(engine_);
  return out;
}

bool run_autoplay(platform::Engine& engine, const AutoplayRun& run, AutoPlayer& bot, std::string& error) {
  const SectorStart start = prepare_new_campaign(engine, run.campaign);
  if (!start.ok()) {
    error = start.error;
    return false;
  }
  if (!engine.LoadSceneNow(start.scene)) {
    error = "no scene " + std::to_string(start.scene);
    return false;
  }
  engine.step(0);
  const long minutes = static_cast<long>(std::llround(run.hours * 60));
  // A game minute is five seconds of game time: far more frames than this means the clock stopped.
  const double frame_cap = (static_cast<double>(minutes) + 10) * 5 / (run.speed * run.dt) * 4 + 1000;
  for (double frames = 0; bot.minutes_played() < minutes; ++frames) {
    if (frames > frame_cap) {
      error = "the game clock stopped after " + std::to_string(bot.minutes_played()) + " game minutes";
      return false;
    }
    // The start-up and the pausing panels set their own speed; the bot plays at its own.
    if (engine.time.timeScale > 0) engine.time.timeScale = run.speed;
    engine.step(run.dt);
    bot.frame();
  }
  return true;
}

}  // namespace karvell
