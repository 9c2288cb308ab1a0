// Script targets and checks, evaluated against the running engine.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/script.hpp"
#include "common/engine.hpp"

namespace lrc::app {

/// The first object in hierarchy order named `target` (or at the '/'-path `target`
/// from a root) that is active in the hierarchy; hidden ones count with `includeHidden`.
/// Objects waiting for destruction are gone already.
GameObject* findTarget(const Engine& e, const std::string& target, bool includeHidden = false);
/// Visits every object in hierarchy order, skipping subtrees waiting for destruction.
void forEachLive(const Engine& e, const std::function<void(GameObject&)>& fn);
/// Every match, in hierarchy order.
std::vector<GameObject*> findTargets(const Engine& e, const std::string& target, bool includeHidden = false);
/// Centre of an object's layout rectangle on the screen, in pixels (y down).
Vec2 screenCentre(const Engine& e, const GameObject& o);

/// A value read from the game: booleans, numbers, strings, vectors and colours.
struct Value {
    std::variant<bool, double, std::string, std::vector<double>> v;
    bool fromFloat = false;                            ///< compare in float precision
    const std::vector<std::string>* enumNames = nullptr;  ///< an int field that has names
    bool isEase = false;                               ///< an ease curve number
};
std::string formatValue(const Value& v);

/// Reads `TARGET.Component.field[.sub]` given as its dot-separated parts; nullopt with `error` set when it cannot.
std::optional<Value> readField(const Engine& e, const std::vector<std::string>& parts, std::string& error);

/// Compares `actual OP expected`; an expected value that does not fit the actual type sets `error`.
bool compare(const Value& actual, Op op, const std::string& expected, bool quoted, std::string& error);

/// Where the log windows of `sound` and `loaded` start (indexes into eventLog().entries()).
struct LogWindow {
    std::size_t soundFrom = 0;
    std::size_t loadedFrom = 0;
};

struct CheckResult {
    bool ok = false;
    std::string actual;  ///< what was found, for the failure message
};

CheckResult evaluate(Engine& e, const Check& c, const LogWindow& w);

}  // namespace lrc::app
