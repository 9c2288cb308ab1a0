// Scene objects: name, tag, shown flag, hierarchy, transform and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/math.hpp"

namespace lrc {

class Component;
class Engine;
class GameObject;

/// A reference to a scene object that never dangles: it reads as empty once the
/// object is gone. `->` on an empty reference reaches an inert stand-in object
/// (logged once), so a step that needs a missing object does nothing harmful.
class Obj {
public:
    Obj() = default;
    Obj(GameObject* o);  // NOLINT: implicit on purpose
    Obj(const std::shared_ptr<GameObject>& o) : w_(o) {}

    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    GameObject* operator->() const;
    GameObject& operator*() const { return *operator->(); }
    friend bool operator==(const Obj& a, const Obj& b) { return a.get() == b.get(); }

    /// What the reference was meant to be, for the log line ("CityView2.fueling on Canvas/Ctl").
    std::string label;
    /// Its absence was logged where it arose (a child index out of range): `->` adds no second line.
    bool reported = false;

private:
    std::weak_ptr<GameObject> w_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name, Engine* engine = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity ---------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    std::string path() const;   ///< names from the root, '/'-separated
    bool isInert() const { return engine_ == nullptr; }
    Engine* engine() const { return engine_; }
    unsigned long long serial() const { return serial_; }  ///< creation order

    // --- shown / hidden ---------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // --- hierarchy --------------------------------------------------------
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; out of range logs once (with this object's path) and gives an empty reference.
    Obj child(int i) const;
    GameObject* findChild(const std::string& name) const;  ///< direct child by name, or null
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsLastSibling();
    /// Moves under `p` (null = scene root); keepWorld keeps the world position.
    void setParent(GameObject* p, bool keepWorld = true);
    bool isDescendantOf(const GameObject* o) const;

    // --- transform (z rotation in degrees; UI children use pixel units) ----
    Vec3 localPosition;
    float localRotation = 0;     ///< degrees about z, counter-clockwise
    Vec3 localScale{1, 1, 1};
    Vec2 size{100, 100};         ///< layout rectangle size in local units (centred pivot)

    Affine localMatrix() const { return Affine::trs(localPosition.xy(), localRotation, localScale.xy()); }
    Affine localToWorld() const;
    Vec3 position() const;       ///< world position
    void setPosition(Vec3 world);
    float rotation() const;      ///< world z rotation in degrees
    void setRotation(float worldDeg);
    Vec2 lossyScale() const;
    /// Layout rectangle: anchors and pivot are centred, so the anchored position is local x, y.
    Vec2 anchoredPosition() const { return localPosition.xy(); }
    void setAnchoredPosition(Vec2 p) { localPosition.x = p.x; localPosition.y = p.y; }

    // --- components -------------------------------------------------------
    template <class T> T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Component of type T; when missing, logs once and returns an inert stand-in.
    template <class T> T& need() const;
    template <class T> T* getInChildren(bool includeHidden = false) const;
    Component* getByTypeName(const std::string& type) const;
    template <class T> T& add() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- lifetime ---------------------------------------------------------
    /// Survives scene loads (roots only, as the engine keeps roots).
    bool keepOnLoad = false;
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Obj;
    void refreshActive(bool parentActive);
    void collectChanges(bool parentActive, std::vector<std::shared_ptr<GameObject>>& out);
    static void notifyChanged(const std::vector<std::shared_ptr<GameObject>>& changed);
    void notifyDestroyRecursive();
    void logMissing(const std::string& what) const;

    std::string name_, tag_ = "Untagged";
    Engine* engine_ = nullptr;
    unsigned long long serial_ = 0;
    bool activeSelf_ = true, activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool everActive_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// The inert stand-in object that empty references lead to. It is shared, so
/// it ignores being shown, hidden, renamed or moved: each hand-out has its
/// transform back at the defaults.
GameObject& inertObject();
/// Marks a component as a shared stand-in (see inertComponent).
void markStandIn(Component& c);

/// An inert default instance of T, for `need<T>()` on a missing component. It
/// is shared by every missing T, so it ignores being switched on or off.
template <class T> T& inertComponent() {
    static T inert;
    static const bool marked = (markStandIn(inert), true);
    (void)marked;
    return inert;
}

template <class T> T& GameObject::need() const {
    if (auto* t = get<T>()) return *t;
    if (!isInert()) logMissing(std::string("component ") + T::kTypeName);
    return inertComponent<T>();
}

template <class T> T* GameObject::getInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_ && !isInert()) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getInChildren<T>(includeHidden)) return t;
    return nullptr;
}

/// A reference to a component on a scene object; empty once the object is gone.
template <class T> class CRef {
public:
    CRef() = default;
    CRef(T* c);  // NOLINT
    T* get() const {
        GameObject* o = obj.get();
        return o ? o->get<T>() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    /// Never null: a missing component gives the inert stand-in (logged once).
    T* operator->() const { return &ref(); }
    T& ref() const {
        if (T* t = get()) return *t;
        if (GameObject* o = obj.get()) return o->need<T>();
        (void)obj.operator->();  // logs the missing object
        return inertComponent<T>();
    }
    Obj obj;
};

}  // namespace lrc
