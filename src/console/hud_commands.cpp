// The in-game interface in the command language: its panels open as the player's own click
// would (a squad, a local, a mutant, the training queue, the PDA and its pages, a leader's
// dialogue, the perks, the pause menu), and "key" presses a key of the desktop conventions.
#include <charconv>
#include <map>

#include "ads/ads_script.h"
#include "console/commands.h"
#include "console/console.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "persistence/pref_keys.h"
#include "platform/ui/animator.h"
#include "sim/main_script.h"
#include "sim/sector_access.h"
#include "ui/contakt.h"
#include "ui/game_ui.h"
#include "ui/hud_panels.h"
#include "ui/pause_panel.h"
#include "ui/pda_panel.h"
#include "units/monster.h"
#include "units/squade.h"
#include "world/loader.h"
#include "world/local.h"

namespace karvell {

namespace {

using Args = Console::Args;
using platform::GameObject;

// Prints the message itself when there is no interface, so callers just return false on null and
// add no text of their own.
GameUI_Scripts* interface_of(Console& c, std::ostream& err) {
  GameUI_Scripts* gui = GameUI_Scripts::of(c.engine());
  if (!gui) err << "there is no in-game interface in this scene (a sector has one)\n";
  return gui;
}

// Runs frames until the side panel has slid in (or out) and filled itself: about 0.2 s of real
// time, which the game spends running as it would for the player.
void settle_side_panel(Console& c, GameUI_Scripts& gui) {
  // At most 90 frames run, so an animator that stays short of the awaited state cannot hang the
  // console. The state is tested before the step: a panel that has already settled costs no frame.
  for (int i = 0; i < 90; ++i) {
    const std::string& state = gui.panel_animator ? gui.panel_animator->current_state() : std::string("shown");
    // When opening, "shown" alone is not enough: a "reload" trigger still set means the panel has
    // yet to take up its new content. When closing, reaching "hidden" is the whole test.
    const bool settled = gui.Show ? state == "shown" && !gui.panel_animator->trigger_set("reload") : state == "hidden";
    if (settled) return;
    c.engine().step(c.frame_step);
  }
}

// Accepts a word only if it is a decimal number from end to end. "12" gives 12; "12x" fails
// because parsing stops before the x, "-1" because the type is unsigned, and an empty word or one
// too big for 64 bits by the error code. Use id only after a true result, since "12x" has already
// stored 12 in it.
bool read_id(const std::string& word, uint64_t& id) {
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
  return ec == std::errc() && p == word.data() + word.size();
}

bool open_squad(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "open squad: SQUAD (an id from the dump's squads, or a call-sign)\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  // The squad is looked up only once the interface is there, so the single null check below covers
  // both failures and only one of them gets reported.
  Squade_Scripts* squad = gui ? find_squad(c, a[0], err) : nullptr;
  if (!squad) return false;
  gui->select_squad(*squad);
  settle_side_panel(c, *gui);
  return true;
}

bool open_local(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  int id = 0;
  if (a.size() != 1) {
    err << "open local: LOCAL (its id, as the dump's locals list it)\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  // The order gives one message for each failure: no interface first, then a bad number, for which
  // read_int is handed err and the command's name.
  if (!gui || !read_int(a[0], 0, 998, id, err, "open local")) return false;
  // Null stands both for a missing loader and for an id without a local; both end in the same
  // message.
  Local_Scripts* local = Loader::lngc ? Loader::lngc->local(id) : nullptr;
  if (!local) {
    err << "open local: no local " << id << " in this sector\n";
    return false;
  }
  gui->select_local(*local);
  settle_side_panel(c, *gui);
  return true;
}

bool open_mutant(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  uint64_t id = 0;
  // The count is tested first, so a[0] is not touched when the command came without arguments.
  if (a.size() != 1 || !read_id(a[0], id)) {
    err << "open mutant: MUTANT (its object id, as the dump's mutants list it)\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  if (!gui) return false;
  // Finds the mutant by its object id among the scene's monsters and passes over the dead, so the
  // id of a killed one is refused like an unknown id. The return straight after settling matters:
  // settling runs game frames, and going on with this list afterwards could meet monsters
  // destroyed meanwhile.
  for (Monster_Scripts* m : c.engine().scene().FindObjectsOfType<Monster_Scripts>())
    if (m->gameObject().id() == id && !m->die) {
      gui->select_monster(*m);
      settle_side_panel(c, *gui);
      return true;
    }
  err << "open mutant: no living mutant " << id << "\n";
  return false;
}

bool open_training(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!a.empty()) {
    err << "open training: no arguments\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  if (!gui) return false;
  // The button is pressed only if the side panel is not already up with the training tag, so
  // repeating the command does not press it a second time.
  if (!(gui->Show && gui->shown_tag() == kTagCreater)) gui->Press_Open_Creater();
  settle_side_panel(c, *gui);
  return true;
}

// Frames of an opening animation (real time; the panels pause the game).
void settle_panel(Console& c) {
  // A fixed count, with no look at any animator: the time that passes is 20 times frame_step, for
  // example about 0.33 s if a step is 1/60 s.
  for (int i = 0; i < 20; ++i) c.engine().step(c.frame_step);
}

// Matches the word exactly, case included, so "Info" is refused. The tab is written only on a
// match, which lets a caller put its default there beforehand.
bool read_tab(const std::string& word, PdaTab& tab) {
  static const std::map<std::string, PdaTab> tabs = {
      {"info", PdaTab::Info}, {"squads", PdaTab::Squads}, {"contacts", PdaTab::Contacts}, {"journal", PdaTab::Journal}};
  auto it = tabs.find(word);
  if (it == tabs.end()) return false;
  tab = it->second;
  return true;
}

// Brings the PDA to the given tab whether or not it is open, and returns null with a message if it
// cannot. Both ways run the settling frames, so the caller finds the page ready to search or
// press.
pda_panel_Scripts* pda_on(Console& c, PdaTab tab, std::ostream& err) {
  if (!interface_of(c, err)) return nullptr;
  pda_panel_Scripts* pda = pda_panel_Scripts::of(c.engine());
  if (pda) {
    // A PDA that is already open is switched by its own tab buttons; open_pda below is only for
    // when none exists.
    switch (tab) {
      case PdaTab::Info: pda->press_info_panel(); break;
      case PdaTab::Squads: pda->press_squades_panel(); break;
      case PdaTab::Contacts: pda->press_contact_panel(); break;
      case PdaTab::Journal: pda->press_journal_panel(); break;
    }
  } else {
    pda = open_pda(c.engine(), tab);
  }
  if (!pda) err << "the PDA opens only in a running sector\n";
  else settle_panel(c);
  return pda;
}

bool open_pda_panel(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  PdaTab tab = PdaTab::Squads;
  // With no argument neither test applies and the default tab stays. Two or more words are refused
  // before a[0] is read as a tab, which the "tasks" and "contacts" commands rely on.
  if (a.size() > 1 || (a.size() == 1 && !read_tab(a[0], tab))) {
    err << "open pda: [info|squads|contacts|journal] (default squads, as the bottom bar's button opens it)\n";
    return false;
  }
  return pda_on(c, tab, err) != nullptr;
}

bool open_leader(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  int group = 0;
  if (a.size() != 1 || !read_int(a[0], 0, 10, group, err, "open leader")) {
    // The usage line is for a wrong count only; a number outside 0 to 10 is reported by read_int.
    if (a.size() != 1) err << "open leader: GROUP (a group id whose leader is on the contacts page)\n";
    return false;
  }
  // Known before anything opens: a command that is refused changes nothing.
  MainScript* msc = Loader::msc.get();
  const Groups_Scripts* g = msc ? msc->group(group) : nullptr;
  // The group must exist, have Open equal to 1, and be neither the custom group nor the player's.
  // Checking this on the data, before pda_on, keeps a refused command from opening the PDA and
  // pausing the game.
  if (!g || g->Open != 1 || group == kCustomGroup || group == msc->player_group_id()) {
    err << "open leader: group " << group << " is not on the contacts page (unknown to the player, the player's own, or the custom group)\n";
    return false;
  }
  pda_panel_Scripts* pda = pda_on(c, PdaTab::Contacts, err);
  auto* page = pda && pda->panel_contact ? pda->panel_contact->GetComponent<Contakt_Scripts>() : nullptr;
  if (!page) return false;
  // Cards with MySquade set are skipped even if their GroupIds matches, so the press lands on the
  // leader's card. If no card fits in spite of the check above, the same refusal is given, but by
  // then the PDA is open.
  for (Contakt_Npc_Scripts* card : page->cards())
    if (!card->MySquade && card->GroupIds == group) {
      card->Press();
      // One frame lets the press take effect before the next command looks at the screen.
      c.engine().step(c.frame_step);
      return true;
    }
  err << "open leader: group " << group << " is not on the contacts page (unknown to the player, the player's own, or the custom group)\n";
  return false;
}

bool open_perks(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (!a.empty()) {
    err << "open perks: no arguments\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  if (!gui) return false;
  gui->press_open_upgrade_panel();
  settle_panel(c);
  return true;
}

bool open_pause(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  // The numbers are used only inside this command: 1, 2 and 3 pick the checks and the button
  // below, and 0 presses nothing beyond the pause menu itself.
  static const std::map<std::string, int> pages = {{"main", 0}, {"saves", 1}, {"settings", 2}, {"turbo", 3}};
  auto it = a.empty() ? pages.find("main") : pages.find(a[0]);
  if (a.size() > 1 || it == pages.end()) {
    err << "open pause: [main|saves|settings|turbo]\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  if (!gui) return false;
  // Checked before the menu is opened, so that a refusal leaves the game running.
  if (it->second == 1 && sim::game_mode() != pref::kGameCampaign) {
    err << "open pause saves: saving works only in a campaign\n";
    return false;
  }
  const Ads_Script* ads = Ads_Script::Instance.get();
  // The turbo page needs either a ready reward or a time scale of at least 2. At scale 1 with no
  // advertisement the command stops here; at scale 2 it goes on without one.
  if (it->second == 3 && !(ads && ads->TurboRewardIsReady) && sim::time_scale() < 2) {
    err << "open pause turbo: the turbo page shows once a turbo advertisement is ready or turbo is on\n";
    return false;
  }
  // A pause menu that is already open is reused. Otherwise the button is pressed and the panel
  // searched for again after the opening frames, since it may not have existed before.
  PausePanel_Scripts* pp = c.engine().scene().FindObjectOfType<PausePanel_Scripts>();
  if (!pp) {
    gui->Press_pauseset();
    settle_panel(c);
    pp = c.engine().scene().FindObjectOfType<PausePanel_Scripts>();
  }
  if (!pp) {
    err << "open pause: the pause menu opens only in a running sector\n";
    return false;
  }
  // The early checks went by game state; this one and the next go by the real buttons, so a page
  // whose button a player could not press is not forced open. A refusal here leaves the pause menu
  // open.
  if (it->second == 1 && !(pp->btn_savefiles && pp->btn_savefiles->IsInteractable())) {
    err << "open pause saves: saving works only in a campaign\n";
    return false;
  }
  if (it->second == 3 && !(pp->btn_turbo && pp->btn_turbo->gameObject().activeSelf())) {
    err << "open pause turbo: the turbo page shows once a turbo advertisement is ready or turbo is on\n";
    return false;
  }
  switch (it->second) {
    case 1: pp->press_show_savefile_panel(); break;
    case 2: pp->press_show_settings_panel(); break;
    case 3: pp->press_show_turbo_panel(); break;
    default: break;
  }
  c.engine().step(c.frame_step);
  return true;
}

// Built on the first call and shared by lookup and error text. The map is ordered by character
// code, so the error lists 1, 2, A, D, Down, Enter and so on, not the order written here.
const std::map<std::string, platform::Key>& key_names() {
  using platform::Key;
  static const std::map<std::string, Key> keys = {
      {"Escape", Key::Escape}, {"Space", Key::Space}, {"P", Key::P},       {"1", Key::Digit1}, {"2", Key::Digit2},
      {"F5", Key::F5},         {"Left", Key::Left},   {"Right", Key::Right}, {"Up", Key::Up},   {"Down", Key::Down},
      {"W", Key::W},           {"A", Key::A},         {"S", Key::S},       {"D", Key::D},      {"Enter", Key::Enter}};
  return keys;
}

bool key(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  const auto& names = key_names();
  // A wrong number of arguments is turned into a failed lookup, so both mistakes get the list of
  // keys.
  auto it = a.size() == 1 ? names.find(a[0]) : names.end();
  if (it == names.end()) {
    err << "key: one of";
    for (const auto& [name, k] : names) err << " " << name;
    err << "\n";
    return false;
  }
  c.engine().input().press_key(it->second);
  c.play_scripted_input();
  // The interface is fetched after the key has played, as the press may have changed what is open.
  // It is not required: in a scene without one the key still goes through and the wait is left
  // out.
  if (GameUI_Scripts* gui = GameUI_Scripts::of(c.engine())) settle_side_panel(c, *gui);
  return true;
}

bool fill(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "fill: SQUAD (id or call-sign)\n";
    return false;
  }
  GameUI_Scripts* gui = interface_of(c, err);
  Squade_Scripts* squad = gui ? find_squad(c, a[0], err) : nullptr;
  if (!squad) return false;
  // Calls the interface's method directly. No panel is opened and no frame is run, so a panel on
  // screen has had no frame yet to follow the change.
  gui->press_add_all_item_to_squade(*squad);
  return true;
}

}  // namespace

// Names given to add are commands by themselves; those given to add_panel come after "open", as
// their error texts show.
void add_hud_commands(Console& c) {
  c.add("fill", "SQUAD",
        "the interface's developer fill: the squad's inventory becomes five of nearly every catalogue item", fill);
  c.add("key", "KEY",
        "presses a key as the keyboard would: Escape (back, pause menu), Space or P (hold the game), 1 and 2 "
        "(speeds), F5 (quicksave), arrows or W A S D (move the map for one frame), Enter",
        key);
  c.add_panel("squad", "SQUAD", "selects a squad (dump id or call-sign) as a click on its warrior would: the side panel",
              open_squad);
  c.add_panel("local", "LOCAL", "selects a local (its id) as a click on its marker would", open_local);
  c.add_panel("mutant", "MUTANT", "selects a mutant (its object id) as a click on it would", open_mutant);
  c.add_panel("training", "", "shows the training queue in the side panel, as the bottom bar's button does", open_training);
  c.add_panel("pda", "[info|squads|contacts|journal]",
              "opens the PDA on a tab (squads: the roster with hiring and mercenaries; info: tasks, commander, perks)",
              open_pda_panel);
  // Passes to open_pda_panel with the tab filled in. Any argument of the user's is replaced by a
  // surplus "x", which makes two words and so gets the usage error: "open tasks foo" is refused,
  // not ignored.
  c.add_panel("tasks", "", "opens the PDA's task and status page", [](Console& c, const Args& a, std::ostream& o, std::ostream& e) {
    return open_pda_panel(c, a.empty() ? Args{"info"} : Args{"info", "x"}, o, e);
  });
  c.add_panel("contacts", "", "opens the PDA's contacts page", [](Console& c, const Args& a, std::ostream& o, std::ostream& e) {
    return open_pda_panel(c, a.empty() ? Args{"contacts"} : Args{"contacts", "x"}, o, e);
  });
  c.add_panel("leader", "GROUP", "opens the dialogue with a group leader from the contacts page (its answers are buttons to press)",
              open_leader);
  c.add_panel("perks", "", "opens the perk panel, as the bottom bar's button does", open_perks);
  c.add_panel("pause", "[main|saves|settings|turbo]", "opens the pause menu (Escape), on one of its pages", open_pause);
}

}  // namespace karvell
