/*
 * Keeps pictures as textures by name, loaded one at a time by get() or in a batch by preload(),
 * which decodes on several threads but creates the textures on the calling one. A name without a
 * usable picture gets a copy of the checker entry; its placeholder flag marks the texture as
 * shared, so it is not destroyed with the entry. Use is stamped with the current frame, which
 * drop_unused_since() compares to decide what goes. size_of() avoids loading a picture when its
 * file header gives the dimensions.
 */
#include "platform/sdl/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/sdl/soft_sprites.h"
#include "platform/timings.h"

namespace platform::sdl {

namespace {
constexpr int kCheckerSize = 16;
constexpr int kCheckerCell = 4;
constexpr size_t kPreloadThreads = 4;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Assets& assets) : renderer_(renderer), assets_(assets) {
  SDL_RendererInfo info{};
  // Decides which kind of texture make_texture() creates from here on; a failed query counts as
  // not software.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name) == "software";
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kCheckerSize, kCheckerSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    for (int y = 0; y < kCheckerSize; ++y)
      for (int x = 0; x < kCheckerSize; ++x) {
        // Cells alternate by the parity of column plus row: pixel (5, 2) is in cell (1, 0), an odd
        // sum, so it is black.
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
  // Set even when the checker could not be made, so that entries copied from it are still
  // recognised as placeholders, with a null texture.
  placeholder_.width = placeholder_.height = kCheckerSize;
  placeholder_.placeholder = true;
}

TextureCache::~TextureCache() {
  // Placeholder entries all point at the one checker texture, which is destroyed once, below.
  for (auto& [name, t] : textures_)
    if (!t.placeholder && t.texture) SDL_DestroyTexture(t.texture);
  if (placeholder_.texture) SDL_DestroyTexture(placeholder_.texture);
  IMG_Quit();
}

// An entry used exactly at `since` stays. Dropping one invalidates references that get() returned
// for it. Placeholder entries go as well, without the callback, so the next get() looks for their
// file again.
void TextureCache::drop_unused_since(uint64_t since, const std::function<void(SDL_Texture*)>& before_destroy) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.used >= since) {
      ++it;
      continue;
    }
    if (!it->second.placeholder && it->second.texture) {
      // Runs while the texture still exists, so that copies derived from it can be dropped by its
      // address.
      if (before_destroy) before_destroy(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
    }
    it = textures_.erase(it);
  }
}

// Takes over `surface` and frees it whatever the outcome. A null surface yields the placeholder
// and logs `error`. Storing the result is left to the caller.
Texture TextureCache::make(const std::string& key, const std::filesystem::path& file, SDL_Surface* surface,
                           const std::string& error) {
  Texture t = placeholder_;
  SDL_Texture* tex = surface ? make_texture(renderer_, surface, software_) : nullptr;
  if (tex) {
    // The last value is true for a surface without alpha bits; it has to be read before the
    // surface is freed.
    t = Texture{tex, 0, 0, false, surface->format->Amask == 0};
    SDL_QueryTexture(tex, nullptr, nullptr, &t.width, &t.height);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  } else {
    log::warn_once("image-broken:" + key,
                   "image " + file.string() + " could not be loaded: " + (surface ? SDL_GetError() : error));
  }
  if (surface) SDL_FreeSurface(surface);
  t.used = frame_;
  return t;
}

// The reference stays valid while other pictures are added, until this entry is dropped. Misses
// are stored like hits, so a missing file is not looked up on each draw.
const Texture& TextureCache::get(std::string_view name) {
  std::string key(name);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.used = frame_;
    return it->second;
  }
  const double started = timing::now();
  Texture t = placeholder_;
  t.used = frame_;
  // A missing file is reported by the asset lookup; a file that does not load, here.
  if (const auto file = assets_.image_path(name); !file.empty()) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    t = make(key, file, surface, surface ? std::string() : IMG_GetError());
  }
  load_seconds_ += timing::now() - started;
  return textures_.emplace(std::move(key), t).first->second;
}

void TextureCache::preload(const std::vector<std::string_view>& names) {
  struct Job {
    std::string key;
    std::filesystem::path file;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  std::vector<Job> jobs;
  for (std::string_view name : names) {
    std::string key(name);
    // Repeated names must be left out: a second emplace() of the same key would be ignored and its
    // new texture would have no owner.
    if (key.empty() || textures_.count(key) ||
        std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; }))
      continue;
    // Resolved here, on the main thread: a miss is reported (and then drawn as the checker) by get().
    auto file = assets_.image_path(key);
    if (!file.empty()) jobs.push_back(Job{std::move(key), std::move(file)});
  }
  if (jobs.size() < 2) return;  // one picture: get() loads it as it comes
  const double started = timing::now();
  std::atomic<size_t> next{0};
  auto work = [&jobs, &next] {
    // The counter gives each index to one thread, and `jobs` no longer grows, so every job has a
    // single writer and needs no lock.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      SDL_Surface* decoded = IMG_Load(jobs[i].file.c_str());
      if (!decoded) {
        jobs[i].error = IMG_GetError();  // SDL's error text is per thread
        continue;
      }
      // Converted here too, so that the main thread only hands the pixels over.
      jobs[i].surface = texture_ready(decoded);
      // The conversion may return the same surface, a new one or null; the decoded one is freed in
      // the last two cases.
      if (jobs[i].surface != decoded) SDL_FreeSurface(decoded);
      if (!jobs[i].surface) jobs[i].error = SDL_GetError();
    }
  };
  // The count includes the calling thread: ten pictures on eight cores give 4, so three helpers
  // start. hardware_concurrency() may report 0, hence the minimum of 1.
  const size_t threads = std::min<size_t>({jobs.size(), kPreloadThreads, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> helpers;
  try {
    for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No threads here (a browser build without them): the main thread decodes them all.
  }
  work();
  // All results must be in before they are read below, and destroying an unjoined thread would end
  // the program.
  for (auto& h : helpers) h.join();
  // Textures only on the main thread: the renderer is not thread-safe.
  for (Job& j : jobs) textures_.emplace(j.key, make(j.key, j.file, j.surface, j.error));
  load_seconds_ += timing::now() - started;
}

namespace {

// Widened before shifting, because a first byte of 128 or more would overflow a signed int.
uint32_t be32(const unsigned char* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }

// Width and height from a PNG's IHDR or a JPEG's frame header.
std::optional<std::pair<int, int>> header_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24];
  // A file shorter than 24 bytes counts as unknown, and size_of() then falls back to loading it.
  if (!in.read(reinterpret_cast<char*>(head), 24)) return std::nullopt;
  if (std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return std::pair{static_cast<int>(be32(head + 16)), static_cast<int>(be32(head + 20))};
  if (head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
  in.seekg(2);
  // Steps from segment to segment until a frame header turns up; the limit ends the search in a
  // damaged file.
  for (int segments = 0; segments < 256; ++segments) {
    unsigned char m[4];
    if (!in.read(reinterpret_cast<char*>(m), 4) || m[0] != 0xFF) return std::nullopt;
    const int marker = m[1], length = (m[2] << 8) | m[3];
    // SOF0..SOF15, which are not DHT (C4), JPG (C8) or DAC (CC).
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      // Height is stored before width, so the pairs are swapped here; bytes 2 and 128 make 640.
      return std::pair{(f[3] << 8) | f[4], (f[1] << 8) | f[2]};
    }
    // The length counts its own two bytes, which are already read; a smaller value would seek
    // backwards.
    if (length < 2) return std::nullopt;
    in.seekg(length - 2, std::ios::cur);
  }
  return std::nullopt;
}

}  // namespace

// Gives {0, 0} for a picture that cannot be loaded. A loaded texture answers first, then a
// remembered header. Asking about an already loaded picture does not refresh its last use.
std::pair<int, int> TextureCache::size_of(std::string_view name) {
  std::string key(name);
  if (auto it = textures_.find(key); it != textures_.end())
    return it->second.placeholder ? std::pair{0, 0} : std::pair{it->second.width, it->second.height};
  if (auto it = header_sizes_.find(key); it != header_sizes_.end()) return it->second;
  const auto file = assets_.image_path(name);
  const auto size = file.empty() ? std::nullopt : header_size(file);
  if (!size) {
    // Not a header this reader knows: the picture itself tells.
    const Texture& t = get(name);
    return t.placeholder ? std::pair{0, 0} : std::pair{t.width, t.height};
  }
  // Remembered apart from the textures, so the size is still known after the texture is dropped.
  return header_sizes_.emplace(std::move(key), *size).first->second;
}

}  // namespace platform::sdl
