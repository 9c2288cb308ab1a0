// Components: the lifecycle the engine calls, pointer and contact notices,
// timed sequences and scheduled calls. Game classes derive from Behaviour<T>.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/object.hpp"
#include "common/reflect.hpp"
#include "common/sequence.hpp"

namespace lrc {

struct PointerEvent {
    Vec2 screen;               ///< pixels of the 1920x1080 reference screen, y down
    Vec2 world;                ///< the same point in world units of the main camera
    GameObject* pressed = nullptr;  ///< object that received the pointer down
};

/// Which engine hooks a component class overrides (so the engine skips the rest).
enum Hook : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookPointer = 1u << 2,
    kHookDrag = 1u << 3,
    kHookContact = 1u << 4,
};

class Component {
public:
    virtual ~Component();

    GameObject* owner() const { return owner_; }
    /// The owning object; an inert component answers with the inert object.
    GameObject& gameObject() const { return owner_ ? *owner_ : inertObject(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    virtual const TypeInfo& type() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    unsigned hooks() const { return hooks_; }

    // --- lifecycle (never called on a hidden object) -----------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}

    // --- contacts, delivered after the fixed step -------------------------
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onCollisionExit(GameObject& /*other*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerStay(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}

    // --- pointer ----------------------------------------------------------
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

    /// Content problems beyond the declared expectations, for the validator.
    virtual void validate(std::vector<std::string>& /*problems*/) const {}

    // --- timed sequences and scheduled calls ------------------------------
    /// Runs the sequence at once up to its first wait; it ends when the object is hidden or destroyed.
    void startSequence(Seq s);
    void stopAllSequences();
    /// Calls `fn` after `seconds` of scaled time, even if the object is hidden meanwhile; never after destroy.
    void invoke(std::function<void()> fn, float seconds, std::string name = {});
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

    /// Log line helper that names this component and its object once per key.
    void complainOnce(const std::string& what) const;

protected:
    Component() = default;
    Component(const Component& o) : hooks_(o.hooks_), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    unsigned hooks_ = 0;

private:
    friend class GameObject;
    friend class Engine;
    friend void markStandIn(Component& c);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool standIn_ = false;  ///< a shared stand-in for a missing component: stays as it is
    bool awoken_ = false, started_ = false, enableNotified_ = false;
    int updateSlot_ = -1;
};

/// CRTP base: reflection, copying and hook detection for a component class T.
/// T declares `static constexpr const char* kTypeName` and `static void describe(Describe<T>&)`.
template <class T> class Behaviour : public Component {
public:
    static const TypeInfo& typeInfo() {
        static const TypeInfo info = [] {
            TypeInfo t;
            t.name = T::kTypeName;
            t.create = [] { return std::unique_ptr<Component>(new T()); };
            Describe<T> d(t);
            T::describe(d);
            return t;
        }();
        return info;
    }
    const TypeInfo& type() const override { return typeInfo(); }
    std::unique_ptr<Component> clone() const override {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(*this)));
    }

protected:
    Behaviour() { hooks_ = detectHooks(); }
    Behaviour(const Behaviour& o) : Component(o) {}

private:
    template <class F> static constexpr bool overridden(F) { return !std::is_same_v<F, void (Component::*)()>; }
    template <class F> static constexpr bool overriddenP(F) {
        return !std::is_same_v<F, void (Component::*)(const PointerEvent&)>;
    }
    template <class F> static constexpr bool overriddenC(F) {
        return !std::is_same_v<F, void (Component::*)(GameObject&)>;
    }
    static constexpr unsigned detectHooks() {
        unsigned h = 0;
        if (overridden(&T::update)) h |= kHookUpdate;
        if (overridden(&T::fixedUpdate)) h |= kHookFixedUpdate;
        if (overriddenP(&T::onPointerDown) || overriddenP(&T::onPointerUp) || overriddenP(&T::onPointerClick))
            h |= kHookPointer;
        if (overriddenP(&T::onBeginDrag) || overriddenP(&T::onDrag) || overriddenP(&T::onEndDrag)) h |= kHookDrag;
        if (overriddenC(&T::onCollisionEnter) || overriddenC(&T::onTriggerEnter) || overriddenC(&T::onTriggerStay) ||
            overriddenC(&T::onTriggerExit) || overriddenC(&T::onCollisionExit))
            h |= kHookContact;
        return h;
    }
};

template <class T> CRef<T>::CRef(T* c) : obj(c ? c->owner() : nullptr) {}

/// A class's well-known instance: the object of that class that started most
/// recently. Reads as none once that object is destroyed.
template <class T> class Instance {
public:
    void set(T* c) { ref_ = CRef<T>(c); ptr_ = c; }
    T* get() const { return ref_.obj.get() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get() ? ptr_ : &inertComponent<T>(); }

private:
    CRef<T> ref_;
    T* ptr_ = nullptr;
};

}  // namespace lrc
