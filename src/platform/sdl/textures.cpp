#include "platform/sdl/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/sdl/soft_sprites.h"
#include "platform/timings.h"

namespace platform::sdl {

namespace {
constexpr int kCheckerSize = 16;
constexpr int kCheckerCell = 4;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Assets& assets) : renderer_(renderer), assets_(assets) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name) == "software";
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCheckerSize, kCheckerSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    for (int y = 0; y < kCheckerSize; ++y)
      for (int x = 0; x < kCheckerSize; ++x) {
        const bool magenta = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
        const SDL_Rect px{x, y, 1, 1};
        SDL_FillRect(s, &px, magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 0, 0, 0, 255));
      }
    placeholder_.texture = make_texture(renderer_, s, software_);
    SDL_FreeSurface(s);
  }
  if (placeholder_.texture) {
    // Sharp cells however far it is stretched.
    SDL_SetTextureScaleMode(placeholder_.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(placeholder_.texture, SDL_BLENDMODE_BLEND);
  }
  placeholder_.width = placeholder_.height = kCheckerSize;
  placeholder_.placeholder = true;
}

TextureCache::~TextureCache() {
  for (auto& [name, t] : textures_)
    if (!t.placeholder && t.texture) SDL_DestroyTexture(t.texture);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  IMG_Quit();
}

const Texture& TextureCache::get(std::string_view name) {
  std::string key(name);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  const double started = timing::now();
  Texture t = placeholder_;
  // A missing file is reported by the asset lookup; a file that does not load, here.
  if (const auto file = assets_.image_path(name); !file.empty()) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    SDL_Texture* tex = surface ? make_texture(renderer_, surface, software_) : nullptr;
    if (tex) {
      t = Texture{tex, 0, 0, false, surface->format->Amask == 0};
      SDL_QueryTexture(tex, nullptr, nullptr, &t.width, &t.height);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    if (surface) SDL_FreeSurface(surface);
    if (!tex) {
      log::warn_once("image-broken:" + key, "image " + file.string() + " could not be loaded: " + IMG_GetError());
    }
  }
  load_seconds_ += timing::now() - started;
  return textures_.emplace(std::move(key), t).first->second;
}

}  // namespace platform::sdl
