#include "shell/Loading2.hpp"

#include "common/engine.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

Seq Loading2::LoadAsynchronously(std::string sceneToLoad) {
    co_await lrc::wait(wait);
    SoundManager2::instance().PlayMenuIconSound();
    if (engine().activeScene() == "MySelection") {
        show(LoadingScreen);
        logDebug("LoadingScreen Active");
        co_await lrc::wait(0.05f);
        while (!barFull()) {
            stepBar();
            co_await lrc::wait(0.05f);
        }
        co_await lrc::wait(1.0f);
    }
    co_await lrc::wait(wait);
    engine().loadScene(sceneToLoad);
    // Still here a frame later: the scene could not be loaded, and the picture must not cover the screen for good.
    co_await nextFrame();
    if (LoadingScreen) hide(LoadingScreen);
}

}  // namespace lrc
