#include "shell/Selection_firefighter2.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"
#include "shell/Paging.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void Selection_firefighter2::start() {
    engine().platform().setMultiTouch(false);
    count = 1;
}

void Selection_firefighter2::OnNextClick() {
    pageNext(count, {{&Level1, &Level2, &Level3, &Level4, &Level5}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void Selection_firefighter2::OnForwardClick() {
    pageBack(count, {{&Level1, &Level2, &Level3, &Level4, &Level5}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void Selection_firefighter2::clickHome() { engine().loadScene("GameModes"); }

}  // namespace lrc
