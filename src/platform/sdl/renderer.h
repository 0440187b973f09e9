// Replays a frame's DrawList through an SDL_Renderer (a window's, or a software renderer on a
// surface in tests) and takes screenshots of what it drew.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "platform/render/draw_list.h"
#include "platform/sdl/soft_sprites.h"
#include "platform/sdl/text.h"
#include "platform/sdl/textures.h"

namespace platform {
class Assets;
}

namespace platform::sdl {

class Renderer {
 public:
  // `renderer` stays owned by the caller and must outlive this object.
  Renderer(SDL_Renderer* renderer, Assets& assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the list's colour and draws its commands; the caller presents.
  void draw(const DrawList& list);
  // A new scene runs: once it has drawn two frames, the pictures the old one used and the new one
  // does not are unloaded.
  void scene_changed();
  // Writes what the renderer's target holds now as PNG; call after draw, before presenting.
  bool save_screenshot(const std::filesystem::path& file);

  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  Fonts& fonts() { return fonts_; }
  TextRenderer& text() { return text_; }

 private:
  void sprite(const DrawSprite& s);
  void line(const DrawLine& l);
  void ring(const DrawRing& r);
  void rect(const DrawRect& r);
  void push_clip(const Rect& r);
  void pop_clip();
  void apply_clip();
  void flush(SDL_Texture* texture);
  // The part of an unrotated quad inside the clip (or the window); false when none of it is.
  bool clip_quad(Rect& dst, Rect& uv, const Texture* tex) const;
  void replay(const DrawCommand& command);
  // The list's pictures that are not loaded yet, loaded together (see TextureCache::preload).
  void preload_pictures(const DrawList& list);
  // The software renderer's way: the picture made ready at the size and tint it is drawn with,
  // copied whole. False when this sprite cannot go that way.
  bool soft_sprite(const DrawSprite& s, const Texture* tex, SDL_Color color, bool sliced);
  bool soft_fill(const Rect& r, SDL_Color color);
  // Draws the list's ground from the picture kept of it, redrawing that first when the ground
  // changed; false when this list's ground cannot be kept (then nothing was drawn).
  bool draw_kept_ground(const DrawList& list);

  SDL_Renderer* renderer_;
  bool software_ = false;
  int output_w_ = 0, output_h_ = 0;
  TextureCache textures_;
  Fonts fonts_;
  SoftSprites soft_;
  TextRenderer text_;
  std::vector<SDL_Rect> clips_;
  bool clipped_out_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // The software renderer's copy of the map ground as last drawn, and what it showed.
  SDL_Texture* ground_ = nullptr;
  int ground_w_ = 0, ground_h_ = 0;
  std::string ground_key_;
  uint64_t scene_changed_at_ = 0;  // the texture cache's frame of the last scene change
  int drop_in_ = -1;               // frames until the old scene's pictures go; -1: none pending
  std::string key_scratch_;
  std::vector<std::string_view> names_;
};

}  // namespace platform::sdl
