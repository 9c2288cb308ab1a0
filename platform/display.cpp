#include "platform/display.hpp"
#include "platform/dirty_region.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "common/assets.hpp"
#include "common/input.hpp"
#include "common/log.hpp"
#include "platform/painter.hpp"
#include "platform/png.hpp"
#include "platform/scene_pictures.hpp"
#include "common/scene_loader.hpp"
#include "platform/web_loop.hpp"
#include "platform/window_present.hpp"

namespace lrc {

namespace {
constexpr int kLogicalW = 1920, kLogicalH = 1080;
// A partial frame's most rectangles and largest share of the screen.
constexpr std::size_t kMostRects = 24;
constexpr double kMostArea = 0.6;
Display* gCurrent = nullptr;

std::string sdlError(const char* what) { return std::string("display: ") + what + ": " + SDL_GetError(); }

// A software GL (llvmpipe) rasterizes on a thread per core, each woken for every frame; most
// of this game's frames redraw a small changed area, for which that waking costs more than
// the threads save (a fifth or more of the CPU on twelve cores). One per megapixel of the
// desktop, at least two, is enough for whole frames at full screen. Set only before the
// driver loads, and only when the environment does not say.
void limitSoftwareGlThreads() {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0 || m.h <= 0) return;
    const long long megapixels = (static_cast<long long>(m.w) * m.h + 999'999) / 1'000'000;
    const int threads = static_cast<int>(std::clamp<long long>(megapixels, 2, std::max(2, SDL_GetCPUCount())));
    SDL_setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}
}  // namespace

struct Display::Impl {
    DisplayOptions opts;
    bool ok = false;
    Uint32 subsystems = 0;
    bool ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;   // headless frame
    SDL_Texture* shot = nullptr;      // windowed screenshots render here
    std::unique_ptr<Painter> painter;
    PngWriter pngs;  // screenshots written while the game goes on
    // Headless, the writer reads the frame where it is: drawing again waits for it.
    void frameFree() {
        if (!window) pngs.wait();
    }

    bool focused = true, minimized = false;
    std::atomic<bool> appBackground{false};  // set by the event watch, which may run on another thread
    bool backgrounded = false, listenerBefore = false;
    int reqW = 0, reqH = 0, reqFull = -1;
    // What the screen shows now, for renderIfChanged.
    bool shownValid = false;
    std::uint64_t shownFrame = 0;
    std::vector<Painter::Item> shown;
    // Windowed: the frame is drawn here and copied to the window, so a later frame can draw
    // only where something changed (a window's own buffers do not keep their contents).
    SDL_Texture* canvas = nullptr;
    bool canvasTried = false;
    bool canvasCurrent = false;   // the canvas holds what the window shows
    bool lastFull = false;        // the last frame drawn was drawn whole
    int partialFrames = 0;
    // Under a software GL: frames drawn straight into a back buffer that keeps them, and only
    // the changed parts shown (no canvas to copy whole, no whole window to send).
    std::unique_ptr<WindowPresent> sub;
    std::vector<SDL_Rect> windowRects(const std::vector<SDL_Rect>& logical) const;

    void draw(Engine& e, bool viaCanvas);

    bool useCanvas();
    void present();
    void dropCanvas() {
        if (canvas) SDL_DestroyTexture(canvas);
        canvas = nullptr;
        canvasTried = false;
        canvasCurrent = false;
    }

    static int SDLCALL watch(void* self, SDL_Event* ev);
    void windowed();
    void setIcon();
    void toggleFullscreen();
    int playerFull = -1;  ///< the player's own choice by F11 or Alt+Enter; -1 = none yet
    SDL_Point windowedSize{0, 0};  ///< the last size as a window, remembered for the next run
    void headless();
    SDL_Point fitted(int w, int h) const;
    void updateRasterScale();
    void setBackgrounded(bool bg);
};

int SDLCALL Display::Impl::watch(void* self, SDL_Event* ev) {
    auto* d = static_cast<Impl*>(self);
    switch (ev->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: d->appBackground = true; break;
        case SDL_APP_DIDENTERFOREGROUND: d->appBackground = false; break;
        default: break;
    }
    return 1;
}

void Display::Impl::headless() {
    // Rasters and textures a screen large come and go with each screenshot: mapped on their
    // own, they go back to the system when freed. Left to itself the allocator raises this
    // bound after the first such free and keeps the next ones in a heap that does not shrink.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalW, kLogicalH, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return logError(sdlError("cannot make the offscreen surface"));
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return logError(sdlError("cannot make the software renderer"));
    painter = std::make_unique<Painter>(renderer, true);
    painter->lowMemory = true;
    // Pictures evicted while drawing come back from their packed pixels: a screenshot after
    // another rasterizes only what no earlier one showed.
    painter->sprites.keepPacked = true;
    painter->target = surface;
    ok = true;
}

SDL_Point Display::Impl::fitted(int w, int h) const {
    // A window never larger than the desktop's usable area, at the requested aspect.
    SDL_Rect usable{0, 0, w, h};
    int idx = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(idx < 0 ? 0 : idx, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float k = std::min({1.0f, usable.w * 0.95f / w, usable.h * 0.9f / h});
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
    return {w, h};
}

// The window carries the same picture as the menu entry; a missing icon costs nothing else.
void Display::Impl::setIcon() {
    std::string file = resolveAsset("sprites/app/icon.svg").string();
    if (file.empty()) return;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) return logError("display: cannot load the window icon " + file);
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The desktop keys: the player's choice then outlasts the menu's request for full screen.
void Display::Impl::toggleFullscreen() {
    if (!window) return;
    bool full = !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    playerFull = full;
    SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Leaving, SDL reports the full-screen size as the window's until a window manager says
    // otherwise (without one, never): ask for the window's own size, so that is what is kept.
    if (!full && windowedSize.x > 0 && windowedSize.y > 0)
        SDL_SetWindowSize(window, windowedSize.x, windowedSize.y);
    updateRasterScale();
    shownValid = false;
}

void Display::Impl::windowed() {
    // Pictures of a megabyte and more come and go with scenes and steps: mapped on their own,
    // they go back to the system when freed, not into a heap that does not shrink.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");   // mouse stays mouse
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");   // touches arrive as mouse events: one pointer path
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return logError(sdlError("no video device"));
    subsystems |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    limitSoftwareGlThreads();

    int w = opts.windowW, h = opts.windowH;
    if (w <= 0 || h <= 0) {
        SDL_Point p = fitted(kLogicalW, kLogicalH);
        w = p.x;
        h = p.y;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The command line wins over what the player chose last time.
    if (!opts.fullscreen && !opts.windowed) playerFull = opts.playerFull;
    if (opts.fullscreen || playerFull == 1) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    windowedSize = {w, h};
    window = SDL_CreateWindow("Little Rescue Crew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return logError(sdlError("cannot open a window"));
    setIcon();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    bool software = false;
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!renderer) return logError(sdlError("no renderer"));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) software = software || (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(renderer, kLogicalW, kLogicalH);
    painter = std::make_unique<Painter>(renderer, software);
    painter->tintCopies = software;
    // Keep a frame smooth when many new pictures appear at once: the rest come in the next frames.
    painter->rasterBudgetMs = 8;
    // About five seconds of drawing: a mission's scene goes through steps, each with pictures
    // of its own, and would otherwise hold every step's until the scene ends.
    painter->sprites.idleFrames = 300;
    painter->sprites.useWorker(rasterThreads());
    sub = std::make_unique<WindowPresent>(window, renderer);
    if (!sub->ok()) sub.reset();
    updateRasterScale();
    SDL_AddEventWatch(&Impl::watch, this);
    ok = true;
}

void Display::Impl::updateRasterScale() {
    if (!painter || !window) return;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    float k = std::min(static_cast<float>(ow) / kLogicalW, static_cast<float>(oh) / kLogicalH);
    // Pictures stay sharp up to twice the logical size. Twentieth steps up (a common window's
    // own scale exactly, so texts and pictures at rest land 1:1), so dragging the window's
    // edge makes few new sizes; textures of the old scale age out of the cache.
    painter->rasterScale = std::clamp(std::ceil(k * 20 - 1e-3f) / 20, 0.25f, 2.0f);
}

void Display::Impl::setBackgrounded(bool bg) {
    if (bg == backgrounded) return;
    backgrounded = bg;
    if (bg) {
        listenerBefore = listenerPaused();
        setListenerPaused(true);
    } else {
        setListenerPaused(listenerBefore);
    }
}

Display::Display(DisplayOptions o) : impl_(std::make_unique<Impl>()) {
    impl_->opts = o;
    gCurrent = this;
    if (TTF_Init() == 0) impl_->ttf = true;
    else logError(std::string("display: fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (o.headless) impl_->headless();
    else impl_->windowed();
}

Display::~Display() {
    finishScreenshots();
    impl_->painter.reset();
    impl_->dropCanvas();
    if (impl_->shot) SDL_DestroyTexture(impl_->shot);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    if (impl_->window) {
        SDL_DelEventWatch(&Impl::watch, impl_.get());
        SDL_DestroyWindow(impl_->window);
    }
    if (impl_->ttf) TTF_Quit();
    if (impl_->subsystems) SDL_QuitSubSystem(impl_->subsystems);
    if (gCurrent == this) gCurrent = nullptr;
}

Display* Display::current() { return gCurrent; }
bool Display::ok() const { return impl_->ok; }
bool Display::headless() const { return impl_->opts.headless; }
SDL_Window* Display::window() const { return impl_->window; }
bool Display::backgrounded() const { return impl_->backgrounded; }

// Sets the canvas as the target, scaled so the painter draws in logical pixels.
bool Display::Impl::useCanvas() {
    if (!window) return false;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    // The letterboxed area of the window, in its own pixels.
    float k = std::min(static_cast<float>(ow) / kLogicalW, static_cast<float>(oh) / kLogicalH);
    int cw = std::max(1, static_cast<int>(std::lround(kLogicalW * k)));
    int ch = std::max(1, static_cast<int>(std::lround(kLogicalH * k)));
    if (canvas) {
        int w = 0, h = 0;
        SDL_QueryTexture(canvas, nullptr, nullptr, &w, &h);
        if (w != cw || h != ch) dropCanvas();
    }
    if (!canvas && !canvasTried) {
        canvasTried = true;
        if (SDL_RenderTargetSupported(renderer))
            canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
        if (canvas) {
            // Copied 1:1 and opaque: the cheapest copy a software GL has.
            SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(canvas, SDL_ScaleModeNearest);
        }
    }
    if (!canvas || SDL_SetRenderTarget(renderer, canvas) != 0) return false;
    SDL_RenderSetScale(renderer, static_cast<float>(cw) / kLogicalW, static_cast<float>(ch) / kLogicalH);
    return true;
}

std::vector<SDL_Rect> Display::Impl::windowRects(const std::vector<SDL_Rect>& logical) const {
    std::vector<SDL_Rect> out;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return out;
    float k = std::min(static_cast<float>(ow) / kLogicalW, static_cast<float>(oh) / kLogicalH);
    float ox = (ow - kLogicalW * k) / 2, oy = (oh - kLogicalH * k) / 2;
    // A pixel more on each side: the renderer's own rounding of the clip.
    for (const SDL_Rect& r : logical) {
        int x0 = static_cast<int>(std::floor(r.x * k + ox)) - 1, y0 = static_cast<int>(std::floor(r.y * k + oy)) - 1;
        int x1 = static_cast<int>(std::ceil((r.x + r.w) * k + ox)) + 1;
        int y1 = static_cast<int>(std::ceil((r.y + r.h) * k + oy)) + 1;
        out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

void Display::Impl::present() {
    if (!window) {
        SDL_RenderFlush(renderer);
        return;
    }
    if (SDL_GetRenderTarget(renderer) == canvas && canvas) {
        SDL_SetRenderTarget(renderer, nullptr);
        int ow = 0, oh = 0, cw = 0, ch = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        SDL_QueryTexture(canvas, nullptr, nullptr, &cw, &ch);
        if (cw != ow || ch != oh) {  // letterbox bars
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        SDL_RenderCopy(renderer, canvas, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
    if (sub) sub->shownWhole();
}

void Display::render(Engine& e) {
    impl_->frameFree();
    impl_->draw(e, !impl_->lastFull);
}

// A full frame. Frames that change all over come one after another (a scene sliding, a
// panel popping): those go straight to the window, as drawing into the canvas and copying
// it costs a software GL about half as much again. The first full frame after partial ones
// goes into the canvas, which later partial frames draw over.
void Display::Impl::draw(Engine& e, bool viaCanvas) {
    if (!ok) return;
    canvasCurrent = viaCanvas && !sub && useCanvas();
    if (!canvasCurrent && window) SDL_SetRenderTarget(renderer, nullptr);
    painter->paint(e);
    present();
    lastFull = true;
    // Surveyed after drawing: the pictures rasterized for this frame are part of what it shows.
    // A stand-in picture (draft, other size) is replaced on a later frame: that frame must draw.
    shown = painter->survey(e);
    shownFrame = painter->frameDigest(e);
    shownValid = painter->sprites.standIns() == 0;
}

bool Display::renderIfChanged(Engine& e) {
    if (!impl_->ok) return false;
    Impl& d = *impl_;
    d.frameFree();
    std::vector<Painter::Item> now = d.painter->survey(e);
    if (!d.shownValid || d.painter->frameDigest(e) != d.shownFrame || now.size() != d.shown.size()) {
        render(e);
        return true;
    }
    // The same objects in the same order: draw again only around those that changed.
    DirtyRegion region(kLogicalW, kLogicalH);
    bool full = false;
    auto add = [&](const Painter::Item& it) {
        if (it.pieces.empty()) region.add(it.bounds);
        for (const SDL_FRect& r : it.pieces) region.add(r);
    };
    for (std::size_t i = 0; i < now.size() && !full; ++i) {
        const Painter::Item &a = d.shown[i], &b = now[i];
        if (a.object != b.object || (a.digest != b.digest && (a.text || b.text))) full = true;
        else if (a.digest != b.digest) add(a), add(b);
    }
    if (!full && region.empty()) return false;
    // Each rectangle is a pass over the objects that reach into it; past a few, or most of
    // the screen, a whole frame costs less.
    std::vector<SDL_Rect> dirty = full ? std::vector<SDL_Rect>{} : region.rects(kMostRects);
    double area = DirtyRegion::area(dirty);
    if (full || dirty.empty() || area > kMostArea * kLogicalW * kLogicalH) {
        render(e);
        return true;
    }
    // A window's own buffer keeps nothing, but a software GL's does: elsewhere drawing over
    // the last frame needs the canvas to hold it.
    if (d.sub) {
        SDL_SetRenderTarget(d.renderer, nullptr);
    } else if (d.window && (!d.canvasCurrent || !d.useCanvas())) {
        d.draw(e, true);
        return true;
    }
    d.painter->paintInside(e, dirty, &now);
    if (d.sub && !d.sub->show(d.windowRects(dirty))) {
        render(e);
        return true;
    }
    if (!d.sub) d.present();
    d.lastFull = false;
    ++d.partialFrames;
    d.shown = std::move(now);
    d.shownValid = d.painter->sprites.standIns() == 0;
    return true;
}

void Display::invalidate() { impl_->shownValid = false; }

const SDL_Surface* Display::frameSurface() const {
    impl_->frameFree();
    return impl_->window ? nullptr : impl_->surface;
}

bool Display::finishScreenshots() {
    std::string why;
    if (impl_->pngs.finish(&why)) return true;
    logError("display: cannot write screenshot " + why);
    return false;
}

bool Display::savePng(Engine& e, const std::string& file, bool wait) {
    if (!impl_->ok) {
        logError("display: no screenshot (no display): " + file);
        return false;
    }
    std::error_code ec;
    auto dir = std::filesystem::path(file).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    Impl& d = *impl_;
    SDL_Surface* out = nullptr;
    bool owned = false;
    if (!d.window) {
        d.frameFree();
        Painter& p = *d.painter;
        if (!p.sprites.background() && rasterThreads() > 0) {
            // A run that takes one screenshot takes more: from now on the pictures of each
            // scene are rasterized on the raster threads while the screenshots draw what
            // they show, and wait for whatever they need. Always in full, at full size.
            p.sprites.useWorker(rasterThreads());
            p.sprites.complete = true;
        }
        p.paint(e);
        SDL_RenderFlush(d.renderer);
        out = d.surface;
    } else {
        // Windowed: draw the frame once more into a 1920x1080 target and read it back.
        if (!d.shot && SDL_RenderTargetSupported(d.renderer))
            d.shot = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kLogicalW,
                                       kLogicalH);
        int w = kLogicalW, h = kLogicalH;
        if (d.shot && SDL_SetRenderTarget(d.renderer, d.shot) == 0) {
            d.painter->paintComplete(e);
        } else {
            d.painter->paintComplete(e);
            SDL_GetRendererOutputSize(d.renderer, &w, &h);
        }
        out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        owned = out != nullptr;
        if (out && SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
            owned = false;
        }
        SDL_SetRenderTarget(d.renderer, nullptr);
    }
    // The screenshot drew over the headless frame or into its own target: either way the
    // screen's record is stale.
    d.shownValid = false;
    std::string why = out ? std::string() : file + ": " + SDL_GetError();
    bool saved = false;
    if (out && wait) {
        bool earlier = finishScreenshots();
        saved = writePng(out, file, &why);
        if (!saved) why = file + ": " + why;
        saved = saved && earlier;
    } else if (out) {
        saved = d.pngs.write(out, file, &why, owned);
        owned = false;
    }
    if (!saved && !why.empty()) logError("display: cannot write screenshot " + why);
    if (owned) SDL_FreeSurface(out);
    // The rasterizer's and the encoder's scratch buffers go back to the system, not to a heap
    // that only grows over a run of screenshots.
    malloc_trim(0);
    return saved;
}

namespace {

std::string keyName(SDL_Keycode k) {
    if (k == SDLK_AC_BACK) return "escape";  // the phone's back button
    std::string n = SDL_GetKeyName(k);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

}  // namespace

bool Display::pollEvents(Engine& e) {
    Impl& d = *impl_;
    if (!d.window) return true;
    PointerInput& ptr = e.system<PointerInput>();
    bool running = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: running = false; break;
            // Touches come as mouse events too (which == SDL_TOUCH_MOUSEID): finger events are left alone.
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    ptr.pointerDown({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    ptr.pointerUp({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                ptr.pointerMove({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (ev.key.keysym.sym == SDLK_F11 ||
                    (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))
                    d.toggleFullscreen();
                else e.system<Keyboard>().press(keyName(ev.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: d.focused = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: d.focused = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: d.minimized = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        d.minimized = false;
                        d.shownValid = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (!(SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN))
                            d.windowedSize = {ev.window.data1, ev.window.data2};
                        d.updateRasterScale();
                        d.dropCanvas();
                        d.shownValid = false;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: d.shownValid = false; break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: d.appBackground = true; break;
            case SDL_APP_DIDENTERFOREGROUND: d.appBackground = false; break;
            case SDL_RENDER_DEVICE_RESET:
                dropTextures();
                d.shownValid = false;
                break;
            case SDL_RENDER_TARGETS_RESET:  // only render targets lost their contents
                if (d.shot) SDL_DestroyTexture(d.shot);
                d.shot = nullptr;
                d.dropCanvas();
                d.shownValid = false;
                break;
            default: break;
        }
    }
    d.setBackgrounded(!d.focused || d.minimized || d.appBackground);
    return running;
}

std::optional<WindowState> Display::windowState() const {
    const Impl& d = *impl_;
    if (!d.window) return std::nullopt;
    return WindowState{d.windowedSize.x, d.windowedSize.y, d.playerFull};
}

void Display::applyResolution(int w, int h, bool fullscreen) {
    Impl& d = *impl_;
    // The page sizes the canvas to the browser's window, and full screen needs a gesture there.
    if (kBrowserPacesFrames || !d.window || w <= 0 || h <= 0) return;
    bool full = d.opts.fullscreen || (fullscreen && !d.opts.windowed);
    if (d.playerFull >= 0) full = d.playerFull;
    // Each menu start asks again; a window the player resized keeps its size.
    if (w == d.reqW && h == d.reqH && int(full) == d.reqFull) return;
    d.reqW = w;
    d.reqH = h;
    d.reqFull = full;
    SDL_SetWindowFullscreen(d.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A window opened at a given (remembered) size keeps it.
    if (!full && d.opts.windowW <= 0) {
        SDL_Point p = d.fitted(w, h);
        SDL_SetWindowSize(d.window, p.x, p.y);
    }
    d.updateRasterScale();
    d.shownValid = false;
}

void Display::waitForInput(int ms) {
    if (ms <= 0) return;
    if (impl_->window) SDL_WaitEventTimeout(nullptr, ms);  // peeks: pollEvents takes the event
    else SDL_Delay(static_cast<Uint32>(ms));
}

void Display::prepareScene(Engine& e, const std::string& name) {
    Painter* p = impl_->painter.get();
    if (p && p->sprites.background()) p->prepareScene(scenePictures(readScenePlan(e, name), e.camera));
}

void Display::dropTextures() {
    impl_->shownValid = false;
    impl_->dropCanvas();
    if (impl_->painter) impl_->painter->dropTextures();
    if (impl_->shot) {
        SDL_DestroyTexture(impl_->shot);
        impl_->shot = nullptr;
    }
}

void Display::setTextureBudget(std::size_t bytes) {
    // Headless draws only for screenshots, and keeps its pictures packed between them: a
    // sixteenth of the budget in textures keeps a run of many screenshots small.
    if (impl_->painter) impl_->painter->textureBudget = impl_->window ? bytes : bytes / 16;
}

void Display::setSizeSteps(bool on) {
    if (impl_->painter) impl_->painter->sprites.stepSizes = on;
}

DisplayStats Display::stats() const {
    DisplayStats s;
    if (!impl_->painter) return s;
    const Painter& p = *impl_->painter;
    s.rasterized = p.sprites.rasterized();
    s.textsRendered = p.texts.rendered();
    s.textureBytes = p.sprites.store().bytes() + p.texts.store().bytes();
    s.cachedPictures = p.sprites.store().count();
    s.cachedTexts = p.texts.store().count();
    s.standIns = p.sprites.standIns();
    s.partialFrames = impl_->partialFrames;
    s.rastersPending = p.sprites.rastersPending();
    s.keepsBackBuffer = impl_->sub != nullptr;
    return s;
}

}  // namespace lrc
