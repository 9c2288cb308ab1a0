#include "common/tween.hpp"

#include <algorithm>
#include <cmath>

namespace lrc {

int Tweens::moveTo(GameObject& o, Vec2 end, const TweenSpec& s) { return add(o, Kind::Move, false, end, s); }
int Tweens::moveFrom(GameObject& o, Vec2 end, const TweenSpec& s) { return add(o, Kind::Move, true, end, s); }
int Tweens::scaleTo(GameObject& o, Vec2 end, const TweenSpec& s) { return add(o, Kind::Scale, false, end, s); }
int Tweens::scaleFrom(GameObject& o, Vec2 end, const TweenSpec& s) { return add(o, Kind::Scale, true, end, s); }
int Tweens::rotateTo(GameObject& o, float z, const TweenSpec& s) { return add(o, Kind::Rotate, false, {z, 0}, s); }
int Tweens::rotateFrom(GameObject& o, float z, const TweenSpec& s) { return add(o, Kind::Rotate, true, {z, 0}, s); }

int Tweens::add(GameObject& o, Kind k, bool fromMode, Vec2 end, const TweenSpec& s) {
    if (o.isInert()) return 0;
    bool local = k == Kind::Scale || s.local;
    Tween* t = nullptr;
    for (auto& x : tweens_)
        if (x.obj == &o && x.kind == k && !x.done) { t = &x; break; }
    if (!t) t = &tweens_.emplace_back();
    *t = Tween{};
    t->obj = &o;
    t->id = nextId_++;
    t->kind = k;
    t->local = local;
    t->ease = s.ease;
    t->loop = (s.loop == kTweenLoop || s.loop == kTweenPingPong) ? s.loop : kTweenOnce;
    // Negative or NaN times read as 0 so a bad scene value cannot stall or spin the pass.
    t->time = s.time > 0 ? s.time : 0;
    t->delay = s.delay > 0 ? s.delay : 0;
    t->onComplete = s.onComplete;
    t->to = end;
    if (fromMode) {
        // The jump happens now, even during the delay: a pop from scale 0 starts unseen.
        t->to = read(o, k, local);
        t->from = end;
        t->started = true;
        write(o, k, local, end);
    }
    return t->id;
}

Vec2 Tweens::read(const GameObject& o, Kind k, bool local) {
    switch (k) {
        case Kind::Move: return local ? o.localPosition.xy() : o.position().xy();
        case Kind::Scale: return o.localScale.xy();
        case Kind::Rotate: return {local ? o.localRotation : o.rotation(), 0};
    }
    return {};
}

void Tweens::write(GameObject& o, Kind k, bool local, Vec2 v) {
    switch (k) {
        case Kind::Move:
            if (!local && o.parent()) {
                Affine m = o.parent()->localToWorld();
                // Under a parent shrunk to nothing every world point is the same; keep the local one.
                if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) break;
                v = m.inverse().apply(v);
            }
            o.localPosition.x = v.x;
            o.localPosition.y = v.y;
            break;
        case Kind::Scale:
            o.localScale.x = v.x;
            o.localScale.y = v.y;
            break;
        case Kind::Rotate:
            if (local) o.localRotation = v.x;
            else o.setRotation(v.x);
            break;
    }
}

void Tweens::apply(Tween& t, float f) {
    // A ping-pong's way back retraces the same curve.
    float e = t.reverse ? 1 - f : f;
    Vec2 v{easeValue(t.ease, t.from.x, t.to.x, e), t.kind == Kind::Rotate ? 0 : easeValue(t.ease, t.from.y, t.to.y, e)};
    write(*t.obj, t.kind, t.local, v);
}

void Tweens::step(Tween& t, float dt) {
    t.clock += dt;
    if (t.clock < t.delay) return;
    if (!t.started) {
        t.started = true;
        t.from = read(*t.obj, t.kind, t.local);
    }
    float run = t.clock - t.delay;
    if (run < t.time) {
        apply(t, run / t.time);
        return;
    }
    apply(t, 1);
    if (t.loop == kTweenOnce) {
        t.done = true;
        if (t.onComplete) finished_.push_back(std::move(t.onComplete));
        return;
    }
    // Carry the overshoot into the next run; a long frame may skip whole runs.
    float cycle = t.delay + t.time;
    float over = run - t.time;
    long long runs = 1;
    if (cycle > 0) {
        // Only the parity of the runs counts; a tiny cycle from a scene must not overflow the cast.
        runs += static_cast<long long>(std::fmod(std::floor(static_cast<double>(over) / cycle), 2.0));
        over = std::fmod(over, cycle);
    } else {
        over = 0;
    }
    if (t.loop == kTweenPingPong && (runs & 1)) t.reverse = !t.reverse;
    t.clock = over;
    if (t.time > 0) apply(t, over >= t.delay ? (over - t.delay) / t.time : 0);
}

void Tweens::update(float dt) {
    if (tweens_.empty() || !(dt > 0)) return;
    for (auto& t : tweens_)
        if (!t.paused && !t.done) step(t, dt);
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    // Callbacks run after the pass, so they may start or remove tweens freely.
    for (std::size_t i = 0; i < finished_.size(); ++i) {
        auto fn = std::move(finished_[i]);
        fn();
    }
    finished_.clear();
}

void Tweens::remove(GameObject& o) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.obj == &o; });
}

void Tweens::remove(int id) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.id == id; });
}

void Tweens::pause(GameObject& o) {
    for (auto& t : tweens_)
        if (t.obj == &o) t.paused = true;
}

void Tweens::resume(GameObject& o) {
    for (auto& t : tweens_)
        if (t.obj == &o) t.paused = false;
}

bool Tweens::isTweening(const GameObject& o) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.obj == &o && !t.done; });
}

int Tweens::count(const GameObject& o) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.obj == &o; }));
}

void Tweens::objectDestroyed(GameObject& o) {
    if (!tweens_.empty()) remove(o);
}

}  // namespace lrc
