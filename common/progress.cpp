/*
 * Adds a step to the caller's running total, which counts towards the threshold even without an
 * image.
 */
#include "common/progress.hpp"

#include "common/lookup.hpp"
#include "common/ui.hpp"

namespace lrc {

bool advanceBar(float& value, float amount, const Obj& bar, int fillChild, float threshold) {
    value += amount;
    if (auto* im = comp<Image>(bar->child(fillChild))) im->setFill(value);
    return value >= threshold;
}

}  // namespace lrc
