/*
 * Carries the parts of drag tools that don't depend on the tool's type: testing an object against
 * a rule's match, small steps that rule handlers can call, and the check of a tool's rules against
 * the scene. Matching takes the tool as well as the object, because a rule may ask for the tool's
 * own name. The check works on the flat rows that DragTool's validate() builds from the tables and
 * appends readable messages to a problem list.
 */
#include "common/drag_tool.hpp"

#include <algorithm>

#include "common/engine.hpp"
#include "common/particles.hpp"
#include "common/ui.hpp"

namespace lrc {

bool Match::matches(const GameObject& o, const GameObject& tool) const {
    switch (by) {
        case By::Any: return true;
        case By::Name: return std::find(values.begin(), values.end(), o.name()) != values.end();
        case By::Tag: return std::find(values.begin(), values.end(), o.tag()) != values.end();
        case By::SameName: return o.name() == tool.name();
    }
    return false;
}

std::string Match::text() const {
    auto list = [this] {
        std::string s;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The last of several values is joined with "or": a, b and c give "a", "b" or "c", and
            // a single value gets no joiner.
            if (i) s += i + 1 == values.size() ? " or " : ", ";
            s += "\"" + values[i] + "\"";
        }
        return s;
    };
    switch (by) {
        case By::Any: return "any object";
        case By::Name: return list();
        case By::Tag: return "tag " + list();
        case By::SameName: return "the tool's own name";
    }
    return {};
}

std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

void burst(const Obj& effect, const GameObject& at) {
    GameObject* fx = effect.operator->();
    if (fx->isInert()) return;
    const Vec3 p = at.position();
    fx->setPosition({p.x, p.y, 0});
    for (int i = 0; i < 2; ++i) playEffect(fx->child(i));
}

GameObject* spray(const Obj& stamp, const Obj& from, const Obj& parent) {
    GameObject* s = stamp.operator->();
    GameObject* f = from.operator->();
    GameObject* p = parent.operator->();
    if (s->isInert() || f->isInert() || p->isInert()) return nullptr;
    // The copy starts as a root and gets its world position there; the move under the parent then
    // keeps that position. Scale comes last, so it ends at 1 whatever the move did to it.
    GameObject& copy = engine().instantiate(*s, nullptr);
    copy.setPosition(f->position());
    copy.localRotation = 0;
    copy.setParent(p, true);
    copy.localScale = {1, 1, 1};
    return &copy;
}

std::optional<float> rub(int& count, const std::vector<RubStage>& stages) {
    ++count;
    // A stage counts only on the exact number: with stages at 3 and 6, the third rub gives the
    // first alpha and the fourth gives none.
    for (const RubStage& s : stages)
        if (s.count == count) return s.alpha;
    return std::nullopt;
}

void setWhiteAlpha(const Obj& o, float alpha) {
    if (auto* im = comp<Image>(o)) im->color = {1, 1, 1, alpha};
}

void placeOnTarget(GameObject& tool, const Obj& hint, GameObject& target) {
    enable<Image>(&target);
    tool.setActive(false);
    // A hidden tool gets no drag end, which would otherwise hide the hint.
    hide(hint);
}

namespace {

// Whether any object of the scene other than the tool matches the target.
bool sceneHas(const Match& target, const GameObject& tool) {
    if (target.by == Match::By::Any) return true;
    bool found = false;
    engine().forEach([&](GameObject& o) {
        if (!found && &o != &tool && target.matches(o, tool)) found = true;
    });
    return found;
}

}  // namespace

void DragToolCheck::check(const GameObject& tool, const std::vector<Row>& rows, const std::vector<Obj>& slots,
                          const char* slotsName, std::vector<std::string>& problems) {
    bool named = false;
    std::size_t needed = 0;
    auto add = [&](std::string p) {  // two rules on the same target are one problem
        if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(std::move(p));
    };
    for (const Row& r : rows) {
        if (!r.self->matches(tool, tool)) continue;
        // Only a match by name counts here; a tool reached just by tag or by an any-object rule is
        // still reported below.
        if (r.self->by == Match::By::Name) named = true;
        needed = std::max(needed, r.slots);
        if (r.check) {
            std::vector<std::string> own;
            r.check(own);
            for (auto& p : own) add(std::move(p));
        }
        if (r.other && !sceneHas(*r.other, tool))
            add("the rule for " + r.self->text() + " touching " + r.other->text() +
                               " has no such target in the scene");
    }
    if (!named) problems.push_back("no rule names a tool \"" + tool.name() + "\" (tag \"" + tool.tag() + "\")");
    // Stops at the first gap: if the rules need 3 entries and the list holds 2, the message names
    // entries 0..2 and entry 2.
    for (std::size_t i = 0; i < needed; ++i)
        if (i >= slots.size() || !slots[i]) {
            problems.push_back("its rules read `" + std::string(slotsName) + "` entries 0.." + std::to_string(needed - 1) +
                               "; entry " + std::to_string(i) + " is not set");
            break;
        }
}

}  // namespace lrc
