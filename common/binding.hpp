// A connection from a button click or a pointer event to a component method,
// stored as data and resolved by name when it fires.
#pragma once

#include <string>
#include <vector>

#include "common/object.hpp"

namespace lrc {

struct Binding {
    Obj target;              ///< object carrying the component
    std::string component;   ///< component type name, e.g. "Loading2"
    std::string method;      ///< action name, e.g. "LoadGame"
    std::string arg;         ///< optional string argument
    bool hasArg = false;

    /// Calls the action; an unresolvable binding logs once and does nothing.
    void invoke() const;
    /// Empty when the binding resolves, else the reason.
    std::string problem() const;
};

void invokeAll(const std::vector<Binding>& bindings);

}  // namespace lrc
