/*
 * Speaks a recorded prompt when a listed object appears in its scene, and repeats it after a quiet
 * spell. start() reads rows of scene, object path and clip from a JSON table; update() then
 * compares each object's visibility with the last frame and calls say() when it has just appeared.
 * current_ points into rows_, so the rows must not be changed while it is set.
 */
#include "shell/SpokenPrompts.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/assets.hpp"
#include "common/engine.hpp"
#include "common/input.hpp"
#include "common/log.hpp"
#include "common/prefs.hpp"
#include "shell/SoundManager2.hpp"

namespace lrc {

void SpokenPrompts::describe(Describe<SpokenPrompts>& d) {
    d.field("table", &SpokenPrompts::table).field("repeatAfter", &SpokenPrompts::repeatAfter);
    d.expect("an AudioSource on the prompts' own object", [](const SpokenPrompts& p) {
        return p.gameObject().get<AudioSource>() != nullptr;
    });
}

void SpokenPrompts::start() {
    rows_.clear();
    auto file = resolveAsset(table);
    std::ifstream in(file);
    // Parsing throws nothing and allows comments; a missing or malformed file ends up as a
    // non-array and takes the error path below.
    nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false, true) : nlohmann::json();
    if (!j.is_array()) return logError("SpokenPrompts: cannot read the prompt table '" + table + "'");
    for (auto& r : j) {
        // An absent key reads as null, which is no string, so one bad row is logged and skipped
        // while the rest load.
        if (!r.is_object() || !r.value("scene", nlohmann::json()).is_string() ||
            !r.value("show", nlohmann::json()).is_string() || !r.value("clip", nlohmann::json()).is_string()) {
            logError("SpokenPrompts: " + table + ": a row without scene, show and clip: " + r.dump());
            continue;
        }
        rows_.push_back({r["scene"], r["show"], Clip{"sounds/" + r["clip"].get<std::string>()}});
    }
}

void SpokenPrompts::update() {
    // Scenes carry their own copy of the service; only the one the run kept speaks.
    if (&SoundManager2::instance().gameObject() != gameObject().parent()) return;
    Engine& e = engine();
    // Clearing the flags lets objects already visible when a scene opens count as newly shown.
    if (e.activeScene() != scene_) {
        scene_ = e.activeScene();
        current_ = nullptr;
        for (auto& r : rows_) r.shown = false;
    }
    // A finger held down (driving, spraying, dragging) is a child at work, not a quiet spell.
    if (pointer().presses() != presses_ || pointer().isDown()) {
        presses_ = pointer().presses();
        quiet_ = 0;
    }
    // A paused game adds no quiet time; otherwise real seconds count, so slow motion does not
    // delay a repeat.
    if (e.timeScale > 0) quiet_ += e.unscaledDeltaTime();
    const bool off = e.prefs().getInt("PromptsOff") == 1;
    for (auto& r : rows_) {
        if (r.scene != scene_) continue;
        GameObject* o = e.findPath(r.show);
        bool shown = o && o->activeInHierarchy();
        // Speaks only on the change from hidden to shown. If two rows appear in one frame, the
        // later one cuts off the earlier and becomes current.
        if (shown && !r.shown && !off) say(r);
        // Kept up to date with prompts off too, so switching them on does not announce what was
        // already visible.
        r.shown = shown;
        if (!shown && current_ == &r) current_ = nullptr;
    }
    // say() resets quiet_, so with repeatAfter at 10 an untouched screen hears the prompt about
    // every 10 seconds.
    if (current_ && !off && quiet_ >= repeatAfter) say(*current_);
}

void SpokenPrompts::say(const Row& r) {
    current_ = &r;
    quiet_ = 0;
    eventLog().add("sound", r.clip.path.substr(7));  // "sounds/" off: the check names the clip
    if (auto* src = gameObject().get<AudioSource>()) {
        // Stopping first keeps two prompts from talking over each other.
        src->stop();
        src->playOneShot(r.clip);
    }
}

}  // namespace lrc
