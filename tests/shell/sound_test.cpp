// The sound service and the mute button.
#include <algorithm>
#include <map>
#include <set>

#include "shell/SoundManager2.hpp"
#include "shell/SoundSetting.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {
namespace {

// Drives the sound service and the mute button on a fresh engine and checks what they leave
// behind: the call strings and voice counts of the recording backend, the "sound" log lines, the
// paused listener and the stored "Muted" number. One-shots share the single source on the
// service's own object, while a looping sound gets a child object with a source of its own, so the
// two can be told apart by source id. Time moves only when a test runs frames, and the button
// tests run one before they look at its state.
struct ShellSoundTest : ShellTest {
    int countCalls(const std::string& call) const {
        // The fixture's audio() is not const, so the cast is needed to call it from here; the list
        // is only read.
        auto& c = const_cast<ShellSoundTest*>(this)->audio().calls;
        return static_cast<int>(std::count(c.begin(), c.end(), call));
    }
    /// A looping source on a child of the service.
    CRef<AudioSource> loopChild(SoundManager2& s, const std::string& clip) {
        // Parented to the service's object but with a separate source, so its id differs from that
        // of the one-shot source. The caller stores the returned reference in the field under
        // test.
        GameObject& o = e.create(clip, s.owner());
        auto& src = o.add<AudioSource>();
        src.clip = Clip{"sounds/" + clip};
        src.loop = true;
        return CRef<AudioSource>(&src);
    }
};

// Read from the service's own declaration: every one-shot operation plays a
// clip of its own, and every clip field is heard through some operation.
TEST_F(ShellSoundTest, EveryOneShotPlaysItsOwnClipOnTheServiceSourceAndIsLogged) {
    auto& s = addSoundService();
    // Includes the id of the service's source, so a clip sent to some other source would not
    // match. What follows the prefix is the clip's field name, because addSoundService sets each
    // path to "sounds/" plus that name.
    const std::string prefix = "oneshot " + std::to_string(s.owner()->get<AudioSource>()->id()) + " sounds/";
    std::map<std::string, std::string> clipOf;  // operation -> clip field it plays
    for (const ActionInfo& a : SoundManager2::typeInfo().actions) {
        // rfind with position 0 is a "starts with" test; the Stop operations are passed over.
        if (a.name.rfind("Play", 0) != 0) continue;
        // Both records are emptied for each operation, so the checks below see the effect of this
        // one call alone.
        audio().calls.clear();
        eventLog().clear();
        act(SoundManager2::instance(), a.name);
        EXPECT_EQ(logged("sound"), std::vector<std::string>{a.name});
        // Looping operations drop out here: no looping source is set in this test, so they reach
        // the backend with no one-shot call and get no entry in clipOf.
        if (audio().calls.size() == 1 && audio().calls[0].rfind(prefix, 0) == 0)
            clipOf[a.name] = audio().calls[0].substr(prefix.size());
    }
    std::set<std::string> heard, clips;
    // insert reports false when the clip is already in the set, which catches two operations that
    // play the same clip.
    for (auto& [op, clip] : clipOf) EXPECT_TRUE(heard.insert(clip).second) << op << " shares " << clip;
    for (const FieldInfo& f : SoundManager2::typeInfo().fields)
        if (f.kind == FieldKind::Clip) clips.insert(f.name);
    // Comparing whole sets works both ways: a clip field that no operation plays fails, and so
    // does a played name that is no clip field.
    EXPECT_EQ(heard, clips) << "each clip is heard through exactly one operation";
    // The names that do not follow from the operation's name.
    EXPECT_EQ(clipOf["PlayCorrectSound"], "ItemCorrect");
    EXPECT_EQ(clipOf["PlayVehicleItemSound"], "Toggle_box");
    EXPECT_EQ(clipOf["PlayWaterFillingSound"], "hydrantTap");
    EXPECT_EQ(clipOf["PlayWaterFilledSound"], "DropWater");
    EXPECT_EQ(clipOf["PlaybonesRepairSound"], "staplebones");
    // count is used because operator[] would insert an empty entry for the missing name.
    EXPECT_EQ(clipOf.count("PlaySoapSound"), 0u) << "a looping operation is no one-shot";
}

TEST_F(ShellSoundTest, OneShotsOverlapAndTheFullStopCutsThemAllOff) {
    auto& s = addSoundService();
    int id = s.owner()->get<AudioSource>()->id();
    s.PlayCorrectSound();
    // 0.1 s at 1/60 s a frame is 6 frames, short enough that the first voice is still sounding and
    // the total below reaches 3.
    runFor(0.1f);
    s.PlayCorrectSound();
    s.PlayMenuIconSound();
    EXPECT_EQ(audio().voices(id), 3) << "quick repeats are heard together";
    s.StopWaterSpray1Sound();
    EXPECT_EQ(audio().voices(id), 0) << "the full stop silences every one-shot, whatever its clip";
    EXPECT_EQ(logged("sound").back(), "StopWaterSpray1Sound");
}

TEST_F(ShellSoundTest, LoopsStartPauseAndResumeWithoutRewinding) {
    auto& s = addSoundService();
    s.waterSpray = loopChild(s, "waterSpray");
    s.siren = loopChild(s, "siren");
    int spray = s.waterSpray->id();

    s.PlayWaterSpraySound();
    s.PlayWaterSpraySound();  // already playing: not restarted
    EXPECT_EQ(countCalls("play " + std::to_string(spray) + " sounds/waterSpray loop"), 1);
    // Stop on a looping source pauses it. The next Play must therefore show up as "resume", while
    // the count of "play" lines stays at 1.
    s.StopWaterSpraySound();
    EXPECT_FALSE(s.waterSpray->isPlaying());
    s.PlayWaterSpraySound();
    EXPECT_EQ(countCalls("resume " + std::to_string(spray)), 1) << "a paused loop resumes where it was";
    EXPECT_EQ(countCalls("play " + std::to_string(spray) + " sounds/waterSpray loop"), 1);
    EXPECT_TRUE(s.waterSpray->isPlaying());
    EXPECT_FALSE(s.siren->isPlaying()) << "each operation reaches only its own source";

    s.StopWaterSpray1Sound();
    EXPECT_TRUE(s.waterSpray->isPlaying()) << "the one-shot stop leaves the looping sources alone";
}

TEST_F(ShellSoundTest, EmptyClipsAndMissingSourcesPlayNothingButAreLogged) {
    auto& s = addSoundService();
    // Replaces the path that addSoundService filled in, so the operation finds a source but no
    // clip to play.
    s.ItemCorrect = Clip{};
    s.PlayCorrectSound();
    s.PlaySoapSound();  // no soap source set
    s.StopSoapSound();
    EXPECT_TRUE(audio().calls.empty());
    EXPECT_EQ(logged("sound"), (std::vector<std::string>{"PlayCorrectSound", "PlaySoapSound", "StopSoapSound"}));
}

TEST_F(ShellSoundTest, ServiceIsFoundOnceKeptAcrossScenesAndLaterServicesAreIgnored) {
    e.sceneList = {"A", "B"};
    SoundManager2* first = nullptr;
    // Nothing is built here: the fixture hands this function to the engine when loadSceneNow("A")
    // asks for the name.
    scenes["A"] = [&](Engine&) {
        auto& hidden = e.create("HiddenService");
        hidden.add<SoundManager2>();
        hidden.setActive(false);
        auto& service = e.create("Service");
        // The nested service is added before the one on its parent, so picking by the order of
        // adding would return the wrong one. The outer object has to win by its place in the
        // hierarchy.
        e.create("LoopHolder", &service).add<SoundManager2>();  // a later, nested one
        service.add<SoundManager2>();
    };
    scenes["B"] = [&](Engine&) { addSoundService("SecondService"); };
    ASSERT_TRUE(e.loadSceneNow("A"));
    // The indexes follow the order of creation in scene A: the inactive object is root 0 and the
    // real service root 1.
    GameObject* hidden = e.roots()[0].get();
    first = e.roots()[1]->get<SoundManager2>();
    EXPECT_EQ(&SoundManager2::instance(), first) << "the first active object carrying one";
    EXPECT_FALSE(hidden->keepOnLoad);
    EXPECT_TRUE(first->owner()->keepOnLoad);

    // `first` stays valid through this load because its owner was marked keepOnLoad; the next
    // check compares against it.
    ASSERT_TRUE(e.loadSceneNow("B"));
    EXPECT_EQ(&SoundManager2::instance(), first) << "the same object for the whole run";
    EXPECT_NE(e.find("SecondService"), nullptr);

    // `first` must not be used after this. A frame passes before the next lookup, which has to
    // drop the cached service and search again.
    e.destroy(first->owner());
    e.frame(0.016f);
    EXPECT_EQ(SoundManager2::instance().owner()->name(), "SecondService") << "a cached object that is gone reads as none";
}

TEST_F(ShellSoundTest, WithNoServiceAnOperationOnlyLogs) {
    // instance() has to give back a usable object even when no scene holds a service, since
    // callers use the result without a check.
    SoundManager2::instance().PlayCorrectSound();
    SoundManager2::instance().PlayWaterSpraySound();
    SoundManager2::instance().StopWaterSpray1Sound();
    EXPECT_TRUE(audio().calls.empty());
    EXPECT_EQ(logged("sound").size(), 3u);
}

// --- mute button ---------------------------------------------------------------

struct ShellMuteTest : ShellSoundTest {
    SoundSetting& addSoundButton() {
        GameObject& b = e.create("SoundButton");
        // The Image has to be added before SoundIcon is pointed at it below. The two icons have
        // different paths, so comparing sprites shows which one is in use.
        b.add<Image>();
        auto& s = b.add<SoundSetting>();
        s.SoundOnIcon = Sprite{"sprites/ui/btn_sound_on.svg"};
        s.SoundOffIcon = Sprite{"sprites/ui/btn_sound_off.svg"};
        s.SoundIcon = CRef<Image>(b.get<Image>());
        return s;
    }
};

TEST_F(ShellMuteTest, FirstLaunchCreatesTheKeyUnmutedWithTheSoundOnIcon) {
    auto& b = addSoundButton();
    e.frame(0.016f);
    EXPECT_TRUE(e.prefs().hasKey("Muted"));
    EXPECT_EQ(e.prefs().getInt("Muted"), 0);
    EXPECT_FALSE(b.Muted);
    EXPECT_EQ(b.SoundIcon->sprite, b.SoundOnIcon);
    EXPECT_FALSE(listenerPaused());
}

TEST_F(ShellMuteTest, PressPausesEverythingPersistsAndASecondPressResumes) {
    auto& s = addSoundService();
    s.waterSpray = loopChild(s, "waterSpray");
    auto& b = addSoundButton();
    e.frame(0.016f);
    s.PlayWaterSpraySound();
    s.PlayCorrectSound();

    b.OnButtonPressed();
    EXPECT_TRUE(audio().listenerPaused) << "the whole output pauses, not the service alone";
    EXPECT_EQ(e.prefs().getInt("Muted"), 1);
    EXPECT_EQ(b.SoundIcon->sprite, b.SoundOffIcon);
    // 180 frames go by while paused. A one-shot that kept running would be over by now and the
    // count below would be 0.
    runFor(3.0f);
    int id = s.owner()->get<AudioSource>()->id();
    // The looping sound plays on its own source, so the one voice counted here is the one-shot.
    EXPECT_EQ(audio().voices(id), 1) << "a muted one-shot stands still instead of running out";

    b.OnButtonPressed();
    EXPECT_FALSE(audio().listenerPaused);
    EXPECT_EQ(e.prefs().getInt("Muted"), 0);
    EXPECT_EQ(b.SoundIcon->sprite, b.SoundOnIcon);
    EXPECT_TRUE(s.waterSpray->isPlaying());
}

TEST_F(ShellMuteTest, MuteIsKeptAcrossSceneChangesAndOddValuesReadAsSoundOn) {
    e.sceneList = {"A", "B"};
    scenes["A"] = [&](Engine&) { addSoundButton(); };
    scenes["B"] = [&](Engine&) { addSoundButton(); };
    ASSERT_TRUE(e.loadSceneNow("A"));
    e.frame(0.016f);
    e.find("SoundButton")->get<SoundSetting>()->OnButtonPressed();
    ASSERT_TRUE(e.loadSceneNow("B"));
    setListenerPaused(false);  // the new button must apply the stored state itself
    e.frame(0.016f);
    auto* b = e.find("SoundButton")->get<SoundSetting>();
    EXPECT_TRUE(b->Muted);
    EXPECT_TRUE(listenerPaused());
    EXPECT_EQ(b->SoundIcon->sprite, b->SoundOffIcon);

    // The listener is still paused from scene B at this point. The button in scene A must
    // therefore actively unpause it for the check below to pass; leaving it alone would not do.
    e.prefs().setInt("Muted", 7);
    ASSERT_TRUE(e.loadSceneNow("A"));
    e.frame(0.016f);
    b = e.find("SoundButton")->get<SoundSetting>();
    EXPECT_FALSE(b->Muted) << "only 1 means muted";
    EXPECT_FALSE(listenerPaused());
    // The button read 7 as sound on, so this press mutes and stores 1.
    b->OnButtonPressed();
    EXPECT_EQ(e.prefs().getInt("Muted"), 1) << "rewritten as 0 or 1 on the next press";
}

}  // namespace
}  // namespace lrc
