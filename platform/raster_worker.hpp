// SVG rasterization off the main thread. Only the parse and the raster run on the
// workers; textures are made from the results on the main thread, which owns the
// renderer. Jobs asked for by a frame go before those that prepare a later scene.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/packed_pixels.hpp"

struct SDL_Surface;

namespace lrc {

/// `text` (an SVG document) stretched to w x h pixels, as straight-alpha ARGB8888; null with
/// the reason in `why` when it cannot be rasterized. Safe on any thread.
SDL_Surface* rasterizeSvg(const std::string& text, int w, int h, std::string* why);

/// Background threads a window rasterizes on: one or two, fewer than the cores; none where
/// there are no threads (the web build).
int rasterThreads();

struct RasterResult {
    std::string key;
    SDL_Surface* pixels = nullptr;  ///< owned by whoever takes it; null when it failed or was packed instead
    PackedPixels packed;             ///< the pixels, ARGB8888, from a worker that packs
    std::string problem;
    bool prepared = false;           ///< asked for by prepare(), not by a frame
};

class RasterWorker {
public:
    enum class Pack {
        none,
        instead,  ///< results come packed only: what waits to be taken stays small
        also,     ///< wanted results come as pixels and packed (the texture is made now, kept packed
                  ///< for later), the rest packed only
    };
    /// `threads` 0: nothing runs in the background; finish() rasterizes on the caller's thread.
    explicit RasterWorker(int threads, Pack pack = Pack::none);
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    /// Queues `text` at w x h under `key`, unless that key is queued or running already
    /// (an urgent request then moves a queued one to the front).
    /// `wanted`: a frame waits for it (with Pack::also, it then comes as pixels too).
    void submit(const std::string& key, const std::string& text, int w, int h, bool urgent, bool wanted = true);
    /// Queued or running, not yet taken.
    bool pending(const std::string& key) const;
    bool idle() const;
    /// The finished jobs, in the order they finished.
    std::vector<RasterResult> take();
    /// Blocks until `key` is done (rasterizing it here if no worker began it); it is then
    /// among take()'s results. Nothing happens for a key never submitted.
    void finish(const std::string& key);
    /// Drops the jobs no worker has begun.
    void cancelQueued();
    /// While paused no worker begins a job (finish() still runs one): tests see drafts for sure.
    void pause(bool on);
    int threads() const { return static_cast<int>(threads_.size()); }

private:
    struct Job {
        std::string key, text;
        int w = 0, h = 0;
        bool prepared = false;
        bool wanted = true;
    };
    void run();
    /// Large rasters run one at a time (one on the workers beside one on a caller of finish()).
    static constexpr long long kLargePixels = 1 << 20;
    static bool large(const Job& j);
    /// Runs `j` with the lock released, then records its result.
    void runUnlocked(Job& j, std::unique_lock<std::mutex>& lock);
    RasterResult work(Job& j) const;

    mutable std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<Job> urgent_, later_;
    std::set<std::string> running_;
    std::vector<RasterResult> finished_;
    bool stop_ = false, paused_ = false;
    int largeRunning_ = 0;
    const Pack pack_;
    std::vector<std::thread> threads_;
};

}  // namespace lrc
