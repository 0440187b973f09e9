#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/draw_builder.h"
#include "platform/sdl/events.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/renderer.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"

namespace platform::sdl {

namespace {

bool g_running = false;
std::vector<std::filesystem::path> g_screenshots;

// The widget layout breaks labels with the same fonts the renderer draws them with.
class FontMeasurer final : public TextMeasurer {
 public:
  explicit FontMeasurer(const Fonts& fonts) : fonts_(fonts) {}
  float width(std::string_view utf8, float pixel_size, bool bold) const override {
    return fonts_.width(utf8, pixel_size, bold);
  }
  float line_height(float pixel_size) const override { return fonts_.line_height(pixel_size); }

 private:
  const Fonts& fonts_;
};

SDL_Renderer* create_renderer(SDL_Window* window) {
  // The dummy video driver has only the software renderer; the first call then fails.
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return r;
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
  return SDL_CreateRenderer(window, -1, 0);
}

std::filesystem::path next_screenshot_file(Engine& engine) {
  const auto dir = engine.files().data_dir() / "screenshots";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  auto file = dir / ("karvell-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = dir / ("karvell-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

bool is_fullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Once the window manager has framed the window, its frame counts too: shrinks a window whose
// frame reaches past the usable area and centres it. False while the frame is not known yet.
bool fit_frame_to_display(SDL_Window* window) {
  if (is_fullscreen(window)) return true;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right <= 0)
    return false;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const int fit_w = std::max(WindowSizeMemory::kMinWidth, std::min(w, usable.w - left - right));
  const int fit_h = std::max(WindowSizeMemory::kMinHeight, std::min(h, usable.h - top - bottom));
  if (fit_w < w || fit_h < h) {
    SDL_SetWindowSize(window, fit_w, fit_h);
    // Positions are the client area's; centre the whole frame.
    SDL_SetWindowPosition(window, usable.x + left + std::max(0, (usable.w - left - right - fit_w) / 2),
                          usable.y + top + std::max(0, (usable.h - top - bottom - fit_h) / 2));
  }
  return true;
}

double seconds_now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

WindowSizeMemory::WindowSizeMemory(Prefs& prefs, int first_width, int first_height)
    : width_(first_width), height_(first_height), fullscreen_(prefs.GetInt(kPrefFullscreen) == 1) {
  if (prefs.HasKey(kPrefWindowWidth) && prefs.HasKey(kPrefWindowHeight)) {
    width_ = prefs.GetInt(kPrefWindowWidth);
    height_ = prefs.GetInt(kPrefWindowHeight);
  }
  width_ = std::clamp(width_, kMinWidth, kMaxSize);
  height_ = std::clamp(height_, kMinHeight, kMaxSize);
}

void WindowSizeMemory::fit_to_display(int usable_width, int usable_height) {
  if (usable_width <= 0 || usable_height <= 0) return;
  width_ = std::max(kMinWidth, std::min(width_, usable_width));
  height_ = std::max(kMinHeight, std::min(height_, usable_height));
}

void WindowSizeMemory::window_resized(int width, int height, bool fullscreen) {
  // A fullscreen window's size is the screen's, not the player's choice.
  if (fullscreen || width <= 0 || height <= 0) return;
  width_ = std::clamp(width, kMinWidth, kMaxSize);
  height_ = std::clamp(height, kMinHeight, kMaxSize);
}

void WindowSizeMemory::store(Prefs& prefs, bool fullscreen) const {
  if (prefs.GetInt(kPrefFullscreen) != (fullscreen ? 1 : 0)) prefs.SetInt(kPrefFullscreen, fullscreen ? 1 : 0);
  if (!prefs.HasKey(kPrefWindowWidth) || prefs.GetInt(kPrefWindowWidth) != width_) prefs.SetInt(kPrefWindowWidth, width_);
  if (!prefs.HasKey(kPrefWindowHeight) || prefs.GetInt(kPrefWindowHeight) != height_)
    prefs.SetInt(kPrefWindowHeight, height_);
}

void take_screenshot(std::filesystem::path file) {
  if (g_running) g_screenshots.push_back(std::move(file));
}

int run_window(Engine& engine, const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::warn(std::string("no window: ") + SDL_GetError());
    return 1;
  }
  if (options.audio) install_sdl_audio(engine);

  Prefs& prefs = engine.prefs();
  WindowSizeMemory size(prefs, options.width, options.height);
  if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) size.fit_to_display(usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (size.fullscreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.width(), size.height(), flags);
  SDL_Renderer* renderer = window ? create_renderer(window) : nullptr;
  if (!renderer) {
    log::warn(std::string("no window: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_SetWindowMinimumSize(window, WindowSizeMemory::kMinWidth, WindowSizeMemory::kMinHeight);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  log::info(std::string("renderer: ") + (info.name ? info.name : "?") + ", audio: " + std::string(engine.audio().backend_name()));

  int status = 0;
  {
    Renderer drawer(renderer, engine.assets());
    Ui& ui = engine.ui();
    ui.set_text_measurer(std::make_unique<FontMeasurer>(drawer.fonts()));
    ui.set_sprite_size_provider([&drawer](const std::string& name) {
      const Texture& t = drawer.textures().get(name);
      return t.placeholder ? Vec2{} : Vec2{static_cast<float>(t.width), static_cast<float>(t.height)};
    });
    Input& input = engine.input();
    App& app = engine.app();
    EventTranslator events;
    events.set_geometry_from(window);
    // SDL starts with text input on; it follows the focused field from here.
    SDL_StopTextInput();

    g_running = true;
    g_screenshots.clear();
    const double shot_at = engine.time.unscaledTime + options.screenshot_after;
    bool running = true;
    double last = seconds_now();
    double deadline = last;
    std::vector<InputEvent> translated;
    // Without a window manager there is no frame to wait for; give up after a second.
    int frames_to_fit_frame = 60;
    while (running) {
      if (frames_to_fit_frame > 0) frames_to_fit_frame = fit_frame_to_display(window) ? 0 : frames_to_fit_frame - 1;
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_WINDOWEVENT) {
          events.set_geometry_from(window);
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            size.window_resized(ev.window.data1, ev.window.data2, is_fullscreen(window));
        }
        const bool repeat = (ev.type == SDL_KEYDOWN) && ev.key.repeat;
        translated.clear();
        events.translate(ev, translated);
        for (InputEvent& e : translated) {
          if (std::holds_alternative<QuitRequested>(e)) running = false;
          if (const auto* k = std::get_if<KeyDown>(&e); k && !repeat) {
            if (k->key == Key::F11) {
              SDL_SetWindowFullscreen(window, is_fullscreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (k->key == Key::F12) {
              g_screenshots.push_back(next_screenshot_file(engine));
            }
          }
          input.push(std::move(e));
        }
      }
      if (input.text_input_wanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (input.text_input_wanted()) SDL_StartTextInput();
        else SDL_StopTextInput();
      }

      int w = 0, h = 0;
      if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        engine.screen_width = w;
        engine.screen_height = h;
      }
      const int fps = std::max(1, app.target_frame_rate());
      const double now = seconds_now();
      const double dt = std::min(now - last, static_cast<double>(engine.time.maximumDeltaTime));
      last = now;
      engine.step(static_cast<float>(dt > 0 ? dt : 1.0 / fps));
      if (app.quit_requested()) running = false;

      drawer.draw(build_draw_list(engine));
      if (!options.screenshot_path.empty() && engine.time.unscaledTime >= shot_at) {
        if (!drawer.save_screenshot(options.screenshot_path)) status = 1;
        running = false;
      }
      for (const auto& file : g_screenshots)
        if (drawer.save_screenshot(file)) log::info("screenshot: " + file.string());
      g_screenshots.clear();
      SDL_RenderPresent(renderer);

      // Sleep to the next frame's start; after a stall start afresh rather than rush to catch up.
      const double period = 1.0 / fps;
      deadline += period;
      const double after = seconds_now();
      if (deadline < after - period) deadline = after;
      else if (deadline > after) SDL_Delay(static_cast<Uint32>((deadline - after) * 1000.0));
    }
    g_running = false;
    size.store(prefs, is_fullscreen(window));
    // Both refer to the renderer's fonts and textures, which go now.
    ui.set_text_measurer(nullptr);
    ui.set_sprite_size_provider(nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // SDL goes as a whole (its helpers, such as the D-Bus connection, only leave with SDL_Quit), so
  // the mixer goes first; anything still playing sound after the window is gone plays silently.
  if (options.audio)
    engine.audio().set_backend(std::make_unique<NullAudioBackend>([&engine] { return engine.time.unscaledTime; }));
  SDL_Quit();
  return status;
}

}  // namespace platform::sdl
