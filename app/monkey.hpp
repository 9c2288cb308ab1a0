// Scripted random play and control flow: `monkey`, `touch`, `if`/`else`/`end`,
// `while`/`end` and `try`. Parsed here for the script parser, run by ScriptRunner.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/script.hpp"

namespace lrc::app {

/// One script line, as the script parser reads it (used for the command after `then`/`try`).
using LineParser = bool (*)(const std::string& line, Command& cmd, std::string& error);

/// A command word this file parses.
bool isPlayCommand(const std::string& head);
bool parsePlayCommand(const std::string& head, const std::string& rest, Command& cmd, std::string& error,
                      LineParser parseLine);

/// Reports every `if`/`while` without its `end`, and every `else`/`end` without its opener.
void checkBlocks(Script& s);

/// A block `if` or a `while`: a line that an `end` closes.
bool opensBlock(const Command& c);
/// From the block opener at `i`: its `else` (when `toElse` and it has one) or its `end`.
std::size_t blockClose(const std::vector<Command>& cmds, std::size_t i, bool toElse);
/// From the `else` or `end` at `i`: the line that opened its block.
std::size_t blockOpener(const std::vector<Command>& cmds, std::size_t i);

/// What the monkey never presses by default: the pause panel's way out of the mission.
inline constexpr const char* kMonkeyAvoids = "HomeButton";

}  // namespace lrc::app
