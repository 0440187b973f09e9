// Images by asset name, loaded once per renderer. A missing or unreadable image is reported once
// and drawn as a magenta and black checker, so the hole is plain to see and nothing crashes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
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
  uint64_t used = 0;    // the cache's frame when it was last asked for
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, Assets& assets);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const Texture& get(std::string_view name);
  // Loads those of the named pictures that are not loaded yet, decoding their files on several
  // threads at once: a scene's first frame asks for dozens, its map among them.
  void preload(const std::vector<std::string_view>& names);
  // The picture's size in pixels without loading it (from its file's header) when it is not
  // loaded yet; 0 x 0 for a missing or unreadable picture.
  std::pair<int, int> size_of(std::string_view name);
  const Texture& placeholder() const { return placeholder_; }
  size_t size() const { return textures_.size(); }
  // Wall-clock seconds spent loading images so far.
  double load_seconds() const { return load_seconds_; }

  void end_frame() { ++frame_; }
  uint64_t frame() const { return frame_; }
  // Unloads the images not asked for since frame `since`; `before_destroy` sees each texture
  // first. They load again when next asked for.
  void drop_unused_since(uint64_t since, const std::function<void(SDL_Texture*)>& before_destroy);

 private:
  // The texture of an image decoded into `surface` (nullptr: it did not decode, `error` says why).
  Texture make(const std::string& key, const std::filesystem::path& file, SDL_Surface* surface, const std::string& error);

  SDL_Renderer* renderer_;
  bool software_ = false;
  Assets& assets_;
  Texture placeholder_;
  std::unordered_map<std::string, Texture> textures_;
  std::unordered_map<std::string, std::pair<int, int>> header_sizes_;
  double load_seconds_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace platform::sdl
