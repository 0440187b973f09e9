// Replays a frame's DrawList through an SDL_Renderer (a window's, or a software renderer on a
// surface in tests) and takes screenshots of what it drew.
#pragma once

#include <filesystem>
#include <vector>

#include <SDL.h>

#include "platform/render/draw_list.h"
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

  // Clears to the list's colour and draws its commands; the caller presents.
  void draw(const DrawList& list);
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

  SDL_Renderer* renderer_;
  TextureCache textures_;
  Fonts fonts_;
  TextRenderer text_;
  std::vector<SDL_Rect> clips_;
  bool clipped_out_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform::sdl
