// Process-wide run state that outlives scenes, readable by name (automation checks, state dump).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace lrc {

using StaticValue = std::variant<bool, int, float, std::string>;

/// Makes a process-wide value readable by name ("level_Num", "SceneName", ...).
void registerStatic(const std::string& name, std::function<StaticValue()> read);
std::optional<StaticValue> readStatic(const std::string& name);
/// Every registered name with its current value, sorted by name.
std::map<std::string, StaticValue> allStatics();

}  // namespace lrc
