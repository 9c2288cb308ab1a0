// Component types by name, for scene data. Registration is one explicit list per
// module (no self-registering statics a linker could drop).
#pragma once

#include <map>
#include <string>

#include "common/reflect.hpp"

namespace lrc {

class Registry {
public:
    template <class T> void add() { add(T::typeInfo()); }
    void add(const TypeInfo& t) { types_[t.name] = &t; }
    const TypeInfo* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return types_; }

private:
    std::map<std::string, const TypeInfo*> types_;
};

Registry& registry();

/// Adds the engine's own components (Image, Text, Button, AudioSource, colliders, animators...).
void registerEngineComponents();

}  // namespace lrc
