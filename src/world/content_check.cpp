/*
 * Checks a content folder against the rules the game depends on and returns the violations, an
 * empty list meaning none were found. The content is loaded first, and a loading error ends the
 * run as its only result. Otherwise the passes run one after another over the same loaded data and
 * append what they find to one shared list, so a single run reports many problems. Catalogues,
 * groups and icons come first, then each sector by itself, the links between sectors and the
 * tunables. The text files come last and are read from disk here, because the loaded content holds
 * only the line numbers the game cites.
 */
#include "world/content_check.h"

#include "platform/nav.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "world/content.h"

namespace karvell {

namespace fs = std::filesystem;
using platform::Vec2;

// An empty position means the whole file, and is left out together with its colon, giving "file:
// message".
std::string ContentViolation::to_string() const {
  std::string out = file;
  if (!position.empty()) out += ": " + position;
  return out + ": " + message;
}

namespace {

// Ids the rules name directly (starting stock, legend squad, corpse rolls, quests, waves...).
constexpr int kStartingStock[] = {7, 5, 0, 3, 6, 8, 10};
constexpr int kLegendItem = 11;
constexpr int kCorpsePda = 29;
constexpr int kCorpseEquipMax = 12;    // rolls 0..2, 3..9, 0..9, 11..12
constexpr int kQuestEquipFirst = 15;   // quests want equipment 15..27
constexpr int kQuestEquipLast = 27;
constexpr int kCorpseWeaponMax = 24;   // rolls 2..24 and 5..24
constexpr int kCorpseArtMax = 14;      // rolls 1..14 and 2..14
constexpr int kWaveMutantMax = 12;     // survival waves draw kinds up to 12
constexpr int kMercWeapons[] = {13, 14, 17};
constexpr int kMercArmour[] = {10, 11, 12};
constexpr int kMinLocals = 4;          // the influence share divides by locals - 3
constexpr int kMaxAnomalies = 10;      // the save keeps ten anomaly records per sector
constexpr int kMinPortraits = 47;
constexpr int kHighestEvent = 378;
constexpr int kFirstNames = 45;
constexpr int kSurnames = 145;
constexpr float kGround = 7.0f;
constexpr float kClearance = 0.5f;     // between obstacles and anything a squad must stand at
// The navigation mesh's clearance (platform/nav.h).
constexpr float kAgentRadius = platform::Navigation::kAgentRadius;
// Side of a grid cell in the walkability test of check_geometry. Halving it makes four times as
// many cells to fill.
constexpr float kCell = 0.1f;

// The default relations of a new campaign as friend lists (everyone else is an enemy); group 10
// is neutral to all. Used to see that every sector has someone to fight whoever the player is.
const std::set<int> kFriends[10] = {{2, 3, 6, 8}, {3, 7, 9}, {0, 4, 8}, {0, 1, 6, 8}, {2, 8},
                                    {},           {0, 3, 8, 9}, {1},    {0, 2, 3, 4, 6}, {1, 6}};
// Reads the table row of the base's owner. Groups 0 and 2 are friends, while 0 and 7 are hostile
// because 7 is absent from row 0. Group 10 fails the range tests, which makes it hostile to nobody
// and keeps it from reading past the ten rows.
bool hostile(int row, int col) { return row != col && row < 10 && col < 10 && !kFriends[row].count(col); }

const std::set<std::string> kAddtags = {"medkit", "arad", "food", "anabiot", "detector", "pda"};
const char* const kLangs[] = {"ru", "en"};

// An empty list name gives "[3]", the position used for files whose top level is an array.
std::string idx(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

struct TextFile {
  bool present = false;
  std::vector<std::string> lines;
};

// Keeps empty parts, and the element counts of the text checks rely on it: "a&&b" has three
// elements, "a&" has two, and an empty string has one empty element.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

// Walks the text one character at a time, checking that each lead byte is followed by the right
// number of continuation bytes.
bool valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes that the lead byte announces: 0 for plain ASCII, 1 for
    // 0xD0, 2 for 0xE2. A byte that cannot begin a character gives -1.
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // The result here is false: with n at 0 neither condition can hold, so only a bad lead byte or
    // a character cut off by the end of the text gets this far.
    if (n < 0 || i + n >= s.size()) return n == 0;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// Geometry on the ground plane (Vec2::y is z).
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The turns at all corners must go the same way, whichever way that is, so both windings pass.
// Points that all lie on one line give no turn at all and fail.
bool convex(const std::vector<Vec2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    // A nearly straight corner has no reliable sign, so extra points along an edge are tolerated.
    if (std::fabs(c) < 1e-6f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

// The point must lie on the same side of each edge, which is right only for a convex polygon, in
// either winding. A point exactly on an edge counts as inside.
bool inside(Vec2 q, const std::vector<Vec2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = cross(p[i], p[(i + 1) % p.size()], q);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

float seg_dist(Vec2 q, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = ab.length_sq();
  // t is where the nearest point lies between a and b. From (0,0) to (4,0), the point (5,0) gives
  // 20/16 = 1.25, clamped to 1, so the distance is measured to b and is 1. A segment of no length
  // uses a and avoids a division by zero.
  float t = len == 0 ? 0 : std::clamp(((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / len, 0.0f, 1.0f);
  return platform::distance(q, a + ab * t);
}

// Points inside or on the edge are at distance 0, so any positive clearance test also catches a
// spot that stands within an obstacle. Needs a convex polygon, as inside does.
float poly_dist(Vec2 q, const std::vector<Vec2>& p) {
  if (inside(q, p)) return 0;
  float best = 1e9f;
  for (size_t i = 0; i < p.size(); ++i) best = std::min(best, seg_dist(q, p[i], p[(i + 1) % p.size()]));
  return best;
}

bool on_ground(Vec2 q) { return std::fabs(q.x) <= kGround && std::fabs(q.y) <= kGround; }

// Holds the state of one run. The check methods read the content through c_, which points into a
// local variable of run, so they must not be called outside it. The collected violations are moved
// out at the end, so a second run needs a new object.
class Checker {
 public:
  explicit Checker(fs::path dir) : dir_(std::move(dir)) {}

  std::vector<ContentViolation> run() {
    auto loaded = load_content(dir_);
    // Without a value there is nothing for the other checks to read, so the loader's error becomes
    // the only violation.
    if (!loaded.ok()) {
      add(loaded.error.file, loaded.error.field, loaded.error.message);
      return std::move(out_);
    }
    c_ = &*loaded.value;
    check_catalogues();
    check_groups();
    check_icons();
    for (const auto& s : c_->sectors) check_sector(s);
    check_campaign_map();
    check_tunables();
    check_texts();
    return std::move(out_);
  }

 private:
  void add(std::string file, std::string position, std::string message) {
    out_.push_back({std::move(file), std::move(position), std::move(message)});
  }

  const Items& items() const { return c_->items; }

  // The tag is judged before the id, since an id means nothing under an unknown tag, and an item
  // gets at most one of those two messages. The count is judged separately.
  void check_item(const std::string& file, const std::string& pos, const InventItem_Class& it) {
    if (it.TagItem != kTagWeapon && it.TagItem != kTagArmore && it.TagItem != kTagEquip && it.TagItem != kTagArt)
      add(file, pos, "unknown item tag \"" + it.TagItem + "\"");
    else if (!items().exists(it))
      add(file, pos, it.TagItem + " " + std::to_string(it.Id) + " does not exist");
    if (it.CountItems < 1) add(file, pos, "count must be at least 1");
  }

  // For ids that the game rules name by number. The reason goes into the message, because nothing
  // in the content file itself shows why the item is required.
  void need(const std::string& file, const std::string& pos, std::string_view tag, int id, const std::string& why) {
    if (!items().exists(tag, id))
      add(file, pos, std::string(tag) + " " + std::to_string(id) + " does not exist (" + why + ")");
  }

  // ---------------------------------------------------------------- catalogues

  template <class T, class F>
  void ids_are_positions(const std::string& file, const std::vector<T>& list, F&& id_of, const char* field) {
    // Ids are used directly as positions, as weapon_record and armour_record do, so a record at
    // position 4 with Id 5 would hand out the wrong item.
    for (size_t i = 0; i < list.size(); ++i)
      if (id_of(list[i]) != static_cast<int>(i))
        add(file, idx("", i) + "." + field, "is " + std::to_string(id_of(list[i])) + ", must equal its position " +
                                                std::to_string(i));
  }

  // Goes from the ids as such to the ids the rules require, and then to the values within each
  // record. A failed step does not stop the later ones.
  void check_catalogues() {
    const Items& it = items();
    const std::string W = "catalogue/weapons.json", A = "catalogue/armour.json", E = "catalogue/equipment.json",
                      R = "catalogue/artifacts.json", M = "catalogue/mutants.json";
    ids_are_positions(W, it.all_weapon, [](auto& r) { return r.Id; }, "Id");
    ids_are_positions(A, it.all_armore, [](auto& r) { return r.Id; }, "Id");
    ids_are_positions(E, it.all_equip, [](auto& r) { return r.Id; }, "Id");
    ids_are_positions(R, it.all_artifact, [](auto& r) { return r.Id; }, "Id");
    ids_are_positions(M, it.array_all_mutant, [](auto& r) { return r.IdMonster; }, "IdMonster");

    for (int id = 2; id <= kCorpseWeaponMax; ++id) need(W, "", kTagWeapon, id, "corpse rolls draw weapons 2..24");
    for (int id : kMercWeapons) need(W, "", kTagWeapon, id, "mercenary weapon");
    for (int id : kMercArmour) need(A, "", kTagArmore, id, "mercenary armour");
    for (int id : kStartingStock) need(E, "", kTagEquip, id, "starting stock of every squad");
    need(E, "", kTagEquip, kLegendItem, "the legend squad's item");
    for (int id = 0; id <= kCorpseEquipMax; ++id) need(E, "", kTagEquip, id, "corpse rolls");
    need(E, "", kTagEquip, kCorpsePda, "corpse rolls");
    for (int id = kQuestEquipFirst; id <= kQuestEquipLast; ++id) need(E, "", kTagEquip, id, "quests want 15..27");
    for (int id = 1; id <= kCorpseArtMax; ++id) need(R, "", kTagArt, id, "corpse rolls draw artifacts 1..14");
    // Kinds are numbered from 0, so drawing kind 12 takes a list of 13; a size of exactly 12 must
    // fail as well.
    if (static_cast<int>(it.array_all_mutant.size()) <= kWaveMutantMax)
      add(M, "", "needs at least 13 mutant kinds (survival waves draw kinds up to 12)");

    for (size_t i = 0; i < it.all_weapon.size(); ++i) {
      const auto& w = it.all_weapon[i];
      std::string p = idx("", i);
      if (w.Damage <= 0) add(W, p + ".Damage", "must be positive");
      if (w.Range <= 0) add(W, p + ".Range", "must be positive");
      // Refresh_Weapon uses Speed as the wait between shots, so 0 would leave only the hundredths
      // that come from IdWarrior.
      if (!(w.Speed > 0)) add(W, p + ".Speed", "must be positive");
      if (w.Price < 0) add(W, p + ".Price", "must not be negative");
      if (w.Size < 1) add(W, p + ".Size", "must be at least 1");
      if (!cited(c_->cited.events, w.SpeedClass))
        add(W, p + ".SpeedClass", "event line " + std::to_string(w.SpeedClass) + " is not in text/cited_lines.json");
    }
    for (size_t i = 0; i < it.all_armore.size(); ++i) {
      const auto& a = it.all_armore[i];
      std::string p = idx("", i);
      // Shot damage is reduced by this percentage, so 100 would let nothing through even before
      // any bonus is added.
      for (auto [v, f] : {std::pair{a.Armore, "Armore"}, {a.ArmoreMutant, "ArmoreMutant"}, {a.RadResist, "RadResist"}})
        if (v < 0 || v >= 100) add(A, p + "." + f, "must be a percentage 0..99");
      if (a.Size < 1) add(A, p + ".Size", "must be at least 1");
    }
    // The second bound covers a catalogue of fewer than three items; the missing ids were already
    // reported by the calls to need above.
    for (int id = 0; id < 3 && id < static_cast<int>(it.all_equip.size()); ++id)
      if (it.all_equip[id].Addtag != std::optional<std::string>("medkit"))
        add(E, idx("", id) + ".Addtag", "equipment 0..2 must be medkits (the heal button uses them)");
    // Each of these kinds must occur somewhere in the catalogue. Medkits have no flag because
    // their positions are fixed above.
    bool any_pda = false, any_anabiot = false, any_food = false, any_arad = false, any_detector = false;
    for (size_t i = 0; i < it.all_equip.size(); ++i) {
      const auto& e = it.all_equip[i];
      std::string p = idx("", i);
      // An item without Addtag is allowed; only a tag that is present must be a known one.
      if (e.Addtag && !kAddtags.count(*e.Addtag)) add(E, p + ".Addtag", "unknown kind \"" + *e.Addtag + "\"");
      if (e.Addtag == std::optional<std::string>("detector") && e.ArtMaxPrice <= 0)
        add(E, p + ".ArtMaxPrice", "a detector must reach some artifact price");
      if (e.Addtag == std::optional<std::string>("medkit") && e.add_hp <= 0) add(E, p + ".add_hp", "a medkit must heal");
      if (e.Size < 1) add(E, p + ".Size", "must be at least 1");
      any_pda |= e.Addtag == std::optional<std::string>("pda");
      any_anabiot |= e.Addtag == std::optional<std::string>("anabiot");
      any_food |= e.Addtag == std::optional<std::string>("food");
      any_arad |= e.Addtag == std::optional<std::string>("arad");
      any_detector |= e.Addtag == std::optional<std::string>("detector");
    }
    if (!(any_pda && any_anabiot && any_food && any_arad && any_detector))
      add(E, "", "needs food, anti-radiation drugs, the anabiotic, the dead zelker's PDA and detectors");
    for (size_t i = 0; i < it.all_artifact.size(); ++i)
      if (it.all_artifact[i].Size < 1) add(R, idx("", i) + ".Size", "must be at least 1");
    // Higher player levels unlock kinds in catalogue order, so kinds must not get weaker.
    auto strength = [](const Monster& m) {
      // Damage per second, scaled up by the share of damage the armour stops: Damage 20,
      // SpeedAttack 2 and Armore 50 give 10 * 100 / 50 = 20. Values that would divide by zero or
      // turn the sign give 0 here and get their own messages below.
      return m.SpeedAttack > 0 && m.Armore < 100 ? m.Damage / m.SpeedAttack * 100.0f / (100 - m.Armore) : 0.0f;
    };
    // Each kind is compared only with its direct predecessor, and equal strength passes.
    for (size_t i = 1; i < it.array_all_mutant.size(); ++i)
      if (strength(it.array_all_mutant[i]) < strength(it.array_all_mutant[i - 1]))
        add(M, idx("", i), "weaker than the kind before it (damage per second against its armour)");
    for (size_t i = 0; i < it.array_all_mutant.size(); ++i) {
      const auto& m = it.array_all_mutant[i];
      std::string p = idx("", i);
      if (!it.exists(kTagEquip, m.IdEquip)) add(M, p + ".IdEquip", "trophy equipment does not exist");
      if (m.Damage <= 0) add(M, p + ".Damage", "must be positive");
      if (m.Armore < 0 || m.Armore >= 100) add(M, p + ".Armore", "must be a percentage 0..99");
      if (!(m.SpeedAttack > 0) || !(m.SpeedMove > 0) || !(m.Attackdistance > 0))
        add(M, p, "speeds and attack distance must be positive");
      // The packs are the same for all kinds, so a shorter or longer picture list would not match
      // them one to one.
      if (m.Icon.size() != c_->icons.mutant_icon_packs.size())
        add(M, p + ".Icon", "needs one picture per mutant icon pack");
      if (m.AttackSound.empty() || m.DeathSound.empty()) add(M, p, "needs attack and death sounds");
    }
  }

  static bool cited(const std::vector<int>& lines, int n) { return std::find(lines.begin(), lines.end(), n) != lines.end(); }

  // ---------------------------------------------------------------- groups and icons

  void check_groups() {
    const std::string G = "groups.json";
    const auto& groups = c_->groups.groups;
    // A wrong count does not end the check. The groups that are present are still examined, and
    // only the custom group's price caps wait for the right number.
    if (groups.size() != kGroupCount) add(G, "groups", "must hold 11 groups (ids 0..10)");
    int npcs = static_cast<int>(items().array_all_npc.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      const auto& d = groups[g];
      std::string p = idx("groups", g);
      if (d.IdGroup != static_cast<int>(g)) add(G, p + ".IdGroup", "must equal its position");
      // Group 10 is exempt from needing a leader among the npcs.
      if (g < 10 && (d.idLeader_npc < 0 || d.idLeader_npc >= npcs))
        add(G, p + ".idLeader_npc", "leader npc does not exist");
      if (d.IdVoices < 0 || d.IdVoices >= static_cast<int>(c_->groups.voice_sets.size()))
        add(G, p + ".IdVoices", "voice set does not exist");
      if (d.IdLocalStart < 0 || d.IdLocalStart >= kSectorCount) add(G, p + ".IdLocalStart", "sector does not exist");
      if (d.Open != 0 && d.Open != 1) add(G, p + ".Open", "must be 0 or 1");
      if (d.money < 0) add(G, p + ".money", "must not be negative");
      // Reported once for the group; the loop below then checks however many ranks there are.
      if (d.ArrayWarrior.size() != kRankCount) add(G, p + ".ArrayWarrior", "needs five ranks (0..4)");
      for (size_t r = 0; r < d.ArrayWarrior.size(); ++r) {
        const auto& rank = d.ArrayWarrior[r];
        std::string rp = p + idx(".ArrayWarrior", r);
        if (!items().exists(kTagWeapon, rank.Weapons)) add(G, rp + ".Weapons", "weapon does not exist");
        for (size_t b = 0; b < 3; ++b)
          if (!items().exists(kTagWeapon, rank.WeaponsBot[b])) add(G, rp + idx(".WeaponsBot", b), "weapon does not exist");
        if (!items().exists(kTagArmore, rank.Armores)) add(G, rp + ".Armores", "armour does not exist");
        // With three zelker icon packs, for example, each rank must list exactly three portraits.
        if (rank.ArrayIcon.size() != c_->icons.zelker_icon_packs.size())
          add(G, rp + ".ArrayIcon", "needs one portrait per zelker icon pack");
        if (!(rank.time_to_training > 0)) add(G, rp + ".time_to_training", "must be positive");
        if (rank.PriceWarrior < 0) add(G, rp + ".PriceWarrior", "must not be negative");
      }
    }
    // Reading the custom group by its position is possible only when all groups are there.
    if (groups.size() == kGroupCount) {
      const auto& custom = groups[kCustomGroup].ArrayWarrior;
      const auto& caps = c_->interface;
      // The second bound protects the cap arrays, which have a fixed size, from a group with too
      // many ranks.
      for (size_t r = 0; r < custom.size() && r < kRankCount; ++r) {
        std::string rp = idx("groups[10].ArrayWarrior", r);
        if (items().price_of(kTagWeapon, custom[r].Weapons) > caps.Weapon_Max_Prices[r])
          add(G, rp + ".Weapons", "dearer than the editor's cap for this rank");
        if (items().price_of(kTagArmore, custom[r].Armores) > caps.Armore_Max_Prices[r])
          add(G, rp + ".Armores", "dearer than the editor's cap for this rank");
      }
    }
  }

  void check_icons() {
    const std::string F = "icons.json";
    if (static_cast<int>(c_->icons.warrior_portraits.size()) < kMinPortraits)
      add(F, "warrior_portraits", "the icon picker needs at least 47 warrior portraits");
    if (c_->icons.group_emblems.empty()) add(F, "group_emblems", "needs at least one emblem");
    // Must be checked by itself: with no packs at all, a mutant with no pictures would pass the
    // count comparison in check_catalogues.
    if (c_->icons.mutant_icon_packs.empty()) add(F, "mutant_icon_packs", "needs at least one pack");
    if (c_->icons.zelker_icon_packs.empty()) add(F, "zelker_icon_packs", "needs at least one pack");
  }

  // ---------------------------------------------------------------- sectors

  void check_sector(const SectorDef& s) {
    // The sector id is worked out from the element's place in c_->sectors, not from IdSector,
    // which is itself under test. The argument must therefore be a reference into that vector,
    // never a copy.
    const std::string F = sector_file_name(static_cast<int>(&s - c_->sectors.data()));
    int sid = static_cast<int>(&s - c_->sectors.data());
    if (s.IdSector != sid) add(F, "IdSector", "must equal the sector id of the file (" + std::to_string(sid) + ")");
    int n = static_cast<int>(s.locals.size());
    if (n < kMinLocals) add(F, "locals", "a sector needs at least 4 locals");
    if (s.anomalies.size() > kMaxAnomalies) add(F, "anomalies", "at most 10 anomalies per sector");

    // Counts how many locals point at each exit through Way; exactly one is required.
    std::vector<int> guarded(s.exits.size(), 0);
    std::map<int, int> bases;  // group -> base count
    bool shelter = false;
    int npc_count = static_cast<int>(items().array_all_npc.size());
    for (int i = 0; i < n; ++i) {
      const auto& l = s.locals[i];
      std::string p = idx("locals", i);
      if (l.LocalId != i) add(F, p + ".LocalId", "must equal its position " + std::to_string(i));
      if (l.ProtectId < 0 || l.ProtectId > 2) add(F, p + ".ProtectId", "must be 0, 1 or 2");
      shelter |= l.ProtectId == 2;
      if (l.IdGpCapture != kNone && (l.IdGpCapture < 0 || l.IdGpCapture >= kGroupCount))
        add(F, p + ".IdGpCapture", "must be a group id or 999");
      if (l.Base != 0 && l.Base != 1) add(F, p + ".Base", "must be 0 or 1");
      if (l.Base == 1) {
        // A base without an owner is not counted in bases, so it cannot satisfy the later
        // requirement that somebody plays here.
        if (l.IdGpCapture == kNone) add(F, p + ".Base", "a base needs an owner");
        else if (++bases[l.IdGpCapture] > 1) add(F, p + ".Base", "a group has one base per sector");
      }
      if (l.Status != 0 && l.Status != 1) add(F, p + ".Status", "must be 0 or 1");
      if (!on_ground(l.ground)) add(F, p + ".ground", "outside the ground square -7..7");
      if (l.Way) {
        // The range is tested first, so that a bad Way is reported and does not index the
        // counters.
        if (*l.Way < 0 || *l.Way >= static_cast<int>(s.exits.size())) add(F, p + ".Way", "exit does not exist");
        else ++guarded[*l.Way];
      }
      for (size_t k = 0; k < l.npcs.size(); ++k) {
        const auto& npc = l.npcs[k];
        std::string np = p + idx(".npcs", k);
        if (npc.tag != "trader" && npc.tag != "questnpc") add(F, np + ".tag", "must be \"trader\" or \"questnpc\"");
        if (npc.Id_Npc < 0 || npc.Id_Npc >= npc_count) add(F, np + ".Id_Npc", "npc does not exist");
        if (npc.dGp_npc != kNone && (npc.dGp_npc < 0 || npc.dGp_npc >= kGroupCount))
          add(F, np + ".dGp_npc", "must be a group id or 999");
        if (npc.tag == "trader" && npc.ArrayItems.empty()) add(F, np + ".ArrayItems", "a trader needs a stock");
        // Stock is checked whatever the npc's tag is, while only a trader is obliged to have any.
        for (size_t j = 0; j < npc.ArrayItems.size(); ++j) check_item(F, np + idx(".ArrayItems", j), npc.ArrayItems[j]);
      }
      for (size_t j = 0; j < l.array_Secret.size(); ++j) check_item(F, p + idx(".array_Secret", j), l.array_Secret[j]);
    }
    for (size_t e = 0; e < guarded.size(); ++e)
      if (guarded[e] != 1)
        add(F, idx("exits", e), guarded[e] ? "guarded by more than one local" : "no local's Way points at it");
    if (!shelter) add(F, "locals", "no shelter (ProtectId 2)");
    if (bases.empty()) add(F, "locals", "no group holds a base, so nobody plays here");
    // Whichever of the groups 0..9 the player leads, at least one base must belong to an enemy. If
    // only groups 1 and 10 held bases, a player of group 7 would find none, since 1 is a friend
    // and 10 is neutral.
    for (int g = 0; g < 10; ++g) {
      bool foe = false;
      for (auto& [owner, count] : bases) foe |= hostile(owner, g);
      if (!foe) add(F, "locals", "a player of group " + std::to_string(g) + " meets no hostile base here");
    }
    for (size_t a = 0; a < s.anomalies.size(); ++a) {
      const auto& an = s.anomalies[a];
      std::string p = idx("anomalies", a);
      // Artifacts are picked from this list, so it must have at least one entry, and each entry is
      // then looked up in the catalogue.
      if (an.ArtArrayId.empty()) add(F, p + ".ArtArrayId", "an anomaly must be able to yield something");
      for (size_t j = 0; j < an.ArtArrayId.size(); ++j)
        if (!items().exists(kTagArt, an.ArtArrayId[j])) add(F, p + idx(".ArtArrayId", j), "artifact does not exist");
      if (an.max_art < 0) add(F, p + ".max_art", "must not be negative");
      if (an.RadiationAdded < 0) add(F, p + ".RadiationAdded", "must not be negative");
      if (!on_ground(an.ground)) add(F, p + ".ground", "outside the ground square");
    }
    for (size_t e = 0; e < s.exits.size(); ++e)
      if (!on_ground(s.exits[e].ground)) add(F, idx("exits", e) + ".ground", "outside the ground square");
    for (size_t k = 0; k < s.lairs.size(); ++k)
      if (!on_ground(s.lairs[k].ground)) add(F, idx("lairs", k) + ".ground", "outside the ground square");
    if (s.lairs.empty()) add(F, "lairs", "mutants need at least one lair");
    for (size_t w = 0; w < s.picture.water.size(); ++w) {
      int o = s.picture.water[w];
      // The range tests come first, so the obstacle's kind is read only for an index that exists.
      if (o < 0 || o >= static_cast<int>(s.obstacles.size()) || s.obstacles[o].kind != "water")
        add(F, idx("picture.water", w), "must name an obstacle of kind \"water\"");
    }
    check_geometry(F, s);
  }

  // Works in two stages. First each obstacle is checked for its shape and its distance to the
  // places a squad must stand at, then a flood fill over a grid shows whether those places can be
  // reached from one another on foot.
  void check_geometry(const std::string& F, const SectorDef& s) {
    struct Spot {
      std::string what;
      Vec2 at;
    };
    std::vector<Spot> spots;
    // Locals go in first, so the first spot, which is the start of the flood fill and the
    // reference in its messages, is local 0 whenever the sector has locals.
    for (size_t i = 0; i < s.locals.size(); ++i) spots.push_back({idx("locals", i), s.locals[i].ground});
    for (size_t i = 0; i < s.exits.size(); ++i) spots.push_back({idx("exits", i), s.exits[i].ground});
    for (size_t i = 0; i < s.anomalies.size(); ++i) spots.push_back({idx("anomalies", i), s.anomalies[i].ground});
    for (size_t i = 0; i < s.lairs.size(); ++i) spots.push_back({idx("lairs", i), s.lairs[i].ground});

    bool shapes_ok = true;
    for (size_t o = 0; o < s.obstacles.size(); ++o) {
      const auto& poly = s.obstacles[o].polygon;
      std::string p = idx("obstacles", o) + ".polygon";
      // The distance functions are valid only for convex shapes, so a bad polygon skips its
      // remaining tests and also cancels the flood fill for the sector.
      if (poly.size() < 3 || !convex(poly)) {
        add(F, p, "must be a convex polygon of at least 3 points");
        shapes_ok = false;
        continue;
      }
      // One message per polygon is enough, however many of its corners lie outside.
      for (const auto& q : poly)
        if (!on_ground(q)) {
          add(F, p, "leaves the ground square");
          break;
        }
      // A spot inside the polygon has distance 0 and is reported here too. Each spot that is too
      // close gets its own message.
      for (const auto& spot : spots)
        if (poly_dist(spot.at, poly) < kClearance)
          add(F, p, "closer than 0.5 to " + spot.what);
    }
    if (!shapes_ok || spots.empty()) return;

    // Walkable cells: off the border and off every obstacle by the agent radius, as the navmesh.
    const int n = static_cast<int>(std::lround(2 * kGround / kCell));
    // One flat array, where i runs along x and j along z and the cell is i * n + j. Cells start as
    // walkable and are then ruled out.
    std::vector<char> walk(n * n, 1);
    // Cells are judged by their centres, which run from -6.95 for index 0 to 6.95 for index 139.
    auto centre = [&](int i) { return -kGround + (i + 0.5f) * kCell; };
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (std::fabs(centre(i)) > kGround - kAgentRadius || std::fabs(centre(j)) > kGround - kAgentRadius)
          walk[i * n + j] = 0;
    for (const auto& ob : s.obstacles) {
      // The bounding box, widened by the agent radius, limits the costly distance test to cells
      // the obstacle can affect.
      float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
      for (auto q : ob.polygon) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), z0 = std::min(z0, q.y), z1 = std::max(z1, q.y);
      // A polygon may leave the ground square, which is reported above but does not stop this
      // stage, so the indices are clamped to the grid.
      auto cell = [&](float v) { return std::clamp(static_cast<int>((v + kGround) / kCell), 0, n - 1); };
      for (int i = cell(x0 - kAgentRadius); i <= cell(x1 + kAgentRadius); ++i)
        for (int j = cell(z0 - kAgentRadius); j <= cell(z1 + kAgentRadius); ++j)
          if (walk[i * n + j] && poly_dist({centre(i), centre(j)}, ob.polygon) < kAgentRadius) walk[i * n + j] = 0;
    }
    // Clamping also handles the far border: a coordinate of exactly 7 divides to 140, one past the
    // last index, and becomes 139.
    auto cell_of = [&](Vec2 q) {
      int i = std::clamp(static_cast<int>((q.x + kGround) / kCell), 0, n - 1);
      int j = std::clamp(static_cast<int>((q.y + kGround) / kCell), 0, n - 1);
      return i * n + j;
    };
    std::vector<char> seen(n * n, 0);
    int start = cell_of(spots[0].at);
    // From a blocked start the other results would mean little, so only this one problem is
    // reported.
    if (!walk[start]) {
      add(F, spots[0].what, "does not stand on walkable ground");
      return;
    }
    // Breadth-first fill from the first spot. A cell is marked when it enters the queue, not when
    // it leaves, so none is queued twice.
    std::deque<int> q{start};
    seen[start] = 1;
    while (!q.empty()) {
      int c = q.front();
      q.pop_front();
      // Undoes the flat index: cell 283 is i = 2 and j = 3, as 2 * 140 + 3 = 283.
      int i = c / n, j = c % n;
      // Only the four direct neighbours are tried. Diagonal steps would let the fill slip between
      // two blocked cells that touch at a corner.
      const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int a = i + di[k], b = j + dj[k];
        if (a < 0 || b < 0 || a >= n || b >= n) continue;
        int d = a * n + b;
        if (walk[d] && !seen[d]) {
          seen[d] = 1;
          q.push_back(d);
        }
      }
    }
    // A spot whose own cell is blocked was never marked, so it gets the same message as one that
    // is walled off.
    for (size_t k = 1; k < spots.size(); ++k)
      if (!seen[cell_of(spots[k].at)]) add(F, spots[k].what, "cannot be reached on foot from " + spots[0].what);
    // A pocket of ground walled off by obstacles would strand whatever the navmesh put there
    // (a survival mutant entering at the edge, a squad sent to the nearest point of a click).
    for (int c = 0; c < n * n; ++c)
      if (walk[c] && !seen[c]) {
        char at[64];
        // The centre of the first such cell stands for all of them; the loop then stops, so a
        // large pocket does not flood the report.
        std::snprintf(at, sizeof at, "(%.1f, %.1f)", centre(c / n), centre(c % n));
        add(F, "obstacles", std::string("walkable ground around ") + at + " is cut off from the rest");
        break;
      }
  }

  // Collects the links between sectors, then requires that each has a way back and that every
  // sector can be reached from sector 0. Finally it compares the groups' start sectors with the
  // bases placed there.
  void check_campaign_map() {
    const auto& sectors = c_->sectors;
    // Sets, because several exits may lead to the same sector and count as one link.
    std::vector<std::set<int>> links(sectors.size());
    for (size_t s = 0; s < sectors.size(); ++s)
      for (size_t e = 0; e < sectors[s].exits.size(); ++e) {
        int t = sectors[s].exits[e].IdNextLocal;
        std::string F = sector_file_name(static_cast<int>(s)), p = idx("exits", e) + ".IdNextLocal";
        if (t < 0 || t >= static_cast<int>(sectors.size())) {
          add(F, p, "sector " + std::to_string(t) + " does not exist");
          // A target that does not exist stays out of links, so the loops below can use each
          // stored number as an index.
          continue;
        }
        if (t == static_cast<int>(s)) add(F, p, "leads back into its own sector");
        links[s].insert(t);
      }
    // The message goes to the file of sector t, where the return exit has to be added, and not to
    // the one whose exit led there.
    for (size_t s = 0; s < sectors.size(); ++s)
      for (int t : links[s])
        if (!links[t].count(static_cast<int>(s)))
          add(sector_file_name(t), "exits",
              "no exit leads back to sector " + std::to_string(s) + ", which has one leading here");
    std::vector<char> seen(sectors.size(), 0);
    // Follows exits in the direction they lead, so a sector that only has ways out stays
    // unreached.
    std::deque<int> q{0};
    seen[0] = 1;
    while (!q.empty()) {
      int s = q.front();
      q.pop_front();
      for (int t : links[s])
        if (!seen[t]) seen[t] = 1, q.push_back(t);
    }
    for (size_t s = 0; s < sectors.size(); ++s)
      if (!seen[s]) add(sector_file_name(static_cast<int>(s)), "exits", "cannot be reached from sector 0");

    const auto& groups = c_->groups.groups;
    // Stops before group 10, which needs no base in its start sector.
    for (size_t g = 0; g < groups.size() && g < 10; ++g) {
      int start = groups[g].IdLocalStart;
      // Skipped only to avoid indexing with it; check_groups judges the id itself.
      if (start < 0 || start >= static_cast<int>(sectors.size())) continue;
      bool has_base = false;
      for (const auto& l : sectors[start].locals) has_base |= l.Base == 1 && l.IdGpCapture == static_cast<int>(g);
      if (!has_base)
        add("groups.json", idx("groups", g) + ".IdLocalStart", "the group holds no base in its start sector");
    }
  }

  // ---------------------------------------------------------------- tunables

  void check_tunables() {
    const std::string P = "perks.json";
    std::set<int> perk_ids;
    for (size_t i = 0; i < c_->perks.size(); ++i) {
      const auto& pk = c_->perks[i];
      std::string p = idx("", i);
      // Insertion fails for a repeated id, and an id out of range is never inserted. A final size
      // of 8 therefore means that each of 0..7 is present.
      if (pk.idperc < 0 || pk.idperc > 7 || !perk_ids.insert(pk.idperc).second)
        add(P, p + ".idperc", "each perk 0..7 appears once");
      if (pk.MaxLevel < 1) add(P, p + ".MaxLevel", "must be at least 1");
      // Level 0 has a value too, so MaxLevel 3 needs four.
      if (static_cast<int>(pk.bonus_fo_level.size()) != pk.MaxLevel + 1)
        add(P, p + ".bonus_fo_level", "needs MaxLevel + 1 values");
      // A set drops repeats: the values 0, 5, 5, 10 leave three against four, which shows that two
      // levels could not be told apart.
      if (std::set<int>(pk.bonus_fo_level.begin(), pk.bonus_fo_level.end()).size() != pk.bonus_fo_level.size())
        add(P, p + ".bonus_fo_level", "values must differ (the level is found by its value)");
      // The controller starts at 20 s capture time and 0 for the others; level 0 must match it.
      int start = pk.idperc == 0 ? 20 : 0;
      if (!pk.bonus_fo_level.empty() && pk.bonus_fo_level[0] != start)
        add(P, p + ".bonus_fo_level[0]", "must be " + std::to_string(start) + ", the value a new game starts with");
      if (pk.price_point < 0 || pk.price_money < 0) add(P, p, "prices must not be negative");
    }
    if (perk_ids.size() != 8) add(P, "", "needs the eight perks 0..7");

    const std::string M = "mercenaries.json";
    const auto& m = c_->mercenaries;
    if (m.slots < 1) add(M, "slots", "needs at least one slot");
    if (m.levels.size() != 3) add(M, "levels", "needs the three levels regular, veteran, master");
    // The second bound keeps i within the two three-element tables below when the file lists too
    // many levels.
    for (size_t i = 0; i < m.levels.size() && i < 3; ++i) {
      const auto& l = m.levels[i];
      std::string p = idx("levels", i);
      if (l.id != static_cast<int>(i)) add(M, p + ".id", "must equal its position");
      // The levels repeat equipment that is also fixed by the constants at the top, so changing
      // one side means changing the other.
      if (l.weapon != kMercWeapons[i] || l.armour != kMercArmour[i])
        add(M, p, "deployed mercenaries carry weapon " + std::to_string(kMercWeapons[i]) + " and armour " +
                      std::to_string(kMercArmour[i]));
      if (l.price < 0) add(M, p + ".price", "must not be negative");
      if (!cited(c_->cited.menu, l.id_descript)) add(M, p + ".id_descript", "menu line is not in text/cited_lines.json");
    }

    const std::string S = "skirmish.json";
    const auto& sk = c_->skirmish;
    std::set<int> tile_sectors;
    for (size_t i = 0; i < sk.tiles.size(); ++i) {
      std::string p = idx("tiles", i);
      // An id out of range is refused before the insertion, so it cannot make a later tile look
      // like a repeat.
      if (sk.tiles[i].idlocal < 0 || sk.tiles[i].idlocal >= kSectorCount || !tile_sectors.insert(sk.tiles[i].idlocal).second)
        add(S, p + ".idlocal", "must be a sector id, once");
      if (sk.tiles[i].Price < 0) add(S, p + ".Price", "must not be negative");
    }
    // The tag comes from the content as well, so an unknown tag shows up here as an item that does
    // not exist.
    need(S, "operation.iditem", sk.operation_tag, sk.operation_iditem, "the operation's wanted item");
    if (items().array_all_npc.empty()) add(S, "trader_stock", "the skirmish trader is npc 0, which does not exist");
    for (size_t i = 0; i < sk.trader_stock.size(); ++i) check_item(S, idx("trader_stock", i), sk.trader_stock[i]);
    if (sk.teams.size() != 5) add(S, "teams", "needs five teams");
    if (sk.player_rows < 1) add(S, "player_rows", "needs at least one row");

    const std::string I = "interface.json";
    const auto& ui = c_->interface;
    for (size_t i = 0; i < ui.hiring.size(); ++i) {
      if (ui.hiring[i].IdRank < 0 || ui.hiring[i].IdRank >= kRankCount) add(I, idx("hiring", i) + ".IdRank", "rank 0..4");
      if (ui.hiring[i].NeedgpLvl < 0) add(I, idx("hiring", i) + ".NeedgpLvl", "must not be negative");
    }
    if (ui.rank_buttons.size() != 4) add(I, "rank_buttons", "the roster has four rank buttons (ranks 0..3)");
    // The buttons must be listed in rank order, starting at 0.
    for (size_t i = 0; i < ui.rank_buttons.size(); ++i)
      if (ui.rank_buttons[i].WarriorId != static_cast<int>(i)) add(I, idx("rank_buttons", i) + ".WarriorId", "must be " + std::to_string(i));
    if (ui.training_queue_slots < 1 || ui.training_queue_slots > 5)
      add(I, "training_queue_slots", "1..5 (the save keeps five order slots)");
    if (ui.music.empty()) add(I, "music", "needs at least one background track");
    if (ui.bring_back_price < 0) add(I, "bring_back_price", "must not be negative");
    // A step of 0 would be a button that changes nothing in the deal; negative steps are allowed,
    // as they lower the quantity.
    if (ui.trade_quantity_steps.empty() ||
        std::find(ui.trade_quantity_steps.begin(), ui.trade_quantity_steps.end(), 0) != ui.trade_quantity_steps.end())
      add(I, "trade_quantity_steps", "needs steps, none of them 0");
    if (ui.interaction_buttons < 1) add(I, "interaction_buttons", "needs at least one entry button");

    const std::string T = "settings.json";
    const auto& st = c_->settings;
    // A search that may match only at position 0 is a test for the prefix, so an address that
    // merely contains it further on fails.
    if (st.privacy_policy_url.rfind("https://", 0) != 0) add(T, "privacy_policy_url", "must be an https address");
    // The second half of each pair is the place in the JSON file, where the placements sit one
    // level deeper than in the struct, so the message points at the right line to edit.
    for (auto [v, f] : {std::pair{&st.ads.app_id, "ads.app_id"}, {&st.ads.placement_turbo, "ads.placements.turbo"},
                        {&st.ads.placement_menu_credits, "ads.placements.menu_credits"},
                        {&st.ads.placement_ingame_money, "ads.placements.ingame_money"},
                        {&st.ads.placement_interstitial, "ads.placements.interstitial"}})
      if (v->empty()) add(T, f, "must not be empty");
  }

  // ---------------------------------------------------------------- texts

  TextFile read_text(const std::string& rel) {
    TextFile t;
    // Binary mode keeps carriage returns that a text stream would remove on some platforms, and
    // the check below has to see them.
    std::ifstream in(dir_ / rel, std::ios::binary);
    if (!in) {
      // The missing file is reported once here. present stays false, and the later checks use it
      // to stay silent.
      add(rel, "", "missing");
      return t;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    t.present = true;
    if (!valid_utf8(s)) add(rel, "", "is not valid UTF-8");
    // A newline at the end of the file produces one more, empty line: "a\nb\n" counts as three.
    // The line counts below include it.
    t.lines = split(s, '\n');
    for (size_t i = 0; i < t.lines.size(); ++i)
      if (t.lines[i].find('\r') != std::string::npos)
        add(rel, "line " + std::to_string(i), "carriage return (it would show as part of the text)");
    return t;
  }

  // Checks list line `line` of a file: `count` rule and non-empty elements [first, last).
  std::vector<std::string> list_line(const std::string& rel, const TextFile& t, size_t line) {
    // An empty result means that the file or the line is missing, and that this has been reported.
    // A line that exists gives at least one element, even when it is blank.
    if (!t.present) return {};
    if (line >= t.lines.size()) {
      add(rel, "line " + std::to_string(line), "missing");
      return {};
    }
    return split(t.lines[line], '&');
  }

  // The range excludes last. Elements beyond the end of the line are left to the count checks, so
  // a short line is not reported twice.
  void elements_named(const std::string& rel, size_t line, const std::vector<std::string>& el, size_t first, size_t last) {
    for (size_t k = first; k < last && k < el.size(); ++k)
      if (el[k].empty()) add(rel, "line " + std::to_string(line) + ", element " + std::to_string(k), "empty name");
  }

  void count_at_least(const std::string& rel, size_t line, size_t have, size_t need, const std::string& what) {
    if (have < need)
      add(rel, "line " + std::to_string(line),
          std::to_string(have) + " elements, needs at least " + std::to_string(need) + " (" + what + ")");
  }

  void count_exactly(const std::string& rel, size_t line, size_t have, size_t need, const std::string& what) {
    if (have != need)
      add(rel, "line " + std::to_string(line), std::to_string(have) + " elements, needs " + std::to_string(need) + " (" + what + ")");
  }

  void cited_lines(const std::string& rel, const TextFile& t, const std::vector<int>& cited, size_t min_lines) {
    if (!t.present) return;
    if (t.lines.size() < min_lines)
      add(rel, "", std::to_string(t.lines.size()) + " lines, needs at least " + std::to_string(min_lines));
    // A cited line beyond the end of the file is treated like an empty one. Negative numbers cite
    // nothing and are passed over.
    for (int n : cited)
      if (n >= 0 && (static_cast<size_t>(n) >= t.lines.size() || t.lines[n].empty()))
        add(rel, "line " + std::to_string(n), "cited by the game but empty");
  }

  // Checks each language against the loaded content, recording the shape of each file as it goes,
  // and then compares the two shapes. Both languages must be through before the comparison starts.
  void check_texts() {
    // Index 0 is Russian and 1 is English, following the order of kLangs.
    std::map<std::string, std::vector<size_t>> shape[2];  // file -> element count per line
    const Items& it = items();
    for (int lang = 0; lang < 2; ++lang) {
      std::string base = std::string("text/") + kLangs[lang] + "/";
      auto file = [&](const char* name) { return base + name; };
      // Lists are compared element by element, the other files line by line.
      auto remember = [&](const std::string& rel, const TextFile& t, bool lists = true) {
        if (!t.present) return;
        // The key leaves out the language folder, so "text/ru/items.txt" and "text/en/items.txt"
        // both become "items.txt" and can be matched.
        auto& v = shape[lang][rel.substr(base.size())];
        // In files that are not lists each line counts as 1, so an ampersand in a sentence makes
        // no difference and only the number of lines is compared.
        for (const auto& l : t.lines) v.push_back(lists ? split(l, '&').size() : 1);
      };

      std::string items_f = file("items.txt");
      TextFile items_t = read_text(items_f);
      // The order is that of the first three lines in the text file: equipment, weapons, armour.
      size_t sizes[3] = {it.all_equip.size(), it.all_weapon.size(), it.all_armore.size()};
      const char* what[3] = {"equipment", "weapons", "armour"};
      for (size_t line = 0; line < 3; ++line) {
        auto el = list_line(items_f, items_t, line);
        if (el.empty()) continue;
        // These lines end with a separator: 30 weapons need 31 elements. The last one is not
        // checked for a name.
        count_exactly(items_f, line, el.size(), sizes[line] + 1, std::string(what[line]) + " catalogue size + 1, the last ignored");
        elements_named(items_f, line, el, 0, sizes[line]);
      }
      // The artifact line has no closing separator. One added by mistake would create an extra
      // empty element and be reported both as a wrong count and as an empty name.
      if (auto el = list_line(items_f, items_t, 3); !el.empty()) {
        count_exactly(items_f, 3, el.size(), it.all_artifact.size(), "one per artifact, no trailing &");
        elements_named(items_f, 3, el, 0, el.size());
      }
      remember(items_f, items_t);

      std::string locals_f = file("locals.txt");
      TextFile locals_t = read_text(locals_f);
      for (size_t s = 0; s < c_->sectors.size(); ++s) {
        auto el = list_line(locals_f, locals_t, s);
        // Without this stop, a missing file would be reported again for each sector as having 0
        // elements.
        if (!locals_t.present) break;
        count_at_least(locals_f, s, el.size(), c_->sectors[s].locals.size(), "the sector's locals");
        elements_named(locals_f, s, el, 0, c_->sectors[s].locals.size());
      }
      remember(locals_f, locals_t);

      std::string names_f = file("names.txt");
      TextFile names_t = read_text(names_f);
      size_t sentence_forms = 0;
      if (names_t.present) {
        auto sectors = list_line(names_f, names_t, 0);
        count_at_least(names_f, 0, sectors.size(), kSectorCount, "sector names");
        elements_named(names_f, 0, sectors, 0, kSectorCount);
        auto groups = list_line(names_f, names_t, 1);
        auto forms = list_line(names_f, names_t, 2);
        // Kept for the legend names in npc.txt, which must not be fewer than these forms.
        sentence_forms = forms.size();
        if (forms.size() > kGroupCount) add(names_f, "line 2", "at most 11 elements (one per group id)");
        count_exactly(names_f, 2, forms.size(), kGroupCount, "every group's name inside sentences");
        count_at_least(names_f, 1, groups.size(), forms.size(), "at least as many as line 2");
        elements_named(names_f, 1, groups, 0, kGroupCount);
        elements_named(names_f, 2, forms, 0, kGroupCount);
        auto mutants = list_line(names_f, names_t, 3);
        count_exactly(names_f, 3, mutants.size(), it.array_all_mutant.size(), "one per mutant kind");
        elements_named(names_f, 3, mutants, 0, mutants.size());
      }
      remember(names_f, names_t);

      std::string npc_f = file("npc.txt");
      TextFile npc_t = read_text(npc_f);
      if (npc_t.present) {
        auto npcs = list_line(npc_f, npc_t, 0);
        count_at_least(npc_f, 0, npcs.size(), it.array_all_npc.size(), "npc names");
        elements_named(npc_f, 0, npcs, 0, it.array_all_npc.size());
        auto first = list_line(npc_f, npc_t, 1);
        count_at_least(npc_f, 1, first.size(), kFirstNames, "first names 1..44 are drawn");
        // Starts at element 1 because element 0 is never drawn and may be empty. The surnames
        // below follow the same rule.
        elements_named(npc_f, 1, first, 1, kFirstNames);
        auto sur = list_line(npc_f, npc_t, 2);
        count_at_least(npc_f, 2, sur.size(), kSurnames, "surnames 1..144 are drawn");
        elements_named(npc_f, 2, sur, 1, kSurnames);
        auto legends = list_line(npc_f, npc_t, 3);
        // Whichever is larger applies: with 12 forms in names.txt, 12 legend names are needed, and
        // with 9 forms still one for each group.
        count_at_least(npc_f, 3, legends.size(), std::max<size_t>(sentence_forms, kGroupCount), "one legend name per group");
        elements_named(npc_f, 3, legends, 0, kGroupCount);
      }
      remember(npc_f, npc_t);

      std::string events_f = file("events.txt");
      TextFile events_t = read_text(events_f);
      // Lines are numbered from 0, so a highest event of 378 needs 379 lines.
      cited_lines(events_f, events_t, c_->cited.events, kHighestEvent + 1);
      remember(events_f, events_t, false);

      std::string menu_f = file("menu.txt");
      TextFile menu_t = read_text(menu_f);
      // The menu has no fixed size, so the highest cited line sets the minimum: if that is 200,
      // the file needs 201 lines.
      int highest_menu = c_->cited.menu.empty() ? 0 : *std::max_element(c_->cited.menu.begin(), c_->cited.menu.end());
      cited_lines(menu_f, menu_t, c_->cited.menu, static_cast<size_t>(highest_menu) + 1);
      remember(menu_f, menu_t, false);

      for (const char* per_group : {"group_history.txt", "endings.txt"}) {
        std::string f = file(per_group);
        TextFile t = read_text(f);
        if (t.present) {
          // A short file gets this one message; the loop below stops at its end and does not
          // report the absent lines one by one.
          if (t.lines.size() < kGroupCount) add(f, "", "needs one line per group id (11)");
          // The journal lists groups 0..9; an ending is shown for any group the player leads.
          size_t named = std::string(per_group) == "endings.txt" ? kGroupCount : kGroupCount - 1;
          for (size_t g = 0; g < named && g < t.lines.size(); ++g)
            if (t.lines[g].empty()) add(f, "line " + std::to_string(g), "empty");
        }
        remember(f, t, false);
      }
    }
    // The Russian shape is the reference and differences are reported against the English file. A
    // file absent in either language is not compared, having been reported by read_text.
    for (const auto& [name, ru] : shape[0]) {
      auto en = shape[1].find(name);
      if (en == shape[1].end()) continue;
      // Once the numbers of lines differ, a comparison line by line would only repeat the same
      // shift, and it could run past the shorter list.
      if (ru.size() != en->second.size()) {
        add(std::string("text/en/") + name, "",
            std::to_string(en->second.size()) + " lines, the Russian file has " + std::to_string(ru.size()));
        continue;
      }
      for (size_t l = 0; l < ru.size(); ++l)
        if (ru[l] != en->second[l])
          add(std::string("text/en/") + name, "line " + std::to_string(l),
              std::to_string(en->second[l]) + " elements, the Russian line has " + std::to_string(ru[l]));
    }
  }

  fs::path dir_;
  // Not owned. It is set by run once loading has succeeded and is null before that.
  const GameContent* c_ = nullptr;
  std::vector<ContentViolation> out_;
};

}  // namespace

// Uses a new Checker for each call, so no results carry over from one folder to the next.
std::vector<ContentViolation> check_content(const fs::path& content_dir) { return Checker(content_dir).run(); }

}  // namespace karvell
