/*
 * Resolves stored bindings by name at the moment they fire. invoke() runs problem() first, and
 * only an empty answer lets it look up the target, component and action again and call it without
 * further checks.
 */
#include "common/binding.hpp"

#include "common/component.hpp"
#include "common/log.hpp"

namespace lrc {

std::string Binding::problem() const {
    GameObject* o = target.get();
    if (!o) return "binding target " + (target.label.empty() ? std::string("(unset)") : target.label) + " is missing";
    Component* c = o->getByTypeName(component);
    if (!c) return "object '" + o->path() + "' has no component " + component;
    const ActionInfo* a = c->type().action(method);
    if (!a) return component + " has no action " + method;
    // Only a surplus argument is refused. An action that takes one passes without hasArg and is
    // then called with arg as it stands.
    if (hasArg && !a->takesArg) return component + "." + method + " takes no argument";
    return {};
}

void Binding::invoke() const {
    std::string why = problem();
    if (!why.empty()) {
        logErrorOnce("binding:" + why, why);
        return;
    }
    Component* c = target.get()->getByTypeName(component);
    c->type().action(method)->call(*c, arg);
}

void invokeAll(const std::vector<Binding>& bindings) {
    // A handler may load a scene or destroy objects; copy so the list can change under us.
    std::vector<Binding> copy = bindings;
    for (auto& b : copy) b.invoke();
}

}  // namespace lrc
