// The two stories before the call, on their own clocks: the road accident
// (the backdrop slides, the car comes, the crash, the car stands still) and
// the stomach ache (three captions in turn, the phone button after 10 s).
#include "../firefighter/mission_fixture.hpp"
#include "ambulance/MoveObject2.hpp"
#include "ambulance/Stomach_Ache2.hpp"
#include "common/platform.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/RotateTweenHelper.hpp"
#include "shell/Rotator.hpp"

namespace lrc {
namespace {

// Plays two timed stories and samples them shortly before and after each change is due. Both
// fixtures wire an inactive holder first, because activating it starts the story's clock. The road
// story waits for begin(), so its tests can look at the wiring alone, while the stomach story is
// already running when a test body starts. Where motion should end, the tests check the helper
// component, the running tween and the resulting rotation separately.
struct RoadStoryTest : MissionTest {
    MoveObject2* story = nullptr;
    GameObject *background = nullptr, *car = nullptr, *bike = nullptr, *crashed = nullptr;

    RoadStoryTest() {
        GameObject& holder = e.create("commonPanel", canvas);
        holder.setActive(false);
        story = &holder.add<MoveObject2>();
        story->EndPoint = -600;
        background = &e.create("Backdrop", &holder);
        // Nonzero y and z show how the slide treats them: y ends at 0 while z keeps its 3.
        background->localPosition = {0, 40, 3};
        story->_background = background;
        car = &hidden("Car", &holder);
        // The body has to be child 0 and the wheels children 1 and 2; the tests and the story's
        // validator count on these places.
        GameObject& body = e.create("Body", car);
        auto& bounce = body.add<ScaleTweenHelper>();
        bounce.EndPoint = {1.1f, 0.9f, 1};
        bounce.loopType = kTweenPingPong;
        bounce.time = 0.2f;
        for (const char* w : {"Wheel", "Wheel (1)"}) e.create(w, car).add<Rotator>()._speed = 300;
        story->_car = car;
        bike = &e.create("Bike", &holder);
        story->_bike = bike;
        crashed = &hidden("CrashedBike", &holder);
        story->_Accidentbike = crashed;
    }
    void begin() {
        story->owner()->setActive(true);
        step();
    }
    bool wheelsTurn() const {
        return car->child(1)->need<Rotator>().enabled() && car->child(2)->need<Rotator>().enabled();
    }
};

TEST_F(RoadStoryTest, TheBackdropSlidesToItsEndPointInSixSecondsAlongAStraightLine) {
    begin();
    EXPECT_EQ(e.platform().resW, 1920);
    EXPECT_EQ(e.platform().resH, 1080);
    EXPECT_TRUE(e.platform().fullScreen);
    run(3);
    // Covering 600 units in 6 s is 100 units a second, so the tolerance of 15 allows for 0.15 s of
    // timing difference.
    EXPECT_NEAR(background->localPosition.x, -300, 15) << "linear: half way at half time";
    run(3.1f);
    EXPECT_FLOAT_EQ(background->localPosition.x, -600);
    EXPECT_FLOAT_EQ(background->localPosition.y, 0);
    EXPECT_FLOAT_EQ(background->localPosition.z, 3) << "z stays";
}

TEST_F(RoadStoryTest, TheCarComesAtFiveSecondsHitsTheBikeASecondLaterAndStandsStillHalfASecondAfter) {
    begin();
    // Counted from the start, the checks fall at 4.9, 5.1, 5.9, 6.1 and 6.6 s, around the car at
    // 5, the crash at 6 and the halt at 6.5.
    run(4.9f);
    EXPECT_FALSE(car->activeSelf());
    run(0.2f);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(bike->activeSelf());
    run(0.8f);
    EXPECT_TRUE(bike->activeSelf()) << "5.9 s: not yet";
    run(0.2f);
    EXPECT_FALSE(bike->activeSelf());
    EXPECT_TRUE(crashed->activeSelf());
    EXPECT_TRUE(wheelsTurn());
    // Shows that the bounce is still going after the crash, which gives the later check that it
    // stopped its meaning.
    EXPECT_TRUE(tweens().isTweening(*car->child(0)));
    run(0.5f);
    EXPECT_FALSE(wheelsTurn());
    EXPECT_FALSE(car->child(0)->need<ScaleTweenHelper>().enabled());
    EXPECT_FALSE(tweens().isTweening(*car->child(0))) << "the body's bounce is stopped where it is";
    // Sampled after the halt and compared exactly a second later, so even slight further turning
    // would fail.
    const float rot = car->child(1)->localRotation;
    run(1);
    EXPECT_EQ(car->child(1)->localRotation, rot);
}

struct StomachStoryTest : MissionTest {
    Stomach_Ache2* story = nullptr;
    GameObject *box = nullptr, *character = nullptr, *phoneButton = nullptr;

    StomachStoryTest() {
        GameObject& holder = e.create("stomachPanel", canvas);
        holder.setActive(false);
        story = &holder.add<Stomach_Ache2>();
        box = &hidden("caption_box", &holder);
        for (int i = 0; i < 3; ++i) {
            GameObject& c = e.create("caption" + std::to_string(i), box);
            // The first caption is already on inside the hidden box, so opening the box is enough
            // to show it.
            c.setActive(i == 0);
        }
        story->caption_box = box;
        character = &e.create("Child", &holder);
        auto& rock = character->add<RotateTweenHelper>();
        rock.EndingRotation = {0, 0, 8};
        rock.loopType = kTweenPingPong;
        rock.time = 0.5f;
        story->character = character;
        for (const char* s : {"Hint9", "Hint1", "HintCall"}) story->_CellUI.push_back(&hidden(s, &holder));
        phoneButton = &hidden("cellButton", &holder);
        // Added fourth, after the three hints, so the phone button has index 3 in _CellUI.
        story->_CellUI.push_back(phoneButton);
        // Activated last, once the references are set, because the story starts running from here.
        holder.setActive(true);
        step();
    }
    std::string captions() const {
        std::string out;
        // Reads each caption's own flag, which does not depend on the box. That is why the
        // timeline expects "100" before the box opens and "001" after it closes.
        for (int i = 0; i < 3; ++i) out += box->child(i)->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST_F(StomachStoryTest, ThreeCaptionsInTurnThenThePhoneButtonAtTenSeconds) {
    // The rows pair up around the changes: the box opens at 2 s, the captions switch at 4.5 and 7
    // s, and at 10 s the box gives way to the phone button.
    const struct {
        float at;
        bool boxShown;
        const char* captions;
        bool phone;
    } timeline[] = {
        {1.9f, false, "100", false}, {2.1f, true, "100", false}, {4.4f, true, "100", false},
        {4.6f, true, "010", false},  {6.9f, true, "010", false}, {7.1f, true, "001", false},
        {9.9f, true, "001", false},  {10.1f, false, "001", true},
    };
    float now = 0;
    for (auto& t : timeline) {
        SCOPED_TRACE(t.at);
        // The table holds times from the start, so just the difference to the previous row is run.
        run(t.at - now);
        now = t.at;
        EXPECT_EQ(box->activeSelf(), t.boxShown);
        EXPECT_EQ(captions(), t.captions);
        EXPECT_EQ(phoneButton->activeSelf(), t.phone);
    }
    EXPECT_FALSE(character->need<RotateTweenHelper>().enabled());
    EXPECT_FALSE(tweens().isTweening(*character));
    const float rot = character->localRotation;
    run(1);
    EXPECT_EQ(character->localRotation, rot) << "the rocking has stopped";
}

TEST_F(StomachStoryTest, WhilePausedThePhoneButtonStaysAway) {
    run(5);
    e.timeScale = 0;
    // If paused time counted, the clock would stand at 15 s here and the button would be out.
    run(10);
    EXPECT_FALSE(phoneButton->activeSelf());
    e.timeScale = 1;
    // Adds to the 5 s before the pause, making 10.1 s of story time, just past the 10 s mark.
    run(5.1f);
    EXPECT_TRUE(phoneButton->activeSelf());
}

}  // namespace
}  // namespace lrc

namespace lrc {
namespace {

TEST_F(RoadStoryTest, TheValidatorNamesACarWithoutItsWheels) {
    auto problems = [&] {
        std::vector<std::string> p;
        story->validate(p);
        return p;
    };
    EXPECT_TRUE(problems().empty());
    // Removing the last child leaves the body and the first wheel at their indices, so one wheel
    // is all that is missing.
    e.destroy(car->child(2).get());
    step();
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("children 0 (body), 1 and 2"), std::string::npos) << problems()[0];
}

}  // namespace
}  // namespace lrc
