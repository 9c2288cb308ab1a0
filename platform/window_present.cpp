#include "platform/window_present.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace lrc {

WindowPresent::WindowPresent(SDL_Window* w, SDL_Renderer* r) : renderer_(r) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_RendererInfo info;
    if (!w || !r || SDL_GetRendererInfo(r, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(w, &wm) || wm.subsystem != SDL_SYSWM_X11) return;
    // The renderer's context is current once it has been made.
    using GetString = const unsigned char* (*)(unsigned);
    using QueryExtensions = const char* (*)(void*, int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySub>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!getString || !query || !copy || SDL_GL_GetCurrentContext() == nullptr) return;
    constexpr unsigned kRenderer = 0x1F01;  // GL_RENDERER
    const char* name = reinterpret_cast<const char*>(getString(kRenderer));
    std::string gl = name ? name : "";
    // A GPU fills a whole frame for next to nothing: only a software rasterizer gains.
    if (gl.find("llvmpipe") == std::string::npos && gl.find("softpipe") == std::string::npos &&
        gl.find("swrast") == std::string::npos)
        return;
    const char* ext = query(wm.info.x11.display, DefaultScreen(wm.info.x11.display));
    if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return;
    // The window's real size, asked of the server (SDL's may be one it only asked for).
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    geometry_ = x11_ ? reinterpret_cast<Geometry>(dlsym(x11_, "XGetGeometry")) : nullptr;
    if (!geometry_) return;
    display_ = wm.info.x11.display;
    drawable_ = wm.info.x11.window;
    copy_ = copy;
#else
    static_cast<void>(w);
#endif
}

WindowPresent::~WindowPresent() {
    if (x11_) dlclose(x11_);
}

void WindowPresent::shownWhole() { SDL_GetRendererOutputSize(renderer_, &wholeW_, &wholeH_); }

bool WindowPresent::show(const std::vector<SDL_Rect>& rects) {
    if (!copy_) return false;
    SDL_RenderFlush(renderer_);
    // The back buffer took the window's size when the last whole frame was drawn: copying
    // from beyond it is an X error, which ends the program.
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!geometry_(display_, drawable_, &root, &x, &y, &w, &h, &border, &depth) || int(w) != wholeW_ ||
        int(h) != wholeH_)
        return false;
    int ow = wholeW_, oh = wholeH_;
    SDL_Rect all{0, 0, ow, oh};
    for (const SDL_Rect& r : rects) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&r, &all, &in)) continue;
        // GLX counts rows from the bottom.
        copy_(display_, drawable_, in.x, oh - in.y - in.h, in.w, in.h);
    }
    return true;
}

}  // namespace lrc
