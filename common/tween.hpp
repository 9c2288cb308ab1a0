// The tweening service: moves, scales and rotates scene objects to or from an
// end value along an easing curve, on scaled time. `tweens()` reaches it.
#pragma once

#include <functional>
#include <vector>

#include "common/ease.hpp"
#include "common/engine.hpp"

namespace lrc {

enum TweenLoop : int { kTweenOnce = 0, kTweenLoop = 1, kTweenPingPong = 2 };

struct TweenSpec {
    float time = 1;            ///< seconds of scaled time for one run; 0 jumps to the end
    float delay = 0;           ///< seconds of scaled time before each run (repeated on every loop)
    Ease ease = Ease::Linear;  ///< curve, 0..32
    int loop = kTweenOnce;     ///< TweenLoop: once, loop (restart from the start value), ping-pong (forever)
    bool local = false;        ///< move and rotate: local values instead of world ones; scale is always local
    std::function<void()> onComplete;  ///< after a run-once tween ends (never when removed or replaced)
};

/// Runs every tween of the scene. A new tween of the same kind (move, scale or
/// rotate) on the same object replaces the running one, which stops where it
/// is: the new one starts from there. Tweens of hidden objects keep running;
/// those of destroyed objects vanish. Move and scale use x and y only (z stays).
class Tweens : public System {
public:
    /// Each returns the tween's id (0 when refused: an inert object).
    /// "To": from the value the object has when the run starts, to `end`.
    /// "From": the object jumps to `end` now and tweens back to the value it had.
    int moveTo(GameObject& o, Vec2 end, const TweenSpec& s = {});
    int moveFrom(GameObject& o, Vec2 end, const TweenSpec& s = {});
    int scaleTo(GameObject& o, Vec2 end, const TweenSpec& s = {});
    int scaleFrom(GameObject& o, Vec2 end, const TweenSpec& s = {});
    /// Degrees about z, taken as given (0 to 360 is one full turn, not the shortest way).
    int rotateTo(GameObject& o, float zDeg, const TweenSpec& s = {});
    int rotateFrom(GameObject& o, float zDeg, const TweenSpec& s = {});

    /// Stops every tween of the object where it is.
    void remove(GameObject& o);
    /// Stops one tween where it is; unknown ids do nothing.
    void remove(int id);
    void pause(GameObject& o);
    void resume(GameObject& o);
    bool isTweening(const GameObject& o) const;
    int count() const { return static_cast<int>(tweens_.size()); }
    int count(const GameObject& o) const;

    void update(float dt) override;
    void objectDestroyed(GameObject& o) override;

private:
    enum class Kind : unsigned char { Move, Scale, Rotate };
    struct Tween {
        GameObject* obj = nullptr;
        int id = 0;
        Kind kind = Kind::Move;
        bool local = false, paused = false, started = false, reverse = false, done = false;
        Ease ease = Ease::Linear;
        int loop = kTweenOnce;
        float time = 1, delay = 0;
        float clock = 0;   ///< seconds into the current run, counting its delay
        Vec2 from, to;     ///< rotate uses x only
        std::function<void()> onComplete;
    };
    int add(GameObject& o, Kind k, bool fromMode, Vec2 end, const TweenSpec& s);
    static Vec2 read(const GameObject& o, Kind k, bool local);
    static void write(GameObject& o, Kind k, bool local, Vec2 v);
    static void apply(Tween& t, float runFraction);
    void step(Tween& t, float dt);

    std::vector<Tween> tweens_;
    std::vector<std::function<void()>> finished_;  ///< callbacks of this frame, run after the pass
    int nextId_ = 1;
};

/// The current engine's tweening service.
inline Tweens& tweens() { return engine().system<Tweens>(); }

}  // namespace lrc
