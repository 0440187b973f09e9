// A software renderer drawing into a plain surface, with a temporary asset folder: the backend's
// drawing can be read back pixel by pixel without any window or display.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "harness/harness.h"
#include "platform/assets.h"
#include "platform/sdl/renderer.h"

namespace karvell::testing {

struct Rgba {
  int r, g, b, a;
};

// Writes a PNG of w x h whose pixels come from `fill(x, y)`.
inline void write_png(const std::filesystem::path& file, int w, int h, const std::function<Rgba(int, int)>& fill) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = fill(x, y);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                      static_cast<Uint8>(c.a));
    }
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
}

class SoftwareTarget : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("KARVELL_ASSET_DIR", assets_.path().c_str(), 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    harness_ = std::make_unique<Harness>();
  }
  void TearDown() override {
    drawer_.reset();
    harness_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  // Made on first use, so that a test can write its images before the backend looks for them.
  platform::sdl::Renderer& drawer() {
    if (!drawer_) drawer_ = std::make_unique<platform::sdl::Renderer>(renderer_, harness_->engine().assets());
    return *drawer_;
  }
  void draw(const platform::DrawList& list) {
    drawer().draw(list);
    SDL_RenderPresent(renderer_);
  }
  Rgba pixel(int x, int y) const {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x], surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  // Pixels in the rect [x0, x1) x [y0, y1) for which `pred` holds.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(pixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool near(Rgba c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }

  TempDir assets_;
  std::unique_ptr<Harness> harness_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::sdl::Renderer> drawer_;
};

}  // namespace karvell::testing
