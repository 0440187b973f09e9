// The command language of the headless runner and the game's development console: one line holds
// commands separated by ";", each a name and its arguments ("quoted" arguments keep their
// spaces). Commands change the world only through the rules' own entry points and panels only as a
// tap would; a command refuses bad arguments with one line on the error stream and changes
// nothing then.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace karvell {

class Console {
 public:
  using Args = std::vector<std::string>;
  // True when the command did what it says; false after writing why to `err`.
  using Command = std::function<bool(Console&, const Args& args, std::ostream& out, std::ostream& err)>;

  explicit Console(platform::Engine& engine);

  platform::Engine& engine() const { return engine_; }

  // `usage` is the argument pattern ("NAME [SECONDS]"), `help` one sentence; both show in help.
  void add(const std::string& name, const std::string& usage, const std::string& help, Command run);
  // A panel that "open NAME ARGS" opens as the player's own action would.
  void add_panel(const std::string& name, const std::string& usage, const std::string& help, Command open);

  // Runs every command of `line`; false when any failed (each failure has its line on `err`).
  // A failing command does not stop the ones after it.
  bool run_line(std::string_view line, std::ostream& out, std::ostream& err);
  // One line after another; "#" starts a comment line.
  bool run_script(std::string_view text, std::ostream& out, std::ostream& err);

  // Every command and panel with its usage and help, for --help.
  std::string help() const;

  // Splits one command into words; quotes group, a backslash keeps the next character.
  static bool split_words(std::string_view command, Args& words, std::string& error);

  // Runs frames of the engine's step until the scripted pointer input has been played.
  void play_scripted_input();
  float frame_step = 1.0f / 60.0f;

 private:
  struct Entry {
    std::string usage, help;
    Command run;
  };
  bool run_one(std::string_view command, std::ostream& out, std::ostream& err);

  platform::Engine& engine_;
  std::map<std::string, Entry> commands_;
  std::map<std::string, Entry> panels_;
};

// Argument readers for commands: false (with the reason in `err`) for anything that is not a
// whole number in [lo, hi], or not a finite number in [lo, hi].
bool read_int(const std::string& text, int lo, int hi, int& out, std::ostream& err, std::string_view what);
bool read_float(const std::string& text, float lo, float hi, float& out, std::ostream& err, std::string_view what);

}  // namespace karvell
