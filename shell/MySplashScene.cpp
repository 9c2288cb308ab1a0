#include "shell/MySplashScene.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"

namespace lrc {

void MySplashScene::describe(Describe<MySplashScene>& d) {
    d.field("TimeToLoadNext", &MySplashScene::TimeToLoadNext)
     .field("NextSceneName", &MySplashScene::NextSceneName);
}

Seq MySplashScene::loadNext() {
    // The splash's time makes the next scene's pictures ready.
    const std::string next = !NextSceneName.empty() ? NextSceneName
                             : engine().sceneList.size() > 1 ? engine().sceneList[1] : std::string();
    if (!next.empty()) engine().platform().prepareScene(next);
    co_await wait(TimeToLoadNext);
    // An empty name could never load and would leave the child on the splash for good.
    if (!NextSceneName.empty()) engine().loadScene(NextSceneName);
    else engine().loadScene(1);
}

}  // namespace lrc
