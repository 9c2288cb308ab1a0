#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "voice.hpp"

namespace lrc::sfx {

// `source` is only used to name the recipe in error messages.
Recipe parseRecipe(const nlohmann::json& json, const std::string& source);

Recipe loadRecipe(const std::filesystem::path& path);

}  // namespace lrc::sfx
