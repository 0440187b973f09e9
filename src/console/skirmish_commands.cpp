// The skirmish's commands: an entry of a drop-down chosen by two taps (the set-up panel is mostly
// drop-downs), and the set-up panel for "open".
#include <ostream>

#include "console/commands.h"
#include "console/console.h"
#include "persistence/pref_keys.h"
#include "platform/engine.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/query.h"
#include "skirmish/skirmish_setup.h"
#include "world/loader.h"

namespace karvell {

namespace {

using platform::GameObject;
using Args = Console::Args;

// Works by taps, as a player would, so an entry that cannot be tapped cannot be chosen. Success
// means that the taps were played; the printed value tells whether the choice was kept.
bool choose(Console& c, const Args& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2) {
    err << "choose: PATH ENTRY (a drop-down's path as texts prints it, and the entry's number from 0)\n";
    return false;
  }
  platform::Engine& e = c.engine();
  GameObject* w = platform::ui::find(e.scene(), a[0]);
  auto* dd = w ? w->GetComponent<platform::Dropdown>() : nullptr;
  // A path that finds nothing and a widget without a drop-down share this message.
  if (!dd) {
    err << "choose: no drop-down " << a[0] << "\n";
    return false;
  }
  if (!platform::ui::is_shown(w) || !dd->IsInteractable()) {
    err << "choose: " << a[0] << " is not shown or is disabled\n";
    return false;
  }
  // A list that is already open gets no first tap.
  if (!dd->IsExpanded()) {
    platform::ui::tap(e, w);
    c.play_scripted_input();
  }
  GameObject* list = dd->list();
  if (!list) {
    err << "choose: " << a[0] << " did not open\n";
    return false;
  }
  int entry = 0;
  // The upper bound comes from the options: four of them allow 0 to 3, and an empty list allows no
  // number at all. The list is open by now, so this failure and the next hide it again before
  // returning.
  if (!read_int(a[1], 0, static_cast<int>(dd->options.size()) - 1, entry, err, "choose ENTRY")) {
    dd->Hide();
    return false;
  }
  // Items are found by name under the opened list, so entry 2 is "List/Content/Item 2".
  GameObject* item = list->FindChild("List/Content/Item " + std::to_string(entry));
  if (!item || !platform::ui::tap(e, item)) {
    err << "choose: entry " << entry << " of " << a[0] << " cannot be tapped\n";
    dd->Hide();
    return false;
  }
  c.play_scripted_input();
  // The panel may refuse the choice (a group another row holds): the value says what stuck.
  out << a[0] << " = " << dd->value() << "\n";
  return true;
}

bool open_setup(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  platform::Engine& e = c.engine();
  if (!a.empty()) {
    err << "open skirmish_setup: no arguments\n";
    return false;
  }
  Loader* loader = Loader::lngc.get();
  // A missing loader and another kind of game are refused alike.
  if (!loader || loader->IdGame != pref::kGameSkirmish) {
    err << "open skirmish_setup: the open scene is not a skirmish sector\n";
    return false;
  }
  if (skirmish_setup(e)) {
    err << "open skirmish_setup: the set-up panel is open already\n";
    return false;
  }
  // Any one of these four panels shows that a mode is already under way, and the set-up must not
  // open over it.
  if (loader->SurvivePanel || loader->OperationPanel || loader->TeamPanel || loader->BestPanel) {
    err << "open skirmish_setup: this skirmish has started\n";
    return false;
  }
  // The last word is the set-up's own; its refusal is reported, not taken for success.
  if (!open_skirmish_setup(e)) {
    err << "open skirmish_setup: the set-up panel cannot open here\n";
    return false;
  }
  return true;
}

}  // namespace

void add_skirmish_commands(Console& c) {
  c.add("choose", "PATH ENTRY", "taps the drop-down at PATH open and taps its entry ENTRY (from 0); prints the value that stuck", choose);
  c.add_panel("skirmish_setup", "", "the skirmish set-up panel of a skirmish sector that has not started", open_setup);
}

}  // namespace karvell
