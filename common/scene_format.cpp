/*
 * Turns scene and prefab JSON into a ScenePlan: a tree of NodeSpecs plus lists of fatal problems
 * and warnings. Text goes through readText and parseJson, then Prep::node takes each object,
 * expands its prefab, reads its keys and children, and finally multiplies it by its "repeat". One
 * Prep serves one plan and carries the prefab cache, the expansion stack and the object count
 * along the recursion. Component types are looked up in the registry, so they must be registered
 * before a plan is prepared. Field values are only paired with their FieldInfo in the plan;
 * setPlainValue is the separate step that checks a value and writes it into a component.
 */
#include "common/scene_format.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "common/assets.hpp"
#include "common/ease.hpp"
#include "common/registry.hpp"

namespace lrc {

using json = nlohmann::json;
namespace fs = std::filesystem;

// --- content folder ------------------------------------------------------------

std::string ContentDir::display(const fs::path& p) const {
    // Works on the path text alone. With dir "game/content/", the file
    // "game/content/scenes/a.json" is shown as "content/scenes/a.json".
    fs::path d = dir.lexically_normal();
    // A trailing slash leaves an empty filename, which would drop the folder's name from the
    // result.
    if (d.filename().empty()) d = d.parent_path();
    fs::path rel = p.lexically_normal().lexically_relative(d);
    // A path outside the folder gives an empty relative path or one starting with "..", and is
    // shown in full.
    if (!rel.empty() && *rel.begin() != "..") return (d.filename() / rel).generic_string();
    return p.generic_string();
}

bool ContentDir::assetExists(const std::string& path, FieldKind kind) const {
    // The path is checked before it is joined to dir, so a refused one never reaches the disk. The
    // error_code overload turns file system errors into "not there" instead of an exception.
    if (!isSafeAssetPath(path)) return false;
    std::error_code ec;
    auto is = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };
    if (is(dir / path)) return true;
    // A clip may be named without its extension: "jump" matches a file "jump", "jump.json" or
    // "jump.wav".
    return kind == FieldKind::Clip && (is(dir / (path + ".json")) || is(dir / (path + ".wav")));
}

// --- small parsers -----------------------------------------------------------------

std::string briefJson(const json& v) {
    std::string s = v.dump();
    if (s.size() <= 40) return s;
    // 37 bytes plus the dots keep the result within 40. If a two-byte character fills bytes 36 and
    // 37, byte 37 is a continuation byte, so k steps back to 36 and the whole character is left
    // out.
    std::size_t k = 37;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;  // the log must stay valid UTF-8
    return s.substr(0, k) + "...";
}

namespace {
// A JSON number as a float; out-of-range values clamp instead of overflowing the cast.
float num(const json& v) {
    double d = v.get<double>();
    return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
}  // namespace

// Entries the array does not have come from fill: [2, 3] with fill {1, 1, 1} gives (2, 3, 1).
// maxSize must not exceed 3, the size of out.
std::optional<Vec3> parseVec(const json& v, std::size_t minSize, std::size_t maxSize, Vec3 fill) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return std::nullopt;
    float out[3] = {fill.x, fill.y, fill.z};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out[i] = num(v[i]);
    }
    return Vec3{out[0], out[1], out[2]};
}

// Array entries are taken as they are, with no limit to 0..1, and alpha is 1 when absent.
// "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
std::optional<Color> parseColor(const json& v) {
    if (v.is_array()) {
        if (v.size() < 3 || v.size() > 4) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return std::nullopt;
            c[i] = num(v[i]);
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Checked before std::stoi, which throws on text that is not a number and would accept a sign
    // or a leading space.
    if (!std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch); })) return std::nullopt;
    auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

namespace {

// Accepts floats that hold a whole number: 3.0 gives 3, while 3.5 and 3000000000 give nothing. The
// range test has to come before the cast, since casting an out-of-range float to int is undefined.
std::optional<int> asInt(const json& v) {
    double d;
    if (v.is_number_integer()) {
        long long n = v.get<long long>();
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    if (!v.is_number_float()) return std::nullopt;
    d = v.get<double>();
    if (d != std::floor(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
    return static_cast<int>(d);
}

bool sameNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string enumChoices(const FieldInfo& f) {
    std::string s;
    for (std::size_t i = 0; i < f.enumNames.size(); ++i) s += (i ? ", " : "") + f.enumNames[i];
    return s;
}

}  // namespace

// Returns an empty string on success, otherwise a text saying what was expected. Each case checks
// the whole value before writing, so a refused value leaves the field as it was. The field's kind
// decides which C++ type it is accessed as, so the two must agree.
std::string setPlainValue(Component& c, const FieldInfo& f, const json& v) {
    switch (f.kind) {
        case FieldKind::Bool:
            if (v.is_boolean()) f.ref<bool>(c) = v.get<bool>();
            else if (v.is_number_integer() && (v == 0 || v == 1)) f.ref<bool>(c) = v.get<int>() == 1;
            else return "expected true or false";
            return {};
        case FieldKind::Int: {
            const auto& names = f.enumNames;
            std::optional<int> n;
            // Enum names match without regard to case and are stored as their index. With three
            // names the numbers 0 to 2 pass and 3 is refused. A string given to a field without
            // names falls through to asInt, which refuses it.
            if (v.is_string() && !names.empty()) {
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (sameNoCase(names[i], v.get_ref<const std::string&>())) n = static_cast<int>(i);
            } else {
                n = asInt(v);
                if (n && !names.empty() && (*n < 0 || *n >= static_cast<int>(names.size()))) n.reset();
            }
            if (!n) return names.empty() ? "expected a whole number" : "expected one of " + enumChoices(f) + " (or its number)";
            f.ref<int>(c) = *n;
            return {};
        }
        case FieldKind::Float:
            if (!v.is_number()) return "expected a number";
            f.ref<float>(c) = num(v);
            return {};
        case FieldKind::String:
            if (!v.is_string()) return "expected a string";
            f.ref<std::string>(c) = v.get<std::string>();
            return {};
        case FieldKind::Vec2: {
            auto p = parseVec(v, 2, 2);
            if (!p) return "expected [x, y]";
            f.ref<Vec2>(c) = p->xy();
            return {};
        }
        case FieldKind::Vec3: {
            // A two-number value replaces z as well: it comes from parseVec's fill, not from what
            // the field held before.
            auto p = parseVec(v, 2, 3);
            if (!p) return "expected [x, y] or [x, y, z]";
            f.ref<Vec3>(c) = *p;
            return {};
        }
        case FieldKind::Color: {
            auto col = parseColor(v);
            if (!col) return "expected a colour [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
            f.ref<Color>(c) = *col;
            return {};
        }
        case FieldKind::Ease: {
            // The curve is stored as an int whether it was given by name or by number, and both
            // ways go through a lookup that can refuse it.
            std::optional<Ease> e;
            if (v.is_string()) e = easeFromName(v.get_ref<const std::string&>());
            else if (auto n = asInt(v)) e = easeFromNumber(*n);
            if (!e) return "expected an ease curve name (\"easeOutBounce\", \"linear\") or number 0..32";
            f.ref<int>(c) = static_cast<int>(*e);
            return {};
        }
        case FieldKind::FloatList: {
            // All entries are checked before the list is cleared, so one wrong entry cannot leave
            // it half filled.
            if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); }))
                return "expected an array of numbers";
            auto& list = f.ref<std::vector<float>>(c);
            list.clear();
            for (auto& x : v) list.push_back(num(x));
            return {};
        }
        case FieldKind::StringList: {
            if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_string(); }))
                return "expected an array of strings";
            auto& list = f.ref<std::vector<std::string>>(c);
            list.clear();
            for (auto& x : v) list.push_back(x.get<std::string>());
            return {};
        }
        // Kinds without a case above, Clip among them, end here and the component is not touched.
        default:
            return "is not a value field";
    }
}

// --- reading files -----------------------------------------------------------------

namespace {

// On failure, why is worded to follow a file or prefab name, as in "prefab 'bat' does not exist".
// A folder counts as not existing.
bool readText(const fs::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "does not exist";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // A file that could not be opened has its fail bit set and is caught here. An empty file
    // passes and yields empty text, which parseJson then reports.
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
        return false;
    }
    text = ss.str();
    return true;
}

// Values are later copied and printed by recursion: a file nested absurdly deep
// must be refused here rather than overflow the stack.
constexpr int kMaxJsonDepth = 512;

// Keeps its own stack of pointers instead of recursing, so the check itself cannot overflow the
// call stack. The root is depth 0: with limit 1, [[1]] is refused because the number sits at depth
// 2.
bool nestsDeeper(const json& root, int limit) {
    std::vector<std::pair<const json*, int>> todo{{&root, 0}};
    while (!todo.empty()) {
        auto [v, d] = todo.back();
        todo.pop_back();
        if (d > limit) return true;
        if (v->is_structured())
            for (const json& x : *v) todo.push_back({&x, d + 1});
    }
    return false;
}

std::optional<json> parseJson(const std::string& text, std::string& why) {
    std::optional<json> doc;
    try {
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        std::string m = e.what();
        // The library's messages start with a tag such as "[json.exception.parse_error.101] ";
        // only the text after it is kept for the user.
        if (auto k = m.find("] "); k != std::string::npos) m = m.substr(k + 2);
        why = "bad JSON: " + m;
        return std::nullopt;
    }
    if (nestsDeeper(*doc, kMaxJsonDepth)) {
        why = "bad JSON: values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    return doc;
}

// Bounds both the nesting of objects in node() and the chain of prefabs made from prefabs in
// expand().
constexpr int kMaxDepth = 64;
constexpr long kMaxObjects = 100000;  // a typo in a repeat count must not eat the memory

// These keys are replaced whole by an override. A key added to read() must be added here too, or
// applyOverride takes it for a component type.
bool isObjectKey(std::string_view k) {
    for (const char* n : {"name", "tag", "active", "pos", "rot", "scale", "size", "keep", "components", "children"})
        if (k == n) return true;
    return false;
}

std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string lastSegment(const std::string& s) {
    auto k = s.rfind('/');
    return k == std::string::npos ? s : s.substr(k + 1);
}

// The name an entry will get: its own, else its prefab's.
std::string nodeName(const json& n) {
    if (auto it = n.find("name"); it != n.end() && it->is_string()) return it->get<std::string>();
    if (auto it = n.find("prefab"); it != n.end() && it->is_string()) return lastSegment(it->get<std::string>());
    return "GameObject";
}

// Counts the node itself, so an object with two childless children is 3.
long countNodes(const NodeSpec& s) {
    long n = 1;
    for (auto& c : s.children) n += countNodes(c);
    return n;
}

// Problems are collected in the plan, not thrown, so one pass can report several. A fatal one
// drops the entry or part concerned, and reading goes on with its siblings. The content folder and
// the plan are held by reference and must outlive this object.
class Prep {
public:
    Prep(const ContentDir& c, ScenePlan& plan) : content_(c), plan_(plan) {}
    void node(const json& j, const std::string& parentPath, std::vector<NodeSpec>& out, int depth);
    void fatal(const std::string& path, const std::string& why) { plan_.problems.fatal.push_back(line(path, why)); }
    void warn(const std::string& path, const std::string& why) { plan_.problems.warnings.push_back(line(path, why)); }

private:
    // Gives "file: object/path: why"; the middle part is left out for problems of the scene as a
    // whole.
    std::string line(const std::string& path, const std::string& why) const {
        return plan_.file + ": " + (path.empty() ? std::string() : path + ": ") + why;
    }
    void bad(const std::string& path, const std::string& key, const json& v, const char* expected) {
        warn(path, "\"" + key + "\" expects " + expected + ", not " + briefJson(v));
    }
    const json* prefab(const std::string& name, const std::string& path);
    bool expand(const json& inst, const std::string& path, json& out, int depth);
    void applyOverride(json& target, const std::string& key, const json& v, const std::string& path);
    void mergeComponent(json& target, const json& entry, const std::string& path);
    void read(const json& j, const std::string& parentPath, NodeSpec& s, int depth);
    void component(const json& c, const std::string& path, std::vector<ComponentSpec>& out);
    void repeat(const json& r, NodeSpec&& s, const std::string& path, std::vector<NodeSpec>& out);

    const ContentDir& content_;
    ScenePlan& plan_;
    std::map<std::string, std::optional<json>> prefabs_;  // parsed once per plan; nullopt = broken (reported)
    std::vector<std::string> stack_;                      // prefabs being expanded, to catch cycles
    // Raised by read() for each object it reads, and by repeat() for the copies it makes.
    long objects_ = 0;
};

// A broken prefab is cached as nullopt, so using it ten times reports it once. The returned
// pointer stays valid while more prefabs are loaded, because std::map does not move its entries;
// expand() relies on this when it recurses.
const json* Prep::prefab(const std::string& name, const std::string& path) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return it->second ? &*it->second : nullptr;
    fs::path file = content_.prefabFile(name);
    std::string text, why;
    std::optional<json> doc;
    if (!readText(file, text, why)) fatal(path, "prefab '" + name + "' " + why + " (" + content_.display(file) + ")");
    else if (!(doc = parseJson(text, why))) fatal(path, content_.display(file) + ": " + why);
    else if (!doc->is_object()) {
        fatal(path, content_.display(file) + ": a prefab file must hold one object");
        doc.reset();
    }
    auto& slot = prefabs_[name] = std::move(doc);
    return slot ? &*slot : nullptr;
}

// Builds one plain object in layers, each over the one before: the prefab's content, the
// instance's own keys, then its "overrides". False means nothing usable was built and the reason
// has been reported, here or when the prefab was first loaded.
bool Prep::expand(const json& inst, const std::string& path, json& out, int depth) {
    const json& p = inst["prefab"];
    if (!p.is_string() || !isSafeAssetPath(p.get<std::string>())) {
        fatal(path, "\"prefab\" must name a file inside the prefabs folder, not " + briefJson(p));
        return false;
    }
    std::string name = p.get<std::string>();
    // stack_ names the prefabs whose content is being worked on. If a has a child made from b and
    // b has a child made from a, the second a is found here, before the recursion can run on.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end() || depth > kMaxDepth) {
        fatal(path, "prefab '" + name + "' contains itself");
        return false;
    }
    const json* src = prefab(name, path);
    if (!src) return false;
    if (src->contains("repeat")) warn(path, "prefab '" + name + "': \"repeat\" at a prefab's root is ignored");
    if (src->contains("prefab")) {  // a prefab made from another
        stack_.push_back(name);
        // The inner prefab is itself an instance, so its base is expanded first and its own keys
        // are laid over that. The keys of inst then go on top of both.
        bool ok = expand(*src, path, out, depth + 1);
        stack_.pop_back();
        if (!ok) return false;
    } else {
        // A copy, because the overrides below change it and the cached prefab must stay as loaded
        // for the next instance.
        out = *src;
    }
    out.erase("repeat");
    // With no name in the prefab's data the last part of its path is used: "enemies/bat" gives
    // "bat".
    if (!out.contains("name")) out["name"] = lastSegment(name);
    // Keys beside "prefab" follow the override rules: "pos" replaces, "children" appends and
    // "components" merges. They go before "overrides", which can therefore address children the
    // instance has just added.
    for (auto& [k, v] : inst.items())
        if (k != "prefab" && k != "overrides" && k != "repeat") applyOverride(out, k, v, path);
    if (auto it = inst.find("overrides"); it != inst.end()) {
        if (!it->is_object()) bad(path, "overrides", *it, "an object of key: value");
        else  // keys address children by their names in the prefab, so renames go last
            for (bool renames : {false, true})
                for (auto& [k, v] : it->items())
                    if ((lastSegment(k) == "name") == renames) applyOverride(out, k, v, path);
    }
    return true;
}

// key = [child/path/]("pos" | any object key | "Type.field" | "Type" with an object of fields)
void Prep::applyOverride(json& target, const std::string& key, const json& v, const std::string& path) {
    // Children are still raw JSON here. If a child is itself a prefab instance, the override lands
    // on its entry and takes effect when node() expands it later; objects inside that child's
    // prefab cannot be reached from here.
    json* t = &target;
    std::string rest = key;
    if (auto slash = key.rfind('/'); slash != std::string::npos) {
        rest = key.substr(slash + 1);
        std::size_t start = 0;
        while (start < slash) {
            // Walks one name at a time. For "panel/title/Text.text" the last slash is at 11: the
            // first round takes "panel" (0 to 5), the second "title" (6 to 11), then start is 12
            // and the loop ends with rest "Text.text".
            std::size_t end = std::min(key.find('/', start), slash);
            std::string seg = key.substr(start, end - start);
            json* found = nullptr;
            if (auto it = t->find("children"); it != t->end() && it->is_array())
                for (auto& c : *it)
                    if (c.is_object() && nodeName(c) == seg) { found = &c; break; }
            if (!found) {
                warn(path, "override '" + key + "': the prefab has no child '" + seg + "' there");
                return;
            }
            t = found;
            start = end + 1;
        }
    }
    if (rest == "children") {
        if (!v.is_array()) return bad(path, key, v, "an array of objects");
        json& list = (*t)["children"];
        // operator[] creates a null when the prefab has no children, so it has to become an array
        // before anything is appended.
        if (!list.is_array()) list = json::array();
        for (auto& c : v) list.push_back(c);
        return;
    }
    if (rest == "components") {
        if (!v.is_array()) return bad(path, key, v, "an array of components");
        for (auto& c : v) mergeComponent(*t, c, path);
        return;
    }
    if (isObjectKey(rest)) {
        (*t)[rest] = v;
        return;
    }
    auto dot = rest.find('.');
    if (dot == std::string::npos && !v.is_object()) {
        warn(path, "unknown override '" + key + "'");
        return;
    }
    json entry = json::object();
    if (dot == std::string::npos) entry = v;
    else entry[rest.substr(dot + 1)] = v;
    // Set last, so the type in the key wins over a "type" inside the object. "Text.text" with "Hi"
    // becomes {"text": "Hi", "type": "Text"}.
    entry["type"] = rest.substr(0, dot);
    mergeComponent(*t, entry, path);
}

// A component entry patches the first component of its type, or is added.
void Prep::mergeComponent(json& target, const json& entry, const std::string& path) {
    // Patches key by key, so fields the entry does not mention keep the prefab's values. An
    // instance therefore cannot add a second component of a type the prefab already has; two of
    // one type must both be listed in the prefab file.
    json& comps = target["components"];
    if (comps.is_null()) comps = json::array();
    if (!comps.is_array()) return bad(path, "components", comps, "an array");
    // An entry that is no object, or has no type, skips the search and is appended as it is;
    // component() reports it later.
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    if (type != entry.end())
        for (auto& c : comps) {
            auto ct = c.is_object() ? c.find("type") : c.end();
            if (ct == c.end() || *ct != *type) continue;
            for (auto& [k, v] : entry.items()) c[k] = v;
            return;
        }
    comps.push_back(entry);
}

void Prep::node(const json& j, const std::string& parentPath, std::vector<NodeSpec>& out, int depth) {
    if (!j.is_object()) {
        fatal(parentPath, "an object entry must be a JSON object, not " + briefJson(j));
        return;
    }
    if (depth > kMaxDepth) {
        fatal(parentPath, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    const json* src = &j;
    json expanded;
    bool fromPrefab = j.contains("prefab");
    if (fromPrefab) {
        if (!expand(j, join(parentPath, nodeName(j)), expanded, depth)) return;
        src = &expanded;
        // The prefab stays on the stack while its children are read, which is how a prefab nested
        // in its own children is noticed. expand() has already made sure that this value is a
        // string.
        stack_.push_back(j["prefab"].get<std::string>());
    }
    NodeSpec s;
    read(*src, parentPath, s, depth);
    if (fromPrefab) stack_.pop_back();
    // Taken from the entry itself, not from the expanded prefab. The path is built first because
    // repeat() may move s away.
    if (auto it = j.find("repeat"); it != j.end()) {
        std::string path = join(parentPath, s.name);
        repeat(*it, std::move(s), path, out);
    } else {
        out.push_back(std::move(s));
    }
}

void Prep::read(const json& j, const std::string& parentPath, NodeSpec& s, int depth) {
    // The name is read ahead of the other keys because the path in their messages is made from it.
    // A wrong name leaves the default in place.
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string() && !it->get_ref<const std::string&>().empty()) s.name = it->get<std::string>();
        else bad(join(parentPath, s.name), "name", *it, "a non-empty string");
    }
    std::string path = join(parentPath, s.name);
    if (s.name.find('/') != std::string::npos) warn(path, "a name with '/' cannot be reached by reference paths");
    // Tests for equality so that the objects after this one do not repeat the message.
    if (++objects_ == kMaxObjects + 1) fatal(path, "more than " + std::to_string(kMaxObjects) + " objects");
    // Children wait until the loop is done, so an object's own problems are listed before those of
    // its children.
    const json* children = nullptr;
    for (auto& [k, v] : j.items()) {
        if (k == "name" || k == "repeat") continue;
        if (k == "tag") {
            if (v.is_string()) s.tag = v.get<std::string>();
            else bad(path, k, v, "a string");
        } else if (k == "active" || k == "keep") {
            if (!v.is_boolean()) { bad(path, k, v, "true or false"); continue; }
            (k == "active" ? s.active : s.keep) = v.get<bool>();
            // An empty parentPath marks a root, so a prefab prepared under a parent loses "keep"
            // too.
            if (k == "keep" && s.keep && !parentPath.empty()) {
                warn(path, "\"keep\" only applies to root objects");
                s.keep = false;
            }
        } else if (k == "pos") {
            if (auto p = parseVec(v, 2, 3)) s.pos = *p;
            else bad(path, k, v, "[x, y] or [x, y, z]");
        } else if (k == "rot") {
            if (v.is_number()) s.rot = num(v);
            else bad(path, k, v, "degrees");
        } else if (k == "scale") {
            // One number scales all three axes, while a pair such as [2, 3] leaves z at 1.
            if (v.is_number()) s.scale = Vec3{num(v), num(v), num(v)};
            else if (auto p = parseVec(v, 2, 3, {1, 1, 1})) s.scale = *p;
            else bad(path, k, v, "a number or [x, y] or [x, y, z]");
        } else if (k == "size") {
            if (auto p = parseVec(v, 2, 2)) s.size = p->xy();
            else bad(path, k, v, "[width, height]");
        } else if (k == "components") {
            if (!v.is_array()) fatal(path, "\"components\" must be an array");
            else
                for (auto& c : v) component(c, path, s.components);
        } else if (k == "children") {
            if (!v.is_array()) fatal(path, "\"children\" must be an array");
            else children = &v;
        } else if (k == "overrides") {
            warn(path, "\"overrides\" without \"prefab\" is ignored");
        } else {
            warn(path, "unknown object key '" + k + "'");
        }
    }
    if (children)
        for (auto& c : *children) node(c, path, s.children, depth + 1);
}

// An unknown type is fatal and drops the component; an unknown field costs only a warning.
// "enabled" is handled for all types before the field lookup. The spec keeps a pointer to the
// registered TypeInfo, which must outlive the plan.
void Prep::component(const json& c, const std::string& path, std::vector<ComponentSpec>& out) {
    auto t = c.is_object() ? c.find("type") : c.end();
    if (t == c.end() || !t->is_string()) {
        fatal(path, "a component must be an object with a \"type\", not " + briefJson(c));
        return;
    }
    const std::string& type = t->get_ref<const std::string&>();
    const TypeInfo* info = registry().find(type);
    if (!info) {
        fatal(path, "component '" + type + "' is not a known type");
        return;
    }
    ComponentSpec spec;
    spec.type = info;
    for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
            if (v.is_boolean()) spec.enabled = v.get<bool>();
            else bad(path, type + ".enabled", v, "true or false");
            continue;
        }
        const FieldInfo* f = info->field(k);
        if (!f) warn(path, type + " has no field '" + k + "'");
        else spec.fields.emplace_back(f, v);
    }
    out.push_back(std::move(spec));
}

// Takes over s, which read() has filled and counted once, and appends its copies to out. An empty
// list or a count of 0 makes no object at all, whereas a malformed repeat or count keeps the
// single original.
void Prep::repeat(const json& r, NodeSpec&& s, const std::string& path, std::vector<NodeSpec>& out) {
    std::vector<Vec3> at;
    if (r.is_array()) {
        for (auto& p : r) {
            auto v = parseVec(p, 2, 3);
            if (!v) bad(path, "repeat", p, "positions [x, y] or [x, y, z]");
            // A wrong position still makes a copy, at a default position, so the numbering of the
            // later copies does not shift.
            at.push_back(v.value_or(Vec3{}));
        }
    } else if (r.is_object()) {
        auto count = r.find("count");
        std::optional<int> n = count != r.end() && count->is_number_integer() ? std::optional<int>(count->get<int>())
                                                                              : std::nullopt;
        if (!n || *n < 0) {
            bad(path, "repeat.count", count != r.end() ? *count : json(), "a whole number 0 or more");
            out.push_back(std::move(s));
            return;
        }
        Vec3 off;
        if (auto o = r.find("offset"); o != r.end()) {
            if (auto v = parseVec(*o, 2, 3)) off = *v;
            else bad(path, "repeat.offset", *o, "[dx, dy] or [dx, dy, dz]");
        }
        for (auto& [k, v] : r.items())
            if (k != "count" && k != "offset") warn(path, "unknown repeat key '" + k + "'");
        Vec3 base = s.pos.value_or(Vec3{});
        // Base (1, 0) with offset (2, 0) and count 3 gives x = 1, 3 and 5. The second condition
        // stops at one position above the limit: enough for the test below to refuse it, without
        // filling memory for a huge count.
        for (int i = 0; i < *n && i <= kMaxObjects; ++i) at.push_back(base + off * static_cast<float>(i));
    } else {
        bad(path, "repeat", r, "{\"count\": n, \"offset\": [dx, dy]} or a list of positions");
        out.push_back(std::move(s));
        return;
    }
    long per = countNodes(s);
    // The original is already counted, hence the minus one. An object with two children (per = 3)
    // and five positions adds 12, for 15 in total. With no positions the result is -per, which
    // takes the original off the count again.
    long extra = per * (static_cast<long>(at.size()) - 1);
    if (objects_ + extra > kMaxObjects) {
        fatal(path, "repeat makes more than " + std::to_string(kMaxObjects) + " objects");
        return;
    }
    objects_ += extra;
    const std::string name = s.name;
    for (std::size_t i = 0; i < at.size(); ++i) {
        // The last copy takes s itself, which saves one deep copy; that is why the name was saved
        // before the loop.
        NodeSpec copy = i + 1 == at.size() ? std::move(s) : s;
        // Copies are numbered as an editor numbers duplicates: "bubble", "bubble (1)", ...
        copy.name = i == 0 ? name : name + " (" + std::to_string(i) + ")";
        copy.pos = at[i];
        out.push_back(std::move(copy));
    }
}

}  // namespace

// --- plans ---------------------------------------------------------------------------

ScenePlan prepareSceneText(const ContentDir& content, const std::string& file, const std::string& text) {
    ScenePlan plan;
    plan.file = file;
    std::string why;
    auto doc = parseJson(text, why);
    if (!doc) {
        plan.problems.fatal.push_back(file + ": " + why);
        return plan;
    }
    // find() is used only on an object; anything else gets the end iterator and fails the next
    // test.
    auto objects = doc->is_object() ? doc->find("objects") : doc->end();
    if (objects == doc->end() || !objects->is_array()) {
        plan.problems.fatal.push_back(file + ": a scene file must be an object with an \"objects\" array");
        return plan;
    }
    Prep prep(content, plan);
    for (auto& [k, v] : doc->items())
        if (k != "objects") prep.warn("", "unknown scene key '" + k + "'");
    for (auto& o : *objects) prep.node(o, "", plan.roots, 0);
    return plan;
}

ScenePlan prepareSceneFile(const ContentDir& content, const fs::path& file) {
    std::string text, why;
    if (!readText(file, text, why)) {
        ScenePlan plan;
        plan.file = content.display(file);
        plan.problems.fatal.push_back(plan.file + ": " + why);
        return plan;
    }
    return prepareSceneText(content, content.display(file), text);
}

// Wraps the name in an instance with no other keys, so a lone prefab passes the same checks and
// expansion as one in a scene. The plan ends with one root, or none if the expansion failed.
ScenePlan preparePrefab(const ContentDir& content, const std::string& name, const std::string& parentPath) {
    ScenePlan plan;
    plan.file = content.display(content.prefabFile(name));
    json inst = json::object();
    inst["prefab"] = name;
    Prep(content, plan).node(inst, parentPath, plan.roots, 0);
    return plan;
}

std::vector<std::string> readSceneList(const ContentDir& content, std::vector<std::string>& problems) {
    fs::path file = content.sceneListFile();
    std::string shown = content.display(file), text, why;
    std::optional<json> doc;
    // The parser runs only if the file was read, so why holds the reason of the step that failed.
    if (!readText(file, text, why) || !(doc = parseJson(text, why))) {
        problems.push_back(shown + ": " + why);
        return {};
    }
    if (!doc->is_array()) {
        problems.push_back(shown + ": expected an array of scene names");
        return {};
    }
    std::vector<std::string> names;
    for (auto& n : *doc) {
        // Names may not contain a slash: "menu" can pass, "a/menu" cannot. A refused entry is
        // reported and skipped, and the rest keep their order in the file.
        if (!n.is_string() || !isSafeAssetPath(n.get<std::string>()) || n.get<std::string>().find('/') != std::string::npos) {
            problems.push_back(shown + ": " + briefJson(n) + " is not a scene name");
            continue;
        }
        // The first mention keeps its place in the list; later ones are dropped.
        if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end()) {
            problems.push_back(shown + ": scene '" + n.get<std::string>() + "' is listed twice");
            continue;
        }
        names.push_back(n.get<std::string>());
    }
    return names;
}

}  // namespace lrc
