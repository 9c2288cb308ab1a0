/*
 * Runs the assembly and fueling screen as a chain of button handlers, named timers and coroutines,
 * where each step shows or enables what the player needs for the next one. Finishing the parts or
 * pressing next swaps the panels and stops the wheels; the lid, the fuel button and the lid again
 * then lead to the drive-off and the next scene. `fuelPress` links OnPressFuel with Fueling, which
 * ends the filling after the third press. Handlers return at the first object or component they
 * cannot use, so the order of their lines also decides what still happens.
 */
#include "ambulance/AmbulanceAssemble2.hpp"

#include "common/lookup.hpp"
#include "common/animator.hpp"
#include "common/particles.hpp"
#include "common/platform.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

// The strings are separate from the C++ names, odd spellings included, so renaming a member does
// not rename its registered entry.
void AmbulanceAssemble2::describe(Describe<AmbulanceAssemble2>& d) {
    using A = AmbulanceAssemble2;
    d.field("jack", &A::jack)
     .field("grid", &A::grid)
     .field("Assembling_Panel", &A::Assembling_Panel)
     .field("Fueling_Panel", &A::Fueling_Panel)
     .field("Ambulance", &A::Ambulance)
     .field("lid", &A::lid)
     .field("nozel", &A::nozel)
     .field("fuelNozel", &A::fuelNozel)
     .field("fuelbtn", &A::fuelbtn)
     .field("fuelneedle", &A::fuelneedle)
     .field("lidCloseIndicator", &A::lidCloseIndicator)
     .field("screen", &A::screen)
     .field("winParticle", &A::winParticle)
     .field("next", &A::next)
     .field("splash", &A::splash)
     .field("fuelPress", &A::fuelPress)
     .action("OnCompleteAssemblng", &A::OnCompleteAssemblng)
     .action("OnlidOpen", &A::OnlidOpen)
     .action("OnlidClose", &A::OnlidClose)
     .action("OnPressFuel", &A::OnPressFuel)
     .action("OnClickhome", &A::OnClickhome)
     .action("OnClickNext", &A::OnClickNext)
     .action("Fueling", &A::Fueling)
     .action("AmbulanceStop", &A::AmbulanceStop);
    d.expect("every field but `fuelPress` set", [](const A& a) {
        return a.jack && a.grid && a.Assembling_Panel && a.Fueling_Panel && a.Ambulance && a.lid && a.nozel &&
               a.fuelNozel && a.fuelbtn && a.fuelneedle && a.lidCloseIndicator && a.screen && a.winParticle &&
               a.next && a.splash;
    });
    // This check and the ones below pass when their own reference is unset; the check above
    // already covers that case, so one empty field is reported once.
    d.expect("`jack` has children 0 and 1", [](const A& a) { return !a.jack || a.jack->childCount() >= 2; });
    d.expect("`Ambulance` carries an Animator and children 1 to 4, the wheels 1 and 2 with a Rotator",
             [](const A& a) {
                 GameObject* m = a.Ambulance.get();
                 if (!m) return true;
                 // Child 4 is the highest index used, so at least five children must exist before
                 // children() is indexed below.
                 if (!m->get<Animator>() || m->childCount() < 5) return false;
                 return m->children()[1]->get<Rotator>() && m->children()[2]->get<Rotator>();
             });
    d.expect("`lid` carries a Button and an Image; its child 0 a Button", [](const A& a) {
        GameObject* l = a.lid.get();
        return !l || (l->get<Button>() && l->get<Image>() && l->childCount() >= 1 && l->children()[0]->get<Button>());
    });
    d.expect("`nozel` carries a MoveTweenHelper; its child 0 an Animator", [](const A& a) {
        GameObject* n = a.nozel.get();
        return !n || (n->get<MoveTweenHelper>() && n->childCount() >= 1 && n->children()[0]->get<Animator>());
    });
    d.expect("`fuelbtn` carries a Button, an Image and a MoveTweenHelper; children 0, 1 and 2 (a particle effect)",
             [](const A& a) {
                 GameObject* b = a.fuelbtn.get();
                 return !b || (b->get<Button>() && b->get<Image>() && b->get<MoveTweenHelper>() &&
                               b->childCount() >= 3 && b->children()[2]->get<ParticleSystem>());
             });
    d.expect("`fuelneedle` carries an Animator", [](const A& a) { return !a.fuelneedle || a.fuelneedle->get<Animator>(); });
}

AmbulanceAssemble2* AmbulanceAssemble2::instance() {
    // The scene is searched only while the cached reference is empty. A failed search stores
    // nothing, so the next call searches again and the caller must handle null.
    if (AmbulanceAssemble2* a = _instance.get()) return a;
    AmbulanceAssemble2* found = engine().findComponent<AmbulanceAssemble2>();
    if (found) _instance.set(found);
    return found;
}

void AmbulanceAssemble2::start() {
    // Registering here lets later instance() calls return this controller without a search.
    _instance.set(this);
    engine().platform().setMultiTouch(false);
    engine().platform().setResolution(1920, 1080, true);
    TweenSpec spring;
    spring.ease = Ease::Spring;
    spring.time = 2;
    if (present(jack)) tweens().moveTo(*jack, {0, -3}, spring);
    // One spec serves both moves: `jack` springs in with time 2, then `grid` with time 0.5 and the
    // same easing.
    spring.time = 0.5f;
    if (present(grid)) tweens().moveTo(*grid, {-7.5f, 0}, spring);
    SoundManager2::instance().PlaybackbarSound();
}

void AmbulanceAssemble2::OnCompleteAssemblng() { startSequence(wait()); }

// Counted from the last part: `jack` changes its look at 1.5 s, the panels swap at 3.5 s and the
// wheels stop at 5.5 s. The `lrc::` prefix is needed because this member would otherwise hide the
// free function of the same name.
Seq AmbulanceAssemble2::wait() {
    co_await lrc::wait(1.5f);
    if (!present(jack)) co_return;
    hide(jack->child(0));
    show(jack->child(1));
    co_await lrc::wait(2.0f);
    hide(Assembling_Panel);
    show(Fueling_Panel);
    co_await lrc::wait(2.0f);
    stopWheels();
}

void AmbulanceAssemble2::OnClickNext() {
    SoundManager2::instance().PlayMenuIconSound();
    hide(Assembling_Panel);
    show(Fueling_Panel);
    // Gives the wheels the same 2 s between the panel swap and the stop as wait() does.
    invoke([this] { AmbulanceStop(); }, 2.0f, "AmbulanceStop");
}

void AmbulanceAssemble2::AmbulanceStop() { stopWheels(); }

void AmbulanceAssemble2::stopWheels() {
    if (!present(Ambulance)) return;
    if (!enable<Rotator>(Ambulance->child(1), false)) return;
    enable<Rotator>(Ambulance->child(2), false);
}

void AmbulanceAssemble2::OnlidOpen() {
    if (!present(lid)) return;
    show(lid->child(0));
    // Only the lid's own Button and Image go off. Hiding the whole lid would also hide child 0,
    // the open lid just shown.
    if (!enable<Button>(lid, false) || !enable<Image>(lid, false)) return;
    if (!present(Ambulance)) return;
    hide(Ambulance->child(3));
    show(fuelNozel);
}

void AmbulanceAssemble2::OnPressFuel() {
    SoundManager2::instance().PlayRefuelSound();
    // Counted before the range check, so the first press makes it 1, and Fueling can later tell
    // which press it is finishing.
    ++fuelPress;
    // A press after the third still plays the sound and counts, but starts no filling cycle.
    if (fuelPress < 1 || fuelPress > 3) return;
    // The button stays off for the whole cycle, so a cycle cannot be cut short.
    if (!enable<Button>(fuelbtn, false) || !enable<Image>(fuelbtn, false)) return;
    show(fuelbtn->child(0));
    hide(fuelbtn->child(1));
    if (!enable<Animator>(fuelneedle)) return;
    if (!present(nozel)) return;
    Obj flow = nozel->child(0);
    show(flow);
    auto* anim = comp<Animator>(flow);
    if (!anim) return;
    anim->play("fuelfilling");
    auto* fx = comp<ParticleSystem>(fuelbtn->child(2));
    if (!fx) return;
    fx->play();
    // Scheduled last, so Fueling only follows a cycle whose button, needle, flow and particle
    // effect were all set going.
    invoke([this] { Fueling(); }, 2.0f, "Fueling");
}

// Undoes what OnPressFuel switched: needle off, button on, pressable look back, flow hidden.
void AmbulanceAssemble2::Fueling() {
    if (!enable<Animator>(fuelneedle, false)) return;
    if (!enable<Button>(fuelbtn) || !enable<Image>(fuelbtn)) return;
    hide(fuelbtn->child(0));
    show(fuelbtn->child(1));
    if (!present(nozel)) return;
    hide(nozel->child(0));
    // After presses 1 and 2 the method ends here with the button ready again. After press 3 it
    // goes on, takes the button back off and starts the closing steps.
    if (fuelPress != 3) return;
    enable<Button>(fuelbtn, false);
    hide(fuelbtn->child(1));
    startSequence(waitforfilling());
}

Seq AmbulanceAssemble2::waitforfilling() {
    co_await lrc::wait(0.6f);
    if (!enable<MoveTweenHelper>(nozel) || !enable<MoveTweenHelper>(fuelbtn)) co_return;
    show(lidCloseIndicator);
    // OnlidOpen shows child 0 without touching its Button. Switching it on here ties closing the
    // lid to a full tank.
    if (!present(lid) || !enable<Button>(lid->child(0))) co_return;
    if (!present(screen)) co_return;
    screen->localScale = {1, 1, 1};
}

void AmbulanceAssemble2::OnlidClose() {
    if (!present(lid)) return;
    hide(lid->child(0));
    // The lid's Image returns but its Button stays off, so the closed lid cannot be tapped open
    // again.
    if (!enable<Button>(lid, false) || !enable<Image>(lid)) return;
    if (!present(Ambulance)) return;
    hide(Ambulance->child(4));
    show(winParticle);
    show(next);
    hide(fuelNozel);
    if (!enable<Animator>(Ambulance)) return;
    // stopWheels() switched both wheels off before fueling; they must turn again to match the
    // drive-off Animator enabled just above.
    if (!enable<Rotator>(Ambulance->child(1)) || !enable<Rotator>(Ambulance->child(2))) return;
    show(splash);
    startSequence(ReplaceScene());
}

Seq AmbulanceAssemble2::ReplaceScene() {
    // Leaves the splash on screen for half a second before the scene is replaced.
    co_await lrc::wait(0.5f);
    engine().loadScene("Ambulanc_Arriving");
}

void AmbulanceAssemble2::OnClickhome() {
    SoundManager2::instance().PlayMenuIconSound();
    engine().loadScene("MainView");
}

}  // namespace lrc
