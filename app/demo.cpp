/*
 * Gives the demo scene its behaviour: a picture that can be dragged onto a target to hide it, a
 * pulsing scale and a delayed reveal. The drag reports its hit through the shared DemoSound
 * instance, which that component sets as it awakes.
 */
#include "app/demo.hpp"

#include "common/engine.hpp"
#include "common/log.hpp"
#include "common/registry.hpp"

namespace lrc::app {

void DemoSound::play(const char* op, const Clip& clip) {
    // Logged before the clip is tested, so an operation without a clip still leaves its entry.
    eventLog().add("sound", op);
    if (clip) gameObject().need<AudioSource>().playOneShot(clip);
}

void DemoDrag::onBeginDrag(const PointerEvent&) {
    home_ = gameObject().position();
    dragging_ = true;
    gameObject().setAsLastSibling();  // drawn over its neighbours while carried
}

void DemoDrag::onDrag(const PointerEvent& e) {
    if (dragging_) gameObject().setPosition({e.world.x, e.world.y, home_.z});
}

void DemoDrag::onEndDrag(const PointerEvent&) {
    // Without a begun drag, home_ is stale or still its default, and the object would jump there.
    if (!dragging_) return;
    dragging_ = false;
    gameObject().setPosition(home_);
}

void DemoDrag::touched(GameObject& other) {
    // A target already hidden is ignored, so further contacts do not repeat the sound.
    if (&other != target.get() || !other.activeInHierarchy()) return;
    hide(target);
    DemoSound::instance->PlayHitSound();
}

void DemoPulse::onEnable() {
    GameObject& o = gameObject();
    // Read again at each enable, so onDisable has to restore it: otherwise an object hidden at 1.1
    // times its size would pulse from there next time.
    rest_ = o.localScale;
    TweenSpec s;
    s.time = seconds;
    s.ease = static_cast<Ease>(curve);
    s.loop = kTweenPingPong;
    tweens().scaleTo(o, {rest_.x * scale, rest_.y * scale}, s);
}

void DemoPulse::onDisable() {
    // Hidden objects keep their tweens; a pulse that comes back must start from rest.
    tweens().remove(gameObject());
    gameObject().localScale = rest_;
}

Seq DemoReveal::reveal() {
    co_await wait(delay);
    show(target);
}

void registerDemoComponents() {
    Registry& r = registry();
    r.add<DemoSound>();
    r.add<DemoDrag>();
    r.add<DemoPulse>();
    r.add<DemoReveal>();
}

}  // namespace lrc::app
