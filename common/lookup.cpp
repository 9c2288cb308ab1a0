/*
 * Finds objects by name or list index and labels the empty references, so that a later use can say
 * what was wanted.
 */
#include "common/lookup.hpp"

#include "common/engine.hpp"
#include "common/particles.hpp"

namespace lrc {

void playEffect(const Obj& o, bool on) {
    if (auto* ps = comp<ParticleSystem>(o)) {
        if (on) ps->play();
        else ps->stop();
    }
}

Obj shownNamed(const std::string& name) {
    Obj o(engine().find(name));
    o.label = "shown object '" + name + "'";
    return o;
}

Obj entryOf(const std::vector<Obj>& list, std::size_t i, const char* field, const Component& owner) {
    const std::string where = std::string(field) + "[" + std::to_string(i) + "] of '" + owner.gameObject().path() + "'";
    if (i < list.size()) {
        Obj o = list[i];
        // Only the copy is labelled, and a label it already carries is kept.
        if (!o && o.label.empty()) o.label = where;
        return o;
    }
    Obj none;
    none.label = where + " (the list has " + std::to_string(list.size()) + " entries)";
    return none;
}

bool entriesSet(const std::vector<Obj>& list, std::size_t n) {
    // A short list counts as not set, which also keeps the loop within bounds; n of 0 gives true.
    if (list.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!list[i]) return false;
    return true;
}

}  // namespace lrc
