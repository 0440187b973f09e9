// Pictures made ready for SDL's software renderer. It blends a tinted picture several times slower
// than an untinted one, and scales one through temporary surfaces on every draw; a busy map draws
// hundreds of tinted, scaled markers. So each (picture, size, tint) is scaled and tinted once,
// kept while it is used, and copied with plain alpha blending. Tinted fills of a rectangle go the
// same way, as a solid picture copied with the fill's opacity.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform::sdl {

// A decoded picture in the format its texture takes: ARGB8888 with alpha, RGB888 opaque. Safe on
// any thread (pictures are decoded and converted off the main thread). The surface itself when
// it is already so, else a new one; nullptr when SDL refuses.
SDL_Surface* texture_ready(SDL_Surface* surface);
// Textures the software renderer can read back: streaming, ARGB8888 with alpha or RGB888 opaque.
// Other renderers get the usual static texture. nullptr when SDL refuses.
SDL_Texture* make_texture(SDL_Renderer* renderer, SDL_Surface* surface, bool software);

class SoftSprites {
 public:
  explicit SoftSprites(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SoftSprites();
  SoftSprites(const SoftSprites&) = delete;
  SoftSprites& operator=(const SoftSprites&) = delete;

  struct Ready {
    SDL_Texture* texture = nullptr;  // draw 1:1 at the size asked for; nullptr: not available
    bool blend = true;               // false: copy without blending (opaque)
  };
  // `source` scaled to w x h (bilinear, as the renderer scales) and multiplied by `tint`. Only for
  // textures made by make_texture for the software renderer.
  Ready picture(SDL_Texture* source, int w, int h, SDL_Color tint);
  // A 9-slice picture at w x h: corners of `border` pixels kept (from `source_border` texture
  // pixels), edges and middle stretched, then tinted.
  Ready sliced(SDL_Texture* source, int w, int h, SDL_Color tint, int border, int source_border);
  // A solid w x h rectangle of the tint's colour, to be copied with the tint's opacity as its
  // alpha modulation.
  Ready fill(SDL_Color tint, int w, int h);

  // Drops everything made from `source`: call it before destroying a texture, whose address a
  // new one may take.
  void forget(SDL_Texture* source);
  // Drops what was not used for a while, and the oldest beyond the byte budget.
  void end_frame();
  size_t bytes() const { return bytes_; }
  size_t size() const { return entries_.size(); }

  static constexpr int kMaxSide = 1024;  // larger pictures are drawn the usual way

 private:
  struct Entry {
    SDL_Texture* source = nullptr;
    SDL_Texture* texture = nullptr;
    bool blend = true;
    size_t bytes = 0;
    uint64_t used = 0;
  };
  Ready remember(std::string key, SDL_Texture* source, SDL_Surface* made, bool blend);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace platform::sdl
