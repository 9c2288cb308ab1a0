// Reaching the objects and components a step needs, with one guard style:
// a missing object or component logs one line naming what was wanted, and the
// step goes on with nothing (a null pointer, or a stand-in that ignores writes).
//
//   if (auto* im = comp<Image>(bar->child(1))) im->setFill(v);  // skip when missing
//   enable<Button>(slot(2));                                     // no-op when missing
//   if (!present(slot(2)) || !enable<Button>(slot(1))) return;   // a step that stops there
//   if (auto* city = wellKnown<CityView2>(*this, "to report the snap to")) ...
//   shownNamed("Progressbarwater")->child(1)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/component.hpp"

namespace lrc {

/// Component T of `o`, or null after one log line naming what is missing
/// (the object, when the reference is empty; the component otherwise).
template <class T> T* comp(const Obj& o) {
    GameObject* g = o.operator->();
    if (g->isInert()) return nullptr;
    if (T* t = g->get<T>()) return t;
    g->need<T>();
    return nullptr;
}

/// Enables (or disables) component T of `o`; a missing one logs once and nothing
/// changes. Returns whether it was there, for steps that stop at a missing part.
template <class T> bool enable(const Obj& o, bool on = true) {
    T* t = comp<T>(o);
    if (t) t->setEnabled(on);
    return t != nullptr;
}

/// Whether `o` refers to an object; when it does not, one log line says what was wanted.
inline bool present(const Obj& o) { return !o.operator->()->isInert(); }

/// The well-known instance of controller C (the one started most recently), or
/// null after one log line from `asker` saying what needed it ("to report the snap to").
template <class C> C* wellKnown(const Component& asker, const std::string& purpose) {
    C* c = C::instance.get();
    if (!c) asker.complainOnce(std::string("no ") + C::kTypeName + " started " + purpose);
    return c;
}

/// Plays (or stops) the particle effect on `o`.
void playEffect(const Obj& o, bool on = true);

/// The first shown object named `name`; when there is none the reference is
/// empty and says so (once) when a step reaches through it.
Obj shownNamed(const std::string& name);

/// Entry `i` of the object list `list` (field `field` of `owner`); an empty
/// reference labelled with the field, the index and the list's length when
/// the entry is unset or the list is too short.
Obj entryOf(const std::vector<Obj>& list, std::size_t i, const char* field, const Component& owner);

/// Whether the first `n` entries of `list` are all set.
bool entriesSet(const std::vector<Obj>& list, std::size_t n);

}  // namespace lrc
