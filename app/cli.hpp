// The executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lrc::app {

struct Options {
    bool headless = false;       ///< no window, no audio device, simulated clock
    bool fullscreen = false;     ///< full screen whatever the game asks
    bool windowed = false;       ///< a window even when the game asks for full screen
    bool mute = false;
    bool validate = false;
    bool realtime = false;       ///< script frames take their time on the wall clock too
    std::string script;          ///< automation script to run, then exit
    std::string prefsDir;        ///< empty = the user's data folder
    std::string scene;           ///< empty = first scene of the scene list
    std::string dumpState;       ///< state dump written at exit
    float dt = 1.0f / 60;        ///< seconds per frame of the simulated clock
    double pauseProbe = 0;       ///< seconds paused in the middle of each script wait; 0 = no probe
    std::optional<unsigned long long> seed;
};

struct CommandLine {
    Options options;
    /// -1: go on and run; else exit at once with this status (after printing `out` / `err`).
    int exitCode = -1;
    std::string out, err;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string helpText();
extern const char* const kVersion;

}  // namespace lrc::app
