/*
 * Turns checked scene plans into live objects and hooks that work into the engine's scene loading.
 * A plan with fatal problems is stopped before anything is built. Otherwise Builder makes the
 * object tree depth first, setting plain values and asset paths at once and queuing references,
 * which wire() resolves when the whole tree exists. Top objects stay inactive through both passes
 * and are then shown together. The content folder lives in an engine system that
 * installSceneLoader fills, so it has to run before prefabs are made or plans are read by name.
 */
#include "common/scene_loader.hpp"

#include <unordered_map>
#include <unordered_set>

#include "common/assets.hpp"
#include "common/log.hpp"

namespace lrc {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Per-engine loader settings; an engine system so they live and die with the engine.
class SceneLoaderState : public System {
public:
    ContentDir content;
    // Tells a folder that was really set from the default empty one.
    bool installed = false;
};

// Builds one plan in two passes: node() for each root, then wire() once. It keeps references to
// the engine, content, plan and result, so all of them must outlive it.
class Builder {
public:
    Builder(Engine& e, const ContentDir& c, const ScenePlan& plan, SceneBuild& out)
        : e_(e), content_(c), plan_(plan), out_(out) {}
    GameObject& node(const NodeSpec& s, GameObject* parent, const std::string& parentPath, bool top);
    void wire();

private:
    void field(Component& c, const FieldInfo& f, const json& v, const std::string& path);
    void reference(Obj& r, const json& v, const std::string& path, const std::string& where, const std::string& refType);
    void bindings(std::vector<Binding>& list, const json& v, const std::string& path, const std::string& where);
    void asset(std::string& dst, const json& v, FieldKind kind, const std::string& path, const std::string& where);
    GameObject* resolve(const std::string& ref, const std::string& ownerPath, std::string& key, std::string& why) const;
    void problem(const std::string& path, const std::string& why) {
        out_.problems.push_back(plan_.file + ": " + path + ": " + why);
    }

    struct Pending {
        // Points straight into a component's field, so that storage must not move or go away
        // before wire() runs.
        Obj* ref;
        std::string target, ownerPath, where, refType;
    };
    struct PendingBindings {
        const std::vector<Binding>* list;
        std::string ownerPath, where;
    };

    Engine& e_;
    const ContentDir& content_;
    const ScenePlan& plan_;
    SceneBuild& out_;
    std::unordered_map<std::string, GameObject*> index_;  // built objects by path: no tree walk per reference
    std::unordered_set<std::string> ambiguous_;            // paths that name more than one built object
    std::vector<Pending> pending_;
    std::vector<PendingBindings> bindings_;
    std::unordered_map<std::string, bool> assets_;         // existence by kind and path
};

GameObject& Builder::node(const NodeSpec& s, GameObject* parent, const std::string& parentPath, bool top) {
    GameObject& o = e_.create(s.name, parent);
    if (top || !s.active) o.setActive(false);  // no component is notified before the scene is wired
    std::string path = parentPath.empty() ? s.name : parentPath + "/" + s.name;
    // emplace keeps the first object under a path. With two siblings named "Car" under "Canvas",
    // the first stays in index_ and "Canvas/Car" is marked ambiguous; wire() complains only if a
    // reference uses that path.
    if (!index_.emplace(path, &o).second) ambiguous_.insert(path);
    if (s.tag) o.setTag(*s.tag);
    if (s.pos) o.localPosition = *s.pos;
    if (s.rot) o.localRotation = *s.rot;
    if (s.scale) o.localScale = *s.scale;
    if (s.size) o.size = *s.size;
    // An object placed under a parent is not a root, so its keep flag is dropped, also when a
    // prefab's own root asks for it.
    o.keepOnLoad = s.keep && !parent;
    for (const ComponentSpec& cs : s.components) {
        Component& c = o.addComponent(cs.type->create());
        if (!cs.enabled) c.setEnabled(false);
        // Unset references still say what they were for when something reaches through them.
        for (const FieldInfo& f : cs.type->fields)
            if (f.kind == FieldKind::Object || f.kind == FieldKind::ComponentRef)
                static_cast<Obj*>(f.ptr(c))->label = cs.type->name + "." + f.name + " on " + path;
        for (auto& [f, v] : cs.fields) field(c, *f, v, path);
        out_.components.push_back(&c);
    }
    for (const NodeSpec& ch : s.children) node(ch, &o, path, false);
    return o;
}

void Builder::field(Component& c, const FieldInfo& f, const json& v, const std::string& path) {
    std::string where = c.type().name + "." + f.name;
    switch (f.kind) {
        case FieldKind::Object:
        case FieldKind::ComponentRef:
            // A CRef<T> is laid out as its one Obj member.
            reference(*static_cast<Obj*>(f.ptr(c)), v, path, where, f.kind == FieldKind::ComponentRef ? f.refType : "");
            return;
        case FieldKind::ObjectList: {
            if (!v.is_array()) return problem(path, where + ": expected an array of object paths, not " + briefJson(v));
            auto& list = f.ref<std::vector<Obj>>(c);
            // The list gets its final size before any element is passed on, because reference()
            // queues each element's address and a later reallocation would leave it dangling. A
            // rejected element stays unset, so the others keep their positions.
            list.assign(v.size(), Obj());
            for (std::size_t i = 0; i < v.size(); ++i)
                reference(list[i], v[i], path, where + "[" + std::to_string(i) + "]", "");
            return;
        }
        case FieldKind::Bindings:
            return bindings(f.ref<std::vector<Binding>>(c), v, path, where);
        case FieldKind::Sprite:
            return asset(f.ref<Sprite>(c).path, v, f.kind, path, where);
        case FieldKind::Clip:
            return asset(f.ref<Clip>(c).path, v, f.kind, path, where);
        case FieldKind::SpriteList: {
            if (!v.is_array()) return problem(path, where + ": expected an array of sprite paths, not " + briefJson(v));
            auto& list = f.ref<std::vector<Sprite>>(c);
            list.assign(v.size(), Sprite());
            for (std::size_t i = 0; i < v.size(); ++i)
                asset(list[i].path, v[i], FieldKind::Sprite, path, where + "[" + std::to_string(i) + "]");
            return;
        }
        default: {
            // An empty reason means the value was set.
            std::string why = setPlainValue(c, f, v);
            if (!why.empty()) problem(path, where + ": " + why + ", not " + briefJson(v));
        }
    }
}

// Clears the reference and queues its path for wire(), since the object it names may not be built
// yet. The label is set before the early returns, so an unset or rejected reference can still say
// what it was for. Null and an empty string mean "unset" and are not reported.
void Builder::reference(Obj& r, const json& v, const std::string& path, const std::string& where,
                        const std::string& refType) {
    r = Obj();
    r.label = where + " on " + path;
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return;
    if (!v.is_string()) return problem(path, where + ": expected an object path, not " + briefJson(v));
    pending_.push_back({&r, v.get<std::string>(), path, where, refType});
}

void Builder::bindings(std::vector<Binding>& list, const json& v, const std::string& path, const std::string& where) {
    if (!v.is_array()) return problem(path, where + ": expected an array of bindings, not " + briefJson(v));
    struct Parsed {
        Binding b;
        json target;
        std::string at;
    };
    // Good bindings are gathered here first: how many there are is known only after the loop, and
    // the real list must have its final size before reference() takes addresses inside it.
    std::vector<Parsed> ok;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const json& x = v[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        // Anything that is not an object takes the same route as an object without "call", ending
        // in the one message below.
        auto call = x.is_object() ? x.find("call") : x.end();
        std::string text = call != x.end() && call->is_string() ? call->get<std::string>() : std::string();
        auto dot = text.find('.');
        // The first dot splits the text and both sides must be non-empty: "Door.Open" gives
        // component "Door" and method "Open", while "Door", ".Open" and "Door." are rejected.
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            problem(path, at + ": a binding needs \"call\": \"Type.Method\", not " + briefJson(x));
            continue;
        }
        Parsed p;
        p.at = at;
        p.b.component = text.substr(0, dot);
        p.b.method = text.substr(dot + 1);
        p.target = ".";  // no target: the component's own object
        for (auto& [k, val] : x.items()) {
            if (k == "call") continue;
            if (k == "target") p.target = val;
            else if (k == "arg") {
                p.b.hasArg = true;
                // The argument is kept as text: a string without its quotes, anything else as its
                // JSON form, so 5 becomes "5" and true becomes "true".
                p.b.arg = val.is_string() ? val.get<std::string>() : val.dump();
            } else problem(path, at + ": unknown binding key '" + k + "'");
        }
        // Unlike a plain reference, a binding may not have an empty target. Leaving the key out
        // already means the component's own object, so an explicit null or empty string is
        // reported and the binding dropped.
        if (p.target.is_null() || p.target == "") {
            problem(path, at + ": the binding has no target");
            continue;
        }
        ok.push_back(std::move(p));
    }
    list.assign(ok.size(), Binding());
    for (std::size_t i = 0; i < ok.size(); ++i) {
        list[i] = std::move(ok[i].b);
        reference(list[i].target, ok[i].target, path, ok[i].at, "");
    }
    // The bindings can be checked only when their targets are resolved, so the list itself is
    // queued for the end of wire().
    bindings_.push_back({&list, path, where});
}

void Builder::asset(std::string& dst, const json& v, FieldKind kind, const std::string& path,
                    const std::string& where) {
    dst.clear();
    if (v.is_null()) return;
    if (!v.is_string()) return problem(path, where + ": expected an asset path, not " + briefJson(v));
    const std::string& p = v.get_ref<const std::string&>();
    if (p.empty()) return;
    if (!isSafeAssetPath(p))
        return problem(path, where + ": unsafe asset path " + briefJson(v) + " (it must stay inside the content folder); left empty");
    // Stored before the existence check, so a missing file is reported but its path stays in the
    // field; an unsafe path never gets this far.
    dst = p;
    // Each kind and path is looked up on disk once per build, though a missing file is reported at
    // every use. The prefix keeps a clip and a sprite with the same path apart, because they are
    // looked for in different ways.
    auto [it, fresh] = assets_.try_emplace((kind == FieldKind::Clip ? "c:" : "s:") + p, false);
    if (fresh) it->second = content_.assetExists(p, kind);
    if (it->second) return;
    if (kind == FieldKind::Clip) {
        problem(path, where + ": sound '" + p + "' has no recipe (" + content_.display(content_.dir / (p + ".json")) + ")");
    } else {
        problem(path, where + ": sprite '" + p + "' does not exist (" + content_.display(content_.dir / p) + ")");
        // This line names the file; the placeholder drawn for it then needs no line of its own.
        eventLog().markReported("picture " + p);
    }
}

// Absolute paths start at a scene root ("Canvas/Panel/X", a leading '/' is allowed);
// "./" and "../" start at the component's own object.
GameObject* Builder::resolve(const std::string& ref, const std::string& ownerPath, std::string& key,
                             std::string& why) const {
    std::string_view r = ref;
    bool relative = r == "." || r == ".." || r.starts_with("./") || r.starts_with("../");
    // The key grows into a full path from a root. From owner "Canvas/Panel", "../Title" first cuts
    // it to "Canvas" and then extends it to "Canvas/Title".
    key = relative ? ownerPath : std::string();
    if (!relative && r.starts_with('/')) r.remove_prefix(1);
    std::size_t start = 0;
    // The <= gives a trailing slash one more round with an empty segment, so "Canvas/" is rejected
    // just like "Canvas//X".
    while (start <= r.size()) {
        std::size_t end = std::min(r.find('/', start), r.size());
        std::string_view seg = r.substr(start, end - start);
        start = end + 1;
        if (seg.empty()) {
            why = "'" + ref + "' is not a path (an empty name between '/')";
            return nullptr;
        }
        if (seg == ".") continue;
        if (seg == "..") {
            if (key.empty()) {
                why = "'" + ref + "' goes above the scene root";
                return nullptr;
            }
            auto k = key.rfind('/');
            // Going up from a root leaves an empty key. That is fine midway, as "../Other" from
            // "Canvas" reaches the root "Other", but a path that ends there is rejected below.
            key.erase(k == std::string::npos ? 0 : k);
            continue;
        }
        if (!key.empty()) key += '/';
        key += seg;
    }
    if (key.empty()) {
        why = "'" + ref + "' names the scene, not an object";
        return nullptr;
    }
    // Objects of this build come first, so the parts of a new prefab copy find each other and not
    // those of an earlier copy at the same path.
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    // Objects kept from earlier scenes, or the live scene around a prefab copy.
    if (GameObject* o = e_.findPath(key, true)) return o;
    why = "no object at '" + key + "'" + (key == ref ? std::string() : " (from '" + ref + "')");
    return nullptr;
}

// Second pass, run once after the last root is built. A path that does not resolve is reported and
// its reference stays unset; the rest are still wired.
void Builder::wire() {
    for (Pending& p : pending_) {
        std::string key, why;
        GameObject* t = resolve(p.target, p.ownerPath, key, why);
        if (!t) {
            problem(p.ownerPath, p.where + ": " + why);
            continue;
        }
        if (ambiguous_.count(key)) problem(p.ownerPath, p.where + ": '" + key + "' names more than one object; using the first");
        // The label is carried across the assignment, which replaces the whole Obj.
        std::string label = std::move(p.ref->label);
        *p.ref = Obj(t);
        p.ref->label = std::move(label);
        // A missing component is only reported; the reference still points at the object.
        if (!p.refType.empty() && !t->getByTypeName(p.refType))
            problem(p.ownerPath, p.where + ": '" + key + "' has no " + p.refType + " component");
    }
    // Comes after the loop above because checking a binding needs its resolved target.
    for (const PendingBindings& pb : bindings_)
        for (std::size_t i = 0; i < pb.list->size(); ++i) {
            const Binding& b = (*pb.list)[i];
            if (!b.target) continue;  // already reported as an unresolved path
            std::string why = b.problem();
            if (!why.empty()) problem(pb.ownerPath, pb.where + "[" + std::to_string(i) + "]: " + why);
        }
}

// Shows the tops the file shows, all at once, so every awake sees the whole scene.
void showTops(const ScenePlan& plan, const SceneBuild& b) {
    std::vector<GameObject*> shown;
    // tops holds one entry per plan root in the same order, so one index serves both. A root the
    // file marks inactive is passed over and stays as node() left it.
    for (std::size_t i = 0; i < b.tops.size(); ++i)
        if (plan.roots[i].active && b.tops[i]) shown.push_back(b.tops[i]);
    engine().showTogether(shown);
}

// Needs at least one fatal problem, as it reads the first. Three problems give the first one
// followed by "(and 2 more problems)" and the outcome.
std::string fatalLine(const ScenePlan& plan, const std::string& outcome) {
    const auto& f = plan.problems.fatal;
    std::string s = f.front();
    if (f.size() > 1) s += " (and " + std::to_string(f.size() - 1) + " more problem" + (f.size() > 2 ? "s" : "") + ")";
    return s + "; " + outcome;
}

// Builds, logs each problem, then shows: the log reads problems first, then what awake says.
// Returns the first top object.
Obj buildLogged(Engine& e, const ContentDir& content, const ScenePlan& plan, GameObject* parent) {
    SceneBuild b = buildPlan(e, content, plan, parent, false);
    Obj first = b.tops.empty() ? Obj() : Obj(b.tops.front());
    for (auto& w : plan.problems.warnings) logError(w);
    for (auto& p : b.problems) logError(p);
    showTops(plan, b);
    return first;
}

// Gives back the step that builds the scene, or an empty function when the plan is broken, so a
// bad file is turned away before the current scene is touched.
std::function<void(Engine&)> prepared(Engine& e, const ContentDir& content, ScenePlan plan) {
    if (!plan.ok()) {
        logError(fatalLine(plan, "the scene is not loaded, staying in '" + e.activeScene() + "'"));
        return {};
    }
    // std::function copies what it captures, so the plan is shared rather than duplicated with
    // each copy. The content folder is captured by value and does not depend on the caller's.
    auto shared = std::make_shared<ScenePlan>(std::move(plan));
    return [content, shared](Engine& en) { buildLogged(en, content, *shared, nullptr); };
}

}  // namespace

// For a plan with fatal problems the result is empty and the reasons stay in the plan, so callers
// check plan.ok() themselves.
SceneBuild buildPlan(Engine& e, const ContentDir& content, const ScenePlan& plan, GameObject* parent, bool activate) {
    SceneBuild out;
    if (!plan.ok()) return out;
    // An inert parent counts as none and the tops become scene roots. This comes before the path
    // is taken, so the index matches where the objects really go.
    if (parent && parent->isInert()) parent = nullptr;
    Builder b(e, content, plan, out);
    std::string parentPath = parent ? parent->path() : std::string();
    // All roots are built before wiring, because the first may refer to something inside the last.
    for (const NodeSpec& r : plan.roots) out.tops.push_back(&b.node(r, parent, parentPath, true));
    b.wire();
    if (activate) showTops(plan, out);
    return out;
}

void installSceneLoader(Engine& e, fs::path contentDir) {
    auto& st = e.system<SceneLoaderState>();
    st.content.dir = std::move(contentDir);
    st.installed = true;
    std::vector<std::string> problems;
    e.sceneList = readSceneList(st.content, problems);
    for (auto& p : problems) logError(p);
    // The preparer keeps its own copy of the folder, so a new folder takes effect by installing
    // again, which replaces the preparer.
    ContentDir content = st.content;
    Engine* ep = &e;
    e.scenePreparer = [content, ep](const std::string& name) -> std::function<void(Engine&)> {
        fs::path file = content.sceneFile(name);
        std::error_code ec;
        // A scene name is a single path part, so "Levels/One" is refused. The name is tested
        // first, and a bad one is never looked up on disk; the error_code form makes a failed
        // lookup count as a missing file instead of throwing.
        bool isName = isSafeAssetPath(name) && name.find('/') == std::string::npos;
        if (!isName || !fs::is_regular_file(file, ec)) {
            logError("unknown scene '" + name + "': " +
                     (isName ? content.display(file) + " does not exist" : std::string("not a scene name")) +
                     "; staying in '" + ep->activeScene() + "'");
            return {};
        }
        return prepared(*ep, content, prepareSceneFile(content, file));
    };
}

ScenePlan readScenePlan(Engine& e, const std::string& name) {
    auto& st = e.system<SceneLoaderState>();
    fs::path file = st.content.sceneFile(name);
    std::error_code ec;
    if (!st.installed || !isSafeAssetPath(name) || name.find('/') != std::string::npos ||
        !fs::is_regular_file(file, ec)) {
        ScenePlan none;
        // One fatal line makes ok() false, so callers can treat an unknown scene like a broken
        // file.
        none.problems.fatal.push_back("unknown scene '" + name + "'");
        return none;
    }
    return prepareSceneFile(st.content, file);
}

bool loadSceneFile(Engine& e, const fs::path& file) {
    auto& st = e.system<SceneLoaderState>();
    // Without an installed folder, "work/scenes/Test.json" makes "work" the content folder, and
    // prefabs are read from "work/prefabs".
    ContentDir content = st.installed ? st.content : ContentDir{file.parent_path().parent_path()};
    auto saved = std::move(e.scenePreparer);
    // Stands in for the normal preparer during this one load and ignores the name it is given. It
    // captures locals by reference, so it must not be kept after this function returns.
    e.scenePreparer = [&](const std::string&) { return prepared(e, content, prepareSceneFile(content, file)); };
    bool ok = e.loadSceneNow(file.stem().string());
    e.scenePreparer = std::move(saved);
    return ok;
}

GameObject* instantiatePrefab(Engine& e, const std::string& name, GameObject* parent) {
    auto& st = e.system<SceneLoaderState>();
    if (!st.installed) {
        logError("cannot make prefab '" + name + "': no content folder is set (installSceneLoader)");
        return nullptr;
    }
    // The same rule as in buildPlan, applied here already so that the parent path given to
    // preparePrefab is the one the build will use.
    if (parent && parent->isInert()) parent = nullptr;
    ScenePlan plan = preparePrefab(st.content, name, parent ? parent->path() : std::string());
    if (!plan.ok()) {
        logError(fatalLine(plan, "nothing was made"));
        return nullptr;
    }
    return buildLogged(e, st.content, plan, parent).get();
}

}  // namespace lrc
