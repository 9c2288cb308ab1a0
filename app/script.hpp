// Automation scripts: one command a line, parsed whole before anything runs so a
// typo late in a long script is reported at once, with its line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/math.hpp"

namespace lrc::app {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Near };

/// The operator's text ("==", "~=", ...).
const char* opText(Op op);

struct Check {
    enum class Kind { Scene, Active, Inactive, Missing, Field, Pref, Static, Sound, Loaded, Count };
    Kind kind = Kind::Scene;
    std::string name;               ///< scene, target, pref key, static name or sound name
    std::vector<std::string> path;  ///< field checks: component then field then sub-fields
    Op op = Op::Eq;
    std::string value;              ///< right-hand side as written (quotes removed)
    bool quoted = false;            ///< the value was quoted: compare it as a string
    std::string text;               ///< the check as written, for messages
};

/// Where the pointer goes: the centre of a target, or a world point.
struct Place {
    std::string target;             ///< empty when `world` is used
    Vec2 world;
};

struct Command {
    enum class Kind { Wait, Frames, Click, Press, Release, Move, Drag, Hold, Until, Expect, Screenshot, Dump, Key, Log, Load,
                      Include, Probe,
                      // random play and control flow (app/monkey.cpp)
                      Monkey, Touch, If, Else, While, End, Try };
    Kind kind = Kind::Wait;
    int line = 0;                   ///< 1-based line in the script file
    std::string file;               ///< the script file it came from, as messages name it (set by loadScript)
    Place from, to;                 ///< click/press/hold/drag use `from`; move/drag go `to`
    double seconds = 0;             ///< wait, hold, over (move/drag), timeout (until), pause (probe)
    long long frames = 0;
    Check check;
    std::string text;               ///< file name, key name, log text, scene name or included file; monkey: names to avoid
    std::vector<Command> then;      ///< `if CHECK then COMMAND` and `try COMMAND`: the command (empty for a block `if`)
};

struct ParseError {
    int line;
    std::string message;
    std::string file;               ///< empty: the script parsed
};

struct Script {
    std::vector<Command> commands;
    std::vector<ParseError> errors;
};

/// Parses one script's text; `include` stays a command for loadScript to expand.
Script parseScript(const std::string& source);

/// Reads the script at `path` with every script it includes expanded in place (paths
/// relative to the including file). Unreadable files and include cycles are errors at
/// the including line; every command and error names its file as `label` does for the
/// first one. An unreadable first file is one error at line 0.
Script loadScript(const std::filesystem::path& path, const std::string& label);

/// A single check as written after `expect`/`until`; nullopt with `error` set when malformed.
std::optional<Check> parseCheck(const std::string& text, std::string& error);

/// A decimal number, the whole text (an optional leading '+'; no spaces); nullopt otherwise.
std::optional<double> parseNumber(const std::string& text);
/// Parts of `s` between `sep`s, empty ones included.
std::vector<std::string> splitOn(const std::string& s, char sep);

/// Default duration of `move` and `drag`, and timeout of `until`, in seconds.
constexpr double kDefaultOver = 0.5;
constexpr double kDefaultTimeout = 30;

}  // namespace lrc::app
