// Random play for the dead-end search, and the control flow its finishing scripts
// need to cope with whatever the play left behind. Every input goes through the
// pointer as a finger would, and is written down as script lines that replay it.
#include "app/monkey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/checks.hpp"
#include "app/runner.hpp"
#include "common/input.hpp"
#include "common/ui.hpp"

namespace lrc::app {

namespace {

std::string trimmed(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits "HEAD rest" at the first run of spaces.
std::pair<std::string, std::string> firstWord(const std::string& s) {
    // Trimming first means leading blanks never give an empty head: "  touch  1,2" becomes
    // {"touch", "1,2"}. A lone word comes back with an empty rest.
    std::string t = trimmed(s);
    auto sp = t.find_first_of(" \t");
    if (sp == std::string::npos) return {t, ""};
    return {t.substr(0, sp), trimmed(t.substr(sp))};
}

// The position of the word `w` standing alone in `s`, or npos.
std::size_t findWord(const std::string& s, const std::string& w) {
    // Only a match with a blank or an end of the text on both sides counts, so "avoid" is not
    // found inside "avoided". A rejected match moves the search on by one character.
    for (std::size_t at = s.find(w); at != std::string::npos; at = s.find(w, at + 1)) {
        bool before = at == 0 || s[at - 1] == ' ' || s[at - 1] == '\t';
        bool after = at + w.size() == s.size() || s[at + w.size()] == ' ' || s[at + w.size()] == '\t';
        if (before && after) return at;
    }
    return std::string::npos;
}

bool seconds(const std::string& text, const char* what, double& out, std::string& error) {
    auto v = parseNumber(trimmed(text));
    // Zero is accepted, a negative number is not. On failure `out` keeps the value it had, such as
    // a default timeout.
    if (!v || *v < 0) {
        error = std::string(what) + " needs a number of seconds (got '" + trimmed(text) + "')";
        return false;
    }
    out = *v;
    return true;
}

// The command after `then` or `try`: one plain line, no block and no include.
bool inner(const std::string& text, const char* what, Command& cmd, std::string& error, LineParser parseLine) {
    std::string t = trimmed(text);
    if (t.empty()) {
        error = std::string(what) + " needs a command";
        return false;
    }
    Command c;
    // The inner command takes the outer one's line number, as both stand on the same script line.
    c.line = cmd.line;
    const std::string head = firstWord(t).first;
    // An include is expanded where it stands, before anything runs, so it cannot wait for a check.
    if (head == "include" || (parseLine(t, c, error) && (opensBlock(c) || c.kind == Command::Kind::Else ||
                                                         c.kind == Command::Kind::End))) {
        error = "'" + head + "' cannot stand after " + what + " (use a block: if CHECK ... end)";
        return false;
    }
    // A failed parse is recognised by its error text, not by parseLine's result, so `error` has to
    // be empty when this is called.
    if (!error.empty()) return false;
    cmd.then.push_back(std::move(c));
    return true;
}

// An empty `then` is the only mark of a block `if`, so a one-line `if` must have its command
// stored before anything asks about blocks.
bool isBlockIf(const Command& c) { return c.kind == Command::Kind::If && c.then.empty(); }

}  // namespace

bool isPlayCommand(const std::string& head) {
    return head == "monkey" || head == "touch" || head == "if" || head == "else" || head == "while" ||
           head == "end" || head == "try";
}

bool parsePlayCommand(const std::string& head, const std::string& rest, Command& cmd, std::string& error,
                      LineParser parseLine) {
    using K = Command::Kind;
    if (head == "monkey") {
        cmd.kind = K::Monkey;
        // The default name goes in first and `avoid` adds to it instead of replacing it: "monkey
        // 20 avoid Map,Exit" gives the text "HomeButton,Map,Exit" and 20 seconds.
        cmd.text = kMonkeyAvoids;
        std::string r = rest;
        if (auto at = findWord(r, "avoid"); at != std::string::npos) {
            std::string names = trimmed(r.substr(at + 5));
            if (names.empty()) {
                error = "'avoid' needs object names separated by commas";
                return false;
            }
            cmd.text += "," + names;
            // Only what stands before `avoid` is left to be read as the number of seconds.
            r = r.substr(0, at);
        }
        return seconds(r, "monkey", cmd.seconds, error);
    }
    if (head == "touch") {
        cmd.kind = K::Touch;
        auto comma = rest.find(',');
        // Without a comma both values stay empty, so one test below covers a missing comma and a
        // bad number alike. "3.5,-2" gives x 3.5 and y -2.
        auto x = comma == std::string::npos ? std::nullopt : parseNumber(trimmed(rest.substr(0, comma)));
        auto y = comma == std::string::npos ? std::nullopt : parseNumber(trimmed(rest.substr(comma + 1)));
        if (!x || !y) {
            error = "touch needs world coordinates X,Y (got '" + rest + "')";
            return false;
        }
        cmd.from.world = {static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    }
    if (head == "else" || head == "end") {
        cmd.kind = head == "else" ? K::Else : K::End;
        if (!rest.empty()) {
            error = head + " takes nothing";
            return false;
        }
        return true;
    }
    if (head == "try") {
        cmd.kind = K::Try;
        return inner(rest, "try", cmd, error, parseLine);
    }
    // From here on a head that is not `while` is taken as an `if`, so the word must have passed
    // isPlayCommand() first. The trailing part, `timeout` or `then`, is cut off before the check
    // is parsed, or it would be read as part of the check.
    std::string checkText = rest;
    if (head == "while") {
        cmd.kind = K::While;
        cmd.seconds = kDefaultTimeout;
        if (auto at = findWord(checkText, "timeout"); at != std::string::npos) {
            if (!seconds(checkText.substr(at + 7), "timeout", cmd.seconds, error)) return false;
            checkText = checkText.substr(0, at);
        }
    } else {
        cmd.kind = K::If;
        // The first `then` splits the line, so "if A then if B then C" checks A and hands "if B
        // then C" to the inner parse.
        if (auto at = findWord(checkText, "then"); at != std::string::npos) {
            if (!inner(checkText.substr(at + 4), "then", cmd, error, parseLine)) return false;
            checkText = checkText.substr(0, at);
        }
    }
    auto c = parseCheck(checkText, error);
    if (!c) return false;
    cmd.check = *c;
    return true;
}

bool opensBlock(const Command& c) { return isBlockIf(c) || c.kind == Command::Kind::While; }

void checkBlocks(Script& s) {
    using K = Command::Kind;
    // A stack of the blocks still open, innermost last. The pointers stay good because the command
    // list is not changed here.
    std::vector<const Command*> open;
    for (const Command& c : s.commands) {
        // An `else` leaves its `if` on the stack, since the block still needs its `end`; only
        // `end` pops.
        if (opensBlock(c)) open.push_back(&c);
        else if (c.kind == K::Else && (open.empty() || !isBlockIf(*open.back())))
            s.errors.push_back({c.line, "else without its 'if CHECK' (a block if has no 'then')", {}});
        else if (c.kind == K::End) {
            if (open.empty()) s.errors.push_back({c.line, "end without its 'if' or 'while'", {}});
            else open.pop_back();
        }
    }
    for (const Command* c : open)
        s.errors.push_back({c->line, std::string(c->kind == K::While ? "while" : "if") + " without its 'end'", {}});
    // Errors found here are appended behind those already in the script, so the list is put back
    // into line order.
    std::sort(s.errors.begin(), s.errors.end(), [](const ParseError& a, const ParseError& b) { return a.line < b.line; });
}

std::size_t blockClose(const std::vector<Command>& cmds, std::size_t i, bool toElse) {
    int depth = 0;
    for (std::size_t j = i + 1; j < cmds.size(); ++j) {
        if (opensBlock(cmds[j])) ++depth;
        else if (cmds[j].kind == Command::Kind::Else && depth == 0 && toElse) return j;
        else if (cmds[j].kind == Command::Kind::End && depth-- == 0) return j;
    }
    return cmds.size();
}

// The mirror image of blockClose(): going backwards, an `end` raises the depth and an opener
// lowers it. The 0 returned at the bottom looks the same as an opener on the first line, so the
// blocks must be balanced before this is asked.
std::size_t blockOpener(const std::vector<Command>& cmds, std::size_t i) {
    int depth = 0;
    for (std::size_t j = i; j-- > 0;) {
        if (cmds[j].kind == Command::Kind::End) ++depth;
        else if (opensBlock(cmds[j]) && depth-- == 0) return j;
    }
    return 0;
}

// --- the runner's side ---------------------------------------------------------

void ScriptRunner::seedMonkey(unsigned long long seed) {
    // The seed is also kept as a number so that reportPlay() can name it.
    seed_ = seed;
    rng_.seed(seed);
}

// Decides where the script goes after command i by changing `next`, which the caller has preset to
// i + 1. Commands without control flow leave it alone. Only a `while` can fail here, by its
// timeout or by a closed window.
Step<bool> ScriptRunner::flow(std::size_t i, std::size_t& next, Failure& f) {
    using K = Command::Kind;
    const auto& cmds = script_.commands;
    const Command& c = cmds[i];
    if (isBlockIf(c)) {
        CheckResult r = check(c.check);
        // Lands behind the `else` or, without one, behind the `end`. With `if` at 2, `else` at 5
        // and `end` at 8, a failed check goes on at 6, while a passed one runs 3 and 4, meets the
        // `else` and goes on at 9.
        if (!r.ok) next = blockClose(cmds, i, true) + 1;
    } else if (c.kind == K::Else) {
        // Reached from the `if` branch: skip the other one.
        next = blockClose(cmds, blockOpener(cmds, i), false) + 1;
    } else if (c.kind == K::End) {
        std::size_t opener = blockOpener(cmds, i);
        // The `end` of a loop goes back to the `while` line itself, so the check is asked again
        // before each pass. The `end` of an `if` just falls through.
        if (cmds[opener].kind == K::While) next = opener;
    } else if (c.kind == K::While) {
        if (!check(c.check).ok) {
            // Forgetting the loop gives it a fresh timeout if an outer loop comes to it again.
            loops_.erase(i);
            next = blockClose(cmds, i, false) + 1;
            co_return true;
        }
        // try_emplace leaves an existing entry alone, so `since` stays the time of the first pass.
        // The timeout is only tested between passes: a long body is not cut short, and the first
        // pass runs even with a timeout of 0.
        auto [it, first] = loops_.try_emplace(i, Loop{e_.unscaledTime(), -1});
        if (!first && e_.unscaledTime() - it->second.since > c.seconds + 1e-9) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", c.seconds);
            f.expected = "expected " + c.check.text + " to stop holding within " + buf + " s";
            f.actual = "it still holds";
            loops_.erase(it);
            co_return false;
        }
        // A pass that took no time takes a frame, so a loop always gets somewhere.
        if (it->second.frame == e_.frameCount() && !co_await runFrames(1)) {
            f.expected = "expected the game to keep running";
            f.actual = "window closed";
            co_return false;
        }
        // Taken after the extra frame above, so the next pass compares with the frame in which
        // this body starts.
        it->second.frame = e_.frameCount();
    }
    co_return true;
}

Step<bool> ScriptRunner::guarded(const Command& c, std::ostream& out, Failure& f) {
    if (c.then.empty()) co_return true;  // a block `if`: flow() decided
    // The inner command goes straight to step() and never through flow(), which is why inner()
    // lets no block command in.
    if (c.kind == Command::Kind::If && !check(c.check).ok) co_return true;
    Failure inner;
    if (co_await step(c.then.front(), out, inner)) co_return true;
    // `try` drops the failure of its command. A closed window is dropped too, but closed_ stays
    // set, so the next runFrames() reports it.
    if (c.kind == Command::Kind::Try) co_return true;
    f = inner;
    co_return false;
}

bool ScriptRunner::touch(const Command& c) {
    // Presses without letting go; a later `release` ends the touch. The world point becomes a
    // pixel with the camera as it stands now.
    pointer().pointerDown(e_.camera.worldToScreen(c.from.world));
    return true;
}

namespace {

struct Spot {
    Vec2 world;
    std::string line;  // "X,Y" as the replay writes it
};

// World coordinates rounded to what the replay line says, so a replay touches the same pixel.
Spot spotAt(Vec2 w) {
    // For example 1.23456 is written as 1.2346 and read back as 1.2346, and that second value is
    // the one touched.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f,%.4f", w.x, w.y);
    float x = 0, y = 0;
    std::sscanf(buf, "%f,%f", &x, &y);
    return {{x, y}, buf};
}

bool insideScreen(const Camera& cam, Vec2 s) { return s.x >= 0 && s.y >= 0 && s.x <= cam.screenW && s.y <= cam.screenH; }

}  // namespace

Step<bool> ScriptRunner::monkey(const Command& c, Failure& f) {
    // Each monkey command starts a new record, so reportPlay() shows the latest play only.
    played_.clear();
    playedAt_ = (c.file.empty() ? label_ : c.file) + ":" + std::to_string(c.line);
    const std::vector<std::string> avoid = splitOn(c.text, ',');
    std::uniform_real_distribution<float> unit(0, 1);
    // Every random choice below draws from rng_, so adding, removing or reordering a draw changes
    // all the play that follows for the same seed. The standard leaves the distributions'
    // algorithms to the library, so a seed may play differently on another one; the recorded lines
    // do not depend on it.
    auto chance = [&](float p) { return unit(rng_) < p; };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    auto record = [&](std::string line) { played_.push_back(std::move(line)); };
    // Waits in a row make one line.
    auto recordFrames = [&](long long n) {
        long long before = 0;
        // After "frames 5", three more frames replace that line with "frames 8". The 7 is the
        // length of "frames ".
        if (!played_.empty() && played_.back().rfind("frames ", 0) == 0) {
            before = std::stoll(played_.back().substr(7));
            played_.pop_back();
        }
        record("frames " + std::to_string(before + n));
    };
    auto avoided = [&](const GameObject* o) {
        // Climbs the parents, so a label inside an avoided button counts as that button. A touch
        // that hits nothing is not avoided.
        for (; o; o = o->parent())
            if (std::find(avoid.begin(), avoid.end(), o->name()) != avoid.end()) return true;
        return false;
    };
    const Camera& cam = e_.camera;
    // Something a finger would go for: a pressable picture on the screen, now and then anywhere at all.
    auto pick = [&]() -> Spot {
        std::vector<GameObject*> shown;
        for (GameObject* o : drawOrder(e_)) {
            const Image* img = o->get<Image>();
            if (img && img->enabled() && img->raycastTarget && insideScreen(cam, screenCentre(e_, *o)))
                shown.push_back(o);
        }
        // The empty list has to be caught here, as between(0, -1) below would be an invalid range.
        if (shown.empty() || chance(0.15f))
            return spotAt(cam.screenToWorld({unit(rng_) * cam.screenW, unit(rng_) * cam.screenH}));
        GameObject* o = shown[static_cast<std::size_t>(between(0, static_cast<int>(shown.size()) - 1))];
        Vec2 q[4];
        worldCorners(*o, q);
        // Both fractions stay between 0.15 and 0.85, away from the edges. Blending the four
        // corners, rather than a box around them, keeps the point on a picture that is rotated.
        float u = 0.15f + 0.7f * unit(rng_), v = 0.15f + 0.7f * unit(rng_);
        auto mix = [](Vec2 a, Vec2 b, float t) { return Vec2{lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; };
        return spotAt(mix(mix(q[0], q[1], u), mix(q[3], q[2], u), v));
    };
    auto safe = [&](const Spot& s) {
        // Asks what the pointer would really hit, not what was picked, because something else may
        // lie on top. The screen test is repeated since pick() only looked at the picture's
        // centre.
        Vec2 px = cam.worldToScreen(s.world);
        return insideScreen(cam, px) && !avoided(pointer().raycast(px));
    };
    auto closed = [&] {
        f.expected = "expected the game to keep running";
        f.actual = "window closed";
        return false;
    };

    // A pointer still held by an earlier command is let go first, and that is recorded so the
    // replay starts the same way.
    if (pointer().isDown()) {
        pointer().pointerUp(pointer().position());
        record("release");
    }
    const long long budget = framesFor(c.seconds);
    const long long start = e_.frameCount();
    // Counted in engine frames and tested only between gestures, so the last gesture and its gap
    // may run past the budget.
    auto left = [&] { return budget - (e_.frameCount() - start); };
    while (left() > 0) {
        Spot at = pick();
        if (!safe(at)) {
            // A refused spot costs a frame, so the loop ends even when every pick is refused.
            if (!co_await runFrames(1)) co_return closed();
            recordFrames(1);
            continue;
        }
        // One draw picks the gesture: 35 in 100 are taps, 15 double taps, 30 drags and 20 holds.
        const float kind = unit(rng_);
        const Vec2 px = cam.worldToScreen(at.world);
        pointer().pointerDown(px);
        record("touch " + at.line);
        if (kind < 0.35f) {  // a tap
            pointer().pointerUp(px);
            record("release");
        } else if (kind < 0.5f) {  // a double tap, the second on the same spot
            pointer().pointerUp(px);
            record("release");
            long long gap = between(4, 15);
            if (!co_await runFrames(gap)) co_return closed();
            recordFrames(gap);
            // The scene has moved on during the gap, so something to avoid may now be under the
            // spot.
            if (safe(at)) {
                pointer().pointerDown(px);
                pointer().pointerUp(px);
                record("touch " + at.line);
                record("release");
            }
        } else if (kind < 0.8f) {  // a drag, to something or anywhere
            Spot to = pick();
            long long n = between(8, 60);
            char over[32];
            // Six digits are enough for the replay to get the same frame count: 10 frames at 1/60
            // s are written as 0.166667, which is 10.00002 frames, and framesFor() takes off its
            // slack before rounding up to 10.
            std::snprintf(over, sizeof over, "%.6g", static_cast<double>(n) * host_.frameTime());
            if (!co_await pointerTo(cam.worldToScreen(to.world), static_cast<double>(n) * host_.frameTime()))
                co_return closed();
            record("move to " + to.line + " over " + over);
            pointer().pointerUp(pointer().position());
            record("release");
        } else {  // a hold: the pedals, a press that stays
            long long n = between(15, 180);
            if (!co_await runFrames(n)) co_return closed();
            recordFrames(n);
            pointer().pointerUp(pointer().position());
            record("release");
        }
        // At least one frame passes between gestures.
        long long gap = between(1, 40);
        if (!co_await runFrames(gap)) co_return closed();
        recordFrames(gap);
    }
    // The game goes on unpaused, as a child's play would leave it after pressing resume.
    for (int tries = 0; e_.timeScale == 0 && tries < 3; ++tries) {
        GameObject* resume = findTarget(e_, "ResumeButton");
        if (!resume) break;
        Vec2 px = screenCentre(e_, *resume);
        pointer().pointerDown(px);
        pointer().pointerUp(px);
        record("click ResumeButton");
        if (!co_await runFrames(1)) co_return closed();
        recordFrames(1);
    }
    if (e_.timeScale == 0) {
        f.expected = "expected the random play to end with the game running";
        f.actual = "paused, and no pressable ResumeButton";
        co_return false;
    }
    co_return true;
}

void ScriptRunner::reportPlay(std::ostream& err) const {
    // No monkey command has run yet, so the failure owes nothing to random play.
    if (playedAt_.empty()) return;
    err << "dead end after the random play of " << playedAt_ << " with --seed " << seed_
        << "; to replay it, put these lines in place of its monkey line:\n";
    for (const std::string& l : played_) err << "  " << l << "\n";
}

}  // namespace lrc::app
