// Keyframed animation: states from files and inline data, child paths,
// play-once holding, unknown states and bad clip data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animator.hpp"
#include "common/assets.hpp"
#include "common/engine.hpp"
#include "common/ui.hpp"

namespace lrc {
namespace {

// A step of 1/32 s is exact in binary, so summed frame times land exactly on key times such as
// 0.25 or 0.5. A decimal step like 0.01 would drift and could miss a discrete key by a rounding
// error.
constexpr float kStep = 1.0f / 32;

// Rounds to the nearest whole number of steps: 0.25 s gives 8 + 0.5, cut to 8 frames. Durations
// that are not multiples of 1/32 s are silently rounded.
void runFor(Engine& e, float seconds) {
    int n = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < n; ++i) e.frame(kStep);
}

// An entry must contain both texts. Searching for an empty string succeeds at position 0, so
// leaving out b drops the second condition, and errorsMentioning("") counts all logged errors.
int errorsMentioning(const std::string& a, const std::string& b = {}) {
    int n = 0;
    for (auto& l : eventLog().entries())
        if (l.kind == "error" && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos) ++n;
    return n;
}

// box (Animator) / lid / lamp (Image): the clips in tests/fixtures/anims animate all three.
class AnimatorTest : public ::testing::Test {
protected:
    // The asset roots and the event log outlive a single test. The roots are therefore saved
    // before they are replaced and put back in TearDown, and the log is cleared so that error
    // counts start from zero.
    void SetUp() override {
        roots_ = assetRoots();
        setAssetRoots({std::filesystem::path(LRC_TEST_DIR) / "fixtures"});
        eventLog().clear();
        eventLog().echoErrors = false;
        box = &e.create("box");
        // Hidden before the Animator is added, so nothing plays yet and a test can still change
        // clips, inlineClips or defaultState. Playback begins when the test shows the box.
        box->setActive(false);
        lid = &e.create("lid", box);
        lamp = &e.create("lamp", lid);
        lampImage = &lamp->add<Image>();
        anim = &box->add<Animator>();
        anim->clips = {"anims/idle.json", "anims/cap.json"};
        anim->defaultState = "idle";
    }
    void TearDown() override {
        setAssetRoots(roots_);
        eventLog().echoErrors = true;
    }

    std::vector<std::filesystem::path> roots_;
    Engine e;
    GameObject *box = nullptr, *lid = nullptr, *lamp = nullptr;
    Image* lampImage = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateFromItsStartAndLoopsIt) {
    box->setActive(true);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(box->localRotation, 0);
    EXPECT_EQ(lampImage->sprite.path, "sprites/lamp_off.svg") << "the first frame is written on enable";
    // One row per moment; `at` is absolute time since the box was shown, not the time since the
    // previous row.
    struct Expect { float at, rotation, alpha, x; const char* sprite; };
    const Expect steps[] = {
        {0.25f, 10, 0.75f, 0, "sprites/lamp_off.svg"},
        {0.5f, 20, 0.5f, 3, "sprites/lamp_on.svg"},   // step track jumps at its key
        {0.75f, 10, 0.25f, 3, "sprites/lamp_on.svg"},
        {1.25f, 10, 0.75f, 0, "sprites/lamp_off.svg"},  // wrapped round
    };
    float now = 0;
    for (const Expect& s : steps) {
        // Advances only by the difference to the previous row: going from 0.75 to 1.25 runs 16
        // frames. The last row expects the same pose as the one at 0.25, which fixes the loop
        // period at one second.
        runFor(e, s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(box->localRotation, s.rotation, 1e-4f);
        EXPECT_NEAR(lampImage->color.a, s.alpha, 1e-4f);
        EXPECT_EQ(lamp->localPosition.x, s.x);
        EXPECT_EQ(lampImage->sprite.path, s.sprite);
    }
    EXPECT_EQ(errorsMentioning(""), 0);
}

TEST_F(AnimatorTest, HidingOrPausingFreezesAndShowingAgainRestartsTheDefaultState) {
    box->setActive(true);
    runFor(e, 0.25f);
    e.timeScale = 0;
    // A full second passes with time scale 0. The idle clip would have moved on from its 0.25 s
    // pose, so a rotation still at 10 shows that the animator uses scaled time.
    runFor(e, 1);
    EXPECT_NEAR(box->localRotation, 10, 1e-4f);
    e.timeScale = 1;
    // Playing "cap" just before hiding serves two checks. Its scale would fall to 0 within the
    // hidden second if it kept running, and showing the box again must return to "idle" instead of
    // resuming the state played last.
    anim->play("cap");
    box->setActive(false);
    runFor(e, 1);
    EXPECT_EQ(box->localScale.y, 1) << "frozen while hidden";
    box->setActive(true);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(box->localRotation, 0);
}

TEST_F(AnimatorTest, PlaySwitchesAndAPlayOnceStateHoldsItsLastFrame) {
    box->setActive(true);
    runFor(e, 0.25f);
    // The checks right after this call run no frame in between, so play() itself has to write the
    // first pose of the new state.
    anim->play("cap");
    EXPECT_EQ(anim->currentState(), "cap");
    EXPECT_EQ(box->localScale.y, 1);
    EXPECT_TRUE(lid->activeSelf());
    // A quarter second into "cap" the scale is halfway from 1 to 0, while the lid's on/off track
    // has already switched. One is interpolated and the other changes only at its key.
    runFor(e, 0.25f);
    EXPECT_NEAR(box->localScale.y, 0.5f, 1e-4f);
    EXPECT_FALSE(lid->activeSelf()) << "discrete key reached";
    runFor(e, 1);
    EXPECT_EQ(box->localScale.y, 0);
    EXPECT_TRUE(anim->finished());
    EXPECT_EQ(anim->currentState(), "cap");
    // Writes a value the clip never produces. If the finished state were still applied each frame,
    // the 2 would be overwritten with the held 0.
    box->localScale.y = 2;
    runFor(e, 0.5f);
    EXPECT_EQ(box->localScale.y, 2) << "a finished clip leaves the object to game logic";
    anim->play("cap");
    EXPECT_EQ(box->localScale.y, 1) << "playing the same state restarts it";
    EXPECT_TRUE(lid->activeSelf());
}

TEST_F(AnimatorTest, UnknownStateLogsOnceWithObjectAndStateAndKeepsTheCurrentOne) {
    box->setActive(true);
    runFor(e, 0.25f);
    // Asked for twice on purpose: the log must hold one line, not two.
    anim->play("nope");
    anim->play("nope");
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(errorsMentioning("box", "'nope'"), 1);
    // The clip was at 0.25 s before the failed calls, so another 0.25 s must give the 0.5 s pose,
    // rotation 20. A restart would show 10 here.
    runFor(e, 0.25f);
    EXPECT_NEAR(box->localRotation, 20, 1e-4f) << "the current state goes on";
}

TEST_F(AnimatorTest, BadClipFilesLogOneLineNamingTheFileAndTheOthersLoad) {
    // The two bad entries come before the good one, so a loader that gave up at the first failure
    // would never reach "cap".
    anim->clips = {"anims/bad.json", "anims/none.json", "anims/cap.json"};
    anim->defaultState = "cap";
    box->setActive(true);
    EXPECT_EQ(anim->currentState(), "cap");
    EXPECT_EQ(errorsMentioning("anims/bad.json"), 1);
    EXPECT_EQ(errorsMentioning("anims/none.json", "not found"), 1);
    // validate() appends its findings to the list it is given. It still reports both files after
    // loading has already logged them.
    std::vector<std::string> problems;
    anim->validate(problems);
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(AnimatorTest, InlineClipsNeedNoFileAndAMissingChildSkipsOnlyItsTrack) {
    // With no clip files and no default name, the inline text is the only source of states.
    anim->clips.clear();
    anim->defaultState.clear();
    // The first two tracks cannot be applied: "lid/gone" does not exist and "lid" has no Image.
    // The two lamp tracks after them must still run. At 0.75 s the fill would interpolate to 0 + 2
    // * 0.75 = 1.5, which is cut to 1, and the lamp's image has been off since 0.5 s.
    anim->inlineClips = R"([{"name": "blink", "loop": true, "tracks": [
        {"path": "lid/gone", "property": "localScale.x", "keys": [[0, 5], [1, 5]]},
        {"path": "lid", "property": "enabled", "keys": [[0, 1]]},
        {"path": "lid/lamp", "property": "enabled", "keys": [[0, true], [0.5, false]]},
        {"path": "lid/lamp", "property": "fillAmount", "keys": [[0, 0], [1, 2]]}]}])";
    box->setActive(true);
    EXPECT_EQ(anim->currentState(), "blink") << "no default: the first clip";
    runFor(e, 0.75f);
    EXPECT_FALSE(lampImage->enabled());
    EXPECT_NEAR(lampImage->fillAmount, 1, 1e-4f) << "fill stays within 0..1";
    EXPECT_EQ(errorsMentioning("box", "'lid/gone'"), 1);
    EXPECT_EQ(errorsMentioning("box", "'lid' has no Image"), 1);
    std::vector<std::string> problems;
    anim->validate(problems);
    EXPECT_EQ(problems.size(), 2u);
}

TEST_F(AnimatorTest, ACopyAnimatesItsOwnChildren) {
    box->setActive(true);
    runFor(e, 0.25f);
    // Copied in the middle of "idle", when the original stands at rotation 10. The copy must show
    // 0 at once, before any frame runs.
    GameObject& copy = e.instantiate(*box);
    EXPECT_EQ(copy.localRotation, 0) << "the copy starts its default state afresh";
    // From here the two animators play different states. The copy's lid is switched off and its
    // scale halves, while the original keeps its lid and scale and reaches rotation 20, so neither
    // writes to the other's objects.
    copy.get<Animator>()->play("cap");
    runFor(e, 0.25f);
    EXPECT_FALSE(copy.child(0)->activeSelf());
    EXPECT_NEAR(copy.localScale.y, 0.5f, 1e-4f);
    EXPECT_TRUE(lid->activeSelf());
    EXPECT_EQ(box->localScale.y, 1);
    EXPECT_NEAR(box->localRotation, 20, 1e-4f);
}

TEST(AnimClips, BadDataIsRejectedWithTheReason) {
    // The reason is only a part of the expected message, so the wording around it may change
    // freely.
    struct Bad { const char* text; const char* reason; };
    const Bad cases[] = {
        {"{", "not valid JSON"},
        {R"({"tracks": []})", "no name"},
        {R"({"name": "a"})", "no tracks"},
        {R"({"name": "a", "tracks": [{"property": "colour.r", "keys": [[0, 1]]}]})", "unknown property 'colour.r'"},
        {R"({"name": "a", "tracks": [{"property": "active", "keys": []}]})", "no keys"},
        {R"({"name": "a", "tracks": [{"property": "active", "keys": [[-1, 1]]}]})", "time >= 0"},
        {R"({"name": "a", "tracks": [{"property": "localScale.x", "keys": [[0, "big"]]}]})", "not a number"},
        {R"({"name": "a", "tracks": [{"property": "sprite", "keys": [[0, 1]]}]})", "not a path"},
        {R"({"name": "a", "length": -2, "tracks": []})", "length"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<AnimClip> out;
        std::string err;
        EXPECT_FALSE(parseAnimClips(c.text, out, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // Failed input must leave the output list empty, with no half-read clip in it.
        EXPECT_TRUE(out.empty());
    }
}

TEST(AnimClips, KeysAreSortedAndLengthDefaultsToTheLastKey) {
    std::vector<AnimClip> out;
    std::string err;
    // The later key is written first. Sorting has to move each value along with its time, giving
    // times 0, 0.8 with values 1, 2. The clip names neither length nor loop, so the length comes
    // from the last key and looping is off.
    ASSERT_TRUE(parseAnimClips(R"({"name": "a", "tracks": [
        {"property": "localScale.x", "keys": [[0.8, 2], [0, 1]]}]})", out, err)) << err;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].loop);
    EXPECT_EQ(out[0].length, 0.8f);
    EXPECT_EQ(out[0].tracks[0].times, (std::vector<float>{0, 0.8f}));
    EXPECT_EQ(out[0].tracks[0].values, (std::vector<float>{1, 2}));
}

}  // namespace
}  // namespace lrc
