/*
 * Runs the set-up of a skirmish and turns the chosen rows into a game. open_skirmish_setup creates
 * the panel and Enable_Panel resets it; the rows then claim groups and locals in two shared lists,
 * which keep one from being taken twice. Prss_Start_Game checks the rows and hands over to
 * start_Game, which fixes the player's group, the teams and the relations, places the bases,
 * creates the goal panel and destroys this one. Row 0 is the player's. Until started_ or leaving_
 * is set, Update holds the game paused.
 */
#include "skirmish/skirmish_setup.h"

#include <algorithm>

#include "items/trader.h"
#include "persistence/pref_keys.h"
#include "persistence/save_record.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "sim/main_script.h"
#include "sim/money_counter.h"
#include "sim/sector_access.h"
#include "skirmish/goal_panels.h"
#include "skirmish/skirmish_common.h"
#include "skirmish/survive.h"
#include "world/loader.h"
#include "world/local.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

using platform::GameObject;

namespace {

// The relation values given to ChangeRelative: ReloadRelative sets war between different groups,
// CreateTeamRelatives then peace within a team.
constexpr int kWar = -500;
constexpr int kPeace = 0;
constexpr float kTraderOffsetX = -23;
constexpr float kTraderSpreadY = 10;

// Event texts of the variant drop-down, in variant order.
constexpr std::array<int, kVariantCount> kVariantCaption = {91, 90, 89, 92};
// Event texts announcing each variant's goal.
constexpr std::array<int, kVariantCount> kVariantBriefing = {140, 139, 138, 141};

SkirmishSectorStart* sector_start() {
  Loader* loader = Loader::lngc.get();
  // The start-up component sits on the loader's own object. Callers must cope with nullptr; the
  // warning is logged once.
  SkirmishSectorStart* start = loader ? loader->gameObject().GetComponent<SkirmishSectorStart>() : nullptr;
  if (!start) platform::log::warn_once("skirmish.no_sector_start", "skirmish: the sector start-up is missing");
  return start;
}

std::string coloured(bool held, const std::string& name) {
  return std::string("<color=") + (held ? "Grey" : "Silver") + ">" + name + "</color>";
}

// A drop-down's entries replaced, its value kept (the list is rebuilt when it is open).
void set_options(platform::Dropdown& dd, const std::vector<std::string>& entries) {
  dd.options.clear();
  for (const std::string& e : entries) dd.options.push_back({e, ""});
  dd.SetValueWithoutNotify(dd.value());
  // An open list is closed and opened again so that it shows the new entries.
  if (dd.IsExpanded()) {
    dd.Hide();
    dd.Show();
  }
}

void swap_claim(std::vector<int>& claims, int oldId, int newid) {
  // Releases the old claim first, so the search below is sure to find a slot for a row that
  // changes its choice: {2, 5} with 2 changed to 7 becomes {kNone, 5} and then {7, 5}. With oldId
  // kNone this step changes nothing, and with newid kNone the second one does not.
  if (auto it = std::find(claims.begin(), claims.end(), oldId); it != claims.end()) *it = kNone;
  if (auto it = std::find(claims.begin(), claims.end(), kNone); it != claims.end()) *it = newid;
}

}  // namespace

// ---- Rows ----------------------------------------------------------------------------------

void FG_Config_Player::Reselect_Group() {
  FG_Config_Panel* panel = MainFGPanel.get();
  if (!panel || !dd_group) return;
  // Entry 0 is "none" and entry v stands for group v - 1, so value 3 claims group 2.
  const int v = dd_group->value();
  if (v == 0) {
    // The claim is swapped before GroupId changes, because the old id is what finds the slot to
    // release.
    panel->AddedToClosetGroup(GroupId, kNone);
    GroupId = kNone;
  } else if (panel->CheckToFreeGroup(v - 1)) {
    panel->AddedToClosetGroup(GroupId, v - 1);
    GroupId = v - 1;
  } else {
    // Held by another row: back to "none", which releases this row's previous group.
    dd_group->set_value(0);
    GroupId = kNone;
  }
}

void FG_Config_Player::Reselect_Local() {
  FG_Config_Panel* panel = MainFGPanel.get();
  if (!panel || !dd_local) return;
  const int v = dd_local->value();
  if (v == 0) {
    panel->AddedToClosetLocal(LocalId, kNone);
    LocalId = kNone;
  } else if (panel->CheckToFreeLocal(v - 1)) {
    panel->AddedToClosetLocal(LocalId, v - 1);
    LocalId = v - 1;
  } else {
    // As for the groups, set_value is used here and not SetValueWithoutNotify: the notified change
    // is what releases the local this row held.
    dd_local->set_value(0);
    LocalId = kNone;
  }
}

void FG_Config_Player::Reselect_Team() {
  if (dd_team) TeamId = dd_team->value();
}

// ---- The panel -----------------------------------------------------------------------------

int FG_Config_Panel::variant() const { return dd_game_variable ? std::clamp(dd_game_variable->value(), 0, kVariantCount - 1) : 0; }

void FG_Config_Panel::Enable_Panel() {
  platform::Engine& e = engine();
  last_refusal_ = 0;
  if (t_player_label) t_player_label->text = skirmish::caps_text(e, 328);
  if (t_exit) t_exit->text = skirmish::caps_text(e, 87);
  if (t_start) t_start->text = skirmish::caps_text(e, 259);
  if (t_head_group) t_head_group->text = skirmish::caps_text(e, 480);
  if (t_head_local) t_head_local->text = skirmish::caps_text(e, 481);
  if (t_head_team) t_head_team->text = skirmish::caps_text(e, 108);
  if (t_you) t_you->text = skirmish::caps_text(e, 482);

  std::vector<std::string> teams;
  for (int t = 0; t < kTeamCount; ++t) {
    // Teams are numbered for the player; the content's team keys name no text.
    TeamsGroups[static_cast<size_t>(t)].NameTeam = std::to_string(t + 1);
    TeamsGroups[static_cast<size_t>(t)].TEAM.fill(kNone);
    teams.push_back(skirmish::caps(e, skirmish::text(108) + " " + std::to_string(t + 1)));
  }
  // One slot a row is enough, since a row holds at most one group and one local.
  ArrayClosetGroup.assign(PlayersArray.size(), kNone);
  ArrayClosetLocal.assign(PlayersArray.size(), kNone);
  AllPlayersCount = 0;

  if (dd_game_variable) {
    std::vector<std::string> variants;
    for (int n : kVariantCaption) variants.push_back(skirmish::caps_text(e, n));
    dd_game_variable->options.clear();
    for (const auto& v : variants) dd_game_variable->options.push_back({v, ""});
    // Back to the first variant without a notification; the rows are brought in line by the
    // ReloadGameVariable call further down.
    dd_game_variable->SetValueWithoutNotify(0);
  }

  // A skirmish has no way out to other sectors.
  if (Loader* loader = Loader::lngc.get())
    for (const auto& ref : loader->LocalsArray) {
      Local_Scripts* local = ref ? ref->GetComponent<Local_Scripts>() : nullptr;
      if (!local) break;
      local->Way.reset();
    }

  if (SkirmishSectorStart* start = sector_start()) start->load_my_group_data();

  for (const auto& row : PlayersArray) {
    if (!row) continue;
    row->GroupId = kNone;
    row->LocalId = kNone;
    if (row->dd_team) {
      row->dd_team->options.clear();
      for (const auto& t : teams) row->dd_team->options.push_back({t, ""});
    }
  }
  // Needs the variant drop-down at 0 and the team options filled, as it reads the one and selects
  // in the others.
  ReloadGameVariable();

  for (const auto& dd : dpdns) {
    if (!dd) continue;
    // The same text 82 that Open_DropDown_Group and Open_DropDown_Local put first, so value 0
    // still means "none" when the full list replaces this one.
    dd->options.assign(1, {skirmish::caps_text(e, 82), ""});
    dd->SetValueWithoutNotify(0);
  }
}

void FG_Config_Panel::ReloadGameVariable() {
  const int v = variant();
  // Survival is the one variant that may start without a group on another team.
  NeedEnemy = v != kVariantSurvival;
  CharBot = v == kVariantSurvival ? 1 : 0;
  for (size_t i = 0; i < PlayersArray.size(); ++i) {
    FG_Config_Player* row = PlayersArray[i].get();
    if (!row) continue;
    int team = 0;
    // The operation sets the player's row against all the others. The team fight and the best
    // group deal the rows out in turn, beginning again at team 0 after kTeamCount rows; survival
    // leaves them all in team 0.
    if (v == kVariantOperation) team = i == 0 ? 0 : 1;
    else if (v == kVariantTeamFight || v == kVariantBestGroup) team = static_cast<int>(i % kTeamCount);
    row->TeamId = team;
    if (row->dd_team) {
      row->dd_team->SetValueWithoutNotify(team);
      // Only the team fight lets the teams be changed by hand; elsewhere the team given above is
      // final.
      row->dd_team->interactable = v == kVariantTeamFight;
    }
  }
}

void FG_Config_Panel::Open_DropDown_Group(FG_Config_Player& row) {
  if (!row.dd_group) return;
  platform::Engine& e = engine();
  std::vector<std::string> entries{skirmish::caps_text(e, 82)};
  if (MainScript* msc = skirmish::main_script())
    for (int g = 0; g + 1 < static_cast<int>(msc->AllGC.size()); ++g) {
      const Groups_Scripts* rec = msc->group(g);
      // A missing record still gets an entry with an empty name; skipping it would shift the ids
      // of the entries after it.
      entries.push_back(coloured(!CheckToFreeGroup(g), rec ? rec->Name_Groups : std::string()));
    }
  platform::Prefs& prefs = e.prefs();
  if (prefs.HasKey(pref::mgp_name)) entries.push_back(skirmish::caps(e, prefs.GetString(pref::mgp_name)));
  set_options(*row.dd_group, entries);
}

void FG_Config_Panel::Open_DropDown_Local(FG_Config_Player& row) {
  if (!row.dd_local) return;
  std::vector<std::string> entries{skirmish::caps_text(engine(), 82)};
  if (Loader* loader = Loader::lngc.get())
    for (size_t i = 0; i < loader->LocalsArray.size(); ++i) {
      const Local_Scripts* local = loader->local(static_cast<int>(i));
      // Entry i + 1 is local i, the mapping Reselect_Local relies on. Claimed ones are grey, this
      // row's own choice included.
      entries.push_back(coloured(!CheckToFreeLocal(static_cast<int>(i)), local ? local->NameLocal : std::string()));
    }
  set_options(*row.dd_local, entries);
}

bool FG_Config_Panel::CheckToFreeGroup(int id) const {
  return std::find(ArrayClosetGroup.begin(), ArrayClosetGroup.end(), id) == ArrayClosetGroup.end();
}

bool FG_Config_Panel::CheckToFreeLocal(int id) const {
  return std::find(ArrayClosetLocal.begin(), ArrayClosetLocal.end(), id) == ArrayClosetLocal.end();
}

void FG_Config_Panel::AddedToClosetGroup(int oldId, int newid) { swap_claim(ArrayClosetGroup, oldId, newid); }
void FG_Config_Panel::AddedToClosetLocal(int oldId, int newid) { swap_claim(ArrayClosetLocal, oldId, newid); }

void FG_Config_Panel::Prss_Start_Game() {
  // A second press, or one after leaving for the menu, does nothing.
  if (started_ || leaving_) return;
  auto refuse = [this](int n) {
    last_refusal_ = n;
    if (MainScript* msc = skirmish::main_script()) msc->show_panel_message(skirmish::text(9), skirmish::text(n));
  };
  const FG_Config_Player* first = PlayersArray.empty() ? nullptr : PlayersArray.front().get();
  // The checks go from the player's row to the others, and the first failure is the one reported.
  // The player's row needs both a group and a local.
  if (!first || first->GroupId == kNone || first->LocalId == kNone) return refuse(111);
  // A row with a group must have a local to start from. A local without a group is let through, as
  // start_Game skips such rows.
  for (const auto& row : PlayersArray)
    if (row && row->GroupId != kNone && row->LocalId == kNone) return refuse(112);
  if (!NeedEnemy) return start_Game();
  // One group on another team than the player's is enough of an enemy.
  for (const auto& row : PlayersArray)
    if (row && row->GroupId != kNone && row->TeamId != first->TeamId) return start_Game();
  refuse(113);
}

void FG_Config_Panel::start_Game() {
  platform::Engine& e = engine();
  Loader* loader = Loader::lngc.get();
  MainScript* msc = skirmish::main_script();
  SkirmishSectorStart* start = sector_start();
  // Leaves before started_ is set, so the panel stays usable and paused when something is missing.
  if (!loader || !msc || !start || PlayersArray.empty() || !PlayersArray.front()) return;
  started_ = true;

  skirmish::save_record(e).current_warriors_count = 0;
  msc->Y_fast_mes_pos = -50;
  msc->HourToBlow = 900;

  // The first row decides whom the player leads; the goal panels compare with this id later.
  loader->IdGroup = PlayersArray.front()->GroupId;
  if (loader->IdGroup == kCustomGroup) start->load_my_group_data();
  start->GetDependence();
  // The purse shown so far was the record's default group's.
  if (msc->ui_money_counter) msc->ui_money_counter->update_money();

  // Counts the rows that have a group and seats each group in its team. The relations and the team
  // fight read these seats, so this comes before both.
  AllPlayersCount = 0;
  for (const auto& row : PlayersArray) {
    if (!row || row->GroupId == kNone) continue;
    AllPlayersCount += 1;
    auto& team = TeamsGroups[static_cast<size_t>(std::clamp(row->TeamId, 0, kTeamCount - 1))].TEAM;
    // When the team has no free seat the group is not listed in it, though it still counts as a
    // player.
    if (auto seat = std::find(team.begin(), team.end(), kNone); seat != team.end()) *seat = row->GroupId;
  }

  // War between all groups first, peace within the teams second; the other way round the war would
  // overwrite the peace.
  ReloadRelative();
  CreateTeamRelatives();

  for (const auto& row : PlayersArray) {
    if (!row || row->GroupId == kNone || row->LocalId == kNone) continue;
    Groups_Scripts* group = msc->group(row->GroupId);
    Local_Scripts* local = loader->local(row->LocalId);
    if (!group || !local) continue;
    group->GroupAwailible = true;
    // The group and its base are linked in both directions: the group points at the local, and the
    // local gets the group's id as its owner.
    group->BaseLocal = &local->gameObject();
    local->Status = 1;
    local->Base = 1;
    local->IdGpCapture = row->GroupId;
    local->ProtectId = 2;

    GameObject* trader = scene().Instantiate(msc->map_trader_template, loader->m_npc_cnt.get());
    if (trader) {
      trader->localScale = 1;
      trader->rotation = 0;
      if (auto* t = trader->GetComponent<Trader_Scripts>()) t->Id_Npc = 0;
      // For a local at (100, 50) and a draw of 4 the trader stands at (77, 54).
      const float dy = e.random().Range(-kTraderSpreadY, kTraderSpreadY);
      trader->set_position(local->gameObject().position() + platform::Vec2{kTraderOffsetX, dy});
    }
    // Replaces whatever was in the list with two slots, the trader in the first. If none could be
    // created, that slot is empty.
    local->Npc_on_local.assign(2, {});
    local->Npc_on_local[0] = trader;

    msc->Create_Legend_Squade(row->GroupId);
    group->gameObject().SetActive(true);
  }

  start->camera_looktolastpos();
  start->Start_Game_Enables(CharBot);
  // Follows the row loop because the operation leaves out the player's base when it hides its
  // items, and precedes Destroy because it still reads the rows.
  LoadGamePanels();
  // started_ is set by now, so Update does not put the pause back.
  e.time.timeScale = 1;
  scene().Destroy(&gameObject());
}

void FG_Config_Panel::ReloadRelative() {
  MainScript* msc = skirmish::main_script();
  if (!msc) return;
  const int n = static_cast<int>(msc->AllGC.size());
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) msc->ChangeRelative(a, b, a == b ? kPeace : kWar);
}

void FG_Config_Panel::CreateTeamRelatives() {
  MainScript* msc = skirmish::main_script();
  if (!msc) return;
  for (const TeamFight_Class& team : TeamsGroups)
    for (int a : team.TEAM)
      for (int b : team.TEAM)
        if (a != kNone && b != kNone && a != b) msc->ChangeRelative(a, b, kPeace);
}

void FG_Config_Panel::LoadGamePanels() {
  MainScript* msc = skirmish::main_script();
  Loader* loader = Loader::lngc.get();
  if (!msc || !loader) return;
  const int v = variant();
  // The goal is announced before the panel is created, so the player gets the message even if the
  // template yields nothing.
  msc->show_panel_message("", skirmish::text(kVariantBriefing[static_cast<size_t>(v)]));
  GameObject* panel = scene().Instantiate(goal_templates[static_cast<size_t>(v)], sim::interface_root(engine()));
  if (!panel) return;
  switch (v) {
    case kVariantSurvival:
      loader->SurvivePanel = panel;
      // At least 1, so the survival is not given a count of 0 players.
      if (auto* survive = panel->GetComponent<Survive_Scripts>()) survive->CountPlayers = std::max(AllPlayersCount, 1);
      CharBot = 1;
      break;
    case kVariantOperation:
      loader->OperationPanel = panel;
      if (auto* operation = panel->GetComponent<Operation_Scripts>()) operation->Rstart();
      break;
    case kVariantTeamFight:
      loader->TeamPanel = panel;
      if (auto* teams = panel->GetComponent<TeamfightPanel_Scripts>()) {
        // The team and the seats must be in place before reStart, which counts the locals and may
        // decide the game at once.
        teams->PlayerTeam = PlayersArray.front()->TeamId;
        teams->TeamsGroups = TeamsGroups;
        panel->SetActive(true);
        teams->reStart();
      }
      break;
    case kVariantBestGroup:
      loader->BestPanel = panel;
      if (auto* best = panel->GetComponent<BestGroup_Scripts>()) {
        for (size_t i = 0; i < PlayersArray.size() && i < best->arrayGroups.size(); ++i) {
          BestGroupItem_Scripts* entry = best->arrayGroups[i].get();
          if (!entry || !PlayersArray[i]) continue;
          // Entry i belongs to row i. Entries of rows without a group are hidden before Restart,
          // which stacks the remaining ones without gaps.
          if (PlayersArray[i]->GroupId == kNone) entry->gameObject().SetActive(false);
          else entry->IdGp = PlayersArray[i]->GroupId;
        }
        panel->SetActive(true);
        best->Restart();
      }
      break;
  }
}

void FG_Config_Panel::Press_to_menu() {
  if (started_ || leaving_) return;
  // Set before the speed is restored, since Update would otherwise pause the game again.
  leaving_ = true;
  open_loading_screen(engine(), kLanguageSceneIndex);
  engine().time.timeScale = static_cast<float>(sim::time_scale());
}

void FG_Config_Panel::Update() {
  // Checked every frame, so the pause holds even if something else restores the speed while the
  // set-up is open.
  if (!started_ && !leaving_ && engine().time.timeScale != 0) engine().time.timeScale = 0;
}

FG_Config_Panel* skirmish_setup(platform::Engine& engine) {
  FG_Config_Panel* panel = engine.scene().FindObjectOfType<FG_Config_Panel>();
  // A panel destroyed by start_Game counts as closed, even if the search still returns it.
  return panel && !panel->gameObject().destroyed() ? panel : nullptr;
}

FG_Config_Panel* open_skirmish_setup(platform::Engine& engine) {
  Loader* loader = Loader::lngc.get();
  // A second call while the panel is open gives nullptr, not the open panel; skirmish_setup
  // returns that one.
  if (!loader || !Loader::msc || skirmish_setup(engine)) return nullptr;
  GameObject* o = engine.scene().Instantiate(kSetupPanelTemplate, sim::interface_root(engine));
  auto* panel = o ? o->GetComponent<FG_Config_Panel>() : nullptr;
  if (!panel) return nullptr;
  o->SetActive(true);
  panel->Enable_Panel();
  return panel;
}

}  // namespace karvell
