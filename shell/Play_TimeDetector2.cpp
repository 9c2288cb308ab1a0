/*
 * At start, checks the chosen scene name against four cases and hides the button unless the
 * preference "skip" is 1.
 */
#include "shell/Play_TimeDetector2.hpp"

#include "common/engine.hpp"
#include "common/prefs.hpp"
#include "shell/MySelection2.hpp"

namespace lrc {

void Play_TimeDetector2::describe(Describe<Play_TimeDetector2>& d) {
    d.field("next", &Play_TimeDetector2::next);
}

void Play_TimeDetector2::start() {
    const std::string& c = MySelection2::SceneName;
    bool inCase = c == "BikeCarCrash" || c == "slip" || c == "stomach" || c == "CarHit";
    // With another scene name the button stays as the scene set it, whatever the preference holds.
    if (inCase && engine().prefs().getInt("skip") != 1) hide(next);
}

}  // namespace lrc
