/*
 * Keeps the tree of game objects, drives their components frame by frame, and runs sequences,
 * delayed calls and scene changes. Objects are owned through the root and child lists, while the
 * name and tag indexes hold plain pointers that must be updated with them. Destroying an object or
 * loading a scene by request is only queued; frame() carries it out after the updates, so code
 * running in a frame doesn't lose objects under its feet. Loops over components and sequences go
 * by index with a fixed count, and entries dropped meanwhile are emptied first and erased later.
 */
#include "common/engine.hpp"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "common/audio.hpp"
#include "common/platform.hpp"
#include "common/prefs.hpp"

namespace lrc {

namespace {
// Set by the constructor and again by frame(), so with several engines the one built or stepped
// last answers engine().
Engine* gCurrent = nullptr;
// Slack for rounding in summed frame times, so that a call due exactly now doesn't slip to the
// next frame.
constexpr double kTimeEps = 1e-6;

using Index = std::unordered_map<std::string, std::unordered_set<GameObject*>>;
void eraseOne(Index& m, const std::string& key, GameObject* o) {
    auto it = m.find(key);
    if (it == m.end()) return;
    it->second.erase(o);
    if (it->second.empty()) m.erase(it);
}
// The set has no order, so the lowest serial, meaning the oldest active object, decides between
// equal names or tags.
GameObject* firstActive(const Index& m, const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy() && (!best || o->serial() < best->serial())) best = o;
    return best;
}
}  // namespace

Engine* Engine::current() { return gCurrent; }
// Needs a current engine; the pointer is null before one is built and after the current one is
// gone.
Engine& engine() { return *gCurrent; }
double sequenceClock() { return gCurrent ? gCurrent->time() : 0.0; }

Engine::Engine() {
    gCurrent = this;
    eventLog().clock = [this] { return utime_; };
}

// The objects go first, because flushDestroyed() still tells the systems about each of them.
// Sequence frames are raw handles and have to be destroyed by hand. The shared pointer and log
// clock are cleared only if they still belong to this engine, not to a newer one.
Engine::~Engine() {
    for (auto& r : roots_) destroy(r.get());
    flushDestroyed();
    for (auto& e : seqs_)
        if (e->h) e->h.destroy();
    seqs_.clear();
    systems_.clear();
    if (gCurrent == this) {
        gCurrent = nullptr;
        eventLog().clock = nullptr;
    }
}

// --- services ------------------------------------------------------------------

Prefs& Engine::prefs() {
    if (!prefs_) {
        // The process id keeps programs running at the same time from sharing this default file.
        auto file = std::filesystem::temp_directory_path() / ("lrc-prefs-" + std::to_string(getpid()) + ".json");
        prefs_ = std::make_unique<Prefs>(file);
    }
    return *prefs_;
}
// Frees the previous Prefs, so a reference obtained from prefs() must not be kept across this
// call.
void Engine::setPrefs(std::unique_ptr<Prefs> p) { prefs_ = std::move(p); }

Platform& Engine::platform() {
    if (!platform_) platform_ = std::make_unique<Platform>();
    return *platform_;
}
void Engine::setPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }

AudioBackend& Engine::audio() {
    if (!audio_) audio_ = std::make_unique<RecordingAudio>();
    return *audio_;
}
void Engine::setAudio(std::unique_ptr<AudioBackend> a) { audio_ = std::move(a); }

// --- objects ---------------------------------------------------------------------

void Engine::registerObject(GameObject& o) {
    o.serial_ = nextSerial_++;
    byName_[o.name()].insert(&o);
    byTag_[o.tag()].insert(&o);
}

void Engine::unregisterObject(GameObject& o) {
    eraseOne(byName_, o.name(), &o);
    eraseOne(byTag_, o.tag(), &o);
}

// The object already carries its new name, so the old key has to be passed in to find its index
// entry.
void Engine::rename(GameObject& o, const std::string& oldName) {
    eraseOne(byName_, oldName, &o);
    byName_[o.name()].insert(&o);
}

void Engine::retag(GameObject& o, const std::string& oldTag) {
    eraseOne(byTag_, oldTag, &o);
    byTag_[o.tag()].insert(&o);
}

// An inert parent counts as none and the object becomes a root. A root is treated as if its parent
// were active.
GameObject& Engine::create(std::string name, GameObject* parent) {
    if (parent && parent->isInert()) parent = nullptr;
    auto o = std::make_shared<GameObject>(std::move(name), this);
    registerObject(*o);
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(o);
    o->refreshActive(parent ? parent->activeInHierarchy() : true);
    return *o;
}

// Copies the subtree depth first and records each source and copy in `map`. The copies are indexed
// but not yet activated, and their references may still point into the source; instantiate()
// finishes both.
std::shared_ptr<GameObject> Engine::cloneTree(const GameObject& src, GameObject* parent,
                                              std::unordered_map<const GameObject*, GameObject*>& map) {
    auto o = std::make_shared<GameObject>(src.name(), this);
    o->tag_ = src.tag_;
    registerObject(*o);
    o->parent_ = parent;
    o->activeSelf_ = src.activeSelf_;
    o->localPosition = src.localPosition;
    o->localRotation = src.localRotation;
    o->localScale = src.localScale;
    o->size = src.size;
    map[&src] = o.get();
    for (auto& c : src.components_) {
        auto copy = c->clone();
        copy->owner_ = o.get();
        o->components_.push_back(std::move(copy));
    }
    for (auto& ch : src.children_) o->children_.push_back(cloneTree(*ch, o.get(), map));
    return o;
}

GameObject& Engine::instantiate(const GameObject& src, GameObject* parent) {
    if (parent && parent->isInert()) parent = nullptr;
    std::unordered_map<const GameObject*, GameObject*> map;
    auto root = cloneTree(src, parent, map);
    // References into the copied subtree point to the copies.
    auto remap = [&](Obj& r) {
        auto it = map.find(r.get());
        // The new Obj would not carry the old label, so it is saved and put back. Targets outside
        // the copied subtree are not in the map and stay as they are.
        if (it != map.end()) { std::string label = r.label; r = Obj(it->second); r.label = label; }
    };
    for (auto& [from, to] : map) {
        (void)from;
        for (auto& c : to->components_) {
            // Only fields listed in the component's type are remapped; a reference kept in an
            // unlisted member is not touched here.
            for (const FieldInfo& f : c->type().fields) {
                switch (f.kind) {
                    case FieldKind::Object: remap(f.ref<Obj>(*c)); break;
                    case FieldKind::ComponentRef: remap(*static_cast<Obj*>(f.ptr(*c))); break;
                    case FieldKind::ObjectList: for (auto& r : f.ref<std::vector<Obj>>(*c)) remap(r); break;
                    case FieldKind::Bindings:
                        for (auto& b : f.ref<std::vector<Binding>>(*c)) remap(b.target);
                        break;
                    default: break;
                }
            }
        }
    }
    (parent ? parent->children_ : roots_).push_back(root);
    // Activation waits until references are remapped and the copy is in the tree, so whatever
    // reacts to it sees a finished object.
    root->refreshActive(parent ? parent->activeInHierarchy() : true);
    return *root;
}

// Queues the object once; null, inert and already queued objects are ignored. Until the flush it
// stays in the tree and the indexes, and the queue's shared pointer keeps it alive.
void Engine::destroy(GameObject* o) {
    if (!o || o->isInert() || o->destroyPending_) return;
    o->destroyPending_ = true;
    toDestroy_.push_back(o->shared_from_this());
}

void Engine::flushDestroyed() {
    // Destroy notices may queue further objects. Each batch is moved out first, and the loop
    // repeats until nothing new arrives.
    while (!toDestroy_.empty()) {
        auto batch = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& o : batch) {
            // Part of a subtree already gone?
            bool attached = o->parent_ ? std::find(o->parent_->children_.begin(), o->parent_->children_.end(), o) !=
                                             o->parent_->children_.end()
                                       : std::find(roots_.begin(), roots_.end(), o) != roots_.end();
            if (!attached) continue;
            // Notices go out while the subtree is still attached and indexed; only then do the
            // systems and indexes let go of it.
            o->notifyDestroyRecursive();
            std::function<void(GameObject&)> forget = [&](GameObject& g) {
                for (auto& s : systems_) s->objectDestroyed(g);
                unregisterObject(g);
                g.activeInHierarchy_ = false;
                for (auto& ch : g.children_) forget(*ch);
            };
            forget(*o);
            auto& list = o->parent_ ? o->parent_->children_ : roots_;
            // The batch holds its own shared pointer, so the object outlives this erase and its
            // parent link can still be cleared.
            std::erase(list, o);
            o->parent_ = nullptr;
        }
    }
}

GameObject* Engine::find(const std::string& name) const { return firstActive(byName_, name); }

GameObject* Engine::findPath(const std::string& path, bool includeHidden) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets a trailing slash count: "a/" splits into "a" and an empty name.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    std::function<GameObject*(const std::vector<std::shared_ptr<GameObject>>&, std::size_t)> walk =
        [&](const std::vector<std::shared_ptr<GameObject>>& list, std::size_t i) -> GameObject* {
        for (auto& o : list) {
            if (o->name() != parts[i] || o->destroyPending_) continue;
            if (!includeHidden && !o->activeInHierarchy()) continue;
            if (i + 1 == parts.size()) return o.get();
            // A dead end doesn't stop the search: if the first "a" has no "b", "a/b" is still
            // looked for under the next "a".
            if (auto* r = walk(o->children_, i + 1)) return r;
        }
        return nullptr;
    };
    return parts.empty() ? nullptr : walk(roots_, 0);
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    if (auto it = byTag_.find(tag); it != byTag_.end())
        for (GameObject* o : it->second)
            if (o->activeInHierarchy()) out.push_back(o);
    std::sort(out.begin(), out.end(), [](GameObject* x, GameObject* y) { return x->serial() < y->serial(); });
    return out;
}

GameObject* Engine::findWithTag(const std::string& tag) const { return firstActive(byTag_, tag); }

// All flags are set and the changes collected before anyone is notified, so a component reacting
// to one object finds the others already shown. Objects that are already on are skipped, which
// also covers duplicates in the list.
void Engine::showTogether(const std::vector<GameObject*>& objects) {
    std::vector<std::shared_ptr<GameObject>> changed;
    for (GameObject* o : objects) {
        if (!o || o->isInert() || o->activeSelf_) continue;
        o->activeSelf_ = true;
        o->collectChanges(o->parent_ ? o->parent_->activeInHierarchy_ : true, changed);
    }
    GameObject::notifyChanged(changed);
}

// Visits inactive objects too. The size is read again on each pass, so `fn` may create objects,
// and those appended to a list still being walked are visited as well.
void Engine::forEach(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        fn(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i]);
    };
    for (std::size_t i = 0; i < roots_.size(); ++i) visit(*roots_[i]);
}

void show(const Obj& o, bool on) { o->setActive(on); }

// --- lifecycle -------------------------------------------------------------------

void Engine::activated(Component& c) {
    // This flag pairs each onEnable with one onDisable, however often the state is refreshed.
    if (c.enableNotified_) return;
    c.enableNotified_ = true;
    if (c.hooks() & kHookUpdate) updaters_.push_back(&c);
    if (c.hooks() & kHookFixedUpdate) fixedUpdaters_.push_back(&c);
    // onEnable runs at once, but start() waits for runStarts(), and the update loops skip the
    // component until then.
    if (!c.started_) pendingStart_.push_back(&c);
    c.onEnable();
}

void Engine::deactivated(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    // Slots are set to null instead of erased, because a loop may be walking these lists by index;
    // frame() removes the empty ones from the two update lists.
    for (auto* list : {&updaters_, &fixedUpdaters_, &pendingStart_})
        std::replace(list->begin(), list->end(), &c, static_cast<Component*>(nullptr));
    c.onDisable();
}

void Engine::runStarts() {
    // Components enabled by a start() land in the emptied list and wait for the next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        // One start() can switch a later component off and on again, which queues it a second
        // time; it then starts here, and started_ skips the second entry.
        if (!c || c->started_ || !c->enableNotified_) continue;
        c->started_ = true;
        c->start();
    }
}

// --- sequences and scheduled calls ---------------------------------------------------

void Engine::startSequence(Component& owner, Seq s) {
    Seq::Handle h = s.release();
    if (!h) return;
    auto e = std::make_unique<SeqEntry>();
    e->h = h;
    e->owner = &owner;
    e->obj = owner.owner()->weak_from_this();
    SeqEntry& ref = *e;
    seqs_.push_back(std::move(e));
    resume(ref);
}

void Engine::resume(SeqEntry& e) {
    // A coroutine frame must not be destroyed while it is executing. If the body stops its own
    // sequences, stopSequences() sees this flag and only marks the entry, and the frame is freed
    // below.
    e.running = true;
    e.h.resume();
    e.running = false;
    // Keeps runSequences() from resuming it twice in one frame, for instance when it was started
    // from an update().
    e.suspendedFrame = frame_;
    if (e.h.done() || e.cancelled) {
        e.h.destroy();
        e.h = {};
    }
}

void Engine::stopSequences(Component& owner) {
    for (auto& e : seqs_) {
        if (e->owner != &owner || !e->h) continue;
        e->cancelled = true;
        if (!e->running) {
            e->h.destroy();
            e->h = {};
        }
    }
}

void Engine::runSequences() {
    if (timeScale == 0) return;  // frozen while paused
    // Sequences started during this loop are appended past `n`; they have already run their first
    // part. Finished entries are erased only after the loop, so the indexes hold.
    std::size_t n = seqs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SeqEntry& e = *seqs_[i];
        if (!e.h || e.cancelled || e.suspendedFrame == frame_) continue;
        if (e.obj.expired()) { e.h.destroy(); e.h = {}; continue; }
        if (time_ + kTimeEps >= e.h.promise().wakeAt) resume(e);
    }
    std::erase_if(seqs_, [](const std::unique_ptr<SeqEntry>& e) { return !e->h; });
}

// The delay runs on scaled time, so it stands still while timeScale is 0. A zero delay set from
// update() still runs in the same frame.
void Engine::invoke(Component& owner, std::function<void()> fn, float seconds, std::string name) {
    invokes_.push_back({owner.owner()->weak_from_this(), &owner, std::move(fn), time_ + seconds, std::move(name)});
}

// An empty name cancels all waiting calls of this owner.
void Engine::cancelInvoke(Component& owner, const std::string& name) {
    std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.owner == &owner && (name.empty() || e.name == name); });
}

bool Engine::isInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.owner == &owner && (name.empty() || e.name == name); });
}

void Engine::runInvokes() {
    // Due calls are taken out of the list before any of them runs, so they may schedule or cancel
    // others without upsetting the loop. A call they add waits for the next frame.
    std::vector<InvokeEntry> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        auto obj = it->obj.lock();
        if (!obj || obj->destroyPending()) { it = invokes_.erase(it); continue; }
        if (time_ + kTimeEps >= it->due) { due.push_back(std::move(*it)); it = invokes_.erase(it); continue; }
        ++it;
    }
    // Calls that fell due in one long frame run in the order they were due.
    std::stable_sort(due.begin(), due.end(), [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
    // Checked again, because an earlier call in this batch may have destroyed the object.
    for (auto& e : due)
        if (auto obj = e.obj.lock(); obj && !obj->destroyPending()) e.fn();
}

// --- frame -------------------------------------------------------------------------

void Engine::fixedSteps() {
    // Leftover time carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01. The small tolerance stops rounding from delaying a step that is due.
    fixedAcc_ += dt_;
    int steps = 0;
    while (fixedAcc_ + 1e-5f >= kFixedStep && steps < kMaxFixedSteps) {
        fixedAcc_ -= kFixedStep;
        ++steps;
        std::size_t n = fixedUpdaters_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = fixedUpdaters_[i]; c && c->started_) c->fixedUpdate();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(kFixedStep);
    }
    if (steps == kMaxFixedSteps) fixedAcc_ = 0;  // a long stall must not spiral
}

void Engine::frame(float unscaledDt) {
    gCurrent = this;
    if (!(unscaledDt >= 0)) unscaledDt = 0;  // a clock that ran backwards or gave NaN
    unscaledDt = std::min(unscaledDt, kMaxFrame);
    udt_ = unscaledDt;
    // With timeScale 0 game time stops, but utime_, which stamps the event log, goes on.
    dt_ = unscaledDt * timeScale;
    utime_ += unscaledDt;
    time_ += dt_;
    ++frame_;

    fixedSteps();
    // Starts come before updates, so a component enabled earlier gets start() and its first
    // update() in the same frame.
    runStarts();
    // Components enabled during these updates are appended past `n` and wait for the next frame.
    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = updaters_[i]; c && c->started_) c->update();
    runInvokes();
    runSequences();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->update(dt_);

    std::erase(updaters_, nullptr);
    std::erase(fixedUpdaters_, nullptr);
    flushDestroyed();
    if (hasPendingLoad_) {
        // Cleared before loading, so a load requested while the new scene is being built is kept
        // for the next frame.
        hasPendingLoad_ = false;
        doLoad(pendingLoad_);
    }
}

// --- scenes ------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) {
    eventLog().add("load", name);
    if (std::find(sceneList.begin(), sceneList.end(), name) == sceneList.end()) {
        logError("unknown scene '" + name + "': it is not in the scene list; staying in '" + activeScene_ + "'");
        return;
    }
    // The last request in a frame wins, and the running scene stays until frame() reaches its end.
    pendingLoad_ = name;
    hasPendingLoad_ = true;
}

void Engine::loadScene(int number) {
    if (number < 0 || number >= static_cast<int>(sceneList.size())) {
        eventLog().add("load", "#" + std::to_string(number));
        logError("unknown scene number " + std::to_string(number));
        return;
    }
    loadScene(sceneList[static_cast<std::size_t>(number)]);
}

bool Engine::loadSceneNow(const std::string& name) {
    // The builder is fetched before anything is torn down, so a failed load leaves the current
    // scene as it was.
    auto build = scenePreparer ? scenePreparer(name) : std::function<void(Engine&)>();
    if (!build) {
        if (!scenePreparer) logError("no scene loader is set; cannot load '" + name + "'");
        return false;
    }
    for (auto& r : roots_)
        if (!r->keepOnLoad) destroy(r.get());
    flushDestroyed();
    // Systems are told after the old objects are gone and before the new ones are built, so the
    // two scenes don't mix.
    for (auto& s : systems_) s->sceneUnloaded();
    activeScene_ = name;
    sceneLoadedFrame_ = frame_;
    build(*this);
    return true;
}

void Engine::doLoad(const std::string& name) { loadSceneNow(name); }

}  // namespace lrc
