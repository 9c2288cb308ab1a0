// A picture file that may not be what it claims: size read, resized, rasterized.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/svg.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("%s", "");  // SDL's per-thread error buffer, made once here rather than counted as a leak
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    lrc::Vec2 root = lrc::svgRootSize(text, &problem);
    (void)root;
    const std::string sized = lrc::svgResized(text, 24, 16);
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, 24, 16) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (s) SDL_FreeSurface(s);
    return 0;
}
