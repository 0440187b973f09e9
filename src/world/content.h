// The game's content as loaded from content/: catalogues, groups, sectors and tunables, plus the
// loader that reads them. Loading never throws and never skips: a malformed file gives one error
// naming the file, the field and what is wrong, and nothing else is returned.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "world/groups.h"
#include "world/items.h"

namespace karvell {


struct ContentError {
  std::string file;   // relative to the content folder, e.g. "sectors/sector_03.json"
  std::string field;  // JSON path such as "locals[2].npcs[0].Id_Npc", or a text position
  std::string message;
  std::string to_string() const;  // "file: field: message"
};

template <class T>
struct ContentResult {
  std::optional<T> value;
  ContentError error;  // meaningful only when !ok()
  bool ok() const { return value.has_value(); }
};

// A named npc standing at a local: a trader with its stock or a quest giver.
struct NpcDef {
  std::string tag;  // "trader" or "questnpc" (the scene tags)
  int Id_Npc = 0;
  int dGp_npc = kNone;
  std::vector<InventItem_Class> ArrayItems;  // traders only
};

struct LocalDef {
  int LocalId = 0;
  std::string key;
  std::string kind;
  platform::Vec2 ground;  // (x, z)
  int ProtectId = 0;
  int IdGpCapture = kNone;
  int Base = 0;
  int Status = 0;
  AssetKey Prewiw;
  std::optional<int> Way;  // index into SectorDef::exits
  std::vector<NpcDef> npcs;
  std::vector<InventItem_Class> array_Secret;
};

struct ExitDef {
  int IdNextLocal = 0;  // the sector it leads to
  platform::Vec2 ground;
  std::string side;
};

struct AnomalyDef {
  std::string key;
  std::string kind;
  platform::Vec2 ground;
  int RadiationAdded = 0;
  int max_art = 3;
  std::vector<int> ArtArrayId;
  AssetKey Icon;
};

struct LairDef {
  platform::Vec2 ground;
};

// A convex region of the ground no one walks through (building, fence, water...).
struct ObstacleDef {
  std::string kind;
  std::vector<platform::Vec2> polygon;  // ground (x, z), counter-clockwise
};

struct NightObjectDef {
  std::string kind;
  platform::Vec2 ground;
};

struct RoadDef {
  std::string kind;
  std::vector<platform::Vec2> points;
};

struct DecayDef {
  std::string kind;
  platform::Vec2 ground;
  float radius = 0;
};

// What the map picture of a sector shows; the asset generator draws from it.
struct PictureDef {
  std::string terrain;
  int seed = 0;
  std::vector<RoadDef> roads;
  std::vector<int> water;  // indices of obstacles drawn as water
  std::vector<DecayDef> decay;
};

struct SectorDef {
  int IdSector = 0;
  std::string key;
  std::vector<LocalDef> locals;
  std::vector<ExitDef> exits;
  std::vector<AnomalyDef> anomalies;
  std::vector<LairDef> lairs;
  std::vector<ObstacleDef> obstacles;
  std::vector<NightObjectDef> night_objects;
  PictureDef picture;
};

// A group's starting record as the content gives it; names come from the text files.
struct GroupDef {
  int IdGroup = 0;
  std::string key;
  platform::Color colour;
  AssetKey IconGp;
  int Open = 0;
  int idLeader_npc = kNone;
  int money = 0;
  int LevelGroup = 0;
  int Exp = 0;
  int RelToTrader = 25;
  int IdVoices = 0;
  int IdLocalStart = 0;  // start sector of a new campaign
  std::vector<SquadeGroup_Class> ArrayWarrior;
};

struct GroupsContent {
  platform::Color cl_Frend, cl_Neutral, cl_Enemy;
  std::vector<AssetKey> voice_sets;
  std::vector<GroupDef> groups;
};

struct IconsContent {
  std::vector<AssetKey> warrior_portraits;
  std::vector<AssetKey> group_emblems;
  std::vector<std::string> mutant_icon_packs;
  std::vector<std::string> zelker_icon_packs;
};

struct PerkDef {
  int idperc = 0;
  std::string key;
  int MaxLevel = 0;
  int price_point = 0;
  int price_money = 0;
  std::vector<int> bonus_fo_level;  // MaxLevel + 1 values
};

struct MercLevelDef {
  int id = 0;
  int price = 0;        // credits
  int id_descript = 0;  // menu text line
  AssetKey sp_icon;
  int weapon = 0;
  int armour = 0;
};

struct MercenariesContent {
  int slots = 0;
  std::vector<MercLevelDef> levels;
};

struct SkirmishTileDef {
  int idlocal = 0;  // sector id
  int Price = 0;    // credits
  bool Open = false;
};

struct SkirmishContent {
  std::vector<SkirmishTileDef> tiles;
  std::string operation_tag;
  int operation_iditem = 0;  // the item the operation asks the player to find
  std::vector<InventItem_Class> trader_stock;
  std::vector<std::string> teams;
  int player_rows = 0;
};

struct HiringEntryDef {
  int IdRank = 0;
  int NeedgpLvl = 0;
};

struct RankButtonDef {
  int WarriorId = 0;
  int NeedGroupsLevel = 0;
};

struct AudioVolumes {
  float music = 1, fight = 1, replic = 1, intf = 1, ambient = 1;
};

struct InterfaceContent {
  std::vector<HiringEntryDef> hiring;
  std::vector<RankButtonDef> rank_buttons;
  std::array<int, kRankCount> Weapon_Max_Prices{};
  std::array<int, kRankCount> Armore_Max_Prices{};
  int training_queue_slots = 0;
  int bring_back_price = 0;               // the task page's price for a new commander
  std::vector<int> trade_quantity_steps;  // the deal box's +/- buttons
  int interaction_buttons = 0;            // entry buttons of the interaction panel
  std::vector<AssetKey> music;
  AudioVolumes audio_volumes;
};

struct AdsSettings {
  std::string app_id;
  std::string placement_turbo;
  std::string placement_menu_credits;
  std::string placement_ingame_money;
  std::string placement_interstitial;
  std::vector<std::string> test_devices;
};

struct SettingsContent {
  std::string privacy_policy_url;
  AdsSettings ads;
};

// Event and menu text lines the game cites (content/text/cited_lines.json).
struct CitedLines {
  std::vector<int> events;
  std::vector<int> menu;
};

struct GameContent {
  Items items;  // names empty: they come from the text files at sector start
  GroupsContent groups;
  IconsContent icons;
  std::vector<SectorDef> sectors;  // by sector id
  std::vector<PerkDef> perks;
  MercenariesContent mercenaries;
  SkirmishContent skirmish;
  InterfaceContent interface;
  SettingsContent settings;
  CitedLines cited;
};

// $KARVELL_CONTENT_DIR if set, else the source tree's content folder.
std::filesystem::path default_content_dir();

ContentResult<Items> load_catalogues(const std::filesystem::path& content_dir);
ContentResult<GroupsContent> load_groups(const std::filesystem::path& content_dir);
ContentResult<SectorDef> load_sector(const std::filesystem::path& content_dir, int sector_id);
ContentResult<GameContent> load_content(const std::filesystem::path& content_dir);

// "sectors/sector_07.json" for 7.
std::string sector_file_name(int sector_id);

// A fresh group record as a new game starts it (money, level, ranks ...); names stay empty.
void apply_group_def(const GroupDef& def, Groups_Scripts& group);

}  // namespace karvell
