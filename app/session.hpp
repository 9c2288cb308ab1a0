// One run of the game: content, engine services, start scene, display, main loop,
// automation script and the state dump at exit.
#pragma once

#include "app/cli.hpp"

namespace lrc::app {

/// Runs the game as the options say; returns the process exit status.
int runSession(const Options& o);

}  // namespace lrc::app
