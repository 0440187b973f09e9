// The sector's main controller: game clock, groups and their relations, economy and levels,
// messages to the player, territory capture. One per sector scene, reached as Loader::msc.
// Rules that the layers above carry out under its name go through the seams in seams.h.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/save_record.h"
#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render/scene_renderers.h"
#include "world/groups.h"
#include "world/items.h"

namespace platform {
class NavAgent;
}

namespace karvell {

class Local_Scripts;
class PanelLoot_scripts;
class Squade_Scripts;
class Warrior_Scripts;
class ui_moneycounter;
class VoicePref_Scripts;

inline constexpr int kDayStatusDay = 0;
inline constexpr int kDayStatusEvening = 1;
inline constexpr int kDayStatusNight = 2;

inline constexpr int kInfluenceToComplete = 3000;

class MainScript : public platform::Component {
 public:
  // Clock, day and night.
  int hh = 0;                    // 0..23 (saved)
  int mm = 0;                    // 0..59 (saved)
  float timeMinute = 0;          // scaled seconds towards the next game minute
  float TimGameMin = 5;          // scaled seconds per game minute
  int HourToBlow = 5;            // game hours to the next blowout; 999 while one runs (saved)
  int hourtoupdateanomal = 2;    // game hours to the next refill of the anomalies
  int DayStatus = kDayStatusDay; // 0 day, 1 evening, 2 night

  // "hh:mm", each with a leading 0 below 10.
  std::string GetNowTime() const;
  // Re-evaluates day, evening and night from hh; announces a change when asked to.
  void CheckToChangeDayNight(bool announce);

  // Messages.
  struct Class_Message {
    std::string Message;
    std::string TimeSenden;  // GetNowTime() when it was added
  };
  static constexpr int kHistoryLength = 25;
  // Every entry exists from the start; entries 0..LastMessages-1 are the history.
  std::vector<Class_Message> MessagesArray = std::vector<Class_Message>(kHistoryLength);
  int LastMessages = 0;
  platform::Ref<platform::GameObject> MesFast;           // newest fast message (queue tail)
  platform::Ref<platform::GameObject> old_quickmessage;  // the quick message on screen
  // The message templates (registered scene templates).
  std::string fast_message_template = "FastMessage";
  std::string panel_message_template = "PanelMessage";
  std::string top_message_template = "TopMessage";
  std::string quick_message_template = "QuickMessage";
  float Y_fast_mes_pos = -110;  // anchored height of new fast messages
  platform::Ref<platform::AudioSource> AS_Interface;
  std::string ac_fast_mes = "sfx/fast_message";
  std::string ac_click = "sfx/click";

  void SendFastMessage(const std::string& text);
  void Add_New_Message_in_Histroy(const std::string& text);
  platform::GameObject* show_panel_message(const std::string& title, const std::string& text);
  platform::GameObject* show_quickmessage(const std::string& text);
  // A top message: the top-message template filled with an empty title and `text`.
  platform::GameObject* show_top_message(const std::string& text);
  void play_effect(std::string_view clip);
  // "<color=#FFCB70>hh:mm <event 9></color>\n", the prefix of most fast messages.
  std::string time_header() const;
  // The same without the time.
  std::string plain_header() const;
  // The history entries that the journal lists, oldest first.
  std::vector<Class_Message> history() const;

  // Groups and relations.
  // Group objects by id (0..10), each carrying Groups_Scripts; the entry at the player's id is MGC.
  std::vector<platform::Ref<platform::GameObject>> AllGC;
  platform::Ref<platform::GameObject> MGC;
  platform::Color cl_Frend = platform::Color::rgb(0x3FB8AF);
  platform::Color cl_Neutral = platform::Color::rgb(0xD8C38A);
  platform::Color cl_Enemy = platform::Color::rgb(0xD6453D);

  bool load_default_groups_relatives();
  void ChangeRelative(int a, int b, int value);
  void go_to_war(int group);
  // Row `enemy`, column `caller` below 0.
  bool checkFight(int enemy, int caller) const;
  // 0 the player's group, 2 hostile to the player, 1 otherwise.
  int GetRelSq(int group) const;
  platform::Color GetColorToActor(int group) const;
  float ReturnDistance(const platform::GameObject& a, const platform::GameObject& b) const;

  // The group record of id `group`, or nullptr for 999 / an id without a group object.
  Groups_Scripts* group(int group) const;
  int player_group_id() const;
  Groups_Scripts* player_group() const { return group(player_group_id()); }

  // Money, experience, influence, levels.
  int SectorInfluence = 0;  // 0..3000 (saved)
  int GlobalInfluence = 0;  // (saved)
  int upPoint = 0;          // unspent perk points (saved)
  platform::Ref<ui_moneycounter> ui_money_counter;

  void AddMoney(int amount, int group);
  void AddExp(int amount, int group);
  void AddInf(int change);
  void CheckToNewLevel(int group);

  // Territory capture.
  int ThisSectorCaptured = 0;  // 1 once the sector is complete (saved)
  std::string capture_template = "CapturePoint";
  std::string sector_capture_panel_template = "Sector_Capture_panel";
  std::string campaign_end_panel_template = "CampaignEndPanel";
  // The trader a skirmish puts at every starting base (a "trader" npc with the skirmish stock).
  std::string map_trader_template = "MapTrader";

  bool checkCapture(int owner, int squad_group, Local_Scripts& local, platform::GameObject& squad);
  // The flag is carried by callers and has no effect.
  void Local_Captured(int local_id, int new_group, int old_group, bool flag = false);
  bool find_new_base(int group);
  void set_new_base(int group, int local_id);
  // A group without a base takes the first of its locals as one and tells its commander.
  void CheckOtherLocalForBase(int group);
  void CheckToSectorComplete();
  void OnAllzoneCaptured();

  // Perks (values raised by the perk panel).
  int up_capturing = 20;  // seconds a capture by the player takes
  int up_sale_percent = 0;
  int up_art_price = 0;
  int up_loot_chance = 0;
  int up_defence_tactic = 0;
  int up_attacking = 0;
  int up_arhunt = 0;
  int up_muthunt = 0;

  // Sector objects set at creation.
  std::vector<platform::Ref<platform::GameObject>> WaysOnSector;  // the exits, by exit order
  platform::Ref<platform::LineRenderer> LineRender;               // the squad route line
  platform::Ref<platform::GameObject> m_mutant_cnt;               // "m_MonsterSpawn"
  platform::Ref<platform::GameObject> m_circle_distane_attack;    // "m_Distancer"
  std::vector<platform::Ref<platform::GameObject>> Mutanylogovo;  // lairs ("logovo")
  int MonsterMax = 5;
  std::string path_line_template = "PathLine";

  // Tasks and missions.
  std::array<Task_Svcls, kTaskSlots> ArrayMyTask{};
  int other_mission_complete = 0;  // (saved)
  float last_time_buy_warrior = -1000;

  // Pictures used by units and panels.
  AssetKey Ic_sq_commander_warrior = "markers/squad_commander";
  AssetKey Ic_sq_default_warrior = "markers/squad_default";
  std::vector<AssetKey> merc_lvl_icons;
  AssetKey ic_itr_lootdeath = "ui/itr_lootdeath";

  // Sound.
  platform::Ref<platform::AudioSource> AS_Fight;
  platform::Ref<platform::AudioSource> AS_Replic;
  platform::Ref<platform::AudioSource> AS_Music;
  platform::Ref<platform::AudioSource> AS_Ambient;
  float LastTimeSays = 0;
  std::vector<std::string> Music_Back;
  platform::Ref<VoicePref_Scripts> Voice;  // the sound set; Loader::Voice points here

  // Applies the stored volumes when they exist.
  void SetVolumesetting();
  void Play_Music_Background();

  // Items and corpses, carried out by the item rules (seams.h). A squad is named by its scene
  // object, which carries Squade_Scripts.
  std::string find_art_template = "FindArt";  // the artifact search a detector starts
  // Adds to the entry of the same (tag, id), or appends one; false only for an object that is
  // not a squad.
  bool addItemToSquade(platform::GameObject& SquadeInformer, const std::string& Tagitm, int IdItm, int Count);
  // Takes `countDelete` from the first entry holding at least that many; false and no change
  // when none does.
  bool DeleteitemfromSquade(platform::GameObject& Squadeinformer, int countDelete, int Id, const std::string& Tag);
  // The use effect of equipment `IdEquip` on the squad; never removes the item. `Local4find`
  // is the anomaly a detector searches, or nullptr to search where the squad stands.
  void UseItems(platform::GameObject& SquadeInformer, int IdEquip, platform::GameObject* Local4find);
  // The rich-text description of an item; empty for a tag other than the four.
  std::string GetDescript_Items(int ItemId, std::string_view Tag) const;
  void use_death_zelker_pda();
  // A fallen warrior's corpse at the warrior's position, with its rolled items.
  platform::GameObject* Create_DeathCorpse(int Index_Weapon, int Index_Armore, platform::GameObject& Warriordeth);
  // A mutant's corpse at map position `PosDeath` with the trophy of mutant kind `IdMonster`.
  platform::GameObject* Create_DeathCorpse_Mutant(platform::Vec2 PosDeath, int IdMonster);
  void put_items_to_lootpanel(int Id, const std::string& Tag, PanelLoot_scripts& PanelLoot, int count);

  // Squad formation, carried out by the units (seams.h). Spawn positions are map positions, move
  // targets ground positions (x, height, z).
  std::string squade_template = "Squade";
  std::string warrior_template = "Warrior";
  std::string flag_template = "MoveFlag";  // the destination flag shown while a warrior is pressed
  Squade_Scripts* create_new_squade(const CreaterSqClass& s_q_c, int IdGroups, platform::Vec3 position_spawn,
                                    platform::Vec3 position_move, bool created_bot);
  // nullptr when slot `IIS` is not a free slot of the squad.
  Warrior_Scripts* added_warrior_to_squade(Squade_Scripts& SquadeInformer, int GroupId, int IIS, int RankWarrior,
                                           const std::string& NameWarrior);
  Squade_Scripts* Create_Legend_Squade(int id_group);
  // A navigation agent that never turns, never re-paths on its own and walks through other agents.
  platform::NavAgent* AddedNavMesh(platform::GameObject& object);

  // Mutants and blowouts.
  int MonsterHave = 0;    // live campaign mutants the spawner counts
  int MaxLvlMonster = 0;  // highest mutant kind + 1 allowed at the last spawn
  std::string mutant_template = "Monster";
  std::string blow_template = "BlowOut";

  // Carried out by the layers above (seams.h).
  void CallBlow();
  void ReloadAllAnomalies();
  void delete_corpse();
  void CallMutant();

  // Engine callbacks.
  // The creation steps: route line, mutant anchors, MonsterMax, volumes.
  void Awake() override;
  // The minute tick.
  void Update() override;

  // Event text `n` of the open sector (empty when there is no such line).
  static const std::string& event_text(int n);

 private:
  void hour_tick();
};

// Sets a new tint target for the map picture; one is attached to the main controller at every
// change of the day status and removes itself after 5 seconds of game time.
class DayStatusChange_Scripts : public platform::Component {
 public:
  std::array<platform::Color, 3> ColorStat{};
  platform::Color Nowcolor;
  platform::Ref<platform::GameObject> MapTx;  // the map picture, the object tagged "Maptextures"
  float speed = 1.2f;

  void Enbl(int status);
  void Update() override;
};

// The day status of an hour: 2 night (0..4 and 23), 0 day (5..18), 1 evening (19..22).
int day_status_of_hour(int hour);

}  // namespace karvell
