/*
 * Shows one of two panels when the component starts, by comparing the static
 * MySelection2::SceneName with "stomach"; any other value, "default" included, gets the common
 * panel.
 */
#include "shell/CheckingPanel2.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"
#include "shell/MySelection2.hpp"

namespace lrc {

void CheckingPanel2::describe(Describe<CheckingPanel2>& d) {
    d.field("stomachPanel", &CheckingPanel2::stomachPanel).field("commonPanel", &CheckingPanel2::commonPanel);
}

void CheckingPanel2::start() {
    engine().platform().setMultiTouch(false);
    bool stomach = MySelection2::SceneName == "stomach";
    show(stomachPanel, stomach);
    show(commonPanel, !stomach);
}

}  // namespace lrc
