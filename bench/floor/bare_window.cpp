// The floor for the app's cold start: a bare SDL2 program that opens a window the size of the
// app's, presents one cleared frame by the path the app's frames take and says so on stderr.
//     serenigma-bare-window [W H [surface|renderer]]
// "surface" (the default) draws into the window's own pixels and updates them, as the
// engine's compositor does; "renderer" makes an SDL renderer and presents through it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int w = 960, h = 640;
  if (argc > 2) w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  const bool renderer = argc > 3 && std::strcmp(argv[3], "renderer") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* r = nullptr;
  if (renderer) {
    r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, 0);
    if (!r) {
      std::fprintf(stderr, "cannot make a renderer: %s\n", SDL_GetError());
      return 1;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
  } else {
    SDL_Surface* s = SDL_GetWindowSurface(win);
    if (!s || SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0)) != 0 || SDL_UpdateWindowSurface(win) != 0) {
      std::fprintf(stderr, "cannot draw into the window: %s\n", SDL_GetError());
      return 1;
    }
  }
  std::fprintf(stderr, "first frame presented\n");
  SDL_Event ev;
  while (SDL_WaitEventTimeout(&ev, 100))
    if (ev.type == SDL_QUIT) break;
  if (r) SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
