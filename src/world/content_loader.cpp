// Reads content/*.json into the records. Every field is required unless the schema says
// otherwise; the first thing that is wrong stops the file with its path and a reason.
//
// Each record is read from one table of its fields (`Record<T>` below); the reader walks the
// table and picks the conversion from the member's type. A new field is one more name in its
// record's table, and the content check reports a missing or mistyped one through the same path.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "world/content.h"

namespace karvell {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ContentError::to_string() const {
  std::string out = file;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

fs::path default_content_dir() {
  if (const char* env = std::getenv("KARVELL_CONTENT_DIR"); env && *env) return env;
  return fs::path(KARVELL_SOURCE_DIR) / "content";
}

std::string sector_file_name(int sector_id) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "sectors/sector_%02d.json", sector_id);
  return buf;
}

namespace {

// Where a read stands: the file, the first failure, and a path for messages.
struct Ctx {
  std::string file;
  std::optional<ContentError> error;
  void fail(const std::string& path, const std::string& message) {
    if (!error) error = ContentError{file, path, message};
  }
};

// A read-only cursor over one JSON value. After the first failure every read returns a
// default, so loaders can read straight through and check the context once at the end.
// A node names its place only when something fails there (most reads never need the text), so
// it refers to its parent and must not outlive it.
class Node {
 public:
  // The document of a file.
  Node(Ctx& ctx, const json* value) : ctx_(&ctx), value_(value) {}

  // Position in the enclosing array, -1 for an object member.
  int index() const { return index_; }
  bool failed() const { return ctx_->error.has_value(); }
  void fail(const std::string& message) const {
    if (!failed()) ctx_->fail(path(), message);
  }

  Node operator[](std::string_view key) const {
    if (!value_ || !value_->is_object()) {
      if (value_) fail("must be an object");
      return Node(*this, nullptr, key, -1);
    }
    auto it = value_->find(key);
    if (it == value_->end()) {
      Node missing(*this, nullptr, key, -1);
      missing.fail("missing");
      return missing;
    }
    return Node(*this, &*it, key, -1);
  }

  size_t size() const {
    if (!value_) return 0;
    if (!value_->is_array()) {
      fail("must be an array");
      return 0;
    }
    return value_->size();
  }

  Node at(size_t i) const {
    bool inside = value_ && value_->is_array() && i < value_->size();
    return Node(*this, inside ? &(*value_)[i] : nullptr, {}, static_cast<int>(i));
  }

  bool is_null() const { return value_ && value_->is_null(); }

  int as_int() const {
    if (!value_) return 0;
    if (!value_->is_number_integer()) {
      fail("must be an integer");
      return 0;
    }
    // Read as int64 a number past it would wrap to a negative one.
    if (value_->is_number_unsigned() && value_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
      fail("out of the 32-bit range");
      return 0;
    }
    auto v = value_->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      fail("out of the 32-bit range");
      return 0;
    }
    return static_cast<int>(v);
  }

  float as_float() const {
    if (!value_) return 0;
    if (!value_->is_number()) {
      fail("must be a number");
      return 0;
    }
    const double v = value_->get<double>();
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
      fail("out of the float range");
      return 0;
    }
    return static_cast<float>(v);
  }

  bool as_bool() const {
    if (!value_) return false;
    if (!value_->is_boolean()) {
      fail("must be true or false");
      return false;
    }
    return value_->get<bool>();
  }

  std::string as_string() const {
    if (!value_) return {};
    if (!value_->is_string()) {
      fail("must be a string");
      return {};
    }
    return value_->get<std::string>();
  }

  platform::Vec2 as_point() const {
    if (size() != 2) {
      if (!failed()) fail("must be a point [x, z]");
      return {};
    }
    return {at(0).as_float(), at(1).as_float()};
  }

  platform::Color as_colour() const {
    std::string s = as_string();
    if (failed()) return {};
    unsigned v = 0;
    if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%6x", &v) != 1) {
      fail("must be a colour \"#RRGGBB\"");
      return {};
    }
    return platform::Color::rgb(v);
  }

  InventItem_Class as_item() const {
    if (size() != 3) {
      if (!failed()) fail("must be an item [tag, id, count]");
      return InventItem_Class("", 0, 0);
    }
    return InventItem_Class(at(0).as_string(), at(1).as_int(), at(2).as_int());
  }

 private:
  Node(const Node& parent, const json* value, std::string_view key, int index)
      : ctx_(parent.ctx_), value_(value), parent_(&parent), key_(key), index_(index) {}

  // "locals[2].npcs[0].Id_Npc"; empty for the document itself.
  std::string path() const {
    if (!parent_) return {};
    std::string p = parent_->path();
    if (index_ >= 0) return p + "[" + std::to_string(index_) + "]";
    return p.empty() ? std::string(key_) : p + "." + std::string(key_);
  }

  Ctx* ctx_;
  const json* value_;
  const Node* parent_ = nullptr;
  std::string_view key_;  // points into a field table, which lives as long as the program
  int index_ = -1;
};

// ------------------------------------------------------------------ field tables

// A key and the member of R it fills: a JSON member of a record, or in the file tables below, a
// file of the content folder.
template <class R, class M>
struct Field {
  const char* key;
  M R::*member;
};

template <class R, class M>
constexpr Field<R, M> field(const char* key, M R::*member) {
  return {key, member};
}

// A part of a record that a plain field cannot say: a rule on a value, a field only some
// records carry. It runs on the record's node in its place in the table.
template <class R>
struct Step {
  void (*run)(const Node& record, R& into);
};

// Record<T>::fields lists the fields of T in reading order; only records have one.
template <class T>
struct Record;

template <class T>
concept IsRecord = requires { Record<T>::fields; };

// KARVELL_TABLE(Type, parts...) declares Record<Type>::fields; inside it R names Type.
// KARVELL_FIELDS lists members whose JSON key is their own name (the JSON library's list
// expansion, the one behind its type-mapping macros, writes one entry per name).
// KARVELL_IN("relation_colours", cl_Frend) reads the member from "relation_colours.cl_Frend".
#define KARVELL_FIELD(member) field(#member, &R::member),
#define KARVELL_FIELDS(...) NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(KARVELL_FIELD, __VA_ARGS__))
#define KARVELL_IN(object, member) field(object "." #member, &R::member)
#define KARVELL_TABLE(Type, ...)                                \
  template <>                                                   \
  struct Record<Type> {                                         \
    using R = Type;                                             \
    static constexpr auto fields = std::tuple{__VA_ARGS__};     \
  }
#define KARVELL_RECORD(Type, ...) KARVELL_TABLE(Type, KARVELL_FIELDS(__VA_ARGS__))

// ------------------------------------------------------------------ the reader

void read(const Node& n, int& out) { out = n.as_int(); }
void read(const Node& n, float& out) { out = n.as_float(); }
void read(const Node& n, bool& out) { out = n.as_bool(); }
void read(const Node& n, std::string& out) { out = n.as_string(); }
void read(const Node& n, platform::Vec2& out) { out = n.as_point(); }
void read(const Node& n, platform::Color& out) { out = n.as_colour(); }
template <class T>
void read(const Node& n, std::optional<T>& out);
template <class T>
void read(const Node& n, std::vector<T>& out);
template <size_t N>
void read(const Node& n, std::array<int, N>& out);
template <IsRecord T>
void read(const Node& n, T& out);

// A fresh value read from `n` (an item reference has no blank state to read into).
template <class T>
T read_new(const Node& n) {
  if constexpr (std::is_same_v<T, InventItem_Class>) {
    return n.as_item();
  } else {
    T value{};
    read(n, value);
    return value;
  }
}

// null is "none"; a missing member is still an error.
template <class T>
void read(const Node& n, std::optional<T>& out) {
  if (n.is_null()) {
    out.reset();
    return;
  }
  out = read_new<T>(n);
}

template <class T>
void read(const Node& n, std::vector<T>& out) {
  out.clear();
  size_t count = n.size();
  out.reserve(count);
  for (size_t i = 0; i < count && !n.failed(); ++i) out.push_back(read_new<T>(n.at(i)));
}

template <size_t N>
void read(const Node& n, std::array<int, N>& out) {
  out = {};
  if (n.size() != N && !n.failed()) n.fail("must hold " + std::to_string(N) + " values");
  for (size_t i = 0; i < N; ++i) out[i] = n.at(i).as_int();
}

// "a.b" reaches into the nested object "a"; the parent node stays alive while "b" is read.
template <class T>
void read_member(const Node& n, std::string_view key, T& out) {
  auto dot = key.find('.');
  if (dot == std::string_view::npos)
    read(n[key], out);
  else
    read_member(n[key.substr(0, dot)], key.substr(dot + 1), out);
}

template <class R, class M>
void read_part(const Node& n, const Field<R, M>& f, R& into) {
  read_member(n, f.key, into.*f.member);
}

template <class R>
void read_part(const Node& n, const Step<R>& s, R& into) {
  s.run(n, into);
}

template <IsRecord T>
void read(const Node& n, T& out) {
  std::apply([&](const auto&... part) { (read_part(n, part, out), ...); }, Record<T>::fields);
}

// ------------------------------------------------------------------ the records

KARVELL_RECORD(Weapon_Class, Id, LvlWeapon, Price, Size, Damage, Range, SpeedClass, Speed, Icon, Shoot, Bullet);
KARVELL_RECORD(Armore_Class, Id, LvlArmore, Price, Size, Armore, ArmoreMutant, RadResist, Icon);
KARVELL_RECORD(Equip_Class, Id, Addtag, Price, Size, add_hp, RadiationAdd, HungerAdd, ArtMaxPrice, lvl, Icon);
KARVELL_RECORD(Artifact_Class, Id, Price, Size, Rad_added_removed, Arm_added_removed, Hel_added, Res_added_removed,
               Hun_added_removed, WeaponDamage_Aded, Mut_armore_added, Icon);
KARVELL_RECORD(Monster, IdMonster, Damage, IdEquip, Armore, SpeedMove, SpeedAttack, Attackdistance, Icon, AttackSound,
               DeathSound);

// The record keeps no id of its own, so the position rule is enforced while reading.
void npc_id_is_position(const Node& n, Global_npc_class&) {
  Node id = n["Id"];
  if (id.as_int() != n.index() && !id.failed()) id.fail("must equal its position " + std::to_string(n.index()));
}
KARVELL_TABLE(Global_npc_class, Step<R>{npc_id_is_position}, KARVELL_FIELDS(Icon));

KARVELL_RECORD(SquadeGroup_Class, Name, time_to_training, PriceWarrior, Weapons, WeaponsBot, Armores, ArrayIcon);
KARVELL_RECORD(GroupDef, IdGroup, key, colour, IconGp, Open, idLeader_npc, money, LevelGroup, Exp, RelToTrader,
               IdVoices, IdLocalStart, ArrayWarrior);

KARVELL_TABLE(GroupsContent, KARVELL_IN("relation_colours", cl_Frend), KARVELL_IN("relation_colours", cl_Neutral),
              KARVELL_IN("relation_colours", cl_Enemy), KARVELL_FIELDS(voice_sets, groups));

// Only traders carry a stock; a quest giver's entry has no such member.
void trader_stock(const Node& n, NpcDef& d) {
  if (d.tag == "trader") read(n["ArrayItems"], d.ArrayItems);
}
KARVELL_TABLE(NpcDef, KARVELL_FIELDS(tag, Id_Npc, dGp_npc) Step<R>{trader_stock});

KARVELL_RECORD(LocalDef, LocalId, key, kind, ground, ProtectId, IdGpCapture, Base, Status, Prewiw, Way, npcs,
               array_Secret);
KARVELL_RECORD(ExitDef, IdNextLocal, ground, side);
KARVELL_RECORD(AnomalyDef, key, kind, ground, RadiationAdded, max_art, ArtArrayId, Icon);
KARVELL_RECORD(LairDef, ground);
KARVELL_RECORD(ObstacleDef, kind, polygon);
KARVELL_RECORD(NightObjectDef, kind, ground);
KARVELL_RECORD(RoadDef, kind, points);
KARVELL_RECORD(DecayDef, kind, ground, radius);
KARVELL_RECORD(PictureDef, terrain, seed, roads, water, decay);
KARVELL_RECORD(SectorDef, IdSector, key, locals, exits, anomalies, lairs, obstacles, night_objects, picture);

KARVELL_RECORD(PerkDef, idperc, key, MaxLevel, price_point, price_money, bonus_fo_level);
KARVELL_RECORD(MercLevelDef, id, price, id_descript, sp_icon, weapon, armour);
KARVELL_RECORD(MercenariesContent, slots, levels);
KARVELL_RECORD(SkirmishTileDef, idlocal, Price, Open);

KARVELL_TABLE(SkirmishContent, KARVELL_FIELDS(tiles) field("operation.tag", &R::operation_tag),
              field("operation.iditem", &R::operation_iditem), KARVELL_FIELDS(trader_stock, teams, player_rows));

KARVELL_RECORD(HiringEntryDef, IdRank, NeedgpLvl);
KARVELL_RECORD(RankButtonDef, WarriorId, NeedGroupsLevel);
KARVELL_RECORD(AudioVolumes, music, fight, replic, intf, ambient);

KARVELL_TABLE(InterfaceContent, KARVELL_FIELDS(hiring, rank_buttons) KARVELL_IN("editor_caps", Weapon_Max_Prices),
              KARVELL_IN("editor_caps", Armore_Max_Prices),
              KARVELL_FIELDS(training_queue_slots, bring_back_price, trade_quantity_steps, interaction_buttons, music,
                             audio_volumes));
KARVELL_TABLE(AdsSettings, KARVELL_FIELDS(app_id) field("placements.turbo", &R::placement_turbo),
              field("placements.menu_credits", &R::placement_menu_credits),
              field("placements.ingame_money", &R::placement_ingame_money),
              field("placements.interstitial", &R::placement_interstitial), KARVELL_FIELDS(test_devices));
KARVELL_RECORD(SettingsContent, privacy_policy_url, ads);
KARVELL_RECORD(IconsContent, warrior_portraits, group_emblems, mutant_icon_packs, zelker_icon_packs);
KARVELL_RECORD(CitedLines, events, menu);

#undef KARVELL_RECORD
#undef KARVELL_TABLE
#undef KARVELL_IN
#undef KARVELL_FIELDS
#undef KARVELL_FIELD

// ------------------------------------------------------------------ files

// Parses one file; on failure `ctx.error` says why.
std::optional<json> read_json(const fs::path& dir, Ctx& ctx) {
  std::ifstream in(dir / ctx.file, std::ios::binary);
  if (!in) {
    ctx.fail("", "cannot be opened");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  json doc = json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    ctx.fail("", "is not valid JSON");
    return std::nullopt;
  }
  return doc;
}

template <class T>
ContentResult<T> load_file(const fs::path& dir, const std::string& file) {
  Ctx ctx{file, std::nullopt};
  ContentResult<T> result;
  auto doc = read_json(dir, ctx);
  if (doc) {
    T value{};
    read(Node(ctx, &*doc), value);
    if (!ctx.error) result.value = std::move(value);
  }
  if (ctx.error) result.error = *ctx.error;
  return result;
}

template <class T>
bool take(ContentResult<T>&& r, T& into, ContentError& error) {
  if (!r.ok()) {
    error = r.error;
    return false;
  }
  into = std::move(*r.value);
  return true;
}

// Which file fills which part, in loading order; the first file that fails stops the rest.
template <class T, class Files>
bool load_files(const fs::path& dir, const Files& files, T& into, ContentError& error) {
  return std::apply(
      [&](const auto&... f) {
        return (take(load_file<std::decay_t<decltype(into.*f.member)>>(dir, f.key), into.*f.member, error) && ...);
      },
      files);
}

constexpr auto kCatalogueFiles = std::tuple{
    field("catalogue/weapons.json", &Items::all_weapon),      field("catalogue/armour.json", &Items::all_armore),
    field("catalogue/equipment.json", &Items::all_equip),     field("catalogue/artifacts.json", &Items::all_artifact),
    field("catalogue/mutants.json", &Items::array_all_mutant), field("catalogue/npcs.json", &Items::array_all_npc)};

constexpr auto kTunableFiles = std::tuple{field("groups.json", &GameContent::groups),
                                          field("icons.json", &GameContent::icons),
                                          field("perks.json", &GameContent::perks),
                                          field("mercenaries.json", &GameContent::mercenaries),
                                          field("skirmish.json", &GameContent::skirmish),
                                          field("interface.json", &GameContent::interface),
                                          field("settings.json", &GameContent::settings),
                                          field("text/cited_lines.json", &GameContent::cited)};

template <class T>
ContentResult<T> outcome(bool ok, T&& value, ContentError&& error) {
  ContentResult<T> out;
  if (ok)
    out.value = std::move(value);
  else
    out.error = std::move(error);
  return out;
}

}  // namespace

ContentResult<Items> load_catalogues(const fs::path& dir) {
  Items items;
  ContentError err;
  bool ok = load_files(dir, kCatalogueFiles, items, err);
  return outcome(ok, std::move(items), std::move(err));
}

ContentResult<GroupsContent> load_groups(const fs::path& dir) { return load_file<GroupsContent>(dir, "groups.json"); }

ContentResult<SectorDef> load_sector(const fs::path& dir, int sector_id) {
  return load_file<SectorDef>(dir, sector_file_name(sector_id));
}

ContentResult<GameContent> load_content(const fs::path& dir) {
  GameContent c;
  ContentError err;
  bool ok = take(load_catalogues(dir), c.items, err) && load_files(dir, kTunableFiles, c, err);
  for (int s = 0; ok && s < kSectorCount; ++s) ok = take(load_sector(dir, s), c.sectors.emplace_back(), err);
  return outcome(ok, std::move(c), std::move(err));
}

void apply_group_def(const GroupDef& def, Groups_Scripts& g) {
  g.Open = def.Open;
  g.idLeader_npc = def.idLeader_npc;
  g.IdGroup = def.IdGroup;
  g.money = def.money;
  g.LevelGroup = def.LevelGroup;
  g.Exp = def.Exp;
  g.RelToTrader = def.RelToTrader;
  g.IdVoices = def.IdVoices;
  g.IconGp = def.IconGp;
  g.ArrayWarrior = def.ArrayWarrior;
  g.LocalCapture = 0;
  g.WarriorInSector = 0;
  g.BaseLocal.reset();
  g.GroupAwailible = true;
}

}  // namespace karvell
