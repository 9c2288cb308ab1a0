// The state dump: scene, clock, run state, preferences, audio, log and every object
// with its components' scene fields, as JSON.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/engine.hpp"

namespace lrc::app {

nlohmann::ordered_json stateJson(Engine& e);

/// The dump as the file holds it: one line per top-level key, log entry and object.
std::string stateText(Engine& e);

/// Writes the dump; false with `error` set when the file cannot be written.
bool writeState(Engine& e, const std::filesystem::path& file, std::string& error);

}  // namespace lrc::app
