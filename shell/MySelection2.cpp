/*
 * Lets the player choose an ambulance case and page through four level objects. The choice sits in
 * the static SceneName, so it outlives this component: OnClick writes it, and a later start reads
 * it to show that case's panel. Both arrows hand the same pages and the same count to shared
 * paging functions.
 */
#include "shell/MySelection2.hpp"

#include "common/engine.hpp"
#include "common/platform.hpp"
#include "shell/Paging.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void MySelection2::describe(Describe<MySelection2>& d) {
    using S = MySelection2;
    d.field("Level1", &S::Level1).required().field("Level2", &S::Level2).required()
     .field("Level3", &S::Level3).required().field("Level4", &S::Level4).required()
     .field("next", &S::next).required().field("forward", &S::forward).required()
     .field("BikeCarPanel", &S::BikeCarPanel).field("SlippingPanel", &S::SlippingPanel)
     .field("StomachPanel", &S::StomachPanel).field("CarPanel", &S::CarPanel)
     .action("OnClick", &S::OnClick)
     .action("OnNextClick", &S::OnNextClick)
     .action("OnForwardClick", &S::OnForwardClick)
     .action("clickHome", &S::clickHome);
}

void MySelection2::start() {
    engine().platform().setMultiTouch(false);
    // Panels are only ever shown here; "default" shows none.
    if (SceneName == "BikeCarCrash") show(BikeCarPanel);
    else if (SceneName == "slip") show(SlippingPanel);
    else if (SceneName == "stomach") show(StomachPanel);
    else if (SceneName == "CarHit") show(CarPanel);
    // Paging begins at page 1 whichever case is current.
    count = 1;
}

void MySelection2::OnClick() {
    // Two buttons store a different word from their name: "Slipping" sets "slip" and "StomachPain"
    // sets "stomach", the spellings start compares with. A name outside the table leaves the case
    // unchanged and plays no sound.
    static const std::pair<const char*, const char*> cases[] = {
        {"BikeCarCrash", "BikeCarCrash"}, {"Slipping", "slip"}, {"StomachPain", "stomach"}, {"CarHit", "CarHit"}};
    for (auto& [button, value] : cases)
        if (engine().pressedName == button) {
            SceneName = value;
            SoundManager2::instance().PlaySelectionClickSound();
            return;
        }
}

void MySelection2::OnNextClick() {
    pageNext(count, {{&Level1, &Level2, &Level3, &Level4}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void MySelection2::OnForwardClick() {
    pageBack(count, {{&Level1, &Level2, &Level3, &Level4}, next, forward});
    SoundManager2::instance().PlayMenuIconSound();
}

void MySelection2::clickHome() { engine().loadScene("GameModes"); }

}  // namespace lrc
