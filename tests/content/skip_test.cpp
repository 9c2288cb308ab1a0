// The skip button of the truck levels, played by the game itself from a preference store
// written before the run: with Skip = 1 the first press skips the assembling and the second
// the fueling; with no mission finished the button never shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli.hpp"
#include "app/session.hpp"
#include "common/prefs.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

struct Session {
    fs::path dir = fs::temp_directory_path() / ("lrc-skip-" + std::to_string(::getpid()));
    Session() { fs::create_directories(dir); }
    ~Session() { fs::remove_all(dir); }

    int play(const std::string& scene, bool finishedBefore, const std::string& script) {
        fs::remove_all(dir / "prefs");
        fs::create_directories(dir / "prefs");
        if (finishedBefore) Prefs(dir / "prefs" / Prefs::fileName).setInt("Skip", 1);
        std::ofstream(dir / "skip.lrc") << "until scene " << scene << " timeout 3\n"
                                        << "until active AssemblingPanel timeout 7\nframes 2\n" << script;
        app::Options o;
        o.headless = true;
        o.mute = true;
        o.seed = 1;
        o.scene = scene;
        o.script = (dir / "skip.lrc").string();
        o.prefsDir = (dir / "prefs").string();
        return app::runSession(o);
    }
};

TEST(SkipButton, WithAMissionFinishedBeforeItSkipsTheAssemblingThenTheFueling) {
    Session run;
    for (const char* scene : {"DesertScene", "MountainScene"}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(run.play(scene, true,
                           "expect active SkipButton\nwait 0.6\nclick SkipButton\n"
                           "expect active FuelingPanel\nexpect inactive AssemblingPanel\nexpect inactive grid\n"
                           "expect active SkipButton\nwait 0.6\nclick SkipButton\n"
                           "expect active GamePanel\nexpect inactive FuelingPanel\nexpect inactive SkipButton\n"
                           "until active Accelerator_Left timeout 1\n"),
                  0);
        EXPECT_EQ(run.play(scene, false, "expect inactive SkipButton\nwait 30\nexpect inactive SkipButton\n"), 0);
    }
}

}  // namespace
}  // namespace lrc
