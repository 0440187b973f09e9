// The developer console of the game window: F2 shows a line to type commands of the command
// language into (the same commands as karvell-sim's --exec) and the last answers above it.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Engine;
class InputField;
class Text;
}  // namespace platform

namespace karvell {

class Console;

class DevConsole_Scripts : public platform::Component {
 public:
  static constexpr size_t kLines = 14;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::InputField> field;
  platform::Ref<platform::Text> output;

  // Runs one line as typed and shows what it answered.
  void run(const std::string& line);
  void toggle();

  void Awake() override;
  void Update() override;

 private:
  void show_lines();
  std::unique_ptr<Console> console_;
  std::deque<std::string> lines_;
};

// The console, hidden, on a root object kept across scene loads.
DevConsole_Scripts* attach_window_console(platform::Engine& engine);

}  // namespace karvell
