// The case-finished flags that carry an ambulance case's result to the next scene.
#pragma once

#include "common/component.hpp"

namespace lrc {

class GameManager;

/// The GameManager whose scene started most recently. Its flags stay readable
/// (and writable) after its scene is gone: they are then kept in a detached copy.
class GameManagerInstance {
public:
    void set(GameManager* g) { live_.set(g); }
    /// The live component, or null once its object is gone.
    GameManager* get() const { return live_.get(); }
    /// The live component, else the detached copy of the last one's flags.
    GameManager* operator->() const;
    GameManager& operator*() const { return *operator->(); }
    /// Keeps the flags of a GameManager that is going away.
    void retain(const GameManager& g);

private:
    Instance<GameManager> live_;
};

class GameManager : public Behaviour<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";

    /// One per case (bike-and-car crash, slipping, stomach pain, car hit); the one set marks the case just finished.
    bool L1 = false, L2 = false, L3 = false, L4 = false;

    static inline GameManagerInstance instance;

    static void describe(Describe<GameManager>& d);

    void start() override { instance.set(this); }
    void onDestroy() override {
        if (instance.get() == this) instance.retain(*this);
    }
};

}  // namespace lrc
