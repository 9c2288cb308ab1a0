// The pause probe: a mission paused in the middle of any wait must stand still until it
// is resumed. One generic comparison of the whole scene instead of a copy of every
// script with hand-written checks at each pause.
#include <cstdio>

#include "app/dump.hpp"
#include "app/runner.hpp"
#include "common/input.hpp"
#include "common/ui.hpp"

namespace lrc::app {

namespace {

// The pause prefab's own names (content/prefabs/pause.json).
const char* const kPauseRoot = "Pause";
const char* const kPauseButton = "Pause/PauseButton";
const char* const kPausePanel = "Pause/PausePanel";
const char* const kResumeButton = "Pause/PausePanel/ResumeButton";

// Every object outside the pause prefab, as the state dump shows it.
nlohmann::ordered_json snapshot(Engine& e) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // The slash in the prefix matters: "Pause/PauseButton" is left out, while an object called
    // "PauseHint" is still compared.
    const std::string root = kPauseRoot, prefix = root + "/";
    nlohmann::ordered_json state = stateJson(e);
    for (auto& o : state["objects"]) {
        const std::string path = o["path"].get<std::string>();
        if (path != root && path.rfind(prefix, 0) != 0) out.push_back(o);
    }
    return out;
}

std::string shortDump(const nlohmann::ordered_json& j) {
    std::string s = j.dump();
    // 157 characters and the three dots make 160, the longest text let through uncut.
    return s.size() > 160 ? s.substr(0, 157) + "..." : s;
}

// The first difference between two snapshots, or empty when they are the same.
std::string firstChange(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after) {
    // Runs to the longer of the two lists, so objects added or lost at the end are noticed.
    // Objects are paired by position, so a changed order counts as a difference too.
    for (std::size_t i = 0; i < before.size() || i < after.size(); ++i) {
        if (i >= before.size()) return "'" + after[i]["path"].get<std::string>() + "' appeared";
        if (i >= after.size() || before[i]["path"] != after[i]["path"])
            return "'" + before[i]["path"].get<std::string>() + "' went away";
        const auto &b = before[i], &a = after[i];
        const std::string path = b["path"].get<std::string>();
        for (auto it = b.begin(); it != b.end(); ++it) {
            // Components are compared field by field further down, so the message can name the
            // component and the field instead of showing the whole array.
            if (it.key() == "components") continue;
            // contains() has to come first, as reading a missing key from a const json object is
            // undefined. A key that is gone is shown as null in the message.
            if (!a.contains(it.key()) || a[it.key()] != it.value())
                return "'" + path + "' " + it.key() + " " + shortDump(it.value()) + " -> " +
                       shortDump(a.value(it.key(), nlohmann::ordered_json()));
        }
        const auto &bc = b["components"], &ac = a["components"];
        // Equal counts are what makes indexing both lists with the same k valid below.
        if (bc.size() != ac.size()) return "'" + path + "' components changed";
        for (std::size_t k = 0; k < bc.size(); ++k)
            for (auto it = bc[k].begin(); it != bc[k].end(); ++it)
                if (!ac[k].contains(it.key()) || ac[k][it.key()] != it.value())
                    return "'" + path + "' " + bc[k]["type"].get<std::string>() + "." + it.key() + " " +
                           shortDump(it.value()) + " -> " + shortDump(ac[k].value(it.key(), nlohmann::ordered_json()));
    }
    return {};
}

// Whether a click on `o` would reach its button: topmost under its centre, and pressable.
bool pressable(Engine& e, GameObject& o) {
    auto* b = o.get<Button>();
    if (!b || !b->enabled() || !b->interactable) return false;
    GameObject* hit = e.system<PointerInput>().raycast(screenCentre(e, o));
    // The ray may hit a child of the button, such as its label, so the parents are searched for
    // the button itself.
    for (; hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

}  // namespace

Step<bool> ScriptRunner::wait(const Command& c, Failure& f) {
    auto closed = [&] {
        f.expected = "expected the game to keep running";
        f.actual = "window closed";
        return false;
    };
    long long n = framesFor(c.seconds);
    // A wait under two frames has no middle to pause in and runs straight through.
    if (probeSeconds_ <= 0 || n < 2) {
        if (co_await runFrames(n)) co_return true;
        co_return closed();
    }
    // The probe's own frames come on top of the wait, which still gets all of its n frames: 31 are
    // split into 15 before the probe and 16 after it.
    long long half = n / 2;
    if (!co_await runFrames(half)) co_return closed();
    if (!co_await pauseProbe(f)) co_return false;
    if (co_await runFrames(n - half)) co_return true;
    co_return closed();
}

Step<bool> ScriptRunner::pauseProbe(Failure& f) {
    GameObject* button = findTarget(e_, kPauseButton);
    // Where the game cannot be paused by a click just now, the probe is passed over as a success
    // and not counted. With the pointer already down, the probe's click would end the script's own
    // press.
    if (pointer().isDown() || e_.timeScale == 0 || !button || !pressable(e_, *button)) co_return true;
    // Kept because resuming must bring back this very speed, not just any speed above zero.
    const float scale = e_.timeScale;
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", probeSeconds_);

    Vec2 at = screenCentre(e_, *button);
    pointer().pointerDown(at);
    pointer().pointerUp(at);
    // No frame runs between the click and this test, so the pause button has to act within the
    // click itself.
    if (e_.timeScale != 0 || !findTarget(e_, kPausePanel)) {
        f.expected = "expected the pause button to pause (pause probe)";
        f.actual = "timeScale " + std::to_string(e_.timeScale) + (findTarget(e_, kPausePanel) ? "" : ", no pause panel");
        co_return false;
    }
    ++probes_;
    // Taken once the pause is in force, so changes made by the pause click itself are not held
    // against the scene.
    auto before = snapshot(e_);
    if (!co_await runFrames(framesFor(probeSeconds_))) co_return false;
    auto after = snapshot(e_);
    if (std::string change = firstChange(before, after); !change.empty()) {
        f.expected = std::string("expected nothing to change while paused for ") + secs + " s (pause probe)";
        f.actual = change;
        co_return false;
    }
    // Looked up only now, after the paused frames, so the button is judged in the state in which
    // it is pressed.
    GameObject* resume = findTarget(e_, kResumeButton);
    if (!resume || !pressable(e_, *resume)) {
        f.expected = "expected a pressable resume button after the pause probe";
        f.actual = resume ? "not pressable" : "none";
        co_return false;
    }
    at = screenCentre(e_, *resume);
    pointer().pointerDown(at);
    pointer().pointerUp(at);
    // The comparison is exact, and again made without a frame in between: a game paused at 1 must
    // be back at 1 as soon as the click is over.
    if (e_.timeScale != scale) {
        f.expected = "expected the resume button to resume (pause probe)";
        f.actual = "timeScale " + std::to_string(e_.timeScale);
        co_return false;
    }
    co_return true;
}

}  // namespace lrc::app
