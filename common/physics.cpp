/*
 * Finds overlaps between enabled box colliders through Box2D and turns them into enter, stay and
 * exit calls on the components of both objects. The scene transforms lead: each fixed step copies
 * them into sensor bodies, runs Box2D, settles its raw notices into a sorted pair list and then
 * calls the handlers; nothing is written back to the transforms. A collider holds a slot index
 * into the entries, and pairs refer to slots but are keyed by ids that are not reused. This lets
 * handlers detach colliders in the middle of a delivery.
 */
#include "common/physics.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

namespace lrc {

namespace {

// Colliders of a zero-sized rectangle still get a box Box2D can test.
constexpr float kMinHalf = 1e-4f;

// Searches the engine's list without adding anything; callers treat null as nothing to do, for
// example when the object has no engine.
PhysicsSystem* existingSystem(const Component& c) {
    GameObject* o = c.owner();
    if (!o || o->isInert() || !o->engine()) return nullptr;
    for (auto& s : o->engine()->systems())
        if (auto* p = dynamic_cast<PhysicsSystem*>(s.get())) return p;
    return nullptr;
}

bool live(const GameObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

bool wantsBody(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

// --- components -------------------------------------------------------------------

void BoxCollider::onEnable() {
    if (GameObject* o = owner(); o && o->engine()) o->engine()->system<PhysicsSystem>().attach(*this);
}

void BoxCollider::onDisable() {
    if (slot_.index < 0) return;
    if (auto* s = existingSystem(*this)) s->detach(*this);
}

Vec2 BoxCollider::localSize() const {
    // Both sides must be 0 to take over the object's layout rectangle; a size of (0, 5) is used as
    // given.
    if (size.x == 0 && size.y == 0) return gameObject().size;
    return size;
}

BoxCollider::WorldBox BoxCollider::worldBox() const {
    Affine m = gameObject().localToWorld();
    Vec2 s = m.scale(), ls = localSize();
    // Half extents include the world scale: a 100 by 50 box on an object scaled by 2 gives 100 by
    // 50. The absolute value keeps them from going negative when a size is.
    return {m.apply(offset), {std::fabs(ls.x) * s.x * 0.5f, std::fabs(ls.y) * s.y * 0.5f}, m.rotationDeg()};
}

void Rigidbody2D::onEnable() {
    // Only marks the object's colliders; the body is swapped at the next sync, so switching twice
    // between steps leaves it in place.
    if (auto* s = existingSystem(*this)) s->bodyChanged(gameObject());
}

void Rigidbody2D::onDisable() {
    if (auto* s = existingSystem(*this)) s->bodyChanged(gameObject());
}

// --- the system ---------------------------------------------------------------------

struct PhysicsSystem::Impl : b2ContactListener, b2ContactFilter {
    struct Entry {
        BoxCollider* collider = nullptr;  ///< null: a free slot
        GameObject* obj = nullptr;
        unsigned long long serial = 0;
        std::uint32_t id = 0;             ///< never reused, so stale pair keys cannot match
        b2Body* body = nullptr;
        b2PolygonShape* shape = nullptr;
        bool dynamic = false, kindDirty = false;
        float x = 0, y = 0, angle = 0, hx = -1, hy = -1;  ///< what Box2D was last given
    };
    // A touching pair; announced turns true just before enter is sent, and stays and exits go out
    // only for such pairs.
    struct Pair {
        std::uint64_t key = 0;
        int a = -1, b = -1;  ///< slots; `a` is the side whose object was created first
        bool trigger = false, announced = false;
    };
    struct Raw { int a, b; };
    // Carries references and serials of its own because the pair is erased, and its slots may be
    // in use again, before the exit is delivered.
    struct Exit {
        Obj a, b;
        unsigned long long sa, sb;
        std::uint64_t key;
        bool trigger;
    };
    // Names a pair by key and not by iterator, since handlers may remove pairs while the list is
    // walked.
    struct Ev { unsigned long long sa, sb; std::uint64_t key; };
    enum class Kind { Enter, Stay, Exit };

    b2World world{b2Vec2(0, 0)};
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::vector<Pair> pairs;            ///< touching pairs, sorted by key
    std::vector<Raw> begins, ends;      ///< gathered during Step
    std::vector<Exit> exits, exitsNow;  ///< exits waiting for the next delivery
    std::vector<Ev> evs;                ///< scratch delivery list
    std::uint32_t nextId = 1;
    bool stepping = false;              ///< Box2D also ends contacts when we destroy bodies: ignore those
    long long steps = 0;
    int count = 0;

    Impl() {
        world.SetAllowSleeping(false);  // a sleeping body moved by SetTransform never reports
        world.SetContinuousPhysics(false);  // nothing has a velocity
        world.SetContactListener(this);
        world.SetContactFilter(this);
        entries.reserve(256);
        pairs.reserve(128);
        begins.reserve(64);
        ends.reserve(64);
        evs.reserve(128);
    }

    static int slotOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

    // Handlers do not run from here: Box2D locks its world during Step, and bodies could not be
    // destroyed then. The slots are noted and dealt with in settle.
    void BeginContact(b2Contact* c) override {
        if (stepping) begins.push_back({slotOf(c->GetFixtureA()), slotOf(c->GetFixtureB())});
    }
    void EndContact(b2Contact* c) override {
        if (stepping) ends.push_back({slotOf(c->GetFixtureA()), slotOf(c->GetFixtureB())});
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return entries[static_cast<std::size_t>(slotOf(fa))].obj != entries[static_cast<std::size_t>(slotOf(fb))].obj;
    }

    Entry& at(int s) { return entries[static_cast<std::size_t>(s)]; }

    /// The pair of two slots in its fixed order (older object first).
    Pair makePair(int x, int y) {
        const Entry& ex = at(x);
        const Entry& ey = at(y);
        bool swap = ey.serial < ex.serial || (ey.serial == ex.serial && ey.id < ex.id);
        Pair p;
        p.a = swap ? y : x;
        p.b = swap ? x : y;
        // The older side's id fills the upper half: ids 7 and 3 with 7 on the older object give 7
        // * 2^32 + 3, whichever way round Box2D reports them.
        p.key = (std::uint64_t(at(p.a).id) << 32) | at(p.b).id;
        return p;
    }
    std::vector<Pair>::iterator find(std::uint64_t key) {
        // Needs pairs sorted by key; settle keeps that by inserting at the lower bound, and
        // erasing does not disturb it.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? it : pairs.end();
    }
    void queueExit(const Pair& p) {
        const Entry& a = at(p.a);
        const Entry& b = at(p.b);
        exits.push_back({Obj(a.obj), Obj(b.obj), a.serial, b.serial, p.key, p.trigger});
    }
    void dropPairs(int s) {
        std::erase_if(pairs, [&](const Pair& p) {
            if (p.a != s && p.b != s) return false;
            // A pair whose enter was not sent leaves silently, so handlers do not get an exit
            // without an enter.
            if (p.announced) queueExit(p);
            return true;
        });
    }
    void destroyBody(Entry& e) {
        if (e.body) world.DestroyBody(e.body);
        e.body = nullptr;
        e.shape = nullptr;
    }

    void build(int s, Entry& e, Vec2 c, float angle, float hx, float hy) {
        e.dynamic = wantsBody(*e.obj);
        b2BodyDef bd;
        // Only pairs with a dynamic side are tested, so bodies are dynamic and scenery static.
        bd.type = e.dynamic ? b2_dynamicBody : b2_staticBody;
        bd.position.Set(c.x, c.y);
        bd.angle = angle;
        bd.allowSleep = false;
        bd.gravityScale = 0;
        bd.fixedRotation = true;
        e.body = world.CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        shape.m_radius = 0;  // the skin would make boxes touch 2 cm early
        b2FixtureDef fd;
        fd.shape = &shape;
        // Sensors report overlaps without pushing, so bodies stay where the transforms put them.
        fd.isSensor = true;
        fd.density = 0;
        fd.userData.pointer = static_cast<uintptr_t>(s);
        // CreateFixture clones the shape, so the pointer to the clone is kept; sync resizes that
        // one, not the local.
        e.shape = static_cast<b2PolygonShape*>(e.body->CreateFixture(&fd)->GetShape());
        e.x = c.x, e.y = c.y, e.angle = angle, e.hx = hx, e.hy = hy;
    }

    void sync() {
        for (int s = 0; s < static_cast<int>(entries.size()); ++s) {
            Entry& e = at(s);
            if (!e.collider) continue;
            if (e.kindDirty) {
                e.kindDirty = false;
                if (e.body && wantsBody(*e.obj) != e.dynamic) {
                    // Must be done by hand: EndContact is ignored outside Step, so destroying the
                    // body queues no exits. The new body then begins its contacts afresh.
                    dropPairs(s);
                    destroyBody(e);
                }
            }
            BoxCollider::WorldBox w = e.collider->worldBox();
            float angle = w.angleDeg * kDegToRad;
            float hx = std::max(w.half.x, kMinHalf), hy = std::max(w.half.y, kMinHalf);
            if (!e.body) {
                build(s, e, w.center, angle, hx, hy);
                continue;
            }
            // Resizing the shape in place keeps the contact, so a growing box sends no exit.
            bool reshape = hx != e.hx || hy != e.hy;
            if (reshape) {
                e.shape->SetAsBox(hx, hy);
                e.shape->m_radius = 0;
                e.hx = hx, e.hy = hy;
            }
            // A resized box needs SetTransform even when it has not moved, as that is what updates
            // its bounds in the broad phase.
            if (reshape || w.center.x != e.x || w.center.y != e.y || angle != e.angle) {
                e.body->SetTransform(b2Vec2(w.center.x, w.center.y), angle);
                e.x = w.center.x, e.y = w.center.y, e.angle = angle;
            }
        }
    }

    bool valid(const Raw& r) { return at(r.a).collider && at(r.b).collider; }

    /// Turns the step's raw begin/end notices into pair changes; new pairs land in `evs`.
    void settle() {
        // Ends are applied first, so a pair that ended and began again in one step finishes as
        // touching.
        for (const Raw& r : ends) {
            if (!valid(r)) continue;
            auto it = find(makePair(r.a, r.b).key);
            if (it == pairs.end()) continue;
            if (it->announced) queueExit(*it);
            pairs.erase(it);
        }
        ends.clear();
        evs.clear();
        for (const Raw& r : begins) {
            if (!valid(r)) continue;
            Pair p = makePair(r.a, r.b);
            auto it = std::lower_bound(pairs.begin(), pairs.end(), p.key,
                                       [](const Pair& q, std::uint64_t k) { return q.key < k; });
            if (it != pairs.end() && it->key == p.key) continue;
            // Fixed for the life of the pair, so changing isTrigger while touching cannot send a
            // trigger enter and a collision exit.
            p.trigger = at(p.a).collider->isTrigger || at(p.b).collider->isTrigger;
            pairs.insert(it, p);
            evs.push_back({at(p.a).serial, at(p.b).serial, p.key});
        }
        begins.clear();
    }

    static void sendTo(GameObject& self, GameObject& other, Kind k, bool trigger) {
        const auto& comps = self.components();
        for (std::size_t i = 0; i < comps.size(); ++i) {  // a handler may add components
            // Checked before each component, because the one before may have hidden or destroyed
            // the object.
            if (!live(self)) return;
            Component& c = *comps[i];
            if (!(c.hooks() & kHookContact) || !c.enabled()) continue;
            switch (k) {
                case Kind::Enter: trigger ? c.onTriggerEnter(other) : c.onCollisionEnter(other); break;
                case Kind::Stay: if (trigger) c.onTriggerStay(other); break;
                case Kind::Exit: trigger ? c.onTriggerExit(other) : c.onCollisionExit(other); break;
            }
        }
    }
    static void sendBoth(GameObject& a, GameObject& b, Kind k, bool trigger) {
        // Keep both alive even if a handler loads a scene at once.
        auto keepA = a.shared_from_this(), keepB = b.shared_from_this();
        sendTo(a, b, k, trigger);
        sendTo(b, a, k, trigger);
    }

    // Creation order decides first, which makes the delivery independent of the order in which
    // Box2D found the contacts.
    static bool before(const Ev& x, const Ev& y) {
        if (x.sa != y.sa) return x.sa < y.sa;
        if (x.sb != y.sb) return x.sb < y.sb;
        return x.key < y.key;
    }

    /// Sends the pairs listed in `evs` (enter or stay); each is looked up again
    /// since an earlier handler may have ended it.
    void sendListed(Kind k) {
        std::sort(evs.begin(), evs.end(), before);
        for (const Ev& ev : evs) {
            auto it = find(ev.key);
            if (it == pairs.end() || it->announced != (k == Kind::Stay)) continue;
            GameObject& a = *at(it->a).obj;
            GameObject& b = *at(it->b).obj;
            if (!live(a) || !live(b)) continue;
            // Set before the handlers run: one that detaches a collider then queues the matching
            // exit. After sendBoth the iterator may be invalid and must not be used.
            it->announced = true;
            sendBoth(a, b, k, it->trigger);
        }
    }

    void deliver() {
        // Swapped out first, so exits queued by handlers during this delivery wait in exits for
        // the next one.
        exitsNow.swap(exits);
        std::sort(exitsNow.begin(), exitsNow.end(),
                  [](const Exit& x, const Exit& y) { return before({x.sa, x.sb, x.key}, {y.sa, y.sb, y.key}); });
        for (Exit& x : exitsNow) {
            GameObject* a = x.a.get();
            GameObject* b = x.b.get();
            if (a && b) sendBoth(*a, *b, Kind::Exit, x.trigger);
        }
        exitsNow.clear();

        sendListed(Kind::Enter);

        // Built after the enters, so a trigger pair gets its first stay in the same step as its
        // enter.
        evs.clear();
        for (const Pair& p : pairs)
            if (p.trigger && p.announced) evs.push_back({at(p.a).serial, at(p.b).serial, p.key});
        sendListed(Kind::Stay);
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Colliders may outlive the system; with index -1 their onDisable returns at once and does not
    // reach for it.
    for (auto& e : impl_->entries)
        if (e.collider) e.collider->slot_.index = -1;
}

void PhysicsSystem::attach(BoxCollider& c) {
    if (c.slot_.index >= 0 || !c.owner()) return;
    Impl& m = *impl_;
    int s;
    if (!m.freeSlots.empty()) {
        s = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        s = static_cast<int>(m.entries.size());
        m.entries.emplace_back();
    }
    Impl::Entry& e = m.at(s);
    e = Impl::Entry{};
    e.collider = &c;
    e.obj = c.owner();
    e.serial = e.obj->serial();
    e.id = m.nextId++;
    c.slot_.index = s;
    ++m.count;
}

void PhysicsSystem::detach(BoxCollider& c) {
    int s = c.slot_.index;
    if (s < 0) return;
    Impl& m = *impl_;
    c.slot_.index = -1;
    // Order matters: queueExit reads the object and serial from the entry, so pairs go before the
    // entry is wiped and the slot is offered again.
    m.dropPairs(s);
    m.destroyBody(m.at(s));
    m.at(s) = Impl::Entry{};
    m.freeSlots.push_back(s);
    --m.count;
}

void PhysicsSystem::bodyChanged(GameObject& o) {
    for (auto& e : impl_->entries)
        if (e.collider && e.obj == &o) e.kindDirty = true;
}

void PhysicsSystem::fixedStep(float dt) {
    Impl& m = *impl_;
    // The transforms go in before Step so that overlaps are judged on current positions, and
    // handlers run only after settle, when the pair list is consistent.
    m.sync();
    m.stepping = true;
    m.world.Step(dt, 1, 1);
    m.stepping = false;
    ++m.steps;
    m.settle();
    m.deliver();
}

void PhysicsSystem::objectDestroyed(GameObject& o) {
    // Colliders leave in onDisable already; this only guards against a missed notice.
    if (impl_->count == 0) return;
    for (std::size_t i = 0; i < impl_->entries.size(); ++i)
        if (auto& e = impl_->entries[i]; e.collider && e.obj == &o) detach(*e.collider);
}

void PhysicsSystem::sceneUnloaded() {
    // Exits between survivors still go out; those with a destroyed side never would.
    std::erase_if(impl_->exits, [](const Impl::Exit& x) { return !x.a || !x.b; });
}

int PhysicsSystem::colliderCount() const { return impl_->count; }
int PhysicsSystem::pairCount() const { return static_cast<int>(impl_->pairs.size()); }
long long PhysicsSystem::stepCount() const { return impl_->steps; }

// Answers from the pair list, in either order, so movement since the last step is not seen yet,
// and pairs without an enter so far count too.
bool PhysicsSystem::touching(const GameObject& a, const GameObject& b) const {
    for (const auto& p : impl_->pairs) {
        const GameObject* x = impl_->at(p.a).obj;
        const GameObject* y = impl_->at(p.b).obj;
        if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
    }
    return false;
}

}  // namespace lrc
