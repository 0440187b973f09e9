#include "persistence/save_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/format.h"
#include "platform/math.h"
#include "world/content.h"
#include "world/groups.h"
#include "world/items.h"

namespace karvell {

namespace {

// Counters the rules raise without a bound of their own: no campaign comes near these, and
// every sum and product the rules form from them stays far inside an int.
constexpr int kMaxGroupLevel = 1000;
constexpr int kMaxMoney = 1'000'000'000;
constexpr int kMaxRelation = 1'000'000;
constexpr int kMaxItemCount = 1'000'000;
constexpr int kMaxCounter = 1'000'000;
constexpr int kMaxPopulation = 10'000;
// A level takes 1000 experience; a rival's experience is reset at its level roll.
constexpr int kMaxExperience = 1000;
// The population cap starts at 16 and gains at most 8 with each of the 18 sectors.
constexpr int kMinPopulationCap = 16;
constexpr int kMaxPopulationCap = kMinPopulationCap + 8 * kSectorCount;
// 1000 global influence per completed sector; 3000 sector influence completes a sector.
constexpr int kMaxGlobalInfluence = 1000 * kSectorCount;
constexpr int kMaxSectorInfluence = 3000;
// The blowout countdown is drawn from 8..11 hours and counts down to 0; 999 while one runs.
constexpr int kMaxHoursToBlowout = 11;
constexpr int kBlowoutRunning = 999;
constexpr int kBotAttacker = 888;
constexpr int kMaxHealth = 550;  // full health 500, healing goes up to 550
constexpr int kMaxCondition = 100;  // hunger and radiation
constexpr int kSquadWarriors = 4;
constexpr int kArtifactSlots = 3;
constexpr float kMaxTrainingSeconds = 3600;
// The map canvas spans -460..460 (ground -7..7); spawn spreads reach a little beyond the edge.
constexpr float kMapReach = 470;
constexpr float kGroundReach = kMapReach / platform::kCanvasPerGround;
// Task kinds: bring equipment (5..14 pieces of equipment 15..27), bring artifacts (1..4).
constexpr int kTaskEquip = 0, kTaskArt = 1;
constexpr int kMaxTaskReward = 100'000'000;

class Checker {
 public:
  explicit Checker(const SaveLimits& limits) : limits_(limits) {}

  SaveCheck result;
  const SaveLimits& limits_;
  std::string where;  // the record being checked, for the first repair's name

  bool refused() const { return !result.ok(); }
  void refuse(const std::string& field, const std::string& why) {
    if (result.ok()) result.refused = (where.empty() ? "" : where + ".") + field + " " + why;
  }
  void repaired(const char* field) {
    if (result.repaired++ == 0) result.first = (where.empty() ? "" : where + ".") + field;
  }

  void range(int& v, int lo, int hi, const char* field) {
    if (v < lo || v > hi) {
      v = std::clamp(v, lo, hi);
      repaired(field);
    }
  }
  void flag(int& v, const char* field) { range(v, 0, 1, field); }
  // An id below `count`, or 999 (none); anything else becomes 999.
  void id_or_none(int& v, int count, const char* field) {
    if (v != kNone && (v < 0 || v >= count)) {
      v = kNone;
      repaired(field);
    }
  }
  void coordinate(float& v, float reach, const char* field) {
    if (!std::isfinite(v)) return refuse(field, "is not a number");
    if (v < -reach || v > reach) {
      v = std::clamp(v, -reach, reach);
      repaired(field);
    }
  }
  void text(std::string& s, const char* field) {
    if (!platform::utf8_valid(s)) {
      s = platform::utf8_repaired(s);
      repaired(field);
    }
  }
  void text(std::optional<std::string>& s, const char* field) {
    if (s) text(*s, field);
  }
  int catalogue_size(std::string_view tag) const {
    if (tag == kTagWeapon) return limits_.weapons;
    if (tag == kTagArmore) return limits_.armours;
    if (tag == kTagEquip) return limits_.equips;
    if (tag == kTagArt) return limits_.artifacts;
    return 0;
  }
  void perk(int& v, int perk, const char* field) {
    const std::vector<int>& bonuses = limits_.perk_bonuses[static_cast<size_t>(perk)];
    if (bonuses.empty()) return range(v, 0, 100, field);
    // A value no level gives is taken as no upgrade at all, never as a free one.
    if (std::find(bonuses.begin(), bonuses.end(), v) == bonuses.end()) {
      v = bonuses.front();
      repaired(field);
    }
  }
};

void check_order(Checker& c, CreaterSqClass& o) {
  int ranks = 0;
  for (int& rank : o.Warrior_Array_idsrank) {
    c.id_or_none(rank, kRankCount, "Warrior_Array_idsrank");
    ranks += rank != kNone;
  }
  if (!std::isfinite(o.TimeToCreate)) return c.refuse("TimeToCreate", "is not a number");
  if (o.TimeToCreate < 0 || o.TimeToCreate > kMaxTrainingSeconds) {
    o.TimeToCreate = std::clamp(o.TimeToCreate, 0.0f, kMaxTrainingSeconds);
    c.repaired("TimeToCreate");
  }
  c.text(o.NameSq, "NameSq");
  c.range(o.price, 0, kMaxMoney, "price");
  // The order's warriors are its ranks; the count follows them.
  if (o.warriorscount != ranks) {
    o.warriorscount = ranks;
    c.repaired("warriorscount");
  }
}

void check_inventory(Checker& c, std::vector<InventItem_Class>& items) {
  std::vector<InventItem_Class> kept;
  std::map<std::pair<std::string, int>, size_t> at;
  for (auto& e : items) {
    c.text(e.TagItem, "Inventory.TagItem");
    if (e.Id < 0 || e.Id >= c.catalogue_size(e.TagItem) || e.CountItems < 1) {
      c.repaired("Inventory");  // an entry of no catalogue, or of nothing, is dropped
      continue;
    }
    c.range(e.CountItems, 1, kMaxItemCount, "Inventory.CountItems");
    // One entry per item: a second one joins the first.
    auto [it, fresh] = at.try_emplace({e.TagItem, e.Id}, kept.size());
    if (fresh) {
      kept.push_back(std::move(e));
    } else {
      int& count = kept[it->second].CountItems;
      count = std::min(kMaxItemCount, count + e.CountItems);
      c.repaired("Inventory");
    }
  }
  items = std::move(kept);
}

void check_warrior(Checker& c, Warrior_SquadeSectorSvcls& w, int index) {
  c.range(w.Health, 1, kMaxHealth, "Health");
  // The slot the warrior held: entries are written in slot order without gaps, so a squad that
  // lost the warrior of slot 1 writes 0, 2, 3.
  c.range(w.IdWarrior, index, kSquadWarriors - 1, "IdWarrior");
  c.range(w.Index_Weapon, 0, c.limits_.weapons - 1, "Index_Weapon");
  c.range(w.Index_Armore, 0, c.limits_.armours - 1, "Index_Armore");
  c.range(w.IdRank, 0, kRankCount - 1, "IdRank");
  c.text(w.NameWarrior, "NameWarrior");
  c.coordinate(w.xpos, kMapReach, "xpos");
  c.coordinate(w.ypos, kMapReach, "ypos");
  c.coordinate(w.xpos_move, kGroundReach, "xpos_move");
  c.coordinate(w.ypos_move, kGroundReach, "ypos_move");
}

// False when nothing of the squad can stand in a sector: it is dropped.
bool check_squad(Checker& c, Squade_SectorSvcls& s, int locals) {
  if (s.GroupId < 0 || s.GroupId >= kGroupCount || !s.Warriors || s.Warriors->empty()) return false;
  if (s.Inventory) check_inventory(c, *s.Inventory);
  if (s.Warriors->size() > kSquadWarriors) {
    s.Warriors->resize(kSquadWarriors);
    c.repaired("Warriors");
  }
  for (size_t i = 0; i < s.Warriors->size() && !c.refused(); ++i) check_warrior(c, (*s.Warriors)[i], static_cast<int>(i));
  c.text(s.NameSquade, "NameSquade");
  c.range(s.Hunger, 0, kMaxCondition, "Hunger");
  c.range(s.Radiation, 0, kMaxCondition, "Radiation");
  c.range(s.merc_tag, 0, c.limits_.merc_levels, "merc_tag");
  c.flag(s.commander_tag, "commander_tag");
  if (s.bot_target_local != kBotAttacker) c.id_or_none(s.bot_target_local, locals, "bot_target_local");
  if (s.ArtArray) {
    if (s.ArtArray->size() != kArtifactSlots) {
      s.ArtArray->resize(kArtifactSlots, kNone);
      c.repaired("ArtArray");
    }
    for (int& art : *s.ArtArray) c.id_or_none(art, c.limits_.artifacts, "ArtArray");
  }
  return true;
}

void check_sector(Checker& c, SectorSvcls& s, int sector) {
  c.range(s.Sector_Influence, 0, kMaxSectorInfluence, "Sector_Influence");
  if (s.IdSector != kNone) c.range(s.IdSector, sector, sector, "IdSector");
  c.flag(s.sector_captured, "sector_captured");
  c.range(s.warriorinsector, 0, kMaxPopulation, "warriorinsector");
  c.flag(s.isArrived, "isArrived");
  // A sector never visited keeps what the scene sets up; none of the rest is read.
  if (s.isArrived == 0) return;

  for (size_t i = 0; i < s.ArrayLocals.size(); ++i) {
    Local_SectorSvcls& l = s.ArrayLocals[i];
    c.range(l.IdLocal, 0, static_cast<int>(s.ArrayLocals.size()) - 1, "ArrayLocals.IdLocal");
    c.id_or_none(l.IdGroupCapturer, kGroupCount, "ArrayLocals.IdGroupCapturer");
    c.flag(l.IsBase, "ArrayLocals.IsBase");
    if (l.IsBase == 1 && l.IdGroupCapturer == kNone) {
      l.IsBase = 0;  // a base belongs to its group
      c.repaired("ArrayLocals.IsBase");
    }
    c.flag(l.idopen, "ArrayLocals.idopen");
    c.flag(l.HaveSecret, "ArrayLocals.HaveSecret");
  }
  const std::vector<int>& hunt = c.limits_.perk_bonuses[6];
  const int hunt_bonus = hunt.empty() ? 100 : *std::max_element(hunt.begin(), hunt.end());
  for (size_t i = 0; i < s.ArrayAnomalies.size(); ++i) {
    // A refill gives an anomaly its artifacts, plus the hunting perk's bonus where it holds more than one.
    const int max_art = c.limits_.max_art[static_cast<size_t>(sector)][i];
    c.range(s.ArrayAnomalies[i].Artifact_have, 0, max_art + (max_art > 1 ? hunt_bonus : 0), "ArrayAnomalies.Artifact_have");
  }
  const int locals = c.limits_.locals[static_cast<size_t>(sector)];
  std::vector<Squade_SectorSvcls> squads;
  const std::string sector_name = c.where;
  for (size_t i = 0; i < s.ArraySquade.size(); ++i) {
    c.where = sector_name + ".ArraySquade[" + std::to_string(i) + "]";
    if (check_squad(c, s.ArraySquade[i], locals)) squads.push_back(std::move(s.ArraySquade[i]));
  }
  c.where = sector_name;
  if (squads.size() != s.ArraySquade.size()) c.repaired("ArraySquade");
  s.ArraySquade = std::move(squads);
  if (s.ArrayWay)
    for (Way_Svcls& w : *s.ArrayWay) c.flag(w.status, "ArrayWay.status");
}

void check_group(Checker& c, Groups_Svcls& g) {
  c.range(g.level, 0, kMaxGroupLevel, "level");
  c.range(g.expirence, 0, kMaxExperience, "expirence");
  c.range(g.money, 0, kMaxMoney, "money");
  c.range(g.RelToTrader, -kMaxRelation, kMaxRelation, "RelToTrader");
  c.flag(g.Open, "Open");
  if (g.Relatives) {
    if (g.Relatives->size() > static_cast<size_t>(kGroupCount)) {
      g.Relatives->resize(kGroupCount);
      c.repaired("Relatives");
    }
    for (int& r : *g.Relatives) c.range(r, -kMaxRelation, kMaxRelation, "Relatives");
  }
}

void check_task(Checker& c, Task_Svcls& t) {
  const bool equip = t.clsTask == kTaskEquip && t.TagNeedItem == kTagEquip && t.IdNeedItem >= 0 && t.IdNeedItem < c.limits_.equips;
  const bool art = t.clsTask == kTaskArt && t.TagNeedItem == kTagArt && t.IdNeedItem >= 0 && t.IdNeedItem < c.limits_.artifacts;
  if (!equip && !art) {
    // An empty slot is a new record in every field; a task of no kind or of no item is gone.
    if (!(t == Task_Svcls{})) {
      t = Task_Svcls{};
      c.repaired("clsTask");
    }
    return;
  }
  if (equip) c.range(t.CountNeedItem, 5, 14, "CountNeedItem");
  else c.range(t.CountNeedItem, 1, 4, "CountNeedItem");
  c.range(t.NpcReturnId, 0, c.limits_.npcs - 1, "NpcReturnId");
  c.range(t.MoneyReward, 0, kMaxTaskReward, "MoneyReward");
  c.range(t.SectorId, 0, kSectorCount - 1, "SectorId");
  c.id_or_none(t.NpcGroupId, kGroupCount, "NpcGroupId");
}

}  // namespace

SaveLimits::SaveLimits() {
  locals.fill(kAnyCount);
  for (auto& sector : max_art) sector.fill(10);
}

SaveLimits save_limits_from(const GameContent& content) {
  SaveLimits l;
  l.weapons = static_cast<int>(content.items.all_weapon.size());
  l.armours = static_cast<int>(content.items.all_armore.size());
  l.equips = static_cast<int>(content.items.all_equip.size());
  l.artifacts = static_cast<int>(content.items.all_artifact.size());
  l.npcs = static_cast<int>(content.items.array_all_npc.size());
  l.merc_levels = static_cast<int>(content.mercenaries.levels.size());
  for (const PerkDef& p : content.perks)
    if (p.idperc >= 0 && p.idperc < SaveLimits::kPerkCount && !p.bonus_fo_level.empty())
      l.perk_bonuses[static_cast<size_t>(p.idperc)] = p.bonus_fo_level;
  for (const SectorDef& s : content.sectors) {
    if (s.IdSector < 0 || s.IdSector >= kSectorCount) continue;
    const auto id = static_cast<size_t>(s.IdSector);
    l.locals[id] = static_cast<int>(s.locals.size());
    l.max_art[id].fill(0);
    for (size_t a = 0; a < s.anomalies.size() && a < kAnomaliesPerSector; ++a) l.max_art[id][a] = s.anomalies[a].max_art;
  }
  return l;
}

SaveCheck bring_into_range(saveclass& r, const SaveLimits& limits) {
  Checker c(limits);
  if (r.play_group_id < 0 || r.play_group_id >= kGroupCount) c.refuse("play_group_id", "names no group");
  if (r.lastsectorplay < 0 || r.lastsectorplay >= kSectorCount) c.refuse("lastsectorplay", "names no sector");
  if (c.refused()) return c.result;

  c.flag(r.IsCommanderLive, "IsCommanderLive");
  c.flag(r.isNewgame, "isNewgame");
  c.range(r.hh, 0, 23, "hh");
  c.range(r.mm, 0, 59, "mm");
  c.range(r.skill, 0, 2, "skill");
  c.range(r.GlobalInfluence, 0, kMaxGlobalInfluence, "GlobalInfluence");
  c.range(r.other_mission_complete, 0, kMaxCounter, "other_mission_complete");
  c.range(r.current_warriors_count, 0, kMaxPopulation, "current_warriors_count");
  c.range(r.max_warriors_count, kMinPopulationCap, kMaxPopulationCap, "max_warriors_count");

  for (size_t i = 0; i < r.ArraySquadesCreator.size() && !c.refused(); ++i) {
    c.where = "ArraySquadesCreator[" + std::to_string(i) + "]";
    if (r.ArraySquadesCreator[i]) check_order(c, *r.ArraySquadesCreator[i]);
  }
  for (size_t i = 0; i < r.ArraySector.size() && !c.refused(); ++i) {
    c.where = "ArraySector[" + std::to_string(i) + "]";
    check_sector(c, r.ArraySector[i], static_cast<int>(i));
  }
  if (r.ArrayGroups) {
    c.where = "ArrayGroups";
    if (r.ArrayGroups->size() > static_cast<size_t>(kGroupCount)) {
      r.ArrayGroups->resize(kGroupCount);
      c.repaired("size");
    }
    for (size_t i = 0; i < r.ArrayGroups->size(); ++i) {
      c.where = "ArrayGroups[" + std::to_string(i) + "]";
      check_group(c, (*r.ArrayGroups)[i]);
    }
  }
  for (size_t i = 0; i < r.ArrayTask.size(); ++i) {
    c.where = "ArrayTask[" + std::to_string(i) + "]";
    check_task(c, r.ArrayTask[i]);
  }
  c.where.clear();
  if (c.refused()) return c.result;

  c.flag(r.wingame, "wingame");
  c.range(r.uppoint, 0, kMaxCounter, "uppoint");
  if (r.hour_to_blow != kBlowoutRunning) c.range(r.hour_to_blow, 0, kMaxHoursToBlowout, "hour_to_blow");
  int* perks[SaveLimits::kPerkCount] = {&r.up_capturing,      &r.up_sale_percent, &r.up_art_price, &r.up_loot_chance,
                                        &r.up_defence_tactic, &r.up_attacking,    &r.up_arhunt,    &r.up_muthunt};
  const char* perk_names[SaveLimits::kPerkCount] = {"up_capturing",      "up_sale_percent", "up_art_price", "up_loot_chance",
                                                    "up_defence_tactic", "up_attacking",    "up_arhunt",    "up_muthunt"};
  for (int p = 0; p < SaveLimits::kPerkCount; ++p) c.perk(*perks[p], p, perk_names[p]);
  c.id_or_none(r.prew_local, kSectorCount, "prew_local");
  c.range(r.seccapt_count, 0, kSectorCount, "seccapt_count");
  c.coordinate(r.lpx, kGroundReach, "lpx");
  c.coordinate(r.lpz, kGroundReach, "lpz");
  return c.result;
}

}  // namespace karvell
