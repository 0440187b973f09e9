// The sector loader: sets a sector scene up when it opens (its containers, locals, the main
// controller, difficulty, text tables) and dispatches on the game mode. It also holds the only
// static references of the game, which point into the open sector scene.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "world/items.h"

namespace karvell {

class MainScript;
class VoicePref_Scripts;
class Groups_Scripts;
class Local_Scripts;
class Squade_Scripts;
struct saveclass;
struct Squade_SectorSvcls;

inline constexpr int kLangFileCount = 5;

// One of the five text files of a sector scene in both languages (file contents, not paths).
struct TextAssetPair {
  std::string rus;
  std::string eng;
  const std::string& pick(int lang_id) const { return lang_id == 1 ? eng : rus; }
};

class Loader : public platform::Component {
 public:
  // The open sector's loader, main controller, catalogues and sound set. Valid from the moment
  // the loader starts until the scene is left; every scene load clears them.
  inline static platform::Ref<Loader> lngc;
  inline static platform::Ref<MainScript> msc;
  inline static Items* itmc = nullptr;
  inline static platform::Ref<VoicePref_Scripts> Voice;
  static void reset_static_refs();

  // ---- Scene data (set by the sector scene's builder) ------------------------------------
  int IdSector = 0;
  TextAssetPair nameLocals, nameItems, nameEvent, nameNpc, nameNames;
  // The catalogue holder the scene's catalogue template keeps; read in place.
  Items* catalogue_holder = nullptr;

  // ---- Start-up values -----------------------------------------------------------------
  int IdGame = 0;   // 1 campaign, 2 skirmish
  int IdGroup = 0;  // the player's group
  int IdPackIcon = 0;
  int IdPacIcon_M = 0;
  int AdInfFCapt = 0;  // sector influence of one local
  int TimScale = 1;    // the game speed the player chose; pausing panels restore it
  int skill = 1;
  int money4local = 7500;
  int exp4local = 100;
  int exp4mutant = 2;
  int hide_unvl = 0;  // the trade panel's "hide items above my level", for this sector visit

  platform::Ref<platform::GameObject> MapCnvs, m_npc_cnt, m_NightObject, m_squade_cnt, m_corpse_cnt;
  std::vector<platform::Ref<platform::GameObject>> LocalsArray;  // position = LocalId
  std::vector<platform::Ref<platform::GameObject>> ArrayAnomalies;
  platform::Ref<platform::GameObject> MS, GameUI, MGC;
  // The skirmish variant's panel, when one is open (at most one exists).
  platform::Ref<platform::GameObject> SurvivePanel, OperationPanel, TeamPanel, BestPanel;

  // ---- Text tables, rebuilt at every sector start ----------------------------------------
  std::vector<std::string> EventsText;
  std::vector<std::string> SectorsName;
  std::vector<std::string> GroupsName;
  std::vector<std::string> FnameNPC;
  std::vector<std::string> SnameNPC;
  std::vector<std::string> NameLegends;  // npc line 3: legend squad names by group

  // ---- Operations ------------------------------------------------------------------------
  void GetDependence();
  void update_difficulty();
  void CreateTextLoad();
  void check_gamemode();
  void currentgame_newgame();
  void currentgame_loadgame();
  void Start_Game_Enables(int character_id);
  void CheckToAwailebleGroup();
  void ClearAlllocal();
  void camera_looktolastpos();
  void load_my_group_data();
  // The first child of a squad drawn from the squad container, or nullptr when there is none.
  platform::GameObject* get_random_enemy();
  void Pause();
  std::string GetNameWarrior(int F, int S) const;

  // The world snapshot between the live sector and the save record.
  bool SaveAllData();
  bool LoadAllData();

  // ---- Commander AI (defined in src/ai/) ---------------------------------------------------
  // Rank ids of a new computer squad, drawn by the player's group level; 999 for an empty place.
  std::array<int, 4> get_bot_squade_ids();

  // ---- World snapshot (defined in src/persistence/world_snapshot.cpp) -----------------------
  // One live squad in the squad container from a saved squad; nullptr without the templates.
  Squade_Scripts* Instance_Squade_from_load(const Squade_SectorSvcls& newsq);
  // A sector entered for the first time: a hostile group takes the free locals, with squads.
  void create_aliffe_vision();
  // The squads arriving from a journey stand at the exit leading back; the camera looks there.
  void CheckWaySquade();

  // ---- Items and corpses (defined in src/items/) -------------------------------------------
  std::string corpse_template = "DeathCorpse";
  std::string loot_panel_template = "PanelLoot";
  // Developer action: replaces the squad's inventory by five of nearly every catalogue record.
  void add_all_item(platform::GameObject& sq);

  // Event text `n`, or an empty string for a line the table does not have.
  const std::string& event_text(int n) const;
  // The local of id `local_id`, or nullptr.
  Local_Scripts* local(int local_id) const;
  Groups_Scripts* group(int group_id) const;
  // The save record of the run (the save-file store's current record).
  saveclass& record() const;

  // The start-up sequence, when the sector scene opens.
  void Start() override;
  void OnDestroy() override;
};

// Operations the loader hands to subsystems built on top of it. A slot that is empty means the
// subsystem is not part of the game yet; the loader then does what it can without it and reports
// the gap once.
struct LoaderServices {
  // Gives a computer group holding a base its commander (Bot_gc_Scripts) with that character.
  std::function<void(Loader&, platform::GameObject& group, int character_id)> add_commander;
  // The legend squad of a group at the start of a new campaign.
  std::function<void(MainScript&, int group)> Create_Legend_Squade;
  // Opens the skirmish set-up panel (IdGame 2).
  std::function<void(Loader&)> open_skirmish_setup;
  // The camera controller of the main camera: enabled at start-up, told where to look (ground).
  std::function<void(Loader&)> enable_camera_controller;
  std::function<void(Loader&, platform::Vec3 ground)> camera_look_at;
  // A click on a local's marker selects it in the interface.
  std::function<void(Local_Scripts&)> select_local;
  // The in-game interface of a sector, when its template exists; `ui` is its object.
  std::function<void(Loader&, platform::GameObject& ui)> attach_interface;
};

LoaderServices& loader_services();

}  // namespace karvell
