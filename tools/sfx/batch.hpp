#pragma once

#include <filesystem>
#include <ostream>

namespace lrc::sfx {

// Renders `one.json` to `one.wav`; throws RecipeError or a filesystem error.
void renderFile(const std::filesystem::path& recipe, const std::filesystem::path& wav);

// Renders every *.json in `in` to `out/<name>.wav`, printing one line of levels
// per sound to `report` and each failure to `errors`. Returns the failure count.
int renderAll(const std::filesystem::path& in, const std::filesystem::path& out,
              std::ostream& report, std::ostream& errors);

}  // namespace lrc::sfx
