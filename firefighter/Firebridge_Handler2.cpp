/*
 * Drives the truck by scrolling the background while a button is held. The four press and release
 * actions go through hold(), which sets a direction flag and spins the wheels; update() then
 * scrolls by those flags. Half a second after start() the truck and its buttons appear.
 */
#include "firefighter/Firebridge_Handler2.hpp"

#include "common/lookup.hpp"
#include "common/ui.hpp"
#include "firefighter/CityView2.hpp"
#include "shell/Rotator1.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

void Firebridge_Handler2::describe(Describe<Firebridge_Handler2>& d) {
    using F = Firebridge_Handler2;
    d.field("firebridge", &F::firebridge).required()
     .field("backgound", &F::backgound).required()
     .field("Accelerator_Right", &F::Accelerator_Right).required()
     .field("Accelerator_Left", &F::Accelerator_Left).required()
     .field("waterPipe", &F::waterPipe).required()
     .field("movementSpeed", &F::movementSpeed)
     .field("movingforward", &F::movingforward)
     .field("movingbackward", &F::movingbackward)
     .action("onPressDown", &F::onPressDown)
     .action("onPressUp", &F::onPressUp)
     .action("onPressDown1", &F::onPressDown1)
     .action("onPressUp1", &F::onPressUp1)
     .action("SetViewContent", &F::SetViewContent);
    // Forward and backward use different rotator types, so each wheel needs both. Children 1 to 3
    // exist only if there are at least four in all.
    d.expect("`firebridge` children 1, 2 and 3 carry a Rotator_firebridge2 and a Rotator1", [](const F& f) {
        if (!f.firebridge) return true;
        if (f.firebridge->childCount() < 4) return false;
        for (int i = 1; i <= 3; ++i) {
            const auto& wheel = f.firebridge->children()[i];
            if (!wheel->get<Rotator_firebridge2>() || !wheel->get<Rotator1>()) return false;
        }
        return true;
    });
    // hold() swaps these two: the Image shows when released, child 0 when pressed.
    d.expect("both drive buttons carry an Image and a child 0 (the pressed look)", [](const F& f) {
        for (const Obj* b : {&f.Accelerator_Left, &f.Accelerator_Right})
            if (*b && (!(*b)->get<Image>() || (*b)->childCount() < 1)) return false;
        return true;
    });
}

void Firebridge_Handler2::start() {
    if (auto* city = wellKnown<CityView2>(*this, "whose celebration to hide")) hide(city->Win_Particle);
    invoke([this] { SetViewContent(); }, 0.5f, "SetViewContent");
}

void Firebridge_Handler2::update() {
    // Both flags are handed over together, and kBounds limits the scrolling.
    scrollBackground(backgound, movingforward, movingbackward, movementSpeed, kBounds);
}

void Firebridge_Handler2::SetViewContent() {
    show(firebridge);
    show(Accelerator_Left);
    show(Accelerator_Right);
}

// The left button drives forward and the right one backward, each with its own rotator type on the
// same three wheels.
void Firebridge_Handler2::onPressDown() { hold<Rotator_firebridge2>(movingforward, Accelerator_Left, true); }
void Firebridge_Handler2::onPressUp() { hold<Rotator_firebridge2>(movingforward, Accelerator_Left, false); }
void Firebridge_Handler2::onPressDown1() { hold<Rotator1>(movingbackward, Accelerator_Right, true); }
void Firebridge_Handler2::onPressUp1() { hold<Rotator1>(movingbackward, Accelerator_Right, false); }

template <class Spinner> void Firebridge_Handler2::hold(bool& flag, const Obj& button, bool down) {
    // Press and release share this code, so whatever a press switches on, the matching release
    // switches off.
    flag = down;
    for (int i = 1; i <= 3; ++i) enable<Spinner>(firebridge->child(i), down);
    enable<Image>(button, !down);
    show(button->child(0), down);
    // Any drive press puts the hose away, and a release does not bring it back.
    if (down) hide(waterPipe);
}

}  // namespace lrc
