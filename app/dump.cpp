/*
 * Takes a snapshot of the running engine as JSON and writes it to a file. stateJson gathers the
 * clock, statics, preferences, audio loops, event log and live objects, reading component fields
 * through their registered descriptions. stateText lays the result out in lines, and writeState
 * saves that text. The ordered JSON type keeps keys in the order they are inserted, so the order
 * of the assignments is the order in the file.
 */
#include "app/dump.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/checks.hpp"
#include "common/audio.hpp"
#include "common/prefs.hpp"
#include "common/statics.hpp"

namespace lrc::app {

using Json = nlohmann::ordered_json;

namespace {

// Floats printed as written (0.1, not 0.10000000149011612).
double tidy(double v) {
    // JSON has no notation for infinity or NaN, so both come out as 0.
    if (!std::isfinite(v)) return 0;
    char buf[32];
    // Rounds to seven significant digits and reads the text back as a double: the float 1/60
    // becomes 0.01666667, and 1234567.8 becomes 1234568.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return std::strtod(buf, nullptr);
}

Json vec3(Vec3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

// The type given to ref must be the one that belongs to the field's kind. An ease curve is stored
// as an int and dumped as its number.
Json fieldJson(const Component& c, const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Bool: return f.ref<bool>(c);
        case FieldKind::Int:
        case FieldKind::Ease: return f.ref<int>(c);
        case FieldKind::Float: return tidy(f.ref<float>(c));
        case FieldKind::String: return f.ref<std::string>(c);
        case FieldKind::Color: {
            auto& k = f.ref<Color>(c);
            return Json::array({tidy(k.r), tidy(k.g), tidy(k.b), tidy(k.a)});
        }
        case FieldKind::Vec2: {
            auto& v = f.ref<Vec2>(c);
            return Json::array({tidy(v.x), tidy(v.y)});
        }
        case FieldKind::Vec3: return vec3(f.ref<Vec3>(c));
        case FieldKind::Sprite: return f.ref<Sprite>(c).path;
        case FieldKind::Clip: return f.ref<Clip>(c).path;
        // Null is the signal to componentJson to leave the field out.
        default: return nullptr;
    }
}

Json componentJson(const Component& c) {
    Json j;
    j["type"] = c.type().name;
    j["enabled"] = c.enabled();
    for (const FieldInfo& f : c.type().fields) {
        Json v = fieldJson(c, f);
        // Fields share one JSON object with 'type' and 'enabled', so a field with either name
        // would replace that entry.
        if (!v.is_null()) j[f.name] = std::move(v);
    }
    return j;
}

Json objectJson(const GameObject& o) {
    Json j;
    j["path"] = o.path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = vec3(o.position());
    j["localPosition"] = vec3(o.localPosition);
    j["rotationZ"] = tidy(o.localRotation);
    j["scale"] = vec3(o.localScale);
    j["size"] = Json::array({tidy(o.size.x), tidy(o.size.y)});
    Json comps = Json::array();
    for (auto& c : o.components()) comps.push_back(componentJson(*c));
    j["components"] = std::move(comps);
    return j;
}

Json staticJson(const StaticValue& v) {
    return std::visit([](auto&& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        // Only floats need rounding; the other alternatives convert to JSON as they are.
        if constexpr (std::is_same_v<T, float>) return tidy(x);
        else return x;
    }, v);
}

const char* logKey(const std::string& kind) {
    if (kind == "load") return "scene";
    if (kind == "sound") return "name";
    if (kind == "url") return "url";
    return "text";
}

const char* stateName(AudioSource::State s) {
    switch (s) {
        case AudioSource::State::Playing: return "playing";
        case AudioSource::State::Paused: return "paused";
        case AudioSource::State::Stopped: return "stopped";
    }
    // Reached only for a value outside the enumerators.
    return "stopped";
}

}  // namespace

Json stateJson(Engine& e) {
    Json j;
    j["scene"] = e.activeScene();
    j["time"] = tidy(e.time());
    j["frame"] = e.frameCount();
    j["timeScale"] = tidy(e.timeScale);

    // Starting from an explicit object makes an empty set print as {} instead of null; the same
    // holds for prefs and loops, and for the arrays below.
    Json statics = Json::object();
    for (auto& [k, v] : allStatics()) statics[k] = staticJson(v);
    statics["timeScale"] = tidy(e.timeScale);
    j["statics"] = std::move(statics);

    Json prefs = Json::object();
    for (auto& [k, v] : e.prefs().all()) prefs[k] = v;
    j["prefs"] = std::move(prefs);

    Json loops = Json::object();
    forEachLive(e, [&](GameObject& o) {
        // Loops are keyed by object name, not path, and the first looping source in hierarchy
        // order wins: with two objects named 'Music', only the first one's state is reported.
        for (AudioSource* a : o.getAll<AudioSource>())
            if (a->loop && !loops.contains(o.name())) loops[o.name()] = stateName(a->state());
    });
    j["audio"] = Json{{"listenerPaused", listenerPaused()}, {"loops", std::move(loops)}};

    Json log = Json::array();
    for (const LogEntry& l : eventLog().entries()) {
        Json entry;
        entry["t"] = tidy(l.t);
        entry["kind"] = l.kind;
        // A quit entry without text carries just its time and kind; for other kinds the key is
        // written even when the text is empty.
        if (!l.text.empty() || l.kind != "quit") entry[logKey(l.kind)] = l.text;
        log.push_back(std::move(entry));
    }
    j["log"] = std::move(log);

    Json objects = Json::array();
    forEachLive(e, [&](GameObject& o) { objects.push_back(objectJson(o)); });
    j["objects"] = std::move(objects);
    return j;
}

std::string stateText(Engine& e) {
    // One line per top-level key, per log entry and per object: readable and easy to grep.
    Json j = stateJson(e);
    std::string s = "{";
    bool first = true;
    for (auto& [k, v] : j.items()) {
        s += first ? "\n " : ",\n ";
        first = false;
        // Dumping the key as a JSON value adds its quotes and escapes.
        s += Json(k).dump() + ": ";
        // Only a non-empty array of objects is spread over lines. The emptiness test must come
        // before front(), which needs an element; an empty log prints as [] in the other branch.
        if (v.is_array() && !v.empty() && v.front().is_object()) {
            s += "[";
            for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ",\n  " : "\n  ") + v[i].dump();
            s += "\n ]";
        } else {
            s += v.dump();
        }
    }
    return s + "\n}\n";
}

bool writeState(Engine& e, const std::filesystem::path& file, std::string& error) {
    // Built before the file is opened, so an exception here leaves an earlier dump untouched.
    std::string text = stateText(e);
    // Binary mode keeps each newline a single byte on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (!out) {
        error = "cannot write state dump " + file.string();
        return false;
    }
    return true;
}

}  // namespace lrc::app
