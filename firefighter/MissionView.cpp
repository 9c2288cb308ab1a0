/*
 * Decides for the missions' assembly whether enough leading slots are filled.
 */
#include "firefighter/MissionView.hpp"

#include "common/ui.hpp"

namespace lrc {

bool slotsFilled(const std::vector<Obj>& parts, std::size_t n) {
    // Too short a list counts as unfilled, which also keeps `parts[i]` in range.
    if (parts.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* slot = parts[i].get();
        Image* image = slot ? slot->get<Image>() : nullptr;
        if (!image || !image->isActiveAndEnabled()) return false;
    }
    return true;
}

}  // namespace lrc
