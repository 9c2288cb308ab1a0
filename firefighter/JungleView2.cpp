/*
 * Sets up the helicopter mission and holds the state its panels share. Once start() has published
 * `instance`, Helicopter_Handler2 reaches the flight flags, the water effect, the crank hint and
 * the two children through it. The assembly and skip actions pass their work on to MissionView.
 */
#include "firefighter/JungleView2.hpp"

#include "common/particles.hpp"
#include "common/platform.hpp"
#include "common/prefs.hpp"
#include "common/ui.hpp"
#include "firefighter/CityView2.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void JungleView2::describe(Describe<JungleView2>& d) {
    using J = JungleView2;
    d.field("grid", &J::grid).required()
     .field("helicopterAssemble", &J::helicopterAssemble).required()
     .field("helicopterReady", &J::helicopterReady).required()
     .field("AssemblingPanel", &J::AssemblingPanel).required()
     .field("FuelingPanel", &J::FuelingPanel).required()
     .field("GamePanel", &J::GamePanel).required()
     .field("WashingPanel", &J::WashingPanel).required()
     .field("ladder_Controller", &J::ladder_Controller).required()
     .field("ladder_ControllerIndicator", &J::ladder_ControllerIndicator).required()
     .field("helicopter_Controller", &J::helicopter_Controller)
     .field("helicopter_ControllerUI", &J::helicopter_ControllerUI)
     .field("indicator", &J::indicator).required()
     .field("water", &J::water)
     .field("girl", &J::girl).required()
     .field("boy", &J::boy).required()
     .field("next", &J::next).required()
     .field("Win_Particle", &J::Win_Particle).required()
     .field("parts", &J::parts)
     .field("movingforward", &J::movingforward)
     .field("movingbackward", &J::movingbackward)
     .field("fireRemove", &J::fireRemove)
     .action("OnAssemblingComplete", &J::OnAssemblingComplete)
     .action("Onfuncbtn", &J::Onfuncbtn);
    d.expect("`ladder_Controller` carries a Button",
             [](const J& j) { return !j.ladder_Controller || j.ladder_Controller->get<Button>(); });
    // A child counts as rescued while shown, so both must start hidden.
    d.expect("`girl` and `boy` start hidden",
             [](const J& j) { return (!j.girl || !j.girl->activeSelf()) && (!j.boy || !j.boy->activeSelf()); });
    // Index 3 is used, hence at least four children. Unlike the crank check above, this one and
    // the next fail when the reference is unset, because neither field is marked required().
    d.expect("`helicopter_ControllerUI` has children 2 and 3 (the flight pair)",
             [](const J& j) { return j.helicopter_ControllerUI && j.helicopter_ControllerUI->childCount() >= 4; });
    d.expect("`water` carries a ParticleSystem and has a child 0 (the stream)", [](const J& j) {
        return j.water && j.water->get<ParticleSystem>() && j.water->childCount() >= 1;
    });
    // Must agree with the count of ten that OnAssemblingComplete passes on.
    d.expectCount("parts", &J::parts, 10);
}

void JungleView2::start() {
    engine().platform().setMultiTouch(false);
    // The skip button stays as the scene has it only when the stored "Skip" value is 1; any other
    // value hides it.
    if (engine().prefs().getInt("Skip") != 1) hide(next);
    // Until this runs, Helicopter_Handler2's update() does nothing and its flight buttons set no
    // flag. MissionIntro keeps this controller disabled during the intro.
    instance.set(this);
}

void JungleView2::OnAssemblingComplete() {
    // The first argument matches the ten slots checked in describe(); the two objects are the
    // helicopter being assembled and the finished one.
    completeAssembly(10, helicopterAssemble, helicopterReady, 4.0f, false);
}

void JungleView2::Onfuncbtn() {
    skip(false);
    SoundManager2::instance().PlayMenuIconSound();
}

}  // namespace lrc
