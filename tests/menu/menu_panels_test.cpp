/*
 * Exercises the panels behind the main menu: credits, skirmish tiles, campaign saves, the custom
 * group editor, the mercenary shop and the settings. A test usually opens a panel, presses its
 * buttons by path and then compares what the screen says with what was stored in the preferences,
 * which is the state the panels share. Some tests write a preference or a component's field
 * directly to set up a boundary, such as credits equal to a price. Fixtures for the tiles and the
 * editor open their panel first, so their tests start on it.
 */
#include "menu/group_editor.h"
#include "menu/mercenaries.h"
#include "menu/play_panel.h"
#include "menu/settings_panel.h"
#include "menu_fixture.h"
#include "persistence/savefile_controller.h"
#include "platform/app.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "sim/main_script.h"
#include "world/content_store.h"
#include "world/groups.h"
#include "world/loader.h"

namespace karvell::testing {
namespace {

// ---- credits and the skirmish tiles ------------------------------------------------------------

TEST_F(MenuTest, CreditsNeverDropBelowZero) {
  open_menu();
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 2500) << "written at the menu's first start";
  // 2500 - 2501 would be -1, so the whole change is refused and not cut down to what is there. The
  // next call takes exactly 2500 and is allowed, because zero is a valid balance.
  EXPECT_FALSE(shell().reload_main_money(-2501));
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 2500) << "a refused change changes nothing";
  EXPECT_TRUE(shell().reload_main_money(-2500));
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 0);
  EXPECT_EQ(text(path(kShell, "money_plate/t_money")), "0 CRDT");
  EXPECT_FALSE(shell().reload_main_money(-1));
  // From zero, a gain of 12500 gives the same total, shown with a dot between the thousands.
  EXPECT_TRUE(shell().reload_main_money(12500));
  EXPECT_EQ(text(path(kShell, "money_plate/t_money")), "12.500 CRDT");
}

// Starts with the menu entered and the skirmish panel open, with the first start's 2500 credits
// unless a test overwrites them.
struct Tiles : MenuTest {
  void SetUp() override {
    open_menu();
    ASSERT_TRUE(press(path(kSidebar, "btn_fastgame")));
  }
  std::string tile(int id) { return path(kSkirmish, "tiles/Content/tile_" + std::to_string(id)); }
};

TEST_F(Tiles, UnlockingWithExactlyTheCreditsLeftOpensTheTileAndLeavesZero) {
  // Sector 4's tile costs 500 in the content.
  prefs().SetInt(pref::pfmn, 500);
  // The balance was changed behind the open menu, so the purchase has to work from the stored
  // value: 500 - 500 = 0.
  ASSERT_TRUE(press(tile(4)));
  EXPECT_FALSE(h.is_interactable(path(kSkirmish, "btn_main"))) << "a locked tile cannot be played";
  EXPECT_EQ(text(path(kSkirmish, "btn_unlock")), "Unlock: 500  CRDT");
  ASSERT_TRUE(press(path(kSkirmish, "btn_unlock")));
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 0);
  // The unlock is a preference of its own for the tile, which is what lets it outlast this menu.
  EXPECT_EQ(prefs().GetInt(pref::fglo(4)), 1);
  EXPECT_FALSE(h.is_shown(tile(4) + "/BlockObject"));
  EXPECT_FALSE(h.is_shown(path(kSkirmish, "btn_unlock")));
  EXPECT_TRUE(h.is_interactable(path(kSkirmish, "btn_main")));
  EXPECT_EQ(text(path(kSkirmish, "btn_main")), "BRICKWORKS > DEPLOY");

  // The unlock survives the run: a new menu reads it.
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  reach_menu();
  EXPECT_FALSE(h.is_shown(tile(4) + "/BlockObject"));
}

TEST_F(Tiles, TooFewCreditsLeaveTheTileLockedWithAMessage) {
  // One credit short of the price of 500, the nearest balance that must be refused.
  prefs().SetInt(pref::pfmn, 499);
  ASSERT_TRUE(press(tile(4)));
  ASSERT_TRUE(press(path(kSkirmish, "btn_unlock")));
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 499);
  // A refusal must leave no key at all, not merely a zero.
  EXPECT_FALSE(prefs().HasKey(pref::fglo(4)));
  EXPECT_EQ(text("MainMenu/mm_message/Box/t_message"), "NOT ENOUGH CREDITS.");
  EXPECT_TRUE(h.is_shown(tile(4) + "/BlockObject"));
}

TEST_F(Tiles, AnOpenTileStartsItsSectorAsASkirmish) {
  // The record is stored first and the menu loaded again, so the panel is built with these two
  // numbers: 3 games played and a best payout of 2750.
  prefs().SetInt(pref::fgag, 3);
  prefs().SetInt(pref::fgbs, 2750);
  ASSERT_TRUE(h.load_scene(kLanguageSceneIndex));
  reach_menu();
  ASSERT_TRUE(run("open menu skirmish"));
  EXPECT_EQ(text(path(kSkirmish, "stats_well/t_fast_stats")), "<SIZE=10>SKIRMISH RECORD</SIZE>\nPLAYED: 3\nBEST PAYOUT: 2750");
  ASSERT_TRUE(press(tile(2)));
  ASSERT_TRUE(press(path(kSkirmish, "btn_main")));
  h.step_seconds(2);
  EXPECT_EQ(prefs().GetInt(pref::IdGame), pref::kGameSkirmish);
  ASSERT_TRUE(Loader::lngc);
  // The tile's number is the sector's number. The loader carries the skirmish mode as well,
  // matching the preference the menu wrote.
  EXPECT_EQ(Loader::lngc->IdSector, 2);
  EXPECT_EQ(Loader::lngc->IdGame, pref::kGameSkirmish);
}

// ---- the campaign side -------------------------------------------------------------------------

TEST(PlayPanel, TheClockShowsTwoDigitsEach) {
  // Both parts are padded on their own: 5 becomes 05 and 7 becomes 07, while numbers that already
  // have two digits stay as they are.
  EXPECT_EQ(mm_playpanel_scripts::clock_text(5, 7), "05:07");
  EXPECT_EQ(mm_playpanel_scripts::clock_text(10, 0), "10:00");
  EXPECT_EQ(mm_playpanel_scripts::clock_text(23, 59), "23:59");
}

TEST_F(MenuTest, WithoutSavesOnlyANewCampaignAndTheListAreOffered) {
  open_menu();
  EXPECT_TRUE(h.is_interactable(path(kCampaign, "btn_new_game")));
  // The list can be opened even when empty; only continuing needs a save to exist.
  EXPECT_TRUE(h.is_interactable(path(kCampaign, "btn_load")));
  EXPECT_FALSE(h.is_interactable(path(kCampaign, "btn_continue")));
  EXPECT_TRUE(h.is_shown(path(kCampaign, "area/panel_nosaves")));
  EXPECT_EQ(text(path(kCampaign, "area/panel_nosaves/t_nosaves")), "NO SAVES YET");
}

TEST_F(MenuTest, DeletingTheNewestSaveMakesTheNextNewestCurrentAndTheLastLeavesNone) {
  // The reference is used again after open_menu has changed scenes, so this test depends on the
  // controller outliving the scene it was made in.
  auto& store = ensure_savefile_controller(h.scene());
  // savedata is the working record that savegame writes out. Setting other values between the two
  // calls gives each save its own group, 3 in older and 4 in newer, which later tells which of
  // them is current.
  store.savedata = saveclass{};
  store.savedata.up_capturing = 20;
  store.savedata.play_group_id = 3;
  store.savedata.lastsectorplay = 5;
  store.savedata.ArraySector[5].IdSector = 5;
  store.savedata.ArraySector[5].Sector_Influence = 1200;
  ASSERT_TRUE(store.savegame("older"));
  store.savedata.play_group_id = 4;
  store.savedata.lastsectorplay = 7;
  // Hour 5 and minute 7 are what the info panel should show as 05:07 once this save is current.
  store.savedata.hh = 5;
  store.savedata.mm = 7;
  ASSERT_TRUE(store.savegame("newer"));
  // The older one was written first, so it has the older time.
  open_menu();
  EXPECT_EQ(text(path(kCampaign, "area/panel_info/t_clock")), "05:07");
  EXPECT_NE(text(path(kCampaign, "t_panel_title")).find("ORDER OF THE HOUR"), std::string::npos);
  EXPECT_FALSE(h.is_shown(path(kCampaign, "panel_globalmap/ic_map/marker_5"))) << "sector 5 was never visited in it";

  ASSERT_TRUE(press(path(kCampaign, "btn_load")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/list/Content/entry_0")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/panel_preview/btn_prev_delete")));
  // Deleting the current save loads another into the working record, so the group goes from 4 to
  // 3. The list is rebuilt too, and its entry_0 is now the older save.
  EXPECT_EQ(store.savedata.play_group_id, 3) << "the next newest is the current record";
  EXPECT_EQ(text(path(kCampaign, "area/panel_saves/list/Content/entry_0")), "older");
  // Leaves the save list for the info panel, where the map button is.
  ASSERT_TRUE(press(path(kCampaign, "btn_continue")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_info/btn_map")));
  EXPECT_TRUE(h.is_shown(path(kCampaign, "panel_globalmap/ic_map/marker_5")));
  // Choosing the marker fills the info line with the sector's name and the influence of 1200
  // stored for it above.
  ASSERT_TRUE(press(path(kCampaign, "panel_globalmap/ic_map/marker_5")));
  EXPECT_EQ(text(path(kCampaign, "panel_globalmap/t_globmap_info")),
            "<COLOR=#FFCB70>SORTING YARD</COLOR>\n<SIZE=7>INFLUENCE: 1200 / 3000 </SIZE>");
  ASSERT_TRUE(press(path(kCampaign, "panel_globalmap/btn_close")));

  ASSERT_TRUE(press(path(kCampaign, "btn_load")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/list/Content/entry_0")));
  ASSERT_TRUE(press(path(kCampaign, "area/panel_saves/panel_preview/btn_prev_delete")));
  // With the last file gone there is no record to fall back on, so continuing is switched off.
  EXPECT_TRUE(store.GetAllSavefilesPaths().empty());
  EXPECT_FALSE(h.is_interactable(path(kCampaign, "btn_continue")));
}

// ---- the custom group --------------------------------------------------------------------------

struct Editor : MenuTest {
  // A plain pointer into the menu scene, found again by SetUp for every test. It must not be used
  // once the menu has been left or reloaded.
  mm_profile_my_groups_scripts* ed = nullptr;
  void SetUp() override {
    open_menu();
    ASSERT_TRUE(run("open menu group"));
    ed = h.find(kEditor)->GetComponent<mm_profile_my_groups_scripts>();
  }
  // Fills the two input fields directly, as the console's presses do not type text.
  void name(const std::string& group, const std::string& legend) {
    ed->inp_name_gp->set_text(group);
    ed->inp_legendname->set_text(legend);
  }
  std::string message() { return text("MainMenu/mm_message/Box/t_message"); }
  void close_message() {
    // May be called with no message open. When one is, the short wait lets it finish closing, so
    // the next message() reads a new box and not the old one.
    if (h.find("MainMenu/mm_message")) {
      ASSERT_TRUE(press("MainMenu/mm_message/Box/btn_close"));
      h.step_seconds(0.3);
    }
  }
};

TEST_F(Editor, SavingIsRefusedWithoutNamesOrWithoutAnEnemy) {
  ASSERT_TRUE(h.is_shown(path(kEditor, "panel_empty")));
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  // No enemy is marked either, yet the names are reported: they are checked first. A missing
  // commander's name alone gives the same message.
  EXPECT_EQ(message(), "ENTER THE GROUP NAME AND THE COMMANDER'S NAME.");
  close_message();
  name("Lamplighters", "");
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  EXPECT_EQ(message(), "ENTER THE GROUP NAME AND THE COMMANDER'S NAME.");
  close_message();
  // With both names given, the only thing still missing is a hostile group.
  name("Lamplighters", "Old Wick");
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  EXPECT_EQ(message(), "YOU NEED AT LEAST ONE ENEMY: MARK A GROUP AS HOSTILE.");
  // The refused attempts must not store a part of the group, since a stored name alone would make
  // it count as existing.
  EXPECT_FALSE(prefs().HasKey(pref::mgp_name)) << "nothing saved";
  EXPECT_FALSE(prefs().HasKey(pref::mgp_relat));
}

TEST_F(Editor, ASavedGroupIsStoredUnderItsKeysAndPlaysAsGroupTen) {
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  name("Lamplighters", "Old Wick");
  // One press turns a neutral group hostile and stores -500; a second press returns it to 0, as
  // group 7 shows below.
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_1")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_4")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_7")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_7"))) << "twice: neutral again";
  EXPECT_EQ(text(path(kEditor, "panel_group/btn_relat_1")), "BLACK HAND\n<COLOR=#FFCB70>HOSTILE</COLOR>");
  // An icon from the picker: the 7th warrior icon for the veteran rank.
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_warrior_2")));
  // Tiles are numbered from zero, so the 7th icon is icon_6, and 6 is the value stored for rank 2.
  ASSERT_TRUE(press(path(kEditor, "Panel_Select_Icons/Box/icons/Content/icon_6")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  EXPECT_EQ(message(), "SAVED");

  EXPECT_EQ(prefs().GetString(pref::mgp_name), "Lamplighters");
  EXPECT_EQ(prefs().GetString(pref::mgp_namelegend), "Old Wick");
  // Ten values for groups 0 to 9, each followed by an exclamation mark. Positions 1 and 4 hold
  // -500, and position 7 is back to 0 after its two presses.
  EXPECT_EQ(prefs().GetString(pref::mgp_relat), "0!-500!0!0!-500!0!0!0!0!0!");
  const auto ranks = pref::read_custom_ranks(prefs());
  // A rank whose icon was not picked is stored too, with the default icon.
  EXPECT_EQ(ranks[0].ic, kDefaultWarriorIcon);
  EXPECT_EQ(ranks[2].ic, 6);
  // Saving also updates the menu's own group table, so the new name is there without a reload.
  EXPECT_EQ(shell().AllGroupsarray[10].NameGroup, "Lamplighters");
  close_message();

  // Group 10 in the new-campaign list, and in play.
  ASSERT_TRUE(run("open menu campaign"));
  ASSERT_TRUE(press(path(kCampaign, "btn_new_game")));
  // The card shows the name in capitals, while the preference and the group in play keep it as
  // typed.
  EXPECT_EQ(text(path(kGroups, "Content/btn_group_10/t_name")), "LAMPLIGHTERS");
  // Calls the card's handler directly. It selects group 10 and sets the label of the start button,
  // which must be right before that button is pressed.
  shell().PanelPlay->GetComponent<mm_playpanel_scripts>()->kv_press_tonewgroupinfo(10);
  EXPECT_EQ(text(path(kGroups, "Content/panel_difficulty/btn_start")), "> DEPLOY");
  ASSERT_TRUE(press(path(kGroups, "Content/panel_difficulty/btn_start")));
  h.step_seconds(3);
  ASSERT_TRUE(Loader::lngc);
  EXPECT_EQ(Loader::lngc->IdGroup, kCustomGroup);
  // The group has to exist in the running game under the custom number, with the name read back
  // from what the editor stored.
  ASSERT_TRUE(Loader::msc && Loader::msc->group(kCustomGroup));
  EXPECT_EQ(Loader::msc->group(kCustomGroup)->Name_Groups, "Lamplighters");
}

TEST_F(Editor, ChoosingGroupTenWithoutACustomGroupOpensTheEditor) {
  ASSERT_TRUE(run("open menu campaign"));
  ASSERT_TRUE(press(path(kCampaign, "btn_new_game")));
  // The same call as with a saved group, but with no name stored it turns the start button into a
  // way to the editor.
  shell().PanelPlay->GetComponent<mm_playpanel_scripts>()->kv_press_tonewgroupinfo(10);
  EXPECT_EQ(text(path(kGroups, "Content/panel_difficulty/btn_start")), "CREATE GROUP");
  ASSERT_TRUE(press(path(kGroups, "Content/panel_difficulty/btn_start")));
  // Time enough for a wrongly started campaign to leave the menu scene, which the next check would
  // notice.
  h.step_seconds(0.5);
  EXPECT_EQ(h.engine().scene_name(), kMainMenuScene) << "no campaign starts";
  EXPECT_TRUE(h.is_shown(path(kEditor, "panel_empty")));
}

TEST_F(Editor, DeletingKeepsEverythingButTheNameAndANewGroupStartsFromIconFortySixAndPeace) {
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  name("Lamplighters", "Old Wick");
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_0")));
  // Set in the editor itself, because this value must still be there after the group has been
  // deleted.
  ed->Weapons[1] = 3;
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  close_message();
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_delete")));
  ASSERT_TRUE(press(path(kEditor, "panel_delete/Box/btn_delete_confirm")));
  // The name alone marks a group as existing. Deleting removes it and keeps the other keys, yet
  // the editor shows its empty panel and the group table returns to the default name.
  EXPECT_FALSE(prefs().HasKey(pref::mgp_name));
  EXPECT_TRUE(prefs().HasKey(pref::mgp_namelegend));
  EXPECT_TRUE(prefs().HasKey(pref::mgp_relat));
  EXPECT_EQ(shell().AllGroupsarray[10].NameGroup, "My group");
  // Going to another panel and back makes the editor decide afresh what to show, now from the
  // stored keys.
  ASSERT_TRUE(run("open menu settings; open menu group"));
  EXPECT_TRUE(h.is_shown(path(kEditor, "panel_empty")));
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  EXPECT_EQ(ed->inp_name_gp->text(), "");
  // The stored relations still hold the hostile mark for group 0, so a new group has to be reset
  // here and not filled from the old keys.
  for (int r = 0; r < kEditorRanks; ++r) EXPECT_EQ(ed->WarriorIconIds[static_cast<size_t>(r)], kDefaultWarriorIcon);
  for (int v : ed->RelativeArray) EXPECT_EQ(v, 0);
  EXPECT_EQ(ed->Weapons[1], 3) << "weapons keep what the editor holds";
}

TEST_F(Editor, TheEquipmentListsFollowTheRanksPriceCaps) {
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  // Kept so that the values after an untouched save can be compared, whatever the defaults are.
  const int before_weapon = ed->Weapons[4], before_armour = ed->Armores[4];
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_equip_4")));
  EXPECT_FALSE(ed->WeaponIds.empty());
  const auto& weapons = h.engine().service<ContentStore>().content().items.all_weapon;
  // Weapon ids index the item table directly, and every weapon on offer must cost no more than the
  // cap of the rank being equipped.
  for (int id : ed->WeaponIds) EXPECT_LE(weapons[static_cast<size_t>(id)].Price, ed->Weapon_Max_Prices[4]);
  // The dropdown's value is a position in the filtered list, not a weapon id, and WeaponIds
  // translates it. Reading the position as an id would give the rank a wrong weapon as soon as the
  // cap removes an earlier entry.
  EXPECT_EQ(ed->WeaponIds[static_cast<size_t>(ed->dpdn_weapon->value())], before_weapon) << "opens on the rank's weapon";
  ASSERT_TRUE(press(path(kEditor, "panel_equip/Box/btn_save_equip")));
  EXPECT_EQ(ed->Weapons[4], before_weapon) << "saving untouched keeps both";
  EXPECT_EQ(ed->Armores[4], before_armour);

  ed->Weapon_Max_Prices[0] = 0;  // below every weapon's price
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_equip_0")));
  // With nothing to choose from there is no position to translate, so saving has to leave the
  // rank's weapon as it was.
  EXPECT_TRUE(ed->WeaponIds.empty());
  const int kept = ed->Weapons[0];
  ASSERT_TRUE(press(path(kEditor, "panel_equip/Box/btn_save_equip")));
  EXPECT_EQ(ed->Weapons[0], kept);
}

TEST_F(Editor, BackClosesTheEquipmentFirstAndTheListShowsTheEmblemJustSaved) {
  // Presses Escape and steps three frames, so that the panel's closing or the exit question has
  // taken effect before it is checked.
  auto back = [&] {
    h.engine().input().press_key(platform::Key::Escape);
    h.step_frames(3);
  };
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_equip_1")));
  // The first press must be used up by the equipment panel; if it also reached the menu, the exit
  // question would appear in the same press.
  back();
  EXPECT_FALSE(h.is_shown(path(kEditor, "panel_equip"))) << "back closes the equipment";
  EXPECT_FALSE(h.is_shown("MainMenu/gamepanel_exit")) << "and does not ask to leave as well";
  back();
  EXPECT_TRUE(h.is_shown("MainMenu/gamepanel_exit")) << "with nothing open over the menu, back asks to leave";
  // Refuses to leave, which clears the question away before the rest of the test presses buttons
  // in the menu.
  ASSERT_TRUE(press("MainMenu/gamepanel_exit/Box/btn_exit_refuse"));

  // A group saved in this run: its emblem on group 10's card, though the list was built before.
  ASSERT_TRUE(run("open menu group"));
  ASSERT_TRUE(press(path(kEditor, "panel_empty/btn_create"))) << "nothing was saved yet";
  name("Lamplighters", "Old Wick");
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_relat_1")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_group_icon")));
  // Opened from the group's icon, the picker offers emblems, so icon_5 stands for emblem 5,
  // counted from zero.
  ASSERT_TRUE(press(path(kEditor, "Panel_Select_Icons/Box/icons/Content/icon_5")));
  ASSERT_TRUE(press(path(kEditor, "panel_group/btn_save")));
  close_message();
  ASSERT_TRUE(run("open menu campaign"));
  ASSERT_TRUE(press(path(kCampaign, "btn_new_game")));
  const auto& emblems = h.engine().service<ContentStore>().content().icons.group_emblems;
  // Stops the test before emblems[5] is read if the content has fewer than six emblems.
  ASSERT_GT(emblems.size(), 5u);
  // The card has to take its picture from the group as now saved, not from the moment the list was
  // made.
  EXPECT_EQ(h.find(path(kGroups, "Content/btn_group_10/ic_emblem"))->GetComponent<platform::Image>()->sprite, emblems[5]);
}

TEST_F(Editor, ThePickerLaysIconsOutInRowsOfSix) {
  platform::GameObject* o = h.scene().Instantiate("Panel_Select_Icons", h.find(kEditor));
  auto* picker = o->GetComponent<Panel_Select_Icons>();
  // Thirteen icons fill two rows of six and put one tile in a third row. Setting the number here
  // keeps the layout independent of the content.
  picker->ArrayIconsWarrior.resize(13);
  picker->show_warriors(ed);
  auto at = [&](int j) { return platform::ui::rect(o->FindChild("Box/icons/Content/icon_" + std::to_string(j)))->anchoredPosition; };
  EXPECT_EQ(at(0), (platform::Vec2{5, -5}));
  // Columns are 65 apart from x = 5, so the sixth tile is at 5 + 5 * 65 = 330 and still in the
  // first row.
  EXPECT_EQ(at(5), (platform::Vec2{5 + 5 * 65, -5}));
  EXPECT_EQ(at(6), (platform::Vec2{5, -51})) << "the 7th tile starts the second row";
  // Rows are 46 apart from y = -5, and tile 12 is in row 2: -5 - 2 * 46 = -97.
  EXPECT_EQ(at(12), (platform::Vec2{5, -97}));
  // The content reaches 50 below the top of the last row, so 97 + 50 = 147 and the scroll view can
  // show the whole tile.
  EXPECT_EQ(platform::ui::rect(o->FindChild("Box/icons/Content"))->sizeDelta.y, 97 + 50.0f);
}

// ---- mercenaries -------------------------------------------------------------------------------

TEST_F(MenuTest, WithSlotsZeroAndTwoFilledTheShopOffersSlotOne) {
  // Filled before the menu opens, leaving slots 1 and 3 free. Hiring must take the lowest free
  // slot, not the one after the last filled.
  prefs().SetInt(pref::merc(0), 1);
  prefs().SetInt(pref::merc(2), 2);
  open_menu();
  ASSERT_TRUE(run("open menu mercenaries"));
  EXPECT_EQ(text(path(kMercs, "spn_mymerc/slot_0/t_name")), "SQUAD IN RESERVE");
  EXPECT_EQ(text(path(kMercs, "spn_mymerc/slot_1/t_name")), "FREE SLOT");
  ASSERT_TRUE(press(path(kMercs, "spn_mymerc/btn_hire")));
  auto* panel = h.find(kMercs)->GetComponent<mm_profilePanel_scripts>();
  EXPECT_EQ(panel->IdNowSqMercOpen, 1);
  EXPECT_TRUE(h.is_shown(path(kMercs, "spn_buymerc")));

  // Veterans cost 3.500 in the content; exactly that is left.
  prefs().SetInt(pref::pfmn, 3500);
  ASSERT_TRUE(press(path(kMercs, "spn_buymerc/btn_veteran")));
  EXPECT_EQ(text(path(kMercs, "spn_buymerc/btn_buy")), "Hire 3500 CRDT");
  ASSERT_TRUE(press(path(kMercs, "spn_buymerc/btn_buy")));
  EXPECT_EQ(prefs().GetInt(pref::pfmn), 0);
  // The slot stores the kind of squad, here 1 for veterans, and the icon checked below follows
  // from it.
  EXPECT_EQ(prefs().GetInt(pref::merc(1)), 1);
  EXPECT_TRUE(h.is_shown(path(kMercs, "spn_mymerc")));
  EXPECT_EQ(text(path(kMercs, "spn_mymerc/slot_1/t_name")), "SQUAD IN RESERVE");
  EXPECT_EQ(panel->ArrayMercs[1]->ic_icon->sprite, "mercs/veteran");

  // The last free slot: too few credits buy nothing.
  ASSERT_TRUE(press(path(kMercs, "spn_mymerc/btn_hire")));
  ASSERT_TRUE(press(path(kMercs, "spn_buymerc/btn_buy")));
  // The balance is now zero, so slot 3 must stay without a key.
  EXPECT_FALSE(prefs().HasKey(pref::merc(3)));
  EXPECT_EQ(text("MainMenu/mm_message/Box/t_message"), "NOT ENOUGH CREDITS.");
  ASSERT_TRUE(press("MainMenu/mm_message/Box/btn_close"));
  // Lets the message finish closing before the next purchase is tried.
  h.step_seconds(0.3);
  // The shop stayed open on slot 3 after the refusal, so the same button now completes the
  // purchase and fills the last slot.
  prefs().SetInt(pref::pfmn, 99999);
  ASSERT_TRUE(press(path(kMercs, "spn_buymerc/btn_buy")));
  EXPECT_FALSE(h.is_interactable(path(kMercs, "spn_mymerc/btn_hire"))) << "every slot holds a squad";
  EXPECT_EQ(text(path(kMercs, "spn_mymerc/btn_hire")), "ALL SLOTS TAKEN");
}

// ---- settings ----------------------------------------------------------------------------------

TEST_F(MenuTest, SettingsStoreAtOnceAndMoveTheirMarkers) {
  open_menu(pref::kLangRussian);
  ASSERT_TRUE(run("open menu settings"));
  // On by default, since no lowfps key has been stored yet.
  EXPECT_TRUE(h.find(kSettings)->FindChild("tgl_60fps")->GetComponent<platform::Toggle>()->isOn());
  EXPECT_FALSE(h.is_interactable(path(kSettings, "tgl_rus"))) << "Russian in use";
  EXPECT_TRUE(h.is_interactable(path(kSettings, "tgl_eng")));
  // The marker is a child of the chosen button, so finding it under this path proves both which
  // icon pack is selected and where the marker is.
  EXPECT_NE(h.find(path(kSettings, "bnt_zl_ic_def/rct_selecter_icons")), nullptr);
  EXPECT_NE(h.find(path(kSettings, "bnt_mt_ic_def/rct_selecter_iconsmutant")), nullptr);

  ASSERT_TRUE(press(path(kSettings, "btn_zl_ic_new")));
  EXPECT_EQ(prefs().GetInt(pref::iczlid), 1);
  EXPECT_FALSE(h.is_interactable(path(kSettings, "btn_zl_ic_new")));
  // The button is disabled by now, so its handler is called directly to make the second choice. It
  // must set the value and not flip it.
  shell().gamepanel_setting->GetComponent<mm_setting_panel_scripts>()->Press_ZlkIconChange(1);
  EXPECT_EQ(prefs().GetInt(pref::iczlid), 1) << "twice: still the alternative";
  EXPECT_NE(h.find(path(kSettings, "btn_zl_ic_new/rct_selecter_icons")), nullptr);
  // The marker's place is relative to its parent, so it must be set again after the move to the
  // other button.
  EXPECT_EQ(platform::ui::rect(h.find(path(kSettings, "btn_zl_ic_new/rct_selecter_icons")))->anchoredPosition,
            (platform::Vec2{0, 3.2f}));
  EXPECT_NE(h.find(path(kSettings, "bnt_mt_ic_def/rct_selecter_iconsmutant")), nullptr) << "the mutant pack is untouched";

  ASSERT_TRUE(press(path(kSettings, "tgl_60fps")));
  // The key has the opposite sense of the toggle: turning 60 fps off stores 1 and limits the game
  // to 30. Turning it on again removes the key instead of storing 0.
  EXPECT_EQ(prefs().GetInt(pref::lowfps), 1);
  EXPECT_EQ(h.engine().app().target_frame_rate(), 30);
  ASSERT_TRUE(press(path(kSettings, "tgl_60fps/Label"))) << "the caption beside the box flips it too";
  EXPECT_FALSE(prefs().HasKey(pref::lowfps));
  EXPECT_EQ(h.engine().app().target_frame_rate(), 60);

  // Written past the toggle, so the running limit stays at 60. The 30 read at the end can then
  // come only from the menu applying the key at its start.
  prefs().SetInt(pref::lowfps, 1);
  ASSERT_TRUE(press(path(kSettings, "tgl_eng")));
  EXPECT_EQ(prefs().GetInt(pref::lang_id), pref::kLangEnglish);
  // Lets the reload leave the old menu first; reach_menu stops at once when the scene name already
  // matches.
  h.step_seconds(0.5);
  reach_menu();
  EXPECT_EQ(text("MainMenu/StartScreen/t_prompt"), "CLICK OR TAP TO ENTER THE ZONE") << "every text in the new language";
  EXPECT_EQ(h.engine().app().target_frame_rate(), 30) << "the menu's start applies the stored limit";
}

}  // namespace
}  // namespace karvell::testing
