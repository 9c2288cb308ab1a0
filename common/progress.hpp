// Progress bars: a task adds a fixed step per event to its value, which the
// bar shows as the fill amount of one of its children's images.
#pragma once

#include "common/object.hpp"

namespace lrc {

/// Adds `amount` to `value` and shows it as the fill of the image on child
/// `fillChild` of `bar` (the image clamps it to 0..1; `value` is kept as it
/// is); true once `value` reaches `threshold`. A missing bar or image logs once.
bool advanceBar(float& value, float amount, const Obj& bar, int fillChild, float threshold);

}  // namespace lrc
