// The commands every area builds on: reading and pressing widgets, ordering a squad as a drag
// would, running time, the dump, saving and loading.
#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

#include "console/commands.h"
#include "console/console.h"
#include "kit/world_dump.h"
#include "persistence/game_start.h"
#include "persistence/savefile_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/query.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "units/squade.h"
#include "world/loader.h"

namespace karvell {

namespace {

using platform::GameObject;
using Args = Console::Args;

// Climbs from the object to its root, putting each parent's name in front, so the result reads
// from the root down, as in "Canvas/Menu/Start".
std::string path_of(const GameObject* o) {
  std::string path = o->name;
  for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// One line of text as a quoted string: line breaks and quotes escaped.
std::string quoted(const std::string& s) {
  // Backslashes are escaped as well, so a line break in the text can be told from a literal
  // backslash followed by "n".
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

// "button enabled", "toggle on", "slider 0.5", ... for a widget; empty for plain objects.
std::string state_of(const GameObject& o) {
  // The order of the tests decides the kind. Dropdown, input field, toggle and slider are usable
  // as Selectable too, so they are asked for first, and whatever Selectable is left is listed as a
  // button.
  auto flag = [](const platform::Selectable& s) { return s.IsInteractable() ? std::string(" enabled") : std::string(" disabled"); };
  if (auto* d = o.GetComponent<platform::Dropdown>()) return "dropdown" + flag(*d) + " value=" + std::to_string(d->value());
  if (auto* f = o.GetComponent<platform::InputField>()) return "input" + flag(*f) + " value=" + quoted(f->text());
  if (auto* t = o.GetComponent<platform::Toggle>()) return std::string("toggle") + flag(*t) + (t->isOn() ? " on" : " off");
  if (auto* s = o.GetComponent<platform::Slider>()) {
    std::ostringstream v;
    // The stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    v << s->value();
    return "slider" + flag(*s) + " value=" + v.str();
  }
  if (auto* b = o.GetComponent<platform::Selectable>()) return "button" + flag(*b);
  // Asked last, so an object that carries both a text and a selectable is listed as the
  // selectable.
  if (o.GetComponent<platform::Text>()) return "text";
  return {};
}

// Walks the tree depth first, adding an object before its children. An object with an empty state
// adds no entry, but its children are still visited.
void collect_widgets(const GameObject& o, bool rich, std::vector<ShownWidget>& out) {
  // Ends the whole branch: nothing below an object that is not shown is visited.
  if (!platform::ui::is_shown(&o)) return;
  if (std::string state = state_of(o); !state.empty()) {
    // The entry points at the object without owning it, so it must not be used after the object is
    // destroyed.
    ShownWidget w{&o, path_of(&o), std::move(state), {}, false};
    // The object's own text comes first; a selectable without one gets the text the ui query finds
    // for it.
    if (auto* t = o.GetComponent<platform::Text>()) {
      w.text = rich ? t->text : platform::strip_rich_text(t->text);
      w.has_text = true;
    } else if (o.GetComponent<platform::Selectable>()) {
      w.text = rich ? platform::ui::text_of(&o) : platform::ui::plain_text_of(&o);
      w.has_text = true;
    }
    out.push_back(std::move(w));
  }
  for (const GameObject* c : o.children()) collect_widgets(*c, rich, out);
}

// Taps the centre of a widget through the input system instead of calling its handler. Each check
// has its own reason on `err`, and no input is queued until they have all passed.
bool press(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "press: one widget path, as texts prints it\n";
    return false;
  }
  platform::Engine& e = c.engine();
  GameObject* w = platform::ui::find(e.scene(), a[0]);
  if (!w) {
    err << "press: no object " << a[0] << "\n";
    return false;
  }
  if (!platform::ui::is_shown(w)) {
    err << "press: " << a[0] << " is not shown\n";
    return false;
  }
  // Only a Selectable can be disabled; an object without one goes on to the placement and cover
  // checks.
  if (auto* s = w->GetComponent<platform::Selectable>(); s && !s->IsInteractable()) {
    err << "press: " << a[0] << " is disabled\n";
    return false;
  }
  const auto centre = platform::ui::screen_center(e, w);
  if (!centre) {
    err << "press: " << a[0] << " has no place on the screen\n";
    return false;
  }
  // A finger lands on what is drawn on top there: a box over the widget, or the widget scrolled
  // out of its view, would take the tap instead, and a script would go wrong unnoticed.
  const GameObject* hit = e.ui().raycast(*centre);
  bool on_widget = false;
  // The ray may hit a descendant, such as a button's label, so the climb from the hit object
  // accepts the widget itself or any of its ancestors' paths that lead to it.
  for (const GameObject* o = hit; o && !on_widget; o = o->parent()) on_widget = o == w;
  if (!on_widget) {
    err << "press: " << a[0] << " is covered by " << (hit ? path_of(hit) : std::string("nothing that takes a tap")) << "\n";
    return false;
  }
  e.input().tap(*centre);
  // tap only queues the input. Playing it here means the next command on the line finds the tap
  // already handled.
  c.play_scripted_input();
  return true;
}

bool texts(Console& c, const Args& a, std::ostream& out, std::ostream& err) {
  // A copy, because the option is removed from the front and `a` is const.
  Args rest = a;
  bool rich = false;
  if (!rest.empty() && rest.front() == "--rich") {
    rich = true;
    rest.erase(rest.begin());
  }
  if (rest.size() > 1) {
    err << "texts: at most one path\n";
    return false;
  }
  platform::Engine& e = c.engine();
  const GameObject* root = nullptr;
  if (!rest.empty()) {
    root = platform::ui::find(e.scene(), rest[0]);
    if (!root) {
      err << "texts: no object " << rest[0] << "\n";
      return false;
    }
  }
  for (const ShownWidget& w : shown_widgets(e, root, rich)) out << texts_line(w) << "\n";
  return true;
}

bool drag(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 3) {
    err << "drag: SQUAD X Z (a squad id or call-sign and a ground position)\n";
    return false;
  }
  float x = 0, z = 0;
  // The position is checked before the squad is looked up. || stops at the first bad value, so
  // only one reason is written.
  if (!read_float(a[1], -7, 7, x, err, "drag X") || !read_float(a[2], -7, 7, z, err, "drag Z")) return false;
  Squade_Scripts* squad = find_squad(c, a[0], err);
  if (!squad) return false;
  // Without a Loader instance there is no player group to compare with, and the order is refused
  // as well.
  if (!Loader::lngc || squad->GroupId != Loader::lngc->IdGroup) {
    err << "drag: squad " << a[0] << " is not the player's\n";
    return false;
  }
  // X and Z span the ground, so the height is 0.
  squad->SquadeMoveStart({x, 0, z});
  return true;
}

bool step(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  float seconds = 0;
  // The count is tested first, so a[0] is read only when it exists. read_float writes its own
  // reason, which is why the usage line below is printed only for a wrong count.
  if (a.size() != 1 || !read_float(a[0], 0, 1e6f, seconds, err, "step SECONDS")) {
    if (a.size() != 1) err << "step: SECONDS of real time\n";
    return false;
  }
  c.engine().run_for(seconds, c.frame_step);
  return true;
}

bool speed(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  float s = 0;
  if (a.size() != 1) {
    err << "speed: one game speed (0 pauses)\n";
    return false;
  }
  if (!read_float(a[0], 0, 1000, s, err, "speed")) return false;
  // The scale stays set after the command returns, so later commands run at this speed until it is
  // changed.
  c.engine().time.timeScale = s;
  return true;
}

bool dump(Console& c, const Args& a, std::ostream& out, std::ostream& err) {
  if (a.size() > 1) {
    err << "dump: at most one section\n";
    return false;
  }
  const nlohmann::json world = dump_world(c.engine());
  if (a.empty()) {
    out << dump_text(world) << "\n";
    return true;
  }
  // The test must come before world[a[0]]: on a const json object, operator[] with a missing key
  // is undefined behaviour.
  if (!world.contains(a[0])) {
    err << "dump: no section '" << a[0] << "'\n";
    return false;
  }
  out << dump_text(world[a[0]]) << "\n";
  return true;
}

bool save(Console& c, const Args& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 1 || a[0].empty()) {
    err << "save: one save name\n";
    return false;
  }
  SavefileController_scr& store = ensure_savefile_controller(c.engine().scene());
  // `saved` is tested as a success flag and carries the reason when it is false.
  if (auto saved = store.savegame(a[0]); !saved) {
    err << "save: " << saved.error << "\n";
    return false;
  }
  out << "saved " << store.path_for_name(a[0]) << "\n";
  return true;
}

// Works in two stages: the campaign is prepared from the save, which yields the scene to load, and
// only a successful preparation goes on to replace the scene. The closing frame has zero length,
// so the start-up runs without adding time to the clock.
bool load(Console& c, const Args& a, std::ostream&, std::ostream& err) {
  if (a.size() != 1) {
    err << "load: one save name, as the save list shows it\n";
    return false;
  }
  platform::Engine& e = c.engine();
  const SectorStart start = prepare_saved_campaign(e, a[0]);
  if (!start.ok()) {
    err << "load: " << start.error << "\n";
    return false;
  }
  if (!e.LoadSceneNow(start.scene)) {
    err << "load: no scene " << start.scene << "\n";
    return false;
  }
  // The sector's start-up runs in its first frame.
  e.step(0);
  return true;
}

}  // namespace

// Layout runs before the walk so that the listing does not describe widgets from an outdated
// layout. With a `root` only that branch is walked.
std::vector<ShownWidget> shown_widgets(platform::Engine& engine, const GameObject* root, bool rich) {
  engine.ui().layout();
  std::vector<ShownWidget> out;
  if (root) {
    collect_widgets(*root, rich, out);
    return out;
  }
  // Roots without a Canvas or RectTransform are not part of the interface and are passed over with
  // everything below them.
  for (GameObject* r : engine.scene().roots())
    if (r->GetComponent<platform::Canvas>() || r->GetComponent<platform::RectTransform>()) collect_widgets(*r, rich, out);
  return out;
}

std::string texts_line(const ShownWidget& w) {
  std::string line = w.path + "\t" + w.state;
  if (w.has_text) line += "\t" + quoted(w.text);
  return line;
}

Squade_Scripts* find_squad(Console& c, const std::string& word, std::ostream& err) {
  uint64_t id = 0;
  auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
  // Only a word that parses as a number to its last character is an id: "12" is matched with
  // object ids, "12a" with call-signs. A word of digits that fits in 64 bits is therefore not
  // compared with call-signs.
  const bool by_id = ec == std::errc() && p == word.data() + word.size();
  for (GameObject* o : c.engine().scene().FindGameObjectsWithTag(kTagSquad)) {
    auto* squad = o->GetComponent<Squade_Scripts>();
    // Squads without warriors are passed over, so a dead squad does not hide a living one with the
    // same call-sign. The first match in the scene's order wins.
    if (squad && (by_id ? o->id() == id : squad->PlNameSq == word) && squad->warrior_count() > 0) return squad;
  }
  err << "no living squad " << word << " in this scene\n";
  return nullptr;
}

// The usage strings are only shown by help; each function checks its arguments itself.
void add_core_commands(Console& c) {
  c.add("help", "", "lists the commands", [](Console& console, const Args&, std::ostream& out, std::ostream&) {
    out << console.help();
    return true;
  });
  c.add("press", "PATH", "taps the widget at PATH as a finger would (it must be shown and enabled)", press);
  c.add("texts", "[--rich] [PATH]",
        "prints every shown widget below PATH (default: the interface) with its kind, state and text", texts);
  c.add("drag", "SQUAD X Z", "orders the player's squad (id or call-sign) to the ground position X Z, as a drag would", drag);
  c.add("step", "SECONDS", "runs the game for SECONDS of real time at the frame step", step);
  c.add("speed", "X", "sets the game speed (0 pauses game time)", speed);
  c.add("dump", "[SECTION]", "prints the world dump, or one of its sections", dump);
  c.add("save", "NAME", "saves the campaign as NAME, as the pause menu would", save);
  c.add("load", "NAME", "continues the campaign of the save NAME in its last sector", load);
}

}  // namespace karvell
