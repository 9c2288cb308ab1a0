/*
 * Runs the washing screen from one table, `kTray`, which ties each button name to its tool and its
 * icon; registration checks, validation and tap handling all walk it. A timer from start() calls
 * SetContent, which stops the ambulance and shows the tray. Each tap then goes through OnToolUI to
 * pickUp, which shows the tool and retires its button. Picking the brush also starts the timer for
 * WashingComplete, which unlocks the polish button.
 */
#include "ambulance/AmbulanceWashing2.hpp"

#include "common/lookup.hpp"
#include "common/engine.hpp"
#include "common/platform.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "shell/MySelection2.hpp"
#include "shell/Rotator.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

namespace {

// Pointers to members let one constant table serve any instance; they are resolved with `this->*`
// or `w.*` at the point of use.
struct TrayRow {
    const char* button;
    Obj AmbulanceWashing2::*tool;
    Obj AmbulanceWashing2::*icon;
};
// A new tool needs a row here besides its two fields. The names are compared exactly and do not
// always follow the field names: "polish" belongs to `polisher_Icon`.
constexpr TrayRow kTray[] = {
    {"blower", &AmbulanceWashing2::blowerObj, &AmbulanceWashing2::blower_Icon},
    {"soapGun", &AmbulanceWashing2::soapObj, &AmbulanceWashing2::soapGun_Icon},
    {"waterGun", &AmbulanceWashing2::showerObj, &AmbulanceWashing2::waterGun_Icon},
    {"brush", &AmbulanceWashing2::brushObj, &AmbulanceWashing2::brush_Icon},
    {"polish", &AmbulanceWashing2::polishObj, &AmbulanceWashing2::polisher_Icon},
    {"towel", &AmbulanceWashing2::towelObj, &AmbulanceWashing2::towel_Icon},
};

// Scene objects the screen finds by name.
constexpr const char* kAmbulance = "AmbulanceObject";
// The count of two is repeated in validate(), in its `wheels` array and both loops, so a further
// wheel must be added there as well.
constexpr const char* kWheels[] = {"tyreImage", "tyreImage (1)"};

}  // namespace

void AmbulanceWashing2::describe(Describe<AmbulanceWashing2>& d) {
    using W = AmbulanceWashing2;
    d.field("blower_Icon", &W::blower_Icon)
     .field("soapGun_Icon", &W::soapGun_Icon)
     .field("waterGun_Icon", &W::waterGun_Icon)
     .field("brush_Icon", &W::brush_Icon)
     .field("polisher_Icon", &W::polisher_Icon)
     .field("towel_Icon", &W::towel_Icon)
     .field("blowerObj", &W::blowerObj)
     .field("soapObj", &W::soapObj)
     .field("showerObj", &W::showerObj)
     .field("brushObj", &W::brushObj)
     .field("polishObj", &W::polishObj)
     .field("towelObj", &W::towelObj)
     .field("tools", &W::tools)
     .action("OnToolUI", &W::OnToolUI)
     .action("OnClickhome", &W::OnClickhome)
     .action("SetContent", &W::SetContent)
     .action("WashingComplete", &W::WashingComplete);
    d.expect("every tray button, every tool and `tools` set", [](const W& w) {
        for (const TrayRow& r : kTray)
            if (!(w.*r.tool) || !(w.*r.icon)) return false;
        return bool(w.tools);
    });
}

// Adds to `problems` without clearing it. Unset icons are skipped because the expectation in
// describe() already covers them.
void AmbulanceWashing2::validate(std::vector<std::string>& problems) const {
    for (const TrayRow& r : kTray) {
        GameObject* icon = (this->*r.icon).get();
        if (!icon) continue;
        // OnToolUI finds the row by object name, so a button named "polisher" instead of "polish"
        // would match nothing and its tap would do nothing.
        if (icon->name() != r.button)
            problems.push_back(std::string("a tray button must be named \"") + r.button + "\", not \"" + icon->name() +
                               "\"");
        // pickUp shows child 2, so three children are the minimum.
        if (!icon->get<Button>() || !icon->get<ScaleTweenHelper>() || icon->childCount() < 3)
            problems.push_back(std::string("tray button \"") + r.button +
                               "\" needs a Button, a ScaleTweenHelper and a child 2 (its tick)");
    }
    if (GameObject* b = brush_Icon.get(); b && b->childCount() < 2)
        problems.push_back("`brush_Icon` needs a child 1, shown when the brush's time is over");
    if (GameObject* p = polisher_Icon.get(); p && (p->childCount() < 1 || !p->children()[0]->get<ScaleTweenHelper>()))
        problems.push_back("`polisher_Icon` child 0 needs a ScaleTweenHelper");
    Engine& e = engine();
    bool car = false, wheels[2] = {false, false};
    // One pass gathers all three findings. A flag once set stays set, so with several objects of
    // the same name it is enough that one carries the component.
    e.forEach([&](GameObject& o) {
        if (o.name() == kAmbulance && o.get<ScaleTweenHelper>()) car = true;
        for (int i = 0; i < 2; ++i)
            if (o.name() == kWheels[i] && o.get<Rotator>()) wheels[i] = true;
    });
    if (!car) problems.push_back("the scene needs an object \"AmbulanceObject\" with a ScaleTweenHelper");
    for (int i = 0; i < 2; ++i)
        if (!wheels[i]) problems.push_back(std::string("the scene needs a wheel \"") + kWheels[i] + "\" with a Rotator");
}

void AmbulanceWashing2::start() {
    engine().platform().setMultiTouch(false);
    invoke([this] { SetContent(); }, kSettleSeconds, "SetContent");
}

void AmbulanceWashing2::SetContent() {
    Engine& e = engine();
    if (GameObject* car = e.find(kAmbulance)) {
        // Switches the helper off first, then removes the tween from the ambulance, so the pulse
        // has ended before the tray appears.
        if (enable<ScaleTweenHelper>(car, false)) tweens().remove(*car);
    } else {
        complainOnce("no shown \"AmbulanceObject\" to settle");
    }
    // Each wheel is handled on its own, and a missing one is only reported, so the tray below is
    // shown in any case.
    for (const char* w : kWheels) {
        if (GameObject* wheel = e.find(w)) enable<Rotator>(wheel, false);
        else complainOnce(std::string("no shown wheel \"") + w + "\" to stop");
    }
    show(tools);
}

void AmbulanceWashing2::OnToolUI() {
    const std::string& pressed = engine().pressedName;
    for (const TrayRow& r : kTray) {
        // The names in the table differ, so at most one row matches; an unknown name leaves
        // everything as it is.
        if (pressed != r.button) continue;
        pickUp(this->*r.tool, this->*r.icon);
        // A brush picked at 10 s unlocks the polish button at 19 s. pickUp has switched the brush
        // button off by then, which keeps a second tap from starting another timer.
        if (pressed == std::string("brush")) invoke([this] { WashingComplete(); }, kBrushSeconds, "WashingComplete");
    }
}

void AmbulanceWashing2::pickUp(const Obj& tool, const Obj& button) {
    SoundManager2::instance().PlayToolIconSound();
    if (!present(tool)) return;
    show(tool);
    // With the Button off the tool is handed out once. The helper goes off before its tween is
    // removed, and the tick appears only when both components were found.
    if (!enable<Button>(button, false) || !enable<ScaleTweenHelper>(button, false)) return;
    tweens().remove(*button);
    show(button->child(2));
}

void AmbulanceWashing2::WashingComplete() {
    if (!present(brush_Icon) || !present(polisher_Icon)) return;
    show(brush_Icon->child(1));
    if (!enable<Button>(polisher_Icon) || !enable<ScaleTweenHelper>(polisher_Icon)) return;
    enable<ScaleTweenHelper>(polisher_Icon->child(0));
    // Played last, so the unlock sound is heard only once the polish button can be pressed.
    SoundManager2::instance().PlayUnlockSound();
}

void AmbulanceWashing2::OnClickhome() {
    SoundManager2::instance().PlayMenuIconSound();
    // Set before loadScene so that the value is in place when the selection scene starts.
    MySelection2::SceneName = "default";
    engine().loadScene("MySelection");
}

}  // namespace lrc
