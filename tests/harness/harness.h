// The test harness: boots the game headless with a seed and a temporary data folder, loads
// scenes, steps frames, injects pointer input and reads widgets. See README.md beside it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/math.h"

namespace karvell::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class Harness {
 public:
  // `with_game_scenes`: register the game's scenes (the same ones the game and the runner load).
  explicit Harness(uint64_t seed = 1, bool with_game_scenes = false);
  ~Harness();

  platform::Engine& engine() { return *engine_; }
  platform::Scene& scene() { return engine_->scene(); }
  const std::filesystem::path& data_dir() const { return data_.path(); }

  // Loads at once; false when there is no such scene.
  bool load_scene(int index);

  void step_frames(int frames, float dt = 1.0f / 60.0f);
  void step_seconds(double seconds, float dt = 1.0f / 60.0f);

  // Pointer gestures at window pixels or at map positions (canvas units, through the camera);
  // each runs its frames to the end before returning.
  void tap_screen(platform::Vec2 pixels);
  void tap_map(platform::Vec2 map);
  void drag_screen(platform::Vec2 from, platform::Vec2 to, int steps = 6);
  void drag_map(platform::Vec2 from, platform::Vec2 to, int steps = 6);
  // Taps the centre of a widget found by its object path; false when it is not there.
  bool tap_widget(std::string_view path);
  void type_text(std::string_view utf8);

  // An object by path from a root ("Canvas/Panel/btn_ok"), inactive ones included; nullptr if absent.
  platform::GameObject* find(std::string_view path);
  // The text of the Text widget at `path` (or of the first Text below it); "" when there is none.
  std::string text(std::string_view path);
  // Active in the hierarchy and, for a selectable widget, interactable.
  bool is_shown(std::string_view path);
  bool is_interactable(std::string_view path);

 private:
  void run_scripted_input();

  TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace karvell::testing
