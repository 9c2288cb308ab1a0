// Script files: `include` expanded at load, so a run never meets a missing file or a
// cycle halfway through, and every line keeps the name of the file it was written in.
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/script.hpp"

namespace lrc::app {

namespace fs = std::filesystem;

namespace {

bool readText(const fs::path& p, std::string& out) {
    std::error_code ec;
    // Opening a directory as a stream succeeds on some systems, so it is ruled out first. An empty
    // file is no failure: it gives empty text and true.
    if (fs::is_directory(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// One file on the include stack: where it is and how messages name it.
struct Open {
    fs::path identity;
    std::string label;
};

// Makes different spellings of one path, and links to it, compare equal, so the cycle test cannot
// be sidestepped by "./" or "..".
fs::path identityOf(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p, ec).lexically_normal() : c;
}

std::string chain(const std::vector<Open>& stack, std::size_t from, const std::string& last) {
    std::string out;
    for (std::size_t i = from; i < stack.size(); ++i) out += stack[i].label + " -> ";
    return out + last;
}

// Goes depth first, adding commands in the order they would run. A bad include is recorded and
// skipped, so later mistakes are still found.
void expand(const fs::path& path, const std::string& label, const std::string& text, std::vector<Open>& stack,
            Script& out) {
    Script s = parseScript(text);
    for (auto& e : s.errors) out.errors.push_back({e.line, e.message, label});
    // The stack holds only the files now being expanded. Including one file twice in a row is
    // therefore fine; including it from within itself is a cycle.
    stack.push_back({identityOf(path), label});
    for (Command& c : s.commands) {
        c.file = label;
        if (c.kind != Command::Kind::Include) {
            out.commands.push_back(std::move(c));
            continue;
        }
        fs::path inc(c.text);
        fs::path target = inc.is_absolute() ? inc : (path.parent_path() / inc).lexically_normal();
        // Labels follow the same relative rule as paths: "tests/a.lrc" including "../b.lrc" names
        // it "b.lrc".
        std::string incLabel = inc.is_absolute() ? inc.string() : (fs::path(label).parent_path() / inc).lexically_normal().string();
        fs::path id = identityOf(target);
        // stack.size() stands for "not found".
        std::size_t at = stack.size();
        for (std::size_t i = 0; i < stack.size() && at == stack.size(); ++i)
            if (stack[i].identity == id) at = i;
        if (at != stack.size()) {
            out.errors.push_back({c.line, "include cycle: " + chain(stack, at, incLabel), label});
            continue;
        }
        std::string included;
        if (!readText(target, included)) {
            out.errors.push_back({c.line, "cannot read included script " + incLabel, label});
            continue;
        }
        expand(target, incLabel, included, stack, out);
    }
    stack.pop_back();
}

}  // namespace

Script loadScript(const fs::path& path, const std::string& label) {
    Script out;
    std::string text;
    if (!readText(path, text)) {
        out.errors.push_back({0, "cannot read script " + label, label});
        return out;
    }
    std::vector<Open> stack;
    expand(path, label, text, stack, out);
    return out;
}

}  // namespace lrc::app
