// SPDX-License-Identifier: MIT
// The bare SDL program the start-up benchmark compares the game with: it opens a window and a
// renderer the way the game's headless display does (the dummy video driver unless one is
// chosen, a software renderer), or with --window W H a shown window of that size on the
// display, presents one cleared frame and prints when it did, in steady-clock nanoseconds
// ("presented <ns>").

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // --window W H: a window shown on the display, as the game's own opens (SDL's software
    // renderer drawing straight into it).
    const bool shown = argc == 4 && std::strcmp(argv[1], "--window") == 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (shown) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (driver == nullptr || *driver == '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        shown ? SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::atoi(argv[2]), std::atoi(argv[3]),
                                 SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)
              : SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                 800, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bench_startup_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 30, 50, 56, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "presented %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
