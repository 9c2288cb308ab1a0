/*
 * Turns script text into Commands and the checks inside them, without touching the engine.
 * parseScript cuts the source into lines and hands each one that is neither blank nor a comment to
 * parseLine, which picks a Command kind by the first word and gives the rest to helpers for
 * places, trailing durations and comparisons. Those helpers cut by word offsets instead of
 * rejoining words, so spacing inside names survives. Failure is a false or nullopt result plus a
 * message in `error`; parseScript files it under the line number and goes on, so one pass gathers
 * the mistakes of a whole script.
 */
#include "app/script.hpp"

#include "app/monkey.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace lrc::app {

namespace {

// Unlike std::isspace this ignores the locale and takes negative chars, which UTF-8 bytes can be.
// '\r' counts, so scripts with Windows line ends parse the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A whitespace-separated word and where it sits, so names keep their own spacing.
struct Word {
    std::string text;
    // Half-open offsets into the string that was split: "  ab c" gives "ab" at 2..4 and "c" at
    // 5..6. They hold only while that string is unchanged.
    std::size_t begin, end;
};

std::vector<Word> words(const std::string& s) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) break;
        std::size_t b = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        out.push_back({s.substr(b, i - b), b, i});
    }
    return out;
}

std::optional<double> number(const std::string& s) { return parseNumber(trim(s)); }

constexpr double kMostSeconds = 86400;

// Splits at the first comma and trims both halves, so "3, -2" is a point. "1,2,3" is not, because
// "2,3" fails as a number.
std::optional<Vec2> point(const std::string& s) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = number(s.substr(0, comma)), y = number(s.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Removes a trailing "<keyword> <number>" from `rest`; false when the keyword is there but the number is not.
bool takeTrailing(std::string& rest, const char* keyword, double& value, std::string& error) {
    auto w = words(rest);
    // The keyword counts only as the second-to-last word, so the same word earlier in a name
    // stays. "Door over 2" sets value to 2 and leaves "Door"; plain "Door" leaves `value` alone,
    // so callers put their default there first.
    if (w.size() >= 2 && w[w.size() - 2].text == keyword) {
        auto v = number(w.back().text);
        if (!v || *v < 0) {
            error = std::string("'") + keyword + "' needs a number of seconds (got '" + w.back().text + "')";
            return false;
        }
        value = *v;
        rest = trim(rest.substr(0, w[w.size() - 2].begin));
    } else if (!w.empty() && w.back().text == keyword) {
        error = std::string("'") + keyword + "' needs a number of seconds";
        return false;
    }
    return true;
}

bool parsePlace(const std::string& text, bool allowWorld, Place& out, std::string& error) {
    std::string t = trim(text);
    // "to" must stand as a word of its own, so a target called "tower" is still read as a target.
    if (allowWorld && t.rfind("to", 0) == 0 && (t.size() == 2 || isSpace(t[2]))) {
        auto p = point(t.substr(2));
        if (!p) {
            error = "'to' needs world coordinates X,Y (got '" + trim(t.substr(2)) + "')";
            return false;
        }
        out.world = *p;
        // An empty target is what marks the place as a world point.
        out.target.clear();
        return true;
    }
    if (t.empty()) {
        error = "missing target";
        return false;
    }
    out.target = t;
    return true;
}

struct OpAt {
    Op op;
    std::size_t pos, len;
};

// The first comparison operator outside quotes.
std::optional<OpAt> findOp(const std::string& s, std::string& error) {
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i], n = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '"') quoted = !quoted;
        // Operators inside quotes are passed over. With an unclosed quote the rest of the text
        // counts as quoted, and the search ends in the missing-operator error.
        if (quoted) continue;
        // Two-character operators are tried before the single ones; otherwise "<=" would be taken
        // as "<" and leave "=" at the front of the value.
        if (n == '=') {
            switch (c) {
                case '=': return OpAt{Op::Eq, i, 2};
                case '!': return OpAt{Op::Ne, i, 2};
                case '<': return OpAt{Op::Le, i, 2};
                case '>': return OpAt{Op::Ge, i, 2};
                case '~': return OpAt{Op::Near, i, 2};
                default: break;
            }
        }
        if (c == '<') return OpAt{Op::Lt, i, 1};
        if (c == '>') return OpAt{Op::Gt, i, 1};
        if (c == '=') {
            error = "'=' is not an operator; use '=='";
            return std::nullopt;
        }
    }
    error = "missing operator (one of == != < <= > >= ~=)";
    return std::nullopt;
}

// "LHS OP VALUE": fills op, value and quoted; returns the left-hand side.
std::optional<std::string> splitComparison(const std::string& s, Check& c, std::string& error) {
    // For `a.b.c >= 3` findOp gives position 6 and length 2, so the left side is "a.b.c" and the
    // value "3".
    auto op = findOp(s, error);
    if (!op) return std::nullopt;
    std::string lhs = trim(s.substr(0, op->pos)), rhs = trim(s.substr(op->pos + op->len));
    if (lhs.empty()) {
        error = "missing left-hand side before '" + std::string(opText(op->op)) + "'";
        return std::nullopt;
    }
    // Quotes allow an empty value: `""` passes here with size 2, while nothing at all after the
    // operator is an error. Spaces inside the quotes are kept.
    if (rhs.size() >= 2 && rhs.front() == '"' && rhs.back() == '"') {
        c.quoted = true;
        rhs = rhs.substr(1, rhs.size() - 2);
    } else if (rhs.empty()) {
        error = "missing value after '" + std::string(opText(op->op)) + "'";
        return std::nullopt;
    }
    c.op = op->op;
    c.value = rhs;
    return lhs;
}

}  // namespace

std::optional<double> parseNumber(const std::string& t) {
    if (t.empty()) return std::nullopt;
    const char* b = t.data();
    // from_chars does not accept a leading '+', so it is stepped over here.
    if (*b == '+') ++b;
    double v = 0;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
    // The whole text must be used up, so "3px" fails. from_chars also reads "inf" and "nan", which
    // the isfinite test turns away.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // n separators give n + 1 parts: "a..b" becomes "a", "", "b", and an empty string gives one
    // empty part. parseCheck relies on this to notice empty names.
    for (;;) {
        auto at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

const char* opText(Op op) {
    switch (op) {
        case Op::Eq: return "==";
        case Op::Ne: return "!=";
        case Op::Lt: return "<";
        case Op::Le: return "<=";
        case Op::Gt: return ">";
        case Op::Ge: return ">=";
        case Op::Near: return "~=";
    }
    return "?";
}

// The first word decides: one-name checks, then the keyword comparisons, and only then a field
// check. A keyword therefore wins over a target whose name starts with that same word.
std::optional<Check> parseCheck(const std::string& text, std::string& error) {
    Check c;
    c.text = trim(text);
    auto w = words(c.text);
    if (w.empty()) {
        error = "missing check";
        return std::nullopt;
    }
    const std::string& head = w[0].text;
    std::string rest = trim(c.text.substr(w[0].end));
    using K = Check::Kind;
    struct Named { const char* word; K kind; };
    static const Named simple[] = {{"scene", K::Scene},   {"active", K::Active}, {"inactive", K::Inactive},
                                   {"missing", K::Missing}, {"sound", K::Sound},  {"loaded", K::Loaded}};
    for (auto& s : simple) {
        if (head != s.word) continue;
        if (rest.empty()) {
            error = std::string("'") + s.word + "' needs a name";
            return std::nullopt;
        }
        c.kind = s.kind;
        c.name = rest;
        return c;
    }
    static const Named compared[] = {{"pref", K::Pref}, {"static", K::Static}, {"count", K::Count}};
    for (auto& s : compared) {
        if (head != s.word) continue;
        auto lhs = splitComparison(rest, c, error);
        if (!lhs) return std::nullopt;
        c.kind = s.kind;
        c.name = *lhs;
        // Only `static` may compare with text. `pref` and `count` refuse a quoted value even when
        // it holds digits.
        if (s.kind != K::Static && (c.quoted || !number(c.value))) {
            error = std::string("'") + s.word + "' compares with a number (got '" + c.value + "')";
            return std::nullopt;
        }
        return c;
    }
    const std::string unknown = "unknown check '" + head +
                                "' (scene, active, inactive, missing, sound, loaded, pref, static, count, "
                                "or TARGET.Component.field OP VALUE)";
    auto lhs = splitComparison(c.text, c, error);
    if (!lhs) {
        // With fewer than three dotted parts the text was hardly meant as a field check, so the
        // list of known checks helps more than an operator error. `A.B.c = 3` has three and keeps
        // the hint to use '=='.
        if (splitOn(c.text, '.').size() < 3) error = unknown;
        return std::nullopt;
    }
    c.kind = K::Field;
    c.name = *lhs;
    // The target is part of the path: `Door.Lock.open == 1` gives "Door", "Lock", "open", and
    // `name` keeps the undivided left side. Further parts are sub-fields.
    c.path = splitOn(*lhs, '.');
    if (c.path.size() < 3) {
        error = unknown;
        return std::nullopt;
    }
    for (auto& p : c.path)
        if (p.empty()) {
            error = "empty name in '" + *lhs + "'";
            return std::nullopt;
        }
    return c;
}

namespace {

// The line must hold at least one word, since w[0] is read unchecked; parseScript skips blank
// lines before calling. On false, `cmd` may be half filled and must be dropped.
bool parseLine(const std::string& line, Command& cmd, std::string& error) {
    auto w = words(line);
    const std::string& head = w[0].text;
    std::string rest = trim(line.substr(w[0].end));
    using K = Command::Kind;

    auto seconds = [&](const std::string& s, const char* what) {
        auto v = number(s);
        if (!v || *v < 0) {
            error = std::string(what) + " needs a number of seconds (got '" + s + "')";
            return false;
        }
        // Beyond a day a number is a slip, and its frame count would not fit.
        if (*v > kMostSeconds) {
            error = std::string(what) + " of more than a day (got '" + s + "')";
            return false;
        }
        cmd.seconds = *v;
        return true;
    };
    auto needText = [&](const char* what) {
        if (rest.empty()) {
            error = std::string(what) + " needs " + (std::strcmp(what, "key") == 0 ? "a key name" : "a file name");
            return false;
        }
        cmd.text = rest;
        return true;
    };

    if (head == "wait") {
        cmd.kind = K::Wait;
        return seconds(rest, "wait");
    }
    if (head == "frames") {
        cmd.kind = K::Frames;
        auto v = number(rest);
        // The upper bound is tested on the double before the cast, so the conversion to long long
        // always fits. "2.5" fails because its floor is 2.
        if (!v || *v < 0 || *v != std::floor(*v) || *v > kMostSeconds * 1000) {
            error = "frames needs a whole number up to 86400000 (got '" + rest + "')";
            return false;
        }
        cmd.frames = static_cast<long long>(*v);
        return true;
    }
    if (head == "click" || head == "press") {
        cmd.kind = head == "click" ? K::Click : K::Press;
        return parsePlace(rest, false, cmd.from, error);
    }
    if (head == "release") {
        cmd.kind = K::Release;
        if (!rest.empty()) {
            error = "release takes nothing (the pointer goes up where it is)";
            return false;
        }
        return true;
    }
    if (head == "move") {
        cmd.kind = K::Move;
        // The default goes in first because takeTrailing writes only when "over" is present. It
        // must also run before parsePlace, or "over 2" would end up in the target's name.
        cmd.seconds = kDefaultOver;
        return takeTrailing(rest, "over", cmd.seconds, error) && parsePlace(rest, true, cmd.to, error);
    }
    if (head == "drag") {
        cmd.kind = K::Drag;
        cmd.seconds = kDefaultOver;
        if (!takeTrailing(rest, "over", cmd.seconds, error)) return false;
        auto rw = words(rest);
        std::size_t to = 0;
        // Starts at 1 so that at least one word is left for the source, which also frees 0 to mean
        // "not found". The first "to" splits the line; later ones belong to the destination.
        for (std::size_t i = 1; i < rw.size() && !to; ++i)
            if (rw[i].text == "to") to = i;
        if (!to) {
            error = "drag needs 'TARGET to TARGET2' or 'TARGET to X,Y'";
            return false;
        }
        if (!parsePlace(rest.substr(0, rw[to].begin), false, cmd.from, error)) return false;
        std::string dest = trim(rest.substr(rw[to].end));
        // Coordinates are tried before a name, so "3,4" is a world point, while a name with a
        // comma that is not two numbers falls through to parsePlace.
        if (auto p = point(dest)) {
            cmd.to.world = *p;
            return true;
        }
        return parsePlace(dest, false, cmd.to, error);
    }
    if (head == "hold") {
        cmd.kind = K::Hold;
        auto rw = words(rest);
        if (rw.size() < 2) {
            error = "hold needs a target and a number of seconds";
            return false;
        }
        // The last word is the duration and what stands before it is the target, so names may
        // contain spaces: "Big Door 2" holds "Big Door" for 2 seconds.
        return seconds(rw.back().text, "hold") && parsePlace(rest.substr(0, rw.back().begin), false, cmd.from, error);
    }
    if (head == "until" || head == "expect") {
        cmd.kind = head == "until" ? K::Until : K::Expect;
        if (cmd.kind == K::Until) cmd.seconds = kDefaultTimeout;
        // Only `until` strips a timeout: "scene Menu timeout 5" leaves "scene Menu" and 5 seconds.
        // After `expect` the words stay in the check, so `count X == 3 timeout 5` fails on its
        // value.
        if (cmd.kind == K::Until && !takeTrailing(rest, "timeout", cmd.seconds, error)) return false;
        auto c = parseCheck(rest, error);
        if (!c) return false;
        cmd.check = *c;
        return true;
    }
    if (head == "screenshot") {
        cmd.kind = K::Screenshot;
        return needText("screenshot");
    }
    if (head == "dump") {
        cmd.kind = K::Dump;
        return needText("dump");
    }
    if (head == "key") {
        cmd.kind = K::Key;
        return needText("key");
    }
    if (head == "load") {
        cmd.kind = K::Load;
        if (rest.empty()) {
            error = "load needs a scene name";
            return false;
        }
        cmd.text = rest;
        return true;
    }
    if (head == "include") {
        cmd.kind = K::Include;
        return needText("include");
    }
    if (head == "probe") {
        // `probe pause S`: the only probe so far; the word leaves room for others.
        cmd.kind = K::Probe;
        auto rw = words(rest);
        if (rw.size() != 2 || rw[0].text != "pause") {
            error = "probe needs 'pause S' (seconds paused in the middle of each wait; 0 = off)";
            return false;
        }
        return seconds(rw[1].text, "probe pause");
    }
    if (head == "log") {
        cmd.kind = K::Log;
        cmd.text = rest;
        return true;
    }
    // parseLine passes itself along, so a command nested in another, as in `if CHECK then
    // COMMAND`, can be parsed by the same rules.
    if (isPlayCommand(head)) return parsePlayCommand(head, rest, cmd, error, parseLine);
    error = "unknown command '" + head + "'";
    return false;
}

}  // namespace

Script parseScript(const std::string& source) {
    Script s;
    int lineNo = 0;
    std::size_t pos = 0;
    // `<=` gives the text after the last newline its turn, even when it is empty; setting pos to
    // size + 1 is what ends the loop.
    while (pos <= source.size()) {
        auto nl = source.find('\n', pos);
        std::string line = source.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        ++lineNo;
        pos = nl == std::string::npos ? source.size() + 1 : nl + 1;
        line = trim(line);
        // '#' starts a comment only as the first character after trimming; later in a line it
        // belongs to the command. Skipped lines are still counted, so the numbers match the file.
        if (line.empty() || line[0] == '#') continue;
        Command cmd;
        cmd.line = lineNo;
        std::string error;
        if (parseLine(line, cmd, error)) s.commands.push_back(std::move(cmd));
        else s.errors.push_back({lineNo, error, {}});
    }
    // Sees this file's commands alone, with each `include` not yet expanded.
    checkBlocks(s);
    return s;
}

}  // namespace lrc::app
