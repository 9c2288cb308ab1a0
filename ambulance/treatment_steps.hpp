// Small guarded steps the hospital's treatment controllers share: a missing
// object or component logs one line (naming what was needed) and the step is skipped.
#pragma once

#include <string>
#include <vector>

#include "common/component.hpp"
#include "common/particles.hpp"

namespace lrc {

/// Component T of `o`, or null after one log line naming what is missing.
template <class T> T* componentOf(const Obj& o) {
    GameObject* g = o.operator->();
    if (g->isInert()) return nullptr;
    if (T* t = g->get<T>()) return t;
    g->need<T>();
    return nullptr;
}

template <class T> void enableOn(const Obj& o, bool on = true) {
    if (T* t = componentOf<T>(o)) t->setEnabled(on);
}

/// Plays the particle effect on `o`.
inline void playEffect(const Obj& o) {
    if (auto* p = componentOf<ParticleSystem>(o)) p->play();
}

/// Entry `i` of a list field, labelled so that a missing one says which.
inline Obj slot(const std::vector<Obj>& list, int i, const Component& owner, const char* field) {
    Obj o = i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : Obj();
    if (!o && o.label.empty())
        o.label = std::string(field) + "[" + std::to_string(i) + "] of '" + owner.gameObject().path() + "'";
    return o;
}

}  // namespace lrc
