// halvik-event-editor [FILE]: opens an event file, lists its lines, adds, inserts, deletes and
// moves commands of any type, edits each through its editor fields and saves a file the game
// reads back to the same commands.
//   --screenshot PNG  draw a few frames off screen, save them as a picture and quit
#include "EventEditor.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"Halvik event editor"};
  std::string file, screenshot;
  int select = -1;
  app.add_option("FILE", file, "The event file to open (created on save when missing)");
  app.add_option("--screenshot", screenshot, "Draw off screen, save a PNG of the window and quit");
  app.add_option("--select", select, "Select this line at start");
  CLI11_PARSE(app, argc, argv);

  const bool offscreen = !screenshot.empty();
  if (!offscreen && !halvik::display::Available()) {
    std::fprintf(stderr, "halvik-event-editor: %s; use --screenshot PNG to draw off screen\n", halvik::display::kNone);
    return 1;
  }
  if (!offscreen) halvik::display::PreferNamed();
  if (SDL_Init(offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "halvik-event-editor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (offscreen) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  } else {
    window = SDL_CreateWindow("Halvik event editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  }
  if (!renderer) {
    std::fprintf(stderr, "halvik-event-editor: no window: %s\n", SDL_GetError());
    return 1;
  }
  if (window && !halvik::display::WindowIsVisible()) {
    std::fprintf(stderr, "halvik-event-editor: %s\n", halvik::display::kNone);
    return 1;
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no layout file next to the user's work
  ImGui::StyleColorsDark();
  if (window) ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);

  // The editor fields log their enumeration types every frame; the terminal stays quiet.
  halvik::Log::SetStderr(false);
  halvik::EventEditor editor(file);
  if (select >= 0) editor.selected = select;
  int frames = 0;
  bool done = false;
  while (!done) {
    if (window) {
      // An editor idles between keys and clicks: wait for input (a few redraws a second keep
      // the caret and hover states current) instead of drawing as fast as the GPU allows.
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 250)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) done = true;
      }
      while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) done = true;
      }
      ImGui_ImplSDLRenderer_NewFrame();
      ImGui_ImplSDL2_NewFrame();
    } else {
      ImGuiIO& io = ImGui::GetIO();
      io.DisplaySize = ImVec2(float(surface->w), float(surface->h));
      io.DeltaTime = 1.0f / 60.0f;
      ImGui_ImplSDLRenderer_NewFrame();
    }
    ImGui::NewFrame();
    editor.Draw();
    ImGui::Render();
    SDL_SetRenderDrawColor(renderer, 24, 24, 30, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    Uint64 drawn = SDL_GetTicks64();
    SDL_RenderPresent(renderer);
    // Dragging sends events every millisecond and vsync may not hold (software GL, Xvfb).
    if (window) {
      Uint64 spent = SDL_GetTicks64() - drawn;
      if (spent < 16) SDL_Delay(Uint32(16 - spent));
    }
    if (offscreen && ++frames >= 3) {
      if (IMG_SavePNG(surface, screenshot.c_str()) != 0) {
        std::fprintf(stderr, "halvik-event-editor: %s: %s\n", screenshot.c_str(), IMG_GetError());
        return 1;
      }
      std::printf("%s\n", editor.status.c_str());
      done = true;
    }
  }
  ImGui_ImplSDLRenderer_Shutdown();
  if (window) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
