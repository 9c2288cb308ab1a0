// Shared by the robustness tests: a headless game engine that loads scenes
// through the real loader from a scratch copy of the content folder, and a
// seeded "monkey" that plays it the way a small child does: taps anywhere,
// hammers buttons, drags things across the screen, holds a finger down while
// scenes change, presses escape and freezes time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/assets.hpp"
#include "common/audio.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/log.hpp"
#include "common/prefs.hpp"
#include "common/scene_loader.hpp"
#include "common/ui.hpp"
#include "game/game_register.hpp"
#include "platform/display.hpp"
#include "shell/GameManager.hpp"
#include "shell/MySelection2.hpp"
#include "shell/Selection_firefighter2.hpp"

namespace lrc::robust {

namespace fs = std::filesystem;

inline const fs::path kContent = LRC_CONTENT_DIR;
inline const fs::path kFixtures = fs::path(LRC_TEST_DIR) / "fixtures";

/// The seed of a run: LRC_MONKEY_SEED when set (to replay or explore), else `fallback`.
inline unsigned seedFor(unsigned fallback) {
    const char* s = std::getenv("LRC_MONKEY_SEED");
    return s && *s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : fallback;
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Writes a file; a link in its place (to a real content file) is replaced, never written through.
inline void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    fs::remove(p);
    std::ofstream(p, std::ios::binary) << text;
}

/// Listed scenes that have a file, in list order.
inline std::vector<std::string> scenesWithFiles() {
    std::vector<std::string> problems, out;
    ContentDir c{kContent};
    for (auto& s : readSceneList(c, problems))
        if (fs::is_regular_file(c.sceneFile(s))) out.push_back(s);
    return out;
}

/// A scratch content folder: everything of content/ linked in, the scenes and
/// prefabs folders as real folders (so tests can add files) holding links to the
/// real ones plus the robustness fixtures' prefabs.
class ScratchContent {
public:
    ScratchContent() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() / ("lrc-robust-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        // A folder under this pid is left from a dead process whose pid was reused.
        std::error_code stale;
        fs::remove_all(dir_, stale);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "prefabs");
        for (auto& entry : fs::directory_iterator(kContent)) {
            const auto name = entry.path().filename();
            if (name == "scenes" || name == "prefabs") continue;
            fs::create_symlink(fs::absolute(entry.path()), dir_ / name);
        }
        linkFiles(kContent / "scenes", dir_ / "scenes");
        linkFiles(kContent / "prefabs", dir_ / "prefabs");
        linkFiles(kFixtures / "robustness" / "prefabs", dir_ / "prefabs");
    }
    ~ScratchContent() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const fs::path& dir() const { return dir_; }
    fs::path scene(const std::string& name) const { return dir_ / "scenes" / (name + ".json"); }

private:
    static void linkFiles(const fs::path& from, const fs::path& to) {
        if (!fs::is_directory(from)) return;
        for (auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file() || entry.is_directory())  // prefabs may sit in subfolders
                fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
    }
    fs::path dir_;
};

/// A fresh engine as the game sets it up, headless: own preference file, a
/// recording audio backend, the scene loader on a scratch content folder,
/// process-wide run state back at launch values, and a quiet log.
struct GameTest : ::testing::Test {
    const std::vector<fs::path> savedRoots = assetRoots();
    ScratchContent content;
    /// Set by tests that also draw the frames; it outlives the engine, as in the game.
    std::unique_ptr<Display> display;
    Engine e;

    GameTest() {
        e.setPrefs(std::make_unique<Prefs>(content.dir() / Prefs::fileName));
        e.setAudio(std::make_unique<RecordingAudio>());
        setListenerPaused(false);
        eventLog().clear();
        eventLog().echoErrors = false;
        Selection_firefighter2::level_Num = 0;
        MySelection2::SceneName = "default";
        MySelection2::ActionComplete = "default";
        GameManager::instance.retain(GameManager());
        registerGameComponents();
        setAssetRoots({content.dir()});
        installSceneLoader(e, content.dir());
    }
    ~GameTest() override {
        setListenerPaused(false);
        eventLog().echoErrors = true;
        setAssetRoots(savedRoots);  // the scratch folder goes with the test
    }

    /// Error lines from log position `from` (EventLog::end()) on.
    std::vector<std::string> errors(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& all = eventLog().entries();
        const std::size_t dropped = eventLog().dropped();
        for (std::size_t i = from > dropped ? from - dropped : 0; i < all.size(); ++i)
            if (all[i].kind == "error") out.push_back(all[i].text);
        return out;
    }
    void drawHeadless() { display = std::make_unique<Display>(DisplayOptions{true, false, true, false}); }
    void runFor(float seconds, float dt = 1.0f / 60) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) e.frame(dt);
    }
    /// Prints the distinct error lines of the run with their counts (LRC_MONKEY_VERBOSE=1).
    static void printErrorSummary() {
        const char* v = std::getenv("LRC_MONKEY_VERBOSE");
        if (!v || !*v) return;
        std::map<std::string, int> seen, sounds;
        std::string loads, heard;
        for (auto& l : eventLog().entries()) {
            if (l.kind == "error") ++seen[l.text];
            if (l.kind == "sound") ++sounds[l.text];
            if (l.kind == "load") loads += " " + l.text;
        }
        for (auto& [op, n] : sounds) heard += " " + op + "x" + std::to_string(n);
        std::printf("  loads:%s\n  sounds:%s\n", loads.c_str(), heard.c_str());
        for (auto& [text, n] : seen) std::printf("  %4d x %s\n", n, text.c_str());
    }
};

/// Seeded random play through the real pointer path. Each step is one gesture
/// and the frames it takes.
class Monkey {
public:
    Monkey(Engine& e, unsigned seed) : e_(e), rng_(seed) {}

    /// Draws the frame now and then when set (the painter sees odd content too).
    std::function<void()> draw;
    int drawEvery = 30;

    long long frames() const { return frames_; }
    std::size_t loads() const { return loads_; }

    void play(int gestures) {
        for (int i = 0; i < gestures; ++i) {
            gesture();
            if (std::string bad = firstNonFinite(); !bad.empty() && badTransform.empty()) badTransform = bad;
        }
    }
    /// The first object whose transform stopped being a number, as "path (after gesture n)".
    std::string badTransform;

    std::string firstNonFinite() const {
        std::string bad;
        e_.forEach([&](GameObject& o) {
            const float v[] = {o.localPosition.x, o.localPosition.y, o.localPosition.z, o.localRotation,
                               o.localScale.x,    o.localScale.y,    o.size.x,          o.size.y};
            for (float x : v)
                if (!std::isfinite(x) && bad.empty()) bad = o.path();
        });
        return bad;
    }

    void gesture() {
        const int r = pick(100);
        if (r < 25) tapTarget(true);
        else if (r < 35) tapTarget(false);
        else if (r < 50) tapPoint();
        else if (r < 70) drag();
        else if (r < 77) holdAcross();
        else if (r < 82) mash();
        else if (r < 86) {
            keyboard().press("escape");
            frame();
        } else if (r < 90) {
            e_.timeScale = e_.timeScale == 0 ? 1.0f : 0.0f;
            frame();
        } else {
            wait();
        }
    }

    /// Buttons that leave the scene (pause, home, loading) are pressed only now and then, so play
    /// gets deep into a scene before it moves on.
    bool leaveRarely = false;

    /// Active objects a press would reach; `handlers` keeps those with a pointer handler on the way up.
    std::vector<GameObject*> targets(bool handlers) {
        std::vector<GameObject*> out;
        for (GameObject* o : drawOrder(e_))
            if (isTarget(*o) && (!handlers || handled(o, kHookPointer)) && (!leaveRarely || !leaves(*o) || pick(10) == 0))
                out.push_back(o);
        return out;
    }
    std::vector<GameObject*> draggables() const {
        std::vector<GameObject*> out;
        for (GameObject* o : drawOrder(e_))
            if (isTarget(*o) && handled(o, kHookDrag)) out.push_back(o);
        return out;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    static bool isTarget(const GameObject& o) {
        auto* im = o.get<Image>();
        if (im && im->enabled() && im->raycastTarget) return true;
        auto* tx = o.get<Text>();
        return tx && tx->enabled() && tx->raycastTarget;
    }
    static bool handled(GameObject* o, unsigned hook) {
        for (; o; o = o->parent())
            for (auto& c : o->components())
                if ((c->hooks() & hook) && c->isActiveAndEnabled()) return true;
        return false;
    }
    static bool leaves(const GameObject& o) {
        static const char* const kLeaving[] = {"HomeClick", "clickHome", "LoadGame", "ClickPause",
                                               "OptionClickfirefighter", "OptionClickAmbulance"};
        if (auto* b = o.get<Button>())
            for (auto& x : b->onClick)
                for (const char* m : kLeaving)
                    if (x.method == m) return true;
        return false;
    }
    static bool isDropTarget(const GameObject& g) {
        static const char* const kNames[] = {"waterHole", "petrolHole", "WaterTank", "fuelhole", "dirtImage",
                                             "polishImage", "stretcher"};
        static const char* const kTags[] = {"leave", "stain", "bubble", "drop", "fire"};
        for (const char* n : kNames)
            if (g.name() == n) return true;
        for (const char* t : kTags)
            if (g.tag() == t) return true;
        return false;
    }
    Vec2 centre(const GameObject& o) const {
        Vec2 q[4];
        worldCorners(o, q);
        return e_.camera.worldToScreen({(q[0].x + q[2].x) * 0.5f, (q[0].y + q[2].y) * 0.5f});
    }
    /// Mostly on screen, sometimes past its edges as a finger sliding off does.
    Vec2 randomPoint() {
        if (pick(10) == 0) return {uniform(-600, 2520), uniform(-600, 1680)};
        return {uniform(0, 1920), uniform(0, 1080)};
    }
    template <class T> T* any(const std::vector<T*>& v) {
        return v.empty() ? nullptr : v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    }

    void frame(float dt = 1.0f / 60) {
        const std::string before = e_.activeScene();
        e_.frame(dt);
        ++frames_;
        if (draw && frames_ % drawEvery == 0) draw();
        if (e_.activeScene() != before) ++loads_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    void tap(Vec2 at) {
        pointer().pointerDown(at);
        if (pick(2)) frames(1 + pick(4));
        pointer().pointerUp(at);
        frame();
    }
    void tapTarget(bool buttons) {
        if (GameObject* o = any(targets(buttons))) tap(centre(*o));
        else tapPoint();
    }
    void tapPoint() { tap(randomPoint()); }

    /// Picks up something draggable and drags it to another object (often where it belongs) or anywhere,
    /// rubbing around there for a while.
    void drag() {
        GameObject* o = any(draggables());
        if (!o) return tapPoint();
        Vec2 from = centre(*o), to = randomPoint();
        if (pick(3) != 0) {
            std::vector<GameObject*> all;
            e_.forEach([&](GameObject& g) {
                if (g.activeInHierarchy() && &g != o) all.push_back(&g);
            });
            // Where things belong: a part's slot has the part's name; tools go to what they work on.
            std::vector<GameObject*> fitting;
            for (GameObject* g : all)
                if (g->name() == o->name() || isDropTarget(*g)) fitting.push_back(g);
            if (GameObject* t = any(fitting.empty() || pick(3) == 0 ? all : fitting)) to = centre(*t);
        }
        Obj keep(o);
        pointer().pointerDown(from);
        int steps = 5 + pick(40);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            pointer().pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            frame();
        }
        for (int i = 0, n = pick(3) ? pick(60) : 0; i < n; ++i) {
            pointer().pointerMove({to.x + uniform(-120, 120), to.y + uniform(-80, 80)});
            frame();
        }
        pointer().pointerUp(pointer().position());
        frame();
    }

    /// A finger resting on something while time passes (and scenes may change), moving a little.
    void holdAcross() {
        GameObject* o = any(targets(pick(2) == 0));
        Vec2 at = o ? centre(*o) : randomPoint();
        pointer().pointerDown(at);
        for (int i = 0, n = 20 + pick(200); i < n; ++i) {
            if (pick(8) == 0) pointer().pointerMove({at.x + uniform(-30, 30), at.y + uniform(-30, 30)});
            frame(pick(30) == 0 ? 0.25f : 1.0f / 60);
        }
        pointer().pointerUp(pointer().position());
        frame();
    }

    /// Everything at once: presses on several buttons without letting go, in one frame.
    void mash() {
        auto list = targets(true);
        for (int i = 0, n = 2 + pick(4); i < n; ++i) {
            GameObject* o = any(list);
            Vec2 at = o ? centre(*o) : randomPoint();
            pointer().pointerDown(at);
            if (pick(2)) pointer().pointerMove({at.x + uniform(-40, 40), at.y});
            if (pick(3) == 0) pointer().pointerUp(at);
        }
        frame();
        pointer().pointerUp(pointer().position());
        frame();
    }

    /// Time passing, with now and then a stall (the game clamps a frame to 0.1 s; headless runs
    /// may take longer ones) or a frame of no time at all.
    void wait() {
        static const float kOdd[] = {0.5f, 0.1f, 0.0f};
        int n = 1 + pick(120);
        for (int i = 0; i < n; ++i) frame(pick(40) == 0 ? kOdd[pick(3)] : 1.0f / 60);
    }

    Engine& e_;
    std::mt19937 rng_;
    long long frames_ = 0;
    std::size_t loads_ = 0;
};

}  // namespace lrc::robust
