// Textures made once and kept while they are used: pictures rasterized at the
// size they are shown, and rendered texts. Least recently used go first when
// the byte budget is exceeded; what the current frame uses is never evicted.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/packed_pixels.hpp"
#include "platform/raster_worker.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace lrc {

struct SvgSource;

struct CachedTexture {
    SDL_Texture* tex = nullptr;
    SDL_Surface* pixels = nullptr;  ///< kept for making tinted copies (software renderer only)
    int w = 0, h = 0;          ///< pixels
    std::size_t bytes = 0;
    long long lastUsed = 0;    ///< frame number
    long long made = 0;        ///< frame it was made in
    bool pinned = false;       ///< prepared for the next scene: kept until it is shown
    std::string key;
};

/// RGBA, 0..255 each.
struct Rgba8 {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

class TextureStore {
public:
    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore() { clear(); }

    /// The entry under `key` (marked used in `frame`), or null.
    CachedTexture* find(const std::string& key, long long frame);
    /// Among keys starting with `prefix`, the entry closest to w x h pixels (marked used), or null.
    CachedTexture* nearest(const std::string& prefix, int w, int h, long long frame);
    /// Takes ownership of `tex` and `pixels`.
    CachedTexture& put(const std::string& key, SDL_Texture* tex, long long frame, SDL_Surface* pixels = nullptr);
    /// Drops every entry of the same picture (the key's part before '|') but `key`.
    void dropOthers(const std::string& key);
    void drop(const std::string& key);
    void unpinAll();
    /// Evicts least recently used entries not used in `frame` until at most `cap` bytes are held;
    /// with `keep`, entries used in `frame` may go too, all but `keep` itself. Pinned entries stay.
    void trim(std::size_t cap, long long frame, const CachedTexture* keep = nullptr);
    void clear();
    std::size_t bytes() const { return bytes_; }
    int count() const { return static_cast<int>(entries_.size()); }
    const std::map<std::string, CachedTexture>& entries() const { return entries_; }

private:
    std::map<std::string, CachedTexture> entries_;
    std::size_t bytes_ = 0;
};

/// The smallest size step (`base` px times a power of 1.5, rounded up) of at least `px`.
int sizeStep(int px, int base);

/// SVG pictures by asset path and pixel size.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* r);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Rasterizes on `threads` background threads from now on (0: on the caller's thread).
    /// With keepPacked set, the worker hands back packed pixels, kept until drawn; with
    /// idleFrames set, packed pixels beside each raster.
    void useWorker(int threads);
    bool background() const { return worker_ != nullptr; }
    RasterWorker* worker() { return worker_.get(); }
    /// Starts a frame; `budgetMs` > 0 limits rasterizing time in it (0 = no limit). Pictures
    /// finished in the background become textures here, within the budget too.
    void beginFrame(long long frame, double budgetMs);
    /// The picture at w x h pixels, rasterized on first use. With a worker, a picture not held
    /// yet is rasterized in the background and meanwhile given at a draft: another size held,
    /// or a quick small raster while the frame's budget lasts, else null with `*waiting` set.
    /// Without one, over the frame's budget a nearby size already held is given instead, and
    /// a large picture first comes as a quarter-size draft. Null when the picture cannot be
    /// drawn; `problem` then says why.
    const CachedTexture* get(const std::string& path, int w, int h, std::string* problem = nullptr,
                             bool* waiting = nullptr);
    /// Starts rasterizing the picture in the background unless it is held or on its way.
    /// `nextScene`: for a scene about to be shown, after what frames ask for, and kept
    /// (pinned, or packed with preparesPacked()) until unpin(); else for the scene shown now,
    /// first. Nothing without a worker.
    void prepare(const std::string& path, int w, int h, bool nextScene = true);
    /// Pictures prepared for a scene that is now shown: they age like any other.
    void unpin() {
        store_.unpinAll();
        preparing_.clear();
        pinnedBytes_ = 0;
    }
    /// Bytes prepared and pinned, finished or not.
    std::size_t preparedBytes() const { return pinnedBytes_; }
    /// True while background rasters are queued, running or not yet made textures.
    bool rastersPending() const;
    /// With it set, get() gives every picture at full size, waiting for rasters in flight
    /// (screenshots, which must not depend on timing).
    bool complete = false;
    /// `base` with the tint multiplied in, so the software renderer copies it without modulation
    /// (modulated copies are about four times slower there). Null when `base` kept no pixels.
    const CachedTexture* tinted(const CachedTexture& base, Rgba8 c);
    void trim(std::size_t cap) { store_.trim(cap, frame_); }
    /// Evicts even what this frame drew already, all but `keep` (it has been drawn: a renderer
    /// finishes with a texture before it goes), to stay within `cap` while drawing.
    void trimWhileDrawing(std::size_t cap, const CachedTexture* keep) { store_.trim(cap, frame_ + 1, keep); }
    void clear();
    const TextureStore& store() const { return store_; }
    int rasterized() const { return rasterized_; }
    /// Renderers that scale for free: one texture per picture, at the largest size step
    /// (powers of 1.5 from the first size asked for) it has been asked for, scaled down for every smaller size. A pulsing
    /// or popping picture then makes no new textures.
    bool stepSizes = false;
    /// Pictures given at a draft or another size than asked (or not at all, waiting) since beginFrame.
    int standIns() const { return standIns_; }
    /// Goes up whenever a picture is rasterized: what a drawing shows may differ since.
    unsigned long long generation() const { return generation_; }
    int maxTextureSize = 4096;
    bool keepPixels = false;   ///< keep rasterized pixels for tinted copies
    /// Every picture rasterized is also kept packed (up to `packedBudget` bytes, least recently
    /// used going first): one evicted from the textures comes back from there, not from its SVG.
    /// For a cache kept far below what a scene shows (headless).
    bool keepPacked = false;
    std::size_t packedBudget = std::size_t(24) << 20;
    std::size_t packedBytes() const { return packedBytes_; }
    /// Textures made again from packed pixels.
    int unpacked() const { return unpacked_; }
    /// The packed pixels of the picture at w x h when they are kept and opaque, else null.
    const PackedPixels* packedOpaque(const std::string& path, int w, int h);
    /// Textures not drawn for this many frames go, when packed pixels of them are kept (the
    /// worker's rasters are, with it set): a picture of a step long over holds no memory but
    /// its packed form, and comes back from it bit for bit. 0: never.
    int idleFrames = 0;
    /// Evicts what has been idle for idleFrames; the bytes evicted.
    std::size_t evictIdle();
    /// Pictures prepared ahead wait packed, not as textures, until a frame draws them.
    bool preparesPacked() const { return keepPacked || idleFrames > 0; }

private:
    /// The texture size and key a request at w x h maps to; null key when a held texture serves.
    CachedTexture* sized(const std::string& path, int& w, int& h, std::string& key);
    const CachedTexture* rasterize(const SvgSource& src, const std::string& key, int w, int h,
                                   std::string* problem);
    /// A texture of `pixels` (taken over) under `key`; null with the reason when none can be made.
    CachedTexture* adopt(const std::string& key, SDL_Surface* pixels, std::string* problem);
    /// The texture of `key` made from its packed pixels (`again`: once more, after an
    /// eviction); null when none are kept.
    CachedTexture* unpack(const std::string& key, bool again = true);
    void pack(const std::string& key, const SDL_Surface* pixels);
    void keepPackedPixels(const std::string& key, PackedPixels pixels);
    /// What adopt() and unpack() share once a texture is made.
    CachedTexture* install(const std::string& key, SDL_Texture* tex, SDL_Surface* pixels);
    bool inFlight(const std::string& key) const;
    void dropArrived();
    /// Makes textures of what the worker finished, until `budgetMs` is spent (0: all).
    void collect(double budgetMs);
    SDL_Renderer* renderer_;
    TextureStore store_;
    std::map<std::string, std::string> failed_;  // key -> reason
    std::set<std::string> preparing_;            // keys prepare() asked for, not yet made
    std::set<std::string> asked_;                // keys a frame asked the worker for, not yet made
    std::map<std::string, std::pair<int, int>> steps_;  // path -> the size its steps start from
    std::unique_ptr<RasterWorker> worker_;
    std::deque<RasterResult> arrived_;           // finished in the background, no texture yet
    long long frame_ = 0;
    double budgetMs_ = 0, spentMs_ = 0;
    int rasterized_ = 0;
    int standIns_ = 0;
    std::size_t pinnedBytes_ = 0;
    unsigned long long generation_ = 0;
    struct Packed {
        PackedPixels pixels;
        long long lastUsed = 0;
    };
    std::map<std::string, Packed> packed_;
    std::size_t packedBytes_ = 0;
    int unpacked_ = 0;
    long long idleChecked_ = 0;
    bool softwareRenderer_ = false;
};

/// Rendered texts by string, font, pixel size, wrap width, alignment and colour.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* r) : renderer_(r) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void beginFrame(long long frame) { frame_ = frame; }
    /// Rendered in `colour`. Null when no font could be opened or the text renders to nothing.
    const CachedTexture* get(const std::string& text, bool bold, int px, int wrap, int align, Rgba8 colour);
    void trim(std::size_t cap) { store_.trim(cap, frame_); }
    void clear() { store_.clear(); }
    const TextureStore& store() const { return store_; }
    int rendered() const { return rendered_; }

private:
    TTF_Font* font(bool bold, int px);
    SDL_Renderer* renderer_;
    TextureStore store_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    long long frame_ = 0;
    int rendered_ = 0;
};

}  // namespace lrc
