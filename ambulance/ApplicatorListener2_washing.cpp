// Drag tool, washing screen: blower, water gun, soap gun, polish, sponge and
// towel, each handing over to the next tool; the towel ends the case and the
// case flags choose the next one.
#include <optional>

#include "ambulance/ApplicatorListener2.hpp"
#include "common/lookup.hpp"
#include "common/tween.hpp"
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

namespace {

// Contacts a tool needs before it is done.
constexpr int kDirtPieces = 9;
// Compared with the number of children under slot 0, not with a counter, so whatever adds or
// removes children there changes when a tool is done.
constexpr int kWaterDrops = 50, kSoapFoam = 60, kPolishSpots = 50;
// The towel's rubs on the polish layer: the seventh wipes it away.
const std::vector<RubStage> kTowelStages = {{1, 250.0f / 255}, {3, 150.0f / 255}, {5, 50.0f / 255}, {7, 0}};

// A missing container counts as 0 children, so the tool keeps spraying and does not hand over.
int sprayCount(const ApplicatorListener2& t) {
    Obj container = t.at(0);
    return container ? container->childCount() : 0;
}

}  // namespace

const RuleTable<ApplicatorListener2>& ApplicatorListener2::washingRules() {
    using A = ApplicatorListener2;
    // "polish" names both a tool and the layer that sponge and towel work on, so its role depends
    // on its position in the rule. The sponge has two rules: bubbles are matched by tag, the
    // polish layer by name.
    static const Table t{
        .contact = {
            {name("blower"), name("dirt"), &A::blowDirt, 3},
            {name("watergun"), name("dust"), &A::sprayWater, 3, &A::needsJack},
            {name("soapGun"), name("dust"), &A::spraySoap, 5, &A::needsJack},
            {name("polish"), name("polisher"), &A::sprayPolish, 2, &A::needsJack},
            {name("sponge"), tag("bubble"), &A::spongeBubble, 0, &A::needsJack},
            {name("sponge"), name("polish"), &A::spongePolish, 4},
            {name("towel"), name("polish"), &A::rubTowel, 6, &A::needsJack},
        },
    };
    return t;
}

// Counts touched pieces: the ninth hides the blower and calls nextTool(). A piece needs both tween
// helpers for its collider to go off.
void ApplicatorListener2::blowDirt(GameObject& dirt) {
    SoundManager2& sound = SoundManager2::instance();
    ++blowerCount;
    // Each piece counts once: its collider goes off with the first touch.
    if (enable<MoveTweenHelper>(&dirt) && enable<RotateTweenHelper>(&dirt)) enable<BoxCollider>(&dirt, false);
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
    playChildEffect(0);
    sprayFrom(1);
    if (sprayCount(*this) < kWaterDrops) return;
    // Once 50 children are reached the collider goes off first, so further contacts do not run the
    // hand-over again. The gun then moves away, and De_Activate() follows after half a second.
    if (!enable<BoxCollider>(&self, false)) return;
    nextTool();
    if (!enable<MoveTweenHelper>(&self)) return;
    tweens().resume(self);
    SoundManager2::instance().PlayUnlockSound();
    SoundManager2::instance().StopWaterSpraySound();
    invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
}

void ApplicatorListener2::spraySoap(GameObject&) {
    GameObject& self = gameObject();
    playChildEffect(0);
    if (GameObject* foam = sprayFrom(3))
        if (auto* im = comp<Image>(foam)) im->setNativeSize();
    // The progress bar's two images are switched off here, but HealthChange() below still runs for
    // this last contact and sets a fill that is no longer visible.
    if (sprayCount(*this) >= kSoapFoam) {
        if (!enable<BoxCollider>(&self, false)) return;
        nextTool();
        tweens().resume(self);
        if (!enable<MoveTweenHelper>(&self)) return;
        SoundManager2::instance().PlayUnlockSound();
        SoundManager2::instance().StopSoapSound();
        Obj bar = at(4);
        if (!enable<Image>(bar, false) || !enable<Image>(bar->child(0), false)) return;
        invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
    }
    HealthChange();
}

void ApplicatorListener2::HealthChange() {
    // The bar's image clamps the fill; the value itself keeps growing.
    healthValue += 0.02f;
    if (present(at(4)))
        if (auto* fill = comp<Image>(at(4)->child(0))) fill->setFill(healthValue);
}

// Every contact that gets past the rotation check also pauses the tool's own tween, the finishing
// one included unless its collider is missing. At 50 spots slot 1 appears and De_Activate()
// follows after half a second.
void ApplicatorListener2::sprayPolish(GameObject&) {
    GameObject& self = gameObject();
    playChildEffect(0);
    if (!enable<RotateTweenHelper>(self.child(2))) return;
    sprayFrom(1);
    if (sprayCount(*this) >= kPolishSpots) {
        show(at(1));
        if (!enable<BoxCollider>(&self, false)) return;
        invoke([this] { De_Activate(); }, 0.5f, "De_Activate");
    }
    tweens().pause(self);
}

// Without `jack` the bubble is left alone; otherwise `jack` is hidden and the bubble is destroyed,
// not just hidden.
void ApplicatorListener2::spongeBubble(GameObject& bubble) {
    if (!present(jack)) return;
    hide(jack);
    engine().destroy(&bubble);
}

// The first contact starts slot 0's Animator, and later ones wait for its image to read opaque
// white. This method does not set that colour itself, so until it matches a contact changes
// nothing else.
void ApplicatorListener2::spongePolish(GameObject&) {
    if (!enable<Animator>(at(0))) return;
    auto* im = comp<Image>(at(0));
    if (!im || !sameColor(im->color, {1, 1, 1, 1})) return;
    hide(&gameObject());
    nextTool();
    hide(at(3));
    SoundManager2::instance().PlayUnlockSound();
}

void ApplicatorListener2::rubTowel(GameObject& polish) {
    GameObject& self = gameObject();
    // Taken before rub() is given scarCount, so `count` is this rub's number whatever rub() does
    // to the counter.
    const int count = scarCount + 1;
    if (std::optional<float> alpha = rub(scarCount, kTowelStages)) {
        setWhiteAlpha(&polish, *alpha);
        if (count == 1) enable<Animator>(&polish, false);
        // The end is tied to the last entry of kTowelStages, so changing that table also moves the
        // finishing rub, now the seventh.
        if (count == kTowelStages.back().count) finishTowel(self);
    }
    SoundManager2::instance().PlayPolishRemoverSound();
}

// The towel loses image and collider but stays active, since Workshop_Complete() starts from it.
// "skip" is stored only when a case flag is set, which is also when handOver() has a scene to
// load.
void ApplicatorListener2::finishTowel(GameObject& self) {
    if (!enable<BoxCollider>(&self, false) || !enable<Image>(&self, false) || !present(jack)) return;
    show(jack);
    scarCount = 0;
    if (!present(at(0))) return;
    show(at(0));
    startSequence(Workshop_Complete());
    const GameManager& g = *GameManager::instance;
    if (g.L1 || g.L2 || g.L3 || g.L4) engine().prefs().setInt("skip", 1);
}

Seq ApplicatorListener2::Workshop_Complete() {
    co_await lrc::wait(2.0f);
    if (!enable<Animator>(at(1))) co_return;
    co_await lrc::wait(0.5f);
    if (!present(at(2))) co_return;
    hide(at(2));
    co_await lrc::wait(1.0f);
    if (!enable<MoveTweenHelper>(at(3)) || !present(at(4))) co_return;
    show(at(4));
    co_await lrc::wait(0.5f);
    if (!present(at(5))) co_return;
    show(at(5));
    co_await lrc::wait(2.5f);
    handOver();
}

// The treatment steps leave one flag set, giving the round "slip", "stomach", "CarHit", then the
// "Selection" scene. The tests are independent, so they rely on at most one flag being true. With
// none set nothing is loaded, and L4 leaves SceneName as it was.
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
