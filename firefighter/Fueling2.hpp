// The fueling station: the vehicle rolls up and stops, the water nozzle is
// plugged in and the wheel turned five times, the fuel nozzle is plugged in
// and the pump pressed four times, then the mission moves on to the game.
// FuelingStation holds the procedure both stations share; Fueling2 is the
// truck's, Fueling_helicopter2 the helicopter's.
#pragma once

#include <string>

#include "common/animator.hpp"
#include "common/component.hpp"
#include "common/engine.hpp"
#include "common/tween.hpp"
#include "common/ui.hpp"
#include "firefighter/ApplicatorListener_firefighter2.hpp"
#include "firefighter/CityView2.hpp"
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
            waterWheel->need<Button>().setEnabled(false);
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
        waterWheel->need<Button>().setEnabled(true);
    }

    void Filling_WaterComplete() {
        // Back at its spot, but it cannot be dragged again.
        show(waterNozel);
        waterNozel->need<ApplicatorListener_firefighter2>().setEnabled(false);
        hide(waterTankNozel);
        self().waterDone();
        shown("Progressbarwater")->need<ScaleTweenHelper>().setEnabled(true);
        show(fuelNozel);
        show(fuelindicator);
    }

    void OnFueling() {
        const int n = ++fuelCount;
        if (n >= 1 && n <= kPumpPresses) {
            fueling->need<Image>().setEnabled(false);
            fueling->need<Button>().setEnabled(false);
            show(fueling->child(0));
            hide(fuelingindicator);
            needle->need<Animator>().setEnabled(true);
            HealthChange_fuel();
            if (n < kPumpPresses) this->invoke([this] { Filling_fuel(); }, kPumpBackSeconds, "Filling_fuel");
            else this->invoke([this] { Filling_fuelComplete(); }, kPumpBackSeconds, "Filling_fuelComplete");
        }
        sound().PlayRefuelSound();
    }

    void Filling_fuel() {
        fueling->need<Image>().setEnabled(true);
        fueling->need<Button>().setEnabled(true);
        hide(fueling->child(0));
        needle->need<Animator>().setEnabled(false);
        show(fuelingindicator);
    }

    void Filling_fuelComplete() {
        hide(fuelTankNozel);
        shown(T::kFuelHole)->child(0)->template need<Animator>().play("capClose");
        shown("Progressbarfuel")->need<ScaleTweenHelper>().setEnabled(true);
        fueling->need<Image>().setEnabled(true);  // the button stays off
        hide(fueling->child(0));
        hide(shown("PumpScreen"));
        self().vehicleReady();
        if (auto* c = controller("to celebrate the full tank")) show(c->Win_Particle);
        this->invoke([this] { SceneReplace(); }, T::kHandOverSeconds, "SceneReplace");
    }

    /// The hand-over from the fueling phase to the game phase.
    void SceneReplace() {
        auto* c = controller("to hand over to the game");
        if (!c) return;
        hide(c->FuelingPanel);
        show(c->GamePanel);
        hide(c->Win_Particle);
        hide(c->next);
    }

protected:
    T& self() { return static_cast<T&>(*this); }

    /// The started mission controller, or null after one log line saying what needed it.
    Controller* controller(const char* purpose) const {
        auto* c = Controller::instance.get();
        if (!c) this->complainOnce(std::string("no ") + Controller::kTypeName + " started " + purpose);
        return c;
    }

    /// An object found by name among the shown ones; a missing one logs once.
    static Obj shown(const char* name) {
        Obj o(engine().find(name));
        o.label = std::string("shown object '") + name + "'";
        return o;
    }

    static SoundManager2& sound() { return SoundManager2::instance(); }

    static void describeStation(Describe<T>& d) {
        d.field("waterindicator", static_cast<Obj T::*>(&FuelingStation::waterindicator))
         .field("waterWheelindicator", static_cast<Obj T::*>(&FuelingStation::waterWheelindicator))
         .field("fuelindicator", static_cast<Obj T::*>(&FuelingStation::fuelindicator))
         .field("fuelingindicator", static_cast<Obj T::*>(&FuelingStation::fuelingindicator))
         .field("waterNozel", static_cast<Obj T::*>(&FuelingStation::waterNozel))
         .field("waterTankNozel", static_cast<Obj T::*>(&FuelingStation::waterTankNozel))
         .field("fuelNozel", static_cast<Obj T::*>(&FuelingStation::fuelNozel))
         .field("fuelTankNozel", static_cast<Obj T::*>(&FuelingStation::fuelTankNozel))
         .field("waterWheel", static_cast<Obj T::*>(&FuelingStation::waterWheel))
         .field("fueling", static_cast<Obj T::*>(&FuelingStation::fueling))
         .field("needle", static_cast<Obj T::*>(&FuelingStation::needle));
    }
    static void describeCounters(Describe<T>& d) {
        d.field("wheelCount", static_cast<int T::*>(&FuelingStation::wheelCount))
         .field("fuelCount", static_cast<int T::*>(&FuelingStation::fuelCount))
         .field("healthValue", static_cast<float T::*>(&FuelingStation::healthValue))
         .field("healthValue1", static_cast<float T::*>(&FuelingStation::healthValue1))
         .action("OnWaterWheel", static_cast<void (T::*)()>(&FuelingStation::OnWaterWheel))
         .action("OnFueling", static_cast<void (T::*)()>(&FuelingStation::OnFueling))
         .action("Filling_Water", static_cast<void (T::*)()>(&FuelingStation::Filling_Water))
         .action("Filling_WaterComplete", static_cast<void (T::*)()>(&FuelingStation::Filling_WaterComplete))
         .action("Filling_fuel", static_cast<void (T::*)()>(&FuelingStation::Filling_fuel))
         .action("Filling_fuelComplete", static_cast<void (T::*)()>(&FuelingStation::Filling_fuelComplete))
         .action("SceneReplace", static_cast<void (T::*)()>(&FuelingStation::SceneReplace));
        d.expect("every station object set", [](const T& t) {
            return t.waterindicator && t.waterWheelindicator && t.fuelindicator && t.fuelingindicator &&
                   t.waterNozel && t.waterTankNozel && t.fuelNozel && t.fuelTankNozel && t.waterWheel &&
                   t.fueling && t.needle;
        });
        d.expect("`waterNozel` carries a drag tool that starts disabled, `fuelNozel` one that starts enabled",
                 [](const T& t) {
                     auto* w = t.waterNozel ? t.waterNozel->template get<ApplicatorListener_firefighter2>() : nullptr;
                     auto* f = t.fuelNozel ? t.fuelNozel->template get<ApplicatorListener_firefighter2>() : nullptr;
                     return (!t.waterNozel || (w && !w->enabled())) && (!t.fuelNozel || (f && f->enabled()));
                 });
        d.expect("`waterWheel` carries a Button; `fueling` an Image, a Button and a child 0; `needle` an Animator",
                 [](const T& t) {
                     return (!t.waterWheel || t.waterWheel->template get<Button>()) &&
                            (!t.fueling || (t.fueling->template get<Image>() && t.fueling->template get<Button>() &&
                                            t.fueling->childCount() >= 1)) &&
                            (!t.needle || t.needle->template get<Animator>());
                 });
    }

private:
    /// Water bar step.
    void HealthChange() {
        healthValue += kWaterStep;
        shown("Progressbarwater")->child(1)->template need<Image>().setFill(healthValue);
    }
    /// Fuel bar step.
    void HealthChange_fuel() {
        healthValue1 += T::kFuelStep;
        shown("Progressbarfuel")->child(1)->template need<Image>().setFill(healthValue1);
    }
    /// The vehicle arrives, stops, and the water nozzle becomes draggable.
    Seq wait() {
        co_await lrc::wait(3.0f);
        self().stopSpinners();
        co_await lrc::wait(1.0f);
        show(waterindicator);
        waterNozel->need<ApplicatorListener_firefighter2>().setEnabled(true);
    }
};

class Fueling2 : public FuelingStation<Fueling2, CityView2> {
public:
    static constexpr const char* kTypeName = "Fueling2";
    static constexpr float kFuelStep = 0.2f;
    static constexpr const char* kFuelHole = "petrolHole";
    static constexpr float kHandOverSeconds = 2.5f;

    Obj firebridge;  ///< the truck: children 1..3 carry wheel spinners; it has an Animator (the drive-off)

    static void describe(Describe<Fueling2>& d);
    void start() override;

    void stopSpinners();
    void wheelTurned(int) {}
    void waterDone();
    void vehicleReady();
};

extern template class FuelingStation<Fueling2, CityView2>;

}  // namespace lrc
