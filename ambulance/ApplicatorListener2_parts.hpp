// The guard every ambulance step uses: a missing object or component logs one
// line naming what was needed, and the step stops there.
#pragma once

#include "common/engine.hpp"
#include "common/object.hpp"
#include "common/tween.hpp"

namespace lrc::toolparts {

/// True when `o` is there; otherwise one log line (through the reference's label).
inline bool present(const Obj& o) {
    if (o) return true;
    (void)o.operator->();
    return false;
}

/// Component T of `o`, or null after one log line naming what is missing.
template <class T> T* need(const Obj& o) {
    if (!present(o)) return nullptr;
    if (T* t = o->get<T>()) return t;
    o->need<T>();
    return nullptr;
}

/// Enables (or disables) component T of `o`; false when it is not there.
template <class T> bool setOn(const Obj& o, bool on = true) {
    T* t = need<T>(o);
    if (t) t->setEnabled(on);
    return t != nullptr;
}

/// Pauses the object's running tween, if it has one.
inline void pauseTween(GameObject& o) {
    if (tweens().isTweening(o)) tweens().pause(o);
}
inline void resumeTween(GameObject& o) {
    if (tweens().isTweening(o)) tweens().resume(o);
}

}  // namespace lrc::toolparts
