// Headless frames of the demo scene with the software renderer at 1920x1080: the
// engine frame and the drawing into the offscreen surface, pictures already rasterized.
#include <benchmark/benchmark.h>

#include "app/demo.hpp"
#include "common/assets.hpp"
#include "common/registry.hpp"
#include "common/scene_loader.hpp"
#include "platform/display.hpp"

namespace lrc::bench {
namespace {

void BM_HeadlessDemoFrame(benchmark::State& state) {
    setAssetRoots({LRC_CONTENT_DIR, LRC_GEN_DIR});
    registerEngineComponents();
    app::registerDemoComponents();
    Display display(DisplayOptions{.headless = true, .mute = true});
    if (!display.ok()) return state.SkipWithError("no offscreen renderer");
    Engine e;
    e.setAudio(makeMixerAudio(true, true));
    installSceneLoader(e, LRC_CONTENT_DIR);
    if (!e.loadSceneNow("Demo")) return state.SkipWithError("the demo scene does not load");
    for (int i = 0; i < 60; ++i) {  // every picture rasterized, the tweens under way
        e.frame(1.0f / 60);
        display.render(e);
    }

    for (auto _ : state) {
        e.frame(1.0f / 60);
        display.render(e);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rasterized"] = display.stats().rasterized;
}
BENCHMARK(BM_HeadlessDemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lrc::bench
