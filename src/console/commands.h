// The console's commands, a file for each area; add_all_commands lists them. An area adds its
// commands (and the panels "open" opens) in its own file and one line in commands.cpp.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace karvell {

class Console;
class Squade_Scripts;

void add_all_commands(Console& console);
// help, press, texts, drag, step, speed, dump, save, load (core_commands.cpp).
void add_core_commands(Console& console);
// choose, open skirmish_setup (skirmish_commands.cpp).
void add_skirmish_commands(Console& console);
// clock, money, exp, inf, war, capture, squad, spawn, order, give, use, blowout, mutants
// (world_commands.cpp).
void add_world_commands(Console& console);
// The main menu's panels for "open"; ads-fail, ads-show (menu_commands.cpp).
void add_menu_commands(Console& console);
// open interaction, inventory, trade, exchange, quest, journal (encounter_commands.cpp).
void add_encounter_commands(Console& console);
// key, and the in-game interface's panels for open (hud_commands.cpp).
void add_hud_commands(Console& console);

// The squad named by `word` in the open sector: its object id (as the dump's "squads" list it) or
// its call-sign; nullptr with the reason on `err`.
Squade_Scripts* find_squad(Console& console, const std::string& word, std::ostream& err);

// One shown widget as "texts" lists it: its path in the scene, its kind and state ("button
// enabled", "toggle enabled on", ...) and, for texts and selectables, the text it shows.
struct ShownWidget {
  const platform::GameObject* object = nullptr;
  std::string path, state, text;
  bool has_text = false;
};
// Every shown widget below `root` (nullptr: every root of the interface), parents first, after a
// layout pass; `rich` keeps the rich-text tags.
std::vector<ShownWidget> shown_widgets(platform::Engine& engine, const platform::GameObject* root, bool rich);
// The widget's line of the "texts" listing: path, state and the text quoted, tab-separated.
std::string texts_line(const ShownWidget& widget);

}  // namespace karvell
