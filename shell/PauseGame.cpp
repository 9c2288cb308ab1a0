/*
 * A press shows the pause panel and sets the time scale to 0, which also stops spinners.
 */
#include "shell/PauseGame.hpp"

#include "common/engine.hpp"

namespace lrc {

void PauseGame::describe(Describe<PauseGame>& d) {
    d.field("pausePanel", &PauseGame::pausePanel).required().action("ClickPause", &PauseGame::ClickPause);
}

void PauseGame::ClickPause() {
    show(pausePanel);
    setTimeScale(0);
}

}  // namespace lrc
