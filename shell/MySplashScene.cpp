#include "shell/MySplashScene.hpp"

#include "common/engine.hpp"

namespace lrc {

void MySplashScene::describe(Describe<MySplashScene>& d) {
    d.field("TimeToLoadNext", &MySplashScene::TimeToLoadNext)
     .field("NextSceneName", &MySplashScene::NextSceneName);
}

Seq MySplashScene::loadNext() {
    co_await wait(TimeToLoadNext);
    // An empty name could never load and would leave the child on the splash for good.
    if (!NextSceneName.empty()) engine().loadScene(NextSceneName);
    else engine().loadScene(1);
}

}  // namespace lrc
