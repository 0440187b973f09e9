#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/prefs.h"
#include "platform/render/draw_builder.h"
#include "platform/sdl/events.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/renderer.h"
#include "platform/timings.h"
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
  // The software renderer's picture reaches an X11 window fastest through the X server's shared
  // memory: left to itself SDL would upload it as a GL texture every frame, which on a machine
  // without a GPU (Mesa's llvmpipe) costs ten times as long. A setting in the environment wins.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11")
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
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

double ms(double seconds) { return seconds * 1e3; }

// What --timings prints and F3 shows: the start-up, each scene load (from the start of its
// unloading to the end of the first whole frame it ran) and the work of the frames in between.
class TimingReport {
 public:
  static constexpr double kReportEvery = 5.0;  // seconds between frame summaries

  TimingReport(bool print, double main_started) : print_(print), main_started_(main_started) {}

  // A scene load happened in this frame's step; the frames up to the next whole one are its own.
  // The scene main() loaded before the window opened counts from the window's first frame, so
  // that opening the window is not counted as loading.
  void scene_loaded(Engine& engine, double texture_seconds, double first_frame_start = 0) {
    loading_ = true;
    load_frames_ = 0;
    const double build = engine.last_load_seconds();
    const double started = first_frame_start > 0 ? first_frame_start - build : engine.last_load_started();
    load_ = Load{engine.scene_index(), engine.scene_name(), started, build, engine.nav().last_build_seconds(),
                 texture_seconds};
  }

  void frame_done(const timing::FrameParts& parts, double end, double texture_seconds) {
    if (!first_frame_done_) {
      first_frame_done_ = true;
      if (print_)
        std::printf("timings: first frame drawn %.1f ms after the process started (%.1f ms after main)\n",
                    ms(timing::process_age()), ms(end - main_started_));
    }
    overlay_.add(parts);
    if (loading_) {
      // The load's own frame, then one frame of the new scene running its start-up.
      if (++load_frames_ < 2) return;
      loading_ = false;
      if (print_)
        std::printf("timings: scene %d '%s' ready in %.1f ms: build %.1f (navmesh %.1f), first frames %.1f "
                    "(textures %.1f)\n",
                    load_.index, load_.name.c_str(), ms(end - load_.started), ms(load_.build), ms(load_.nav),
                    ms(end - load_.started - load_.build), ms(texture_seconds - load_.textures_before));
      next_report_ = end + kReportEvery;
      frames_.clear();
      return;
    }
    frames_.add(parts);
    if (end >= next_report_) {
      report();
      next_report_ = end + kReportEvery;
    }
  }

  void report() {
    if (print_ && frames_.count() > 0) std::printf("timings: %s\n", timing::describe(frames_.summary()).c_str());
    frames_.clear();
  }

  // The overlay's line, refreshed twice a second so that its text does not change every frame.
  const std::string& overlay_text(double now) {
    if (now >= overlay_refresh_) {
      const auto s = overlay_.summary();
      char buf[160];
      std::snprintf(buf, sizeof buf, "frame %.1f ms (step %.1f, list %.1f, draw %.1f, present %.1f)", ms(s.median),
                    ms(s.median_parts.step), ms(s.median_parts.build), ms(s.median_parts.draw),
                    ms(s.median_parts.present));
      overlay_text_ = buf;
      overlay_refresh_ = now + 0.5;
    }
    return overlay_text_;
  }

 private:
  struct Load {
    int index = -1;
    std::string name;
    double started = 0, build = 0, nav = 0, textures_before = 0;
  };
  bool print_;
  double main_started_;
  bool first_frame_done_ = false;
  bool loading_ = false;
  int load_frames_ = 0;
  Load load_;
  timing::FrameStats frames_{2048};
  timing::FrameStats overlay_{30};
  double next_report_ = 0;
  double overlay_refresh_ = 0;
  std::string overlay_text_;
};

// Built in place: moving a DrawCommand temporary here trips a false maybe-uninitialized in GCC 12.
void add_overlay(DrawList& list, const std::string& text, float scale) {
  auto& back = std::get<DrawRect>(list.commands.emplace_back(std::in_place_type<DrawRect>));
  back.rect = {2 * scale, 2 * scale, 524 * scale, 22 * scale};
  back.color = Color{0, 0, 0, 0.7f};
  auto& t = std::get<DrawText>(list.commands.emplace_back(std::in_place_type<DrawText>));
  t.runs.push_back({text, Color{0.91f, 0.89f, 0.85f, 1}, 13 * scale, false});
  t.box = {6 * scale, 4 * scale, 520 * scale, 20 * scale};
  t.wrap = false;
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

namespace {

// What a running window holds from frame to frame: the drawing, the input translation, the
// timings and the size memory over the window and renderer that run_window made.
class WindowRun {
 public:
  WindowRun(Engine& engine, const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer,
            WindowSizeMemory& size)
      : engine_(engine), options_(options), window_(window), renderer_(renderer), size_(size),
        drawer_(renderer, engine.assets()), input_(engine.input()), app_(engine.app()),
        timings_(options.timings, options.main_started) {
    Ui& ui = engine.ui();
    ui.set_text_measurer(std::make_unique<FontMeasurer>(drawer_.fonts()));
    // Sizes from the files' headers: the pictures load when first drawn, all of a frame together.
    ui.set_sprite_size_provider([this](const std::string& name) {
      const auto [w, h] = drawer_.textures().size_of(name);
      return Vec2{static_cast<float>(w), static_cast<float>(h)};
    });
    events_.set_geometry_from(window);
    // SDL starts with text input on; it follows the focused field from here.
    SDL_StopTextInput();

    loads_seen_ = engine.scene_loads();

    g_running = true;
    g_screenshots.clear();
    shot_at_ = engine.time.unscaledTime + options.screenshot_after;
    last_ = seconds_now();
    deadline_ = last_;
  }

  ~WindowRun() {
    timings_.report();
    g_running = false;
    // Both refer to the renderer's fonts and textures, which go now.
    engine_.ui().set_text_measurer(nullptr);
    engine_.ui().set_sprite_size_provider(nullptr);
  }

  // One frame: input, the engine's step, drawing. False once the game is to end.
  bool frame() {
    bool running = true;
    const double frame_start = timing::now();
    if (first_frame_) {
      // The scene main() loaded before the window opened counts as the first load.
      timings_.scene_loaded(engine_, drawer_.textures().load_seconds(), frame_start);
      first_frame_ = false;
    }
    if (frames_to_fit_frame_ > 0) frames_to_fit_frame_ = fit_frame_to_display(window_) ? 0 : frames_to_fit_frame_ - 1;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_WINDOWEVENT) {
        events_.set_geometry_from(window_);
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          size_.window_resized(ev.window.data1, ev.window.data2, is_fullscreen(window_));
      }
      const bool repeat = (ev.type == SDL_KEYDOWN) && ev.key.repeat;
      translated_.clear();
      events_.translate(ev, translated_);
      for (InputEvent& e : translated_) {
        if (std::holds_alternative<QuitRequested>(e)) running = false;
        if (const auto* k = std::get_if<KeyDown>(&e); k && !repeat) {
          if (k->key == Key::F11) {
            const bool leaving = is_fullscreen(window_);
            SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            // Back in a window, SDL may keep the display's size as the window's (the window
            // manager never reports the old size back): the remembered size is set again.
            if (leaving) SDL_SetWindowSize(window_, size_.width(), size_.height());
          } else if (k->key == Key::F12) {
            g_screenshots.push_back(next_screenshot_file(engine_));
          } else if (k->sym == SDLK_F3) {
            show_frame_time_ = !show_frame_time_;
          }
        }
        input_.push(std::move(e));
      }
    }
    if (input_.text_input_wanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (input_.text_input_wanted()) SDL_StartTextInput();
      else SDL_StopTextInput();
    }

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
      engine_.screen_width = w;
      engine_.screen_height = h;
    }
    fps_ = std::max(1, app_.target_frame_rate());
    const double now = seconds_now();
    const double dt = std::min(now - last_, static_cast<double>(engine_.time.maximumDeltaTime));
    last_ = now;
    engine_.step(static_cast<float>(dt > 0 ? dt : 1.0 / fps_));
    if (app_.quit_requested()) running = false;
    if (engine_.scene_loads() != loads_seen_) {
      loads_seen_ = engine_.scene_loads();
      timings_.scene_loaded(engine_, drawer_.textures().load_seconds());
      drawer_.scene_changed();
    }
    timing::FrameParts parts;
    const double stepped = timing::now();
    parts.step = stepped - frame_start;

    DrawList list = build_draw_list(engine_);
    if (show_frame_time_)
      add_overlay(list, timings_.overlay_text(stepped), static_cast<float>(engine_.screen_height) / 720.0f);
    const double built = timing::now();
    parts.build = built - stepped;
    drawer_.draw(list);
    const double drawn = timing::now();
    parts.draw = drawn - built;
    if (!options_.screenshot_path.empty() && engine_.time.unscaledTime >= shot_at_) {
      if (!drawer_.save_screenshot(options_.screenshot_path)) status_ = 1;
      running = false;
    }
    for (const auto& file : g_screenshots)
      if (drawer_.save_screenshot(file)) log::info("screenshot: " + file.string());
    g_screenshots.clear();
    SDL_RenderPresent(renderer_);
    const double presented = timing::now();
    parts.present = presented - drawn;
    timings_.frame_done(parts, presented, drawer_.textures().load_seconds());
    return running;
  }

  // Sleeps to the next frame's start; after a stall starts afresh rather than rush to catch up.
  void wait_for_next_frame() {
    const double period = 1.0 / fps_;
    deadline_ += period;
    const double after = seconds_now();
    if (deadline_ < after - period) deadline_ = after;
    else if (deadline_ > after) SDL_Delay(static_cast<Uint32>((deadline_ - after) * 1000.0));
  }

  int status() const { return status_; }
  int target_frame_rate() const { return app_.target_frame_rate(); }

 private:
  Engine& engine_;
  const WindowOptions& options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowSizeMemory& size_;
  Renderer drawer_;
  Input& input_;
  App& app_;
  EventTranslator events_;
  TimingReport timings_;
  bool show_frame_time_ = false;
  uint64_t loads_seen_ = 0;
  bool first_frame_ = true;
  std::vector<InputEvent> translated_;
  double shot_at_ = 0, last_ = 0, deadline_ = 0;
  int fps_ = 1;
  int status_ = 0;
  // Without a window manager there is no frame to wait for; give up after a second.
  int frames_to_fit_frame_ = 60;
};

#ifdef __EMSCRIPTEN__
void browser_frame(void* arg) {
  auto& run = *static_cast<WindowRun*>(arg);
  // The display's refresh paces the frames; a target of 30 a second takes every second one.
  static int interval = 1;
  if (const int wanted = run.target_frame_rate() <= 30 ? 2 : 1; wanted != interval) {
    interval = wanted;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
  }
  if (!run.frame()) emscripten_cancel_main_loop();
}
#endif

}  // namespace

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
#ifndef __EMSCRIPTEN__
  // In the browser the page sizes the canvas, and a phone held upright is narrower than this.
  SDL_SetWindowMinimumSize(window, WindowSizeMemory::kMinWidth, WindowSizeMemory::kMinHeight);
#endif
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  log::info(std::string("renderer: ") + (info.name ? info.name : "?") + ", audio: " + std::string(engine.audio().backend_name()));

#ifdef __EMSCRIPTEN__
  // The browser calls the frames from its own frame callback and this call never returns. The
  // run lives on the heap, because the browser's callbacks reuse this call's stack.
  auto* run = new WindowRun(engine, options, window, renderer, *new WindowSizeMemory(size));
  emscripten_set_main_loop_arg(browser_frame, run, 0, 1);
  return 0;
#else
  int status = 0;
  {
    WindowRun run(engine, options, window, renderer, size);
    while (run.frame()) run.wait_for_next_frame();
    status = run.status();
  }
  size.store(prefs, is_fullscreen(window));
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // SDL goes as a whole (its helpers, such as the D-Bus connection, only leave with SDL_Quit), so
  // the mixer goes first; anything still playing sound after the window is gone plays silently.
  if (options.audio)
    engine.audio().set_backend(std::make_unique<NullAudioBackend>([&engine] { return engine.time.unscaledTime; }));
  SDL_Quit();
  return status;
#endif
}

}  // namespace platform::sdl
