#include "platform/sdl/window.h"

#include <SDL.h>

#include "platform/engine.h"

namespace platform::sdl {

int run_window(Engine& engine, const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  bool running = true;
  while (running) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) running = false;
    engine.step(1.0f / 60.0f);
    SDL_Delay(16);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace platform::sdl
