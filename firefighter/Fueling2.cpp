#include "firefighter/Fueling2.hpp"

#include "shell/Rotator_firebridge2.hpp"

namespace lrc {

template class FuelingStation<Fueling2, CityView2>;

void Fueling2::describe(Describe<Fueling2>& d) {
    d.field("firebridge", &Fueling2::firebridge);
    describeStation(d);
    describeCounters(d);
    d.expect("`firebridge` carries an Animator and children 1..3 with a Rotator_firebridge2", [](const Fueling2& f) {
        if (!f.firebridge || !f.firebridge->get<Animator>() || f.firebridge->childCount() < 4) return false;
        for (int i = 1; i <= 3; ++i)
            if (!f.firebridge->children()[i]->get<Rotator_firebridge2>()) return false;
        return true;
    });
}

void Fueling2::start() {
    if (auto* c = controller("whose celebration to hide")) hide(c->Win_Particle);
    FuelingStation::start();
}

void Fueling2::stopSpinners() {
    for (int i = 1; i <= 3; ++i) firebridge->child(i)->need<Rotator_firebridge2>().setEnabled(false);
}

void Fueling2::waterDone() { shown("waterHole")->child(0)->need<Animator>().play("capClose"); }

void Fueling2::vehicleReady() { firebridge->need<Animator>().setEnabled(true); }

}  // namespace lrc
