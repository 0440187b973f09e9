/*
 * Recounts from the live objects of the open sector, and from the campaign record, what the game
 * keeps as running totals and cross references, and turns each disagreement into a sentence.
 * check_invariants gathers the live squads once and hands that list to the checks that need it;
 * every check writes into the same Findings, whose lines are returned at the end. The checks of
 * the record come last and need both a save store and a campaign game. Nothing found is mended
 * here: the one step that alters a record works on a copy.
 */
#include "autoplay/invariants.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "ai/bot_gc_scripts.h"
#include "persistence/pref_keys.h"
#include "persistence/save_checks.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "sim/main_script.h"
#include "units/creater.h"
#include "units/monster.h"
#include "units/squade.h"
#include "units/warrior.h"
#include "world/groups.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {

using platform::GameObject;

class Findings {
 public:
  // The parts are streamed one after another with no separator, so callers put spaces and quotes
  // into their literals: add("local slot ", 3, " holds no local") gives "local slot 3 holds no
  // local".
  template <class... Parts>
  void add(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    out_.push_back(s.str());
  }
  // Moves the list out, so it belongs at the very end of a round, after the last add.
  std::vector<std::string> take() { return std::move(out_); }

 private:
  std::vector<std::string> out_;
};

// The object id keeps apart two squads that share a name and a group.
std::string squad_name(const Squade_Scripts& s) {
  return "squad '" + s.PlNameSq + "' (object " + std::to_string(s.gameObject().id()) + ", group " + std::to_string(s.GroupId) + ")";
}

// Ids are passed in straight from squads, locals and the record, so this depends on group()
// answering null for an id that has no group.
bool valid_group(const MainScript& msc, int g) { return msc.group(g) != nullptr; }

bool valid_rank(int rank) { return rank >= 0 && rank < kRankCount; }

// Ids a record may hold: an item of its tag's catalogue.
void check_items(Findings& f, const Items& items, const std::vector<InventItem_Class>& list, const std::string& where) {
  // Keyed by tag and id together, because an id is only looked up within its tag's catalogue.
  std::set<std::pair<std::string, int>> seen;
  for (const InventItem_Class& e : list) {
    // The three tests are independent, so one entry can give several findings: a repeated entry
    // with a count of 0 is reported for both.
    if (!items.exists(e))
      f.add(where, " holds an item that names nothing: tag '", e.TagItem, "', id ", e.Id);
    if (e.CountItems < 1) f.add(where, " holds an entry of ", e.CountItems, " x ", e.TagItem, " ", e.Id);
    // insert gives false when the pair is already there, so an item spread over three entries is
    // reported twice.
    if (!seen.insert({e.TagItem, e.Id}).second) f.add(where, " holds two entries of ", e.TagItem, " ", e.Id);
  }
}

void check_artifacts(Findings& f, const Items& items, const std::array<int, kArtSlots>& arts, const std::string& where) {
  // kNone marks an empty slot and is skipped before the catalogue is asked.
  for (int a : arts)
    if (a != kNone && !items.exists(kTagArt, a)) f.add(where, " carries artifact ", a, ", which is not in the catalogue");
}

// The live squads of the map's squad container.
std::vector<Squade_Scripts*> squads_of(const Loader& loader) {
  std::vector<Squade_Scripts*> out;
  // With no container the list is empty, and the group totals are then compared with zero living
  // warriors.
  if (!loader.m_squade_cnt) return out;
  // Only direct children are looked at. A destroyed squad can still hang in the container, and
  // counting it would make the totals disagree.
  for (GameObject* o : loader.m_squade_cnt->children())
    if (!o->destroyed())
      if (auto* s = o->GetComponent<Squade_Scripts>()) out.push_back(s);
  return out;
}

// Checks ownership from both sides. The first loop looks from each local to its owner and tallies
// locals by owner; the second compares the tallies with the groups' counters and follows each
// group's base back to its local. Either direction alone would miss a link that only one side has
// dropped.
void check_locals(Findings& f, const Loader& loader, const MainScript& msc) {
  std::map<int, int> owned;
  for (size_t i = 0; i < loader.LocalsArray.size(); ++i) {
    const Local_Scripts* l = loader.LocalsArray[i] ? loader.LocalsArray[i]->GetComponent<Local_Scripts>() : nullptr;
    // An empty slot is reported once and left out of the tally, as there is nothing to read an
    // owner from.
    if (!l) {
      f.add("local slot ", i, " holds no local");
      continue;
    }
    // Squads and commanders refer to locals by number, and those numbers are held against this
    // array's size, so a local's id has to be its position.
    if (l->LocalId != static_cast<int>(i)) f.add("local '", l->NameLocal, "' at position ", i, " carries LocalId ", l->LocalId);
    if (l->IdGpCapture != kNone && !valid_group(msc, l->IdGpCapture))
      f.add("local ", i, " is owned by group ", l->IdGpCapture, ", which does not exist");
    // An owner that does not exist is tallied too, but the second loop passes over it, so it is
    // reported only by the test above.
    if (l->IdGpCapture != kNone) ++owned[l->IdGpCapture];
    if (l->Base == 1 && l->IdGpCapture == kNone) f.add("local ", i, " is a base of nobody");
    if (l->Base == 1 && l->IdGpCapture != kNone) {
      const Groups_Scripts* g = msc.group(l->IdGpCapture);
      // Compares the objects themselves, not their ids. A missing group is skipped here because it
      // has been reported already.
      if (g && g->BaseLocal.get() != &l->gameObject())
        f.add("local ", i, " is marked as the base of group ", l->IdGpCapture, ", whose base is another local");
    }
  }
  for (size_t id = 0; id < msc.AllGC.size(); ++id) {
    const Groups_Scripts* g = msc.group(static_cast<int>(id));
    if (!g) continue;
    // A group that owns nothing has no entry in the tally and must show a LocalCapture of 0.
    const int held = owned.count(static_cast<int>(id)) ? owned[static_cast<int>(id)] : 0;
    if (g->LocalCapture != held)
      f.add("group ", id, " has LocalCapture ", g->LocalCapture, " but owns ", held, " locals");
    if (g->IdGroup != static_cast<int>(id)) f.add("group at position ", id, " carries IdGroup ", g->IdGroup);
    // Having no base is allowed. With one, the chain stops at the first fault: a base taken by
    // another group is reported as owned by that group, and its base mark is not looked at.
    if (const GameObject* base = g->BaseLocal.get()) {
      const Local_Scripts* l = base->GetComponent<Local_Scripts>();
      if (!l) f.add("group ", id, " has a base that is not a local");
      else if (l->IdGpCapture != static_cast<int>(id))
        f.add("group ", id, " has local ", l->LocalId, " as its base, which group ", l->IdGpCapture, " owns");
      else if (l->Base != 1)
        f.add("group ", id, " has local ", l->LocalId, " as its base, which is not marked as a base");
    }
  }
}

// Checks each active squad and its warriors, and on the way counts the living by group for the
// comparison with WarriorInSector at the end.
void check_squads(Findings& f, const Loader& loader, const MainScript& msc, const std::vector<Squade_Scripts*>& squads) {
  const Items* items = Loader::itmc;
  std::map<int, int> living_by_group;
  for (const Squade_Scripts* s : squads) {
    const std::string name = squad_name(*s);
    // Skipping the squad leaves its warriors out of the tally as well, so WarriorInSector must
    // exclude them: a group with squads of 4 and 3, the second set aside, has to show 4.
    if (!s->gameObject().activeSelf()) continue;  // set aside for a journey this frame
    if (!valid_group(msc, s->GroupId)) f.add(name, " belongs to a group that does not exist");
    if (s->warrior_count() == 0) f.add(name, " has no living warrior");
    // kBotIdle and kBotAttacker are markers, not positions, so they are let through before the
    // range test. Any other value must index LocalsArray.
    if (s->bot_target_local != kBotIdle && s->bot_target_local != kBotAttacker &&
        (s->bot_target_local < 0 || s->bot_target_local >= static_cast<int>(loader.LocalsArray.size())))
      f.add(name, " keeps local ", s->bot_target_local, ", which the sector does not have");
    if (s->Hunger < 0 || s->Hunger > 100) f.add(name, " has hunger ", s->Hunger, " outside 0..100");
    if (s->Radiation < 0 || s->Radiation > 100) f.add(name, " has radiation ", s->Radiation, " outside 0..100");
    // Without a loaded catalogue, item, weapon and armour ids cannot be judged and go untested.
    if (items) {
      check_items(f, *items, s->Inventory, name);
      check_artifacts(f, *items, s->ArtArray, name);
    }
    for (int slot = 0; slot < kSquadSlots; ++slot) {
      const Warrior_Scripts* w = s->warrior(slot);
      if (!w) continue;
      // Counts under the warrior's own group, not the squad's, so a warrior with a stray IdGroups
      // is reported below and can also upset the totals of two groups.
      ++living_by_group[w->IdGroups];
      const std::string who = name + " warrior " + std::to_string(slot) + " '" + w->NameWarrior + "'";
      if (w->IdWarrior != slot) f.add(who, " carries IdWarrior ", w->IdWarrior);
      if (w->IdGroups != s->GroupId) f.add(who, " belongs to group ", w->IdGroups);
      // The link between squad and warrior must hold both ways: the squad lists the warrior in
      // this slot, and the warrior must point back to the same squad.
      if (w->squad() != s) f.add(who, " names another squad as its own");
      if (!valid_rank(w->IdRank)) f.add(who, " has rank ", w->IdRank);
      if (items && !items->exists(kTagWeapon, w->Index_Weapon)) f.add(who, " carries weapon ", w->Index_Weapon, ", which is not in the catalogue");
      if (items && !items->exists(kTagArmore, w->Index_Armore)) f.add(who, " wears armour ", w->Index_Armore, ", which is not in the catalogue");
      if (w->Health <= 0) f.add(who, " lives with health ", w->Health);
    }
  }
  for (size_t id = 0; id < msc.AllGC.size(); ++id) {
    const Groups_Scripts* g = msc.group(static_cast<int>(id));
    if (!g) continue;
    const int living = living_by_group.count(static_cast<int>(id)) ? living_by_group[static_cast<int>(id)] : 0;
    // Compared for every existing group, including those without a squad here, so a counter that
    // was not lowered when the last warrior left shows up.
    if (g->WarriorInSector != living)
      f.add("group ", id, " has WarriorInSector ", g->WarriorInSector, " but ", living, " living warriors in the sector");
  }
}

// The player's population is every warrior the player has paid for and not lost: the living ones
// here, those left behind in other sectors, those on a journey and those waiting in the queue.
// Mercenaries do not count.
void check_population(Findings& f, const Loader& loader, const saveclass& rec, const std::vector<Squade_Scripts*>& squads,
                      const SavefileController_scr& store) {
  // With 5 warriors here, 3 in other sectors, none travelling and 2 in training, the counter must
  // be exactly 10. The finding lists the four parts, so that the step which failed to adjust the
  // counter can be narrowed down.
  const int player = loader.IdGroup;
  int here = 0, elsewhere = 0, travelling = 0, queued = 0;
  // An inactive squad has been set aside for a journey and is left to the travelling sum; taking
  // it here too would count it twice.
  for (const Squade_Scripts* s : squads)
    if (s->GroupId == player && s->merc_tag == 0 && s->gameObject().activeSelf()) here += s->warrior_count();
  // A reference whose squad is gone gives null and adds nothing.
  for (const auto& ref : store.arraw_squade_fromway)
    if (const Squade_Scripts* s = ref.get(); s && s->GroupId == player && s->merc_tag == 0) travelling += s->warrior_count();
  for (int sector = 0; sector < kSectorCount; ++sector) {
    const SectorSvcls& e = rec.ArraySector[static_cast<size_t>(sector)];
    // The open sector's squads were counted live above, so its saved entry must not be added
    // again. Entries of sectors not yet arrived in are ignored.
    if (sector == loader.IdSector || e.isArrived != 1) continue;
    for (const Squade_SectorSvcls& sq : e.ArraySquade)
      if (sq.GroupId == player && sq.merc_tag == 0 && sq.Warriors) elsewhere += static_cast<int>(sq.Warriors->size());
  }
  if (const Creater_Scripts* queue = Creater_Scripts::of(loader.scene()))
    for (const CreaterSqClass& c : queue->array_Squades)
      if (Creater_Scripts::is_queued(c)) queued += c.warriorscount;
  const int total = here + elsewhere + travelling + queued;
  if (rec.current_warriors_count != total)
    f.add("the population counter is ", rec.current_warriors_count, " but the player has ", total, " warriors (", here,
          " here, ", elsewhere, " in other sectors, ", travelling, " on a journey, ", queued, " in training)");
  // Reaching the limit exactly is allowed.
  if (rec.current_warriors_count > rec.max_warriors_count)
    f.add("the population counter ", rec.current_warriors_count, " is above the limit ", rec.max_warriors_count);
}

void check_queue(Findings& f, const Loader& loader, const MainScript& msc) {
  const Creater_Scripts* queue = Creater_Scripts::of(loader.scene());
  if (!queue) return;
  for (size_t i = 0; i < queue->array_Squades.size(); ++i) {
    const CreaterSqClass& c = queue->array_Squades[i];
    if (!Creater_Scripts::is_queued(c)) continue;
    // Recounts the filled rank places. kNone is a gap and may stand anywhere, so ranks 0, kNone, 2
    // count as two warriors.
    int count = 0;
    for (int rank : c.Warrior_Array_idsrank) {
      if (rank == kNone) continue;
      ++count;
      if (!valid_rank(rank)) f.add("training slot ", i, " holds rank ", rank);
    }
    if (count != c.warriorscount) f.add("training slot ", i, " counts ", c.warriorscount, " warriors but holds ", count);
  }
  // kNone means that no slot is being trained; any other value must be a position in the queue.
  if (queue->IndexNow != kNone && (queue->IndexNow < 0 || queue->IndexNow >= static_cast<int>(queue->array_Squades.size())))
    f.add("the training queue trains slot ", queue->IndexNow, ", which it does not have");
  const Groups_Scripts* player = msc.player_group();
  if (queue->Create && player && !player->BaseLocal) f.add("the training queue trains while the player has no base");
}

void check_commanders(Findings& f, const Loader& loader, const MainScript& msc) {
  const int locals = static_cast<int>(loader.LocalsArray.size());
  for (size_t id = 0; id < msc.AllGC.size(); ++id) {
    const GameObject* o = msc.AllGC[id].get();
    const Bot_gc_Scripts* c = o ? o->GetComponent<Bot_gc_Scripts>() : nullptr;
    // Groups whose object is missing or has no commander component are passed over.
    if (!c) continue;
    // The two arrays run in parallel, one state per post, so a difference in length means some
    // post has no state or some state no post.
    if (c->array_my_closure_point.size() != c->array_my_closure_point_filler.size())
      f.add("commander of group ", id, " has ", c->array_my_closure_point.size(), " posts but ",
            c->array_my_closure_point_filler.size(), " post states");
    for (int post : c->array_my_closure_point)
      if (post < 0 || post >= locals) f.add("commander of group ", id, " guards local ", post, ", which the sector does not have");
    // A post state has just two legal values, kNone and 1.
    for (int state : c->array_my_closure_point_filler)
      if (state != kNone && state != 1) f.add("commander of group ", id, " has a post state ", state);
    if (c->id_base_local != kNone && (c->id_base_local < 0 || c->id_base_local >= locals))
      f.add("commander of group ", id, " has base local ", c->id_base_local, ", which the sector does not have");
  }
}

void check_mutants(Findings& f, const platform::Scene& scene, const MainScript& msc) {
  const Items* items = Loader::itmc;
  for (const Monster_Scripts* m : scene.FindObjectsOfType<Monster_Scripts>()) {
    if (items && (m->IdMonster < 0 || m->IdMonster >= static_cast<int>(items->array_all_mutant.size())))
      f.add("mutant object ", m->gameObject().id(), " is of kind ", m->IdMonster, ", which is not in the catalogue");
    // The cast keeps the comparison signed; without it a negative from_lair would turn into a huge
    // number and be reported. As it stands, only the upper end is tested.
    if (m->from_lair >= static_cast<int>(msc.Mutanylogovo.size()))
      f.add("mutant object ", m->gameObject().id(), " came from lair ", m->from_lair, ", which the sector does not have");
  }
}

// The last two entries of the history are never used.
void check_history(Findings& f, const MainScript& msc) {
  // Casting before the subtraction gives -2 for an empty history instead of wrapping round, and
  // std::max below turns that into 0. With 20 entries the length may run from 0 to 18.
  const int usable = static_cast<int>(msc.MessagesArray.size()) - 2;
  if (msc.MessagesArray.size() != static_cast<size_t>(MainScript::kHistoryLength))
    f.add("the history has ", msc.MessagesArray.size(), " entries instead of ", MainScript::kHistoryLength);
  if (msc.LastMessages < 0 || msc.LastMessages > std::max(usable, 0))
    f.add("the history's length is ", msc.LastMessages, ", outside 0..", std::max(usable, 0));
}

// The record as a load would take it: anything a load would repair or refuse is a value the rules
// should never have produced.
void check_record(Findings& f, platform::Engine& engine, const Loader& loader, const MainScript& msc, const saveclass& rec) {
  // bring_into_range writes its repairs into the record it is given, so it gets a copy; on the
  // live record the check would change the game it is watching.
  saveclass copy = rec;
  const SaveLimits limits = engine.service<SaveLimitsSource>().limits();
  const SaveCheck check = bring_into_range(copy, limits);
  // A refusal hides the repairs. Otherwise only the first repair is quoted along with their
  // number, so further ones may show up once that one is cured.
  if (!check.ok()) f.add("the save record would be refused on load: ", check.refused);
  else if (check.repaired > 0)
    f.add("the save record holds ", check.repaired, " value(s) a load would repair, the first: ", check.first);
  if (!valid_group(msc, rec.play_group_id)) f.add("the save record's player group ", rec.play_group_id, " does not exist");
  // Despite its name, prew_local is held against the number of sectors, not of locals. kNone is
  // accepted.
  if (rec.prew_local != kNone && (rec.prew_local < 0 || rec.prew_local >= kSectorCount))
    f.add("the save record came from sector ", rec.prew_local);
  const Items* items = Loader::itmc;
  for (size_t i = 0; i < msc.ArrayMyTask.size(); ++i) {
    const Task_Svcls& t = msc.ArrayMyTask[i];
    // kNone marks a free task slot, whose other fields are not looked at.
    if (t.clsTask == kNone) continue;
    if (t.clsTask != 0 && t.clsTask != 1) f.add("task slot ", i, " is of kind ", t.clsTask);
    if (items && !items->exists(t.TagNeedItem, t.IdNeedItem))
      f.add("task slot ", i, " asks for ", t.TagNeedItem, " ", t.IdNeedItem, ", which is not in the catalogue");
    if (t.NpcGroupId != kNone && !valid_group(msc, t.NpcGroupId)) f.add("task slot ", i, " is for group ", t.NpcGroupId);
  }
  // Visited sectors keep only squads with warriors.
  for (int sector = 0; sector < kSectorCount; ++sector) {
    const SectorSvcls& e = rec.ArraySector[static_cast<size_t>(sector)];
    // Only entries of sectors arrived in and since left are judged; the open sector's squads are
    // checked live by check_squads.
    if (sector == loader.IdSector || e.isArrived != 1) continue;
    for (size_t i = 0; i < e.ArraySquade.size(); ++i) {
      const Squade_SectorSvcls& sq = e.ArraySquade[i];
      if (!sq.Warriors || sq.Warriors->empty()) f.add("sector ", sector, " keeps saved squad ", i, " without warriors");
      if (!valid_group(msc, sq.GroupId)) f.add("sector ", sector, " keeps saved squad ", i, " of group ", sq.GroupId);
    }
  }
}

}  // namespace

std::vector<std::string> check_invariants(platform::Engine& engine) {
  Findings f;
  Loader* loader = Loader::lngc.get();
  MainScript* msc = Loader::msc.get();
  // While either reference is unset there is nothing to compare, so the list comes back empty.
  if (!loader || !msc) return f.take();
  // These are plain pointers, good only for this call, in which nothing is destroyed.
  const std::vector<Squade_Scripts*> squads = squads_of(*loader);
  check_locals(f, *loader, *msc);
  check_squads(f, *loader, *msc, squads);
  check_queue(f, *loader, *msc);
  check_commanders(f, *loader, *msc);
  check_mutants(f, engine.scene(), *msc);
  check_history(f, *msc);
  // Squads outside the container are neither fought nor saved.
  for (const Squade_Scripts* s : engine.scene().FindObjectsOfType<Squade_Scripts>())
    if (s->gameObject().parent() != loader->m_squade_cnt.get()) f.add(squad_name(*s), " stands outside the squad container");
  const SavefileController_scr* store = SavefileController_scr::Instance.get();
  // The population and the record belong to the campaign, so other game modes skip both checks.
  if (store && loader->IdGame == pref::kGameCampaign) {
    check_population(f, *loader, store->savedata, squads, *store);
    check_record(f, engine, *loader, *msc, store->savedata);
  }
  return f.take();
}

}  // namespace karvell
