// The synthetic scene the benchmarks measure: a thousand objects with colliders,
// dragged tools, looping tweens and timed sequences. It exists only as scene data
// (content-format JSON), so the frame benchmark, the load benchmark and the peer
// engine's copy of it (bench/peers) all build the very same objects.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ease.hpp"
#include "common/engine.hpp"
#include "common/scene_loader.hpp"

namespace lrc::bench {

struct SyntheticCounts {
    int objects = 1000;        ///< every object of the scene, groups included
    int colliders = 150;       ///< box colliders, all triggers
    int tools = 20;            ///< of the colliders: on bodies, moved every frame like dragged tools
    int tweens = 60;           ///< looping move, scale or rotate tweens
    int sequences = 40;        ///< coroutines waiting in a loop
};

/// Moves its object every frame along an ellipse, as a finger drags a tool, and
/// counts the trigger notices it gets.
class SynthTool : public Behaviour<SynthTool> {
public:
    static constexpr const char* kTypeName = "SynthTool";
    Vec2 centre;          ///< world units
    Vec2 radius{2, 1};    ///< world units
    float speed = 1;      ///< radians per second of scaled time
    float phase = 0;      ///< radians
    int entered = 0, stayed = 0, exited = 0;

    static void describe(Describe<SynthTool>& d) {
        d.field("centre", &SynthTool::centre).field("radius", &SynthTool::radius)
         .field("speed", &SynthTool::speed).field("phase", &SynthTool::phase);
    }
    void update() override;
    void onTriggerEnter(GameObject&) override { ++entered; }
    void onTriggerStay(GameObject&) override { ++stayed; }
    void onTriggerExit(GameObject&) override { ++exited; }
};

/// Starts one looping tween of its object when it starts.
class SynthTween : public Behaviour<SynthTween> {
public:
    static constexpr const char* kTypeName = "SynthTween";
    enum Kind : int { kMove = 0, kScale = 1, kRotate = 2 };
    int kind = kMove;         ///< Kind
    Vec2 end{1, 1};           ///< local position or scale; rotate uses x (degrees)
    float time = 1;           ///< seconds of scaled time per run
    int ease = static_cast<int>(Ease::InOutSine);

    static void describe(Describe<SynthTween>& d) {
        d.enumField("kind", &SynthTween::kind, {"move", "scale", "rotate"})
         .field("end", &SynthTween::end).field("time", &SynthTween::time).ease("ease", &SynthTween::ease);
    }
    void start() override;
};

/// A sequence that waits `every` seconds, counts, and waits again, for ever.
class SynthTimer : public Behaviour<SynthTimer> {
public:
    static constexpr const char* kTypeName = "SynthTimer";
    float every = 0.25f;      ///< seconds of scaled time
    int ticks = 0;

    static void describe(Describe<SynthTimer>& d) { d.field("every", &SynthTimer::every); }
    void start() override { startSequence(run()); }

private:
    Seq run();
};

/// Registers the engine's components and the three above (idempotent).
void registerSyntheticComponents();

/// The scene as a scene file's JSON; object and component order is fixed.
nlohmann::ordered_json syntheticScene(const SyntheticCounts& counts = {});
/// The same as the text of a scene file, laid out as one is written by hand.
std::string syntheticSceneText(const SyntheticCounts& counts = {});

/// Writes the scene file; false when it cannot be written.
bool writeSyntheticScene(const std::filesystem::path& file, const SyntheticCounts& counts = {});

/// Builds the scene into `e` through the scene loader, shown and wired; sprites are
/// checked against `content` (never rasterized).
SceneBuild buildSyntheticScene(Engine& e, const ContentDir& content, const SyntheticCounts& counts = {});

}  // namespace lrc::bench
