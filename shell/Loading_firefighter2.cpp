#include "shell/Loading_firefighter2.hpp"

#include "common/engine.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

Seq Loading_firefighter2::LoadAsynchronously(std::string sceneToLoad) {
    SoundManager2::instance().PlayMenuIconSound();
    co_await lrc::wait(wait);
    if (engine().activeScene() == "SelectionScene") {
        show(LoadingScreen);
        co_await lrc::wait(0.05f);
        while (!barFull()) {
            stepBar();
            co_await lrc::wait(0.05f);
        }
        co_await lrc::wait(1.0f);
    }
    engine().loadScene(sceneToLoad);
    // Still here a frame later: the scene could not be loaded, and the picture must not cover the screen for good.
    co_await nextFrame();
    if (LoadingScreen) hide(LoadingScreen);
}

}  // namespace lrc
