// Presenting only the changed parts of a window drawn by a software OpenGL (Mesa's llvmpipe
// and its kin under X11): a partial frame draws over the last one in the back buffer, which
// that software GL keeps, and only its changed parts are copied to the window.
#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace lrc {

class WindowPresent {
public:
    /// Ready when the renderer is OpenGL on a software rasterizer with GLX_MESA_copy_sub_buffer.
    WindowPresent(SDL_Window* w, SDL_Renderer* r);
    ~WindowPresent();
    WindowPresent(const WindowPresent&) = delete;
    WindowPresent& operator=(const WindowPresent&) = delete;
    bool ok() const { return copy_ != nullptr; }
    /// A whole frame was presented at the renderer's output size.
    void shownWhole();
    /// Shows the back buffer's `rects` (window pixels, top-left origin) in the window; false,
    /// showing nothing, when the window's size is no longer the last whole frame's (its back
    /// buffer may be another size): a whole frame must be drawn instead.
    bool show(const std::vector<SDL_Rect>& rects);

private:
    using CopySub = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using Geometry = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                             unsigned* w, unsigned* h, unsigned* border, unsigned* depth);
    SDL_Renderer* renderer_;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySub copy_ = nullptr;
    void* x11_ = nullptr;
    Geometry geometry_ = nullptr;
    int wholeW_ = 0, wholeH_ = 0;
};

}  // namespace lrc
