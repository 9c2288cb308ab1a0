// little-rescue-crew: the game, its automation script runner and state dump.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/session.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    lrc::app::CommandLine cl = lrc::app::parseCommandLine(args);
    if (cl.exitCode >= 0) {
        std::fputs(cl.out.c_str(), stdout);
        std::fputs(cl.err.c_str(), stderr);
        return cl.exitCode;
    }
    return lrc::app::runSession(cl.options);
}
