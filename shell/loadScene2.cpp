#include "shell/loadScene2.hpp"

#include "common/engine.hpp"

namespace lrc {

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
