// Scene files read into a plan of objects to build: JSON parsed (comments
// allowed), prefabs expanded, repeats laid out, component types and field
// names checked. Building the plan into objects is scene_loader's job. The
// format is described in docs/scene-format.md.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/math.hpp"
#include "common/reflect.hpp"

namespace lrc {

/// Problems of one scene, one line each: "<file>: <object path>: <reason>".
struct SceneProblems {
    std::vector<std::string> fatal;     ///< the scene cannot be built (bad JSON, unknown type, missing prefab)
    std::vector<std::string> warnings;  ///< the scene builds; the value in question is left out
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;  ///< the values the file sets
};

/// One object to build, with only the values the file sets.
struct NodeSpec {
    std::string name = "GameObject";
    std::optional<std::string> tag;
    bool active = true;
    bool keep = false;                  ///< survives scene loads (roots only)
    std::optional<Vec3> pos;            ///< local position
    std::optional<float> rot;           ///< degrees about z
    std::optional<Vec3> scale;
    std::optional<Vec2> size;           ///< layout rectangle
    std::vector<ComponentSpec> components;
    std::vector<NodeSpec> children;
};

struct ScenePlan {
    std::string file;                   ///< as messages show it ("content/scenes/CityScene.json")
    std::vector<NodeSpec> roots;
    SceneProblems problems;
    bool ok() const { return problems.fatal.empty(); }
};

/// The content folder: scene files, prefabs and assets.
struct ContentDir {
    std::filesystem::path dir;

    std::filesystem::path sceneFile(const std::string& scene) const { return dir / "scenes" / (scene + ".json"); }
    std::filesystem::path prefabFile(const std::string& prefab) const { return dir / "prefabs" / (prefab + ".json"); }
    std::filesystem::path sceneListFile() const { return dir / "scenes" / "scenes.json"; }
    /// A path as messages show it: from the content folder's own name ("content/scenes/X.json").
    std::string display(const std::filesystem::path& p) const;
    /// Whether a sprite ("sprites/ui/play.svg": that file) or a clip ("sounds/X": its recipe
    /// sounds/X.json, or a file at the path itself or with .wav) exists.
    bool assetExists(const std::string& path, FieldKind kind) const;
};

/// Reads and checks a scene file; the plan's problems say what is wrong.
ScenePlan prepareSceneFile(const ContentDir& content, const std::filesystem::path& file);
/// The same for scene text already in memory; `file` names it in messages.
ScenePlan prepareSceneText(const ContentDir& content, const std::string& file, const std::string& text);
/// A plan of one object: a copy of prefab `name` (content/prefabs/<name>.json) at `parentPath`.
ScenePlan preparePrefab(const ContentDir& content, const std::string& name, const std::string& parentPath);

/// The scene list (content/scenes/scenes.json: an array of scene names); problems are appended.
std::vector<std::string> readSceneList(const ContentDir& content, std::vector<std::string>& problems);

/// Sets a field that holds a value (not a reference or an asset) from JSON;
/// returns what is wrong with the value, or empty when it was set.
std::string setPlainValue(Component& c, const FieldInfo& f, const nlohmann::json& v);

/// Parsers shared by object keys and fields; nullopt when the value does not fit.
/// An array of `minSize`..`maxSize` numbers; missing parts come from `fill`.
std::optional<Vec3> parseVec(const nlohmann::json& v, std::size_t minSize, std::size_t maxSize, Vec3 fill = {});
std::optional<Color> parseColor(const nlohmann::json& v);
/// A short dump of a value for messages.
std::string briefJson(const nlohmann::json& v);

}  // namespace lrc
