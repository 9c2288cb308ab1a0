/*
 * Controls the fire-truck mission from assembly onwards. start() slides the platform in, publishes
 * this controller through `instance` and decides whether the skip button stays. Once the nine part
 * slots are filled, the platform leaves and completeAssembly() swaps in the finished truck.
 */
#include "firefighter/CityView2.hpp"

#include "common/lookup.hpp"
#include "common/platform.hpp"
#include "common/prefs.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void CityView2::describe(Describe<CityView2>& d) {
    using C = CityView2;
    d.field("jack", &C::jack).required()
     .field("grid", &C::grid).required()
     .field("firebridgeAssemble", &C::firebridgeAssemble).required()
     .field("firebridgeReady", &C::firebridgeReady).required()
     .field("AssemblingPanel", &C::AssemblingPanel).required()
     .field("FuelingPanel", &C::FuelingPanel).required()
     .field("GamePanel", &C::GamePanel).required()
     .field("WashingPanel", &C::WashingPanel).required()
     .field("UIPanel", &C::UIPanel)
     .field("Win_Particle", &C::Win_Particle).required()
     .field("next", &C::next).required()
     .field("parts", &C::parts)
     .action("OnAssemblingComplete", &C::OnAssemblingComplete)
     .action("Onfuncbtn", &C::Onfuncbtn);
    // OnAssemblingComplete() enables this helper to take the platform away.
    d.expect("`jack` carries a MoveTweenHelper", [](const C& c) { return !c.jack || c.jack->get<MoveTweenHelper>(); });
    d.expectCount("parts", &C::parts, 9);
    // A list that is too short passes here, because expectCount() above already covers the number.
    d.expect("`parts` 0..8 carry an Image", [](const C& c) {
        for (std::size_t i = 0; i < 9 && i < c.parts.size(); ++i)
            if (c.parts[i] && !c.parts[i]->get<Image>()) return false;
        return true;
    });
}

void CityView2::start() {
    engine().platform().setMultiTouch(false);
    TweenSpec slide;
    slide.time = 2;
    slide.ease = Ease::Spring;
    tweens().moveTo(*jack, {-0.3f, -3.5f}, slide);
    SoundManager2::instance().PlaybackbarSound();
    instance.set(this);
    // The finisher stores 1 at the end of levels 1 to 5; with another value the button is hidden.
    if (engine().prefs().getInt("Skip") != 1) hide(next);
}

void CityView2::OnAssemblingComplete() {
    // Nothing happens until all nine slots are filled, so an early call does no harm.
    if (!slotsFilled(parts, 9)) return;
    enable<MoveTweenHelper>(jack);  // the platform leaves with the finished truck
    completeAssembly(9, firebridgeAssemble, firebridgeReady, 3.0f, true);
}

void CityView2::Onfuncbtn() {
    skip(true);
    SoundManager2::instance().PlayMenuIconSound();
}

}  // namespace lrc
