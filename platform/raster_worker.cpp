#include "platform/raster_worker.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "platform/svg.hpp"

namespace lrc {

namespace {

// RGBA bytes as straight-alpha ARGB words, in place: red and blue trade places in each word.
// The pixels then change hands to a surface that names their new order, with no second copy
// of what may be a whole screen.
SDL_Surface* toArgb(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ABGR8888 || (s->flags & SDL_PREALLOC) || SDL_MUSTLOCK(s)) {
        SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        return out;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = p[x];
            p[x] = (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
        }
    }
    // The new surface frees the pixels as the old one would have (aligned or not); the old
    // one goes without them.
    out->flags = (out->flags & ~SDL_PREALLOC) | (s->flags & SDL_SIMD_ALIGNED);
    s->flags |= SDL_PREALLOC;
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

SDL_Surface* rasterizeSvg(const std::string& text, int w, int h, std::string* why) {
    std::string sized = svgResized(text, w, h);
    SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;  // it leaves the stream open
    if (rw) SDL_RWclose(rw);
    // Straight-alpha ARGB is the software renderer's fast blending path, and what textures
    // are made from.
    SDL_Surface* out = s ? toArgb(s) : nullptr;
    if (!out && why) *why = std::string("could not be rasterized: ") + SDL_GetError();
    return out;
}

int rasterThreads() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 2);
#endif
}

RasterWorker::RasterWorker(int threads, Pack pack) : pack_(pack) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

RasterWorker::~RasterWorker() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
        urgent_.clear();
        later_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& r : finished_)
        if (r.pixels) SDL_FreeSurface(r.pixels);
}

RasterResult RasterWorker::work(Job& j) const {
    RasterResult r;
    r.key = std::move(j.key);
    r.prepared = j.prepared;
    r.pixels = rasterizeSvg(j.text, j.w, j.h, &r.problem);
    if (pack_ != Pack::none && r.pixels) {
        r.packed = PackedPixels(r.pixels);
        if (pack_ == Pack::instead || !j.wanted) {
            SDL_FreeSurface(r.pixels);
            r.pixels = nullptr;
        }
    }
    return r;
}

void RasterWorker::run() {
#ifdef __linux__
    // Behind the main thread and the renderer's own threads on a busy device: a frame
    // never waits for a raster, but a raster may wait for a frame.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    std::unique_lock<std::mutex> lock(m_);
    std::deque<Job>* q = nullptr;
    std::deque<Job>::iterator it;
    // The first job in line, but a large one only while no other large one runs: two whole
    // screens rasterized at once would hold twice the memory for no picture sooner.
    auto next = [&] {
        if (paused_) return false;
        for (auto* queue : {&urgent_, &later_})
            for (it = queue->begin(); it != queue->end(); ++it)
                if (largeRunning_ == 0 || !large(*it)) return q = queue, true;
        return false;
    };
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || next(); });
        if (stop_) return;
        Job j = std::move(*it);
        q->erase(it);
        runUnlocked(j, lock);
    }
}

bool RasterWorker::large(const Job& j) { return static_cast<long long>(j.w) * j.h >= kLargePixels; }

void RasterWorker::runUnlocked(Job& j, std::unique_lock<std::mutex>& lock) {
    std::string key = j.key;
    const bool big = large(j);
    running_.insert(key);
    largeRunning_ += big;
    lock.unlock();
    RasterResult r = work(j);
    lock.lock();
    running_.erase(key);
    largeRunning_ -= big;
    finished_.push_back(std::move(r));
    done_.notify_all();
    if (big) wake_.notify_all();
}

namespace {
template <class Q> auto findJob(Q& q, const std::string& key) {
    return std::find_if(q.begin(), q.end(), [&](const auto& j) { return j.key == key; });
}
}  // namespace

void RasterWorker::submit(const std::string& key, const std::string& text, int w, int h, bool urgent,
                          bool wanted) {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (running_.count(key)) return;
        if (auto u = findJob(urgent_, key); u != urgent_.end()) {
            u->wanted = u->wanted || wanted;
            return;
        }
        for (auto& r : finished_)
            if (r.key == key) return;
        auto later = findJob(later_, key);
        if (later != later_.end()) {
            if (!urgent) return;
            later->wanted = later->wanted || wanted;
            urgent_.push_back(std::move(*later));
            later_.erase(later);
        } else {
            (urgent ? urgent_ : later_).push_back(Job{key, text, w, h, !urgent, wanted});
        }
    }
    wake_.notify_one();
}

bool RasterWorker::pending(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_);
    if (running_.count(key) || findJob(urgent_, key) != urgent_.end() || findJob(later_, key) != later_.end())
        return true;
    for (auto& r : finished_)
        if (r.key == key) return true;
    return false;
}

bool RasterWorker::idle() const {
    std::lock_guard<std::mutex> lock(m_);
    return running_.empty() && urgent_.empty() && later_.empty() && finished_.empty();
}

std::vector<RasterResult> RasterWorker::take() {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<RasterResult> out;
    out.swap(finished_);
    return out;
}

void RasterWorker::finish(const std::string& key) {
    std::unique_lock<std::mutex> lock(m_);
    for (auto* q : {&urgent_, &later_}) {
        auto it = findJob(*q, key);
        if (it == q->end()) continue;
        // Not begun: quicker here than waiting behind the others.
        Job j = std::move(*it);
        q->erase(it);
        return runUnlocked(j, lock);
    }
    done_.wait(lock, [&] { return !running_.count(key); });
}

void RasterWorker::pause(bool on) {
    {
        std::lock_guard<std::mutex> lock(m_);
        paused_ = on;
    }
    wake_.notify_all();
}

void RasterWorker::cancelQueued() {
    std::lock_guard<std::mutex> lock(m_);
    urgent_.clear();
    later_.clear();
}

}  // namespace lrc
