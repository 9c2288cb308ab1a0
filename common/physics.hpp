// 2D contacts: box colliders, the body component that makes them report, and
// the system that finds touching pairs with Box2D and delivers them after each
// fixed step. Positions always come from transforms; no forces are simulated.
#pragma once

#include <memory>

#include "common/component.hpp"
#include "common/engine.hpp"

namespace lrc {

/// A box on its object: moves, turns and scales with the object's transform.
/// While enabled on a shown object it touches other colliders; a pair reports
/// only when at least one side's object carries a Rigidbody2D.
class BoxCollider : public Behaviour<BoxCollider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vec2 size;               ///< local units; (0, 0) = the object's layout rectangle `size`
    Vec2 offset;             ///< local units from the object's pivot to the box centre
    bool isTrigger = false;  ///< trigger enter/stay/exit instead of collision enter/exit (either side decides)

    static void describe(Describe<BoxCollider>& d) {
        d.field("size", &BoxCollider::size).field("offset", &BoxCollider::offset).field("isTrigger", &BoxCollider::isTrigger);
    }
    void onEnable() override;
    void onDisable() override;

    /// The local size in use (the layout rectangle when `size` is 0, 0).
    Vec2 localSize() const;
    struct WorldBox {
        Vec2 center;          ///< world units
        Vec2 half;            ///< half extents in world units (lossy scale applied)
        float angleDeg = 0;   ///< counter-clockwise about z
    };
    /// The box as the contact test sees it, from the current transform.
    WorldBox worldBox() const;

private:
    friend class PhysicsSystem;
    // Index into the system's table; a copy (instantiate) starts unattached.
    struct Slot {
        int index = -1;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    Slot slot_;
};

/// Marks an object as a body: its colliders report against any collider,
/// scenery against scenery never does. Counts while enabled on a shown object.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    static constexpr const char* kTypeName = "Rigidbody2D";
    enum BodyType : int { kDynamic = 0, kKinematic = 1, kStatic = 2 };
    int bodyType = kKinematic;  ///< BodyType, kept for scene data only: every body follows its transform

    static void describe(Describe<Rigidbody2D>& d) {
        d.enumField("bodyType", &Rigidbody2D::bodyType, {"dynamic", "kinematic", "static"});
    }
    void onEnable() override;
    void onDisable() override;
};

/// Finds touching collider pairs on every fixed step and sends the contact
/// hooks to every enabled component of both objects, after the step, in
/// creation order of the objects. Trigger pairs (either side `isTrigger`) get
/// enter once, stay on every fixed step they touch (the first one included)
/// and exit; other pairs get collision enter and exit.
/// A pair whose object was hidden or destroyed before delivery is skipped; a
/// pair that ends because one side was disabled, hidden or destroyed sends
/// exit, at the next step, to each side that is still shown (never with a
/// destroyed object as the other).
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void fixedStep(float dt) override;
    void objectDestroyed(GameObject& o) override;
    void sceneUnloaded() override;

    /// Colliders taking part now (enabled, on shown objects).
    int colliderCount() const;
    /// Touching pairs as of the last step.
    int pairCount() const;
    /// Whether a collider of `a` touched one of `b` at the last step.
    bool touching(const GameObject& a, const GameObject& b) const;
    long long stepCount() const;

    // --- used by the components ----------------------------------------------
    void attach(BoxCollider& c);
    void detach(BoxCollider& c);
    /// A Rigidbody2D on `o` came or went: its colliders change kind at the next step.
    void bodyChanged(GameObject& o);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The current engine's contact system.
inline PhysicsSystem& physics() { return engine().system<PhysicsSystem>(); }

}  // namespace lrc
