/*
 * Plays keyframe clips: JSON text becomes tracks of sorted keys, and the current clip's tracks are
 * sampled and written into the animator's object, objects below it and their Images. load() has to
 * run before a clip is looked up; startClip() then ties the tracks to their targets, and update()
 * moves the time on and calls evaluate(). clip_ points into loaded_, a list that copies of the
 * animator share, and bound_ runs parallel to the clip's tracks, so both are reset when the list
 * is replaced.
 */
#include "common/animator.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/engine.hpp"
#include "common/ui.hpp"

namespace lrc {

namespace {

using nlohmann::json;

struct PropertyName {
    const char* name;
    AnimProperty property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimProperty::PositionX}, {"localPosition.y", AnimProperty::PositionY},
    {"localRotation", AnimProperty::Rotation},    {"localRotation.z", AnimProperty::Rotation},
    {"localScale.x", AnimProperty::ScaleX},       {"localScale.y", AnimProperty::ScaleY},
    {"color.r", AnimProperty::ColorR},            {"color.g", AnimProperty::ColorG},
    {"color.b", AnimProperty::ColorB},            {"color.a", AnimProperty::ColorA},
    {"fillAmount", AnimProperty::FillAmount},     {"enabled", AnimProperty::ImageEnabled},
    {"active", AnimProperty::Active},             {"sprite", AnimProperty::Sprite},
};

// Works on its own copy of the name to cut the prefix off, so Image.color.a and color.a give the
// same property. On failure out is left as it was.
bool propertyFromName(std::string n, AnimProperty& out) {
    if (n.rfind("Image.", 0) == 0) n.erase(0, 6);  // image properties may name their component
    for (auto& p : kProperties)
        if (n == p.name) { out = p.property; return true; }
    return false;
}

// These can't be blended: sample() holds a key's value until the next key.
bool isDiscrete(AnimProperty p) {
    return p == AnimProperty::ImageEnabled || p == AnimProperty::Active || p == AnimProperty::Sprite;
}

// When this is true and the object has no Image, startClip() leaves the track unbound, which is
// why evaluate() can use the image pointer unchecked. A new Image property has to be listed here.
bool needsImage(AnimProperty p) {
    switch (p) {
        case AnimProperty::ColorR: case AnimProperty::ColorG: case AnimProperty::ColorB: case AnimProperty::ColorA:
        case AnimProperty::FillAmount: case AnimProperty::ImageEnabled: case AnimProperty::Sprite: return true;
        default: return false;
    }
}

// Stops at the first mistake with err set and t perhaps half filled, so callers drop t on false.
// On success times is non-empty, ascending and parallel to values; sprites is filled for Sprite
// tracks only.
bool parseTrack(const json& j, AnimTrack& t, std::string& err) {
    if (!j.is_object()) { err = "a track is not an object"; return false; }
    if (j.contains("path")) {
        if (!j["path"].is_string()) { err = "track path is not a string"; return false; }
        t.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) { err = "a track has no property"; return false; }
    const std::string prop = j["property"].get<std::string>();
    if (!propertyFromName(prop, t.property)) { err = "unknown property '" + prop + "'"; return false; }
    if (j.contains("step")) {
        if (!j["step"].is_boolean()) { err = "track step is not true or false"; return false; }
        t.step = j["step"].get<bool>();
    }
    const std::string where = "track '" + t.path + "' " + prop;
    // sample() reads the first value and parseClip() the last time without asking, so a track
    // needs at least one key.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        err = where + " has no keys";
        return false;
    }
    struct Key { float t, v; std::string s; };
    std::vector<Key> keys;
    for (const json& k : j["keys"]) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !(k[0].get<double>() >= 0)) {
            err = where + ": a key is not [time >= 0, value]";
            return false;
        }
        Key key{k[0].get<float>(), 0, {}};
        if (t.property == AnimProperty::Sprite) {
            if (!k[1].is_string()) { err = where + ": a sprite key value is not a path"; return false; }
            key.s = k[1].get<std::string>();
        } else if (k[1].is_boolean()) {
            key.v = k[1].get<bool>() ? 1.0f : 0.0f;
        } else if (k[1].is_number() && std::isfinite(k[1].get<double>())) {
            key.v = k[1].get<float>();
        } else {
            err = where + ": a key value is not a number";
            return false;
        }
        keys.push_back(std::move(key));
    }
    // Stable, so two keys at one time keep their written order and make a jump: with [0,0], [1,5],
    // [1,9] the value climbs towards 5 and is 9 from time 1 on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
    for (auto& k : keys) {
        t.times.push_back(k.t);
        t.values.push_back(k.v);
        if (t.property == AnimProperty::Sprite) t.sprites.push_back(Sprite{k.s});
    }
    return true;
}

bool parseClip(const json& j, const std::string& defaultName, AnimClip& c, std::string& err) {
    if (!j.is_object()) { err = "a clip is not an object"; return false; }
    if (j.contains("name")) {
        if (!j["name"].is_string()) { err = "clip name is not a string"; return false; }
        c.name = j["name"].get<std::string>();
    } else {
        // Only a file holding a single clip passes a default, its stem; clips in a list and inline
        // clips get an empty one and have to name themselves.
        c.name = defaultName;
    }
    if (c.name.empty()) { err = "a clip has no name"; return false; }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) { err = "clip '" + c.name + "': loop is not true or false"; return false; }
        c.loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) { err = "clip '" + c.name + "' has no tracks list"; return false; }
    for (const json& tj : j["tracks"]) {
        AnimTrack t;
        if (!parseTrack(tj, t, err)) { err = "clip '" + c.name + "': " + err; return false; }
        c.length = std::max(c.length, t.times.back());
        c.tracks.push_back(std::move(t));
    }
    if (j.contains("length")) {
        if (!j["length"].is_number() || !(j["length"].get<double>() >= 0)) {
            err = "clip '" + c.name + "': length is not a number >= 0";
            return false;
        }
        // A given length beats the last key either way. With keys up to 2 and length 3, the last
        // value is held for one more second; with length 1, the keys after 1 are not reached.
        c.length = j["length"].get<float>();
    }
    return true;
}

bool parseClipsWithName(const std::string& text, const std::string& defaultName, std::vector<AnimClip>& out,
                        std::string& err) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) { err = "not valid JSON"; return false; }
    // Collected apart and moved to out at the end, so one bad clip rejects the whole text and out
    // keeps just what it had.
    std::vector<AnimClip> clips;
    if (doc.is_array()) {
        for (const json& cj : doc) {
            AnimClip c;
            if (!parseClip(cj, {}, c, err)) return false;
            clips.push_back(std::move(c));
        }
    } else {
        AnimClip c;
        if (!parseClip(doc, defaultName, c, err)) return false;
        clips.push_back(std::move(c));
    }
    for (auto& c : clips) out.push_back(std::move(c));
    return true;
}

/// Every clip of an animator's data; each source that cannot be read adds one problem and is skipped.
std::vector<AnimClip> readClips(const std::vector<std::string>& files, const std::string& inlineText,
                                std::vector<std::string>& problems) {
    // Order matters: files as listed, then inline clips. findClip() takes the first of equal
    // names, and the front clip plays when no default state is set.
    std::vector<AnimClip> out;
    for (const std::string& f : files) {
        auto full = resolveAsset(f);
        if (full.empty()) {
            problems.push_back("animation clip file '" + f + "' not found");
            continue;
        }
        std::ifstream in(full, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        std::string stem = std::filesystem::path(f).stem().string();
        if (!in || !parseClipsWithName(ss.str(), stem, out, err))
            problems.push_back("animation clip file '" + f + "': " + (in ? err : std::string("cannot be read")));
    }
    if (!inlineText.empty()) {
        std::string err;
        if (!parseClipsWithName(inlineText, {}, out, err)) problems.push_back("inline animation clips: " + err);
    }
    return out;
}

/// Value of a track at time t, and the index of the key in force.
float sample(const AnimTrack& t, float at, int& key) {
    // upper_bound finds the first key later than at, so the one before it is in force. With times
    // 0.5 and 1.5 and values 10 and 20: at 0.25 there is none yet and the first value, 10, is
    // used; at 1 the result is 15; from 1.5 on it is 20.
    auto it = std::upper_bound(t.times.begin(), t.times.end(), at);
    key = static_cast<int>(it - t.times.begin()) - 1;
    if (key < 0) { key = 0; return t.values[0]; }
    std::size_t i = static_cast<std::size_t>(key);
    if (i + 1 >= t.times.size() || t.step || isDiscrete(t.property)) return t.values[i];
    float span = t.times[i + 1] - t.times[i];
    float f = span > 0 ? (at - t.times[i]) / span : 1;
    return lerp(t.values[i], t.values[i + 1], f);
}

}  // namespace

bool parseAnimClips(const std::string& text, std::vector<AnimClip>& out, std::string& error) {
    return parseClipsWithName(text, {}, out, error);
}

// Copies (instantiate) share the parsed clips but start with no state of their own.
Animator::Animator(const Animator& o)
    : Behaviour(o), clips(o.clips), defaultState(o.defaultState), inlineClips(o.inlineClips), speed(o.speed),
      loaded_(o.loaded_), loadedFrom_(o.loadedFrom_) {}

void Animator::load() {
    // Joins the inline text and the paths into one string to tell whether the sources changed.
    // File contents are not compared, so a file edited on disk isn't read again while these stay
    // the same.
    std::string from = std::accumulate(clips.begin(), clips.end(), inlineClips,
                                       [](std::string a, const std::string& b) { return a + '\n' + b; });
    if (loaded_ && from == loadedFrom_) return;
    std::vector<std::string> problems;
    auto parsed = std::make_shared<std::vector<AnimClip>>(readClips(clips, inlineClips, problems));
    for (auto& p : problems) logErrorOnce("anim:" + p, p);
    loaded_ = std::move(parsed);
    loadedFrom_ = std::move(from);
    // clip_ pointed into the old list, which may be gone now, so nothing plays until a clip is
    // started again.
    clip_ = nullptr;
    bound_.clear();
}

const AnimClip* Animator::findClip(const std::string& name) const {
    if (!loaded_) return nullptr;
    for (auto& c : *loaded_)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::hasState(const std::string& state) {
    load();
    return findClip(state) != nullptr;
}

// An empty path means the animator's own object; Body/Arm looks for Body and then for Arm under
// it. The first name not found ends the walk with null.
GameObject* Animator::resolve(const std::string& path) const {
    GameObject* o = &gameObject();
    std::size_t start = 0;
    while (o && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        o = o->findChild(path.substr(start, end - start));
        start = end + 1;
    }
    return o;
}

void Animator::onEnable() {
    load();
    // Having no clips and no default state is not an error; naming a default that doesn't exist
    // is.
    const AnimClip* c = defaultState.empty() ? (loaded_->empty() ? nullptr : &loaded_->front()) : findClip(defaultState);
    if (!c) {
        if (!defaultState.empty()) complainOnce("no state '" + defaultState + "' to start with");
        clip_ = nullptr;
        return;
    }
    startClip(*c);
}

void Animator::play(const std::string& state) {
    load();
    const AnimClip* c = findClip(state);
    if (!c) {
        complainOnce("no state '" + state + "'; keeping '" + state_ + "'");
        return;
    }
    if (isActiveAndEnabled()) {
        startClip(*c);
    } else {
        // Hidden: remembered, but enabling plays the default state anyway.
        clip_ = c;
        state_ = c->name;
        time_ = 0;
        holding_ = false;
    }
}

void Animator::startClip(const AnimClip& c) {
    // Tells an evaluate() still running further up the call stack that its clip was replaced.
    ++generation_;
    clip_ = &c;
    state_ = c.name;
    time_ = 0;
    holding_ = false;
    // Cleared first so that resize makes fresh entries: otherwise a lastKey from the former clip
    // could suppress the first write of a discrete track.
    bound_.clear();
    bound_.resize(c.tracks.size());
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const AnimTrack& t = c.tracks[i];
        GameObject* o = resolve(t.path);
        if (!o) {
            complainOnce("state '" + c.name + "': no object '" + t.path + "'");
            continue;
        }
        if (needsImage(t.property)) {
            bound_[i].image = o->get<Image>();
            if (!bound_[i].image) {
                complainOnce("state '" + c.name + "': '" + t.path + "' has no Image");
                continue;
            }
        }
        // Set last: a bound object is the sign that the Image, if needed, was found.
        bound_[i].obj = Obj(o);
    }
    evaluate();
}

void Animator::update() {
    if (!clip_ || holding_) return;
    float dt = deltaTime() * speed;
    if (!(dt > 0)) return;
    time_ += dt;
    // The overshoot carries into the next round: length 2 and time 2.2 give 0.2. Zero length is
    // kept away from fmod, which would return NaN.
    if (clip_->loop) time_ = clip_->length > 0 ? std::fmod(time_, clip_->length) : 0;
    evaluate();
}

void Animator::evaluate() {
    const AnimClip& c = *clip_;
    // The end is sampled at exactly length, whatever the frame step: with length 1 and time 1.016
    // the pose at 1 is written. A non-looping clip of length 0 ends on its first evaluation.
    bool atEnd = !c.loop && time_ >= c.length;
    float at = atEnd ? c.length : time_;
    // Compared after setActive: a replay in there has refilled bound_, so b no longer refers to a
    // live entry, and has already written the new clip's pose.
    unsigned gen = generation_;
    for (std::size_t i = 0; i < c.tracks.size() && i < bound_.size(); ++i) {
        Bound& b = bound_[i];
        GameObject* o = b.obj.get();
        if (!o) continue;
        const AnimTrack& t = c.tracks[i];
        int key = 0;
        float v = sample(t, at, key);
        if (isDiscrete(t.property)) {
            // Between keys, other code may change the sprite or visibility without being overruled
            // each frame. A track with one key is written once per start, however often the clip
            // loops.
            if (key == b.lastKey) continue;
            b.lastKey = key;
        }
        switch (t.property) {
            case AnimProperty::PositionX: o->localPosition.x = v; break;
            case AnimProperty::PositionY: o->localPosition.y = v; break;
            case AnimProperty::Rotation: o->localRotation = v; break;
            case AnimProperty::ScaleX: o->localScale.x = v; break;
            case AnimProperty::ScaleY: o->localScale.y = v; break;
            case AnimProperty::ColorR: b.image->color.r = v; break;
            case AnimProperty::ColorG: b.image->color.g = v; break;
            case AnimProperty::ColorB: b.image->color.b = v; break;
            case AnimProperty::ColorA: b.image->color.a = v; break;
            case AnimProperty::FillAmount: b.image->fillAmount = clamp01(v); break;
            case AnimProperty::ImageEnabled: b.image->setEnabled(v != 0); break;
            case AnimProperty::Sprite: b.image->sprite = t.sprites[static_cast<std::size_t>(key)]; break;
            case AnimProperty::Active:
                o->setActive(v != 0);
                // Showing or hiding runs other components' hooks, which may have replayed this animator.
                if (gen != generation_) return;
                break;
        }
    }
    // Set only after the last pose was written, and not reached after a replay, whose clip must go
    // on running.
    if (atEnd) holding_ = true;
}

// Reads the clips afresh and leaves the playing state alone. It goes on past a problem, and
// applies the same path and Image rules as startClip().
void Animator::validate(std::vector<std::string>& problems) const {
    std::vector<AnimClip> all = readClips(clips, inlineClips, problems);
    auto has = [&](const std::string& n) {
        return std::any_of(all.begin(), all.end(), [&](const AnimClip& c) { return c.name == n; });
    };
    if (!defaultState.empty() && !has(defaultState)) problems.push_back("no state '" + defaultState + "' to start with");
    for (auto& c : all)
        for (auto& t : c.tracks) {
            GameObject* o = resolve(t.path);
            if (!o) problems.push_back("state '" + c.name + "': no object '" + t.path + "'");
            else if (needsImage(t.property) && !o->get<Image>())
                problems.push_back("state '" + c.name + "': '" + t.path + "' has no Image");
        }
}

}  // namespace lrc
