/*
 * Keeps textures of pictures and of rendered text and counts the memory they take.
 * `SpriteCache::get` looks for a held texture, then for packed pixels, and only then rasterizes,
 * at once or through the worker; a nearby size or a small draft stands in meanwhile. `beginFrame`
 * has to come first in a frame: it sets the frame number and time budget that the lookups use, and
 * has `collect` turn the worker's results into textures. New picture textures pass through
 * `install`, which removes the drafts and sizes they replace.
 */
#include "platform/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/log.hpp"
#include "platform/raster_worker.hpp"
#include "platform/svg.hpp"

namespace lrc {

// --- TextureStore --------------------------------------------------------------

CachedTexture* TextureStore::find(const std::string& key, long long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    // A lookup counts as use, which protects the entry from `trim` for this frame and puts it late
    // in the line afterwards.
    it->second.lastUsed = frame;
    return &it->second;
}

namespace {
// Frees what the entry owns but leaves `bytes_` and the map as they are; the caller has to settle
// both.
void release(CachedTexture& c) {
    if (c.tex) SDL_DestroyTexture(c.tex);
    if (c.pixels) SDL_FreeSurface(c.pixels);
}
}  // namespace

// Takes ownership of `tex` and `pixels` and frees what the key held before, so pointers to the old
// texture are dead afterwards. The reference returned lasts until the entry is dropped or
// replaced. `tex` may be null: the entry then has size 0 x 0 and counts no bytes.
CachedTexture& TextureStore::put(const std::string& key, SDL_Texture* tex, long long frame, SDL_Surface* pixels) {
    auto old = entries_.find(key);
    if (old != entries_.end()) {
        bytes_ -= old->second.bytes;
        release(old->second);
        entries_.erase(old);
    }
    CachedTexture c;
    c.tex = tex;
    c.pixels = pixels;
    c.key = key;
    c.made = frame;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &c.w, &c.h);
    // Four bytes a pixel for the texture and four more when a copy of the pixels is kept: 100 x 50
    // counts 20000 or 40000 bytes.
    c.bytes = static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h) * (pixels ? 8 : 4);
    c.lastUsed = frame;
    bytes_ += c.bytes;
    return entries_.emplace(key, c).first->second;
}

// Drops the entries unused for longest until the total fits `cap`. What was used in this frame,
// pinned entries and `keep` stay, so the total may remain above `cap`.
void TextureStore::trim(std::size_t cap, long long frame, const CachedTexture* keep) {
    if (bytes_ <= cap) return;
    // Erasing from a map leaves iterators to its other elements valid, so the list can be sorted
    // first and worked off afterwards.
    std::vector<std::map<std::string, CachedTexture>::iterator> old;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUsed < frame && &it->second != keep && !it->second.pinned) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
        if (bytes_ <= cap) break;
        bytes_ -= it->second.bytes;
        release(it->second);
        entries_.erase(it);
    }
}

// `prefix` should end in '|', or a path that merely begins the same would match. The distance is
// the difference in width plus that in height: for 100 x 100, a 64 x 64 texture is 72 away and
// beats one of 150 x 150, which is 100 away. On a tie the first key in order wins. The result
// counts as used.
CachedTexture* TextureStore::nearest(const std::string& prefix, int w, int h, long long frame) {
    CachedTexture* best = nullptr;
    long bestDiff = LONG_MAX;
    for (auto it = entries_.lower_bound(prefix);
         it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        long diff = std::labs(static_cast<long>(it->second.w) - w) + std::labs(static_cast<long>(it->second.h) - h);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = &it->second;
        }
    }
    if (best) best->lastUsed = frame;
    return best;
}

// Removes the entries that share the key's path, except the key itself. Tinted copies carry the
// same prefix and go too, even those made from this very key.
void TextureStore::dropOthers(const std::string& key) {
    const std::string prefix = key.substr(0, key.find('|') + 1);
    for (auto it = entries_.lower_bound(prefix);
         it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        if (it->first == key) {
            ++it;
            continue;
        }
        bytes_ -= it->second.bytes;
        release(it->second);
        it = entries_.erase(it);
    }
}

void TextureStore::drop(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    bytes_ -= it->second.bytes;
    release(it->second);
    entries_.erase(it);
}

// Frees nothing; the entries merely become open to `trim` and idle eviction again.
void TextureStore::unpinAll() {
    for (auto& [k, c] : entries_) c.pinned = false;
}

void TextureStore::clear() {
    for (auto& [k, c] : entries_) release(c);
    entries_.clear();
    bytes_ = 0;
}

// --- SpriteCache ---------------------------------------------------------------

namespace {

// Pictures of at least this many pixels are drafted first when a frame has a budget.
constexpr long long kDraftMinPixels = 512 * 512;
// With a worker: pictures up to this many pixels are rasterized at once within the budget
// (quicker than a draft and a second texture); larger ones get a draft this long on its longer side.
constexpr long long kSmallPixels = 96 * 96;
constexpr int kDraftSide = 64;

// Gives "a.svg|64x32" for that path and size. The '|' closes the path, and the prefix searches in
// the sorted maps depend on it.
std::string sizeKey(const std::string& path, int w, int h) {
    return path + '|' + std::to_string(w) + 'x' + std::to_string(h);
}

bool isDraft(const std::string& key) { return key.find("|draft") != std::string::npos; }

// Straight-alpha ARGB is the software renderer's fast blending path. The converted
// pixels are handed back through `keep` when asked for.
SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s, SDL_Surface** keep = nullptr) {
    // `s` remains the caller's. The converted copy goes to the caller through `keep` or is freed
    // here; if the conversion fails, the texture is made from `s` directly.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, conv ? conv : s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (keep && t && conv) *keep = conv;
    else if (conv) SDL_FreeSurface(conv);
    return t;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// The smallest size of the form base * 1.5^k that is not below `px`. From a base of 64, 100 pixels
// go 64, 96, 144 and give 144, while 40 pixels step down to 42.67 and give 43. The tiny
// subtraction keeps a rounding error from lifting a whole number to the next.
int sizeStep(int px, int base) {
    px = std::max(px, 1);
    double s = std::max(base, 1);
    while (s < px) s *= 1.5;
    while (s / 1.5 >= px) s /= 1.5;
    return static_cast<int>(std::ceil(s - 1e-9));
}

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer_(r) {
    SDL_RendererInfo info;
    // `unpack` chooses by this flag how a texture receives its pixels.
    softwareRenderer_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The worker stops first (it frees what it still holds), then what arrived from it goes.
SpriteCache::~SpriteCache() {
    worker_.reset();
    dropArrived();
}

// The way results are packed is fixed here, so `keepPacked` and `idleFrames` must be set before
// the call. Results of an earlier worker that are not yet textures are lost. With 0 threads there
// is no worker and `get` rasterizes on the calling thread.
void SpriteCache::useWorker(int threads) {
    worker_.reset();
    dropArrived();
    preparing_.clear();
    asked_.clear();
    using Pack = RasterWorker::Pack;
    if (threads > 0)
        worker_ = std::make_unique<RasterWorker>(threads, keepPacked ? Pack::instead
                                                          : idleFrames > 0 ? Pack::also : Pack::none);
}

// Finished results that nobody took still own their pixels, so they are fetched from the worker
// and freed along with those waiting here.
void SpriteCache::dropArrived() {
    if (worker_)
        for (auto& r : worker_->take()) arrived_.push_back(std::move(r));
    for (auto& r : arrived_)
        if (r.pixels) SDL_FreeSurface(r.pixels);
    arrived_.clear();
}

void SpriteCache::clear() {
    // This drops only jobs not begun. A raster already running still arrives in a later `collect`,
    // then without its marks in `preparing_` and `asked_` unless requested again.
    if (worker_) worker_->cancelQueued();
    dropArrived();
    store_.clear();
    failed_.clear();
    preparing_.clear();
    asked_.clear();
    pinnedBytes_ = 0;
    packed_.clear();
    packedBytes_ = 0;
}

// Results waiting to become textures count as pending too: `idle()` stays false until they are
// taken, and after that they are in `arrived_`.
bool SpriteCache::rastersPending() const { return worker_ && (!arrived_.empty() || !worker_->idle()); }

void SpriteCache::beginFrame(long long frame, double budgetMs) {
    frame_ = frame;
    budgetMs_ = budgetMs;
    spentMs_ = 0;
    standIns_ = 0;
    // Runs after the fields are set, since new textures are stamped with `frame_` and the time
    // spent here comes off the same budget that `get` uses. A budget of 0 or less means no limit.
    if (worker_) collect(budgetMs);
}

void SpriteCache::collect(double budgetMs) {
    auto t0 = std::chrono::steady_clock::now();
    for (RasterResult& r : worker_->take()) arrived_.push_back(std::move(r));
    // Over the budget the rest become textures on the next frames.
    while (!arrived_.empty() && !(budgetMs > 0 && msSince(t0) >= budgetMs)) {
        RasterResult r = std::move(arrived_.front());
        arrived_.pop_front();
        // Both marks are cleared whatever comes of the result, so a key that leaves no texture can
        // be requested again.
        bool prepared = preparing_.erase(r.key) > 0;
        const bool asked = asked_.erase(r.key) > 0;
        if (!r.packed.empty() && (!r.pixels || !asked)) {
            // Made a texture when drawn: a scene's pictures wait here at a small part of their size.
            if (r.pixels) SDL_FreeSurface(r.pixels), r.pixels = nullptr;
            keepPackedPixels(r.key, std::move(r.packed));
            ++rasterized_;
            continue;
        }
        if (!r.pixels) {
            // Remembered until `clear`, so that `get` reports the reason and does not rasterize
            // the same failure each frame.
            failed_[r.key] = r.problem;
            continue;
        }
        if (stepSizes && !isDraft(r.key)) {
            // A larger texture of the picture arrived first: this one would only replace it.
            const std::string prefix = r.key.substr(0, r.key.find('|') + 1);
            bool covered = false;
            for (auto it = store_.entries().lower_bound(prefix);
                 it != store_.entries().end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
                if (!isDraft(it->first) && it->first != r.key && it->second.w >= r.pixels->w &&
                    it->second.h >= r.pixels->h)
                    covered = true;
            if (covered) {
                SDL_FreeSurface(r.pixels);
                continue;
            }
        }
        // The packed copy is what lets `evictIdle` give up this texture later.
        if (!r.packed.empty()) keepPackedPixels(r.key, std::move(r.packed));
        CachedTexture* c = adopt(r.key, r.pixels, nullptr);
        // Pinned textures survive `trim` even though no frame has drawn them yet.
        if (c && prepared) c->pinned = true;
    }
    spentMs_ += msSince(t0);
}

// Asking the worker alone would miss results already taken from it that wait in `arrived_` for
// time in a frame.
bool SpriteCache::inFlight(const std::string& key) const {
    if (!worker_) return false;
    for (auto& r : arrived_)
        if (r.key == key) return true;
    return worker_->pending(key);
}

// Takes ownership of `pixels` on success and on failure alike. They are kept beside the texture
// only with `keepPixels`, which `tinted` needs; a failure is entered in `failed_` and gives null.
CachedTexture* SpriteCache::adopt(const std::string& key, SDL_Surface* pixels, std::string* problem) {
    if (keepPacked && !isDraft(key)) {
        pack(key, pixels);
        if (!keepPixels) {
            // Packed first and unpacked into the texture: the raster's pixels go before the
            // texture's are made, so a whole screen's picture is never held twice.
            SDL_FreeSurface(pixels);
            // Storing packed pixels spares the key just stored, so they are found here even when
            // this picture alone exceeds the budget.
            CachedTexture* c = unpack(key, false);
            if (c) ++rasterized_;
            else if (problem) *problem = failed_[key] = std::string("could not be made a texture: ") + SDL_GetError();
            return c;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!tex || !keepPixels) SDL_FreeSurface(pixels), pixels = nullptr;
    if (!tex) {
        std::string why = std::string("could not be made a texture: ") + SDL_GetError();
        failed_[key] = why;
        if (problem) *problem = why;
        return nullptr;
    }
    ++rasterized_;
    return install(key, tex, pixels);
}

CachedTexture* SpriteCache::install(const std::string& key, SDL_Texture* tex, SDL_Surface* pixels) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++generation_;
    // The full size replaces its draft, and with `stepSizes` the picture's other sizes as well.
    // Pointers to those entries, handed out earlier, must not be used after this.
    if (!isDraft(key)) {
        store_.drop(key + "|draft");
        if (stepSizes) store_.dropOthers(key);
    }
    return &store_.put(key, tex, frame_, pixels);
}

void SpriteCache::pack(const std::string& key, const SDL_Surface* pixels) {
    if (!packed_.count(key)) keepPackedPixels(key, PackedPixels(pixels));
}

void SpriteCache::keepPackedPixels(const std::string& key, PackedPixels pixels) {
    Packed& p = packed_[key];
    // The old size is taken off before the new one is added, so a key stored twice is counted
    // once.
    packedBytes_ -= p.pixels.bytes();
    p.pixels = std::move(pixels);
    p.lastUsed = frame_;
    packedBytes_ += p.pixels.bytes();
    if (packedBytes_ <= packedBudget) return;
    // The new key is no candidate: a picture larger than the whole budget still stays until
    // another one is stored.
    std::vector<std::map<std::string, Packed>::iterator> old;
    for (auto it = packed_.begin(); it != packed_.end(); ++it)
        if (it->first != key) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
        if (packedBytes_ <= packedBudget) break;
        packedBytes_ -= it->second.pixels.bytes();
        packed_.erase(it);
    }
}

// Gives up only textures whose packed pixels are held, so `get` can restore them without a raster.
// With `idleFrames` 60 at frame 200, those last used before frame 140 go, unless pinned. Returns
// the bytes freed.
std::size_t SpriteCache::evictIdle() {
    // Looked at now and then: a texture idle a few frames longer costs nothing.
    if (idleFrames <= 0 || frame_ - idleChecked_ < 30) return 0;
    idleChecked_ = frame_;
    // The keys are gathered first because `drop` erases from the map being walked.
    std::vector<std::string> idle;
    for (const auto& [key, c] : store_.entries())
        if (!c.pinned && c.lastUsed < frame_ - idleFrames && packed_.count(key)) idle.push_back(key);
    std::size_t freed = 0;
    for (const std::string& key : idle) {
        freed += store_.entries().at(key).bytes;
        store_.drop(key);
    }
    return freed;
}

// The pointer leads into `packed_` and ends with its entry, so it must be used before another
// picture is stored, which may evict it. The call counts as use.
const PackedPixels* SpriteCache::packedOpaque(const std::string& path, int w, int h) {
    // Only at the size drawn 1:1: stepped or clamped sizes are scaled.
    if (!keepPacked || stepSizes || w < 1 || h < 1 || w > maxTextureSize || h > maxTextureSize) return nullptr;
    auto it = packed_.find(sizeKey(path, w, h));
    if (it == packed_.end() || !it->second.pixels.opaque()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second.pixels;
}

// Null when the key has no packed pixels or no texture could be made. `again` is true when `get`
// restores a picture from its packed pixels and false for one just rasterized; it only steers the
// `unpacked_` counter.
CachedTexture* SpriteCache::unpack(const std::string& key, bool again) {
    auto it = packed_.find(key);
    if (it == packed_.end()) return nullptr;
    const PackedPixels& px = it->second.pixels;
    it->second.lastUsed = frame_;
    SDL_Texture* tex = nullptr;
    SDL_Surface* kept = nullptr;
    if (keepPixels) {
        // Tinted copies are made from the pixels: the texture comes from them as a raster's does.
        kept = SDL_CreateRGBSurfaceWithFormat(0, px.width(), px.height(), 32, SDL_PIXELFORMAT_ARGB8888);
        if (kept) px.unpack(kept->pixels, kept->pitch);
        tex = kept ? SDL_CreateTextureFromSurface(renderer_, kept) : nullptr;
        if (!tex && kept) SDL_FreeSurface(kept), kept = nullptr;
    } else if (!softwareRenderer_) {
        // A streaming texture would keep a copy of its pixels beside the driver's: a static
        // one from a scratch copy, which goes at once.
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.width(), px.height());
        std::vector<Uint32> scratch(static_cast<std::size_t>(px.width()) * static_cast<std::size_t>(px.height()));
        px.unpack(scratch.data(), px.width() * 4);
        if (tex && SDL_UpdateTexture(tex, nullptr, scratch.data(), px.width() * 4) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    } else {
        // Straight into the texture's own pixels: no second copy of a picture that may fill the screen.
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, px.width(),
                                px.height());
        void* dst = nullptr;
        int pitch = 0;
        // A texture that cannot be locked would have no defined content, so it is destroyed and
        // not handed out.
        if (tex && SDL_LockTexture(tex, nullptr, &dst, &pitch) == 0) {
            px.unpack(dst, pitch);
            SDL_UnlockTexture(tex);
        } else if (tex) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    }
    if (!tex) return nullptr;  // rasterized again instead
    unpacked_ += again;
    return install(key, tex, kept);
}

// Returns a texture that will do, or null with `w`, `h` and `key` changed to what should be made.
// The caller has to go on with these changed values. When a texture is returned, `key` may be
// unset.
CachedTexture* SpriteCache::sized(const std::string& path, int& w, int& h, std::string& key) {
    // Keeps the size valid for a texture: a request of 0 becomes 1 and one beyond the limit
    // becomes the limit.
    w = std::clamp(w, 1, maxTextureSize);
    h = std::clamp(h, 1, maxTextureSize);
    if (stepSizes) {
        // The picture's one texture when it is large enough; else a larger step in both
        // directions, which replaces it.
        const std::string prefix = path + '|';
        CachedTexture* held = nullptr;
        for (auto it = store_.entries().lower_bound(prefix);
             it != store_.entries().end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            if (!isDraft(it->first)) held = store_.find(it->first, frame_);
        if (held && held->w >= w && held->h >= h) return held;
        if (!held) {
            // Evicted while idle: back at the size it had, which its packed pixels hold.
            auto best = packed_.end();
            for (auto it = packed_.lower_bound(prefix);
                 it != packed_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
                const PackedPixels& px = it->second.pixels;
                if (!isDraft(it->first) && px.width() >= w && px.height() >= h &&
                    (best == packed_.end() || px.width() < best->second.pixels.width()))
                    best = it;
            }
            if (best != packed_.end()) {
                // Key and size become those of the narrowest packed copy that covers the request,
                // so that `unpack` finds it under its own name.
                key = best->first;
                w = best->second.pixels.width();
                h = best->second.pixels.height();
                return nullptr;
            }
        }
        // Steps from the size first asked for: a picture at rest is usually asked first at
        // the size it rests at, which then needs no larger texture.
        auto base = steps_.try_emplace(path, w, h).first->second;
        // Neither side may fall below the held texture, which the new one will replace. With a
        // base of 100 x 50 held and 130 x 50 wanted, the width steps to 150 and the height stays
        // 50.
        w = std::min(sizeStep(std::max(w, held ? held->w : 0), base.first), maxTextureSize);
        h = std::min(sizeStep(std::max(h, held ? held->h : 0), base.second), maxTextureSize);
        if (held && held->w >= w && held->h >= h) return held;  // at the largest texture already
    }
    key = sizeKey(path, w, h);
    return store_.find(key, frame_);
}

// Null with `waiting` true means that the raster is under way and nothing can stand in for it yet;
// null with `waiting` false means failure, with the reason in `problem`. The result belongs to the
// store and may go when a later call installs or drops textures.
const CachedTexture* SpriteCache::get(const std::string& path, int w, int h, std::string* problem,
                                      bool* waiting) {
    if (waiting) *waiting = false;
    const SvgSource& src = svgSource(path);
    if (!src.ok()) {
        if (problem) *problem = src.problem;
        return nullptr;
    }
    std::string key;
    if (CachedTexture* c = sized(path, w, h, key)) return c;
    if (CachedTexture* c = packed_.empty() ? nullptr : unpack(key)) return c;
    auto failed = [&]() -> bool {
        auto bad = failed_.find(key);
        if (bad == failed_.end()) return false;
        if (problem) *problem = bad->second;
        return true;
    };
    if (failed()) return nullptr;
    if (worker_ && complete) {
        // A screenshot: what is in flight is waited for, the rest rasterized here.
        if (inFlight(key)) {
            worker_->finish(key);
            // No budget here, so everything that has arrived is handled, this key included. A
            // worker that packs may leave only packed pixels, hence the `unpack` after the lookup.
            collect(0);
            if (CachedTexture* c = store_.find(key, frame_)) return c;
            if (CachedTexture* c = unpack(key, false)) return c;
            if (failed()) return nullptr;
        }
        return rasterize(src, key, w, h, problem);
    }
    if (worker_) {
        // 120 x 70 is 8400 pixels and counts as small against 96 * 96 = 9216.
        const bool small = static_cast<long long>(w) * h <= kSmallPixels;
        const bool inBudget = budgetMs_ <= 0 || spentMs_ < budgetMs_;
        if (small && inBudget && !inFlight(key)) return rasterize(src, key, w, h, problem);
        // Repeated on each frame the picture is drawn and still missing. The worker ignores a key
        // that is running or queued as urgent, and moves one queued for a later scene forward.
        worker_->submit(key, src.text, w, h, true);
        // Tells `collect` that a frame is waiting, so pixels that arrive become a texture at once
        // and do not stay packed.
        asked_.insert(key);
        ++standIns_;
        if (CachedTexture* n = store_.nearest(path + '|', w, h, frame_)) return n;
        if (!small && inBudget) {
            // The longer side becomes 64 and the other follows: 800 x 400 gives k = 0.08 and a
            // draft of 64 x 32. Its failure stays in `why`, since the full raster is still to
            // come.
            float k = static_cast<float>(kDraftSide) / static_cast<float>(std::max(w, h));
            int dw = std::max(1, static_cast<int>(std::lround(w * k))), dh = std::max(1, static_cast<int>(std::lround(h * k)));
            std::string why;
            if (const CachedTexture* d = rasterize(src, key + "|draft", dw, dh, &why)) return d;
        }
        if (waiting) *waiting = true;
        return nullptr;
    }
    if (budgetMs_ > 0) {
        const bool over = spentMs_ >= budgetMs_;
        // Without a worker, a large picture is first drawn at a quarter of each side, a sixteenth
        // of the pixels: 1024 x 512 starts as 256 x 128.
        if (static_cast<long long>(w) * h >= kDraftMinPixels) {
            std::string draftKey = key + "|draft";
            CachedTexture* draft = store_.find(draftKey, frame_);
            // The draft stays for the frame that made it and while the budget is used up. On a
            // later frame with time left, control falls through to the full raster.
            if (draft && (draft->made == frame_ || over)) return ++standIns_, draft;
            if (!draft) {
                if (CachedTexture* n = over ? store_.nearest(path + '|', w, h, frame_) : nullptr) return ++standIns_, n;
                ++standIns_;
                return rasterize(src, draftKey, std::max(1, w / 4), std::max(1, h / 4), problem);
            }
        } else if (over) {
            // With no other size to show, a smaller picture is rasterized even over the budget.
            if (CachedTexture* n = store_.nearest(path + '|', w, h, frame_)) return ++standIns_, n;
        }
    }
    return rasterize(src, key, w, h, problem);
}

void SpriteCache::prepare(const std::string& path, int w, int h, bool nextScene) {
    if (!worker_) return;
    const SvgSource& src = svgSource(path);
    if (!src.ok()) return;
    std::string key;
    if (CachedTexture* c = sized(path, w, h, key)) {
        // Held already: kept for the scene as it is.
        if (nextScene && !c->pinned) pinnedBytes_ += c->bytes, c->pinned = true;
        return;
    }
    // A known failure is not tried again, and packed pixels need no raster: `get` unpacks them
    // when drawn.
    if (failed_.count(key) || packed_.count(key)) return;
    // Goes in the front queue but unwanted, so a worker that packs returns it packed only.
    if (!nextScene) return worker_->submit(key, src.text, w, h, true, false);
    if (preparing_.count(key) || inFlight(key)) return;
    preparing_.insert(key);
    // Counted when queued, not on arrival, and with the size `sized` settled on: 256 x 128 adds
    // 131072 bytes.
    pinnedBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    worker_->submit(key, src.text, w, h, false, false);
}

const CachedTexture* SpriteCache::rasterize(const SvgSource& src, const std::string& key, int w, int h,
                                            std::string* problem) {
    auto t0 = std::chrono::steady_clock::now();
    std::string why;
    SDL_Surface* s = rasterizeSvg(src.text, w, h, &why);
    const CachedTexture* c = nullptr;
    if (s) {
        c = adopt(key, s, problem);
    } else {
        failed_[key] = why;
        if (problem) *problem = why;
    }
    spentMs_ += msSince(t0);
    return c;
}

// Works only on entries that kept their pixels and gives null otherwise. Its own result is stored
// without pixels, so a tinted copy cannot be tinted again. The key is the base's plus the colour,
// such as "a.svg|64x32#ff0000ff".
const CachedTexture* SpriteCache::tinted(const CachedTexture& base, Rgba8 c) {
    if (!base.pixels) return nullptr;
    char hex[12];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    std::string key = base.key + hex;
    if (CachedTexture* t = store_.find(key, frame_)) return t;
    SDL_Surface* src = base.pixels;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // What a modulated copy computes, done once: each channel times the tint.
    const unsigned m[4] = {c.b, c.g, c.r, c.a};  // ARGB8888 words, lowest byte first
    // One table per channel replaces the arithmetic for each pixel. Adding 127 rounds to nearest:
    // 200 under a tint of 128 is 25727 / 255 = 100, and a tint of 255 leaves each value as it is.
    Uint8 table[4][256];
    for (int k = 0; k < 4; ++k)
        for (unsigned v = 0; v < 256; ++v) table[k][v] = static_cast<Uint8>((v * m[k] + 127u) / 255u);
    for (int y = 0; y < src->h; ++y) {
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* o = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < src->w; ++x) {
            Uint32 p = in[x];
            o[x] = Uint32(table[0][p & 255u]) | Uint32(table[1][(p >> 8) & 255u]) << 8 |
                   Uint32(table[2][(p >> 16) & 255u]) << 16 | Uint32(table[3][p >> 24]) << 24;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &store_.put(key, tex, frame_);
}

// --- TextCache -----------------------------------------------------------------

namespace {

// Tried from the top; the first file that opens is used.
const char* const kBoldFonts[] = {
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
const char* const kRegularFonts[] = {
    "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
    "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

}  // namespace

// Destroys textures and closes fonts, so the renderer and SDL_ttf must still be running.
TextCache::~TextCache() {
    store_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    for (const char* file : bold ? kBoldFonts : kRegularFonts)
        if ((f = TTF_OpenFont(file, px))) break;
    if (!f) logErrorOnce("font", std::string("display: no font could be opened: ") + TTF_GetError());
    // A null font is stored too, so a failed search through the files is not repeated on each
    // call.
    fonts_[key] = f;
    return f;
}

const CachedTexture* TextCache::get(const std::string& text, bool bold, int px, int wrap, int align,
                                    Rgba8 colour) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", colour.r, colour.g, colour.b, colour.a);
    // The text comes last, so a '|' inside it cannot be mistaken for a separator. Colour is part
    // of the key because it is rendered into the pixels.
    std::string key = std::to_string(bold) + '|' + std::to_string(px) + '|' + std::to_string(wrap) + '|' +
                      std::to_string(align) + '|' + hex + '|' + text;
    if (CachedTexture* c = store_.find(key, frame_)) return c->tex ? c : nullptr;
    TTF_Font* f = font(bold, px);
    if (!f) return nullptr;
    // Set before each render because texts of different alignment share one font object. 0 is
    // left, 2 is right, anything else is centred.
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, colour.a},
                                                    static_cast<Uint32>(std::max(wrap, 0)));
    SDL_Texture* tex = s ? toTexture(renderer_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    ++rendered_;
    CachedTexture& c = store_.put(key, tex, frame_);  // a null entry remembers text that renders to nothing
    return c.tex ? &c : nullptr;
}

}  // namespace lrc
