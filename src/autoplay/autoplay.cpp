#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "hazards/blowout.h"
#include "items/inventory_panel.h"
#include "menu/campaign_end.h"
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
#include "world/content_store.h"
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
constexpr float kHiringEvery = 120;      // game seconds between hiring attempts
constexpr int kHiringReserve = 20000;    // hiring is for money to spare: a squad in training first
// Locals taken in a sector seen for the first time, within at most two game hours. More would
// raise the player's level faster, and the commanders field stronger squads by that level.
constexpr int kCapturesPerVisit = 1;
constexpr float kVisitSeconds = 600;
constexpr float kMinStaySeconds = 20;    // game seconds in a sector before the squads leave it
constexpr float kOrdered = 0.6f;         // ground units: a squad's move target already lies there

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

bool fighting(const Squade_Scripts& squad) {
  for (const Warrior_Scripts* w : squad.living_warriors())
    if (w->Attack || w->AttackTarget) return true;
  return false;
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

// Whether the squad was already sent to `target` (ground): its warriors' targets lie around it.
bool heading_to(const Squade_Scripts& squad, Vec3 target) {
  const auto living = squad.living_warriors();
  if (living.empty()) return true;
  Vec3 sum{0, 0, 0};
  for (const Warrior_Scripts* w : living) sum = sum + w->MovePosition;
  const float n = static_cast<float>(living.size());
  return std::hypot(sum.x / n - target.x, sum.z / n - target.z) < kOrdered;
}

void send(Squade_Scripts& squad, const GameObject& to) {
  const Vec3 target = ground_of(to);
  if (!heading_to(squad, target)) squad.SquadeMoveStart(target);
}

bool stands_at(const Squade_Scripts& squad, const GameObject& exit) {
  for (const Warrior_Scripts* w : squad.living_warriors())
    if (ground_distance(w->map_position(), exit.position()) < kTravelReach) return true;
  return false;
}

int cheapest_squad(const Groups_Scripts& group) {
  return group.ArrayWarrior.empty() ? 0 : group.ArrayWarrior.front().PriceWarrior;
}

const saveclass* record() {
  const SavefileController_scr* store = SavefileController_scr::Instance.get();
  return store ? &store->savedata : nullptr;
}

bool exploring(const saveclass& rec) {
  return std::any_of(rec.ArraySector.begin(), rec.ArraySector.end(), [](const SectorSvcls& s) { return s.isArrived == 0; });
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
    target_local_ = kNone;
    journey_ = {};
    next_think_ = 0;
    arrival_pending_ = true;
  }
  dismiss_panels();
  if (engine_.time.timeScale <= 0) return;
  if (engine_.time.time < next_think_) return;
  next_think_ = engine_.time.time + kThinkSeconds;
  think();
}

// A panel that stops the game waits for the player: the bot reads it for a moment, then closes it
// as its button would (the campaign's ending: play on). Two can open at once, at the sector that
// wins the campaign; each is answered, whichever the game speed.
void AutoPlayer::dismiss_panels() {
  platform::Scene& scene = engine_.scene();
  auto* ending = scene.FindObjectOfType<Karvell_GameOwerPanel_Scripts>();
  auto* complete = scene.FindObjectOfType<Sector_Capture_panel_Scripts>();
  if (!ending && !complete) {
    paused_since_ = -1;
    return;
  }
  if (paused_since_ < 0) paused_since_ = engine_.time.unscaledTime;
  if (engine_.time.unscaledTime - paused_since_ < 1.0) return;
  if (ending) ending->Prss_Contunue();
  else complete->press_close();
  paused_since_ = -1;
}

void AutoPlayer::think() {
  MainScript* msc = Loader::msc.get();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader || loader->IdGame != pref::kGameCampaign) return;
  if (arrival_pending_) arrive(*msc, *loader);
  keep_count(*msc, *loader);
  std::vector<Squade_Scripts*> squads;
  if (loader->m_squade_cnt)
    for (GameObject* o : loader->m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && o->activeInHierarchy() && s->GroupId == loader->IdGroup && s->warrior_count() > 0)
        squads.push_back(s);
  for (Squade_Scripts* s : squads) tend(*msc, *s);
  train(*msc, *loader, !squads.empty());
  hire(*msc, *loader, squads);
  if (shelter(*msc, *loader, squads)) return;
  const std::vector<const Local_Scripts*> open = work(*msc, *loader);
  if (!open.empty()) {
    journey_ = {};
    capture(*msc, open, squads);
    return;
  }
  travel(*msc, *loader, squads);
}

void AutoPlayer::arrive(MainScript& msc, Loader& loader) {
  arrival_pending_ = false;
  first_visit_ = entered_.insert(loader.IdSector).second;
  arrived_ = engine_.time.time;
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  held_at_arrival_ = player ? player->LocalCapture : 0;
  last_entered_[loader.IdSector] = minutes_;
  route_.push_back({static_cast<double>(minutes_) / 60.0, loader.IdSector});
}

const std::vector<std::vector<int>>& AutoPlayer::links() {
  if (!links_.empty()) return links_;
  links_.assign(kSectorCount, {});
  ContentStore& store = engine_.service<ContentStore>();
  if (!store.ready()) return links_;
  for (const SectorDef& sector : store.content().sectors) {
    if (sector.IdSector < 0 || sector.IdSector >= kSectorCount) continue;
    for (const ExitDef& exit : sector.exits) links_[static_cast<size_t>(sector.IdSector)].push_back(exit.IdNextLocal);
  }
  return links_;
}

AutoPlayer::Route AutoPlayer::route(const std::vector<std::vector<int>>& links, int from, const std::function<bool(int)>& wanted) {
  const int n = static_cast<int>(links.size());
  if (from < 0 || from >= n) return {};
  // Breadth first, neighbours in exit order, so among equally near goals the first found wins;
  // each sector remembers the first step that reached it.
  std::vector<int> first_step(static_cast<size_t>(n), -1), depth(static_cast<size_t>(n), -1);
  std::deque<int> queue{from};
  depth[static_cast<size_t>(from)] = 0;
  Route best;
  int best_depth = -1;
  while (!queue.empty()) {
    const int s = queue.front();
    queue.pop_front();
    const int d = depth[static_cast<size_t>(s)];
    if (best_depth >= 0 && d > best_depth) break;
    if (s != from && wanted(s) && (best.goal < 0 || s < best.goal)) {
      best = {s, first_step[static_cast<size_t>(s)]};
      best_depth = d;
    }
    for (int next : links[static_cast<size_t>(s)]) {
      if (next < 0 || next >= n || depth[static_cast<size_t>(next)] >= 0) continue;
      depth[static_cast<size_t>(next)] = d + 1;
      first_step[static_cast<size_t>(next)] = s == from ? next : first_step[static_cast<size_t>(s)];
      queue.push_back(next);
    }
  }
  return best;
}

namespace {

// Journeys from `from` to the nearest sector for which `wanted` holds (0 when it holds there), or
// -1 when none can be reached.
int distance_to(const std::vector<std::vector<int>>& links, int from, const std::function<bool(int)>& wanted) {
  if (wanted(from)) return 0;
  const AutoPlayer::Route way = AutoPlayer::route(links, from, wanted);
  if (way.goal < 0) return -1;
  int depth = 0;
  for (int s = from; s != way.goal; ++depth) s = AutoPlayer::route(links, s, [&](int t) { return t == way.goal; }).next;
  return depth;
}

}  // namespace

void AutoPlayer::keep_count(MainScript&, Loader& loader) {
  std::set<unsigned long long> now;
  if (loader.m_squade_cnt)
    for (GameObject* o : loader.m_squade_cnt->children())
      if (auto* s = o->GetComponent<Squade_Scripts>(); s && s->GroupId == loader.IdGroup && s->warrior_count() > 0) now.insert(o->id());
  for (unsigned long long id : squads_seen_)
    if (!now.count(id)) ++squads_lost_;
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

// One squad in training at a time, the largest the money buys. With squads on the map some money
// stays back; with none, any squad is better than waiting.
void AutoPlayer::train(MainScript& msc, Loader& loader, bool has_squads) {
  if (engine_.time.time < next_training_) return;
  next_training_ = engine_.time.time + kTrainingEvery;
  Creater_Scripts* queue = Creater_Scripts::of(loader.scene());
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  if (!queue || !player || training(loader)) return;
  // Fewer, better armed warriors: the second rank outranges what the commanders field early on.
  const char* choices[] = {"2,2,1,1", "1,1,1,1", "1,1,1", "1,1", "1", "0"};
  for (const char* ranks : choices) {
    // The queue refuses what the player cannot pay or house.
    int price = 0;
    for (const char* c = ranks; *c; ++c)
      if (*c >= '0' && *c <= '9' && static_cast<size_t>(*c - '0') < player->ArrayWarrior.size())
        price += player->ArrayWarrior[static_cast<size_t>(*c - '0')].PriceWarrior;
    if (player->money - price < (has_squads ? kMoneyReserve : 0)) continue;
    if (queue_ranks_for_training(loader.scene(), ranks).empty()) {
      ++trained_;
      return;
    }
  }
}

// With money to spare, a squad with an empty place gets a warrior of the best rank the hiring box
// offers and the money buys, through the squad's inventory panel as a player would hire.
void AutoPlayer::hire(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads) {
  if (engine_.time.time < next_hiring_) return;
  next_hiring_ = engine_.time.time + kHiringEvery;
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  const saveclass* rec = record();
  if (!player || !rec || player->money < kHiringReserve || rec->current_warriors_count >= rec->max_warriors_count) return;
  for (Squade_Scripts* s : squads) {
    if (s->merc_tag != 0 || s->commander_tag != 0 || fighting(*s)) continue;
    int slot = -1;
    for (int i = 0; i < kSquadSlots && slot < 0; ++i)
      if (!s->warrior(i)) slot = i;
    if (slot < 0) continue;
    Inventory_Scripts* panel = open_inventory_panel(*s);
    if (!panel) return;
    panel->Press_To_Warrior(slot);
    Inventory_WarAdded_Scripts* best = nullptr;
    for (const auto& ref : panel->hiring_entries)
      if (Inventory_WarAdded_Scripts* e = ref.get(); e && e->btn_buy && e->btn_buy->gameObject().activeSelf() &&
                                                     player->money - e->Price >= kHiringReserve / 2 && (!best || e->IdRank > best->IdRank))
        best = e;
    const int before = s->warrior_count();
    if (best) best->Press_buy();
    if (s->warrior_count() > before) ++hired_;
    // A hire closes the panel; without one the bot closes it.
    if (Inventory_Scripts* open = engine_.scene().FindObjectOfType<Inventory_Scripts>()) open->Press_Close_Invent(false);
    return;
  }
}

bool AutoPlayer::training(Loader& loader) const {
  const Creater_Scripts* queue = Creater_Scripts::of(loader.scene());
  return queue && std::any_of(queue->array_Squades.begin(), queue->array_Squades.end(),
                              [](const CreaterSqClass& c) { return Creater_Scripts::is_queued(c); });
}

// While exploring, a sector seen for the first time gives kCapturesPerVisit free locals (a base to
// train at, and money), a sector seen before nothing: the bot passes through. Once every sector is
// visited, everything the player may take is work, until the sector is complete.
std::vector<const Local_Scripts*> AutoPlayer::work(MainScript& msc, Loader& loader) {
  const saveclass* rec = record();
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  if (!rec || !player) return {};
  const bool explore = exploring(*rec);
  if (explore) {
    if (!first_visit_ || player->LocalCapture - held_at_arrival_ >= kCapturesPerVisit ||
        engine_.time.time - arrived_ > kVisitSeconds)
      return {};
  } else if (msc.ThisSectorCaptured == 1) {
    return {};
  }
  const int me = loader.IdGroup;
  std::vector<const Local_Scripts*> open;
  for (const auto& ref : loader.LocalsArray) {
    const Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
    if (!l || l->IdGpCapture == me) continue;
    if (l->IdGpCapture == kNone || (!explore && msc.checkFight(l->IdGpCapture, me))) open.push_back(l);
  }
  return open;
}

// The squads keep together: all go to the open local nearest to them, and take the next one once
// it is taken. A squad in a fight finishes it first.
void AutoPlayer::capture(MainScript&, const std::vector<const Local_Scripts*>& open, const std::vector<Squade_Scripts*>& squads) {
  const Local_Scripts* target = nullptr;
  for (const Local_Scripts* l : open)
    if (l->LocalId == target_local_) target = l;
  if (!target) {
    Vec2 sum{0, 0};
    int n = 0;
    for (const Squade_Scripts* s : squads)
      for (const Warrior_Scripts* w : s->living_warriors()) sum = sum + w->map_position(), ++n;
    if (n == 0) return;
    const Vec2 centre = sum * (1.0f / static_cast<float>(n));
    float best_d = std::numeric_limits<float>::max();
    for (const Local_Scripts* l : open)
      if (const float d = ground_distance(centre, l->gameObject().position()); d < best_d) best_d = d, target = l;
    if (!target) return;
    target_local_ = target->LocalId;
  }
  for (Squade_Scripts* s : squads)
    if (!fighting(*s)) send(*s, target->gameObject());
}

// Exploring: the exit towards the nearest unvisited sector. Completing: towards the nearest sector
// not yet complete. With every sector complete the bot tours: towards the one it saw longest ago.
int AutoPlayer::choose_exit(MainScript& msc, Loader& loader) {
  const saveclass* rec = record();
  if (!rec) return -1;
  const int here = loader.IdSector;
  Route way;
  if (exploring(*rec)) {
    way = route(links(), here, [&](int s) { return rec->ArraySector[static_cast<size_t>(s)].isArrived == 0; });
  } else {
    // A sector is worth the way while it is not complete and holds a local the player may take,
    // as the last visit left it.
    const int me = loader.IdGroup;
    way = route(links(), here, [&](int s) {
      const SectorSvcls& e = rec->ArraySector[static_cast<size_t>(s)];
      if (e.sector_captured == 1) return false;
      return std::any_of(e.ArrayLocals.begin(), e.ArrayLocals.end(), [&](const Local_SectorSvcls& l) {
        return l.IdGroupCapturer != me && (l.IdGroupCapturer == kNone || msc.checkFight(l.IdGroupCapturer, me));
      });
    });
    if (way.next < 0) {
      int oldest = -1;
      long oldest_at = std::numeric_limits<long>::max();
      for (int s = 0; s < kSectorCount; ++s) {
        const long at = last_entered_.count(s) ? last_entered_.at(s) : -1;
        if (s != here && at < oldest_at) oldest_at = at, oldest = s;
      }
      way = route(links(), here, [&](int s) { return s == oldest; });
    }
  }
  if (way.next < 0) return -1;
  for (size_t i = 0; i < msc.WaysOnSector.size(); ++i) {
    const GameObject* o = msc.WaysOnSector[i].get();
    const Way_Scripts* w = o ? o->GetComponent<Way_Scripts>() : nullptr;
    if (w && w->IdNextLocal == way.next) return static_cast<int>(i);
  }
  return -1;
}

// The squads make the exit show (by walking into the local that guards it, as a player has to),
// gather at it, and go once all stand there or the time to gather is up. A player left without
// squads and without a base here goes through any shown exit, alone, to train elsewhere.
void AutoPlayer::travel(MainScript& msc, Loader& loader, const std::vector<Squade_Scripts*>& squads) {
  const Groups_Scripts* player = msc.group(loader.IdGroup);
  if (!player) return;
  if (engine_.time.time - arrived_ < kMinStaySeconds) return;
  if (squads.empty()) {
    // Without squads and without the means to train here, the player's squads left behind in
    // another sector are what is left: the bot goes there through the exits already shown.
    if (training(loader) || (player->BaseLocal && player->money >= cheapest_squad(*player))) return;
    const saveclass* rec = record();
    if (!rec) return;
    const int me = loader.IdGroup;
    // The open sector's own entry is the last snapshot's: what it lists has been lost since.
    auto holds_something = [&](int s) {
      if (s == loader.IdSector) return false;
      const SectorSvcls& e = rec->ArraySector[static_cast<size_t>(s)];
      for (const Squade_SectorSvcls& sq : e.ArraySquade)
        if (sq.GroupId == me && sq.Warriors && !sq.Warriors->empty()) return true;
      if (e.isArrived == 1 && player->money >= cheapest_squad(*player))
        for (const Local_SectorSvcls& l : e.ArrayLocals)
          if (l.IsBase == 1 && l.IdGroupCapturer == me) return true;
      return false;
    };
    // Only a step closer helps: a shown exit that leads no nearer would bring the bot back.
    const int here = distance_to(links(), loader.IdSector, holds_something);
    if (here < 0) return;
    int best = -1, best_depth = here;
    for (size_t i = 0; i < msc.WaysOnSector.size(); ++i) {
      const GameObject* o = msc.WaysOnSector[i].get();
      const Way_Scripts* w = o ? o->GetComponent<Way_Scripts>() : nullptr;
      if (!w || !o->activeSelf() || w->IdNextLocal < 0 || w->IdNextLocal >= kSectorCount) continue;
      const int depth = holds_something(w->IdNextLocal) ? 0 : distance_to(links(), w->IdNextLocal, holds_something);
      if (depth >= 0 && depth < best_depth) best_depth = depth, best = static_cast<int>(i);
    }
    if (best >= 0 && start_journey(best, false).empty()) ++journeys_;
    return;
  }
  if (journey_.exit < 0 || journey_.exit >= static_cast<int>(msc.WaysOnSector.size()) || !msc.WaysOnSector[static_cast<size_t>(journey_.exit)]) {
    journey_ = {choose_exit(msc, loader), 0};
    if (journey_.exit < 0) return;
  }
  const GameObject* exit = msc.WaysOnSector[static_cast<size_t>(journey_.exit)].get();
  if (!exit->activeSelf()) {
    const GameObject* guard = nullptr;
    for (const auto& ref : loader.LocalsArray) {
      const Local_Scripts* l = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
      if (l && l->Way.get() == exit) guard = &l->gameObject();
    }
    if (!guard) {
      journey_ = {};
      return;
    }
    for (Squade_Scripts* s : squads)
      if (!fighting(*s)) send(*s, *guard);
    return;
  }
  for (Squade_Scripts* s : squads)
    if (!fighting(*s)) send(*s, *exit);
  // Squads in a fight are not ready to go: the time to gather runs while none is fighting.
  if (std::none_of(squads.begin(), squads.end(), [](const Squade_Scripts* s) { return fighting(*s); }))
    journey_.gathering += kThinkSeconds;
  const bool all_there = std::all_of(squads.begin(), squads.end(), [&](const Squade_Scripts* s) { return stands_at(*s, *exit); });
  if (!all_there && journey_.gathering < kGatherSeconds) return;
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
  out["warriors_hired"] = hired_;
  out["items_used"] = items_used_;
  out["journeys"] = journeys_;
  out["route"] = route_;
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

bool run_autoplay(platform::Engine& engine, const AutoplayRun& run, AutoPlayer& bot, std::string& error,
                  const std::function<void()>& each_frame) {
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
    if (each_frame) each_frame();
  }
  return true;
}

}  // namespace karvell
