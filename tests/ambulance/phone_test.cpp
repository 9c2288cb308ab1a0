// The emergency phone of both stories: the buttons are pressed through the
// pointer; what the display says and which stage object is shown is checked.
#include <map>
#include <string>
#include <vector>

#include "../firefighter/mission_fixture.hpp"
#include "ambulance/MoveObject2.hpp"
#include "ambulance/Stomach_Ache2.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

// Runs the same phone checks against two story classes that share the members used here:
// cellPhone, cellText, _CellUI, pressCount and OnCellUI. The constructor wires the four buttons to
// that one handler, which tells them apart by object name. A tap goes through the pointer to the
// handler, which changes the display text, the count and the stage objects. The tests then read
// those back, the stages as a string of ones and zeros.
template <class Story> struct PhoneTest : MissionTest {
    Story* story = nullptr;
    GameObject* display = nullptr;
    std::vector<GameObject*> stages;
    std::map<std::string, GameObject*> keys;

    PhoneTest() {
        GameObject& holder = e.create("Story", canvas);
        story = &holder.add<Story>();
        story->cellPhone = &ui("cellPhone", {600, -900});
        // Starts switched off, so finding it enabled later proves that opening the phone did it.
        story->cellPhone->template add<MoveTweenHelper>().setEnabled(false);
        display = &e.create("Display", story->cellPhone.get());
        story->cellText = &display->add<Text>();
        // Hint marks over the keys: the keys themselves can always be pressed.
        for (const char* s : {"Hint9", "Hint1", "HintCall"}) stages.push_back(&hidden(s));
        stages[0]->setActive(true);
        int x = -600;
        for (const char* k : {"cellButton", "Press_9", "Press_1", "Press_Call"}) {
            keys[k] = &button(k, {static_cast<float>(x), 0}, *story, "OnCellUI");
            x += 300;
        }
        // The phone button goes last, as stage 3. The story's _CellUI gets the same order, and the
        // expected stage strings depend on it.
        stages.push_back(keys["cellButton"]);
        for (GameObject* s : stages) story->_CellUI.push_back(s);
        step();
    }
    // at() throws on a mistyped key, where [] would insert a null pointer that is then
    // dereferenced.
    void tap(const std::string& key) { click(*keys.at(key)); }
    std::string shown() const { return display->need<Text>().text; }
    std::string stagesShown() const {
        std::string out;
        for (GameObject* s : stages) out += s->activeSelf() ? '1' : '0';
        return out;
    }
};

using Stories = ::testing::Types<MoveObject2, Stomach_Ache2>;
// Each test below is instantiated once per story type, so a change to one story's phone has to
// hold for the other.
TYPED_TEST_SUITE(PhoneTest, Stories);

TYPED_TEST(PhoneTest, OpeningDiallingNineOneOneAndCallingWalksThroughTheStages) {
    auto& t = *this;
    t.tap("cellButton");
    EXPECT_EQ(t.sounds("PlayCellbtnSound"), 1);
    EXPECT_FALSE(t.keys["cellButton"]->activeSelf());
    EXPECT_TRUE(t.story->cellPhone->template need<MoveTweenHelper>().enabled()) << "the phone slides in";
    EXPECT_EQ(t.shown(), "");

    const struct {
        const char* key;
        const char* display;
        const char* stages;  // shown: Hint9, Hint1, HintCall, the phone button
    } steps[] = {
        {"Press_9", "9", "0100"},
        {"Press_1", "91", "0100"},
        {"Press_1", "911", "0010"},
        {"Press_Call", "911", "0000"},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.key);
        t.tap(s.key);
        EXPECT_EQ(t.shown(), s.display);
        EXPECT_EQ(t.stagesShown(), s.stages);
    }
    EXPECT_EQ(t.sounds("PlayCellPhoneSound"), 3);
    EXPECT_EQ(t.sounds("PlayCallSound"), 1);
    // Counts the presses of 1 and not the 9, so dialling 911 gives 2.
    EXPECT_EQ(t.story->pressCount, 2);
}

// Digits are not appended; a press writes a fixed text. A 9 writes "9" and swaps Hint9 for Hint1
// without resetting the count. The first 1 writes "91", the second writes "911", and later ones
// only raise the count. So 9, 1, 1, 9, 1 ends with "9" and a count of 3.
TYPED_TEST(PhoneTest, OutOfOrderPressesFollowTheFixedDisplayPieces) {
    const struct Case {
        const char* name;
        std::vector<std::string> keys;
        const char* display;
        int pressCount;
        const char* stages;
    } cases[] = {
        {"1 before 9", {"Press_1"}, "91", 1, "1001"},
        {"two 1s before 9", {"Press_1", "Press_1"}, "911", 2, "1011"},
        {"9 again after one 1", {"Press_9", "Press_1", "Press_9"}, "9", 1, "0101"},
        {"9 again after two 1s", {"Press_9", "Press_1", "Press_1", "Press_9"}, "9", 2, "0111"},
        {"1s after 9 again, once two are counted", {"Press_9", "Press_1", "Press_1", "Press_9", "Press_1"}, "9", 3,
         "0111"},
        {"a third 1", {"Press_9", "Press_1", "Press_1", "Press_1"}, "911", 3, "0011"},
        {"call before anything", {"Press_Call"}, "", 0, "1001"},
        {"call after 9", {"Press_9", "Press_Call"}, "9", 0, "0101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one story, so count, text and stages are put back by hand to the opening
        // state "1001".
        this->story->pressCount = 0;
        this->display->template need<Text>().text.clear();
        for (int i = 0; i < 4; ++i) this->stages[i]->setActive(i == 0 || i == 3);
        this->audio().calls.clear();
        eventLog().clear();
        for (auto& k : c.keys) this->tap(k);
        EXPECT_EQ(this->shown(), c.display);
        EXPECT_EQ(this->story->pressCount, c.pressCount);
        EXPECT_EQ(this->stagesShown(), c.stages);
        int digits = 0, calls = 0;
        // The conditional yields one of the two counters itself, so += changes that variable.
        for (auto& k : c.keys) (k == "Press_Call" ? calls : digits) += 1;
        EXPECT_EQ(this->sounds("PlayCellPhoneSound"), digits) << "every digit plays the key sound";
        EXPECT_EQ(this->sounds("PlayCallSound"), calls);
    }
}

TYPED_TEST(PhoneTest, AButtonOfAnotherNameDoesNothing) {
    GameObject& other = this->button("Press_5", {0, 300}, *this->story, "OnCellUI");
    this->click(other);
    EXPECT_EQ(this->shown(), "");
    EXPECT_EQ(this->stagesShown(), "1001");
    EXPECT_TRUE(this->logged("sound").empty());
}

}  // namespace
}  // namespace lrc
