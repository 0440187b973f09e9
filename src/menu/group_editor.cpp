/*
 * Builds and runs the editor for the player's own group, with a pop-up icon picker and an
 * equipment panel per rank. build_group_editor creates the hidden widgets and wires their buttons,
 * init then fills in the texts once, and on_shown picks the empty or the group panel from what the
 * prefs hold. Edits stay in the component's arrays and widgets until PressSave checks them and
 * SaveMyGroups writes them, while deleting acts on the prefs at once. The picker is cloned from a
 * registered template and hands its choice back through SetNewIconWarrior or SetNewIconGroup.
 * Icons, weapons, armour and voices are all kept as positions in the content's lists.
 */
#include "menu/group_editor.h"

#include <algorithm>

#include "menu/main_menu.h"
#include "menu/menu_look.h"
#include "persistence/pref_keys.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui/widgets.h"
#include "world/content_store.h"
#include "world/text_tables.h"

namespace karvell {

using namespace platform;
using menu_look::kAmber;
using menu_look::kSilver;
using menu_look::kText;

namespace {

// Lines of the menu text, handed to the shell's set_upper, menu_upper and menu_text. The bare
// numbers in init and PressSave index the same text, so inserting a line there shifts both.
constexpr int kMenuLineClose = 157;
constexpr int kMenuLineWeapon = 158;
constexpr int kMenuLineArmour = 159;
constexpr int kMenuLineListen = 161;
constexpr int kMenuLineEmblem = 163;
constexpr int kMenuLineVoiceNames = 165;  // the voice sets' names, "&" between them
constexpr int kRelationGroups = 10;  // groups 0..9: every group but the custom one

// A tile is 4 shorter than its row step: 42 high for portraits, 28 for emblems.
constexpr float kWarriorRowStep = 46;
constexpr float kGroupRowStep = 32;
// Tiles are 60 wide, so 5 stays free between them. Six to a row end at 5 + 5 * 65 + 60 = 390,
// inside the picker's 420 wide box.
constexpr float kTileStep = 65;
constexpr int kTilesPerRow = 6;

Prefs& prefs_of(Component& c) { return c.engine().prefs(); }

// Null until the content store is ready, so callers must test it. The pointer leads into the
// store's own content and is not a copy.
const GameContent* content_of(Engine& e) {
  ContentStore& store = e.service<ContentStore>();
  return store.ready() ? &store.content() : nullptr;
}

// Gives an empty name for a position outside the list, so an icon id stored against a longer list,
// or a list not filled yet, reads nothing out of bounds.
std::string icon_at(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : std::string();
}

}  // namespace

// ---- icon picker -------------------------------------------------------------------------------

void mm_icon_scr::press() {
  // The tile holds handles to the picker and, through it, to the editor; either may be gone by the
  // time of the press, so both are tested.
  Panel_Select_Icons* p = picker.get();
  if (!p) return;
  menu_look::play_click(engine());
  if (mm_profile_my_groups_scripts* e = p->editor.get()) {
    if (IconClass == 0) e->SetNewIconWarrior(Idicon, icon_at(p->ArrayIconsWarrior, Idicon));
    else e->SetNewIconGroup(Idicon, icon_at(p->ArrayIconGroups, Idicon));
  }
  // Comes last because it destroys the picker that this tile belongs to.
  p->selfsestroy();
}

// Fills the grid from left to right and top to bottom, starting at posx and posy. Neither the
// position nor earlier tiles are reset, so it is meant to run once per picker; open_picker makes a
// fresh one for each choice.
void Panel_Select_Icons::lay_out(const std::vector<std::string>& icons, int icon_class, float row_step, float tail) {
  if (!content) return;
  const Vec2 tile{60, row_step - 4};
  Ref<Panel_Select_Icons> self = this;
  for (size_t j = 0; j < icons.size(); ++j) {
    Button* b = ui::make_button(content.get(), "icon_" + std::to_string(j), "", "ui/slot");
    menu_look::keep_known_states(b);
    if (auto* img = b->gameObject().GetComponent<Image>()) img->type = Image::Type::Sliced;
    ui::rect(&b->gameObject())->anchor_at({0, 1}, {posx, posy}, tile);
    Image* pic = ui::make_image(&b->gameObject(), "Icon", icons[j]);
    pic->preserveAspect = true;
    // The picture lies over the button and must let presses through to it.
    pic->raycastTarget = false;
    ui::rect(&pic->gameObject())->stretch(2, 2, 2, 2);
    auto* t = b->gameObject().AddComponent<mm_icon_scr>();
    // The position in the list is the icon's id: it is what the editor stores and later looks up
    // again with icon_at.
    t->Idicon = static_cast<int>(j);
    t->IconClass = icon_class;
    t->picker = self;
    Ref<mm_icon_scr> tref = t;
    b->onClick.AddListener([tref] {
      if (tref) tref->press();
    });
    posx += kTileStep;
    // Wraps after the sixth tile. With 14 portraits posy goes from -5 to -51 and then -97, where
    // the last two tiles stand.
    if ((j + 1) % kTilesPerRow == 0) {
      posx = 5;
      posy -= row_step;
    }
  }
  // Sets the scrolled height. posy is the top of the last row and negative, so its size is the
  // depth reached; the tail adds that row's tile and a margin. For 14 portraits this is 97 + 50 =
  // 147, with the last tiles ending at 139.
  ui::rect(content.get())->sizeDelta.y = std::abs(posy) + tail;
}

// The editor is set before the tiles exist, since a press reports to it. Class 0 sends the choice
// to SetNewIconWarrior.
void Panel_Select_Icons::show_warriors(mm_profile_my_groups_scripts* gpw) {
  editor = gpw;
  lay_out(ArrayIconsWarrior, 0, kWarriorRowStep, 50);
}

// Class 1 sends the choice to SetNewIconGroup; the rows are lower than those of the portraits.
void Panel_Select_Icons::show_groups(mm_profile_my_groups_scripts* gpw) {
  editor = gpw;
  lay_out(ArrayIconGroups, 1, kGroupRowStep, 40);
}

// The component sits on the modal's root, so the whole picker goes with it, box and tiles
// included.
void Panel_Select_Icons::selfsestroy() { scene().Destroy(&gameObject()); }

namespace {

// Template function run for each clone. It copies the icon lists but lays out no tiles; the caller
// does that with show_warriors or show_groups. If the content is not ready the lists, and so the
// grid, stay empty.
GameObject* make_icon_picker(Scene& scene, GameObject* parent) {
  const panel_kit::Modal m = panel_kit::make_modal(scene, parent, "Panel_Select_Icons", {420, 310});
  auto* picker = m.root->AddComponent<Panel_Select_Icons>();
  if (const GameContent* c = content_of(scene.engine())) {
    picker->ArrayIconsWarrior = c->icons.warrior_portraits;
    picker->ArrayIconGroups = c->icons.group_emblems;
  }
  ScrollRect* scroll = ui::make_scroll_view(m.box, "icons", false);
  if (auto* bg = scroll->gameObject().GetComponent<Image>()) bg->color = Color{0, 0, 0, 0.3f};
  // The 44 at the bottom keeps the list clear of the close button, which reaches up to 8 + 28 =
  // 36.
  ui::rect(&scroll->gameObject())->stretch(10, 44, 10, 10);
  picker->content = scroll->content.get();
  Ref<Panel_Select_Icons> self = picker;
  Ref<Text> close;
  menu_look::button(m.box, "btn_close", {1, 0}, {-10, 8}, {120, 28}, close, [self] {
    if (self) self->selfsestroy();
  }, false);
  // The picker has no handle to the shell, so it goes through the menu's static one. The button
  // call above has filled in the label.
  if (mm_main_scripts* shell = mm_main_scripts::MainMenuClass.get()) close->text = shell->menu_upper(kMenuLineClose);
  panel_kit::add_open_animation(m.root);
  panel_kit::on_back_key(m.root, [self] {
    if (self) self->selfsestroy();
  });
  return m.root;
}

}  // namespace

// Must run before the first open_picker, which instantiates the template by this same name.
void register_group_editor_templates() { Scene::RegisterTemplate("Panel_Select_Icons", make_icon_picker); }

// ---- the editor --------------------------------------------------------------------------------

void mm_profile_my_groups_scripts::Start() { init(); }

// Without a shell it returns before setting inited_, so a later call can still do the work. Once
// done, further calls change nothing.
void mm_profile_my_groups_scripts::init() {
  if (!shell || inited_) return;
  inited_ = true;
  mm_main_scripts& s = *shell;
  s.set_upper(t_delete_question, 83);
  s.set_upper(t_delete_confirm, 75);
  s.set_upper(t_delete_refuse, 51);
  s.set_upper(t_delete, 85);
  s.set_upper(t_commander, 18);
  s.set_upper(t_relat_hint, 108);
  s.set_upper(t_voice_label, 106);
  s.set_upper(t_relations, 105);
  s.set_upper(t_create, 36);
  s.set_upper(t_equip_title, 90);
  s.set_upper(t_ranks, 84);
  // The rank names are consecutive lines, 78 for rank 0 up to 82 for rank 4, while the hint and
  // the equipment button share one line across the ranks.
  for (int r = 0; r < kEditorRanks; ++r) {
    s.set_upper(t_rank_names[static_cast<size_t>(r)], 78 + r);
    s.set_upper(t_rank_hints[static_cast<size_t>(r)], 89);
    s.set_upper(t_rank_equip[static_cast<size_t>(r)], 90);
  }
  s.set_upper(t_save, 88);
  s.set_upper(t_save_equip, 88);
  s.set_upper(t_empty_title, 50);
  s.set_upper(t_play_voice, kMenuLineListen);
  s.set_upper(t_weapon, kMenuLineWeapon);
  s.set_upper(t_armore, kMenuLineArmour);
  s.set_upper(t_emblem, kMenuLineEmblem);
  // The voice sets by their names in the player's language (the content names them by key).
  const auto names = split_list(s.menu_text(kMenuLineVoiceNames));
  // A set whose translated name is empty or lacking keeps the name taken from its content key, so
  // a short line in a translation still leaves a full list.
  for (size_t v = 0; v < voice_names.size() && v < names.size(); ++v)
    if (!names[v].empty()) voice_names[v] = names[v];
  if (dpdn_voice_groups) {
    for (size_t v = 0; v < voice_names.size() && v < dpdn_voice_groups->options.size(); ++v)
      dpdn_voice_groups->options[v].text = s.upper(voice_names[v]);
    // The option texts were changed in place, so the closed dropdown has to be told to redraw its
    // caption.
    dpdn_voice_groups->RefreshShownValue();
  }
  change_voice();
  auto placeholder = [&s](const Ref<InputField>& f, int n) {
    if (f && f->placeholder)
      if (auto* t = f->placeholder->GetComponent<Text>()) t->text = s.menu_upper(n);
  };
  placeholder(inp_name_gp, 93);
  placeholder(inp_legendname, 37);
  ReloadRelative();
  // Must come before load_icn_nm_group, which looks the emblem up in the group_icons_ list filled
  // here.
  show_icons();
  load_icn_nm_group();
}

// Starts again from the prefs each time: a stored group is reloaded over unsaved edits, and
// without one the empty panel shows. The equipment and delete boxes are closed in case they were
// left open.
void mm_profile_my_groups_scripts::on_shown() {
  const bool exists = pref::custom_group_exists(prefs_of(*this));
  if (panel_group) panel_group->SetActive(exists);
  if (panel_empty) panel_empty->SetActive(!exists);
  if (panel_equip) panel_equip->SetActive(false);
  if (panel_delete) panel_delete->SetActive(false);
  if (exists) LoadMyGroups();
}

// Copies the stored group into the widgets and arrays. The setters that don't notify keep the load
// from looking like input by the player, which is why change_voice is called by hand after the
// dropdown is set.
void mm_profile_my_groups_scripts::LoadMyGroups() {
  Prefs& prefs = prefs_of(*this);
  if (inp_name_gp) inp_name_gp->SetTextWithoutNotify(prefs.GetString(pref::mgp_name));
  if (inp_legendname) inp_legendname->SetTextWithoutNotify(prefs.GetString(pref::mgp_namelegend));
  if (dpdn_voice_groups) dpdn_voice_groups->SetValueWithoutNotify(prefs.GetInt(pref::mgp_gpvoice));
  change_voice();
  id_icon_cur = prefs.GetInt(pref::mgp_idicon);
  const auto ranks = pref::read_custom_ranks(prefs);
  for (int r = 0; r < kEditorRanks; ++r) {
    WarriorIconIds[static_cast<size_t>(r)] = ranks[static_cast<size_t>(r)].ic;
    Weapons[static_cast<size_t>(r)] = ranks[static_cast<size_t>(r)].wpn;
    Armores[static_cast<size_t>(r)] = ranks[static_cast<size_t>(r)].arm;
  }
  show_icons();
  Load_Relatives();
}

void mm_profile_my_groups_scripts::Load_Relatives() {
  Prefs& prefs = prefs_of(*this);
  // With no stored relations the current ones stay as they are.
  if (!prefs.HasKey(pref::mgp_relat)) return;
  RelativeArray = pref::decode_relations(prefs.GetString(pref::mgp_relat), array_t_label_relat_group.size());
  ReloadRelative();
}

// Only prepares the form; nothing reaches the prefs until PressSave. Relations all start at 0, so
// saving is refused until at least one group is made hostile.
void mm_profile_my_groups_scripts::Press_Create_New_Null() {
  if (panel_group) panel_group->SetActive(true);
  if (panel_empty) panel_empty->SetActive(false);
  if (inp_name_gp) inp_name_gp->set_text("");
  if (inp_legendname) inp_legendname->set_text("");
  WarriorIconIds.fill(kDefaultWarriorIcon);
  if (dpdn_voice_groups) dpdn_voice_groups->SetValueWithoutNotify(0);
  change_voice();
  RelativeArray.assign(array_t_label_relat_group.size(), 0);
  ReloadRelative();
  show_icons();
}

// Shows the chosen voice's name cut at 5 and followed by dots, even if the name is shorter. A
// value outside the list leaves just the dots.
void mm_profile_my_groups_scripts::change_voice() {
  if (!t_voice || !dpdn_voice_groups) return;
  const int v = dpdn_voice_groups->value();
  const std::string name = v >= 0 && v < static_cast<int>(voice_names.size()) ? voice_names[static_cast<size_t>(v)] : std::string();
  t_voice->text = (shell ? shell->upper(std::string(platform::utf8_truncate(name, 5))) : std::string(platform::utf8_truncate(name, 5))) + "...";
}

void mm_profile_my_groups_scripts::play_voice() {
  if (!AS_voice || !dpdn_voice_groups) return;
  const int v = dpdn_voice_groups->value();
  // The samples come from the same list and in the same order as the voice names, so the dropdown
  // value indexes both. If the content gave no voices, nothing plays.
  if (v < 0 || v >= static_cast<int>(ArrayVociesSample.size())) return;
  // Read at each press, so a volume changed in the meantime is heard here. With none stored the
  // source keeps its present volume.
  if (auto vol = pref::stored_volumes(prefs_of(*this))) AS_voice->volume = vol->replic;
  AS_voice->PlayOneShot(ArrayVociesSample[static_cast<size_t>(v)]);
}

void mm_profile_my_groups_scripts::Press_Change_Status_group(int GroupId) {
  if (GroupId < 0 || GroupId >= static_cast<int>(RelativeArray.size())) return;
  int& r = RelativeArray[static_cast<size_t>(GroupId)];
  // Toggles between two states: 0 becomes -500, and the next press makes it 0 again. A positive
  // relation also turns hostile, and its old value is not kept.
  r = r < 0 ? 0 : kHostileRelation;
  ReloadRelative();
}

// Rewrites the relation buttons from RelativeArray; call it after any change to that array.
void mm_profile_my_groups_scripts::ReloadRelative() {
  // Keeps one relation per label, new ones neutral, so the loop below can index both by i. Done
  // before the shell test so that the sizes agree even when no text can be written.
  if (RelativeArray.size() != array_t_label_relat_group.size()) RelativeArray.resize(array_t_label_relat_group.size(), 0);
  if (!shell) return;
  mm_main_scripts& s = *shell;
  for (size_t i = 0; i < array_t_label_relat_group.size(); ++i) {
    Text* t = array_t_label_relat_group[i].get();
    if (!t) continue;
    // The button's position is used as the position in the shell's group list; past its end the
    // name stays empty and only the status shows.
    const std::string name = i < s.AllGroupsarray.size() ? s.AllGroupsarray[i].NameGroup : std::string();
    const std::string status = RelativeArray[i] >= 0 ? "<color=silver>" + s.menu_text(104) + "</color>"
                                                     : "<color=#FFCB70>" + s.menu_text(103) + "</color>";
    t->text = s.upper(name + "\n" + status);
  }
}

// Opens the equipment panel for one rank, offering the items priced within that rank's limits.
// Since dearer items are left out, an option's position differs from its catalogue index, and
// WeaponIds and ArmoreIds map back. With prices 100, 900 and 300 and a limit of 500, WeaponIds is
// {0, 2}, so option 1 means item 2.
void mm_profile_my_groups_scripts::Press_Change_Equip(int IdWarrior) {
  if (IdWarrior < 0 || IdWarrior >= kEditorRanks) return;
  // Press_Save_Equip takes the rank from here.
  current_warrior_id = IdWarrior;
  const size_t r = static_cast<size_t>(IdWarrior);
  const GameContent* c = content_of(engine());
  const int lang = prefs_of(*this).GetInt(pref::lang_id);
  // Read at each opening in the stored language. Names are looked up by catalogue index, not by
  // option position, so their order must follow the catalogue.
  const auto item_lines = split_lines(read_text_file(engine().assets().content_dir(), pref::lang_code(lang), "items.txt"));
  const auto weapon_names = split_list(line_at(item_lines, 1));
  const auto armour_names = split_list(line_at(item_lines, 2));
  WeaponIds.clear();
  ArmoreIds.clear();
  std::vector<DropdownOption> weapons, armours;
  if (c) {
    for (size_t i = 0; i < c->items.all_weapon.size() && WeaponIds.size() < kMaxEquipOptions; ++i)
      if (c->items.all_weapon[i].Price <= Weapon_Max_Prices[r]) {
        // The id and its option are added together; the two lists must stay in step for the
        // position to mean the same item in both.
        WeaponIds.push_back(static_cast<int>(i));
        weapons.push_back({line_at(weapon_names, i), c->items.all_weapon[i].Icon});
      }
    for (size_t i = 0; i < c->items.all_armore.size() && ArmoreIds.size() < kMaxEquipOptions; ++i)
      if (c->items.all_armore[i].Price <= Armore_Max_Prices[r]) {
        ArmoreIds.push_back(static_cast<int>(i));
        armours.push_back({line_at(armour_names, i), c->items.all_armore[i].Icon});
      }
  }
  // Fills a list and selects the rank's current item, returning its position or -1. In the example
  // above item 2 opens at option 1, while item 1 is over the limit: option 0 is displayed and -1
  // tells the caller that the display is not the rank's real item.
  auto open_on = [](Dropdown* d, std::vector<DropdownOption> options, const std::vector<int>& ids, int current) {
    d->options = std::move(options);
    const auto it = std::find(ids.begin(), ids.end(), current);
    const int at = it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    d->SetValueWithoutNotify(std::max(at, 0));
    d->RefreshShownValue();
    return at;
  };
  if (dpdn_weapon) weapon_listed = open_on(dpdn_weapon.get(), std::move(weapons), WeaponIds, Weapons[r]) >= 0;
  if (dpdn_armore) armour_listed = open_on(dpdn_armore.get(), std::move(armours), ArmoreIds, Armores[r]) >= 0;
  // Clears what an earlier opening left, so a choice made for another rank doesn't count for this
  // one.
  weapon_touched = armour_touched = false;
  if (t_equip_title && shell) t_equip_title->text = shell->upper(shell->menu_text(90) + ": " + shell->menu_text(78 + IdWarrior));
  if (panel_equip) panel_equip->SetActive(true);
}

// Moves the choice into the Weapons and Armores arrays; the prefs change only when the whole group
// is saved.
void mm_profile_my_groups_scripts::Press_Save_Equip() {
  const size_t r = static_cast<size_t>(std::clamp(current_warrior_id, 0, kEditorRanks - 1));
  // An empty list, or a list that never held the rank's item and was not touched, keeps the item.
  auto chosen = [](const Ref<Dropdown>& d, const std::vector<int>& ids, bool listed, bool touched, int& item) {
    // Such a list displays option 0 merely for want of a match, and taking it would swap the
    // rank's item without the player having asked.
    if (!d || ids.empty() || (!listed && !touched)) return;
    const int v = d->value();
    if (v >= 0 && v < static_cast<int>(ids.size())) item = ids[static_cast<size_t>(v)];
  };
  chosen(dpdn_weapon, WeaponIds, weapon_listed, weapon_touched, Weapons[r]);
  chosen(dpdn_armore, ArmoreIds, armour_listed, armour_touched, Armores[r]);
  if (panel_equip) panel_equip->SetActive(false);
}

// Adds the picker under the editor's own object. Null if the template yields no object or no
// picker component, so callers test it.
Panel_Select_Icons* mm_profile_my_groups_scripts::open_picker() {
  GameObject* o = scene().Instantiate("Panel_Select_Icons", &gameObject());
  return o ? o->GetComponent<Panel_Select_Icons>() : nullptr;
}

void mm_profile_my_groups_scripts::Press_to_warriorIcon(int IdWarrior) {
  // Remembers whose portrait is being chosen, as the picker returns just an icon. The clamp keeps
  // SetNewIconWarrior, which indexes with it directly, within the ranks.
  WarriorIdWaitIcon = std::clamp(IdWarrior, 0, kEditorRanks - 1);
  if (Panel_Select_Icons* p = open_picker()) p->show_warriors(this);
}

void mm_profile_my_groups_scripts::Press_to_Groups() {
  if (Panel_Select_Icons* p = open_picker()) p->show_groups(this);
}

// Called by the picker and by load_icn_nm_group. Changes the form alone; the id is stored on
// saving.
void mm_profile_my_groups_scripts::SetNewIconGroup(int IcId, const std::string& Icon) {
  id_icon_cur = IcId;
  if (ic_group) ic_group->sprite = Icon;
}

void mm_profile_my_groups_scripts::SetNewIconWarrior(int IcId, const std::string& Icon) {
  const size_t r = static_cast<size_t>(WarriorIdWaitIcon);
  WarriorIconIds[r] = IcId;
  if (ic_warriors[r]) ic_warriors[r]->sprite = Icon;
}

// Refreshes the icon lists when the content is ready, otherwise draws from the last copies. Ids
// outside the lists give an empty sprite name.
void mm_profile_my_groups_scripts::show_icons() {
  if (const GameContent* c = content_of(engine())) {
    warrior_icons_ = c->icons.warrior_portraits;
    group_icons_ = c->icons.group_emblems;
  }
  if (ic_group) ic_group->sprite = icon_at(group_icons_, id_icon_cur);
  for (size_t r = 0; r < kEditorRanks; ++r)
    if (ic_warriors[r]) ic_warriors[r]->sprite = icon_at(warrior_icons_, WarriorIconIds[r]);
}

bool mm_profile_my_groups_scripts::have_enemy() const {
  return std::any_of(RelativeArray.begin(), RelativeArray.end(), [](int r) { return r < 0; });
}

// Checks both names first, then that some group is hostile; a failed check shows its message and
// stores nothing.
void mm_profile_my_groups_scripts::PressSave() {
  if (!shell) return;
  // Testing the two fields here also covers SaveMyGroups, which uses them without a test of its
  // own.
  if (!inp_name_gp || !inp_legendname || inp_name_gp->text().empty() || inp_legendname->text().empty()) {
    shell->call_mm_message(shell->menu_upper(107));
    return;
  }
  if (!have_enemy()) {
    shell->call_mm_message(shell->menu_upper(116));
    return;
  }
  SaveMyGroups();
  // Follows the write so that the shell refreshes with the new group already stored.
  shell->refresh_my_group_info();
}

// Expects both name fields to exist, as PressSave has made sure.
void mm_profile_my_groups_scripts::SaveMyGroups() {
  Prefs& prefs = prefs_of(*this);
  prefs.SetString(pref::mgp_name, inp_name_gp->text());
  prefs.SetString(pref::mgp_namelegend, inp_legendname->text());
  // A position in the emblem list, like the portrait, weapon, armour and voice ids below.
  // Reordering those content lists would change what a saved group shows and carries.
  prefs.SetInt(pref::mgp_idicon, id_icon_cur);
  std::array<pref::CustomRank, pref::kCustomRanks> ranks{};
  // Writes kEditorRanks entries, so kCustomRanks must not be smaller; ranks beyond them would be
  // stored as zeros.
  for (size_t r = 0; r < kEditorRanks; ++r) ranks[r] = {WarriorIconIds[r], Weapons[r], Armores[r]};
  pref::write_custom_ranks(prefs, ranks);
  prefs.SetInt(pref::mgp_gpvoice, dpdn_voice_groups ? dpdn_voice_groups->value() : 0);
  prefs.SetString(pref::mgp_relat, pref::encode_relations(RelativeArray));
  if (shell) shell->call_mm_message(shell->menu_upper(65));
}

// Removes the name key alone. The group's other keys stay in the prefs until the next save
// overwrites them.
void mm_profile_my_groups_scripts::Press_Delete_Groups() {
  prefs_of(*this).DeleteKey(pref::mgp_name);
  if (panel_delete) panel_delete->SetActive(false);
  if (panel_group) panel_group->SetActive(false);
  if (panel_empty) panel_empty->SetActive(true);
  if (shell) shell->refresh_my_group_info();
  if (inp_name_gp) inp_name_gp->set_text("");
  if (inp_legendname) inp_legendname->set_text("");
}

// Only opens the question; the group is deleted by its confirm button.
void mm_profile_my_groups_scripts::Press_Delete_Ask() {
  if (panel_delete) panel_delete->SetActive(true);
}

void mm_profile_my_groups_scripts::Press_Delete_Cancel() {
  if (panel_delete) panel_delete->SetActive(false);
}

// Puts the stored emblem on the form during init, before the panel is first shown. Without a
// stored group it leaves the form alone.
void mm_profile_my_groups_scripts::load_icn_nm_group() {
  Prefs& prefs = prefs_of(*this);
  if (!pref::custom_group_exists(prefs)) return;
  SetNewIconGroup(prefs.GetInt(pref::mgp_idicon), icon_at(group_icons_, prefs.GetInt(pref::mgp_idicon)));
  if (shell) shell->refresh_my_group_info();
}

// ---- widgets -----------------------------------------------------------------------------------

namespace {

using menu_look::button;
using menu_look::frame;
using menu_look::label;

// Makes a name field placed from the parent's top left corner and limited to 24 characters. Its
// placeholder is sized here and gets its text in init.
InputField* input(GameObject* parent, const std::string& name, Vec2 offset, Vec2 box) {
  InputField* f = ui::make_input_field(parent, name, "");
  ui::rect(&f->gameObject())->anchor_at({0, 1}, offset, box);
  f->characterLimit = 24;
  if (f->textComponent) {
    f->textComponent->color = kText;
    f->textComponent->fontSize = 12;
  }
  if (f->placeholder)
    if (auto* t = f->placeholder->GetComponent<Text>()) t->fontSize = 10;
  return f;
}

// A box over the editor that takes every press around it.
GameObject* overlay(GameObject* parent, const std::string& name, Vec2 size) {
  Image* shade = ui::make_image(parent, name, "", Color{0, 0, 0, 0.55f});
  GameObject* root = &shade->gameObject();
  ui::rect(root)->stretch();
  // The name matters: build_group_editor finds the box again with FindChild("Box") to put the
  // contents in it.
  Image* box = frame(root, "Box", "ui/panel", {0.5f, 0.5f}, {}, size);
  (void)box;
  root->SetActive(false);
  return root;
}

}  // namespace

// Builds the whole editor hidden and returns its component. Labels are created empty, and init
// must run to fill them. The content should be ready by now: the price limits, default equipment
// and voices are read here once, and without it the limits stay 0 and the voice list empty.
mm_profile_my_groups_scripts* build_group_editor(GameObject* content, mm_main_scripts& shell) {
  Engine& engine = content->engine();
  Image* bg = frame(content, "gamepanel_mygroup", "ui/panel", {0.5f, 0.5f}, {}, {});
  GameObject* root = &bg->gameObject();
  ui::rect(root)->stretch();
  auto* ed = root->AddComponent<mm_profile_my_groups_scripts>();
  ed->shell = &shell;
  // The button callbacks capture this handle instead of the raw pointer and test it, since they
  // may outlive the editor.
  Ref<mm_profile_my_groups_scripts> self = ed;
  shell.gamepanel_mygroup = root;
  const GameContent* c = content_of(engine);
  if (c) {
    ed->Weapon_Max_Prices = c->interface.Weapon_Max_Prices;
    ed->Armore_Max_Prices = c->interface.Armore_Max_Prices;
    // The editor starts from the custom group's defaults in the content.
    for (const GroupDef& g : c->groups.groups)
      if (g.IdGroup == kCustomGroup)
        for (size_t r = 0; r < kEditorRanks && r < g.ArrayWarrior.size(); ++r) {
          ed->Weapons[r] = g.ArrayWarrior[r].Weapons;
          ed->Armores[r] = g.ArrayWarrior[r].Armores;
        }
    for (const std::string& v : c->groups.voice_sets) {
      // Keeps the part after the last slash, so "a/b" gives "b" and a key without a slash stays
      // whole. init replaces these by translated names where it has them.
      const auto slash = v.find_last_of('/');
      ed->voice_names.push_back(slash == std::string::npos ? v : v.substr(slash + 1));
    }
  }
  ed->WarriorIconIds.fill(kDefaultWarriorIcon);
  ed->AS_voice = root->AddComponent<AudioSource>();
  ed->AS_voice->group = AudioGroup::Voice;
  // Fixed when the editor is built: the sample paths made from it, set key, then language, then
  // "sample", are not rebuilt later.
  const std::string lang(pref::lang_code(engine.prefs()));
  if (c)
    for (const std::string& v : c->groups.voice_sets) ed->ArrayVociesSample.push_back(v + "/" + lang + "/sample");

  // No group yet.
  GameObject* empty = ui::create(root, "panel_empty");
  ui::rect(empty)->stretch();
  ed->panel_empty = empty;
  Image* legend = ui::make_image(empty, "ic_empty", "hud/legend", kAmber.with_alpha(0.5f));
  legend->preserveAspect = true;
  ui::rect(&legend->gameObject())->anchor_at({0.5f, 0.5f}, {0, 70}, {80, 80});
  ed->t_empty_title = label(empty, "t_empty_title", "", 14, kSilver, {0.5f, 0.5f}, {0, 0}, {420, 40}, HAlign::Center);
  button(empty, "btn_create", {0.5f, 0.5f}, {0, -50}, {200, 34}, ed->t_create, [self] {
    if (self) self->Press_Create_New_Null();
  });

  // The group.
  GameObject* group = ui::create(root, "panel_group");
  ui::rect(group)->stretch();
  ed->panel_group = group;
  Button* emblem = menu_look::picture_button(group, "btn_group_icon", "", {0, 1}, {12, -10}, {70, 70}, [self] {
    if (self) self->Press_to_Groups();
  }, "ui/slot");
  // picture_button puts its picture in a child named "Icon"; the emblem is changed through it.
  ed->ic_group = emblem->gameObject().FindChild("Icon")->GetComponent<Image>();
  ed->t_emblem = label(group, "t_emblem", "", 8, kSilver, {0, 1}, {12, -82}, {70, 12}, HAlign::Center);
  ed->inp_name_gp = input(group, "inp_name_gp", {94, -12}, {200, 26});
  ed->t_commander = label(group, "t_commander", "", 9, kSilver, {0, 1}, {94, -42}, {200, 14});
  ed->inp_legendname = input(group, "inp_legendname", {94, -58}, {200, 26});
  ed->t_voice_label = label(group, "t_voice_label", "", 9, kSilver, {0, 1}, {310, -10}, {200, 14});
  std::vector<DropdownOption> voices;
  for (const std::string& v : ed->voice_names) voices.push_back({platform::upper(v, lang), ""});
  Dropdown* voice = ui::make_dropdown(group, "dpdn_voice_groups", voices);
  ui::rect(&voice->gameObject())->anchor_at({0, 1}, {310, -26}, {140, 26});
  voice->onValueChanged.AddListener([self](int) {
    if (self) self->change_voice();
  });
  ed->dpdn_voice_groups = voice;
  ed->t_voice = label(group, "t_voice", "", 9, kAmber, {0, 1}, {310, -56}, {140, 14});
  button(group, "btn_play_voice", {0, 1}, {456, -26}, {100, 26}, ed->t_play_voice, [self] {
    if (self) self->play_voice();
  }, false);

  ed->t_ranks = label(group, "t_ranks", "", 10, kAmber, {0, 1}, {12, -100}, {300, 16});
  for (int r = 0; r < kEditorRanks; ++r) {
    const size_t ri = static_cast<size_t>(r);
    // Columns are 112 apart and 104 wide, so rank 4 starts at 12 + 448 = 460 and ends at 564.
    const float x = 12 + 112.0f * static_cast<float>(r);
    ed->t_rank_names[ri] = label(group, "t_rank_" + std::to_string(r), "", 9, kText, {0, 1}, {x, -118}, {104, 14}, HAlign::Center);
    ed->t_rank_names[ri]->bold = true;
    // The 56 wide portrait is inset by 24 to stand centred in its 104 wide column. The callback
    // captures r by value, so each button keeps its own rank.
    Button* w = menu_look::picture_button(group, "btn_warrior_" + std::to_string(r), "", {0, 1}, {x + 24, -134}, {56, 56},
                                          [self, r] {
                                            if (self) self->Press_to_warriorIcon(r);
                                          },
                                          "ui/slot");
    ed->ic_warriors[ri] = w->gameObject().FindChild("Icon")->GetComponent<Image>();
    ed->t_rank_hints[ri] = label(group, "t_rank_hint_" + std::to_string(r), "", 7, kSilver, {0, 1}, {x, -192}, {104, 12}, HAlign::Center);
    button(group, "btn_equip_" + std::to_string(r), {0, 1}, {x, -206}, {104, 22}, ed->t_rank_equip[ri], [self, r] {
      if (self) self->Press_Change_Equip(r);
    }, false);
    ed->t_rank_equip[ri]->fontSize = 9;
  }

  ed->t_relations = label(group, "t_relations", "", 10, kAmber, {0, 1}, {12, -236}, {150, 16});
  ed->t_relat_hint = label(group, "t_relat_hint", "", 8, kSilver, {0, 1}, {160, -236}, {400, 16});
  for (int g = 0; g < kRelationGroups; ++g) {
    // Five buttons to a row: group 7 falls in column 2 of the second row, at x = 12 + 224 = 236
    // and y = -254 - 40 = -294.
    const float x = 12 + 112.0f * static_cast<float>(g % 5);
    const float y = -254 - 40.0f * static_cast<float>(g / 5);
    Ref<Text> t;
    button(group, "btn_relat_" + std::to_string(g), {0, 1}, {x, y}, {104, 36}, t, [self, g] {
      if (self) self->Press_Change_Status_group(g);
    }, false);
    t->fontSize = 8;
    t->lineSpacing = 1.1f;
    // Added in group order, so a label's position equals the group id its button passes to
    // Press_Change_Status_group.
    ed->array_t_label_relat_group.push_back(t);
  }
  ed->RelativeArray.assign(kRelationGroups, 0);
  button(group, "btn_delete", {0, 0}, {12, 10}, {200, 28}, ed->t_delete, [self] {
    if (self) self->Press_Delete_Ask();
  }, false);
  button(group, "btn_save", {1, 0}, {-12, 10}, {160, 28}, ed->t_save, [self] {
    if (self) self->PressSave();
  });

  // Equipment of one rank.
  GameObject* equip = overlay(root, "panel_equip", {380, 230});
  ed->panel_equip = equip;
  // Back closes the equipment without taking the choice, instead of asking to leave the game.
  panel_kit::on_back_key(equip, [self] {
    if (self && self->panel_equip) self->panel_equip->SetActive(false);
  });
  GameObject* eb = equip->FindChild("Box");
  ed->t_equip_title = label(eb, "t_equip_title", "", 12, kAmber, {0.5f, 1}, {0, -10}, {340, 20}, HAlign::Center);
  ed->t_weapon = label(eb, "t_weapon", "", 9, kSilver, {0, 1}, {20, -38}, {200, 14});
  // Starts without options; Press_Change_Equip fills it for the rank being opened.
  Dropdown* wd = ui::make_dropdown(eb, "dpdn_weapon", {});
  ui::rect(&wd->gameObject())->anchor_at({0, 1}, {20, -54}, {340, 40});
  wd->itemHeight = 34;
  // Marks a choice by the player. Press_Change_Equip sets the value without notifying, so opening
  // the panel doesn't raise the flag.
  wd->onValueChanged.AddListener([self](int) {
    if (self) self->weapon_touched = true;
  });
  ed->dpdn_weapon = wd;
  ed->t_armore = label(eb, "t_armore", "", 9, kSilver, {0, 1}, {20, -102}, {200, 14});
  Dropdown* ad = ui::make_dropdown(eb, "dpdn_armore", {});
  ui::rect(&ad->gameObject())->anchor_at({0, 1}, {20, -118}, {340, 40});
  ad->itemHeight = 34;
  ad->onValueChanged.AddListener([self](int) {
    if (self) self->armour_touched = true;
  });
  ed->dpdn_armore = ad;
  for (Dropdown* d : {wd, ad}) {
    // The picture spans 6 to 70 and the text begins at 78, so a long item name doesn't run under
    // it.
    if (d->captionImage) ui::rect(&d->captionImage->gameObject())->anchor_at({0, 0.5f}, {6, 0}, {64, 34});
    if (d->captionText) ui::rect(&d->captionText->gameObject())->stretch(78, 0, 20, 0);
  }
  button(eb, "btn_save_equip", {0.5f, 0}, {0, 12}, {160, 28}, ed->t_save_equip, [self] {
    if (self) self->Press_Save_Equip();
  });

  // Deleting the group, once confirmed.
  GameObject* del = overlay(root, "panel_delete", {340, 140});
  ed->panel_delete = del;
  // The back key counts as refusing, so leaving the question never deletes the group.
  panel_kit::on_back_key(del, [self] {
    if (self) self->Press_Delete_Cancel();
  });
  GameObject* db = del->FindChild("Box");
  ed->t_delete_question = label(db, "t_delete_question", "", 11, kText, {0.5f, 1}, {0, -14}, {310, 56}, HAlign::Center);
  button(db, "btn_delete_confirm", {0.5f, 0}, {-80, 14}, {140, 28}, ed->t_delete_confirm, [self] {
    if (self) self->Press_Delete_Groups();
  });
  button(db, "btn_delete_refuse", {0.5f, 0}, {80, 14}, {140, 28}, ed->t_delete_refuse, [self] {
    if (self) self->Press_Delete_Cancel();
  }, false);

  // on_shown decides between this panel and the empty one when the editor is displayed.
  group->SetActive(false);
  root->SetActive(false);
  return ed;
}

}  // namespace karvell
