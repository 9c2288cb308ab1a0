// One engine frame of the synthetic scene, and the load of its scene file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/synthetic_scene.hpp"
#include "common/physics.hpp"
#include "common/tween.hpp"

namespace lrc::bench {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

ContentDir content() { return ContentDir{LRC_CONTENT_DIR}; }

// Fails the benchmark when the scene did not come out as built, so a broken scene never
// reports a fast frame.
bool sceneProblems(benchmark::State& state, const std::vector<std::string>& problems) {
    if (problems.empty()) return false;
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    state.SkipWithError("the synthetic scene has problems");
    return true;
}

void BM_SyntheticFrame(benchmark::State& state) {
    Engine e;
    SceneBuild b = buildSyntheticScene(e, content());
    if (sceneProblems(state, b.problems)) return;
    for (int i = 0; i < 120; ++i) e.frame(kFrame);  // every tween, sequence and pair under way

    for (auto _ : state) e.frame(kFrame);

    // Proof of work: what the scene did per frame while measured.
    int entered = 0, stayed = 0, ticks = 0;
    for (Component* c : b.components) {
        if (auto* t = dynamic_cast<SynthTool*>(c)) entered += t->entered, stayed += t->stayed;
        if (auto* t = dynamic_cast<SynthTimer*>(c)) ticks += t->ticks;
    }
    state.counters["colliders"] = physics().colliderCount();
    state.counters["pairs"] = physics().pairCount();
    state.counters["tweens"] = tweens().count();
    state.counters["enters"] = benchmark::Counter(entered, benchmark::Counter::kAvgIterations);
    state.counters["stays"] = benchmark::Counter(stayed, benchmark::Counter::kAvgIterations);
    state.counters["seqTicks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SyntheticFrame)->Unit(benchmark::kMicrosecond);

// The synthetic scene as a file in a folder of its own, removed at exit.
const fs::path& sceneFile() {
    static struct File {
        fs::path dir, path;
        File() {
            dir = fs::temp_directory_path() / ("lrc-bench-" + std::to_string(::getpid()));
            path = dir / "scenes" / "Synthetic.json";
            writeSyntheticScene(path);
        }
        ~File() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } file;
    return file.path;
}

// Parse and check only: JSON, component types, field names.
void BM_ParseSceneFile(benchmark::State& state) {
    const fs::path& file = sceneFile();
    registerSyntheticComponents();
    for (auto _ : state) {
        ScenePlan plan = prepareSceneFile(content(), file);
        benchmark::DoNotOptimize(plan.roots.data());
        if (!plan.ok() && sceneProblems(state, plan.problems.fatal)) return;
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMillisecond);

// Parse, build, wire and show, into a fresh engine each time (the engine's making and
// unmaking are not timed). Pictures are only checked to exist, never rasterized.
void BM_LoadSceneFile(benchmark::State& state) {
    const fs::path& file = sceneFile();
    registerSyntheticComponents();
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Engine>();
        installSceneLoader(*e, LRC_CONTENT_DIR);
        eventLog().clear();
        state.ResumeTiming();

        bool ok = loadSceneFile(*e, file);

        state.PauseTiming();
        bool clean = ok;
        for (auto& l : eventLog().entries()) clean = clean && l.kind != "error";
        if (!clean) {
            state.SkipWithError("the synthetic scene file did not load cleanly");
            return;
        }
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrc::bench

// `lrc_bench --write-scene FILE` writes the synthetic scene file (the peer project reads it).
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-scene") == 0) {
        if (lrc::bench::writeSyntheticScene(argv[2])) return 0;
        std::fprintf(stderr, "lrc_bench: cannot write %s\n", argv[2]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
