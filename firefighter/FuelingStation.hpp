// The fueling station both vehicles share: the vehicle rolls up and stops, the
// water nozzle is plugged in and the wheel turned five times, the fuel nozzle
// is plugged in and the pump pressed four times, then the mission moves on to
// the game. Fueling2 is the truck's station, Fueling_helicopter2 the helicopter's.
#pragma once

#include <string>

#include "common/animator.hpp"
#include "common/component.hpp"
#include "common/drag_tool.hpp"
#include "common/engine.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

/// Controller is the mission controller class; T provides `kFuelStep`,
/// `kFuelHole`, `kHandOverSeconds`, and the hooks `stopSpinners()`,
/// `wheelTurned(n)`, `waterDone()`, `vehicleReady()`.
template <class T, class Controller> class FuelingStation : public Behaviour<T> {
public:
    Obj waterindicator;       ///< hint shown when the water nozzle becomes draggable
    Obj waterWheelindicator;  ///< hint on the wheel, shown whenever it can be turned
    Obj fuelindicator;        ///< hint shown with the fuel nozzle
    Obj fuelingindicator;     ///< hint on the pump button, shown whenever it can be pressed
    Obj waterNozel;           ///< water nozzle image with a drag tool (off until the vehicle has stopped)
    Obj waterTankNozel;       ///< the water nozzle as plugged into the vehicle
    Obj fuelNozel;            ///< fuel nozzle image with a drag tool
    Obj fuelTankNozel;        ///< the fuel nozzle as plugged into the vehicle
    Obj waterWheel;           ///< water wheel; its Button calls OnWaterWheel
    Obj fueling;              ///< pump button (Image and Button); child 0 shows while fuel flows
    Obj needle;               ///< fuel gauge needle, its Animator runs while fuel flows
    int wheelCount = 0;       ///< wheel presses so far
    int fuelCount = 0;        ///< pump presses so far
    float healthValue = 0;    ///< water bar fill, 0..1
    float healthValue1 = 0;   ///< fuel bar fill, 0..1

    static constexpr int kWheelTurns = 5, kPumpPresses = 4;
    /// Angle about z, degrees, that each wheel press turns the wheel to.
    static constexpr float kWheelAngles[kWheelTurns] = {-120, -337, -507, -606, -693};
    static constexpr float kWheelTurnSeconds = 3, kWheelBackSeconds = 2.5f, kPumpBackSeconds = 1.5f;
    static constexpr float kWaterStep = 0.2f;

    void start() override { this->startSequence(wait()); }

    void OnWaterWheel() {
        const int n = ++wheelCount;
        if (n >= 1 && n <= kWheelTurns) {
            TweenSpec turn;
            turn.time = kWheelTurnSeconds;
            turn.ease = Ease::OutQuad;
            turn.local = true;
            tweens().rotateTo(*waterWheel, kWheelAngles[n - 1], turn);
            enable<Button>(waterWheel, false);
            hide(waterWheelindicator);
            HealthChange();
            self().wheelTurned(n);
            if (n < kWheelTurns) this->invoke([this] { Filling_Water(); }, kWheelBackSeconds, "Filling_Water");
            else this->invoke([this] { Filling_WaterComplete(); }, kWheelBackSeconds, "Filling_WaterComplete");
            sound().PlayWaterFilledSound();
        }
        sound().PlayWaterFillingSound();
    }

    void Filling_Water() {
        show(waterWheelindicator);
        enable<Button>(waterWheel);
    }

    void Filling_WaterComplete() {
        // Back at its spot, but it cannot be dragged again.
        show(waterNozel);
        enable<ApplicatorListener_firefighter2>(waterNozel, false);
        hide(waterTankNozel);
        self().waterDone();
        enable<ScaleTweenHelper>(shownNamed("Progressbarwater"));
        show(fuelNozel);
        show(fuelindicator);
    }

    void OnFueling() {
        const int n = ++fuelCount;
        if (n >= 1 && n <= kPumpPresses) {
            enable<Image>(fueling, false);
            enable<Button>(fueling, false);
            show(fueling->child(0));
            hide(fuelingindicator);
            enable<Animator>(needle);
            HealthChange_fuel();
            if (n < kPumpPresses) this->invoke([this] { Filling_fuel(); }, kPumpBackSeconds, "Filling_fuel");
            else this->invoke([this] { Filling_fuelComplete(); }, kPumpBackSeconds, "Filling_fuelComplete");
        }
        sound().PlayRefuelSound();
    }

    void Filling_fuel() {
        enable<Image>(fueling);
        enable<Button>(fueling);
        hide(fueling->child(0));
        enable<Animator>(needle, false);
        show(fuelingindicator);
    }

    void Filling_fuelComplete() {
        hide(fuelTankNozel);
        if (auto* cap = comp<Animator>(shownNamed(T::kFuelHole)->child(0))) cap->play("capClose");
        enable<ScaleTweenHelper>(shownNamed("Progressbarfuel"));
        enable<Image>(fueling);  // the button stays off
        hide(fueling->child(0));
        hide(shownNamed("PumpScreen"));
        self().vehicleReady();
        if (auto* c = wellKnown<Controller>(*this, "to celebrate the full tank")) show(c->Win_Particle);
        this->invoke([this] { SceneReplace(); }, T::kHandOverSeconds, "SceneReplace");
    }

    /// The hand-over from the fueling phase to the game phase.
    void SceneReplace() {
        auto* c = wellKnown<Controller>(*this, "to hand over to the game");
        if (!c) return;
        hide(c->FuelingPanel);
        show(c->GamePanel);
        hide(c->Win_Particle);
        hide(c->next);
    }

protected:
    T& self() { return static_cast<T&>(*this); }

    static SoundManager2& sound() { return SoundManager2::instance(); }

    /// The station's fields and actions, for the stations' describe().
    static void describeStation(Describe<T>& d);
    static void describeCounters(Describe<T>& d);

private:
    /// Water bar step.
    void HealthChange() { advanceBar(healthValue, kWaterStep, shownNamed("Progressbarwater"), 1, 1); }
    /// Fuel bar step.
    void HealthChange_fuel() { advanceBar(healthValue1, T::kFuelStep, shownNamed("Progressbarfuel"), 1, 1); }
    /// The vehicle arrives, stops, and the water nozzle becomes draggable.
    Seq wait() {
        co_await lrc::wait(3.0f);
        self().stopSpinners();
        co_await lrc::wait(1.0f);
        show(waterindicator);
        enable<ApplicatorListener_firefighter2>(waterNozel);
    }
};

}  // namespace lrc
