#include "firefighter/CityView2.hpp"

#include "common/platform.hpp"
#include "common/prefs.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

bool slotsFilled(const std::vector<Obj>& parts, std::size_t n) {
    if (parts.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* slot = parts[i].get();
        Image* image = slot ? slot->get<Image>() : nullptr;
        if (!image || !image->isActiveAndEnabled()) return false;
    }
    return true;
}

void CityView2::describe(Describe<CityView2>& d) {
    using C = CityView2;
    d.field("jack", &C::jack)
     .field("grid", &C::grid)
     .field("firebridgeAssemble", &C::firebridgeAssemble)
     .field("firebridgeReady", &C::firebridgeReady)
     .field("AssemblingPanel", &C::AssemblingPanel)
     .field("FuelingPanel", &C::FuelingPanel)
     .field("GamePanel", &C::GamePanel)
     .field("WashingPanel", &C::WashingPanel)
     .field("UIPanel", &C::UIPanel)
     .field("Win_Particle", &C::Win_Particle)
     .field("next", &C::next)
     .field("parts", &C::parts)
     .action("OnAssemblingComplete", &C::OnAssemblingComplete)
     .action("Onfuncbtn", &C::Onfuncbtn);
    d.expect("`jack`, `grid`, `firebridgeAssemble`, `firebridgeReady`, the four panels, `Win_Particle` and `next` set",
             [](const C& c) {
                 return c.jack && c.grid && c.firebridgeAssemble && c.firebridgeReady && c.AssemblingPanel &&
                        c.FuelingPanel && c.GamePanel && c.WashingPanel && c.Win_Particle && c.next;
             });
    d.expect("`jack` carries a MoveTweenHelper", [](const C& c) { return !c.jack || c.jack->get<MoveTweenHelper>(); });
    d.expectCount("parts", &C::parts, 9);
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
    if (engine().prefs().getInt("Skip") != 1) hide(next);
}

void CityView2::OnAssemblingComplete() {
    if (!slotsFilled(parts, 9)) return;
    jack->need<MoveTweenHelper>().setEnabled(true);
    hide(grid);
    startSequence(completeAssembly(*this, firebridgeAssemble, firebridgeReady, 3.0f, count, &grid));
}

void CityView2::Onfuncbtn() {
    skipPress(*this, count, &grid);
    SoundManager2::instance().PlayMenuIconSound();
}

}  // namespace lrc
