/*
 * Generates the benchmark scene as scene-file JSON from a set of counts, lays it out as text, and
 * either writes that text to disk or hands it to the scene loader. Both ways go through
 * syntheticSceneText, so a built scene and a written one have the same content. Nothing is random:
 * places, speeds and times follow from an object's index, so equal counts give equal scenes. The
 * three components supply the load once the scene runs.
 */
#include "bench/synthetic_scene.hpp"

#include <cmath>
#include <fstream>
#include <string>

#include "common/physics.hpp"
#include "common/registry.hpp"
#include "common/tween.hpp"

namespace lrc::bench {

using json = nlohmann::ordered_json;

// --- components --------------------------------------------------------------

void SynthTool::update() {
    // The angle comes from the clock instead of being added up frame by frame, so uneven frame
    // times cause no drift.
    double a = engine().time() * speed + phase;
    gameObject().setPosition({centre.x + radius.x * static_cast<float>(std::cos(a)),
                              centre.y + radius.y * static_cast<float>(std::sin(a)), 0});
}

void SynthTween::start() {
    TweenSpec s;
    s.time = time;
    s.ease = static_cast<Ease>(ease);
    s.loop = kTweenLoop;
    s.local = true;
    GameObject& o = gameObject();
    // A kind other than scale or rotate falls through to move. Rotation takes a single angle, so
    // end.y is ignored there.
    if (kind == kScale) tweens().scaleTo(o, end, s);
    else if (kind == kRotate) tweens().rotateTo(o, end.x, s);
    else tweens().moveTo(o, end, s);
}

Seq SynthTimer::run() {
    for (;;) {
        co_await wait(every);
        ++ticks;
    }
}

void registerSyntheticComponents() {
    registerEngineComponents();
    registry().add<SynthTool>();
    registry().add<SynthTween>();
    registry().add<SynthTimer>();
}

// --- the scene ---------------------------------------------------------------

namespace {

// Values as a person would write them (0.3, not 0.30000000000000004).
double r3(double v) { return std::round(v * 1000) / 1000 + 0.0; }  // + 0.0: no "-0.0"

// Only what differs from the defaults, as scene files store it.
json node(const std::string& name, double x = 0, double y = 0) {
    json o = {{"name", name}};
    if (r3(x) != 0 || r3(y) != 0) o["pos"] = {r3(x), r3(y)};
    return o;
}

std::string numbered(const char* stem, int i) { return std::string(stem) + " " + std::to_string(i); }

// Scenery crates on a grid of cells 1.2 x 0.9 world units: boxes of 0.5 never touch
// each other, so only the tools make pairs.
json crates(int n) {
    json group = node("Scenery");
    const int cols = 13;
    for (int i = 0; i < n; ++i) {
        // The default 130 crates (150 colliders less 20 tools) fill 13 columns by 10 rows exactly:
        // crate 129 is in column 12, row 9, at (7.2, 4.05). Past 130 the row wraps to 0 and crates
        // land on occupied cells.
        json c = node(numbered("Crate", i), -7.2 + 1.2 * (i % cols), -4.05 + 0.9 * static_cast<double>(i / cols % 10));
        c["components"] = json::array({{{"type", "BoxCollider"}, {"size", {0.5, 0.5}}, {"isTrigger", true}}});
        group["children"].push_back(std::move(c));
    }
    return group;
}

// Tools sweep ellipses across the crate grid, each touching a few crates at a time.
json tools(int n) {
    json group = node("Tools");
    for (int i = 0; i < n; ++i) {
        // Five columns by four rows give the default 20 tools a centre each. Tool 7 is in column
        // 2, row 1: centre (0, -0.667), radius (1.5, 1.2), speed 1.35, phase 2.1.
        double cx = -5.0 + 10.0 * static_cast<double>(i % 5) / 4, cy = -2.0 + 4.0 * static_cast<double>(i / 5 % 4) / 3;
        json t = node(numbered("Tool", i), cx, cy);
        t["components"] = json::array({
            {{"type", "Rigidbody2D"}, {"bodyType", "kinematic"}},
            {{"type", "BoxCollider"}, {"size", {0.8, 0.8}}, {"isTrigger", true}},
            {{"type", "SynthTool"}, {"centre", {r3(cx), r3(cy)}},
             {"radius", {r3(1.5 + 0.1 * (i % 7)), r3(1.0 + 0.1 * (i % 5))}}, {"speed", r3(1.0 + 0.05 * i)},
             {"phase", r3(0.3 * i)}},
        });
        group["children"].push_back(std::move(t));
    }
    return group;
}

json tweened(int n) {
    static const char* kinds[] = {"move", "scale", "rotate"};
    json group = node("Tweened");
    for (int i = 0; i < n; ++i) {
        // Rows of 32, half a unit apart. Object 33 is a move from (-7.5, 2.5) to (-6.5, 2) in 1.7
        // seconds. Kinds repeat every 3 and times every 5, so 15 objects cover each pairing.
        double x = -8.0 + 0.5 * (i % 32), y = 3.0 - 0.5 * static_cast<double>(i / 32);
        int k = i % 3;
        json end = k == 0 ? json{r3(x + 1.0), r3(y - 0.5)} : k == 1 ? json{1.5, 0.75} : json{360.0, 0.0};
        json o = node(numbered("Tweened", i), x, y);
        o["components"] = json::array(
            {{{"type", "SynthTween"}, {"kind", kinds[k]}, {"end", end}, {"time", r3(0.8 + 0.3 * (i % 5))},
              {"ease", "easeInOutSine"}}});
        group["children"].push_back(std::move(o));
    }
    return group;
}

json timers(int n) {
    json group = node("Timers");
    for (int i = 0; i < n; ++i) {
        json o = node(numbered("Timer", i));
        o["components"] = json::array({{{"type", "SynthTimer"}, {"every", r3(0.05 + 0.0125 * i)}}});
        group["children"].push_back(std::move(o));
    }
    return group;
}

// The rest: rows of pictures, as most objects of a real scene are.
json decor(int n) {
    static const char* sprites[] = {"sprites/fx/star.svg", "sprites/fx/bubble.svg", "sprites/fx/sparkle.svg",
                                    "sprites/fx/water_drop.svg"};
    const int rowSize = 12;  // a row object and its 11 pictures
    json group = node("Decor");
    // n is the budget of objects left, and a row spends one of it on itself. The default 744 makes
    // 62 full rows of 12; other counts may end in a shorter row.
    for (int r = 0; n > 0; ++r) {
        json row = node(numbered("Row", r), 0, -4.5 + 0.15 * r);
        --n;
        for (int i = 0; i < rowSize - 1 && n > 0; ++i, --n) {
            json p = node(numbered("Picture", i), -7.5 + 1.5 * i, 0);
            p["size"] = {0.6, 0.6};
            p["components"] = json::array(
                {{{"type", "Image"}, {"sprite", sprites[(r + i) % 4]}, {"raycastTarget", false}}});
            row["children"].push_back(std::move(p));
        }
        group["children"].push_back(std::move(row));
    }
    return group;
}

// One object per line or block, components inline: laid out as scene files are written by hand.
void layOut(const json& o, int depth, std::string& out) {
    std::string pad(2 * depth, ' ');
    out += pad + "{";
    bool first = true;
    for (auto& [k, v] : o.items()) {
        // Children are held back to the end wherever they stand in the object. The comma written
        // before them relies on node() having given the object a name.
        if (k == "children") continue;
        out += (first ? "" : ", ") + json(k).dump() + ": " + v.dump();
        first = false;
    }
    if (auto ch = o.find("children"); ch != o.end() && !ch->empty()) {
        out += ", \"children\": [\n";
        for (std::size_t i = 0; i < ch->size(); ++i) {
            layOut((*ch)[i], depth + 1, out);
            out += i + 1 < ch->size() ? ",\n" : "\n";
        }
        out += pad + "]";
    }
    out += "}";
}

}  // namespace

std::string syntheticSceneText(const SyntheticCounts& counts) {
    std::string out = "// The benchmarks' synthetic scene, written by `lrc_bench --write-scene FILE`.\n{\"objects\": [\n";
    const json scene = syntheticScene(counts);
    const json& roots = scene["objects"];
    for (std::size_t i = 0; i < roots.size(); ++i) {
        layOut(roots[i], 1, out);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

json syntheticScene(const SyntheticCounts& c) {
    json root = node("Synthetic");
    const int groups = 5;
    // Decor takes what the other parts leave: 1000 - 1 root - 5 groups - 150 - 60 - 40 = 744.
    // Tools are already among the colliders, so they aren't subtracted again. If the parts exceed
    // objects, rest is negative, Decor stays empty and the scene is larger than asked.
    int rest = c.objects - 1 - groups - c.colliders - c.tweens - c.sequences;
    root["children"] = json::array({crates(c.colliders - c.tools), tools(c.tools), tweened(c.tweens),
                                    timers(c.sequences), decor(rest)});
    return {{"objects", json::array({std::move(root)})}};
}

bool writeSyntheticScene(const std::filesystem::path& file, const SyntheticCounts& counts) {
    // A failure to make the folder is not reported here; opening the file then fails and the
    // result is false.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << syntheticSceneText(counts);
    // Flushed before the test, since buffered output can fail as late as when it reaches the file.
    return static_cast<bool>(out.flush());
}

SceneBuild buildSyntheticScene(Engine& e, const ContentDir& content, const SyntheticCounts& counts) {
    // Comes first because preparing the text checks its component types.
    registerSyntheticComponents();
    ScenePlan plan = prepareSceneText(content, "Synthetic.json", syntheticSceneText(counts));
    SceneBuild b;
    if (!plan.ok()) {
        b.problems = plan.problems.fatal;
        return b;
    }
    b = buildPlan(e, content, plan, nullptr, true);
    // Added after buildPlan, whose result replaces b as a whole. Warnings count as problems here,
    // so a caller can insist on an empty list.
    b.problems.insert(b.problems.end(), plan.problems.warnings.begin(), plan.problems.warnings.end());
    return b;
}

}  // namespace lrc::bench
