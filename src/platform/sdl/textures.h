// Images by asset name, loaded once per renderer. A missing or unreadable image is reported once
// and drawn as a magenta and black checker, so the hole is plain to see and nothing crashes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class Assets;
}

namespace platform::sdl {

struct Texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool placeholder = false;
  bool opaque = false;  // no alpha channel: drawn untinted it may be copied without blending
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, Assets& assets);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& get(std::string_view name);
  const Texture& placeholder() const { return placeholder_; }
  size_t size() const { return textures_.size(); }
  // Wall-clock seconds spent loading images so far.
  double load_seconds() const { return load_seconds_; }

 private:
  SDL_Renderer* renderer_;
  bool software_ = false;
  Assets& assets_;
  Texture placeholder_;
  std::unordered_map<std::string, Texture> textures_;
  double load_seconds_ = 0;
};

}  // namespace platform::sdl
