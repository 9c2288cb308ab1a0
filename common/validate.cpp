/*
 * Checks listed scenes by building them one after another in a single scratch engine and
 * collecting text messages. For each scene the file is parsed into a plan, the plan is built
 * through the engine's normal load, and the resulting components are then asked for their own
 * complaints. Problems are returned, while notes go to the caller's list or to stderr.
 */
#include "common/validate.hpp"

#include <algorithm>
#include <cstdio>

#include "common/engine.hpp"
#include "common/scene_loader.hpp"

namespace lrc {

namespace fs = std::filesystem;

namespace {

void checkComponents(const ScenePlan& plan, const SceneBuild& b, std::vector<std::string>& problems) {
    for (const Component* c : b.components) {
        std::string where = plan.file + ": " + c->gameObject().path() + ": " + c->type().name;
        for (const Expectation& x : c->type().expects) {
            std::string what = x.check(*c);
            if (!what.empty()) problems.push_back(where + " expects " + what);
        }
        // Components append bare messages to a separate list, so that the file, object path and
        // type can be put in front of each.
        std::vector<std::string> own;
        c->validate(own);
        for (auto& p : own) problems.push_back(where + ": " + p);
    }
}

void noteUnlisted(const ContentDir& content, const std::vector<std::string>& list, std::vector<std::string>& notes) {
    // With the error code, a scenes folder that can't be opened yields an empty range instead of
    // an exception.
    std::error_code ec;
    std::vector<std::string> found;
    for (auto& f : fs::directory_iterator(content.dir / "scenes", ec))
        if (f.path().extension() == ".json" && f.path().filename() != "scenes.json" &&
            std::find(list.begin(), list.end(), f.path().stem().string()) == list.end())
            found.push_back(content.display(f.path()) + ": not in the scene list; not checked");
    // Directory order is unspecified; sorting keeps the notes the same from run to run.
    std::sort(found.begin(), found.end());
    notes.insert(notes.end(), found.begin(), found.end());
}

}  // namespace

std::vector<std::string> validateScenes(const fs::path& contentDir, std::vector<std::string>* notes) {
    std::vector<std::string> problems, ownNotes;
    std::vector<std::string>& noted = notes ? *notes : ownNotes;
    ContentDir content{contentDir};
    std::vector<std::string> list = readSceneList(content, problems);
    noteUnlisted(content, list, noted);

    Engine e;
    for (const std::string& name : list) {
        fs::path file = content.sceneFile(name);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            noted.push_back(content.display(file) + ": not written yet; skipped");
            continue;
        }
        ScenePlan plan = prepareSceneFile(content, file);
        // Both lists are copied before the ok() test, so a plan that can't be built still reports
        // what was found.
        problems.insert(problems.end(), plan.problems.fatal.begin(), plan.problems.fatal.end());
        problems.insert(problems.end(), plan.problems.warnings.begin(), plan.problems.warnings.end());
        if (!plan.ok()) continue;
        // Through the engine's own load, so the previous scene goes as in play and kept objects stay.
        SceneBuild built;
        // Both lambdas hold references to this pass's `plan` and `built`, so the preparer is set
        // anew for each scene and must run within the same pass.
        e.scenePreparer = [&](const std::string&) -> std::function<void(Engine&)> {
            return [&](Engine& en) { built = buildPlan(en, content, plan, nullptr, false); };
        };
        e.loadSceneNow(name);
        problems.insert(problems.end(), built.problems.begin(), built.problems.end());
        // Must come before the next load, which may destroy the components that `built` points to.
        checkComponents(plan, built, problems);
    }
    // The last preparer refers to loop locals that no longer exist, so it is dropped.
    e.scenePreparer = nullptr;
    if (!notes)
        for (auto& n : ownNotes) std::fprintf(stderr, "note: %s\n", n.c_str());
    return problems;
}

}  // namespace lrc
