// User-interface components: images, texts, buttons, pointer bindings, canvases.
// Any object may carry an Image; under a Canvas its units are screen pixels.
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

/// How an image's fill amount cuts it: none, horizontal, vertical or radial.
enum FillMethod : int { kFillNone = 0, kFillHorizontal = 1, kFillVertical = 2, kFillRadial = 3 };

class Image : public Behaviour<Image> {
public:
    static constexpr const char* kTypeName = "Image";
    Sprite sprite;                 ///< picture; none draws a flat rectangle of `color`
    Color color;                   ///< tint, stored unclamped, drawn clamped
    float fillAmount = 1;          ///< 0..1 of the picture shown, by `fillMethod`
    int fillMethod = kFillNone;    ///< FillMethod
    int fillOrigin = 0;            ///< 0 = left/bottom/top(radial) start, 1 = the other side
    bool raycastTarget = true;     ///< receives the pointer
    /// Smallest touch area, screen pixels each way, centred on the rectangle; 0 = the rectangle.
    /// A small picture a child must hit takes touches over this much (at least 150).
    float touchSize = 0;
    bool preserveAspect = false;

    static void describe(Describe<Image>& d) {
        d.field("sprite", &Image::sprite)
         .field("color", &Image::color)
         .field("fillAmount", &Image::fillAmount)
         .enumField("fillMethod", &Image::fillMethod, {"none", "horizontal", "vertical", "radial"})
         .field("fillOrigin", &Image::fillOrigin)
         .field("raycastTarget", &Image::raycastTarget)
         .field("touchSize", &Image::touchSize)
         .field("preserveAspect", &Image::preserveAspect);
    }
    /// Sizes the layout rectangle to the picture's native pixels.
    void setNativeSize();
    void setFill(float v) { fillAmount = clamp01(v); }
};

class Text : public Behaviour<Text> {
public:
    static constexpr const char* kTypeName = "Text";
    std::string text;
    float fontSize = 48;           ///< pixels
    Color color{0.2f, 0.2f, 0.25f, 1};
    int align = 1;                 ///< 0 left, 1 centre, 2 right
    bool bold = true;
    bool raycastTarget = false;

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
         .field("fontSize", &Text::fontSize)
         .field("color", &Text::color)
         .enumField("align", &Text::align, {"left", "center", "right"})
         .field("bold", &Text::bold)
         .field("raycastTarget", &Text::raycastTarget);
    }
};

/// A pressable control; fires its click bindings on a click while enabled, interactable and shown.
class Button : public Behaviour<Button> {
public:
    static constexpr const char* kTypeName = "Button";
    bool interactable = true;
    std::vector<Binding> onClick;

    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
        d.expect("every onClick binding resolves", [](const Button& b) {
            for (auto& x : b.onClick) if (!x.problem().empty()) return false;
            return true;
        });
    }
    void onPointerClick(const PointerEvent& e) override;
};

/// Pointer down / up bindings (hold-to-act controls).
class EventTrigger : public Behaviour<EventTrigger> {
public:
    static constexpr const char* kTypeName = "EventTrigger";
    std::vector<Binding> pointerDown, pointerUp;

    static void describe(Describe<EventTrigger>& d) {
        d.field("pointerDown", &EventTrigger::pointerDown).field("pointerUp", &EventTrigger::pointerUp);
    }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
};

/// Marks a root whose children use screen pixels: the engine keeps it on the
/// camera at 1 pixel = 1 local unit.
class Canvas : public Behaviour<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    int sortingOrder = 0;          ///< canvases with a higher order draw later (on top)
    static void describe(Describe<Canvas>& d) { d.field("sortingOrder", &Canvas::sortingOrder); }
    /// Places the canvas on the camera.
    void fit(const struct Camera& cam);
    void awake() override;
    void update() override;
};

/// The four world-space corners of an object's layout rectangle (bottom-left first, counter-clockwise).
void worldCorners(const GameObject& o, Vec2 out[4]);

}  // namespace lrc
