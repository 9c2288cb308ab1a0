// Script parsing: every command form, the check forms and operators, and errors by line.
#include <gtest/gtest.h>

#include "app/script.hpp"

namespace lrc::app {
namespace {

using K = Command::Kind;
using CK = Check::Kind;

// For lines that should give exactly one command. If there is none, the checks fail and an empty
// Command comes back, so the caller can go on without indexing an empty list.
Command one(const std::string& line) {
    Script s = parseScript(line);
    EXPECT_TRUE(s.errors.empty()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? Command{} : s.commands[0];
}

TEST(ScriptParse, CommandForms) {
    struct Case {
        const char* line;
        K kind;
        const char* from;
        const char* to;
        double seconds;
    };
    // Names may contain spaces, so the numbers are found by their place: in "hold Gas Pedal 2.5"
    // the last word is the time, while in "drag part1 to Slot 1 over 0.25" the 1 belongs to the
    // name because the time follows "over". A move fills only the target it goes to. Fields a
    // command does not use stay empty or 0, and a missing "over" or "timeout" gives the default.
    const Case cases[] = {
        {"wait 1.5", K::Wait, "", "", 1.5},
        {"click Canvas/PrivacyPanel/AcceptButton", K::Click, "Canvas/PrivacyPanel/AcceptButton", "", 0},
        {"click   Main Camera  ", K::Click, "Main Camera", "", 0},
        {"press Pedal", K::Press, "Pedal", "", 0},
        {"release", K::Release, "", "", 0},
        {"move Slot1", K::Move, "", "Slot1", kDefaultOver},
        {"move Slot1 over 2", K::Move, "", "Slot1", 2},
        {"drag part1 to Slot 1 over 0.25", K::Drag, "part1", "Slot 1", 0.25},
        {"drag part1 to truck", K::Drag, "part1", "truck", kDefaultOver},
        {"hold Gas Pedal 2.5", K::Hold, "Gas Pedal", "", 2.5},
        {"until scene MainView timeout 10", K::Until, "", "", 10},
        {"until scene MainView", K::Until, "", "", kDefaultTimeout},
        {"expect active fire", K::Expect, "", "", 0},
        {"probe pause 4", K::Probe, "", "", 4},
        {"include parts/intro.lrc", K::Include, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Command cmd = one(c.line);
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_EQ(cmd.from.target, c.from);
        EXPECT_EQ(cmd.to.target, c.to);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    }
}

// Where a command takes a place, two numbers with a comma mean a world point, with or without a
// space after the comma. The target name then stays empty, which is how the two forms are told
// apart.
TEST(ScriptParse, WorldPointsFramesAndTexts) {
    Command drag = one("drag part1 to 1.5, -2 over 1");
    EXPECT_TRUE(drag.to.target.empty());
    EXPECT_FLOAT_EQ(drag.to.world.x, 1.5f);
    EXPECT_FLOAT_EQ(drag.to.world.y, -2);
    EXPECT_DOUBLE_EQ(drag.seconds, 1);

    Command move = one("move to -3,4");
    EXPECT_TRUE(move.to.target.empty());
    EXPECT_FLOAT_EQ(move.to.world.x, -3);

    EXPECT_EQ(one("frames 12").frames, 12);
    EXPECT_EQ(one("screenshot shots/menu.png").text, "shots/menu.png");
    EXPECT_EQ(one("dump state.json").text, "state.json");
    EXPECT_EQ(one("key escape").text, "escape");
    // Spaces before the text are dropped, those inside it are kept.
    EXPECT_EQ(one("log  two  words").text, "two  words");
}

TEST(ScriptParse, CheckForms) {
    struct Case {
        const char* text;
        CK kind;
        const char* name;
        Op op;
        const char* value;
    };
    // Checks without an operator keep Eq and an empty value. The two-character operators have to
    // be tried before the short ones, or "<= 3" would be read as "<" with the value "= 3". Spaces
    // around an operator are optional, as in "Muted!=1", but those inside a value stay, as in
    // "Hello  world".
    const Case cases[] = {
        {"scene MainView", CK::Scene, "MainView", Op::Eq, ""},
        {"inactive Canvas/PrivacyPanel", CK::Inactive, "Canvas/PrivacyPanel", Op::Eq, ""},
        {"missing spot(Clone)", CK::Missing, "spot(Clone)", Op::Eq, ""},
        {"sound PlayCorrectSound", CK::Sound, "PlayCorrectSound", Op::Eq, ""},
        {"loaded CityScene", CK::Loaded, "CityScene", Op::Eq, ""},
        {"pref PrivacyAccepted == 1", CK::Pref, "PrivacyAccepted", Op::Eq, "1"},
        {"pref Muted!=1", CK::Pref, "Muted", Op::Ne, "1"},
        {"static SceneName == default", CK::Static, "SceneName", Op::Eq, "default"},
        {"static L1 == false", CK::Static, "L1", Op::Eq, "false"},
        {"count Spot < 3", CK::Count, "Spot", Op::Lt, "3"},
        {"count Spot <= 3", CK::Count, "Spot", Op::Le, "3"},
        {"count Spot > 3", CK::Count, "Spot", Op::Gt, "3"},
        {"count Spot >= 3", CK::Count, "Spot", Op::Ge, "3"},
        {"Fill.Image.fillAmount >= 0.99", CK::Field, "Fill.Image.fillAmount", Op::Ge, "0.99"},
        {"next.Button.interactable==true", CK::Field, "next.Button.interactable", Op::Eq, "true"},
        {"Progressbarwater.transform.scale.x ~= 0", CK::Field, "Progressbarwater.transform.scale.x", Op::Near, "0"},
        {"Canvas/Title.Text.text == Hello  world", CK::Field, "Canvas/Title.Text.text", Op::Eq, "Hello  world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto check = parseCheck(c.text, error);
        // Stops the test when nothing was parsed, since the lines below read through the result;
        // the parser's reason is printed.
        ASSERT_TRUE(check) << error;
        EXPECT_EQ(check->kind, c.kind);
        EXPECT_EQ(check->name, c.name);
        EXPECT_EQ(check->op, c.op);
        EXPECT_EQ(check->value, c.value);
    }
}

TEST(ScriptParse, FieldPathsAndQuotedValues) {
    std::string error;
    auto c = parseCheck("Fill.Image.color.a == 1", error);
    ASSERT_TRUE(c);
    // The path is split at its dots, and a part of a field such as the alpha of a color is one
    // more step.
    EXPECT_EQ(c->path, (std::vector<std::string>{"Fill", "Image", "color", "a"}));

    // Quotes keep an operator inside the value and mark it as text.
    c = parseCheck("Label.Text.text == \"a <= b\"", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->value, "a <= b");
    EXPECT_TRUE(c->quoted);
    EXPECT_EQ(c->op, Op::Eq);

    c = parseCheck("Label.Text.text == \"\"", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->value, "");
}

TEST(ScriptParse, ErrorsNameTheirLine) {
    const std::string script =
        "# a comment\n"
        "\n"
        "wait 1\n"                       // 3 fine
        "wiat 1\n"                       // 4 unknown command
        "wait soon\n"                    // 5 not a number
        "frames 1.5\n"                   // 6 not whole
        "expect Fill.Image.fillAmount\n" // 7 no operator
        "expect Fill.Image.fillAmount = 1\n"  // 8 single '='
        "expect pref Muted == yes\n"     // 9 pref needs a number
        "drag part1 truck\n"             // 10 no 'to'
        "until scene X timeout\n"        // 11 timeout without seconds
        "release now\n"                  // 12 release takes nothing
        "expect Fill.fillAmount == 1\n"  // 13 too few parts
        "expect\n"                       // 14 nothing to check
        "hold Pedal\r\n"                 // 15 no seconds (CRLF line)
        "wait -1\n"                      // 16 negative
        "expect count Spot == \n"        // 17 missing value
        "click\n"                        // 18 missing target
        "  # indented comment\n"
        "log done\n"                     // 20 fine
        "include\n"                      // 21 no file
        "probe pause\n"                  // 22 no seconds
        "probe resume 1\n"               // 23 no such probe
        "frames 1e30\n"                  // 24 would not fit a frame count
        "wait 1e300\n";                  // 25 nor would its frames
    // A bad line does not stop the parser, so one pass over the text reports all of them.
    Script s = parseScript(script);
    std::vector<int> lines;
    for (auto& e : s.errors) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25}));
    // Bad lines leave no command behind, so only the wait and the log remain.
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 20);
    ASSERT_FALSE(s.errors.empty());
    EXPECT_EQ(s.errors[0].message, "unknown command 'wiat'");
}

}  // namespace
}  // namespace lrc::app
