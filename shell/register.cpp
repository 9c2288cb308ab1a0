// The game shell's component types and its process-wide run state.
#include "common/registry.hpp"
#include "common/statics.hpp"
#include "shell/CheckingPanel2.hpp"
#include "shell/GameManager.hpp"
#include "shell/GrownUpsSettings.hpp"
#include "shell/InvitePulse.hpp"
#include "shell/Loading2.hpp"
#include "shell/Loading_firefighter2.hpp"
#include "shell/MainView2.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/MySelection2.hpp"
#include "shell/MySplashScene.hpp"
#include "shell/Number_Counter.hpp"
#include "shell/ParentalGate.hpp"
#include "shell/PauseGame.hpp"
#include "shell/Play_TimeDetector2.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/Rotator.hpp"
#include "shell/Rotator1.hpp"
#include "shell/Rotator_firebridge2.hpp"
#include "shell/ScaleTweenHelper.hpp"
#include "shell/ScaleTweenHelper1.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "shell/SoundManager2.hpp"
#include "shell/SoundSetting.hpp"
#include "shell/SpokenPrompts.hpp"
#include "shell/loadScene2.hpp"

namespace lrc {

// Adds the shell's component types to the given registry first, then publishes run state under
// plain names through registerStatic. A new shell component needs its own add line here besides
// its include above.
void registerShell(Registry& r) {
    r.add<SoundManager2>();
    r.add<SoundSetting>();
    r.add<ParentalGate>();
    r.add<GrownUpsSettings>();
    r.add<SpokenPrompts>();
    r.add<MySplashScene>();
    r.add<MainView2>();
    r.add<loadScene2>();
    r.add<PauseGame>();
    r.add<MoveTweenHelper>();
    r.add<ScaleTweenHelper>();
    r.add<ScaleTweenHelper1>();
    r.add<InvitePulse>();
    r.add<RotateTweenHelper>();
    r.add<Rotator>();
    r.add<Rotator1>();
    r.add<Rotator_firebridge2>();
    r.add<Number_Counter>();
    r.add<Loading2>();
    r.add<Loading_firefighter2>();
    r.add<Selection_firefighter2>();
    r.add<MySelection2>();
    r.add<GameManager>();
    r.add<Play_TimeDetector2>();
    r.add<CheckingPanel2>();

    // Each static is handed over as a function, not as a value, so a reader gets what the variable
    // holds at the moment of the call. These three belong to their classes and can be read with no
    // such object in the scene.
    registerStatic("level_Num", [] { return StaticValue(Selection_firefighter2::level_Num); });
    registerStatic("SceneName", [] { return StaticValue(MySelection2::SceneName); });
    registerStatic("ActionComplete", [] { return StaticValue(MySelection2::ActionComplete); });
    // L1 to L4 are reached through GameManager::instance, so calling one of these four functions
    // needs a GameManager that instance points to. Registering them does not read it, because the
    // lookup sits inside the function body.
    registerStatic("L1", [] { return StaticValue(GameManager::instance->L1); });
    registerStatic("L2", [] { return StaticValue(GameManager::instance->L2); });
    registerStatic("L3", [] { return StaticValue(GameManager::instance->L3); });
    registerStatic("L4", [] { return StaticValue(GameManager::instance->L4); });
}

}  // namespace lrc
