/*
 * Drives the play panel, which holds a campaign side and a skirmish side, and builds the widgets
 * of both. On the campaign side the record in the save controller is the shared source:
 * CheckSavefileToContinue loads it, refresh_current_save_info copies sector, group and markers out
 * of it, and refresh_all_info redraws from those. Starting a new campaign gathers choices in
 * members and passes them to prepare_new_campaign. On the skirmish side a tile reports itself to
 * the panel, which then offers either starting or unlocking. build_play_panel has to run first and
 * setup after it, since setup fills the widgets through the shell pointer set there.
 */
#include "menu/play_panel.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "menu/main_menu.h"
#include "menu/menu_panels.h"
#include "persistence/game_start.h"
#include "persistence/pref_keys.h"
#include "persistence/savefile_controller.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"
#include "world/scene_reloader.h"
#include "world/scenes.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kSilver;
using menu_look::kText;

namespace {

constexpr int kMenuLineGlobalMap = 150;
constexpr int kMenuLineDay = 154;
constexpr int kMenuLineNight = 155;
constexpr int kMenuLineStartSector = 156;
constexpr int kMenuLineClose = 157;
constexpr int kMenuLineUnreadable = 164;

constexpr int kWinInfluence = 15000;  // the campaign's goal, the slider's end
constexpr Color kDayTint = Color::rgb(0xFFB060);
constexpr Color kNightTint = Color::rgb(0xB8CCFF);

// Reaches the save controller through the component's scene. The methods call this each time
// instead of keeping a copy of the record, so after a load they read the new one.
SavefileController_scr& store_of(Component& c) { return ensure_savefile_controller(c.scene()); }

// Where the global map's markers sit: the asset generator writes the map's layout beside it.
struct MapLayout {
  float width = 624, height = 1242;
  std::vector<std::pair<int, Vec2>> markers;  // sector id, pixel position (y down)
};

MapLayout read_map_layout(Engine& engine) {
  MapLayout m;
  std::ifstream in(engine.assets().asset_dir() / "manifest.json", std::ios::binary);
  // With exceptions turned off, a missing or malformed file yields a discarded value, which fails
  // is_object, so the function goes on to the substitute grid.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("global_map") && j["global_map"].is_object()) {
    const auto& g = j["global_map"];
    m.width = g.value("width", m.width);
    m.height = g.value("height", m.height);
    if (g.contains("sectors") && g["sectors"].is_array())
      for (const auto& s : g["sectors"])
        if (s.is_object()) m.markers.push_back({s.value("IdSector", 0), {s.value("x", 0.0f), s.value("y", 0.0f)}});
  }
  // Without a usable list the sectors are set out in rows of three from the bottom left, 206
  // pixels apart. Sector 0 lands at (106, 1136); sector 4 has column 1 and row 1, so (312, 930). y
  // counts downward, which is why higher rows have smaller values.
  if (m.markers.empty())
    for (int i = 0; i < kSectorCount; ++i)
      m.markers.push_back({i, {106.0f + 206.0f * static_cast<float>(i % 3), 1136.0f - 206.0f * static_cast<float>(i / 3)}});
  return m;
}

// The custom group's emblem is chosen by a preference, so it is tried before the group table. An
// icon number outside the emblem list falls through to the table entry; a group found in neither
// place, or a content store that is not ready, gives an empty sprite name.
std::string emblem_of_group(Engine& engine, int group) {
  ContentStore& store = engine.service<ContentStore>();
  if (!store.ready()) return {};
  const GameContent& c = store.content();
  Prefs& prefs = engine.prefs();
  if (group == kCustomGroup && pref::custom_group_exists(prefs)) {
    const int icon = prefs.GetInt(pref::mgp_idicon);
    if (icon >= 0 && icon < static_cast<int>(c.icons.group_emblems.size())) return c.icons.group_emblems[static_cast<size_t>(icon)];
  }
  for (const GroupDef& g : c.groups.groups)
    if (g.IdGroup == group) return g.IconGp;
  return {};
}

}  // namespace

// ---- markers and tiles ------------------------------------------------------------------------

void mm_localKv_scripts::press() {
  if (panel) panel->Press_to_globmap_sector(IdSector);
}

void mm_fast_sector_scr::Start() {
  // An unlock bought earlier is kept as a preference and overrides the definition's closed state.
  // Nothing is closed here, so a tile that the definition has open stays open without a
  // preference.
  if (engine().prefs().GetInt(pref::fglo(idlocal)) != 0) {
    if (BlockObject) BlockObject->SetActive(false);
    Open = true;
  }
  if (panel && panel->shell && t_namelocal) t_namelocal->text = panel->shell->upper(
      idlocal >= 0 && idlocal < static_cast<int>(panel->shell->AllSectorarray.size())
          ? panel->shell->AllSectorarray[static_cast<size_t>(idlocal)].NameSector
          : std::string());
}

void mm_fast_sector_scr::PressTis() {
  // Open is passed as it stands now, so calling this again after Openloc reports the tile as
  // unlocked and the panel switches from its unlock offer to the start button.
  if (panel) panel->press_map_to_fast_gamee(Open, idlocal, Price, this);
}

void mm_fast_sector_scr::Openloc() {
  // Takes no payment: Press_OpenLocal charges first and calls this only on success. The preference
  // is what Start reads when the tiles are next built, while BlockObject and Open update the tile
  // on screen.
  engine().prefs().SetInt(pref::fglo(idlocal), 1);
  if (BlockObject) BlockObject->SetActive(false);
  Open = true;
}

// ---- the panel ---------------------------------------------------------------------------------

std::string mm_playpanel_scripts::clock_text(int hh, int mm) {
  char buf[32];
  // Only values up to 9 get a leading zero, so 7 and 5 give 07:05 and 12 and 30 give 12:30.
  std::snprintf(buf, sizeof buf, "%s%d:%s%d", hh <= 9 ? "0" : "", hh, mm <= 9 ? "0" : "", mm);
  return buf;
}

std::string mm_playpanel_scripts::sector_name(int id) const {
  // The id is used as the position in the shell's list, so that list has to stay in id order. A
  // missing shell or an id out of range gives an empty string, which callers put into their
  // captions without a test.
  if (!shell || id < 0 || id >= static_cast<int>(shell->AllSectorarray.size())) return {};
  return shell->AllSectorarray[static_cast<size_t>(id)].NameSector;
}

std::string mm_playpanel_scripts::group_name(int id) const {
  if (!shell || id < 0 || id >= static_cast<int>(shell->AllGroupsarray.size())) return {};
  return shell->AllGroupsarray[static_cast<size_t>(id)].NameGroup;
}

void mm_playpanel_scripts::setup() {
  // Precondition: the shell is set and its sector and group lists are filled, because the dropdown
  // and the save summary below draw on them.
  mm_main_scripts& s = *shell;
  s.set_upper(t_easy, 78);
  s.set_upper(t_medium, 79);
  s.set_upper(t_hard, 81);
  s.set_upper(t_skill_desc, 113);
  s.set_upper(t_skill_title, 115);
  s.set_upper(t_prev_name, 6);
  s.set_upper(t_prev_time, 6);
  s.set_upper(t_prev_stats, 6);
  s.set_upper(t_nosaves, 6);
  s.set_upper(t_prev_load, 0);
  s.set_upper(t_load, 0);
  s.set_upper(t_prev_delete, 12);
  s.set_upper(t_global, 131);
  if (t_groupname) t_groupname->text = "KARVELL";
  s.set_upper(t_fast_title, 44);
  s.set_upper(t_goto, 48);
  s.set_upper(t_start, 3);
  s.set_upper(t_play, 3);
  s.set_upper(t_group, 10);
  s.set_upper(t_group_desc, 11);
  s.set_upper(t_saves_title, 13);
  s.set_upper(t_select_title, 69);
  s.set_upper(t_unlock, 19);
  s.set_upper(t_new_game, 1);
  s.set_upper(t_continue, 2);
  s.set_upper(t_tab_company, 42);
  s.set_upper(t_tab_fastgame, 44);
  s.set_upper(t_panel_title, 140);
  s.set_upper(t_map, kMenuLineGlobalMap);
  s.set_upper(t_start_sector, kMenuLineStartSector);
  s.set_upper(t_globmap_close, kMenuLineClose);
  if (t_daynight) t_daynight->text = s.menu_upper(kMenuLineDay);
  // Options go in by list position, so the selected index is itself the sector id:
  // Karvell_CreateNewGame hands value() on as the sector, and kv_press_tonewgroupinfo selects a
  // group's IdLocalStart the same way. Sorting or filtering the names would break that link.
  if (dpdn_sector) {
    dpdn_sector->ClearOptions();
    std::vector<std::string> names;
    for (const auto& sector : s.AllSectorarray) names.push_back(s.upper(sector.NameSector));
    dpdn_sector->AddOptions(names);
  }
  // Has to follow the captions above: it replaces placeholders such as the panel title with values
  // from the save, and the plain captions would overwrite them if they came later.
  CheckSavefileToContinue();
  fast_game_load_info();
}

void mm_playpanel_scripts::show_view(GameObject* view) {
  // The four views lie on the same area, so at most one is left active. Passing a null view hides
  // them all.
  for (const auto& v : {panel_nosaves, panel_info, panel_groups, panel_saves})
    if (v) v->SetActive(v.get() == view);
}

void mm_playpanel_scripts::CheckSavefileToContinue() {
  // A readable save fills the summary and leaves all three buttons enabled. Otherwise the player
  // can still start a new campaign or open the save list, but not continue, and the sector picture
  // is hidden because it may belong to a save that has just been deleted.
  if (store_of(*this).try_load_last_savefile()) {
    refresh_current_save_info();
    return;
  }
  menu_look::set_enabled(btn_new_game.get(), true);
  menu_look::set_enabled(btn_load.get(), true);
  menu_look::set_enabled(btn_continue.get(), false);
  if (t_nosaves && shell) t_nosaves->text = shell->menu_upper(6);
  show_view(panel_nosaves.get());
  if (ic_save_sector) ic_save_sector->gameObject().SetActive(false);
  if (t_panel_title && shell) t_panel_title->text = shell->menu_upper(140);
}

void mm_playpanel_scripts::refresh_current_save_info() {
  const saveclass& rec = store_of(*this).savedata;
  // The saved sector is forced into the valid range because it is used as an index into
  // ArraySector and the shell's list, and later picks the scene to load.
  local_to_play = std::clamp(rec.lastsectorplay, 0, kSectorCount - 1);
  IdMyGroup = rec.play_group_id;
  if (t_clock) t_clock->text = clock_text(rec.hh, rec.mm);
  // Marker i takes its data from sector record i. A record whose id is kNone hides the marker;
  // otherwise the marker appears and gets the id and influence that a press on it will show. Null
  // entries are sectors for which no marker was built.
  for (int i = 0; i < static_cast<int>(ArrayLocalsGlobalMap.size()); ++i) {
    mm_localKv_scripts* marker = ArrayLocalsGlobalMap[static_cast<size_t>(i)].get();
    if (!marker) continue;
    const SectorSvcls& sector = rec.ArraySector[static_cast<size_t>(i)];
    marker->gameObject().SetActive(sector.IdSector != kNone);
    if (sector.IdSector != kNone) {
      marker->IdSector = sector.IdSector;
      marker->influence = sector.Sector_Influence;
    }
  }
  refresh_all_info();
}

void mm_playpanel_scripts::refresh_all_info() {
  if (!shell) return;
  mm_main_scripts& s = *shell;
  const saveclass& rec = store_of(*this).savedata;
  // Stays default-built when the record has no group list or the group id lies outside it, so the
  // captions below show the default level and money rather than read a missing entry.
  Groups_Svcls g;
  if (rec.ArrayGroups && IdMyGroup >= 0 && IdMyGroup < static_cast<int>(rec.ArrayGroups->size()))
    g = (*rec.ArrayGroups)[static_cast<size_t>(IdMyGroup)];
  const std::string sector = sector_name(local_to_play);
  if (sl_global) sl_global->set_value(static_cast<float>(rec.GlobalInfluence));
  if (t_global_value) t_global_value->text = platform::money(rec.GlobalInfluence) + " / " + platform::money(kWinInfluence);
  if (ic_save_sector && local_to_play < static_cast<int>(s.AllSectorarray.size())) {
    ic_save_sector->sprite = s.AllSectorarray[static_cast<size_t>(local_to_play)].IconLocal;
    ic_save_sector->gameObject().SetActive(true);
  }
  if (t_panel_title)
    t_panel_title->text = s.upper(group_name(IdMyGroup) + " (" + s.menu_text(76) + " " + std::to_string(g.level) +
                                  "): <color=silver>" + sector + "</color>");
  if (t_info)
    t_info->text = s.upper(s.menu_text(33) + " " + platform::money(g.money) + " RUB\n" + s.menu_text(4) + " " +
                           std::to_string(g.level) + "\n" + s.menu_text(35) + " " + std::to_string(rec.current_warriors_count) +
                           "/" + std::to_string(rec.max_warriors_count) + "\n" + s.menu_text(125) + " " +
                           std::to_string(rec.seccapt_count));
  if (t_sector) t_sector->text = s.upper(s.menu_text(124) + " " + sector);
  const SectorSvcls& sec = rec.ArraySector[static_cast<size_t>(std::clamp(local_to_play, 0, kSectorCount - 1))];
  // Holdings are counted from the sector's own lists by comparing owner ids with IdMyGroup: with 3
  // of 8 places held the line reads 3/8. local_to_play, not the saved sector, picks the record, so
  // the figures follow a choice made on the map.
  const auto held = std::count_if(sec.ArrayLocals.begin(), sec.ArrayLocals.end(),
                                  [this](const Local_SectorSvcls& l) { return l.IdGroupCapturer == IdMyGroup; });
  const auto squads = std::count_if(sec.ArraySquade.begin(), sec.ArraySquade.end(),
                                    [this](const Squade_SectorSvcls& q) { return q.GroupId == IdMyGroup; });
  // Yields the menu line that setup put on the matching difficulty button: 78 for skill 0, 81 for
  // 2, and 79 for 1 or an unexpected value.
  const int difficulty = rec.skill == 0 ? 78 : rec.skill == 2 ? 81 : 79;
  if (t_sector_stats)
    t_sector_stats->text = s.upper(s.menu_text(123) + " " + std::to_string(held) + "/" + std::to_string(sec.ArrayLocals.size()) +
                                   "\n" + s.menu_text(54) + " " + std::to_string(squads) + "\n<size=8>" + s.menu_text(115) +
                                   " " + s.menu_text(difficulty) + "</size>");
  menu_look::set_enabled(btn_new_game.get(), true);
  menu_look::set_enabled(btn_load.get(), true);
  menu_look::set_enabled(btn_continue.get(), true);
  // Redrawing also switches to the summary view, so a caller that wants another view must call
  // show_view afterwards, as press_delete_selected_savefile does.
  show_view(panel_info.get());
}

void mm_playpanel_scripts::refresh_savefiles_list() {
  if (t_select_title) t_select_title->gameObject().SetActive(true);
  if (panel_preview) panel_preview->SetActive(false);
  // The old rows go first, because their listeners carry positions in the old path list and could
  // address other saves once all_saves_paths is replaced.
  for (const auto& item : all_saves_items)
    if (item) scene().Destroy(item.get());
  all_saves_items.clear();
  SavefileController_scr& store = store_of(*this);
  all_saves_paths = store.GetAllSavefilesPaths();
  if (!saves_content) return;
  Ref<mm_playpanel_scripts> self = this;
  // Runs from the last path to the first while shown numbers the rows from the top. With three
  // paths entry_0 stands for path 2 and entry_2 for path 0, so the listener captures i, the path
  // index, and not the row number.
  for (int i = static_cast<int>(all_saves_paths.size()) - 1, shown = 0; i >= 0; --i, ++shown) {
    Ref<Text> label;
    Button* b = menu_look::button(saves_content.get(), "entry_" + std::to_string(shown), {0, 1}, {}, {170, 24}, label,
                                  [self, i] {
                                    if (self) self->press_to_savefile(i);
                                  },
                                  false);
    label->text = SavefileController_scr::GetNameFileFromPath(all_saves_paths[static_cast<size_t>(i)]);
    label->fontSize = 10;
    label->alignment = HAlign::Left;
    ui::rect(&label->gameObject())->stretch(8, 0, 4, 0);
    all_saves_items.push_back(&b->gameObject());
  }
}

void mm_playpanel_scripts::press_to_savefile(int index) {
  if (!shell) return;
  mm_main_scripts& s = *shell;
  SavefileController_scr& store = store_of(*this);
  // The result goes to priveiw_savedata and leaves local_to_play and IdMyGroup alone, so browsing
  // does not change which sector Karvell_Continue opens. An unreadable save ends here with a
  // message, and the earlier selection stays.
  auto preview = store.load_preview(index);
  if (!preview) {
    s.call_mm_message(s.menu_upper(kMenuLineUnreadable));
    return;
  }
  priveiw_savedata = *preview.value;
  const saveclass& rec = *priveiw_savedata;
  const std::string& path = all_saves_paths[static_cast<size_t>(index)];
  if (t_prev_name)
    t_prev_name->text = "<color=silver><size=7>" + s.menu_text(61) + "</size></color>\n'" +
                        SavefileController_scr::GetNameFileFromPath(path) + "'";
  if (t_prev_time) t_prev_time->text = s.menu_text(65) + " " + store.GetFileDataTime(path);
  Groups_Svcls g;
  if (rec.ArrayGroups && rec.play_group_id >= 0 && rec.play_group_id < static_cast<int>(rec.ArrayGroups->size()))
    g = (*rec.ArrayGroups)[static_cast<size_t>(rec.play_group_id)];
  if (t_prev_stats)
    t_prev_stats->text = s.upper(s.menu_text(62) + " " + group_name(rec.play_group_id) + "\n" + s.menu_text(76) + " " +
                                 std::to_string(g.level) + "\n" + s.menu_text(33) + " " + platform::money(g.money) + " RUB");
  menu_look::set_enabled(btn_prev_delete.get(), true);
  // Load and delete act on this index, so it is set only after the preview has succeeded.
  index_selected_savefile = index;
  if (panel_preview) panel_preview->SetActive(true);
  if (t_select_title) t_select_title->gameObject().SetActive(false);
}

void mm_playpanel_scripts::kv_press_load_selected_savefile() {
  SavefileController_scr& store = store_of(*this);
  if (!store.loadgame(index_selected_savefile)) {
    // The store is left with a fresh record; the newest readable save takes its place again.
    if (shell) shell->call_mm_message(shell->menu_upper(kMenuLineUnreadable));
    CheckSavefileToContinue();
    return;
  }
  refresh_current_save_info();
}

void mm_playpanel_scripts::press_delete_selected_savefile() {
  store_of(*this).deletesavefile(index_selected_savefile);
  // The index belongs to the list as it was before the deletion, so it is cleared and the delete
  // button disabled before the list is rebuilt. CheckSavefileToContinue then renews the summary,
  // because the deleted save may have been the current one.
  index_selected_savefile = -1;
  menu_look::set_enabled(btn_prev_delete.get(), false);
  if (panel_preview) panel_preview->SetActive(false);
  refresh_savefiles_list();
  CheckSavefileToContinue();
  // The list stays in view: the player deletes one save after another there.
  show_view(panel_saves.get());
}

void mm_playpanel_scripts::kv_press_showloadsfiles() {
  refresh_savefiles_list();
  show_view(panel_saves.get());
  // The heading may still name the group last picked for a new campaign.
  if (t_group && shell) t_group->text = shell->menu_upper(10);
}

void mm_playpanel_scripts::kv_press_continue() {
  show_view(panel_info.get());
  if (t_group && shell) t_group->text = shell->menu_upper(10);
  if (t_group_desc) t_group_desc->text.clear();
  if (dpdn_sector) dpdn_sector->set_value(99);
}

void mm_playpanel_scripts::kv_press_new_game() {
  show_view(panel_groups.get());
  if (t_group && shell) t_group->text = shell->menu_upper(10);
  if (t_group_desc) t_group_desc->text.clear();
  if (dpdn_sector) dpdn_sector->set_value(99);
  // The custom group may have been made or given a new emblem in the editor since the list was built.
  if (kCustomGroup < static_cast<int>(group_buttons.size()) && group_buttons[kCustomGroup])
    if (GameObject* pic = group_buttons[kCustomGroup]->gameObject().FindChild("ic_emblem"))
      if (auto* img = pic->GetComponent<Image>()) img->sprite = emblem_of_group(engine(), kCustomGroup);
  // Ends on group 0 so that the view opens with a complete choice; this also replaces the 99 set
  // on the dropdown above with that group's start sector.
  kv_press_tonewgroupinfo(0);
}

void mm_playpanel_scripts::kv_press_tonewgroupinfo(int IdMyroups) {
  if (!shell || IdMyroups < 0 || IdMyroups >= static_cast<int>(shell->AllGroupsarray.size())) return;
  mm_main_scripts& s = *shell;
  if (panel_difficulty) {
    // Cards occupy positions in id order, so group 3 puts the settings at index 4, directly behind
    // its card. They are hidden during the move and shown again once the captions match the new
    // group.
    panel_difficulty->SetActive(false);
    panel_difficulty->SetSiblingIndex(IdMyroups + 1);
  }
  // Choosing a group returns the difficulty to medium, so a skill set for the previous group does
  // not carry over; the day or night setting is kept.
  press_skill_medium();
  id_group_new_game = IdMyroups;
  const auto& group = s.AllGroupsarray[static_cast<size_t>(IdMyroups)];
  if (dpdn_sector) dpdn_sector->set_value(group.IdLocalStart);
  if (t_group) t_group->text = s.upper(group.NameGroup);
  if (t_group_desc) t_group_desc->text.clear();
  const bool needs_editor = IdMyroups == kCustomGroup && !pref::custom_group_exists(engine().prefs());
  if (t_start) t_start->text = s.menu_upper(needs_editor ? 36 : 3);
  for (size_t i = 0; i < group_buttons.size(); ++i)
    if (auto* img = group_buttons[i] ? group_buttons[i]->gameObject().GetComponent<Image>() : nullptr)
      img->sprite = static_cast<int>(i) == IdMyroups ? "ui/button_highlight" : "ui/button";
  if (panel_difficulty) panel_difficulty->SetActive(true);
  // The chosen group's left edge at the list's origin, from the list as it now stands (the
  // difficulty panel has just moved to after the chosen group).
  if (groups_scroll && groups_scroll->content && IdMyroups < static_cast<int>(group_buttons.size()) && group_buttons[static_cast<size_t>(IdMyroups)]) {
    // Positions are stale until a layout pass has placed the moved panel, hence one pass before
    // reading them and one after shifting the content.
    engine().ui().layout();
    auto* card = ui::rect(&group_buttons[static_cast<size_t>(IdMyroups)]->gameObject());
    auto* content = ui::rect(groups_scroll->content.get());
    // anchoredPosition is the pivot's place, so the left edge lies pivot times width further left.
    // A card 94 wide with pivot 0.5 at x = 347 starts at 300, and the content shifts to -300.
    const float left = card->anchoredPosition.x - card->pivot.x * card->sizeDelta.x;
    content->anchoredPosition.x = -left;
    // Ends any scroll still under way, which would otherwise carry the content off the position
    // just set.
    groups_scroll->StopMovement();
    engine().ui().layout();
  }
  lastid = IdMyroups;
}

void mm_playpanel_scripts::set_skill(int skill) {
  current_skill_id = skill;
  menu_look::set_selected(btn_easy.get(), skill == 0);
  menu_look::set_selected(btn_medium.get(), skill == 1);
  menu_look::set_selected(btn_hard.get(), skill == 2);
  // The three descriptions are consecutive lines, 112 for skill 0 up to 114 for skill 2; the 113
  // written by setup is therefore the medium one.
  if (t_skill_desc && shell) t_skill_desc->text = shell->menu_upper(112 + skill);
}

void mm_playpanel_scripts::press_change_day_night() {
  id_now_playtime = id_now_playtime == 0 ? 1 : 0;
  const bool night = id_now_playtime == 1;
  if (ic_daynight) {
    ic_daynight->sprite = night ? "ui/newgame_night" : "ui/newgame_day";
    ic_daynight->color = night ? kNightTint : kDayTint;
  }
  if (t_daynight && shell) t_daynight->text = shell->menu_upper(night ? kMenuLineNight : kMenuLineDay);
}

void mm_playpanel_scripts::Karvell_CreateNewGame() {
  Engine& e = engine();
  e.prefs().SetInt(pref::IdGame, pref::kGameCampaign);
  // The custom group has to exist before a campaign can use it, so this press leads to the group
  // panel and prepares nothing. Otherwise the choices held in members are collected into one
  // NewCampaign.
  if (id_group_new_game == kCustomGroup && !pref::custom_group_exists(e.prefs())) {
    if (shell) {
      shell->OpenPanel(kPanelMyGroup);
      shell->press_mygroups();
    }
    return;
  }
  NewCampaign c;
  c.group = id_group_new_game;
  c.sector = dpdn_sector ? dpdn_sector->value() : 0;
  c.skill = current_skill_id;
  c.night = id_now_playtime == 1;
  const SectorStart start = prepare_new_campaign(e, c);
  if (!start.ok()) {
    platform::log::warn("new campaign: " + start.error);
    return;
  }
  open_loading_screen(e, start.scene);
}

void mm_playpanel_scripts::Karvell_Continue() {
  engine().prefs().SetInt(pref::IdGame, pref::kGameCampaign);
  // Opens the scene for local_to_play, which comes from the save or from the last marker pressed
  // on the map.
  open_loading_screen(engine(), sector_scene_index(local_to_play));
}

void mm_playpanel_scripts::Press_Map_Info() {
  if (panel_globalmap) panel_globalmap->SetActive(!panel_globalmap->activeSelf());
}

void mm_playpanel_scripts::Press_to_globmap_sector(int idSector) {
  if (!shell || idSector < 0 || idSector >= kSectorCount) return;
  mm_main_scripts& s = *shell;
  if (ic_globmap_sector && idSector < static_cast<int>(s.AllSectorarray.size())) {
    ic_globmap_sector->sprite = s.AllSectorarray[static_cast<size_t>(idSector)].IconLocal;
    ic_globmap_sector->gameObject().SetActive(true);
  }
  local_select_on_global_map = idSector;
  int influence = 0;
  if (idSector < static_cast<int>(ArrayLocalsGlobalMap.size()) && ArrayLocalsGlobalMap[static_cast<size_t>(idSector)])
    influence = ArrayLocalsGlobalMap[static_cast<size_t>(idSector)]->influence;
  if (t_globmap_info)
    t_globmap_info->text = s.upper("<color=#FFCB70>" + sector_name(idSector) + "</color>\n<size=7>" + s.menu_text(130) + " " +
                                   std::to_string(influence) + " / 3000 </size>");
  menu_look::set_enabled(btn_goto.get(), true);
  // Pressing a marker already moves the campaign's target: after the map is closed btn_play opens
  // this sector too, not only btn_goto. refresh_all_info then shows its figures; the save record
  // itself is not written here.
  local_to_play = idSector;
  refresh_all_info();
}

void mm_playpanel_scripts::Press_Goes_to_select_sector() {
  local_to_play = local_select_on_global_map;
  Karvell_Continue();
}

// ---- skirmish side -----------------------------------------------------------------------------

void mm_playpanel_scripts::fast_game_load_info() {
  if (!shell) return;
  mm_main_scripts& s = *shell;
  Prefs& prefs = engine().prefs();
  if (t_fast_info) t_fast_info->text = s.menu_upper(129);
  if (t_fast_stats)
    t_fast_stats->text = s.upper("<size=10>" + s.menu_text(15) + "</size>\n" + s.menu_text(16) + " " +
                                 std::to_string(prefs.GetInt(pref::fgag)) + "\n" + s.menu_text(17) + " " +
                                 std::to_string(prefs.GetInt(pref::fgbs)));
}

void mm_playpanel_scripts::press_map_to_fast_gamee(bool Open, int idlocal, int price, mm_fast_sector_scr* selected_map) {
  if (!shell) return;
  mm_main_scripts& s = *shell;
  current_select_map_in_gm = selected_map;
  id_fastlocal_play = idlocal;
  // The tile that is the same object as selected_map gets the selected frame and the rest the
  // plain one, so one tile at most is marked.
  for (const auto& t : tiles)
    if (t)
      if (auto* img = t->gameObject().GetComponent<Image>()) img->sprite = t.get() == selected_map ? "ui/slot_selected" : "ui/slot";
  // An open tile enables the shell's main button and hides the unlock button; a closed one does
  // the reverse, and its price goes on the unlock button.
  if (Open) {
    if (s.t_name_btn) s.t_name_btn->text = s.upper(sector_name(idlocal) + " " + s.menu_text(3));
    menu_look::set_enabled(s.btn_main.get(), true);
    if (btn_unlock) btn_unlock->gameObject().SetActive(false);
  } else {
    if (s.t_name_btn) s.t_name_btn->text = s.menu_upper(20);
    menu_look::set_enabled(s.btn_main.get(), false);
    if (btn_unlock) btn_unlock->gameObject().SetActive(true);
    if (t_unlock) t_unlock->text = s.menu_text(19) + " " + platform::money(price) + "  CRDT";
  }
}

void mm_playpanel_scripts::Press_OpenLocal() {
  mm_fast_sector_scr* tile = current_select_map_in_gm.get();
  if (!tile || !shell) return;
  // Charging comes first, so a refused payment leaves the tile locked. After that Openloc must run
  // before PressTis, because PressTis hands the panel the current Open flag, and only a true one
  // enables the start button.
  if (!shell->reload_main_money(-tile->Price)) {
    shell->call_mm_message(shell->menu_upper(21));
    return;
  }
  tile->Openloc();
  tile->PressTis();
  if (btn_unlock) btn_unlock->gameObject().SetActive(false);
  fast_game_load_info();
}

void mm_playpanel_scripts::Press_Start_FastGame() {
  const SectorStart start = prepare_skirmish(engine(), id_fastlocal_play);
  if (!start.ok()) {
    platform::log::warn("skirmish: " + start.error);
    return;
  }
  open_loading_screen(engine(), start.scene);
}

// ---- the panel's widgets -----------------------------------------------------------------------

namespace {

using menu_look::button;
using menu_look::frame;
using menu_look::label;

// A view of the campaign side's right-hand area.
GameObject* view(GameObject* area, const std::string& name) {
  GameObject* v = ui::create(area, name);
  // Leaves 26 units free at the top for the heading t_group, which sits on the area itself and is
  // shared by the views.
  ui::rect(v)->stretch(0, 0, 0, 26);
  v->SetActive(false);
  return v;
}

void build_campaign_side(GameObject* side, mm_playpanel_scripts& p) {
  Ref<mm_playpanel_scripts> self = &p;
  Engine& engine = side->engine();
  p.t_panel_title = label(side, "t_panel_title", "", 13, kAmber, {0, 1}, {12, -4}, {560, 22});
  p.t_panel_title->bold = true;

  p.btn_continue = button(side, "btn_continue", {0, 1}, {12, -34}, {150, 30}, p.t_continue, [self] {
    if (self) self->kv_press_continue();
  });
  p.btn_new_game = button(side, "btn_new_game", {0, 1}, {12, -70}, {150, 30}, p.t_new_game, [self] {
    if (self) self->kv_press_new_game();
  });
  p.btn_load = button(side, "btn_load", {0, 1}, {12, -106}, {150, 30}, p.t_load, [self] {
    if (self) self->kv_press_showloadsfiles();
  });
  Image* emblem_well = frame(side, "ic_karvell_well", "ui/panel_plain", {0, 0}, {12, 12}, {150, 150}, menu_look::kWell);
  Image* emblem = ui::make_image(&emblem_well->gameObject(), "ic_karvell", "hud/campaign", kAmber.with_alpha(0.35f));
  emblem->preserveAspect = true;
  ui::rect(&emblem->gameObject())->stretch(30, 30, 30, 30);
  Image* sector_pic = ui::make_image(&emblem_well->gameObject(), "ic_sector", "");
  sector_pic->preserveAspect = true;
  ui::rect(&sector_pic->gameObject())->stretch(4, 4, 4, 4);
  // Lies over the emblem in the same well and stays hidden until refresh_all_info gives it a
  // sprite; the faint emblem shows when there is no save.
  sector_pic->gameObject().SetActive(false);
  p.ic_save_sector = sector_pic;

  GameObject* area = ui::create(side, "area");
  ui::rect(area)->stretch(176, 12, 12, 30);
  frame(area, "well", "ui/panel_plain", {0.5f, 0.5f}, {}, {}, menu_look::kWell)->raycastTarget = false;
  ui::rect(area->FindChild("well"))->stretch();
  p.t_group = label(area, "t_group", "", 11, kSilver, {0, 1}, {10, -4}, {300, 20});

  // No saves.
  GameObject* nosaves = view(area, "panel_nosaves");
  p.panel_nosaves = nosaves;
  p.t_nosaves = label(nosaves, "t_nosaves", "", 14, kSilver, {0.5f, 0.5f}, {0, 10}, {360, 60}, HAlign::Center);

  // The current save.
  GameObject* info = view(area, "panel_info");
  p.panel_info = info;
  p.t_groupname = label(info, "t_groupname", "", 12, kAmber, {0, 1}, {12, -6}, {180, 20});
  p.t_groupname->bold = true;
  p.t_info = label(info, "t_info", "", 11, kText, {0, 1}, {12, -30}, {200, 80}, HAlign::Left, VAlign::Top);
  p.t_info->lineSpacing = 1.25f;
  Image* clock_icon = ui::make_image(info, "ic_clock", "hud/clock", kSilver);
  ui::rect(&clock_icon->gameObject())->anchor_at({0, 1}, {12, -118}, {18, 18});
  p.t_clock = label(info, "t_clock", "", 14, kAmber, {0, 1}, {36, -116}, {100, 22});
  p.t_clock->bold = true;
  p.t_sector = label(info, "t_sector", "", 11, kAmber, {1, 1}, {-12, -6}, {190, 20});
  p.t_sector_stats = label(info, "t_sector_stats", "", 10, kText, {1, 1}, {-12, -30}, {190, 80}, HAlign::Left, VAlign::Top);
  p.t_sector_stats->lineSpacing = 1.25f;
  p.t_global = label(info, "t_global", "", 9, kSilver, {0, 0}, {12, 74}, {250, 14});
  p.t_global_value = label(info, "t_global_value", "", 9, kAmber, {1, 0}, {-12, 74}, {150, 14}, HAlign::Right);
  Slider* slider = ui::make_slider(info, "sl_global", 0, kWinInfluence, 0);
  // The bar only displays progress, on a scale that ends at kWinInfluence, so the player must not
  // be able to drag it.
  slider->interactable = false;
  ui::rect(&slider->gameObject())->anchor_at({0, 0}, {12, 56}, {380, 14});
  p.sl_global = slider;
  button(info, "btn_map", {0, 0}, {12, 12}, {150, 30}, p.t_map, [self] {
    if (self) self->Press_Map_Info();
  }, false);
  button(info, "btn_play", {1, 0}, {-12, 12}, {170, 30}, p.t_play, [self] {
    if (self) self->Karvell_Continue();
  });

  // A new campaign: the groups side by side, the chosen one followed by its settings.
  GameObject* groups = view(area, "panel_groups");
  p.panel_groups = groups;
  p.t_group_desc = label(groups, "t_group_desc", "", 9, kSilver, {1, 1}, {-10, 22}, {200, 20}, HAlign::Right);
  ScrollRect* scroll = ui::make_scroll_view(groups, "list", false);
  if (auto* bg = scroll->gameObject().GetComponent<Image>()) bg->color = Color{0, 0, 0, 0};
  ui::rect(&scroll->gameObject())->stretch(6, 6, 6, 0);
  scroll->horizontal = true;
  scroll->vertical = false;
  GameObject* content = scroll->content.get();
  auto* crt = ui::rect(content);
  // Anchored to the left edge over the full height with a top-left pivot, so width added by the
  // row grows to the right and an anchoredPosition.x of 0 shows the first card. The scrolling in
  // kv_press_tonewgroupinfo relies on that.
  crt->anchorMin = {0, 0};
  crt->anchorMax = {0, 1};
  crt->pivot = {0, 1};
  crt->sizeDelta = {0, 0};
  auto* row = content->AddComponent<LayoutGroup>();
  row->axis = LayoutGroup::Axis::Horizontal;
  row->spacing = 6;
  row->fit_content = true;
  p.groups_scroll = scroll;
  mm_main_scripts& shell = *p.shell;
  shell.NamesGroupsinNewGame.clear();
  // Builds at least 11 cards even when the shell's group list is shorter. group_buttons and
  // NamesGroupsinNewGame both get one entry per card in id order, so either can be indexed by
  // group id. A press for an id beyond the group list is ignored by kv_press_tonewgroupinfo.
  const size_t group_count = std::max<size_t>(shell.AllGroupsarray.size(), 11);
  for (size_t i = 0; i < group_count; ++i) {
    const int id = static_cast<int>(i);
    Button* card = ui::make_button(content, "btn_group_" + std::to_string(i), "", "ui/button");
    menu_look::keep_known_states(card);
    if (auto* img = card->gameObject().GetComponent<Image>()) img->type = Image::Type::Sliced;
    ui::rect(&card->gameObject())->sizeDelta = {94, 100};
    card->onClick.AddListener([self, id, &engine] {
      menu_look::play_click(engine);
      if (self) self->kv_press_tonewgroupinfo(id);
    });
    Image* pic = ui::make_image(&card->gameObject(), "ic_emblem", emblem_of_group(engine, id));
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    ui::rect(&pic->gameObject())->anchor_at({0.5f, 1}, {0, -16}, {70, 70});
    Text* name = label(&card->gameObject(), "t_name", "", 10, kText, {0.5f, 1}, {0, -92}, {88, 40}, HAlign::Center,
                       VAlign::Top);
    name->bold = true;
    shell.NamesGroupsinNewGame.push_back(name);
    p.group_buttons.push_back(card);
  }
  // A child of the same row as the cards, which lets it be slid in between them by its sibling
  // index and take up width there.
  GameObject* diff = ui::create(content, "panel_difficulty");
  ui::rect(diff)->sizeDelta = {215, 100};
  Image* diff_bg = ui::make_image(diff, "bg", "ui/panel_plain", Color{0.1f, 0.11f, 0.09f, 0.95f});
  diff_bg->type = Image::Type::Sliced;
  ui::rect(&diff_bg->gameObject())->stretch();
  p.panel_difficulty = diff;
  p.t_skill_title = label(diff, "t_skill_title", "", 9, kSilver, {0, 1}, {8, -4}, {200, 14});
  p.btn_easy = button(diff, "btn_easy", {0, 1}, {8, -20}, {64, 22}, p.t_easy, [self] {
    if (self) self->press_skill_easy();
  }, false);
  p.btn_medium = button(diff, "btn_medium", {0, 1}, {75, -20}, {64, 22}, p.t_medium, [self] {
    if (self) self->press_skill_medium();
  }, false);
  p.btn_hard = button(diff, "btn_hard", {0, 1}, {142, -20}, {64, 22}, p.t_hard, [self] {
    if (self) self->press_skill_hard();
  }, false);
  for (const auto& t : {p.t_easy, p.t_medium, p.t_hard}) t->fontSize = 9;
  p.t_skill_desc = label(diff, "t_skill_desc", "", 8, kText, {0, 1}, {8, -46}, {200, 48}, HAlign::Left, VAlign::Top);
  Button* daynight = ui::make_button(diff, "btn_daynight", "", "ui/newgame_day");
  // Day and night are two pictures of their own: the button swaps none in.
  daynight->highlightedSprite = daynight->pressedSprite = daynight->disabledSprite = "";
  ui::rect(&daynight->gameObject())->anchor_at({0, 1}, {8, -96}, {200, 56});
  p.ic_daynight = daynight->gameObject().GetComponent<Image>();
  p.ic_daynight->color = kDayTint;
  daynight->onClick.AddListener([self, &engine] {
    menu_look::play_click(engine);
    if (self) self->press_change_day_night();
  });
  p.btn_daynight = daynight;
  p.t_daynight = label(&daynight->gameObject(), "t_daynight", "", 11, kText, {0, 0}, {6, 2}, {150, 18});
  p.t_daynight->bold = true;
  p.t_start_sector = label(diff, "t_start_sector", "", 9, kSilver, {0, 1}, {8, -154}, {200, 14});
  Dropdown* dd = ui::make_dropdown(diff, "dpdn_sector", {});
  ui::rect(&dd->gameObject())->anchor_at({0, 1}, {8, -170}, {200, 24});
  dd->itemFontSize = 10;
  p.dpdn_sector = dd;
  p.btn_start = button(diff, "btn_start", {0, 0}, {8, 8}, {200, 30}, p.t_start, [self] {
    if (self) self->Karvell_CreateNewGame();
  });
  diff->SetActive(false);

  // The save list and a preview of the chosen save.
  GameObject* saves = view(area, "panel_saves");
  p.panel_saves = saves;
  p.t_saves_title = label(saves, "t_saves_title", "", 10, kSilver, {0, 1}, {8, -2}, {180, 16});
  ScrollRect* list = ui::make_scroll_view(saves, "list", true);
  if (auto* bg = list->gameObject().GetComponent<Image>()) bg->color = Color{0, 0, 0, 0.25f};
  auto* lrt = ui::rect(&list->gameObject());
  lrt->anchorMin = {0, 0};
  lrt->anchorMax = {0, 1};
  lrt->pivot = {0, 1};
  lrt->sizeDelta = {182, -26};
  lrt->anchoredPosition = {6, -20};
  if (auto* lg = list->content->GetComponent<LayoutGroup>()) {
    lg->spacing = 3;
    lg->padLeft = lg->padRight = lg->padTop = 4;
  }
  p.saves_content = list->content.get();
  p.t_select_title = label(saves, "t_select_title", "", 12, kSilver, {1, 0.5f}, {-12, 0}, {190, 60}, HAlign::Center);
  GameObject* preview = ui::create(saves, "panel_preview");
  auto* prt = ui::rect(preview);
  prt->stretch(198, 6, 6, 20);
  p.panel_preview = preview;
  p.t_prev_name = label(preview, "t_prev_name", "", 12, kAmber, {0, 1}, {6, -2}, {196, 40}, HAlign::Left, VAlign::Top);
  p.t_prev_time = label(preview, "t_prev_time", "", 9, kSilver, {0, 1}, {6, -46}, {196, 16});
  p.t_prev_stats = label(preview, "t_prev_stats", "", 10, kText, {0, 1}, {6, -68}, {196, 60}, HAlign::Left, VAlign::Top);
  p.t_prev_stats->lineSpacing = 1.25f;
  button(preview, "btn_prev_load", {0, 0}, {6, 6}, {90, 28}, p.t_prev_load, [self] {
    if (self) self->kv_press_load_selected_savefile();
  });
  p.btn_prev_delete = button(preview, "btn_prev_delete", {1, 0}, {-6, 6}, {90, 28}, p.t_prev_delete, [self] {
    if (self) self->press_delete_selected_savefile();
  }, false);
  preview->SetActive(false);

  // The global map over the whole campaign side.
  Image* map_shade = ui::make_image(side, "panel_globalmap", "ui/panel_plain", Color{0.07f, 0.075f, 0.065f, 0.98f});
  map_shade->type = Image::Type::Sliced;
  GameObject* gm = &map_shade->gameObject();
  ui::rect(gm)->stretch(6, 6, 6, 6);
  p.panel_globalmap = gm;
  const MapLayout layout = read_map_layout(engine);
  const float map_h = 330;
  // Keeps the picture's proportions: with the default 624 by 1242 the map is 330 high and about
  // 165.8 wide.
  const float map_w = map_h * layout.width / layout.height;
  Image* map = ui::make_image(gm, "ic_map", "ui/global_map");
  ui::rect(&map->gameObject())->anchor_at({0, 0.5f}, {10, 0}, {map_w, map_h});
  // Sized for all sectors up front and addressed by id, so a sector missing from the layout leaves
  // a null entry, which the readers check for.
  p.ArrayLocalsGlobalMap.assign(kSectorCount, nullptr);
  for (const auto& [id, px] : layout.markers) {
    if (id < 0 || id >= kSectorCount) continue;
    Button* m = ui::make_button(&map->gameObject(), "marker_" + std::to_string(id), "", "markers/local");
    menu_look::keep_known_states(m);
    // Scales pixel coordinates to the drawn map and flips y, because the layout counts down from
    // the top and the rect is anchored at the bottom left. Pixel (106, 1136) on the default map
    // gives about (28.2, 28.2); taking off 14, half the marker's size, centres it there.
    Vec2 at{px.x / layout.width * map_w, map_h - px.y / layout.height * map_h};
    ui::rect(&m->gameObject())->anchor_at({0, 0}, {at.x - 14, at.y - 14}, {28, 28});
    if (auto* img = m->gameObject().GetComponent<Image>()) img->color = kAmber;
    auto* pulse = m->gameObject().AddComponent<Animator>();
    pulse->add_clip("pulse", 1.4f, true).scale("", {{0, 1.0f}, {0.7f, 1.25f}, {1.4f, 1.0f}});
    auto* marker = m->gameObject().AddComponent<mm_localKv_scripts>();
    marker->IdSector = id;
    marker->panel = self;
    Ref<mm_localKv_scripts> mref = marker;
    m->onClick.AddListener([mref, &engine] {
      menu_look::play_click(engine);
      if (mref) mref->press();
    });
    // Markers start hidden; refresh_current_save_info shows those whose sector record is in use.
    m->gameObject().SetActive(false);
    p.ArrayLocalsGlobalMap[static_cast<size_t>(id)] = marker;
  }
  Image* pic_frame = frame(gm, "ic_sector_frame", "ui/slot", {0, 1}, {map_w + 26, -12}, {150, 150});
  Image* pic = ui::make_image(&pic_frame->gameObject(), "ic_sector", "");
  pic->preserveAspect = true;
  ui::rect(&pic->gameObject())->stretch(3, 3, 3, 3);
  pic->gameObject().SetActive(false);
  p.ic_globmap_sector = pic;
  Image* pin = ui::make_image(&pic_frame->gameObject(), "ic_pin", "hud/map", kAmber.with_alpha(0.35f));
  pin->preserveAspect = true;
  ui::rect(&pin->gameObject())->stretch(40, 40, 40, 40);
  p.t_globmap_info = label(gm, "t_globmap_info", "", 12, kText, {0, 1}, {map_w + 26, -170}, {260, 50}, HAlign::Left, VAlign::Top);
  p.btn_goto = button(gm, "btn_goto", {1, 0}, {-10, 10}, {170, 30}, p.t_goto, [self] {
    if (self) self->Press_Goes_to_select_sector();
  });
  // Stays disabled until a marker is pressed, because local_select_on_global_map holds no choice
  // of the player's before that.
  menu_look::set_enabled(p.btn_goto.get(), false);
  button(gm, "btn_close", {1, 1}, {-10, -10}, {110, 26}, p.t_globmap_close, [self] {
    if (self) self->Press_Map_Info();
  }, false);
  gm->SetActive(false);
}

void build_skirmish_side(GameObject* side, mm_playpanel_scripts& p, mm_main_scripts& shell) {
  Ref<mm_playpanel_scripts> self = &p;
  Engine& engine = side->engine();
  p.t_fast_title = label(side, "t_fast_title", "", 13, kAmber, {0, 1}, {12, -4}, {300, 22});
  p.t_fast_title->bold = true;
  p.t_fast_info = label(side, "t_fast_info", "", 10, kText, {0, 1}, {12, -32}, {170, 110}, HAlign::Left, VAlign::Top);
  p.t_fast_info->lineSpacing = 1.2f;
  Image* stats_well = frame(side, "stats_well", "ui/panel_plain", {0, 1}, {12, -150}, {170, 74}, menu_look::kWell);
  p.t_fast_stats = label(&stats_well->gameObject(), "t_fast_stats", "", 10, kText, {0, 1}, {8, -6}, {156, 62},
                         HAlign::Left, VAlign::Top);
  p.t_fast_stats->lineSpacing = 1.2f;
  p.btn_unlock = button(side, "btn_unlock", {0, 0}, {12, 52}, {170, 30}, p.t_unlock, [self] {
    if (self) self->Press_OpenLocal();
  });
  p.t_unlock->color = kAmber;
  p.btn_unlock->gameObject().SetActive(false);
  Ref<mm_main_scripts> sref = &shell;
  shell.btn_main = button(side, "btn_main", {0, 0}, {12, 12}, {170, 34}, shell.t_name_btn, [sref] {
    if (sref && sref->on_main_button) sref->on_main_button();
  });
  // The button only calls the shell's hook, which is tested at press time, so its action can be
  // replaced without touching the widget. Here the hook starts the skirmish.
  shell.on_main_button = [self] {
    if (self) self->Press_Start_FastGame();
  };

  ScrollRect* grid = ui::make_scroll_view(side, "tiles", false);
  if (auto* bg = grid->gameObject().GetComponent<Image>()) bg->color = Color{0, 0, 0, 0.25f};
  ui::rect(&grid->gameObject())->stretch(194, 12, 12, 30);
  GameObject* content = grid->content.get();
  ContentStore& store = engine.service<ContentStore>();
  // Without content there are no tiles to lay out, but the captions, the buttons and the hook
  // above are already in place, so the side appears with an empty grid.
  if (!store.ready()) return;
  const auto& defs = store.content().skirmish.tiles;
  constexpr Vec2 kTile{118, 96};
  constexpr float kGap = 6;
  // Columns fill the width the panel has on the narrowest window; wider windows keep them.
  constexpr int kColumns = 3;
  // Rounds up so that a last, partly filled row gets its space: 10 tiles give (10 + 2) / 3 = 4
  // rows, and a content height of 4 * 102 + 6 = 414.
  const int rows = (static_cast<int>(defs.size()) + kColumns - 1) / kColumns;
  ui::rect(content)->sizeDelta = {0, rows * (kTile.y + kGap) + kGap};
  for (size_t i = 0; i < defs.size(); ++i) {
    const SkirmishTileDef& d = defs[i];
    Button* b = ui::make_button(content, "tile_" + std::to_string(d.idlocal), "", "ui/slot");
    menu_look::keep_known_states(b);
    if (auto* img = b->gameObject().GetComponent<Image>()) img->type = Image::Type::Sliced;
    const int col = static_cast<int>(i) % kColumns, row_i = static_cast<int>(i) / kColumns;
    // Tile 4 falls in column 1, row 1, and so sits at (130, -108): 6 + 124 across and 6 + 102
    // down. y is negative because the anchor is the top edge.
    ui::rect(&b->gameObject())->anchor_at({0, 1}, {kGap + col * (kTile.x + kGap), -(kGap + row_i * (kTile.y + kGap))}, kTile);
    auto* tile = b->gameObject().AddComponent<mm_fast_sector_scr>();
    tile->idlocal = d.idlocal;
    tile->Price = d.Price;
    tile->Open = d.Open;
    tile->panel = self;
    std::string key;
    for (const SectorDef& s : store.content().sectors)
      if (s.IdSector == d.idlocal) key = s.key;
    Image* pic = ui::make_image(&b->gameObject(), "ic_sector", "sectors/" + key);
    pic->raycastTarget = false;
    ui::rect(&pic->gameObject())->stretch(4, 22, 4, 4);
    tile->t_namelocal = label(&b->gameObject(), "t_namelocal", "", 8, kText, {0.5f, 0}, {0, 3}, {112, 18}, HAlign::Center);
    Image* lock = ui::make_image(&b->gameObject(), "BlockObject", "", Color{0, 0, 0, 0.62f});
    lock->raycastTarget = false;
    ui::rect(&lock->gameObject())->stretch(4, 22, 4, 4);
    Image* lock_icon = ui::make_image(&lock->gameObject(), "ic_lock", "ui/lock");
    lock_icon->preserveAspect = true;
    lock_icon->raycastTarget = false;
    ui::rect(&lock_icon->gameObject())->anchor_at({0.5f, 0.5f}, {0, 6}, {34, 34});
    Text* price = label(&lock->gameObject(), "t_price", platform::money(d.Price) + " CRDT", 9, kAmber, {0.5f, 0}, {0, 3},
                        {110, 14}, HAlign::Center);
    price->bold = true;
    // This is the definition's state only; the tile's Start later opens it if the unlock
    // preference is set, and hides the lock to match.
    lock->gameObject().SetActive(!d.Open);
    tile->BlockObject = &lock->gameObject();
    Ref<mm_fast_sector_scr> tref = tile;
    b->onClick.AddListener([tref, &engine] {
      menu_look::play_click(engine);
      if (tref) tref->PressTis();
    });
    p.tiles.push_back(tile);
  }
}

}  // namespace

mm_playpanel_scripts* build_play_panel(GameObject* content, mm_main_scripts& shell) {
  Image* bg = frame(content, "PanelPlay", "ui/panel", {0.5f, 0.5f}, {}, {});
  GameObject* root = &bg->gameObject();
  ui::rect(root)->stretch();
  auto* p = root->AddComponent<mm_playpanel_scripts>();
  // Set before the sides are built, because build_campaign_side dereferences it to read the groups
  // and register the name labels.
  p->shell = &shell;
  Ref<mm_main_scripts> sref = &shell;
  button(root, "btn_tab_company", {0, 1}, {10, -8}, {130, 26}, p->t_tab_company, [sref] {
    if (sref) sref->press_company();
  });
  button(root, "btn_tab_fastgame", {0, 1}, {146, -8}, {130, 26}, p->t_tab_fastgame, [sref] {
    if (sref) sref->press_fastgame();
  });
  GameObject* company = ui::create(root, "gamepanel_company");
  ui::rect(company)->stretch(0, 0, 0, 38);
  GameObject* fast = ui::create(root, "gamepanel_fastgame");
  ui::rect(fast)->stretch(0, 0, 0, 38);
  shell.PanelPlay = root;
  shell.gamepanel_company = company;
  shell.gamepanel_fastgame = fast;
  build_campaign_side(company, *p);
  build_skirmish_side(fast, *p, shell);
  // The campaign side stays active as the starting tab. Most captions remain empty until setup
  // runs.
  fast->SetActive(false);
  return p;
}

}  // namespace karvell
