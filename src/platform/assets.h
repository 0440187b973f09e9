// Where pictures, sounds, the font and the content data are found. Asset names are keys such as
// "ui/button" or "sfx/click", relative to the asset folder and without extension.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/engine.h"

namespace platform {

class Assets : public Service {
 public:
  explicit Assets(Engine& engine);

  // $KARVELL_ASSET_DIR, else <executable folder>/../assets, else the build tree's assets.
  const std::filesystem::path& asset_dir() const { return asset_dir_; }
  // $KARVELL_CONTENT_DIR, else the source tree's content, else <executable folder>/../content.
  const std::filesystem::path& content_dir() const { return content_dir_; }

  // Each returns the file's path, or an empty path when the file is missing or the name is
  // refused (absolute, or with a ".." part); either is reported once per name.
  std::filesystem::path image_path(std::string_view name);  // <dir>/<name>.png, else .jpg
  std::filesystem::path sound_path(std::string_view name);  // <dir>/<name>.ogg, else .wav
  // <dir>/fonts/main.ttf, else the system's DejaVu Sans.
  std::filesystem::path font_path();

  static bool is_valid_name(std::string_view name);

 private:
  std::filesystem::path find(std::string_view name, std::initializer_list<std::string_view> extensions);

  std::filesystem::path asset_dir_;
  std::filesystem::path content_dir_;
};

}  // namespace platform
