/*
 * Holds the one body of the spinners' describe() and instantiates the template for each spinner
 * type.
 */
#include "shell/Spinner.hpp"

#include "shell/Rotator.hpp"
#include "shell/Rotator1.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

template <class T, int Sign> void Spinner<T, Sign>::describe(Describe<T>& d) { d.field("_speed", &Spinner::_speed); }

// Matches the extern declaration in the spinner's header; a new spinner needs its own line here.
template class Spinner<Rotator, -1>;
template class Spinner<Rotator1, +1>;
template class Spinner<Rotator_firebridge2, -1>;

}  // namespace lrc
