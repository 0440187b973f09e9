/*
 * Makes pictures a software renderer can copy 1:1: scaled, sliced and tinted versions of textures,
 * and flat fills. picture(), sliced() and fill() look a key up in entries_ and on a miss build a
 * surface, which remember() turns into a cached texture. Sources are read back through Locked,
 * which needs the streaming textures make_texture() creates for software renderers. Keys hold the
 * source's address, so forget() has to run when a source goes. Returned textures belong to the
 * cache and may be gone after forget() or end_frame().
 */
#include "platform/sdl/soft_sprites.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::sdl {

namespace {

// Frames an unused picture is kept, and the most all of them may take.
constexpr uint64_t kKeepFrames = 120;
constexpr size_t kBudget = size_t{32} << 20;

bool is_white(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// The source texture's pixels as a surface, while the texture stays locked.
class Locked {
 public:
  // Leaves surface() null when the texture is not streaming, has another format or does not lock,
  // so callers must test it. The two formats accepted are the ones texture_ready() produces. The
  // surface borrows the texture's memory, and with blending off its alpha is copied rather than
  // applied.
  explicit Locked(SDL_Texture* texture) : texture_(texture) {
    int access = 0, w = 0, h = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    locked_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  }
  ~Locked() {
    // The surface goes first because it points into the locked memory. The lock has its own flag,
    // as it can succeed where creating the surface fails and must then still be released.
    if (surface_) SDL_FreeSurface(surface_);
    if (locked_) SDL_UnlockTexture(texture_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Texture* texture_;
  bool locked_ = false;
  SDL_Surface* surface_ = nullptr;
};

// Copies or scales the `from` part of src into the `to` part of dst, as the renderer would scale it.
void put(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, SDL_Rect to) {
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
  // SDL_LowerBlit does not clip, so both rectangles must already lie inside their surfaces.
  // Stretching needs one format on both sides, which is why the callers convert or scale in the
  // source's format first.
  if (from.w == to.w && from.h == to.h) SDL_LowerBlit(src, &from, dst, &to);
  else SDL_SoftStretchLinear(src, &from, dst, &to);
}

// Multiplies every pixel by the tint, with the integer arithmetic of SDL's own colour modulation.
void apply_tint(SDL_Surface* s, SDL_Color tint) {
  if (is_white(tint)) return;
  // The shifts rely on 32-bit pixels with alpha, red, green and blue from the top byte down, as in
  // both formats used here. Division truncates: 200 under a tint of 128 gives 25600 / 255 = 100.
  const bool alpha = s->format->Amask != 0;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = alpha ? (p >> 24) * tint.a / 255 : 0;
      const Uint32 r = ((p >> 16) & 0xFF) * tint.r / 255;
      const Uint32 g = ((p >> 8) & 0xFF) * tint.g / 255;
      const Uint32 b = (p & 0xFF) * tint.b / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

std::string key_of(char kind, const void* source, int w, int h, SDL_Color tint, int extra = 0) {
  std::string key(1, kind);
  auto add = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  add(&source, sizeof source);
  add(&w, sizeof w);
  add(&h, sizeof h);
  add(&tint, sizeof tint);
  add(&extra, sizeof extra);
  return key;
}

// A surface of the source's format, or ARGB8888 when a translucent tint needs an alpha channel.
SDL_Surface* blank_for(const SDL_Surface* source, int w, int h, SDL_Color tint) {
  const bool alpha = source->format->Amask != 0 || tint.a != 255;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

}  // namespace

// Gives back the surface itself when its format already fits, a new one otherwise, and null on
// failure. A caller frees the result only if it differs from what it passed in, as make_texture()
// does. A colour key counts as alpha, because the pixels it hides must stay transparent.
SDL_Surface* texture_ready(SDL_Surface* surface) {
  const bool alpha = surface->format->Amask != 0 || SDL_HasColorKey(surface);
  const Uint32 format = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
  if (surface->format->format == format) return surface;
  if (surface->format->format == SDL_PIXELFORMAT_RGB24 && format == SDL_PIXELFORMAT_RGB888) {
    // JPEGs decode to 24 bits; SDL's generic conversion takes several times this loop's time
    // on a map of 1840 x 1840.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, format);
    if (!out) return nullptr;
    for (int y = 0; y < surface->h; ++y) {
      const auto* src = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
      auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
      for (int x = 0; x < surface->w; ++x, src += 3)
        dst[x] = 0xFF000000u | (Uint32{src[0]} << 16) | (Uint32{src[1]} << 8) | Uint32{src[2]};
    }
    return out;
  }
  return SDL_ConvertSurfaceFormat(surface, format, 0);
}

SDL_Texture* make_texture(SDL_Renderer* renderer, SDL_Surface* surface, bool software) {
  SDL_Surface* converted = texture_ready(surface);
  if (!converted) return nullptr;
  if (!software) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted);
    if (converted != surface) SDL_FreeSurface(converted);
    return texture;
  }
  const Uint32 format = converted->format->format;
  // Streaming access lets Locked read the pixels later; SDL_CreateTextureFromSurface would give a
  // static texture, which Locked turns down.
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, converted->w, converted->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (converted != surface) SDL_FreeSurface(converted);
  return texture;
}

SoftSprites::~SoftSprites() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

// Takes over `made` and frees it whether or not a texture comes of it; null is allowed. An entry
// counts 4 bytes a pixel, 20000 for 100 by 50, and the same number is subtracted when it is
// dropped.
SoftSprites::Ready SoftSprites::remember(std::string key, SDL_Texture* source, SDL_Surface* made, bool blend) {
  SDL_Texture* texture = made ? SDL_CreateTextureFromSurface(renderer_, made) : nullptr;
  Entry e;
  if (texture) {
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    e = Entry{source, texture, blend, static_cast<size_t>(made->w) * static_cast<size_t>(made->h) * 4, frame_};
  }
  // Also set when there is no texture, so that forget() finds the failed entry; otherwise a new
  // texture at the same address would inherit the failure.
  e.source = source;
  if (made) SDL_FreeSurface(made);
  bytes_ += e.bytes;
  // A picture that could not be made is remembered as such, so it is not tried every frame.
  entries_[std::move(key)] = e;
  return {e.texture, e.blend};
}

SoftSprites::Ready SoftSprites::picture(SDL_Texture* source, int w, int h, SDL_Color tint) {
  if (!source || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return {};
  std::string key = key_of('p', source, w, h, tint);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.used = frame_;
    return {it->second.texture, it->second.blend};
  }
  Locked src(source);
  if (!src.surface()) return {};
  SDL_Surface* made = blank_for(src.surface(), w, h, tint);
  if (made) {
    if (made->format->format == src.surface()->format->format) {
      put(src.surface(), {0, 0, src.surface()->w, src.surface()->h}, made, {0, 0, w, h});
    } else {
      // An opaque picture under a translucent tint: scaled in its own format, then given alpha.
      SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src.surface()->format->format);
      if (scaled) {
        put(src.surface(), {0, 0, src.surface()->w, src.surface()->h}, scaled, {0, 0, w, h});
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE);
        // The blit sets the new alpha channel to 255, which the tint then brings down to its own
        // alpha: 255 * 128 / 255 = 128.
        SDL_BlitSurface(scaled, nullptr, made, nullptr);
        SDL_FreeSurface(scaled);
      }
    }
    apply_tint(made, tint);
  }
  const bool blend = made && made->format->Amask != 0;
  return remember(std::move(key), source, made, blend);
}

SoftSprites::Ready SoftSprites::sliced(SDL_Texture* source, int w, int h, SDL_Color tint, int border, int source_border) {
  if (!source || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || border <= 0) return {};
  // Packs both borders into one number: 12 and 24 give 12 * 4096 + 24 = 49176. Pairs stay distinct
  // while the source border is below 4096.
  const int packed_border = border * 4096 + source_border;
  std::string key = key_of('s', source, w, h, tint, packed_border);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.used = frame_;
    return {it->second.texture, it->second.blend};
  }
  Locked src(source);
  if (!src.surface()) return {};
  SDL_Surface* s = src.surface();
  // Corners as the renderer's 9-slice draws them: at most half the picture each way.
  const int bx = std::min(border, w / 2), by = std::min(border, h / 2);
  const int sx = std::min(source_border > 0 ? source_border : border, s->w / 2);
  const int sy = std::min(source_border > 0 ? source_border : border, s->h / 2);
  // Four lines each way bound the 3 by 3 cells. For w = 100 with border 12, and a picture 96 wide
  // with source border 24, xs is 0, 12, 88, 100 and us is 0, 24, 72, 96, so corners shrink from 24
  // to 12 while the middle stretches from 48 to 76.
  const int xs[4] = {0, bx, w - bx, w}, ys[4] = {0, by, h - by, h};
  const int us[4] = {0, sx, s->w - sx, s->w}, vs[4] = {0, sy, s->h - sy, s->h};
  SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (made) {
    SDL_FillRect(made, nullptr, 0);
    SDL_Surface* from = s;
    SDL_Surface* converted = nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
      converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
      from = converted;
    }
    if (from)
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          put(from, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, made, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
    if (converted) SDL_FreeSurface(converted);
    apply_tint(made, tint);
  }
  return remember(std::move(key), source, made, true);
}

SoftSprites::Ready SoftSprites::fill(SDL_Color tint, int w, int h) {
  if (w <= 0 || h <= 0 || w > 4 * kMaxSide || h > 4 * kMaxSide) return {};
  const SDL_Color rgb{tint.r, tint.g, tint.b, 255};
  std::string key = key_of('f', nullptr, w, h, rgb);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.used = frame_;
    return {it->second.texture, it->second.blend};
  }
  SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (made) SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, tint.r, tint.g, tint.b));
  // Marked as blended although the picture is opaque, because the alpha that Renderer::soft_fill()
  // sets on the texture has an effect only with blending on.
  return remember(std::move(key), nullptr, made, true);
}

void SoftSprites::forget(SDL_Texture* source) {
  // Fills are stored with a null source, so without this test a null argument would drop them all.
  if (!source) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source != source) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    it = entries_.erase(it);
  }
}

void SoftSprites::end_frame() {
  ++frame_;
  // Old entries are looked for every 60 frames, or at once when over budget. Within budget a
  // picture last used in frame 60 is exactly 120 frames old at frame 180, which is not yet too
  // old, and goes at 240.
  if (frame_ % 60 != 0 && bytes_ <= kBudget) return;
  auto drop = [this](auto it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    return entries_.erase(it);
  };
  for (auto it = entries_.begin(); it != entries_.end();)
    it = frame_ - it->second.used > kKeepFrames ? drop(it) : std::next(it);
  if (bytes_ <= kBudget) return;
  std::vector<std::pair<uint64_t, std::string>> by_age;
  // Keys are copied, since dropping an entry destroys the key it holds. Sorting by last use puts
  // the longest unused first, and dropping stops as soon as the total fits.
  for (const auto& [key, e] : entries_) by_age.emplace_back(e.used, key);
  std::sort(by_age.begin(), by_age.end());
  for (const auto& [used, key] : by_age) {
    if (bytes_ <= kBudget) break;
    drop(entries_.find(key));
  }
}

}  // namespace platform::sdl
