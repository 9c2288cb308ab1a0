// Drag tool, washing screen: blower, water gun, soap gun, polish, sponge and
// towel, each handing over to the next tool; the towel ends the case and the
// case flags choose the next one.
#include "ambulance/ApplicatorListener2.hpp"
#include "ambulance/ApplicatorListener2_parts.hpp"
#include "common/animator.hpp"
#include "common/physics.hpp"
#include "common/prefs.hpp"
#include "common/ui.hpp"
#include "shell/GameManager.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/MySelection2.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

using namespace toolparts;

namespace {

// Contacts a tool needs before it is done.
constexpr int kDirtPieces = 9;
constexpr int kWaterDrops = 50, kSoapFoam = 60, kPolishSpots = 50;

int sprayCount(const ApplicatorListener2& t) {
    Obj container = t.at(0);
    return container ? container->childCount() : 0;
}

}  // namespace

const std::vector<ApplicatorListener2::Rule>& ApplicatorListener2::washingRules() {
    using A = ApplicatorListener2;
    static const std::vector<Rule> rules = {
        {{"blower"}, Touch::Name, {"dirt"}, [](A& t, GameObject& o) { t.blowDirt(o); }, 3, false},
        {{"watergun"}, Touch::Name, {"dust"}, [](A& t, GameObject& o) { t.sprayWater(o); }, 3, true},
        {{"soapGun"}, Touch::Name, {"dust"}, [](A& t, GameObject& o) { t.spraySoap(o); }, 5, true},
        {{"polish"}, Touch::Name, {"polisher"}, [](A& t, GameObject& o) { t.sprayPolish(o); }, 2, true},
        {{"sponge"}, Touch::Tag, {"bubble"}, [](A& t, GameObject& o) { t.spongeBubble(o); }, 0, true},
        {{"sponge"}, Touch::Name, {"polish"}, [](A& t, GameObject& o) { t.spongePolish(o); }, 4, false},
        {{"towel"}, Touch::Name, {"polish"}, [](A& t, GameObject& o) { t.rubTowel(o); }, 6, true},
    };
    return rules;
}

void ApplicatorListener2::blowDirt(GameObject& dirt) {
    SoundManager2& sound = SoundManager2::instance();
    ++blowerCount;
    // Each piece counts once: its collider goes off with the first touch.
    if (setOn<MoveTweenHelper>(&dirt) && setOn<RotateTweenHelper>(&dirt)) setOn<BoxCollider>(&dirt, false);
    if (blowerCount >= kDirtPieces) {
        hide(&gameObject());
        nextTool();
        // Put away during the drag, the blower gets no drag end to silence it.
        sound.PlayblowrerSound();
        sound.StopblowerSound();
        return;
    }
    sound.PlayblowrerSound();
}

void ApplicatorListener2::sprayWater(GameObject&) {
    GameObject& self = gameObject();
    childEffect(0, true);
    spray(1);
    if (sprayCount(*this) < kWaterDrops) return;
    if (!setOn<BoxCollider>(&self, false)) return;
    nextTool();
    if (!setOn<MoveTweenHelper>(&self)) return;
    resumeTween(self);
    SoundManager2::instance().PlayUnlockSound();
    SoundManager2::instance().StopWaterSpraySound();
    invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
}

void ApplicatorListener2::spraySoap(GameObject&) {
    GameObject& self = gameObject();
    childEffect(0, true);
    if (GameObject* foam = spray(3))
        if (auto* im = need<Image>(foam)) im->setNativeSize();
    if (sprayCount(*this) >= kSoapFoam) {
        if (!setOn<BoxCollider>(&self, false)) return;
        nextTool();
        resumeTween(self);
        if (!setOn<MoveTweenHelper>(&self)) return;
        SoundManager2::instance().PlayUnlockSound();
        SoundManager2::instance().StopSoapSound();
        Obj bar = at(4);
        if (!setOn<Image>(bar, false) || !setOn<Image>(bar->child(0), false)) return;
        invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
    }
    HealthChange();
}

void ApplicatorListener2::HealthChange() {
    healthValue += 0.02f;
    if (!present(at(4))) return;
    if (auto* fill = need<Image>(at(4)->child(0))) fill->setFill(healthValue);
}

void ApplicatorListener2::sprayPolish(GameObject&) {
    GameObject& self = gameObject();
    childEffect(0, true);
    if (!setOn<RotateTweenHelper>(self.child(2))) return;
    spray(1);
    if (sprayCount(*this) >= kPolishSpots) {
        show(at(1));
        if (!setOn<BoxCollider>(&self, false)) return;
        invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
    }
    pauseTween(self);
}

void ApplicatorListener2::spongeBubble(GameObject& bubble) {
    if (!present(jack)) return;
    hide(jack);
    engine().destroy(&bubble);
}

void ApplicatorListener2::spongePolish(GameObject&) {
    if (!setOn<Animator>(at(0))) return;
    auto* im = need<Image>(at(0));
    if (!im || !sameColor(im->color, {1, 1, 1, 1})) return;
    hide(&gameObject());
    nextTool();
    hide(at(3));
    SoundManager2::instance().PlayUnlockSound();
}

void ApplicatorListener2::rubTowel(GameObject& polish) {
    GameObject& self = gameObject();
    ++scarCount;
    switch (scarCount) {
        case 1:
            if (!tint(polish, 250.0f / 255.0f) || !setOn<Animator>(&polish, false)) break;
            break;
        case 3: tint(polish, 150.0f / 255.0f); break;
        case 5: tint(polish, 50.0f / 255.0f); break;
        case 7: {
            if (!tint(polish, 0) || !setOn<BoxCollider>(&self, false) || !setOn<Image>(&self, false)) break;
            if (!present(jack)) break;
            show(jack);
            scarCount = 0;
            if (!present(at(0))) break;
            show(at(0));
            startSequence(Workshop_Complete());
            const GameManager& g = *GameManager::instance;
            if (g.L1 || g.L2 || g.L3 || g.L4) engine().prefs().setInt("skip", 1);
            break;
        }
        default: break;
    }
    SoundManager2::instance().PlayPolishRemoverSound();
}

Seq ApplicatorListener2::Workshop_Complete() {
    co_await lrc::wait(2.0f);
    if (!setOn<Animator>(at(1))) co_return;
    co_await lrc::wait(0.5f);
    if (!present(at(2))) co_return;
    hide(at(2));
    co_await lrc::wait(1.0f);
    if (!setOn<MoveTweenHelper>(at(3)) || !present(at(4))) co_return;
    show(at(4));
    co_await lrc::wait(0.5f);
    if (!present(at(5))) co_return;
    show(at(5));
    co_await lrc::wait(2.5f);
    handOver();
}

void ApplicatorListener2::handOver() const {
    const GameManager& g = *GameManager::instance;
    if (g.L1) {
        MySelection2::SceneName = "slip";
        engine().loadScene("AccidentView");
    }
    if (g.L2) {
        MySelection2::SceneName = "stomach";
        engine().loadScene("AccidentView");
    }
    if (g.L3) {
        MySelection2::SceneName = "CarHit";
        engine().loadScene("AccidentView");
    }
    if (g.L4) engine().loadScene("Selection");
}

}  // namespace lrc
