/*
 * Judges checks against the running game. evaluate() chooses by the check's kind: some kinds only
 * look for an object by name or path, some search the event log, and others read a Value that
 * compare() tests against the expected text. The readers mark a Value with how its number was
 * stored (float, enum or ease), and formatValue() and compare() rely on those marks. A failed
 * lookup or an unreadable expectation comes back as a failing result with a message.
 */
#include "app/checks.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "common/audio.hpp"
#include "common/ease.hpp"
#include "common/prefs.hpp"
#include "common/statics.hpp"
#include "common/ui.hpp"

namespace lrc::app {

// --- targets -----------------------------------------------------------------

namespace {

// Visits matches in hierarchy order until `take` returns false. A name matches at any
// depth; a path only from a root. Hidden and dying subtrees are skipped unless asked.
void visitTargets(const Engine& e, const std::string& target, bool includeHidden,
                  const std::function<bool(GameObject&)>& take) {
    // One slash anywhere makes the target a path. A leading slash is dropped, so "/Canvas" becomes
    // the single segment "Canvas" and matches roots only, while plain "Canvas" matches at any
    // depth.
    bool isPath = target.find('/') != std::string::npos;
    std::vector<std::string> segs =
        isPath ? splitOn(target[0] == '/' ? target.substr(1) : target, '/') : std::vector<std::string>{target};
    // Shared by every level of the recursion: once `take` returns false, all the loops still open
    // stop as well.
    bool more = true;
    std::function<void(GameObject&, std::size_t)> walk = [&](GameObject& o, std::size_t depth) {
        if (!more || o.destroyPending() || (!includeHidden && !o.activeInHierarchy())) return;
        if (isPath) {
            // A wrong name ends only this branch. The parent's loop goes on, so a later sibling
            // with the same name can still lead to the rest of the path.
            if (o.name() != segs[depth]) return;
            if (depth + 1 == segs.size()) {
                more = take(o);
                return;
            }
            for (std::size_t i = 0; more && i < o.children().size(); ++i) walk(*o.children()[i], depth + 1);
            return;
        }
        if (o.name() == target) more = take(o);
        for (std::size_t i = 0; more && i < o.children().size(); ++i) walk(*o.children()[i], 0);
    };
    for (std::size_t i = 0; more && i < e.roots().size(); ++i) walk(*e.roots()[i], 0);
}

}  // namespace

// Returning false from the callback stops the walk, so this is the first match in hierarchy order.
GameObject* findTarget(const Engine& e, const std::string& target, bool includeHidden) {
    GameObject* found = nullptr;
    visitTargets(e, target, includeHidden, [&](GameObject& o) { found = &o; return false; });
    return found;
}

// Hidden objects are visited too; only dying subtrees are left out. The walk goes by index and
// asks for the size again at each step, so `fn` may append children or roots while it runs, and
// they are visited in turn.
void forEachLive(const Engine& e, const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyPending()) return;
        fn(o);
        for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    for (std::size_t i = 0; i < e.roots().size(); ++i) walk(*e.roots()[i]);
}

std::vector<GameObject*> findTargets(const Engine& e, const std::string& target, bool includeHidden) {
    std::vector<GameObject*> out;
    visitTargets(e, target, includeHidden, [&](GameObject& o) { out.push_back(&o); return true; });
    return out;
}

Vec2 screenCentre(const Engine& e, const GameObject& o) {
    Vec2 q[4];
    worldCorners(o, q);
    // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre even of a
    // rotated rectangle.
    Vec2 c = (q[0] + q[2]) * 0.5f;
    return e.camera.worldToScreen(c);
}

// --- values ------------------------------------------------------------------

namespace {

std::string num(double v) {
    char buf[32];
    // Six significant digits: 0.25 prints as "0.25" and 1234567 as "1.23457e+06". Only messages
    // use this text; comparisons work on the numbers.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The brackets are optional and spaces around a number are dropped, so "[1, 2,3]" and "1,2,3" give
// the same list. One part that is no number voids the whole list.
std::optional<std::vector<double>> numberList(std::string s) {
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    std::vector<double> out;
    for (std::string part : splitOn(s, ',')) {
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        auto v = parseNumber(part);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

Value boolean(bool b) { return Value{b}; }
// The mark tells formatValue() and compare() to narrow the number to float again, as widening it
// to double keeps its rounding error.
Value real(float f) { Value v{static_cast<double>(f)}; v.fromFloat = true; return v; }
Value integer(long long i) { return Value{static_cast<double>(i)}; }
Value text(std::string s) { return Value{std::move(s)}; }
Value vec(std::initializer_list<float> fs) {
    std::vector<double> d;
    for (float f : fs) d.push_back(f);
    Value v{std::move(d)};
    v.fromFloat = true;
    return v;
}

const char* const kXyz[] = {"x", "y", "z"};
const char* const kRgba[] = {"r", "g", "b", "a"};

// Narrows a vector value by its sub-field (".x", ".a", ...).
std::optional<Value> subField(const Value& v, const std::string& sub, std::string& error) {
    auto* list = std::get_if<std::vector<double>>(&v.v);
    if (list) {
        // The length decides the names: four numbers are a colour, and vec() is otherwise called
        // with two or three. A longer list would need names of its own, because the loop below
        // indexes these arrays by list position.
        const char* const* names = list->size() == 4 ? kRgba : kXyz;
        for (std::size_t i = 0; i < list->size(); ++i)
            if (sub == names[i]) {
                Value out{(*list)[i]};
                // A component keeps its vector's mark, so ".x" compares by the same float rule as
                // a float field.
                out.fromFloat = v.fromFloat;
                return out;
            }
    }
    error = "no sub-field '" + sub + "' on " + formatValue(v);
    return std::nullopt;
}

// An unknown name gives no value, and readOn() words the error. "position", "worldRotationZ" and
// "lossyScale" are asked from the object's methods, while the local ones are its stored fields.
std::optional<Value> transformField(const GameObject& o, const std::string& f) {
    if (f == "position") { Vec3 p = o.position(); return vec({p.x, p.y, p.z}); }
    if (f == "localPosition") return vec({o.localPosition.x, o.localPosition.y, o.localPosition.z});
    if (f == "scale" || f == "localScale") return vec({o.localScale.x, o.localScale.y, o.localScale.z});
    if (f == "rotationZ") return real(o.localRotation);
    if (f == "worldRotationZ") return real(o.rotation());
    if (f == "lossyScale") { Vec2 s = o.lossyScale(); return vec({s.x, s.y}); }
    if (f == "size") return vec({o.size.x, o.size.y});
    if (f == "active") return boolean(o.activeSelf());
    if (f == "activeInHierarchy") return boolean(o.activeInHierarchy());
    if (f == "childCount") return integer(o.childCount());
    if (f == "siblingIndex") return integer(o.siblingIndex());
    if (f == "name") return text(o.name());
    if (f == "tag") return text(o.tag());
    return std::nullopt;
}

std::string objectLabel(const GameObject* o) { return o ? o->path() : std::string(); }

// Turns a described field into something comparable: assets become their path, object references
// the path of the object (empty when unset), and lists just their length.
std::optional<Value> reflectedField(const Component& c, const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Bool: return boolean(f.ref<bool>(c));
        case FieldKind::Int: {
            Value v = integer(f.ref<int>(c));
            // Only a pointer to the names is kept, so the field's description must outlive the
            // value.
            if (!f.enumNames.empty()) v.enumNames = &f.enumNames;
            return v;
        }
        case FieldKind::Ease: { Value v = integer(f.ref<int>(c)); v.isEase = true; return v; }
        case FieldKind::Float: return real(f.ref<float>(c));
        case FieldKind::String: return text(f.ref<std::string>(c));
        case FieldKind::Vec2: { auto& p = f.ref<Vec2>(c); return vec({p.x, p.y}); }
        case FieldKind::Vec3: { auto& p = f.ref<Vec3>(c); return vec({p.x, p.y, p.z}); }
        case FieldKind::Color: { auto& k = f.ref<Color>(c); return vec({k.r, k.g, k.b, k.a}); }
        case FieldKind::Sprite: return text(f.ref<Sprite>(c).path);
        case FieldKind::Clip: return text(f.ref<Clip>(c).path);
        case FieldKind::Object: return text(objectLabel(f.ref<Obj>(c).get()));
        case FieldKind::ComponentRef: return text(objectLabel(static_cast<const Obj*>(f.ptr(const_cast<Component&>(c)))->get()));
        case FieldKind::ObjectList: return integer(static_cast<long long>(f.ref<std::vector<Obj>>(c).size()));
        case FieldKind::SpriteList: return integer(static_cast<long long>(f.ref<std::vector<Sprite>>(c).size()));
        case FieldKind::FloatList: return integer(static_cast<long long>(f.ref<std::vector<float>>(c).size()));
        case FieldKind::StringList: return integer(static_cast<long long>(f.ref<std::vector<std::string>>(c).size()));
        case FieldKind::Bindings: return integer(static_cast<long long>(f.ref<std::vector<Binding>>(c).size()));
    }
    return std::nullopt;
}

// Run-time properties that are not scene fields but are worth checking.
std::optional<Value> extraField(const Component& c, const std::string& f) {
    // Every component answers "enabled"; the two names below apply to an AudioSource only.
    if (f == "enabled") return boolean(c.enabled());
    if (auto* a = dynamic_cast<const AudioSource*>(&c)) {
        if (f == "isPlaying") return boolean(a->isPlaying());
        if (f == "state") {
            switch (a->state()) {
                case AudioSource::State::Playing: return text("playing");
                case AudioSource::State::Paused: return text("paused");
                case AudioSource::State::Stopped: return text("stopped");
            }
        }
    }
    return std::nullopt;
}

std::string componentList(const GameObject& o) {
    std::string s = "transform";
    for (auto& c : o.components()) s += ", " + c->type().name;
    return s;
}

std::string fieldList(const Component& c) {
    std::string s = "enabled";
    for (auto& f : c.type().fields) s += ", " + f.name;
    return s;
}

std::string join(const std::vector<std::string>& parts, std::size_t from, std::size_t to, char sep) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += (i > from ? std::string(1, sep) : std::string()) + parts[i];
    return s;
}

// Reads component parts[at] and field parts[at + 1]; the caller makes sure both exist. For
// "next.transform.position.x" `at` is 1, which gives the position vector, and the loop at the end
// narrows it to x.
std::optional<Value> readOn(const GameObject& o, const std::vector<std::string>& parts, std::size_t at,
                            std::string& error) {
    const std::string& comp = parts[at];
    const std::string& field = parts[at + 1];
    std::optional<Value> v;
    if (comp == "transform") {
        v = transformField(o, field);
        if (!v) {
            error = "transform has no field '" + field +
                    "' (position, localPosition, scale, rotationZ, active, activeInHierarchy, size, ...)";
            return std::nullopt;
        }
    } else {
        Component* c = o.getByTypeName(comp);
        if (!c) {
            error = "'" + o.path() + "' has no component " + comp + " (it has " + componentList(o) + ")";
            return std::nullopt;
        }
        // A described field wins over a run-time property of the same name.
        if (const FieldInfo* f = c->type().field(field)) v = reflectedField(*c, *f);
        else v = extraField(*c, field);
        if (!v) {
            error = comp + " has no field '" + field + "' (" + fieldList(*c) + ")";
            return std::nullopt;
        }
    }
    // A sub-field is a single number, so a second one, as in ".x.y", ends in subField()'s error.
    for (std::size_t i = at + 2; i < parts.size(); ++i) {
        v = subField(*v, parts[i], error);
        if (!v) return std::nullopt;
    }
    return v;
}

bool hasPart(const GameObject& o, const std::string& comp) {
    return comp == "transform" || o.getByTypeName(comp) != nullptr;
}

}  // namespace

std::string formatValue(const Value& v) {
    if (auto* b = std::get_if<bool>(&v.v)) return *b ? "true" : "false";
    if (auto* d = std::get_if<double>(&v.v)) {
        // A number outside the list of names is not an error here; it falls through and prints
        // without a name.
        if (v.enumNames) {
            auto i = static_cast<long long>(*d);
            if (i >= 0 && i < static_cast<long long>(v.enumNames->size()))
                return num(*d) + " (" + (*v.enumNames)[static_cast<std::size_t>(i)] + ")";
        }
        if (v.isEase) return num(*d) + " (" + easeName(static_cast<Ease>(static_cast<int>(*d))) + ")";
        return num(v.fromFloat ? static_cast<float>(*d) : *d);
    }
    if (auto* s = std::get_if<std::string>(&v.v)) return "\"" + *s + "\"";
    std::string s = "[";
    // The other three alternatives have returned by now, so the value must hold a list.
    auto& list = std::get<std::vector<double>>(v.v);
    for (std::size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + num(list[i]);
    return s + "]";
}

std::optional<Value> readField(const Engine& e, const std::vector<std::string>& parts, std::string& error) {
    if (parts.size() < 3) {
        error = "a field check reads TARGET.Component.field";
        return std::nullopt;
    }
    // A name may hold dots: the component is the first part after a target that carries it.
    for (std::size_t at = 1; at + 1 < parts.size(); ++at) {
        // Tries the shortest target first. With "door.left.transform.active" it tests "door" for a
        // component "left", then "door.left" for "transform", and reads "active" from there.
        // Hidden objects don't match.
        GameObject* o = findTarget(e, join(parts, 0, at, '.'));
        if (o && hasPart(*o, parts[at])) return readOn(*o, parts, at, error);
    }
    // No split worked. Taking the first part as the target again serves the message: it tells a
    // missing object from a hidden one, and readOn() names the missing component along with those
    // present.
    GameObject* o = findTarget(e, parts[0]);
    if (!o) {
        error = findTarget(e, parts[0], true) ? "'" + parts[0] + "' is hidden" : "no object '" + parts[0] + "'";
        return std::nullopt;
    }
    return readOn(*o, parts, 1, error);
}

namespace {

// The expected number of a numeric value: digits, true/false, or a name of an enum or ease field.
bool expectedNumber(const Value& actual, const std::string& expected, bool quoted, double& want) {
    // Quoting switches off digits and true/false, leaving only names. With enum names "Idle" and
    // "Run", an expected Run becomes 1; without quotes a plain 1 means the same.
    if (!quoted) {
        if (auto v = parseNumber(expected)) { want = *v; return true; }
        if (expected == "true" || expected == "false") { want = expected == "true" ? 1 : 0; return true; }
    }
    if (actual.enumNames)
        for (std::size_t i = 0; i < actual.enumNames->size(); ++i)
            if ((*actual.enumNames)[i] == expected) { want = static_cast<double>(i); return true; }
    if (actual.isEase)
        if (auto e = easeFromName(expected)) { want = static_cast<double>(static_cast<int>(*e)); return true; }
    return false;
}

}  // namespace

// The kind of the actual value decides how the expected text is read. An expectation that can't be
// read as a boolean, number or list fails under every operator, "!=" included, so a mistyped one
// can't pass as "different".
bool compare(const Value& actual, Op op, const std::string& expected, bool quoted, std::string& error) {
    auto ordered = [&](auto a, auto b) {
        switch (op) {
            case Op::Eq: return a == b;
            case Op::Ne: return a != b;
            case Op::Lt: return a < b;
            case Op::Le: return a <= b;
            case Op::Gt: return a > b;
            case Op::Ge: return a >= b;
            // The extra 1e-9 lets a difference of exactly 0.0001 pass when rounding in the
            // subtraction leaves it slightly higher.
            case Op::Near: return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= 1e-4 + 1e-9;
        }
        return false;
    };
    bool orderOp = op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge;
    auto noOrder = [&](const char* what) {
        error = std::string("'") + opText(op) + "' does not apply to " + what;
        return false;
    };

    if (auto* s = std::get_if<std::string>(&actual.v)) {
        if (orderOp) return noOrder("text");
        // Text has no nearness: Near means plain equality here, and for booleans below as well.
        bool eq = *s == expected;
        return op == Op::Ne ? !eq : eq;
    }
    if (auto* b = std::get_if<bool>(&actual.v)) {
        if (orderOp) return noOrder("true/false");
        bool want;
        // Unquoted 1 and 0 also count as booleans, the counterpart of expectedNumber() taking true
        // and false as numbers.
        if (!quoted && (expected == "true" || expected == "1")) want = true;
        else if (!quoted && (expected == "false" || expected == "0")) want = false;
        else {
            error = "expected true or false (got '" + expected + "')";
            return false;
        }
        return op == Op::Ne ? *b != want : *b == want;
    }
    if (auto* d = std::get_if<double>(&actual.v)) {
        double want = 0;
        if (!expectedNumber(actual, expected, quoted, want)) {
            error = "expected a number (got '" + expected + "')";
            return false;
        }
        // A float 0.1 widened to double is about 0.1000000015 and would not equal a parsed 0.1;
        // narrowing both sides makes them equal. Near has its own tolerance and stays in double.
        if (actual.fromFloat && op != Op::Near) return ordered(static_cast<float>(*d), static_cast<float>(want));
        return ordered(*d, want);
    }
    auto& list = std::get<std::vector<double>>(actual.v);
    if (orderOp) return noOrder("vectors (compare one of .x .y .z)");
    // A quoted expectation is never read as a list, and the lengths must agree: a colour needs
    // four numbers even if only its alpha matters.
    auto want = quoted ? std::nullopt : numberList(expected);
    if (!want || want->size() != list.size()) {
        error = "expected " + std::to_string(list.size()) + " numbers separated by commas (got '" + expected + "')";
        return false;
    }
    bool eq = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // List numbers come from floats, so they are always narrowed for an exact comparison.
        // Every pair must match for equality, and one differing pair is enough for "!=": 1,2,3
        // against 1,2,4 is different.
        bool same = op == Op::Near ? std::fabs(list[i] - (*want)[i]) <= 1e-4 + 1e-9
                                   : static_cast<float>(list[i]) == static_cast<float>((*want)[i]);
        eq = eq && same;
    }
    return op == Op::Ne ? !eq : eq;
}

// --- checks --------------------------------------------------------------------

namespace {

// The alternative the state holds picks the maker, so a float also gets its mark. Whatever is not
// a bool, int or float must convert to text.
Value staticValue(const StaticValue& s) {
    return std::visit([](auto&& x) -> Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) return boolean(x);
        else if constexpr (std::is_same_v<T, int>) return integer(x);
        else if constexpr (std::is_same_v<T, float>) return real(x);
        else return text(x);
    }, s);
}

// The time scale is read from the engine, not from the run states, so it is put first by hand and
// skipped in the loop to avoid naming it twice.
std::string knownStatics() {
    std::string s = "timeScale";
    for (auto& [k, v] : allStatics()) if (k != "timeScale") s += ", " + k;
    return s;
}

// Log entries of `kind` from position `from` (EventLog::end()) on, the last few joined for the message.
std::string logTexts(std::size_t from, const char* kind, const std::string& want, bool& found) {
    constexpr std::size_t kShown = 10;
    const auto& log = eventLog().entries();
    const std::size_t dropped = eventLog().dropped();
    std::vector<const std::string*> seen;
    found = false;
    // `from` counts entries since logging began, while the log has lost its oldest `dropped` ones.
    // With from 120 and dropped 100 the search starts at index 20; if the start itself was
    // dropped, it begins at 0. The min() keeps a position beyond the end from passing the log's
    // size.
    for (std::size_t i = from > dropped ? std::min(from - dropped, log.size()) : 0; i < log.size(); ++i) {
        if (log[i].kind != kind) continue;
        // The match looks at the whole window, even at entries the message leaves out.
        if (log[i].text == want) found = true;
        seen.push_back(&log[i].text);
    }
    std::string out = seen.size() > kShown ? "..., " : "";
    // With 12 entries seen the text begins with "..., " and lists indices 2 to 11.
    for (std::size_t i = seen.size() > kShown ? seen.size() - kShown : 0; i < seen.size(); ++i)
        out += *seen[i] + (i + 1 < seen.size() ? ", " : "");
    return out;
}

// `error` explains a value that could not be read. Once there is a value, the message shows it,
// followed by compare()'s complaint if there is one.
CheckResult compared(const std::optional<Value>& v, const Check& c, const std::string& error) {
    if (!v) return {false, error};
    std::string cmpError;
    bool ok = compare(*v, c.op, c.value, c.quoted, cmpError);
    return {ok, cmpError.empty() ? formatValue(*v) : formatValue(*v) + "; " + cmpError};
}

}  // namespace

CheckResult evaluate(Engine& e, const Check& c, const LogWindow& w) {
    using K = Check::Kind;
    switch (c.kind) {
        case K::Scene: {
            // A scene counts once its first frame ran: a check right after sees it as a child first does.
            bool firstFrameRun = e.frameCount() > e.sceneLoadedFrame();
            return {e.activeScene() == c.name && firstFrameRun,
                    "scene " + e.activeScene() + (firstFrameRun ? "" : " before its first frame")};
        }
        case K::Active: {
            // Hidden matches are passed over, so one shown object is enough even if a hidden one
            // of the same name comes earlier.
            if (findTarget(e, c.name)) return {true, "active"};
            return {false, findTarget(e, c.name, true) ? "hidden" : "missing"};
        }
        case K::Inactive: {
            // Only the first match, hidden ones included, is judged. An object that doesn't exist
            // fails the check instead of counting as inactive.
            GameObject* o = findTarget(e, c.name, true);
            if (!o) return {false, "missing"};
            return {!o->activeInHierarchy(), o->activeInHierarchy() ? "active" : "hidden"};
        }
        case K::Missing: {
            // A hidden object still exists and fails this check, but one waiting to be destroyed
            // already counts as missing, because the search skips it.
            GameObject* o = findTarget(e, c.name, true);
            if (!o) return {true, "missing"};
            return {false, std::string(o->activeInHierarchy() ? "active" : "hidden") + " '" + o->path() + "'"};
        }
        // Counts shown objects only. No match gives the number 0, not an error, so a check can ask
        // for none.
        case K::Count: return compared(integer(static_cast<long long>(findTargets(e, c.name).size())), c, {});
        case K::Pref: return compared(integer(e.prefs().getInt(c.name)), c, {});
        case K::Static: {
            if (c.name == "timeScale") return compared(real(e.timeScale), c, {});
            auto s = readStatic(c.name);
            if (!s) return {false, "no run state named '" + c.name + "' (known: " + knownStatics() + ")"};
            return compared(staticValue(*s), c, {});
        }
        case K::Field: {
            std::string error;
            auto v = readField(e, c.path, error);
            return compared(v, c, error);
        }
        case K::Sound:
        case K::Loaded: {
            bool found = false;
            bool sound = c.kind == K::Sound;
            // Both kinds search the same log and differ in the entry kind and the window's start,
            // so a sound or load from before that start doesn't count.
            std::string seen = logTexts(sound ? w.soundFrom : w.loadedFrom, sound ? "sound" : "load", c.name, found);
            if (seen.empty()) seen = sound ? "no sound" : "no scene load";
            else seen = (sound ? "sounds: " : "loads: ") + seen;
            return {found, seen};
        }
    }
    return {false, "unknown check"};
}

}  // namespace lrc::app
