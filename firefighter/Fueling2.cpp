/*
 * Supplies the truck's own steps in the shared fueling procedure: stopping the wheels, closing the
 * water cap and starting the drive-off.
 */
#include "firefighter/Fueling2.hpp"

#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

void Fueling2::describe(Describe<Fueling2>& d) {
    d.field("firebridge", &Fueling2::firebridge).required();
    describeStation(d);
    describeCounters(d);
    d.expect("`firebridge` carries an Animator and children 1..3 with a Rotator_firebridge2", [](const Fueling2& f) {
        if (!f.firebridge) return true;
        // Needs four children because the wheels sit at indices 1 to 3; child 0 is not checked.
        if (!f.firebridge->get<Animator>() || f.firebridge->childCount() < 4) return false;
        for (int i = 1; i <= 3; ++i)
            if (!f.firebridge->children()[i]->get<Rotator_firebridge2>()) return false;
        return true;
    });
}

void Fueling2::start() {
    if (auto* c = wellKnown<CityView2>(*this, "whose celebration to hide")) hide(c->Win_Particle);
    // The base start launches the timed arrival; without it the wheels would keep spinning and the
    // water nozzle would stay undraggable.
    FuelingStation::start();
}

void Fueling2::stopSpinners() {
    for (int i = 1; i <= 3; ++i) enable<Rotator_firebridge2>(firebridge->child(i), false);
}

void Fueling2::waterDone() {
    if (auto* cap = comp<Animator>(shownNamed("waterHole")->child(0))) cap->play("capClose");
}

void Fueling2::vehicleReady() { enable<Animator>(firebridge); }

}  // namespace lrc
