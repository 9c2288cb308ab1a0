/*
 * Registers the fields, button actions and scene checks that the truck's and the helicopter's
 * stations have in common, and instantiates the template for both.
 */
#include "firefighter/FuelingStation.hpp"

#include "firefighter/Fueling2.hpp"
#include "firefighter/Fueling_helicopter2.hpp"

namespace lrc {

// Kept apart from describeCounters so that a station can register a field of its own between the
// two, as the helicopter does with water_level.
template <class T, class Controller> void FuelingStation<T, Controller>::describeStation(Describe<T>& d) {
    using S = FuelingStation;
    d.field("waterindicator", &S::waterindicator).required()
     .field("waterWheelindicator", &S::waterWheelindicator).required()
     .field("fuelindicator", &S::fuelindicator).required()
     .field("fuelingindicator", &S::fuelingindicator).required()
     .field("waterNozel", &S::waterNozel).required()
     .field("waterTankNozel", &S::waterTankNozel).required()
     .field("fuelNozel", &S::fuelNozel).required()
     .field("fuelTankNozel", &S::fuelTankNozel).required()
     .field("waterWheel", &S::waterWheel).required()
     .field("fueling", &S::fueling).required()
     .field("needle", &S::needle).required();
}

template <class T, class Controller> void FuelingStation<T, Controller>::describeCounters(Describe<T>& d) {
    using S = FuelingStation;
    d.field("wheelCount", &S::wheelCount)
     .field("fuelCount", &S::fuelCount)
     .field("healthValue", &S::healthValue)
     .field("healthValue1", &S::healthValue1)
     .action("OnWaterWheel", &S::OnWaterWheel)
     .action("OnFueling", &S::OnFueling)
     .action("Filling_Water", &S::Filling_Water)
     .action("Filling_WaterComplete", &S::Filling_WaterComplete)
     .action("Filling_fuel", &S::Filling_fuel)
     .action("Filling_fuelComplete", &S::Filling_fuelComplete)
     .action("SceneReplace", &S::SceneReplace);
    // The two tools start in opposite states because wait() switches the water tool on after 3 + 1
    // seconds, while Filling_WaterComplete only shows the fuel nozzle and never enables its tool.
    d.expect("`waterNozel` carries a drag tool that starts disabled, `fuelNozel` one that starts enabled",
             [](const T& t) {
                 auto* w = t.waterNozel ? t.waterNozel->template get<ApplicatorListener_firefighter2>() : nullptr;
                 auto* f = t.fuelNozel ? t.fuelNozel->template get<ApplicatorListener_firefighter2>() : nullptr;
                 // An unset nozzle passes here, so this check judges only the drag tools of
                 // nozzles that are set.
                 return (!t.waterNozel || (w && !w->enabled())) && (!t.fuelNozel || (f && f->enabled()));
             });
    d.expect("`waterWheel` carries a Button; `fueling` an Image, a Button and a child 0; `needle` an Animator",
             [](const T& t) {
                 // Each press of the pump shows child 0 of `fueling` and switches its Image and
                 // Button off, so all three must exist.
                 return (!t.waterWheel || t.waterWheel->template get<Button>()) &&
                        (!t.fueling || (t.fueling->template get<Image>() && t.fueling->template get<Button>() &&
                                        t.fueling->childCount() >= 1)) &&
                        (!t.needle || t.needle->template get<Animator>());
             });
}

// The headers declare these instantiations extern, and the describe bodies are defined here, so
// another station type needs its own line or its describe calls will not link.
template class FuelingStation<Fueling2, CityView2>;
template class FuelingStation<Fueling_helicopter2, JungleView2>;

}  // namespace lrc
