// Content check of every scene in the scene list (`--validate`, CI).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lrc {

/// Builds every scene of content/scenes/scenes.json, in list order, into one fresh
/// headless engine (so objects a scene keeps are there for the later ones, as in play)
/// without showing anything, so no component runs. Reports each problem as
/// "<file>: <object path>: <problem>": bad JSON, unknown types and fields, unresolved
/// references and bindings, missing sprites and sound recipes, each component's
/// declared expectations and its validate(). A listed scene whose file does not exist
/// yet, or a scene file that is not listed, is a note, not a problem: it goes to
/// `notes`, or to stderr when that is null.
/// Component types must be registered first (registerGameComponents()). The scratch
/// engine becomes the current engine while it lives: call this when no other engine runs.
std::vector<std::string> validateScenes(const std::filesystem::path& contentDir,
                                        std::vector<std::string>* notes = nullptr);

}  // namespace lrc
