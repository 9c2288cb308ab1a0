#include "shell/PauseGame.hpp"

#include "common/engine.hpp"

namespace lrc {

void PauseGame::ClickPause() {
    show(pausePanel);
    setTimeScale(0);
}

}  // namespace lrc
