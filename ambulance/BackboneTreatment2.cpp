/*
 * Runs a treatment panel with two taps, each handled by one button action that swaps scene objects
 * on and off. The shirt tap starts a coroutine that slides the scanner in and then shows its
 * indicator; the bone tap swaps the bone pictures, plays two particle effects and schedules the
 * bandage step. The class keeps no progress state of its own: what has happened shows only in
 * which objects are visible or enabled.
 */
#include "ambulance/BackboneTreatment2.hpp"

#include "common/drag_tool.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using B = BackboneTreatment2;

void B::describe(Describe<B>& d) {
    d.field("shirt", &B::shirt)
     .field("shirtbtn", &B::shirtbtn)
     .field("indicator", &B::indicator)
     .field("scanner", &B::scanner)
     .field("scannerindicator", &B::scannerindicator)
     .field("fracturedbone", &B::fracturedbone)
     .field("repairedbone", &B::repairedbone)
     .field("repairing", &B::repairing)
     .field("particle", &B::particle)
     .field("bonebtn", &B::bonebtn)
     .field("boneindicator", &B::boneindicator)
     .field("bandage", &B::bandage)
     .field("bonepopup", &B::bonepopup)
     .action("OnClickShirt", &B::OnClickShirt)
     .action("OnClickBone", &B::OnClickBone)
     .action("Bandage", &B::Bandage);
    d.expect("every field set", [](const B& b) {
        return b.shirt && b.shirtbtn && b.indicator && b.scanner && b.scannerindicator && b.fracturedbone &&
               b.repairedbone && b.repairing && b.particle && b.bonebtn && b.boneindicator && b.bandage &&
               b.bonepopup;
    });
    d.expect("`shirtbtn` carries an Image and a Button, `scanner` a MoveTweenHelper, `particle` particle effects on "
             "children 0 and 1",
             [](const B& b) {
                 // An unset field passes here, since the expectation above already fails for it; a
                 // set object lacking its component does not.
                 if (b.shirtbtn && (!b.shirtbtn->get<Image>() || !b.shirtbtn->get<Button>())) return false;
                 if (b.scanner && !b.scanner->get<MoveTweenHelper>()) return false;
                 if (!b.particle) return true;
                 const GameObject& p = *b.particle.get();
                 // The count is tested first, so children 0 and 1 exist before they are indexed.
                 return p.childCount() > 1 && p.children()[0]->get<ParticleSystem>() &&
                        p.children()[1]->get<ParticleSystem>();
             });
}

void B::OnClickShirt() {
    SoundManager2::instance().PlayShirtCuttingSound();
    if (auto* im = comp<Image>(shirtbtn)) im->color = {1, 1, 1, 1};
    hide(shirt);
    // Switching the Button off keeps a second tap from starting another scanner sequence.
    enable<Button>(shirtbtn, false);
    hide(indicator);
    startSequence(waitforscanner());
}

Seq B::waitforscanner() {
    co_await lrc::wait(1.0f);
    // Counted from the shirt tap, the slide starts at 1 s and the indicator appears at 2 s.
    enable<MoveTweenHelper>(scanner);
    co_await lrc::wait(1.0f);
    show(scannerindicator);
}

void B::OnClickBone() {
    SoundManager2::instance().PlaybonesRepairSound();
    hide(fracturedbone);
    show(repairedbone);
    hide(repairing);
    playEffect(particle->child(0));
    playEffect(particle->child(1));
    hide(bonebtn);
    hide(boneindicator);
    invoke([this] { Bandage(); }, 1.0f, "Bandage");
}

void B::Bandage() {
    hide(bonepopup);
    show(bandage);
}

}  // namespace lrc
