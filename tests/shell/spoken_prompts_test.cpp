// Spoken prompts in the real scenes: said when their object comes into view, again after
// 8 s without a touch, never while the grown-ups' setting has them off.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/assets.hpp"
#include "common/input.hpp"
#include "common/scene_loader.hpp"
#include "game/game_register.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {
namespace {

// Runs the real content scenes in simulated time and counts how often a prompt's clip name turns
// up in the "sound" log. The game's components are registered and the scene loader and asset roots
// set before a scene is loaded, and the log is emptied last so that counts start from zero. Since
// the log is not cleared between steps, the expected numbers are running totals.
struct SpokenPromptsTest : ShellTest {
    void SetUp() override {
        registerGameComponents();
        installSceneLoader(e, LRC_CONTENT_DIR);
        setAssetRoots({LRC_CONTENT_DIR, LRC_GEN_DIR});
        eventLog().clear();
    }
    long said(const std::string& clip) {
        auto s = logged("sound");
        return std::count(s.begin(), s.end(), clip);
    }
};

TEST_F(SpokenPromptsTest, SaidOnShowingAgainAfterEightQuietSecondsAndNeverWhenOff) {
    ASSERT_TRUE(e.loadSceneNow("GameModes"));
    runFor(1);
    EXPECT_EQ(said("prompt_modes"), 1);
    // 8.5 s after loading, so the repeat due 8 s after the first prompt has been said and the next
    // one is still far off.
    runFor(7.5f);
    EXPECT_EQ(said("prompt_modes"), 2) << "repeated after 8 s without a touch";
    runFor(4);
    pointer().pointerDown({960, 1000});  // the background: a touch that presses nothing
    pointer().pointerUp({960, 1000});
    // The touch came at 12.5 s. Without it the next repeat would fall near 16 s; now it is due
    // near 20.5 s, so 19.5 s is still quiet and 21 s is not.
    runFor(7);
    EXPECT_EQ(said("prompt_modes"), 2) << "a touch starts the quiet spell again";
    runFor(1.5f);
    EXPECT_EQ(said("prompt_modes"), 3);
    pointer().pointerDown({960, 1000});
    runFor(10);
    EXPECT_EQ(said("prompt_modes"), 3) << "not while a finger is held down";
    pointer().pointerUp({960, 1000});
    runFor(7.5f);
    EXPECT_EQ(said("prompt_modes"), 3);
    runFor(1);
    EXPECT_EQ(said("prompt_modes"), 4) << "8 s after the finger lifts";

    ASSERT_TRUE(e.loadSceneNow("SelectionScene"));
    runFor(1);
    EXPECT_EQ(said("prompt_missions"), 1) << "each scene its own prompt";
    e.prefs().setInt("PromptsOff", 1);
    // Drops the prompt counted above, so the 0 below speaks for this load alone.
    eventLog().clear();
    ASSERT_TRUE(e.loadSceneNow("SelectionScene"));
    // Long enough to cover both the prompt on showing and the 8 s repeat.
    runFor(10);
    EXPECT_EQ(said("prompt_missions"), 0) << "the grown-ups' setting turns them off";
}

TEST_F(SpokenPromptsTest, EveryRowNamesAnObjectOfItsSceneAndARenderedClip) {
    std::ifstream in(std::filesystem::path(LRC_CONTENT_DIR) / "prompts.json");
    // The last two arguments make a syntax error throw and let the file contain comments.
    auto rows = nlohmann::json::parse(in, nullptr, true, true);
    ASSERT_TRUE(rows.is_array());
    for (auto& r : rows) {
        std::string scene = r["scene"], show = r["show"], clip = r["clip"];
        // Adds the row to each failure message, as the checks below do not name it.
        SCOPED_TRACE(scene + ": " + show);
        ASSERT_TRUE(e.loadSceneNow(scene));
        e.frame(1.0f / 60);
        EXPECT_NE(e.findPath(show, true), nullptr);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(LRC_GEN_DIR) / "sounds" / (clip + ".wav")));
    }
}

}  // namespace
}  // namespace lrc
