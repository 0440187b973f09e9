// Reads content/*.json into the records. Every field is required unless the schema says
// otherwise; the first thing that is wrong stops the file with its path and a reason.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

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
class Node {
 public:
  Node(Ctx& ctx, const json* value, std::string path, int index = -1)
      : ctx_(&ctx), value_(value), path_(std::move(path)), index_(index) {}

  const std::string& path() const { return path_; }
  // Position in the enclosing array, -1 for an object member.
  int index() const { return index_; }
  bool failed() const { return ctx_->error.has_value(); }
  void fail(const std::string& message) const { ctx_->fail(path_, message); }

  bool has(const char* key) const { return value_ && value_->is_object() && value_->contains(key); }

  Node operator[](const char* key) const {
    std::string p = path_.empty() ? key : path_ + "." + key;
    if (!value_ || !value_->is_object()) {
      if (value_) fail("must be an object");
      return Node(*ctx_, nullptr, p);
    }
    auto it = value_->find(key);
    if (it == value_->end()) {
      ctx_->fail(p, "missing");
      return Node(*ctx_, nullptr, p);
    }
    return Node(*ctx_, &*it, p);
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
    std::string p = path_ + "[" + std::to_string(i) + "]";
    if (!value_ || !value_->is_array() || i >= value_->size()) return Node(*ctx_, nullptr, p, static_cast<int>(i));
    return Node(*ctx_, &(*value_)[i], p, static_cast<int>(i));
  }

  bool is_null() const { return value_ && value_->is_null(); }

  int as_int() const {
    if (!value_) return 0;
    if (!value_->is_number_integer()) {
      fail("must be an integer");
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
    return value_->get<float>();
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

  std::optional<std::string> as_optional_string() const {
    if (is_null()) return std::nullopt;
    return as_string();
  }

  std::optional<int> as_optional_int() const {
    if (is_null()) return std::nullopt;
    return as_int();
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

  template <class F>
  auto list(F&& read) const {
    std::vector<decltype(read(std::declval<Node>()))> out;
    size_t n = size();
    out.reserve(n);
    for (size_t i = 0; i < n && !failed(); ++i) out.push_back(read(at(i)));
    return out;
  }

  std::vector<int> ints() const {
    return list([](const Node& n) { return n.as_int(); });
  }
  std::vector<std::string> strings() const {
    return list([](const Node& n) { return n.as_string(); });
  }
  std::vector<platform::Vec2> points() const {
    return list([](const Node& n) { return n.as_point(); });
  }
  std::vector<InventItem_Class> items() const {
    return list([](const Node& n) { return n.as_item(); });
  }

 private:
  Ctx* ctx_;
  const json* value_;
  std::string path_;
  int index_;
};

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

template <class T, class F>
ContentResult<T> load_file(const fs::path& dir, const std::string& file, F&& read) {
  Ctx ctx{file, std::nullopt};
  ContentResult<T> result;
  auto doc = read_json(dir, ctx);
  if (doc) {
    Node root(ctx, &*doc, "");
    T value = read(root);
    if (!ctx.error) result.value = std::move(value);
  }
  if (ctx.error) result.error = *ctx.error;
  return result;
}

Weapon_Class read_weapon(const Node& n) {
  Weapon_Class w;
  w.Id = n["Id"].as_int();
  w.LvlWeapon = n["LvlWeapon"].as_int();
  w.Price = n["Price"].as_int();
  w.Size = n["Size"].as_int();
  w.Damage = n["Damage"].as_int();
  w.Range = n["Range"].as_int();
  w.SpeedClass = n["SpeedClass"].as_int();
  w.Speed = n["Speed"].as_float();
  w.Icon = n["Icon"].as_string();
  w.Shoot = n["Shoot"].as_string();
  w.Bullet = n["Bullet"].as_string();
  return w;
}

Armore_Class read_armour(const Node& n) {
  Armore_Class a;
  a.Id = n["Id"].as_int();
  a.LvlArmore = n["LvlArmore"].as_int();
  a.Price = n["Price"].as_int();
  a.Size = n["Size"].as_int();
  a.Armore = n["Armore"].as_int();
  a.ArmoreMutant = n["ArmoreMutant"].as_int();
  a.RadResist = n["RadResist"].as_int();
  a.Icon = n["Icon"].as_string();
  return a;
}

Equip_Class read_equip(const Node& n) {
  Equip_Class e;
  e.Id = n["Id"].as_int();
  e.Addtag = n["Addtag"].as_optional_string();
  e.Price = n["Price"].as_int();
  e.Size = n["Size"].as_int();
  e.add_hp = n["add_hp"].as_int();
  e.RadiationAdd = n["RadiationAdd"].as_int();
  e.HungerAdd = n["HungerAdd"].as_int();
  e.ArtMaxPrice = n["ArtMaxPrice"].as_int();
  e.lvl = n["lvl"].as_int();
  e.Icon = n["Icon"].as_string();
  return e;
}

Artifact_Class read_artifact(const Node& n) {
  Artifact_Class a;
  a.Id = n["Id"].as_int();
  a.Price = n["Price"].as_int();
  a.Size = n["Size"].as_int();
  a.Rad_added_removed = n["Rad_added_removed"].as_int();
  a.Arm_added_removed = n["Arm_added_removed"].as_int();
  a.Hel_added = n["Hel_added"].as_int();
  a.Res_added_removed = n["Res_added_removed"].as_int();
  a.Hun_added_removed = n["Hun_added_removed"].as_int();
  a.WeaponDamage_Aded = n["WeaponDamage_Aded"].as_int();
  a.Mut_armore_added = n["Mut_armore_added"].as_int();
  a.Icon = n["Icon"].as_string();
  return a;
}

Monster read_mutant(const Node& n) {
  Monster m;
  m.IdMonster = n["IdMonster"].as_int();
  m.Damage = n["Damage"].as_int();
  m.IdEquip = n["IdEquip"].as_int();
  m.Armore = n["Armore"].as_int();
  m.SpeedMove = n["SpeedMove"].as_float();
  m.SpeedAttack = n["SpeedAttack"].as_float();
  m.Attackdistance = n["Attackdistance"].as_float();
  m.Icon = n["Icon"].strings();
  m.AttackSound = n["AttackSound"].strings();
  m.DeathSound = n["DeathSound"].strings();
  return m;
}

Global_npc_class read_npc(const Node& n) {
  Global_npc_class c;
  // The record keeps no id of its own, so the position rule is enforced while reading.
  Node id = n["Id"];
  if (id.as_int() != n.index() && !id.failed()) id.fail("must equal its position " + std::to_string(n.index()));
  c.Icon = n["Icon"].as_string();
  return c;
}

SquadeGroup_Class read_rank(const Node& n) {
  SquadeGroup_Class r;
  r.Name = n["Name"].as_string();
  r.time_to_training = n["time_to_training"].as_float();
  r.PriceWarrior = n["PriceWarrior"].as_int();
  r.Weapons = n["Weapons"].as_int();
  Node bots = n["WeaponsBot"];
  if (bots.size() != 3 && !bots.failed()) bots.fail("must hold 3 weapon ids");
  for (size_t i = 0; i < 3; ++i) r.WeaponsBot[i] = bots.at(i).as_int();
  r.Armores = n["Armores"].as_int();
  r.ArrayIcon = n["ArrayIcon"].strings();
  return r;
}

GroupDef read_group(const Node& n) {
  GroupDef g;
  g.IdGroup = n["IdGroup"].as_int();
  g.key = n["key"].as_string();
  g.colour = n["colour"].as_colour();
  g.IconGp = n["IconGp"].as_string();
  g.Open = n["Open"].as_int();
  g.idLeader_npc = n["idLeader_npc"].as_int();
  g.money = n["money"].as_int();
  g.LevelGroup = n["LevelGroup"].as_int();
  g.Exp = n["Exp"].as_int();
  g.RelToTrader = n["RelToTrader"].as_int();
  g.IdVoices = n["IdVoices"].as_int();
  g.IdLocalStart = n["IdLocalStart"].as_int();
  g.ArrayWarrior = n["ArrayWarrior"].list(read_rank);
  return g;
}

GroupsContent read_groups(const Node& root) {
  GroupsContent g;
  Node colours = root["relation_colours"];
  g.cl_Frend = colours["cl_Frend"].as_colour();
  g.cl_Neutral = colours["cl_Neutral"].as_colour();
  g.cl_Enemy = colours["cl_Enemy"].as_colour();
  g.voice_sets = root["voice_sets"].strings();
  g.groups = root["groups"].list(read_group);
  return g;
}

NpcDef read_npc_def(const Node& n) {
  NpcDef d;
  d.tag = n["tag"].as_string();
  d.Id_Npc = n["Id_Npc"].as_int();
  d.dGp_npc = n["dGp_npc"].as_int();
  if (d.tag == "trader") d.ArrayItems = n["ArrayItems"].items();
  return d;
}

LocalDef read_local(const Node& n) {
  LocalDef l;
  l.LocalId = n["LocalId"].as_int();
  l.key = n["key"].as_string();
  l.kind = n["kind"].as_string();
  l.ground = n["ground"].as_point();
  l.ProtectId = n["ProtectId"].as_int();
  l.IdGpCapture = n["IdGpCapture"].as_int();
  l.Base = n["Base"].as_int();
  l.Status = n["Status"].as_int();
  l.Prewiw = n["Prewiw"].as_string();
  l.Way = n["Way"].as_optional_int();
  l.npcs = n["npcs"].list(read_npc_def);
  l.array_Secret = n["array_Secret"].items();
  return l;
}

SectorDef read_sector(const Node& root) {
  SectorDef s;
  s.IdSector = root["IdSector"].as_int();
  s.key = root["key"].as_string();
  s.locals = root["locals"].list(read_local);
  s.exits = root["exits"].list([](const Node& n) {
    return ExitDef{n["IdNextLocal"].as_int(), n["ground"].as_point(), n["side"].as_string()};
  });
  s.anomalies = root["anomalies"].list([](const Node& n) {
    AnomalyDef a;
    a.key = n["key"].as_string();
    a.kind = n["kind"].as_string();
    a.ground = n["ground"].as_point();
    a.RadiationAdded = n["RadiationAdded"].as_int();
    a.max_art = n["max_art"].as_int();
    a.ArtArrayId = n["ArtArrayId"].ints();
    a.Icon = n["Icon"].as_string();
    return a;
  });
  s.lairs = root["lairs"].list([](const Node& n) { return LairDef{n["ground"].as_point()}; });
  s.obstacles = root["obstacles"].list([](const Node& n) {
    return ObstacleDef{n["kind"].as_string(), n["polygon"].points()};
  });
  s.night_objects = root["night_objects"].list([](const Node& n) {
    return NightObjectDef{n["kind"].as_string(), n["ground"].as_point()};
  });
  Node pic = root["picture"];
  s.picture.terrain = pic["terrain"].as_string();
  s.picture.seed = pic["seed"].as_int();
  s.picture.roads = pic["roads"].list([](const Node& n) { return RoadDef{n["kind"].as_string(), n["points"].points()}; });
  s.picture.water = pic["water"].ints();
  s.picture.decay = pic["decay"].list([](const Node& n) {
    return DecayDef{n["kind"].as_string(), n["ground"].as_point(), n["radius"].as_float()};
  });
  return s;
}

std::vector<PerkDef> read_perks(const Node& root) {
  return root.list([](const Node& n) {
    PerkDef p;
    p.idperc = n["idperc"].as_int();
    p.key = n["key"].as_string();
    p.MaxLevel = n["MaxLevel"].as_int();
    p.price_point = n["price_point"].as_int();
    p.price_money = n["price_money"].as_int();
    p.bonus_fo_level = n["bonus_fo_level"].ints();
    return p;
  });
}

MercenariesContent read_mercenaries(const Node& root) {
  MercenariesContent m;
  m.slots = root["slots"].as_int();
  m.levels = root["levels"].list([](const Node& n) {
    return MercLevelDef{n["id"].as_int(), n["price"].as_int(), n["id_descript"].as_int(), n["sp_icon"].as_string(),
                        n["weapon"].as_int(), n["armour"].as_int()};
  });
  return m;
}

SkirmishContent read_skirmish(const Node& root) {
  SkirmishContent s;
  s.tiles = root["tiles"].list([](const Node& n) {
    return SkirmishTileDef{n["idlocal"].as_int(), n["Price"].as_int(), n["Open"].as_bool()};
  });
  Node op = root["operation"];
  s.operation_tag = op["tag"].as_string();
  s.operation_iditem = op["iditem"].as_int();
  s.trader_stock = root["trader_stock"].items();
  s.teams = root["teams"].strings();
  s.player_rows = root["player_rows"].as_int();
  return s;
}

template <size_t N>
std::array<int, N> fixed_ints(const Node& n) {
  std::array<int, N> out{};
  if (n.size() != N && !n.failed()) n.fail("must hold " + std::to_string(N) + " values");
  for (size_t i = 0; i < N; ++i) out[i] = n.at(i).as_int();
  return out;
}

InterfaceContent read_interface(const Node& root) {
  InterfaceContent c;
  c.hiring = root["hiring"].list([](const Node& n) { return HiringEntryDef{n["IdRank"].as_int(), n["NeedgpLvl"].as_int()}; });
  c.rank_buttons = root["rank_buttons"].list(
      [](const Node& n) { return RankButtonDef{n["WarriorId"].as_int(), n["NeedGroupsLevel"].as_int()}; });
  Node caps = root["editor_caps"];
  c.Weapon_Max_Prices = fixed_ints<kRankCount>(caps["Weapon_Max_Prices"]);
  c.Armore_Max_Prices = fixed_ints<kRankCount>(caps["Armore_Max_Prices"]);
  c.training_queue_slots = root["training_queue_slots"].as_int();
  c.bring_back_price = root["bring_back_price"].as_int();
  c.trade_quantity_steps = root["trade_quantity_steps"].ints();
  c.interaction_buttons = root["interaction_buttons"].as_int();
  c.music = root["music"].strings();
  Node v = root["audio_volumes"];
  c.audio_volumes = AudioVolumes{v["music"].as_float(), v["fight"].as_float(), v["replic"].as_float(),
                                 v["intf"].as_float(), v["ambient"].as_float()};
  return c;
}

SettingsContent read_settings(const Node& root) {
  SettingsContent s;
  s.privacy_policy_url = root["privacy_policy_url"].as_string();
  Node ads = root["ads"];
  s.ads.app_id = ads["app_id"].as_string();
  Node p = ads["placements"];
  s.ads.placement_turbo = p["turbo"].as_string();
  s.ads.placement_menu_credits = p["menu_credits"].as_string();
  s.ads.placement_ingame_money = p["ingame_money"].as_string();
  s.ads.placement_interstitial = p["interstitial"].as_string();
  s.ads.test_devices = ads["test_devices"].strings();
  return s;
}

IconsContent read_icons(const Node& root) {
  return IconsContent{root["warrior_portraits"].strings(), root["group_emblems"].strings(),
                      root["mutant_icon_packs"].strings(), root["zelker_icon_packs"].strings()};
}

CitedLines read_cited(const Node& root) { return CitedLines{root["events"].ints(), root["menu"].ints()}; }

template <class T>
bool take(ContentResult<T>&& r, T& into, ContentError& error) {
  if (!r.ok()) {
    error = r.error;
    return false;
  }
  into = std::move(*r.value);
  return true;
}

}  // namespace

ContentResult<Items> load_catalogues(const fs::path& dir) {
  ContentResult<Items> out;
  Items items;
  ContentError err;
  auto list = [&](const char* file, auto read, auto& into) {
    return take(load_file<std::decay_t<decltype(into)>>(dir, file, [&](const Node& root) { return root.list(read); }),
                into, err);
  };
  if (list("catalogue/weapons.json", read_weapon, items.all_weapon) &&
      list("catalogue/armour.json", read_armour, items.all_armore) &&
      list("catalogue/equipment.json", read_equip, items.all_equip) &&
      list("catalogue/artifacts.json", read_artifact, items.all_artifact) &&
      list("catalogue/mutants.json", read_mutant, items.array_all_mutant) &&
      list("catalogue/npcs.json", read_npc, items.array_all_npc)) {
    out.value = std::move(items);
  } else {
    out.error = err;
  }
  return out;
}

ContentResult<GroupsContent> load_groups(const fs::path& dir) {
  return load_file<GroupsContent>(dir, "groups.json", read_groups);
}

ContentResult<SectorDef> load_sector(const fs::path& dir, int sector_id) {
  return load_file<SectorDef>(dir, sector_file_name(sector_id), read_sector);
}

ContentResult<GameContent> load_content(const fs::path& dir) {
  ContentResult<GameContent> out;
  GameContent c;
  ContentError err;
  bool ok = take(load_catalogues(dir), c.items, err) && take(load_groups(dir), c.groups, err) &&
            take(load_file<IconsContent>(dir, "icons.json", read_icons), c.icons, err) &&
            take(load_file<std::vector<PerkDef>>(dir, "perks.json", read_perks), c.perks, err) &&
            take(load_file<MercenariesContent>(dir, "mercenaries.json", read_mercenaries), c.mercenaries, err) &&
            take(load_file<SkirmishContent>(dir, "skirmish.json", read_skirmish), c.skirmish, err) &&
            take(load_file<InterfaceContent>(dir, "interface.json", read_interface), c.interface, err) &&
            take(load_file<SettingsContent>(dir, "settings.json", read_settings), c.settings, err) &&
            take(load_file<CitedLines>(dir, "text/cited_lines.json", read_cited), c.cited, err);
  for (int s = 0; ok && s < kSectorCount; ++s) {
    SectorDef def;
    ok = take(load_sector(dir, s), def, err);
    if (ok) c.sectors.push_back(std::move(def));
  }
  if (ok)
    out.value = std::move(c);
  else
    out.error = err;
  return out;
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
