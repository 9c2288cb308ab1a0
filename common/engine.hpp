// The engine: owns the scene objects, runs the frame (input, fixed steps,
// updates, sequences, scheduled calls, systems), destroys at the end of the
// frame and loads scenes. One engine per process; `engine()` reaches it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/component.hpp"
#include "common/log.hpp"
#include "common/object.hpp"

namespace lrc {

class Prefs;
class Platform;
class AudioBackend;

/// An engine subsystem (physics, tweens, animators, particles...).
class System {
public:
    virtual ~System() = default;
    virtual void fixedStep(float /*dt*/) {}       ///< once per fixed step, after fixedUpdate
    virtual void update(float /*dt*/) {}          ///< once per frame, after sequences
    virtual void objectDestroyed(GameObject&) {}  ///< before the object is freed
    virtual void sceneUnloaded() {}
};

struct Camera {
    Vec2 position;            ///< world units
    float orthoSize = 5;      ///< half the view height in world units (10 tall)
    int screenW = 1920, screenH = 1080;
    float pixelsPerUnit() const { return screenH / (2 * orthoSize); }
    Vec2 screenToWorld(Vec2 s) const {
        float k = 1 / pixelsPerUnit();
        return {position.x + (s.x - screenW * 0.5f) * k, position.y + (screenH * 0.5f - s.y) * k};
    }
    Vec2 worldToScreen(Vec2 w) const {
        float k = pixelsPerUnit();
        return {(w.x - position.x) * k + screenW * 0.5f, screenH * 0.5f - (w.y - position.y) * k};
    }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine* current();

    // --- time ---------------------------------------------------------------
    float deltaTime() const { return dt_; }              ///< scaled seconds of this frame
    float unscaledDeltaTime() const { return udt_; }
    double time() const { return time_; }               ///< scaled seconds since start
    double unscaledTime() const { return utime_; }
    long long frameCount() const { return frame_; }
    float timeScale = 1;                                 ///< 0 freezes sequences, calls, tweens, physics
    static constexpr float kFixedStep = 0.02f;           ///< seconds of scaled time
    /// A longer frame (the machine slept, a debugger stopped it) counts as this long,
    /// so game time, physics and timed steps move on together and nothing is skipped.
    static constexpr float kMaxFrame = 0.5f;
    static constexpr int kMaxFixedSteps = static_cast<int>(kMaxFrame / kFixedStep + 0.5f);  ///< per frame

    /// One frame of `unscaledDt` seconds.
    void frame(float unscaledDt);

    // --- objects --------------------------------------------------------------
    /// New object, shown, under `parent` (null = scene root).
    GameObject& create(std::string name, GameObject* parent = nullptr);
    /// Copy of `src` with its subtree and components; references into the subtree point to the copies.
    GameObject& instantiate(const GameObject& src, GameObject* parent = nullptr);
    /// Destroys at the end of the frame.
    void destroy(GameObject* o);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    /// First object in hierarchy order with this name that is active in the hierarchy.
    GameObject* find(const std::string& name) const;
    /// A path of names from a root ("Canvas/PrivacyPanel/AcceptButton"); active objects only unless `includeHidden`.
    GameObject* findPath(const std::string& path, bool includeHidden = false) const;
    /// Every object with the tag that is active in the hierarchy, in hierarchy order.
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    GameObject* findWithTag(const std::string& tag) const;
    /// First active object carrying component T.
    template <class T> T* findComponent() const {
        for (auto& r : roots_)
            if (auto* t = r->getInChildren<T>()) return t;
        return nullptr;
    }
    /// Shows several objects at once: every flag is set before any awake or enable notice.
    void showTogether(const std::vector<GameObject*>& objects);
    /// Visits every object depth-first in hierarchy order.
    void forEach(const std::function<void(GameObject&)>& fn) const;

    // --- scenes ---------------------------------------------------------------
    std::vector<std::string> sceneList;    ///< scene number n is entry n
    /// Reads a scene and returns the step that builds its objects, or an empty
    /// function (after logging why) when it cannot; the current scene stays then.
    std::function<std::function<void(Engine&)>(const std::string& name)> scenePreparer;
    /// Requests a load at the end of the frame; unknown names log and keep the scene.
    void loadScene(const std::string& name);
    void loadScene(int number);
    const std::string& activeScene() const { return activeScene_; }
    /// frameCount() when the active scene was built: its first frame (starts) has run once frameCount() is past it.
    long long sceneLoadedFrame() const { return sceneLoadedFrame_; }
    /// Loads now (start-up and tests); returns false when the scene could not be built.
    bool loadSceneNow(const std::string& name);

    // --- services ---------------------------------------------------------------
    Camera camera;
    template <class S> S& system() {
        for (auto& s : systems_)
            if (auto* p = dynamic_cast<S*>(s.get())) return *p;
        auto p = std::make_unique<S>();
        S& ref = *p;
        systems_.push_back(std::move(p));
        return ref;
    }
    Prefs& prefs();
    void setPrefs(std::unique_ptr<Prefs> p);
    Platform& platform();
    void setPlatform(std::unique_ptr<Platform> p);
    AudioBackend& audio();
    void setAudio(std::unique_ptr<AudioBackend> a);

    /// The name of the object whose button or pointer handler is running (the pressed button).
    std::string pressedName;
    GameObject* pressedObject() const { return pressed_.get(); }
    void setPressed(GameObject* o) { pressed_ = Obj(o); pressedName = o ? o->name() : std::string(); }

    // --- internals used by objects and components ----------------------------
    void registerObject(GameObject& o);
    void unregisterObject(GameObject& o);
    void retag(GameObject& o, const std::string& oldTag);
    void rename(GameObject& o, const std::string& oldName);
    void activated(Component& c);
    void deactivated(Component& c);
    void startSequence(Component& owner, Seq s);
    void stopSequences(Component& owner);
    void invoke(Component& owner, std::function<void()> fn, float seconds, std::string name);
    void cancelInvoke(Component& owner, const std::string& name);
    bool isInvoking(const Component& owner, const std::string& name) const;
    std::vector<std::shared_ptr<GameObject>>& rootsMutable() { return roots_; }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }


private:
    struct SeqEntry {
        Seq::Handle h;
        Component* owner;
        std::weak_ptr<GameObject> obj;
        bool cancelled = false, running = false;
        long long suspendedFrame = 0;
    };
    struct InvokeEntry {
        std::weak_ptr<GameObject> obj;
        Component* owner;
        std::function<void()> fn;
        double due;
        std::string name;
    };
    void resume(SeqEntry& e);
    std::shared_ptr<GameObject> cloneTree(const GameObject& src, GameObject* parent,
                                          std::unordered_map<const GameObject*, GameObject*>& map);
    void runSequences();
    void runInvokes();
    void runStarts();
    void flushDestroyed();
    void doLoad(const std::string& name);
    void fixedSteps();

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::unordered_map<std::string, std::unordered_set<GameObject*>> byName_, byTag_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<Component*> updaters_, fixedUpdaters_, pendingStart_;
    std::vector<std::unique_ptr<SeqEntry>> seqs_;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::shared_ptr<GameObject>> toDestroy_;
    std::string pendingLoad_, activeScene_;
    bool hasPendingLoad_ = false;
    Obj pressed_;
    float dt_ = 0, udt_ = 0, fixedAcc_ = 0;
    double time_ = 0, utime_ = 0;
    long long frame_ = 0, sceneLoadedFrame_ = 0;
    unsigned long long nextSerial_ = 1;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<AudioBackend> audio_;
};

/// The current engine.
Engine& engine();

// Short forms game code uses.
inline float deltaTime() { return engine().deltaTime(); }
inline void setTimeScale(float s) { engine().timeScale = s; }
/// Shows or hides an object; an empty reference logs once and does nothing.
void show(const Obj& o, bool on = true);
inline void hide(const Obj& o) { show(o, false); }

}  // namespace lrc
