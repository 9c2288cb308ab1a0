/*
 * Pages through five firefighter levels with two arrows. Each arrow handler hands the page number
 * and a page set built for that call to the shared paging functions, which change the number in
 * place and switch pages and arrows. start() resets the number but shows nothing, so the scene has
 * to open on page 1.
 */
#include "shell/Selection_firefighter2.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"
#include "shell/Paging.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void Selection_firefighter2::describe(Describe<Selection_firefighter2>& d) {
    using S = Selection_firefighter2;
    d.field("Level1", &S::Level1).required().field("Level2", &S::Level2).required()
     .field("Level3", &S::Level3).required().field("Level4", &S::Level4).required()
     .field("Level5", &S::Level5).required()
     .field("next", &S::next).required().field("forward", &S::forward).required()
     .action("OnNextClick", &S::OnNextClick)
     .action("OnForwardClick", &S::OnForwardClick)
     .action("clickHome", &S::clickHome);
}

void Selection_firefighter2::start() {
    engine().platform().setMultiTouch(false);
    count = 1;
}

void Selection_firefighter2::OnNextClick() {
    // List order is page order, Level1 being page 1. From page 4 this moves to 5, shows Level5 and
    // hides `next`.
    pageNext(count, {{&Level1, &Level2, &Level3, &Level4, &Level5}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void Selection_firefighter2::OnForwardClick() {
    // From page 2 this returns to 1, shows Level1, hides `forward` and shows `next`.
    pageBack(count, {{&Level1, &Level2, &Level3, &Level4, &Level5}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void Selection_firefighter2::clickHome() { engine().loadScene("GameModes"); }

}  // namespace lrc
