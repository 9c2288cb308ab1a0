/*
 * Drives the main treatment screen through button handlers that read the engine's pressed name and
 * coroutines that time what follows. A tray tap looks up a shared table and brings out its tool;
 * the oxygen and blood-pressure steps then run their own timed sequences, the latter counted by
 * `BP_Count`. The last reading shows `next`, whose handler opens a treatment panel chosen by
 * `MySelection2::SceneName` and, once `MySelection2::ActionComplete` is "done", closes the panels
 * and swaps the clinic for the track. Those two static strings are state shared beyond this
 * object.
 */
#include "ambulance/Treatment_Handler2.hpp"

#include <cstdlib>

#include "common/animator.hpp"
#include "common/audio.hpp"
#include "common/drag_tool.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/particles.hpp"
#include "common/platform.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/MySelection2.hpp"
#include "shell/Number_Counter.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using T = Treatment_Handler2;

// Each row holds the button's name, the tool it brings out, the tray object it belongs to and the
// child index of the used mark. The pointers to members let one table, built on the first call,
// serve any instance. Both `describe` and `OnToolUI` walk it, so a new tool needs a row here as
// well as its fields.
const std::vector<T::TrayRow>& T::trayRows() {
    static const std::vector<TrayRow> rows = {
        {"Oxygen_mask", &T::Oxygen_mac, &T::Oxygen_macbtn, 1},
        {"Temprature_gun", &T::Temprature_Checker, &T::Temprature_Checkerbtn, 3},
        {"BP_mac", &T::BP_Checker, &T::BP_Checkerbtn, 3},
        {"cotton bud", &T::Scar_Obj, &T::Scar_btn, 2},
        {"antiseptic", &T::Antiseptic_Obj, &T::Antiseptic_btn, 3},
        {"tweezer", &T::Tweezer_Obj, &T::Tweezer_btn, 3},
        {"X-Ray", &T::XRay_Obj, &T::XRay_btn, 3},
        {"bandage", &T::bandage_Obj, &T::Bandage_btn, 3},
        {"ice_bag", &T::icebag, &T::icebag_btn, 2},
        {"cotton budhand", &T::Scar_Objhand, &T::Scar_btnhand, 3},
        {"tweezerhand", &T::Tweezer_Objhand, &T::tweezer_btnhand, 3},
        {"bandagehand", &T::bandage_Objhand, &T::Bandage_btnhand, 3},
        {"ice_bagfoot", &T::icebagfoot, &T::icebag_btnfoot, 2},
        {"cotton budfoot", &T::Scar_Objfoot, &T::Scar_btnfoot, 3},
        {"Bandagefoot", &T::bandage_Objfoot, &T::Bandage_btnfoot, 3},
    };
    return rows;
}

void T::describe(Describe<T>& d) {
    d.field("Oxygen_macbtn", &T::Oxygen_macbtn)
     .field("Temprature_Checkerbtn", &T::Temprature_Checkerbtn)
     .field("BP_Checkerbtn", &T::BP_Checkerbtn)
     .field("Antiseptic_btn", &T::Antiseptic_btn)
     .field("Scar_btn", &T::Scar_btn)
     .field("Tweezer_btn", &T::Tweezer_btn)
     .field("XRay_btn", &T::XRay_btn)
     .field("Bandage_btn", &T::Bandage_btn)
     .field("icebag_btn", &T::icebag_btn)
     .field("Scar_btnhand", &T::Scar_btnhand)
     .field("tweezer_btnhand", &T::tweezer_btnhand)
     .field("Bandage_btnhand", &T::Bandage_btnhand)
     .field("icebag_btnfoot", &T::icebag_btnfoot)
     .field("Scar_btnfoot", &T::Scar_btnfoot)
     .field("Bandage_btnfoot", &T::Bandage_btnfoot)
     .field("Oxygen_mac", &T::Oxygen_mac)
     .field("Temprature_Checker", &T::Temprature_Checker)
     .field("BP_Checker", &T::BP_Checker)
     .field("Scar_Obj", &T::Scar_Obj)
     .field("Antiseptic_Obj", &T::Antiseptic_Obj)
     .field("Tweezer_Obj", &T::Tweezer_Obj)
     .field("XRay_Obj", &T::XRay_Obj)
     .field("bandage_Obj", &T::bandage_Obj)
     .field("icebag", &T::icebag)
     .field("Scar_Objhand", &T::Scar_Objhand)
     .field("Tweezer_Objhand", &T::Tweezer_Objhand)
     .field("bandage_Objhand", &T::bandage_Objhand)
     .field("icebagfoot", &T::icebagfoot)
     .field("Scar_Objfoot", &T::Scar_Objfoot)
     .field("bandage_Objfoot", &T::bandage_Objfoot)
     .field("Treatment_Obj", &T::Treatment_Obj)
     .field("_oxygenOnbtn", &T::_oxygenOnbtn)
     .field("_oxygeRotatebtn", &T::_oxygeRotatebtn)
     .field("oxygenOnbtn_indicator", &T::oxygenOnbtn_indicator)
     .field("oxygenRotatebtn_indicator", &T::oxygenRotatebtn_indicator)
     .field("BP_indicator", &T::BP_indicator)
     .field("Oxygen_needle", &T::Oxygen_needle)
     .field("pump", &T::pump)
     .field("steam", &T::steam)
     .field("next", &T::next)
     .field("RandomTreatment", &T::RandomTreatment)
     .field("stomachTreatment", &T::stomachTreatment)
     .field("backboneTreatment", &T::backboneTreatment)
     .field("clinic", &T::clinic)
     .field("track", &T::track)
     .field("winParticle", &T::winParticle)
     .field("treatmentParticle", &T::treatmentParticle)
     .field("SYS_Range", &T::SYS_Range)
     .field("DIA_Range", &T::DIA_Range)
     .field("PUL_Range", &T::PUL_Range)
     .field("BP_Count", &T::BP_Count)
     .field("refRandomNo", &T::refRandomNo)
     .action("OnToolUI", &T::OnToolUI)
     .action("OxygenUI", &T::OxygenUI)
     .action("BP_Checking", &T::BP_Checking)
     .action("OnNextClick", &T::OnNextClick)
     .action("OnClickhome", &T::OnClickhome);

    d.expect("the vital signs set: `Oxygen_macbtn`, `Temprature_Checkerbtn`, `BP_Checkerbtn`, `Oxygen_mac`, "
             "`Temprature_Checker`, `BP_Checker`, `Treatment_Obj`, `_oxygenOnbtn`, `_oxygeRotatebtn`, both oxygen "
             "indicators, `BP_indicator`, `Oxygen_needle`, `pump`, `steam` and `next`",
             [](const T& t) {
                 return t.Oxygen_macbtn && t.Temprature_Checkerbtn && t.BP_Checkerbtn && t.Oxygen_mac &&
                        t.Temprature_Checker && t.BP_Checker && t.Treatment_Obj && t._oxygenOnbtn &&
                        t._oxygeRotatebtn && t.oxygenOnbtn_indicator && t.oxygenRotatebtn_indicator &&
                        t.BP_indicator && t.Oxygen_needle && t.pump && t.steam && t.next;
             });
    // Four matches the `% 4` in `OnNextClick`, which can draw any index from 0 to 3.
    d.expectCount("RandomTreatment", &T::RandomTreatment, 4);
    d.expect("`stomachTreatment`, `backboneTreatment`, `clinic`, `track`, `winParticle` and `treatmentParticle` set",
             [](const T& t) {
                 return t.stomachTreatment && t.backboneTreatment && t.clinic && t.track && t.winParticle &&
                        t.treatmentParticle;
             });
    d.expect("`SYS_Range`, `DIA_Range` and `PUL_Range` each carry a Text and a disabled Number_Counter",
             [](const T& t) {
                 for (const Obj* r : {&t.SYS_Range, &t.DIA_Range, &t.PUL_Range}) {
                     if (!*r || !(*r)->get<Text>()) return false;
                     auto* c = (*r)->get<Number_Counter>();
                     // The counters must start disabled because `startReading` switches each one
                     // on when its turn comes.
                     if (!c || c->enabled()) return false;
                 }
                 return true;
             });
    d.expect("`pump` carries a Button, an Image, an Animator and a particle effect on child 0", [](const T& t) {
        if (!t.pump) return true;
        const GameObject& p = *t.pump.get();
        return p.get<Button>() && p.get<Image>() && p.get<Animator>() && p.childCount() > 0 &&
               p.children()[0]->get<ParticleSystem>();
    });
    d.expect("`_oxygeRotatebtn` carries a Button and an Animator; `Oxygen_needle` and the parent of `steam` an Animator",
             [](const T& t) {
                 if (t._oxygeRotatebtn && (!t._oxygeRotatebtn->get<Button>() || !t._oxygeRotatebtn->get<Animator>()))
                     return false;
                 if (t.Oxygen_needle && !t.Oxygen_needle->get<Animator>()) return false;
                 // `wait` animates the steam through its parent, so the Animator is looked for
                 // there and not on `steam`.
                 return !t.steam || (t.steam->parent() && t.steam->parent()->get<Animator>());
             });
    d.expect("`Oxygen_mac` and `BP_Checker` carry a MoveTweenHelper", [](const T& t) {
        return (!t.Oxygen_mac || t.Oxygen_mac->get<MoveTweenHelper>()) &&
               (!t.BP_Checker || t.BP_Checker->get<MoveTweenHelper>());
    });
    d.expect("`treatmentParticle` carries a particle effect and an AudioSource", [](const T& t) {
        return !t.treatmentParticle ||
               (t.treatmentParticle->get<ParticleSystem>() && t.treatmentParticle->get<AudioSource>());
    });
    d.expect("each tray button that is set has its tool set, a ScaleTweenHelper, its used mark child and its Button "
             "(on child 0, on itself for the oxygen mask); and each tool set has its tray button",
             [](const T& t) {
                 for (const TrayRow& r : trayRows()) {
                     const Obj& tray = t.*r.tray;
                     const bool tool = bool(t.*r.tool);
                     if (!tray) {
                         // Tray and tool come in pairs: both unset is accepted and the row
                         // skipped, but one without the other fails.
                         if (tool) return false;
                         continue;
                     }
                     if (!tool || !tray->get<ScaleTweenHelper>() || tray->childCount() <= r.usedMark) return false;
                     // The oxygen mask row is told apart by name, and `OnToolUI` makes the same
                     // test; the two must change together.
                     const bool self = std::string(r.button) == "Oxygen_mask";
                     const GameObject* b = self ? tray.get() : tray->children()[0].get();
                     if (!b->get<Button>() || b->name() != r.button) return false;
                 }
                 return true;
             });
    d.expect("`Temprature_Checkerbtn` has a ScaleTweenHelper on child 1 (the second pulse)", [](const T& t) {
        return !t.Temprature_Checkerbtn ||
               (t.Temprature_Checkerbtn->childCount() > 1 &&
                t.Temprature_Checkerbtn->children()[1]->get<ScaleTweenHelper>());
    });
}

void T::start() {
    Platform& p = engine().platform();
    p.setMultiTouch(false);
    p.setResolution(1920, 1080, true);
}

// --- the tray ------------------------------------------------------------------------

void T::OnToolUI() {
    const std::string& pressed = engine().pressedName;
    for (const TrayRow& r : trayRows()) {
        // Names in the table are distinct, so at most one row acts; a name not listed does
        // nothing, not even the sound.
        if (pressed != r.button) continue;
        const Obj& tray = this->*r.tray;
        SoundManager2::instance().PlayToolIconSound();
        show(this->*r.tool);
        const bool self = std::string(r.button) == "Oxygen_mask";
        // For "ice_bag" this switches off the Button on child 0 of `icebag_btn`, and child 2 then
        // appears as the used mark. For "Oxygen_mask" the Button is on the tray object itself and
        // the mark is child 1.
        enable<Button>(self ? tray : tray->child(0), false);
        enable<ScaleTweenHelper>(tray, false);
        if (!tray->isInert()) tweens().pause(*tray);
        show(tray->child(r.usedMark));
        if (self) show(oxygenOnbtn_indicator);
    }
}

// --- oxygen ----------------------------------------------------------------------------

void T::OxygenUI() {
    const std::string& pressed = engine().pressedName;
    if (pressed == "offButton") {
        SoundManager2::instance().PlayBeepSound();
        hide(oxygenOnbtn_indicator);
        show(oxygenRotatebtn_indicator);
        // Makes the rotate control clickable, the step that leads on to the "rotateButton" branch.
        enable<Button>(_oxygeRotatebtn);
        show(_oxygenOnbtn);
    }
    if (pressed == "rotateButton") {
        SoundManager2::instance().PlayBeepSound();
        hide(oxygenRotatebtn_indicator);
        enable<Animator>(_oxygeRotatebtn);
        startSequence(wait());
    }
}

// This member hides the free function `wait`, so the pauses in this class must be written
// `lrc::wait`; a plain `wait(3.0f)` would pick this one and not compile. Counted from the rotate
// press, the needle and steam start at 3 s, the mask slides at 3 + 7 + 1.5 = 11.5 s, and the
// thermometer button starts pulsing at 12 s.
Seq T::wait() {
    co_await lrc::wait(3.0f);
    enable<Animator>(Oxygen_needle);
    enable<Animator>(Obj(steam->parent()));
    co_await lrc::wait(7.0f);
    co_await lrc::wait(1.5f);
    enable<MoveTweenHelper>(Oxygen_mac);
    show(Oxygen_macbtn->child(0));
    co_await lrc::wait(0.5f);
    enable<ScaleTweenHelper>(Temprature_Checkerbtn);
    enable<ScaleTweenHelper>(Temprature_Checkerbtn->child(1));
    SoundManager2::instance().PlayUnlockSound();
}

// --- blood pressure --------------------------------------------------------------------

void T::BP_Checking() {
    if (engine().pressedName != "BP_Checker") return;
    SoundManager2& sound = SoundManager2::instance();
    sound.PlayPumpSound();
    sound.PlayBpBeepSound();
    // Each press moves to the next reading: 1 starts `SYS_Range`, 2 `DIA_Range`, 3 `PUL_Range`,
    // which holds only if the field starts at 0. From the fourth press on, the sounds play and the
    // count grows but no reading starts.
    ++BP_Count;
    if (BP_Count == 1) {
        startReading(SYS_Range);
        startSequence(SYS_RangeChecking());
    } else if (BP_Count == 2) {
        startReading(DIA_Range);
        startSequence(DIA_RangeChecking());
    } else if (BP_Count == 3) {
        startReading(PUL_Range);
        startSequence(PUL_RangeChecking());
    }
}

// Locks the pump for the length of one reading, so a click can't advance `BP_Count` until the
// sequence started beside it calls `pumpReady`. A caller that starts no such sequence would leave
// the pump locked.
void T::startReading(const Obj& text) {
    enable<Button>(pump, false);
    enable<Animator>(pump);
    playEffect(pump->child(0));
    enable<Number_Counter>(text);
    hide(BP_indicator);
}

// Undoes the lock set by `startReading`. The Image is switched on too, whatever state the pump's
// animation left it in.
void T::pumpReady() {
    enable<Button>(pump);
    enable<Image>(pump);
    enable<Animator>(pump, false);
}

// The 8 s is this reading's lock time; the pump then accepts a press half a second before the
// indicator returns at 8.5 s.
Seq T::SYS_RangeChecking() {
    co_await lrc::wait(8.0f);
    pumpReady();
    co_await lrc::wait(0.5f);
    show(BP_indicator);
}

Seq T::DIA_RangeChecking() {
    co_await lrc::wait(5.0f);
    pumpReady();
    co_await lrc::wait(0.5f);
    show(BP_indicator);
}

// The last reading doesn't bring the indicator back. The pump unlocks at 5.5 s, child 2 of the
// tray button shows at 6 s, and at 6.5 s the gauge slides, the effect and its sound play and
// `next` appears.
Seq T::PUL_RangeChecking() {
    co_await lrc::wait(5.5f);
    pumpReady();
    co_await lrc::wait(0.5f);
    show(BP_Checkerbtn->child(2));
    co_await lrc::wait(0.5f);
    enable<MoveTweenHelper>(BP_Checker);
    playEffect(treatmentParticle);
    if (auto* a = comp<AudioSource>(treatmentParticle)) a->play();
    show(next);
}

// --- next and home ---------------------------------------------------------------------

void T::OnNextClick() {
    SoundManager2::instance().PlayMenuIconSound();
    // This branch ends the visit and is tested first, because the scene name may still match one
    // of the branches below. It doesn't ask which kind of panel was open, so the stomach, backbone
    // and drawn panels are all hidden.
    if (MySelection2::ActionComplete == "done") {
        hide(stomachTreatment);
        hide(backboneTreatment);
        hide(entryOf(RandomTreatment, static_cast<std::size_t>(refRandomNo), "RandomTreatment", *this));
        hide(next);
        show(winParticle);
        // The string is static and outlives this object; left at "done", the next press on `next`
        // would end the visit again without opening a panel.
        MySelection2::ActionComplete = "default";
        startSequence(waitforloading());
        return;
    }
    // A scene name outside the four tested here changes nothing on screen, and `next` stays up.
    const std::string& c = MySelection2::SceneName;
    if (c == "BikeCarCrash" || c == "stomach") {
        hide(Treatment_Obj);
        show(c == "BikeCarCrash" ? backboneTreatment : stomachTreatment);
        for (int i = 0; i < 3; ++i) hide(entryOf(RandomTreatment, static_cast<std::size_t>(i), "RandomTreatment", *this));
        hide(next);
    } else if (c == "slip" || c == "CarHit") {
        // The game's random source, so a seeded run draws the same panel.
        refRandomNo = std::rand() % 4;
        // With a random value of 10, 10 % 4 = 2 shows `RandomTreatment[2]`; the index stays in
        // `refRandomNo` so that the "done" branch hides that same panel.
        show(entryOf(RandomTreatment, static_cast<std::size_t>(refRandomNo), "RandomTreatment", *this));
        hide(Treatment_Obj);
        hide(next);
    }
}

Seq T::waitforloading() {
    // Gives the win effect two seconds on screen before the clinic goes.
    co_await lrc::wait(2.0f);
    hide(clinic);
    show(track);
}

void T::OnClickhome() {
    SoundManager2::instance().PlayMenuIconSound();
    engine().loadScene("MainView");
}

}  // namespace lrc
