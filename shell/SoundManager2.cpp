/*
 * Plays the game's sounds through one shared service, which callers reach by instance() and need
 * not test for null. One-shots go through oneShot() to the AudioSource on the service's own
 * object, while loops go through startLoop() and pauseLoop() to sources of their own. Every
 * operation is written to the event log before a source is looked up, so the log is the same
 * whether or not a sound can be heard. Without an owner the service is inert and does nothing
 * beyond logging.
 */
#include "shell/SoundManager2.hpp"

#include "common/engine.hpp"
#include "common/log.hpp"

namespace lrc {

void SoundManager2::describe(Describe<SoundManager2>& d) {
    using S = SoundManager2;
    // The one-shot clips. Some play methods have names unlike their clip: PlayVehicleItemSound
    // plays Toggle_box, PlayWaterFillingSound plays hydrantTap and PlayWaterFilledSound plays
    // DropWater.
    d.field("play_Icon", &S::play_Icon).field("tool_Icon", &S::tool_Icon).field("beep", &S::beep)
     .field("BP_pump", &S::BP_pump).field("cell", &S::cell).field("cellbtn", &S::cellbtn)
     .field("backbar", &S::backbar).field("germKiller", &S::germKiller).field("BPbeep", &S::BPbeep)
     .field("ItemCorrect", &S::ItemCorrect).field("call", &S::call).field("wrongItem", &S::wrongItem)
     .field("AmbulanceSkid", &S::AmbulanceSkid).field("staplebones", &S::staplebones).field("XRay", &S::XRay)
     .field("itemUnlock", &S::itemUnlock).field("tweezer", &S::tweezer).field("refuel", &S::refuel)
     .field("paddle", &S::paddle).field("collision", &S::collision).field("polishRemover", &S::polishRemover)
     .field("selectionClick", &S::selectionClick).field("shirtCutting", &S::shirtCutting)
     .field("waterSpray1", &S::waterSpray1).field("ladderUp", &S::ladderUp).field("ladderDown", &S::ladderDown)
     .field("Rope_ladderUp", &S::Rope_ladderUp).field("Rope_ladderDown", &S::Rope_ladderDown)
     .field("Toggle_box", &S::Toggle_box).field("popUp_In", &S::popUp_In).field("popUp_out", &S::popUp_out)
     .field("hydrantTap", &S::hydrantTap).field("DropWater", &S::DropWater);
    // These refer to sources instead of clips, so that each loop can pause and keep its position
    // independently of the others.
    d.field("waterSpray", &S::waterSpray).field("soap", &S::soap).field("siren", &S::siren)
     .field("blower", &S::blower).field("waterSucker", &S::waterSucker).field("fireOut", &S::fireOut);

    // Each action string equals the name its method writes to the event log, including the
    // spelling PlayblowrerSound. Change the two together, or one sound will go by two names.
    d.action("PlayMenuIconSound", &S::PlayMenuIconSound).action("PlayToolIconSound", &S::PlayToolIconSound)
     .action("PlayBeepSound", &S::PlayBeepSound).action("PlayPumpSound", &S::PlayPumpSound)
     .action("PlayLadderUpSound", &S::PlayLadderUpSound).action("PlayLadderDownSound", &S::PlayLadderDownSound)
     .action("PlayRopeLadderUpSound", &S::PlayRopeLadderUpSound)
     .action("PlayRopeLadderDownSound", &S::PlayRopeLadderDownSound)
     .action("PlayVehicleItemSound", &S::PlayVehicleItemSound).action("PlayPopUpInSound", &S::PlayPopUpInSound)
     .action("PlayWaterFillingSound", &S::PlayWaterFillingSound)
     .action("PlayWaterFilledSound", &S::PlayWaterFilledSound).action("PlayPopUpOutSound", &S::PlayPopUpOutSound)
     .action("PlayGermKillingSound", &S::PlayGermKillingSound).action("PlaybackbarSound", &S::PlaybackbarSound)
     .action("PlayCellPhoneSound", &S::PlayCellPhoneSound).action("PlayCellbtnSound", &S::PlayCellbtnSound)
     .action("PlayBpBeepSound", &S::PlayBpBeepSound).action("PlayShirtCuttingSound", &S::PlayShirtCuttingSound)
     .action("PlayCorrectSound", &S::PlayCorrectSound).action("PlayCollisionSound", &S::PlayCollisionSound)
     .action("PlayCallSound", &S::PlayCallSound).action("PlaySelectionClickSound", &S::PlaySelectionClickSound)
     .action("PlayWrongItemSound", &S::PlayWrongItemSound)
     .action("PlayPolishRemoverSound", &S::PlayPolishRemoverSound)
     .action("PlayAmbulanceSkidSound", &S::PlayAmbulanceSkidSound)
     .action("PlaybonesRepairSound", &S::PlaybonesRepairSound).action("PlayXRaySound", &S::PlayXRaySound)
     .action("PlaytweezerSound", &S::PlaytweezerSound).action("PlayUnlockSound", &S::PlayUnlockSound)
     .action("PlayPaddleSound", &S::PlayPaddleSound).action("PlayRefuelSound", &S::PlayRefuelSound)
     .action("PlayWaterSpray1Sound", &S::PlayWaterSpray1Sound)
     .action("StopWaterSpray1Sound", &S::StopWaterSpray1Sound)
     .action("PlayAmbulanceSirenSound", &S::PlayAmbulanceSirenSound)
     .action("StopAmbulanceSirenSound", &S::StopAmbulanceSirenSound)
     .action("PlayWaterSpraySound", &S::PlayWaterSpraySound).action("StopWaterSpraySound", &S::StopWaterSpraySound)
     .action("PlaySoapSound", &S::PlaySoapSound).action("StopSoapSound", &S::StopSoapSound)
     .action("PlayblowrerSound", &S::PlayblowrerSound).action("StopblowerSound", &S::StopblowerSound)
     .action("PlayWaterSuckSound", &S::PlayWaterSuckSound).action("StopWaterSuckSound", &S::StopWaterSuckSound)
     .action("PlayfireOutSound", &S::PlayfireOutSound).action("StopfireOutSound", &S::StopfireOutSound);

    // Without this source the one-shots are still logged, but none is heard.
    d.expect("an AudioSource on the service's own object, for the one-shots",
             [](const S& s) { return s.gameObject().get<AudioSource>() != nullptr; });
}

SoundManager2& SoundManager2::instance() {
    // The search below runs only when the cache gives null, so the usual call costs one lookup.
    if (auto* s = _instance.get()) return *s;
    if (auto* e = Engine::current()) {
        if (auto* s = e->findComponent<SoundManager2>()) {
            _instance.set(s);
            // The service may sit below other objects. The flag goes on the topmost one, so
            // everything under that root is kept along with the service.
            GameObject* root = s->owner();
            while (root->parent()) root = root->parent();
            root->keepOnLoad = true;
            return *s;
        }
    }
    // Reached with no engine or no service found. Nothing is cached here, so a later call searches
    // again and can pick up a service from a scene loaded since. The message is logged once,
    // however many sounds are asked for.
    logErrorOnce("SoundManager2.missing", "no active SoundManager2 in the scene: sounds are not played");
    return inertComponent<SoundManager2>();
}

// The inert service has no owner, so it gets null here and its callers skip playback.
AudioSource* SoundManager2::ownSource() const { return owner() ? owner()->get<AudioSource>() : nullptr; }

void SoundManager2::oneShot(const char* op, const Clip& clip) {
    // Logged first, so a request with no source to play it still leaves its entry.
    eventLog().add("sound", op);
    if (auto* src = ownSource()) src->playOneShot(clip);
}

// The spray clip shares its source with the other one-shots, so it can't be ended alone. The
// looping sources are separate and play on.
void SoundManager2::StopWaterSpray1Sound() {
    eventLog().add("sound", "StopWaterSpray1Sound");
    if (auto* src = ownSource()) src->stop();
}

// Can be called again while the loop plays: that adds a log entry and changes nothing in the
// sound.
void SoundManager2::startLoop(const char* op, const CRef<AudioSource>& ref) {
    eventLog().add("sound", op);
    // The owner test comes first, so the inert service never looks up a reference.
    AudioSource* src = owner() ? ref.get() : nullptr;
    if (!src) return;
    // Resume where it was paused; a loop that already plays is left alone (never rewound).
    if (src->state() == AudioSource::State::Paused) src->unPause();
    else if (!src->isPlaying()) src->play();
}

void SoundManager2::pauseLoop(const char* op, const CRef<AudioSource>& ref) {
    eventLog().add("sound", op);
    // Pausing keeps the position, which is why startLoop() can carry on from there. The methods
    // named Stop for loops end here, not in a full stop.
    if (AudioSource* src = owner() ? ref.get() : nullptr) src->pause();
}

// Appends messages and changes nothing else, so one pass can report a misplaced service and
// several faulty loops together.
void SoundManager2::validate(std::vector<std::string>& problems) const {
    // A service under a parent works, but instance() then keeps its whole tree. The message names
    // that tree by the path up to the first slash: "Audio/Fx/Sounds" gives "Audio".
    if (owner() && owner()->parent())
        problems.push_back("SoundManager2 should sit on a root object: the whole root '" +
                           owner()->path().substr(0, owner()->path().find('/')) + "' is kept across scenes");
    // Written out by hand: a new looping source needs a line here as well as in describe(), or its
    // missing AudioSource goes unreported.
    const std::pair<const char*, const CRef<AudioSource>*> loops[] = {
        {"waterSpray", &waterSpray}, {"soap", &soap}, {"siren", &siren},
        {"blower", &blower}, {"waterSucker", &waterSucker}, {"fireOut", &fireOut}};
    // A reference that names no object is passed over and merely leaves that loop silent. One that
    // names an object without an AudioSource is reported.
    for (auto& [name, ref] : loops)
        if (ref->obj && !ref->get()) problems.push_back(std::string("looping source `") + name + "` has no AudioSource");
}

}  // namespace lrc
