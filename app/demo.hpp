// Components of the demo scene (content/scenes/Demo.json): one small example of each
// engine feature the game leans on — drag, contacts, sounds, tweens, sequences.
#pragma once

#include "common/audio.hpp"
#include "common/component.hpp"
#include "common/tween.hpp"

namespace lrc::app {

/// Named sound operations, logged like the game's sound service and played on the object's AudioSource.
class DemoSound : public Behaviour<DemoSound> {
public:
    static constexpr const char* kTypeName = "DemoSound";
    Clip clickClip;   ///< button press
    Clip hitClip;     ///< the dragged picture reaches its target

    static void describe(Describe<DemoSound>& d) {
        d.field("clickClip", &DemoSound::clickClip)
         .field("hitClip", &DemoSound::hitClip)
         .action("PlayClickSound", &DemoSound::PlayClickSound)
         .action("PlayHitSound", &DemoSound::PlayHitSound);
    }
    void awake() override { instance.set(this); }
    void PlayClickSound() { play("PlayClickSound", clickClip); }
    void PlayHitSound() { play("PlayHitSound", hitClip); }

    static inline Instance<DemoSound> instance;

private:
    void play(const char* op, const Clip& clip);
};

/// Follows the pointer while dragged and springs home on release; touching `target` hides it.
class DemoDrag : public Behaviour<DemoDrag> {
public:
    static constexpr const char* kTypeName = "DemoDrag";
    Obj target;       ///< hidden when this picture's collider touches it

    static void describe(Describe<DemoDrag>& d) {
        d.field("target", &DemoDrag::target);
        d.expect("a `target` to drop on", [](const DemoDrag& c) { return bool(c.target); });
    }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onCollisionEnter(GameObject& other) override { touched(other); }
    void onTriggerEnter(GameObject& other) override { touched(other); }

private:
    void touched(GameObject& other);
    Vec3 home_;
    bool dragging_ = false;
};

/// Pulses its object's scale back and forth for as long as it is shown.
class DemoPulse : public Behaviour<DemoPulse> {
public:
    static constexpr const char* kTypeName = "DemoPulse";
    float scale = 1.15f;           ///< largest scale of a pulse, times 1
    float seconds = 0.6f;          ///< seconds of scaled time from small to large
    int curve = static_cast<int>(Ease::InOutSine);

    static void describe(Describe<DemoPulse>& d) {
        d.field("scale", &DemoPulse::scale).field("seconds", &DemoPulse::seconds).ease("curve", &DemoPulse::curve);
    }
    void onEnable() override;
    void onDisable() override;

private:
    Vec3 rest_{1, 1, 1};
};

/// Shows `target` once `delay` seconds of scaled time have passed after the scene starts.
class DemoReveal : public Behaviour<DemoReveal> {
public:
    static constexpr const char* kTypeName = "DemoReveal";
    Obj target;
    float delay = 1;               ///< seconds of scaled time

    static void describe(Describe<DemoReveal>& d) {
        d.field("target", &DemoReveal::target).field("delay", &DemoReveal::delay);
        d.expect("a `target` to show", [](const DemoReveal& c) { return bool(c.target); });
    }
    void start() override { startSequence(reveal()); }

private:
    Seq reveal();
};

/// Adds the demo's component types to the registry.
void registerDemoComponents();

}  // namespace lrc::app
