#include "platform/painter.hpp"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/input.hpp"
#include "common/log.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"
#include "platform/svg.hpp"

namespace lrc {

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// A button that cannot be pressed now (switched off or not interactable) shows greyed
// and half transparent, so a child sees which one is next.
constexpr Color kDimmed{0.78f, 0.78f, 0.78f, 0.5f};

bool hasParticles(const GameObject& o) {
    for (auto* ps : o.getAll<ParticleSystem>())
        if (ps->enabled() && !ps->particles().empty()) return true;
    return false;
}

float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

SDL_Color sdlColor(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
bool isWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }
Rgba8 rgba8(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

void tint(SDL_Texture* t, SDL_Color c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

// Where an object's layout rectangle lands on the screen.
struct Placement {
    Affine m;              // local -> world
    Vec2 centre;           // screen pixels
    Vec2 ex, ey;           // screen vectors from the centre to the right and top edges
    float hx = 0, hy = 0;  // half size in local units
    float angle = 0;       // degrees clockwise on screen
    bool flip = false;     // mirrored (negative scale on one axis)

    float width() const { return 2 * len(ex); }
    float height() const { return 2 * len(ey); }
};

}  // namespace

std::vector<GameObject*> paintOrder(const Engine& e) { return drawOrder(e, hasParticles); }

int sizeBucket(float px) {
    if (!(px > 1)) return 1;
    // A size at rest (layout, native size) is kept exact; sizes in motion share a grid.
    float whole = std::round(px);
    if (std::fabs(px - whole) < 0.05f) return static_cast<int>(whole);
    int step = px < 32 ? 2 : (px < 96 ? 4 : 8);
    return std::max(step, static_cast<int>(std::lround(px / step)) * step);
}

struct PaintFrame {
    const Camera* cam;
    float ppu;
    float screenW, screenH;

    Vec2 toScreen(const Affine& m, Vec2 local) const { return cam->worldToScreen(m.apply(local)); }
    Vec2 screenVector(const Affine& m, Vec2 local) const {
        Vec2 w = m.applyVector(local);
        return {w.x * ppu, -w.y * ppu};
    }
    Placement place(const GameObject& o, float hx, float hy) const {
        Placement p;
        p.m = o.localToWorld();
        p.hx = hx;
        p.hy = hy;
        p.centre = toScreen(p.m, {0, 0});
        p.ex = screenVector(p.m, {hx, 0});
        p.ey = screenVector(p.m, {0, hy});
        p.flip = p.m.a * p.m.d - p.m.b * p.m.c < 0;
        // A mirrored copy is drawn flipped horizontally, so its x axis points the other way.
        p.angle = p.flip ? std::atan2(-p.ex.y, -p.ex.x) * kRadToDeg : std::atan2(p.ex.y, p.ex.x) * kRadToDeg;
        if (std::fabs(p.angle) < 0.01f) p.angle = 0;
        return p;
    }
    bool offScreen(const Placement& p) const {
        float r = std::fabs(p.ex.x) + std::fabs(p.ey.x), s = std::fabs(p.ex.y) + std::fabs(p.ey.y);
        return p.centre.x + r < 0 || p.centre.x - r > screenW || p.centre.y + s < 0 || p.centre.y - s > screenH;
    }
};

namespace {

// The software renderer scales a picture that reaches past the screen's edge through a scratch
// surface of its whole drawn size: for one far larger than the screen (an odd size or scale in a
// scene) that is gigabytes. Such pictures are left out there.
constexpr float kMaxSoftwarePixels = 16.0f * 1920 * 1080;

// Triangle fan around pts[0], in the object's local units; texture coordinates from the full rectangle.
void drawFan(SDL_Renderer* r, SDL_Texture* tex, const PaintFrame& f, const Placement& p,
             const std::vector<Vec2>& pts, SDL_Color col, bool fan) {
    std::vector<SDL_Vertex> v;
    v.reserve(pts.size());
    for (Vec2 q : pts) {
        Vec2 s = f.toScreen(p.m, q);
        SDL_Vertex vx;
        vx.position = {s.x, s.y};
        vx.color = col;
        vx.tex_coord = {(q.x + p.hx) / (2 * p.hx), 1 - (q.y + p.hy) / (2 * p.hy)};
        v.push_back(vx);
    }
    std::vector<int> idx;
    if (fan) {
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    } else {  // a quad, corners in order
        idx = {0, 1, 2, 0, 2, 3};
    }
    if (tex) tint(tex, kWhite);
    SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// The part of the rectangle a fill shows, as a quad (corners in order) or a fan from the centre.
std::vector<Vec2> fillShape(int method, int origin, float amount, float hx, float hy, bool* fan) {
    *fan = false;
    if (method == kFillHorizontal) {
        float x0 = origin == 1 ? hx - 2 * hx * amount : -hx, x1 = origin == 1 ? hx : -hx + 2 * hx * amount;
        return {{x0, -hy}, {x1, -hy}, {x1, hy}, {x0, hy}};
    }
    if (method == kFillVertical) {
        float y0 = origin == 1 ? hy - 2 * hy * amount : -hy, y1 = origin == 1 ? hy : -hy + 2 * hy * amount;
        return {{-hx, y0}, {hx, y0}, {hx, y1}, {-hx, y1}};
    }
    // Radial: clockwise from the top (origin 0) or the bottom (origin 1). The border between
    // corners is straight, so the start, the corners passed and the end are all the points needed.
    *fan = true;
    float start = origin == 1 ? -90.0f : 90.0f, sweep = 360.0f * amount;
    auto border = [&](float deg) {
        float a = deg / kRadToDeg, dx = std::cos(a), dy = std::sin(a);
        float t = 1.0f / std::max(std::fabs(dx) / hx, std::fabs(dy) / hy);
        return Vec2{dx * t, dy * t};
    };
    std::vector<Vec2> pts{{0, 0}, border(start)};
    float corners[4];
    for (int i = 0; i < 4; ++i) {
        float c = std::atan2(i < 2 ? hy : -hy, (i == 0 || i == 3) ? hx : -hx) * kRadToDeg;
        corners[i] = std::fmod(start - c + 720.0f, 360.0f);  // clockwise distance from the start
    }
    std::sort(corners, corners + 4);
    for (float d : corners)
        if (d > 0 && d < sweep) pts.push_back(border(start - d));
    pts.push_back(border(start - sweep));
    return pts;
}

}  // namespace

Painter::Painter(SDL_Renderer* r, bool software)
    : sprites(r), texts(r), renderer_(r), software_(software) {
    sprites.stepSizes = !software;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
        sprites.maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
}

Painter::~Painter() { dropTextures(); }

void Painter::dropTextures() {
    sprites.clear();
    texts.clear();
    for (CachedTexture* c : {&placeholder_, &dot_}) {
        if (c->tex) SDL_DestroyTexture(c->tex);
        *c = {};
    }
}

SDL_Texture* Painter::placeholder() {
    if (placeholder_.tex) return placeholder_.tex;
    // Magenta and grey squares: nothing in the game's palette looks like it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool odd = ((x / 8) + (y / 8)) % 2;
            Uint32 px = odd ? SDL_MapRGBA(s->format, 128, 128, 128, 255) : SDL_MapRGBA(s->format, 255, 0, 255, 255);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = px;
        }
    placeholder_.tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_.tex) SDL_SetTextureScaleMode(placeholder_.tex, SDL_ScaleModeNearest);
    placeholder_.w = placeholder_.h = 16;
    return placeholder_.tex;
}

SDL_Texture* Painter::softDot() {
    if (dot_.tex) return dot_.tex;
    const int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            a = a * a * (3 - 2 * a);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(a * 255));
        }
    dot_.tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (dot_.tex) SDL_SetTextureBlendMode(dot_.tex, SDL_BLENDMODE_BLEND);
    dot_.w = dot_.h = n;
    return dot_.tex;
}

const CachedTexture* Painter::picture(const std::string& path, float w, float h, const GameObject& o,
                                      bool* missing) {
    std::string problem;
    bool waiting = false;
    const CachedTexture* c =
        sprites.get(path, sizeBucket(w * rasterScale), sizeBucket(h * rasterScale), &problem, &waiting);
    *missing = c == nullptr && !waiting;
    if (c || waiting) return c;
    // The key the scene loader marks when it has named a missing picture already.
    logErrorOnce("picture " + path, "picture " + path + " (" + problem + "), shown by " + o.path());
    placeholder();
    return placeholder_.tex ? &placeholder_ : nullptr;
}

namespace {

// FNV-1a over the bytes of plain values, strings by length and contents.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
    void text(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
};

}  // namespace

// Mirrors what paint() and the draw functions read; a field added there belongs here too.
std::vector<Painter::Item> Painter::survey(const Engine& e) {
    PaintFrame f{&e.camera, e.camera.pixelsPerUnit(), static_cast<float>(e.camera.screenW),
                 static_cast<float>(e.camera.screenH)};
    std::vector<Item> out;
    for (GameObject* o : paintOrder(e)) {
        Digest d;
        Item it;
        it.object = o;
        Affine m = o->localToWorld();
        d.add(m);
        d.add(o->size);
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        auto cover = [&](Vec2 c, float rx, float ry) {
            minX = std::min(minX, c.x - rx), maxX = std::max(maxX, c.x + rx);
            minY = std::min(minY, c.y - ry), maxY = std::max(maxY, c.y + ry);
        };
        if (auto* im = o->get<Image>(); im && im->enabled()) {
            d.add(1);
            d.text(im->sprite.path);
            d.add(im->color);
            d.add(im->fillAmount);
            d.add(im->fillMethod);
            d.add(im->fillOrigin);
            d.add(im->preserveAspect);
            if (auto* b = o->get<Button>()) d.add(b->enabled() && b->interactable);
            Placement p = f.place(*o, o->size.x * 0.5f, o->size.y * 0.5f);
            cover(p.centre, std::fabs(p.ex.x) + std::fabs(p.ey.x), std::fabs(p.ex.y) + std::fabs(p.ey.y));
        }
        if (auto* tx = o->get<Text>(); tx && tx->enabled()) {
            d.add(2);
            d.text(tx->text);
            d.add(tx->color);
            d.add(tx->fontSize);
            d.add(tx->align);
            d.add(tx->bold);
            it.text = true;
        }
        // A pixel or two of filtering beyond the edge.
        constexpr float kPad = 3;
        bool particles = false;
        for (auto* ps : o->getAll<ParticleSystem>()) {
            if (!ps->enabled()) continue;
            d.add(3);
            d.text(ps->sprite.path);
            if (!particles && !ps->particles().empty() && maxX >= minX)
                it.pieces.push_back({minX - kPad, minY - kPad, maxX - minX + 2 * kPad, maxY - minY + 2 * kPad});
            // Each particle, turned any way, stays within the circle through its corners.
            float aspect = 1;
            if (ps->sprite && !ps->particles().empty()) {
                Vec2 n = svgSource(ps->sprite.path).size;
                if (n.x > 0 && n.y > 0) aspect = n.y / n.x;
            }
            const float reach = 0.5f * std::sqrt(1 + aspect * aspect);
            for (auto& q : ps->particles()) {
                particles = true;
                d.add(q.position);
                d.add(q.size);
                d.add(q.color);
                d.add(q.rotation);
                float r = q.size * f.ppu * reach;
                Vec2 c = f.cam->worldToScreen(q.position);
                cover(c, r, r);
                it.pieces.push_back({c.x - r - kPad, c.y - r - kPad, 2 * (r + kPad), 2 * (r + kPad)});
            }
        }
        it.digest = d.h;
        if (maxX >= minX) it.bounds = {minX - kPad, minY - kPad, maxX - minX + 2 * kPad, maxY - minY + 2 * kPad};
        out.push_back(it);
    }
    return out;
}

std::uint64_t Painter::frameDigest(const Engine& e) const {
    Digest d;
    d.add(e.camera.position);
    d.add(e.camera.orthoSize);
    d.add(e.camera.screenW);
    d.add(e.camera.screenH);
    d.add(rasterScale);
    return d.h;
}

void Painter::begin(Engine& e, PaintFrame& f, bool& newScene) {
    ++frame_;
    sprites.beginFrame(frame_, rasterBudgetMs);
    texts.beginFrame(frame_);
    f = PaintFrame{&e.camera, e.camera.pixelsPerUnit(), static_cast<float>(e.camera.screenW),
                   static_cast<float>(e.camera.screenH)};
    sprites.keepPixels = software_ && tintCopies;
    newScene = e.sceneLoadedFrame() != sceneFrame_;
    sceneFrame_ = e.sceneLoadedFrame();
    if (newScene) sceneChanged(e, f);
}

void Painter::drawAll(Engine& e, const PaintFrame& f, const SDL_Rect* clip, const std::vector<Item>* items) {
    std::vector<GameObject*> order = paintOrder(e);
    const bool cull = clip && items && items->size() == order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        GameObject* o = order[i];
        if (cull && !(*items)[i].text) {
            // Away from the clip it would draw nothing, only cost the renderer its setup.
            const SDL_FRect& b = (*items)[i].bounds;
            if (b.x > clip->x + clip->w || b.y > clip->y + clip->h || b.x + b.w < clip->x || b.y + b.h < clip->y)
                continue;
        }
        if (auto* im = o->get<Image>(); im && im->enabled()) drawImage(f, *o, *im);
        if (auto* tx = o->get<Text>(); tx && tx->enabled()) drawText(f, *o, *tx);
        for (auto* ps : o->getAll<ParticleSystem>())
            if (ps->enabled()) drawParticles(f, *o, *ps);
    }
}

void Painter::end(bool newScene) {
    // Trimmed after drawing, so nothing this frame uses is evicted. A new scene keeps only
    // what it uses and what it may show.
    sprites.trim(newScene ? 0 : textureBudget / 4 * 3);
    texts.trim(newScene ? 0 : textureBudget / 4);
    // What the old scene's pictures and the rasterizer's scratch buffers held goes back to
    // the system, not to a heap that only grows scene after scene.
    // Pictures of steps long over go too, and what small ones held in the heap with them.
    if (sprites.evictIdle() > 0 || newScene) malloc_trim(0);
}

void Painter::paint(Engine& e) {
    PaintFrame f{};
    bool newScene = false;
    begin(e, f, newScene);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawAll(e, f);
    end(newScene);
}

void Painter::paintComplete(Engine& e) {
    const bool was = sprites.complete;
    sprites.complete = true;
    paint(e);
    sprites.complete = was;
}

void Painter::prepareScene(const std::vector<PictureUse>& pictures) {
    if (!sprites.background()) return;
    // Half the budget, as a scene's own pictures take at its load.
    const std::size_t cap = textureBudget / 2;
    for (const PictureUse& u : pictures) {
        // Packed pictures wait at a small part of that, within their own budget.
        if (sprites.preparedBytes() >= cap && !sprites.preparesPacked()) break;
        if (u.w < 0.5f || u.h < 0.5f || u.w * u.h > kMaxSoftwarePixels) continue;
        sprites.prepare(u.path, sizeBucket(u.w * rasterScale), sizeBucket(u.h * rasterScale));
    }
}

void Painter::paintInside(Engine& e, const std::vector<SDL_Rect>& clips, const std::vector<Item>* items) {
    PaintFrame f{};
    bool newScene = false;
    begin(e, f, newScene);
    for (const SDL_Rect& c : clips) {
        SDL_RenderSetClipRect(renderer_, &c);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &c);
        drawAll(e, f, &c, items);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    end(newScene);
}

// The pictures a scene may show, hidden ones too, rasterized now at the sizes they are laid
// out at: a panel that appears later then costs its frame nothing. Within the budget.
void Painter::sceneChanged(Engine& e, const PaintFrame& f) {
    // Half the budget: what the scene shows later must fit beside it.
    const std::size_t cap = textureBudget / 2;
    // What was prepared for this scene is now in use and ages like the rest.
    sprites.unpin();
    const bool background = sprites.background();
    auto budgetMs = rasterBudgetMs;
    // Without a worker the load's frame has no budget: this is what the loading screen covers.
    if (!background) sprites.beginFrame(frame_, 0);
    e.forEach([&](GameObject& o) {
        if ((sprites.store().bytes() >= cap && !sprites.preparesPacked()) || (software_ && !background)) return;
        auto* im = o.get<Image>();
        if (!im || !im->sprite) return;
        Placement p = f.place(o, o.size.x * 0.5f, o.size.y * 0.5f);
        float w = p.width(), h = p.height();
        if (w < 0.5f || h < 0.5f || w * h > kMaxSoftwarePixels) return;
        int pw = sizeBucket(w * rasterScale), ph = sizeBucket(h * rasterScale);
        // In the background, first in line: what the scene shows waits for nothing else.
        if (background) return sprites.prepare(im->sprite.path, pw, ph, false);
        std::string problem;
        sprites.get(im->sprite.path, pw, ph, &problem);
    });
    if (!background) sprites.beginFrame(frame_, budgetMs);
}

void Painter::drawImage(const PaintFrame& f, GameObject& o, const Image& im) {
    Color c = im.color;
    if (auto* b = o.get<Button>(); b && (!b->enabled() || !b->interactable))
        c = {c.r * kDimmed.r, c.g * kDimmed.g, c.b * kDimmed.b, c.a * kDimmed.a};
    SDL_Color col = sdlColor(c);
    if (col.a == 0) return;
    float amount = clamp01(im.fillAmount);
    bool filled = im.fillMethod != kFillNone;
    if (filled && amount <= 0) return;

    float hx = o.size.x * 0.5f, hy = o.size.y * 0.5f;
    if (im.preserveAspect && im.sprite && hx > 0 && hy > 0) {
        Vec2 n = svgSource(im.sprite.path).size;
        if (n.x > 0 && n.y > 0) {
            float a = n.x / n.y;
            if (a > hx / hy) hy = hx / a;
            else hx = hy * a;
        }
    }
    if (!(std::fabs(hx) > 0) || !(std::fabs(hy) > 0)) return;
    Placement p = f.place(o, hx, hy);
    float w = p.width(), h = p.height();
    if (w < 0.5f || h < 0.5f || f.offScreen(p)) return;

    SDL_Texture* tex = nullptr;
    int texW = 0, texH = 0;
    bool exact = false;
    const CachedTexture* drawn = nullptr;
    if (im.sprite) {
        if (software_ && w * h > kMaxSoftwarePixels) {
            logErrorOnce("huge " + o.path(), "picture " + im.sprite.path + " shown by " + o.path() + " is " +
                                                 std::to_string(static_cast<long long>(std::min(w, 1e9f))) + " x " +
                                                 std::to_string(static_cast<long long>(std::min(h, 1e9f))) +
                                                 " pixels: too large to draw, left out");
            return;
        }
        if (target && isWhite(col) && !filled && p.angle == 0 && !p.flip) {
            const int pw = sizeBucket(w * rasterScale), ph = sizeBucket(h * rasterScale);
            if (const PackedPixels* px = sprites.packedOpaque(im.sprite.path, pw, ph)) {
                // Blending opaque pixels gives them as they are: copied where a 1:1 copy would
                // land, after what is queued before it.
                SDL_RenderFlush(renderer_);
                SDL_Rect clip{0, 0, target->w, target->h};
                if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
                const float dw = static_cast<float>(pw) / rasterScale, dh = static_cast<float>(ph) / rasterScale;
                px->copyOpaque(target->pixels, target->pitch, static_cast<int>(std::round(p.centre.x - dw / 2)),
                               static_cast<int>(std::round(p.centre.y - dh / 2)), clip.x, clip.y, clip.w, clip.h);
                return;
            }
        }
        bool missing = false;
        const CachedTexture* ct = picture(im.sprite.path, w, h, o, &missing);
        drawn = ct;
        if (ct) {
            tex = ct->tex;
            texW = ct->w;
            texH = ct->h;
            exact = !missing && texW == sizeBucket(w * rasterScale) && texH == sizeBucket(h * rasterScale);
        }
        if (missing) col = kWhite;
        if (!tex) return;
        if (software_ && !missing && !isWhite(col)) {
            if (const CachedTexture* t = sprites.tinted(*ct, rgba8(col))) {
                tex = t->tex;
                col = kWhite;
            }
        }
    }

    if (filled && amount < 1) {
        bool fan = false;
        std::vector<Vec2> pts = fillShape(im.fillMethod, im.fillOrigin, amount, hx, hy, &fan);
        drawFan(renderer_, tex, f, p, pts, col, fan);
        return;
    }
    if (!tex) {
        if (p.angle == 0 && !p.flip) {
            // Opaque fills skip blending: a plain fill is many times faster in software.
            SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_FRect r{p.centre.x - w / 2, p.centre.y - h / 2, w, h};
            SDL_RenderFillRectF(renderer_, &r);
        } else {
            drawFan(renderer_, nullptr, f, p, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, col, false);
        }
        return;
    }
    // The software renderer scales slowly: a texture rasterized for this size is copied 1:1.
    float dw = w, dh = h;
    if (software_ && exact) {
        dw = static_cast<float>(texW) / rasterScale;
        dh = static_cast<float>(texH) / rasterScale;
    }
    SDL_FRect dst{p.centre.x - dw / 2, p.centre.y - dh / 2, dw, dh};
    if (software_) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    tint(tex, col);
    if (p.angle == 0 && !p.flip) SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, p.angle, nullptr, p.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    if (lowMemory) sprites.trimWhileDrawing(textureBudget / 4 * 3, drawn);
}

void Painter::drawText(const PaintFrame& f, GameObject& o, const Text& t) {
    if (t.text.empty()) return;
    SDL_Color col = sdlColor(t.color);
    if (col.a == 0) return;
    Placement p = f.place(o, o.size.x * 0.5f, o.size.y * 0.5f);
    Vec2 ux = f.screenVector(p.m, {1, 0}), uy = f.screenVector(p.m, {0, 1});
    float sx = len(ux), sy = len(uy);
    int px = static_cast<int>(std::lround(t.fontSize * sy * rasterScale));
    if (px < 2 || f.offScreen(p)) return;
    px = std::min(px, 512);
    int wrap = static_cast<int>(std::lround(std::fabs(o.size.x) * sx * rasterScale));
    // Software: rendered in its colour, so the copy needs no modulation; hardware tints for free.
    const CachedTexture* ct = texts.get(t.text, t.bold, px, wrap, t.align, software_ ? rgba8(col) : Rgba8{});
    if (!ct) return;
    if (software_) col = kWhite;
    float dw = ct->w / rasterScale, dh = ct->h / rasterScale;
    float half = p.width() / 2;
    float along = t.align == 0 ? -half + dw / 2 : (t.align == 2 ? half - dw / 2 : 0);
    // Texts turn with their object but are never mirrored.
    float angle = std::atan2(ux.y, ux.x) * kRadToDeg;
    Vec2 dir = sx > 0 ? Vec2{ux.x / sx, ux.y / sx} : Vec2{1, 0};
    Vec2 c = p.centre + dir * along;
    SDL_FRect dst{c.x - dw / 2, c.y - dh / 2, dw, dh};
    if (software_) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    tint(ct->tex, col);
    if (std::fabs(angle) < 0.01f) SDL_RenderCopyF(renderer_, ct->tex, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, ct->tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

void Painter::drawParticles(const PaintFrame& f, GameObject& o, const ParticleSystem& ps) {
    const auto& parts = ps.particles();
    if (parts.empty()) return;
    float biggest = 0;
    for (auto& q : parts) biggest = std::max(biggest, q.size * f.ppu);
    if (biggest < 0.5f) return;
    SDL_Texture* tex = nullptr;
    float aspect = 1;  // height / width
    bool missing = false;
    if (ps.sprite) {
        Vec2 n = svgSource(ps.sprite.path).size;
        if (n.x > 0 && n.y > 0) aspect = n.y / n.x;
        // One texture for the whole system, at the largest size shown (powers of two).
        int b = 8;
        while (b < biggest && b < 512) b *= 2;
        const CachedTexture* ct = picture(ps.sprite.path, static_cast<float>(b), b * aspect, o, &missing);
        tex = ct ? ct->tex : nullptr;
    } else {
        tex = softDot();
    }
    if (!tex) return;
    for (auto& q : parts) {
        float w = q.size * f.ppu, h = w * aspect;
        if (w < 0.5f) continue;
        SDL_Color col = missing ? kWhite : sdlColor(q.color);
        if (col.a == 0) continue;
        Vec2 c = f.cam->worldToScreen(q.position);
        if (c.x + w < 0 || c.x - w > f.screenW || c.y + h < 0 || c.y - h > f.screenH) continue;
        if (software_ && w * h > kMaxSoftwarePixels) continue;
        SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        tint(tex, col);
        float angle = -q.rotation;
        if (std::fabs(angle) < 0.01f) SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        else SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
    }
}

}  // namespace lrc
