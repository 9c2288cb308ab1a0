/*
 * Lets the four flags outlive their scene: access goes to the live component while there is one,
 * otherwise to a static copy that onDestroy fills through retain.
 */
#include "shell/GameManager.hpp"

namespace lrc {

namespace {
// Built on first use; until something is retained or written, its flags read false.
GameManager& detached() {
    static GameManager g;
    return g;
}
}  // namespace

GameManager* GameManagerInstance::operator->() const {
    if (GameManager* g = live_.get()) return g;
    return &detached();
}

void GameManagerInstance::retain(const GameManager& g) {
    GameManager& d = detached();
    d.L1 = g.L1;
    d.L2 = g.L2;
    d.L3 = g.L3;
    d.L4 = g.L4;
}

void GameManager::describe(Describe<GameManager>& d) {
    d.field("L1", &GameManager::L1).field("L2", &GameManager::L2)
     .field("L3", &GameManager::L3).field("L4", &GameManager::L4);
}

}  // namespace lrc
