// Seeded mutations of scene files for the loader fuzz test: each mutant is a
// scene file with one to three odd things done to it, structural (deleted keys,
// values of the wrong type, children removed or doubled, deep nesting, prefab
// cycles, unknown components) or textual (truncated, bytes changed).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/registry.hpp"

namespace lrc::robust {

using json = nlohmann::json;

// Turns the text of a scene file into a damaged variant, repeatable from the seed. mutate() either
// edits raw bytes through mutateText() or parses the text and hands the document to applyOne() one
// to three times; each call walks the document afresh, gathers pointers to its nodes, components
// and values, picks a target and changes it. New values come from fixed pools and, for components,
// from the registry's fields and actions, so types must be registered before mutate() runs. The
// order of draws decides the outcome: adding a draw or a pool entry changes what a given seed
// produces.
class SceneMutator {
public:
    SceneMutator(unsigned seed) : rng_(seed) {}

    /// A mutant of `text` (a scene file); `applied` names what was done, for messages.
    std::string mutate(const std::string& text, std::vector<std::string>& applied) {
        applied.clear();
        // One mutant in eight is damaged as text. The rest are parsed and written back by dump(),
        // which drops comments and layout and sorts keys; text that does not parse falls back to
        // byte edits.
        if (pick(8) == 0) return mutateText(text, applied);
        json doc = json::parse(text, nullptr, false, true);
        if (doc.is_discarded()) return mutateText(text, applied);
        // applyOne() puts the string "@@deep@@" in the document and leaves the real brackets here.
        // The search after dump() includes the quotes, ten characters in all, so a bare array
        // takes the string's place. One occurrence is replaced; if a later edit has removed the
        // placeholder, nothing is.
        std::string deep;
        for (int i = 0, n = 1 + pick(3); i < n; ++i) applyOne(doc, applied, deep);
        // dump() throws on strings that are not valid UTF-8, so text added to the pools has to be
        // valid; broken bytes belong in mutateText().
        std::string out = doc.dump();
        // Values nested too deep to build as a json here are spliced in as text.
        if (!deep.empty())
            if (auto k = out.find("\"@@deep@@\""); k != std::string::npos) out.replace(k, 10, deep);
        return out;
    }

private:
    // Knowing the array and the place in it lets a case insert siblings as well as edit the object
    // itself. The pointers aim into the document and may dangle once an array holding the node, or
    // one further up, changes size.
    struct Node {
        json* j;
        json* list;          // the array holding it
        std::size_t index;   // its place there
        std::string path;    // absolute reference path
    };
    // values and objects cover the whole document, the root included, while nodes and comps hold
    // what is reached through "objects" and "children". The lists overlap: a component is in
    // comps, objects and values.
    struct Walk {
        std::vector<Node> nodes;
        std::vector<json*> comps, values, objects;
    };

    // n must be at least 1, as the distribution needs a lower bound no higher than the upper, so a
    // list has to be non-empty before any() sees it. pick(3) gives 0, 1 or 2.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T> const T& any(const std::vector<T>& v) { return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))]; }

    // A prefab instance without a name goes by its reference: {"prefab": "pause"} gives "pause". A
    // name that is not a string counts as missing.
    static std::string nodeName(const json& n) {
        if (auto it = n.find("name"); it != n.end() && it->is_string()) return it->get<std::string>();
        if (auto it = n.find("prefab"); it != n.end() && it->is_string()) return it->get<std::string>();
        return "GameObject";
    }
    static void collectNodes(json& list, const std::string& parent, Walk& w) {
        if (!list.is_array()) return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            json& n = list[i];
            // Skipped entries still count in i, so index stays the true position in the array.
            if (!n.is_object()) continue;
            // "Anim" under "Canvas" gives "Canvas/Anim". Siblings with equal names share a path,
            // so a path serves for messages and references, not for telling nodes apart.
            std::string path = parent.empty() ? nodeName(n) : parent + "/" + nodeName(n);
            w.nodes.push_back({&n, &list, i, path});
            if (auto c = n.find("components"); c != n.end() && c->is_array())
                for (auto& x : *c)
                    if (x.is_object()) w.comps.push_back(&x);
            if (auto c = n.find("children"); c != n.end()) collectNodes(*c, path, w);
        }
    }
    // A parent is added before its contents, so values[0] is the document root; the type-swapping
    // case in applyOne() counts on that to leave the root alone.
    static void collectValues(json& v, Walk& w) {
        w.values.push_back(&v);
        if (v.is_object()) {
            w.objects.push_back(&v);
            for (auto& [k, x] : v.items()) collectValues(x, w);
        } else if (v.is_array()) {
            for (auto& x : v) collectValues(x, w);
        }
    }
    static Walk walk(json& doc) {
        Walk w;
        if (doc.is_object())
            if (auto o = doc.find("objects"); o != doc.end()) collectNodes(*o, "", w);
        collectValues(doc, w);
        return w;
    }

    json oddValue() {
        static const std::vector<json> pool = {
            0, -1, 1.5, 1e38, -1e38, 1e300, -1e300, INT64_MAX, INT64_MIN, UINT64_MAX, 2147483648LL,
            "", "x", "Canvas/Nowhere", "../../..", "#zzzzzz", "sprites/none.svg", "../../etc/passwd",
            true, false, nullptr, json::array(), json::object(), json::array({1}), json::array({1, 2, 3, 4, 5}),
            json::array({json::array()}), json{{"type", "Image"}}, json::array({nullptr, "Canvas", 5})};
        return any(pool);
    }
    json hugeNumber() {
        // Values around the limits of narrower types: 2147483648 is INT_MAX + 1, 1e300 is beyond a
        // float, and 1e38 fits a float but overflows it when multiplied by 4. 1e-45 is close to
        // the smallest positive float.
        static const std::vector<json> pool = {1e38,  -1e38, 3.4028235e38, 1e300, -1e300, INT64_MAX, INT64_MIN,
                                               UINT64_MAX, 2147483648LL, -2147483649LL, INT_MAX, INT_MIN,
                                               1e-45, -0.0, 123456789012.0};
        return any(pool);
    }
    std::string oddPath(const Walk& w) {
        static const std::vector<std::string> pool = {"Nowhere/Thing", "../../../../../x", "/", "./", "a//b",
                                                      ".", "..", "/Canvas/../..", "", "./nochild", "Canvas/"};
        // If the scene has nodes, half the results are paths taken from it, so a reference may
        // well resolve, but to an arbitrary object.
        if (!w.nodes.empty() && pick(2)) return any(w.nodes).path;
        return any(pool);
    }
    /// A value of the field's own kind, but odd: extremes, wrong objects, paths to nowhere.
    json valueFor(const FieldInfo& f, const Walk& w) {
        switch (f.kind) {
            case FieldKind::Bool: return pick(2) == 0;
            case FieldKind::Int:
            case FieldKind::Ease: {
                static const std::vector<json> pool = {0, 1, -1, 2, 3, 7, 40, INT_MAX, INT_MIN, "linear", "nope"};
                // Half the time a field with named values gets one of its own names; otherwise it
                // may get a number outside them or an unknown word.
                if (!f.enumNames.empty() && pick(2)) return any(f.enumNames);
                return any(pool);
            }
            case FieldKind::Float: {
                static const std::vector<json> pool = {0, -1, 1e38, -1e38, 1e-38, 0.5, 1000, -0.0};
                return any(pool);
            }
            case FieldKind::String: {
                static const std::vector<json> pool = {"", "x", "stomach", "SelectionScene", "NoSuchScene",
                                                       "../x", std::string(2000, 'a')};
                return any(pool);
            }
            case FieldKind::Vec2:
            case FieldKind::Vec3: {
                // Vec2 and Vec3 share this pool, so a field may get one number too many or too
                // few.
                static const std::vector<json> pool = {json::array({0, 0}), json::array({1e38, -1e38}),
                                                       json::array({-5, -5, -5}), json::array({0, 0, 1e38})};
                return any(pool);
            }
            case FieldKind::Color: {
                static const std::vector<json> pool = {json::array({0, 0, 0, 0}), "#ff000000",
                                                       json::array({2, -1, 1e38}), "#FFFFFF"};
                return any(pool);
            }
            case FieldKind::Object:
            case FieldKind::ComponentRef: return oddPath(w);
            case FieldKind::ObjectList: {
                json list = json::array();
                for (int i = 0, n = pick(12); i < n; ++i) list.push_back(pick(6) == 0 ? json() : json(oddPath(w)));
                return list;
            }
            case FieldKind::Sprite: return pick(2) ? "sprites/none.svg" : "";
            case FieldKind::SpriteList: return json::array({"sprites/none.svg", "", nullptr});
            case FieldKind::Clip: return pick(2) ? "sounds/none" : "sounds/ItemCorrect";
            case FieldKind::Bindings: return json::array({binding(w)});
            case FieldKind::FloatList: return json::array({1e38, -1, 0});
            case FieldKind::StringList: return json::array({"", "x"});
        }
        // Reached for a kind without a case above. The switch has no default, so a compiler that
        // checks enum switches can point out a newly added kind.
        return nullptr;
    }
    /// A binding to any action of any known type, on any object of the scene.
    json binding(const Walk& w) {
        // Flattened into one list, so a type with many actions comes up more often than a type
        // with one.
        std::vector<std::pair<std::string, const ActionInfo*>> calls;
        for (auto& [name, t] : registry().all())
            for (auto& a : t->actions) calls.push_back({name, &a});
        json b = json::object();
        if (calls.empty()) return b;
        auto& [type, a] = any(calls);
        b["call"] = type + "." + a->name;
        if (pick(3)) b["target"] = oddPath(w);
        static const std::vector<json> args = {"", "NoSuchScene", "SelectionScene", "GameModes", "MainView",
                                               "CityScene", "../x", 99999999999LL, -1, "0"};
        // An action that takes an argument gets one of arbitrary kind; one that does not still
        // gets a surplus argument a quarter of the time.
        if (a->takesArg || pick(4) == 0) b["arg"] = any(args);
        return b;
    }
    json randomComponent(const Walk& w) {
        std::vector<const TypeInfo*> types;
        for (auto& [name, t] : registry().all()) types.push_back(t);
        const TypeInfo* t = any(types);
        json c = {{"type", t->name}};
        // Each field is set one time in three, so the component usually comes out partly filled.
        for (auto& f : t->fields)
            if (pick(3) == 0) c[f.name] = valueFor(f, w);
        return c;
    }

    void applyOne(json& doc, std::vector<std::string>& applied, std::string& deep) {
        // Walked again on each call, because the previous edit may have moved or freed what older
        // pointers aimed at. Within a case, too, a pointer must not be used after its array has
        // grown.
        Walk w = walk(doc);
        auto node = [&]() -> Node* { return w.nodes.empty() ? nullptr : &w.nodes[static_cast<std::size_t>(pick(static_cast<int>(w.nodes.size())))]; };
        auto comp = [&]() -> json* { return w.comps.empty() ? nullptr : any(w.comps); };
        auto note = [&](const std::string& s) { applied.push_back(s); };
        // Gives 0 to 16, and 16 lands in default, so a further numbered case needs a larger
        // argument to be drawn. A case that finds no target breaks without trying another, so a
        // mutant may carry fewer changes than there were calls.
        switch (pick(17)) {
            case 0: {  // delete a key
                // The root is left out so that this case cannot delete "objects" itself, and empty
                // objects because there is no key to pick.
                std::vector<json*> withKeys;
                for (json* o : w.objects)
                    if (!o->empty() && o != &doc) withKeys.push_back(o);
                if (withKeys.empty()) break;
                json* o = any(withKeys);
                auto it = o->begin();
                std::advance(it, pick(static_cast<int>(o->size())));
                // Written before the erase, which invalidates the iterator.
                note("delete key '" + it.key() + "'");
                o->erase(it);
                break;
            }
            case 1: {  // a value of another type
                if (w.values.size() < 2) break;
                // Index 0 is the root, so the draw runs from 1 to size - 1: with five values, 1 to
                // 4.
                json* v = w.values[1 + static_cast<std::size_t>(pick(static_cast<int>(w.values.size()) - 1))];
                *v = oddValue();
                note("value became " + v->dump());
                break;
            }
            case 2: {  // huge numbers
                std::vector<json*> nums;
                for (json* v : w.values)
                    if (v->is_number()) nums.push_back(v);
                if (!nums.empty()) *any(nums) = hugeNumber();
                else if (Node* n = node()) (*n->j)["pos"] = json::array({1e38, -1e38});
                note("huge number");
                break;
            }
            case 3: {  // negative or degenerate sizes and scales
                Node* n = node();
                if (!n) break;
                static const std::vector<json> sizes = {json::array({-100, -100}), json::array({0, 0}),
                                                        json::array({1e30, 1e30}), json::array({-1e38, 5})};
                static const std::vector<json> scales = {0, -1, json::array({0, 0}), json::array({-1, 1}), 1e30,
                                                         json::array({1e-30, 1e-30})};
                (*n->j)["size"] = any(sizes);
                if (pick(2)) (*n->j)["scale"] = any(scales);
                if (pick(3) == 0) (*n->j)["rot"] = pick(2) ? 1e30 : -720.0;
                note("odd size at " + n->path);
                break;
            }
            case 4: {  // odd names
                Node* n = node();
                if (!n) break;
                // Slashes, dots and the empty string clash with path syntax. The explicit length 8
                // keeps what follows the NUL; without it the last name would end at "nul".
                static const std::vector<std::string> names = {"", " ", "/", "a/b", "..", ".", std::string(5000, 'x'),
                                                               "\xe5\x90\x8d", std::string("nul\0byte", 8)};
                (*n->j)["name"] = any(names);
                // The path was built by the walk, so the note gives the node's old name, the one
                // to look for in the original file.
                note("odd name at " + n->path);
                break;
            }
            case 5: {  // wrong child counts
                std::vector<Node*> parents;
                for (auto& n : w.nodes)
                    if (auto c = n.j->find("children"); c != n.j->end() && c->is_array() && !c->empty()) parents.push_back(&n);
                if (parents.empty()) break;
                Node* p = any(parents);
                json& kids = (*p->j)["children"];
                std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(kids.size())));
                switch (pick(4)) {
                    case 0: kids.erase(i); note("child removed at " + p->path); break;
                    case 1: {
                        // The copy goes in just before the original: [A, B, C] with i = 1 becomes
                        // [A, B, B, C], which shifts later siblings by one.
                        json copy = kids[i];
                        kids.insert(kids.begin() + static_cast<long>(i), std::move(copy));
                        note("child doubled at " + p->path);
                        break;
                    }
                    case 2: kids = json::array(); note("children cleared at " + p->path); break;
                    default: kids.insert(kids.begin(), json::object()); note("child added first at " + p->path); break;
                }
                break;
            }
            case 6: {  // references to nowhere
                // Takes string fields directly on a component, whether or not they are references;
                // strings inside lists such as bindings are not reached.
                std::vector<json*> strings;
                for (json* c : w.comps)
                    for (auto& [k, v] : c->items())
                        if (k != "type" && v.is_string()) strings.push_back(&v);
                if (strings.empty()) break;
                *any(strings) = oddPath(w);
                note("reference changed");
                break;
            }
            case 7: {  // deep nesting
                Node* n = node();
                if (!n) break;
                if (pick(2)) {
                    // The counts straddle the loader's limit of 64 object levels. Wrapping adds to
                    // the node's own depth: a top-level node wrapped 64 times ends on level 65.
                    int levels = std::vector<int>{10, 64, 65, 300}[static_cast<std::size_t>(pick(4))];
                    json inner = *n->j;
                    for (int i = 0; i < levels; ++i) inner = json{{"name", "deep"}, {"children", json::array({inner})}};
                    *n->j = std::move(inner);
                    note("nested " + std::to_string(levels) + " deep at " + n->path);
                } else {
                    int levels = std::vector<int>{100, 5000, 200000}[static_cast<std::size_t>(pick(3))];
                    deep = std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
                    if (json* c = comp()) {
                        // If the draw hits "type", the value goes to fillAmount instead, so the
                        // component keeps its type and the deep value arrives as a field.
                        auto it = c->begin();
                        std::advance(it, pick(static_cast<int>(c->size())));
                        if (it.key() != "type") it.value() = "@@deep@@";
                        else (*c)["fillAmount"] = "@@deep@@";
                    } else {
                        (*n->j)["pos"] = "@@deep@@";
                    }
                    note("value nested " + std::to_string(levels) + " deep");
                }
                break;
            }
            case 8: {  // unknown or malformed components
                // A node without components gets the array on the way: operator[] creates a null
                // and push_back() turns it into an array.
                Node* n = node();
                if (!n) break;
                static const std::vector<json> bad = {json{{"type", "NoSuchComponent"}}, json{{"type", 5}},
                                                      json{{"type", ""}}, json{{"type", "image"}}, json::object(),
                                                      "Image", json{{"type", "Image"}, {"enabled", "no"}}};
                (*n->j)["components"].push_back(any(bad));
                note("odd component at " + n->path);
                break;
            }
            case 9: {  // duplicate names
                Node* n = node();
                if (!n) break;
                if (pick(2)) {
                    // Copied before the insert, which may reallocate the array and leave n->j
                    // dangling; after it the note reads n->path, which lives in the walk.
                    json copy = *n->j;
                    n->list->insert(n->list->begin() + static_cast<long>(n->index), std::move(copy));
                    note("duplicated " + n->path);
                } else if (n->list->size() > 1) {
                    // Wraps from the last sibling to the first: in a list of three, index 2 looks
                    // at index 0. The size check above keeps a node from being paired with itself.
                    json& other = (*n->list)[(n->index + 1) % n->list->size()];
                    if (other.is_object()) (*n->j)["name"] = nodeName(other);
                    note("renamed " + n->path + " to its sibling's name");
                }
                break;
            }
            case 10: {  // prefabs: cycles, missing ones, odd overrides
                Node* n = node();
                if (!n) break;
                static const std::vector<json> prefabs = {"robust_loopA", "robust_loopB", "robust_self", "nope",
                                                          "../scenes/MainView", "", 5, "pause", "SoundManager",
                                                          "robust_button"};
                json p = {{"prefab", any(prefabs)}};
                if (pick(2)) {
                    static const std::vector<json> overrides = {
                        json{{"Nope/pos", json::array({1, 2})}}, json{{"Image.color", 5}}, json{{"a/b/c/Image", json::object()}},
                        json{{"children", 5}}, json{{"components", json::array({json{{"type", "Nope"}}})}},
                        json{{"", 1}}, json{{"/", 2}}, json{{"Image.", 3}}, json{{".x", 4}}, "notAnObject",
                        json{{"Button.onClick", json::array({json{{"call", "ParticleSystem.Play"}, {"target", "../.."}}})}}};
                    p["overrides"] = any(overrides);
                }
                if (pick(2)) n->list->insert(n->list->begin() + static_cast<long>(n->index), p);
                else (*n->j)["children"].push_back(p);
                note("prefab " + p.dump());
                break;
            }
            case 11: {  // any known component, with odd values of the right kinds
                Node* n = node();
                if (!n) break;
                json c = randomComponent(w);
                // Noted before c is moved into the array, after which its type could no longer be
                // read.
                note("added " + c["type"].get<std::string>() + " at " + n->path);
                (*n->j)["components"].push_back(std::move(c));
                break;
            }
            case 12: {  // a component of another type in its place
                json* c = comp();
                if (!c) break;
                // Only the type is taken from r. The old fields stay and so reach a type they were
                // not written for.
                json r = randomComponent(w);
                note("component became " + r["type"].get<std::string>());
                (*c)["type"] = r["type"];
                break;
            }
            case 13: {  // a button bound to any action of any type
                Node* n = node();
                if (!n) break;
                json b = {{"type", "Button"}, {"onClick", json::array()}};
                for (int i = 0, k = 1 + pick(3); i < k; ++i) b["onClick"].push_back(binding(w));
                (*n->j)["components"].push_back(json{{"type", "Image"}});
                (*n->j)["components"].push_back(b);
                note("button " + b["onClick"].dump() + " at " + n->path);
                break;
            }
            case 14: {  // odd field values on an existing component
                json* c = comp();
                if (!c || !(*c)["type"].is_string()) break;
                const TypeInfo* t = registry().find((*c)["type"].get<std::string>());
                if (!t || t->fields.empty()) break;
                const FieldInfo& f = any(t->fields);
                (*c)[f.name] = valueFor(f, w);
                note(t->name + "." + f.name + " = " + (*c)[f.name].dump());
                break;
            }
            case 15: {  // repeats
                Node* n = node();
                if (!n) break;
                // Mixes the object form with a list of positions and a bare number. The count of
                // 1000000 is above the 100000 objects named in the loader's refusal.
                static const std::vector<json> repeats = {json{{"count", 3}, {"offset", json::array({50, 0})}},
                                                          json{{"count", -1}}, json{{"count", 1000000}}, json{{"count", "x"}},
                                                          json::array({json::array({0, 0}), json::array({1})}),
                                                          json::array(), 5, json{{"count", 2}, {"bogus", 1}},
                                                          json{{"count", 0}}};
                (*n->j)["repeat"] = any(repeats);
                note("repeat " + (*n->j)["repeat"].dump() + " at " + n->path);
                break;
            }
            // If the root is an object, a quarter of these draws replace its whole object list.
            // Otherwise a missing active or enabled flag reads as true, so the flip writes false.
            default: {  // shown flags, enabled flags, the top level
                if (pick(4) == 0 && doc.is_object()) {
                    static const std::vector<json> tops = {json::object(), "x", json::array(), json::array({5})};
                    doc["objects"] = any(tops);
                    note("objects became " + doc["objects"].dump());
                } else if (Node* n = node(); n && pick(2)) {
                    (*n->j)["active"] = !n->j->value("active", true);
                    note("flipped active at " + n->path);
                } else if (json* c = comp()) {
                    (*c)["enabled"] = !c->value("enabled", true);
                    note("flipped enabled");
                }
                break;
            }
        }
    }

    std::string mutateText(const std::string& text, std::vector<std::string>& applied) {
        std::string s = text;
        // at() needs a non-empty string, so empty text goes back unchanged with nothing noted.
        if (s.empty()) return s;
        auto at = [&] { return static_cast<std::size_t>(pick(static_cast<int>(s.size()))); };
        switch (pick(4)) {
            case 0: s.resize(at()); applied.push_back("truncated"); break;
            // The literal has 13 characters that matter to a JSON parser, so indexes 0 to 12 stop
            // short of its terminating NUL.
            case 1: s.insert(at(), 1, "{}[],:\"\\/*x0-"[pick(13)]); applied.push_back("byte inserted"); break;
            case 2: s[at()] = static_cast<char>(pick(256)); applied.push_back("byte changed"); break;
            default: {
                std::size_t a = at();
                // erase() stops at the end of the string, so a span of up to 199 bytes needs no
                // range check.
                s.erase(a, static_cast<std::size_t>(pick(200)));
                applied.push_back("span deleted");
                break;
            }
        }
        return s;
    }

    // Carries on across calls, so a second mutate() on the same object starts where the first
    // stopped. The standard fixes this engine's output but not how uniform_int_distribution uses
    // it, so another standard library may give other mutants for the same seed.
    std::mt19937 rng_;
};

}  // namespace lrc::robust
