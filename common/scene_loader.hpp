// Scene files into objects: content/scenes/<Name>.json and content/prefabs/<name>.json,
// described in docs/scene-format.md. A scene is read and checked first; only a
// file that parses and names known types replaces the current scene. All
// field values and references are set before any component of the scene gets
// awake/onEnable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/engine.hpp"
#include "common/scene_format.hpp"

namespace lrc {

/// Reads content/scenes/scenes.json into `e.sceneList` and makes `e` load scenes from
/// `contentDir`. A scene whose file does not exist is reported as unknown; a broken
/// file (bad JSON, unknown component type, missing prefab) logs one line and keeps
/// the current scene; unknown fields, bad references and missing assets log one line
/// each and the scene still loads.
void installSceneLoader(Engine& e, std::filesystem::path contentDir);

/// Replaces the current scene with a scene file anywhere on disk (tests, tools); the
/// active scene takes the file's stem as its name. Prefabs come from the installed
/// content folder, else from the folder above the file's folder. False when the file
/// is broken (logged; the current scene stays).
bool loadSceneFile(Engine& e, const std::filesystem::path& file);

/// The plan of scene `name` from the installed content folder, read but not built and
/// nothing logged; a plan with a fatal problem when there is no such scene.
ScenePlan readScenePlan(Engine& e, const std::string& name);

/// A copy of content/prefabs/<name>.json under `parent` (null = a scene root),
/// shown once built and wired; null when the prefab is broken (logged).
GameObject* instantiatePrefab(Engine& e, const std::string& name, GameObject* parent = nullptr);

/// What building a plan made, for the validator and tests.
struct SceneBuild {
    std::vector<GameObject*> tops;         ///< the plan's root objects, in order
    std::vector<Component*> components;    ///< every component created, in hierarchy order
    std::vector<std::string> problems;     ///< one line per value, reference or asset problem
};

/// Builds a plan that has no fatal problems under `parent` (null = scene roots):
/// objects, components, values, then references. The top objects stay hidden until
/// then; with `activate` they are shown (as the file says) at the end, so awake and
/// onEnable see a wired scene.
SceneBuild buildPlan(Engine& e, const ContentDir& content, const ScenePlan& plan, GameObject* parent, bool activate);

}  // namespace lrc
