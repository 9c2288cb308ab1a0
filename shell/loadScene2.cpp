/*
 * Button handlers that set the time scale back to 1 and then either ask the engine for another
 * scene or hide the pause panel in place. The describe method publishes them as named actions for
 * the scene's buttons to bind to.
 */
#include "shell/loadScene2.hpp"

#include "common/engine.hpp"

namespace lrc {

void loadScene2::describe(Describe<loadScene2>& d) {
    d.field("pausePanel", &loadScene2::pausePanel)
     .action("OptionClickfirefighter", &loadScene2::OptionClickfirefighter)
     .action("OptionClickAmbulance", &loadScene2::OptionClickAmbulance)
     .action("HomeClick", &loadScene2::HomeClick)
     .action("ResumeClick", &loadScene2::ResumeClick);
}

void loadScene2::OptionClickfirefighter() {
    setTimeScale(1);
    engine().loadScene("SelectionScene");
}

void loadScene2::OptionClickAmbulance() {
    setTimeScale(1);
    engine().loadScene("Selection");
}

void loadScene2::HomeClick() {
    setTimeScale(1);
    engine().loadScene("GameModes");
}

void loadScene2::ResumeClick() {
    setTimeScale(1);
    hide(pausePanel);
}

}  // namespace lrc
