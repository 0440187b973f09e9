// The sector loader's record: the open sector's containers, locals, start-up values and text
// tables, and the only static references of the game, which point into the open sector scene.
// The start-up that fills it when the scene opens sits at the top (startup/sector_startup.h).
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "world/items.h"

namespace karvell {

class MainScript;
class VoicePref_Scripts;
class Local_Scripts;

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

  // The templates the item rules clone for corpses and the loot panel.
  std::string corpse_template = "DeathCorpse";
  std::string loot_panel_template = "PanelLoot";

  // ---- Queries of the record ----------------------------------------------------------
  // Event text `n`, or an empty string for a line the table does not have.
  const std::string& event_text(int n) const;
  // The local of id `local_id`, or nullptr.
  Local_Scripts* local(int local_id) const;
  // The first child of a squad drawn from the squad container, or nullptr when there is none.
  platform::GameObject* get_random_enemy();
  void Pause();
  std::string GetNameWarrior(int F, int S) const;

  // Leaving the scene clears the static references.
  void OnDestroy() override;
};

}  // namespace karvell
