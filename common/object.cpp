/*
 * Implements the object tree: hierarchy, transforms and shown state of scene objects, plus the
 * references that cope with missing ones. Children are held by shared pointers in their parent or
 * in the engine's root list, while parent_ is a plain back pointer. Showing, hiding and
 * reparenting end in refreshActive, which settles the flags of the subtree and then notifies
 * components and the engine. World values are not stored but worked out from the local fields up
 * the parent chain at each request.
 */
#include "common/object.hpp"

#include <algorithm>

#include "common/component.hpp"
#include "common/engine.hpp"
#include "common/log.hpp"

namespace lrc {

// --- Obj ---------------------------------------------------------------------

Obj::Obj(GameObject* o) {
    if (o && !o->isInert()) w_ = o->shared_from_this();
}

// The temporary lock ends with this call, so the raw pointer does not keep the object alive; fetch
// it again after anything that may destroy objects.
GameObject* Obj::get() const { return w_.lock().get(); }

GameObject* Obj::operator->() const {
    if (GameObject* o = get()) return o;
    if (reported) return &inertObject();
    std::string what = label.empty() ? std::string("an object reference") : label;
    logErrorOnce("missing:" + what, "missing object: " + what + " is not set or no longer exists");
    return &inertObject();
}

GameObject& inertObject() {
    static GameObject* inert = new GameObject("<missing>", nullptr);  // never freed: outlives every engine
    // Whatever a step wrote into the transform through a missing reference goes no further.
    inert->localPosition = {};
    inert->localRotation = 0;
    inert->localScale = {1, 1, 1};
    inert->size = {100, 100};
    return *inert;
}

// --- GameObject ----------------------------------------------------------------

GameObject::GameObject(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string n) {
    if (isInert()) return;
    std::string old = std::move(name_);
    name_ = std::move(n);
    if (engine_) engine_->rename(*this, old);
}

void GameObject::setTag(std::string t) {
    if (isInert()) return;
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    if (engine_) engine_->retag(*this, old);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (GameObject* q = parent_; q; q = q->parent_) p = q->name_ + "/" + p;
    return p;
}

void GameObject::logMissing(const std::string& what) const {
    logErrorOnce(path() + "#" + what, "object '" + path() + "' has no " + what);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on || isInert()) return;
    activeSelf_ = on;
    // Under a hidden parent only activeSelf_ changes: the combined flag stays false and no
    // component is told until the parent is shown.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the hierarchy flags of the whole subtree first, then sends the
// notices in hierarchy order, so an awake sees every object of the subtree shown.
void GameObject::refreshActive(bool parentActive) {
    std::vector<std::shared_ptr<GameObject>> changed;
    collectChanges(parentActive, changed);
    notifyChanged(changed);
}

void GameObject::collectChanges(bool parentActive, std::vector<std::shared_ptr<GameObject>>& out) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;  // children follow their parent, so they are unchanged too
    activeInHierarchy_ = now;
    // Shared ownership keeps the object alive through the notices, even if a handler of an earlier
    // one drops it from the tree.
    out.push_back(shared_from_this());
    for (auto& ch : children_) ch->collectChanges(now, out);
}

void GameObject::notifyChanged(const std::vector<std::shared_ptr<GameObject>>& changed) {
    // A notice may hide, show or destroy other objects: act on each one's state as it is now.
    for (auto& o : changed) {
        if (!o->engine_) continue;
        // The size is read afresh each turn because awake may add components and so move the
        // vector's storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (o->activeInHierarchy_) {
                o->everActive_ = true;
                // The flag is set before the call, so a nested show from inside awake cannot wake
                // the same component twice.
                if (!c.awoken_) { c.awoken_ = true; c.awake(); }
                if (o->activeInHierarchy_ && c.enabled_) o->engine_->activated(c);
            } else {
                o->engine_->stopSequences(c);
                if (c.enabled_) o->engine_->deactivated(c);
            }
        }
    }
}

Obj GameObject::child(int i) const {
    if (i < 0 || i >= childCount()) {
        if (!isInert())
            logErrorOnce(path() + "#child" + std::to_string(i),
                         "object '" + path() + "' has no child " + std::to_string(i) + " (it has " +
                             std::to_string(childCount()) + ")");
        // Said just now, or (a child of the stand-in) when the missing object was reached.
        Obj none;
        none.reported = true;
        return none;
    }
    return Obj(children_[static_cast<std::size_t>(i)]);
}

GameObject* GameObject::findChild(const std::string& n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (engine_ ? engine_->roots() : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int i) {
    if (isInert()) return;
    auto& list = parent_ ? parent_->children_ : engine_->rootsMutable();
    int cur = siblingIndex();
    if (cur >= static_cast<int>(list.size())) return;
    auto self = list[static_cast<std::size_t>(cur)];
    list.erase(list.begin() + cur);
    // The clamp uses the length after removal: of three siblings, moving the first to 5 gives 2,
    // the end of the two that remain.
    i = std::clamp(i, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, self);
}

void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }

bool GameObject::isDescendantOf(const GameObject* o) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == o) return true;
    return false;
}

void GameObject::setParent(GameObject* p, bool keepWorld) {
    if (isInert() || p == parent_) return;
    // isDescendantOf also counts the object itself, so this refuses both self-parenting and loops,
    // which would make the walks up parent_ endless.
    if (p && (p->isInert() || p->isDescendantOf(this) || p->engine_ != engine_)) {
        logErrorOnce(path() + "#reparent", "cannot move '" + path() + "' under that parent");
        return;
    }
    // World values must be taken before relinking, since they are computed through the old parent.
    Affine world = localToWorld();
    Vec3 wpos = position();
    auto self = shared_from_this();
    auto& from = parent_ ? parent_->children_ : engine_->rootsMutable();
    std::erase(from, self);
    parent_ = p;
    (p ? p->children_ : engine_->rootsMutable()).push_back(self);
    if (keepWorld) {
        Affine parentInv = p ? p->localToWorld().inverse() : Affine{};
        // With an unrotated, unscaled parent at (10, 0) and a world position of (12, 0), the local
        // one becomes (2, 0).
        Affine local = parentInv * world;
        // Depth is outside the 2D map and simply adds up along the chain, so the parent's total is
        // subtracted.
        localPosition = {local.tx, local.ty, wpos.z - (p ? p->position().z : 0)};
        localRotation = local.rotationDeg();
        Vec2 s = local.scale();
        // Keep mirrored axes mirrored.
        localScale.x = std::copysign(s.x, localScale.x);
        localScale.y = std::copysign(s.y, localScale.y);
    }
    // Comes last so that handlers see the new parent and the final transform.
    refreshActive(p ? p->activeInHierarchy_ : true);
}

Affine GameObject::localToWorld() const {
    Affine m = localMatrix();
    for (GameObject* q = parent_; q; q = q->parent_) m = q->localMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    Affine m = localToWorld();
    float z = localPosition.z;
    for (GameObject* q = parent_; q; q = q->parent_) z += q->localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::setPosition(Vec3 w) {
    if (isInert()) return;
    Vec2 local = parent_ ? parent_->localToWorld().inverse().apply(w.xy()) : w.xy();
    float pz = 0;
    for (GameObject* q = parent_; q; q = q->parent_) pz += q->localPosition.z;
    localPosition = {local.x, local.y, w.z - pz};
}

float GameObject::rotation() const {
    float r = localRotation;
    for (GameObject* q = parent_; q; q = q->parent_) r += q->localRotation;
    return r;
}

// Moves the local angle by the world difference: parent 30, local 10 and a target of 90 add 50,
// giving local 60 and world 90.
void GameObject::setRotation(float worldDeg) { localRotation += worldDeg - rotation(); }

Vec2 GameObject::lossyScale() const { return localToWorld().scale(); }

Component* GameObject::getByTypeName(const std::string& type) const {
    for (auto& c : components_)
        if (c->type().name == type) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set first because awake may reach for its object.
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && !isInert()) {
        if (!ref.awoken_) { ref.awoken_ = true; ref.awake(); }
        if (ref.enabled_ && activeInHierarchy_) engine_->activated(ref);
    }
    return ref;
}

void GameObject::notifyDestroyRecursive() {
    // Children are told before their parent, so a parent's onDestroy runs after those below it.
    for (auto& ch : children_) ch->notifyDestroyRecursive();
    for (auto& c : components_) {
        if (engine_) {
            engine_->stopSequences(*c);
            if (c->enableNotified_) engine_->deactivated(*c);
        }
        if (c->awoken_) c->onDestroy();
    }
}

}  // namespace lrc
