// Text through SDL_ttf: fonts by pixel size and weight, measured for layout and drawn from a
// cache of white textures tinted per run, so an unchanged label costs a few copies per frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/render/draw_list.h"
#include "platform/sdl/text_layout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {
class Assets;
}

namespace platform::sdl {

struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;  // empty: the regular face, emboldened
};
// The asset folder's fonts/main.ttf (and fonts/main_bold.ttf) when an artist put one there,
// else DejaVu Sans and DejaVu Sans Bold.
FontFiles choose_fonts(Assets& assets);

class Fonts final : public TextMetrics {
 public:
  explicit Fonts(FontFiles files);
  ~Fonts() override;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // nullptr when the font file cannot be opened (reported once).
  TTF_Font* get(float size, bool bold) const;
  static int pixel_size(float size);

  float width(std::string_view utf8, float size, bool bold) const override;
  FontMetrics metrics(float size, bool bold) const override;

 private:
  FontFiles files_;
  // Opened on first use of each size.
  mutable std::unordered_map<int, TTF_Font*> fonts_;
};

class SoftSprites;

class TextRenderer {
 public:
  // `soft` (software renderer only) tints the labels' textures once instead of at every copy.
  TextRenderer(SDL_Renderer* renderer, Fonts& fonts, SoftSprites* soft = nullptr);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  void draw(const DrawText& text);
  const TextLayout& layout(const DrawText& text);
  // Forgets textures and layouts that were not used for a while.
  void end_frame();
  size_t texture_count() const { return textures_.size(); }

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t used = 0;
  };
  struct CachedLayout {
    TextLayout layout;
    uint64_t used = 0;
  };
  const CachedTexture* texture(const std::string& utf8, float size, bool bold);

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  SoftSprites* soft_;
  std::unordered_map<std::string, CachedTexture> textures_;
  std::unordered_map<std::string, CachedLayout> layouts_;
  uint64_t frame_ = 0;
};

}  // namespace platform::sdl
