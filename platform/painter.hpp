// Draws the engine's scene with an SDL renderer: images (pictures or flat
// rectangles, tint, fill, rotation), texts and particles, in the order the
// pointer's raycast sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "common/engine.hpp"
#include "platform/texture_cache.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace lrc {

class Image;
class Text;
class ParticleSystem;
struct PaintFrame;

/// Objects to paint, bottom first: the graphics of drawOrder() plus objects with live particles.
std::vector<GameObject*> paintOrder(const Engine& e);

/// Pixel size a picture is rasterized at for a shown size: whole sizes exactly, others on a grid
/// (2, 4 or 8 px steps by size) so an animated size reuses few textures.
int sizeBucket(float px);

class Painter {
public:
    /// `software`: scaled copies are slow, so pictures are drawn at their rasterized size.
    Painter(SDL_Renderer* r, bool software);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    struct Item;

    /// Clears and draws every object of the scene (no present).
    void paint(Engine& e);
    /// Draws again only inside `clips` (logical pixels), over what the target holds. With
    /// `items` (this frame's survey), each clip draws only the objects that reach into it.
    void paintInside(Engine& e, const std::vector<SDL_Rect>& clips, const std::vector<Item>* items = nullptr);
    /// paint() with every picture at full size, waiting for rasters in flight (screenshots).
    void paintComplete(Engine& e);

    /// A picture a scene shows, at its layout size in logical pixels.
    struct PictureUse {
        std::string path;
        float w = 0, h = 0;
    };
    /// Rasterizes the pictures of a scene about to be shown in the background (within half the
    /// budget), so its first frame finds them. Nothing without a background worker.
    void prepareScene(const std::vector<PictureUse>& pictures);

    /// What one painted object shows, for drawing only what changed.
    struct Item {
        const GameObject* object = nullptr;
        std::uint64_t digest = 0;   ///< every field the draw functions read
        SDL_FRect bounds{};         ///< where it may draw, logical pixels (texts: unknown, see `text`)
        bool text = false;          ///< draws a text, whose extent is known only once rendered
        /// With particles: the picture's and each particle's own area, which `bounds` encloses.
        std::vector<SDL_FRect> pieces;
    };
    /// The objects paint() would draw, in order, with their digests and bounds.
    std::vector<Item> survey(const Engine& e);
    /// A digest of what every object's drawing depends on beside the object (camera, scale).
    std::uint64_t frameDigest(const Engine& e) const;
    void dropTextures();

    float rasterScale = 1;            ///< output pixels per logical pixel (sharp pictures on large windows)
    double rasterBudgetMs = 0;        ///< rasterizing time allowed per frame; 0 = no limit
    std::size_t textureBudget = std::size_t(64) << 20;  ///< bytes of cached textures kept
    /// Software renderer in a window: tinted pictures are kept as tinted copies, as modulated
    /// copies are slow there. Off headless, where drawing is rare and memory counts more.
    bool tintCopies = false;
    /// Headless: pictures may be evicted right after they are drawn, so a frame full of large
    /// pictures never holds them all at once (a screenshot's peak memory).
    bool lowMemory = false;
    /// The surface the software renderer draws on, when it is known (headless): an opaque
    /// picture copied 1:1 goes there straight from its packed pixels, with no texture.
    SDL_Surface* target = nullptr;

    SpriteCache sprites;
    TextCache texts;

private:
    void drawImage(const PaintFrame& f, GameObject& o, const Image& im);
    void drawText(const PaintFrame& f, GameObject& o, const Text& t);
    void drawParticles(const PaintFrame& f, GameObject& o, const ParticleSystem& ps);
    /// The picture's texture at a shown size, or the placeholder (logged once) when it cannot be drawn.
    const CachedTexture* picture(const std::string& path, float w, float h, const GameObject& o, bool* missing);
    SDL_Texture* placeholder();
    SDL_Texture* softDot();

    void sceneChanged(Engine& e, const PaintFrame& f);
    void begin(Engine& e, PaintFrame& f, bool& newScene);
    void drawAll(Engine& e, const PaintFrame& f, const SDL_Rect* clip = nullptr, const std::vector<Item>* items = nullptr);
    void end(bool newScene);

    SDL_Renderer* renderer_;
    bool software_;
    long long frame_ = 0;
    long long sceneFrame_ = -1;   // the engine's sceneLoadedFrame() at the last paint
    CachedTexture placeholder_, dot_;
};

}  // namespace lrc
