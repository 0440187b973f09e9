/*
 * Turns text into calls of registered commands. A script is cut into lines, a line into commands
 * at ";", a command into words, and the first word picks an entry from the command map, or the
 * second from the panel map when the first is "open". Both maps are filled while the console is
 * constructed. Failures travel up as false, while the commands after a failed one still run. The
 * argument readers at the end serve the commands themselves.
 */
#include "console/console.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "console/commands.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace karvell {

namespace {

// "\r" counts as blank because run_script cuts only at "\n", so a script with CRLF line ends would
// otherwise leave it on each line's last word.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The commands of one line: ";" separates them outside quotes.
std::vector<std::string_view> split_commands(std::string_view line) {
  // The pieces are views into `line` and keep their quotes and backslashes for split_words. For
  // example, press "a;b"; step 1 gives two pieces, since the first ";" is inside quotes.
  std::vector<std::string_view> out;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Skips the escaped character, so \" does not toggle the quoting and \; does not split.
    if (c == '\\' && i + 1 < line.size()) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      out.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  // The rest after the last ";" may be empty; run_line skips empty pieces.
  out.push_back(line.substr(start));
  return out;
}

}  // namespace

Console::Console(platform::Engine& engine) : engine_(engine) { add_all_commands(*this); }

void Console::add(const std::string& name, const std::string& usage, const std::string& help, Command run) {
  // Adding a name again replaces its entry.
  commands_[name] = {usage, help, std::move(run)};
}

void Console::add_panel(const std::string& name, const std::string& usage, const std::string& help, Command open) {
  panels_[name] = {usage, help, std::move(open)};
}

bool Console::split_words(std::string_view command, Args& words, std::string& error) {
  words.clear();
  std::string word;
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\\' && i + 1 < command.size()) {
      // Works inside quotes too. A backslash at the very end has nothing to escape and stays in
      // the word.
      word += command[++i];
      in_word = true;
    } else if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so "" yields an empty argument instead of none.
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) {
    error = "a quote is not closed";
    return false;
  }
  if (in_word) words.push_back(std::move(word));
  return true;
}

bool Console::run_one(std::string_view command, std::ostream& out, std::ostream& err) {
  Args words;
  std::string error;
  if (!split_words(command, words, error)) {
    err << "'" << command << "': " << error << "\n";
    return false;
  }
  if (words.empty()) return true;
  // Copied, since the erase below shifts the words.
  const std::string name = words.front();
  words.erase(words.begin());
  // "open" is handled before the command map is searched, so an entry added there under that name
  // would not be reached.
  if (name == "open") {
    if (words.empty()) {
      err << "open: which panel? (see help)\n";
      return false;
    }
    auto it = panels_.find(words.front());
    if (it == panels_.end()) {
      err << "open: no panel '" << words.front() << "' (see help)\n";
      return false;
    }
    words.erase(words.begin());
    return it->second.run(*this, words, out, err);
  }
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    err << name << ": no such command (see help)\n";
    return false;
  }
  return it->second.run(*this, words, out, err);
}

bool Console::run_line(std::string_view line, std::ostream& out, std::ostream& err) {
  bool ok = true;
  for (std::string_view command : split_commands(line)) {
    command = trim(command);
    if (command.empty()) continue;
    // run_one stands left of && so that it runs even after an earlier failure.
    ok = run_one(command, out, err) && ok;
  }
  return ok;
}

bool Console::run_script(std::string_view text, std::ostream& out, std::ostream& err) {
  bool ok = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // The npos case needs its own branch: npos + 1 wraps to 0, and the last line would be run
    // again without end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    ok = run_line(line, out, err) && ok;
  }
  return ok;
}

std::string Console::help() const {
  std::ostringstream s;
  auto entry = [&](const std::string& name, const Entry& e) {
    std::string head = "  " + name + (e.usage.empty() ? "" : " " + e.usage);
    s << head;
    // Help texts start at column 30. "  dump [SECTION]" has 16 characters and gets 14 spaces; a
    // head of 30 or more puts its help on the next line.
    if (head.size() < 30) s << std::string(30 - head.size(), ' ');
    else s << "\n" << std::string(30, ' ');
    s << e.help << "\n";
  };
  for (const auto& [name, e] : commands_) entry(name, e);
  s << "  open PANEL ARGS             opens a panel as the player's own action would:\n";
  for (const auto& [name, e] : panels_) entry("open " + name, e);
  return s.str();
}

void Console::play_scripted_input() {
  // A tap takes two frames, a drag a few more; a frame more lets the release's effects land.
  while (engine_.input().scripted_frames() > 0) engine_.step(frame_step);
  engine_.step(frame_step);
}

bool read_int(const std::string& text, int lo, int hi, int& out, std::ostream& err, std::string_view what) {
  int v = 0;
  // from_chars takes no leading blank or plus sign. Comparing `p` with the end refuses "12x", and
  // `out` is written only on success.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) {
    err << what << ": not a whole number: '" << text << "'\n";
    return false;
  }
  if (v < lo || v > hi) {
    err << what << ": " << v << " is outside " << lo << ".." << hi << "\n";
    return false;
  }
  out = v;
  return true;
}

bool read_float(const std::string& text, float lo, float hi, float& out, std::ostream& err, std::string_view what) {
  float v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The finite test must come before the range test: from_chars accepts "nan", which compares
  // false with both bounds and would pass.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) {
    err << what << ": not a number: '" << text << "'\n";
    return false;
  }
  if (v < lo || v > hi) {
    err << what << ": " << text << " is outside " << lo << ".." << hi << "\n";
    return false;
  }
  out = v;
  return true;
}

}  // namespace karvell
