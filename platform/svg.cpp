/*
 * Scans an SVG text for its root tag, works out the picture's size in pixels and rewrites the tag
 * for another size. `svgSource` reads a file, measures it and checks that it is complete, then
 * keeps the outcome by path, failures included, until `forgetSvgSources`. That map has no lock, so
 * these two must not run on several threads at once. `svgRootSize` and `svgResized` work on their
 * arguments alone, which lets raster threads call `svgResized`.
 */
#include "platform/svg.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "common/assets.hpp"

namespace lrc {

namespace {

struct Attr {
    std::string name, value;
    std::size_t begin = 0, end = 0;  // span of `name="value"` in the text
};

// `begin` is npos when no complete root tag was found; the other fields mean something only after
// that test. Offsets here and in `attrs` fit only the text that was scanned.
struct RootTag {
    std::size_t begin = std::string::npos;  // index of '<'
    std::size_t end = 0;                     // index of the closing '>'
    std::vector<Attr> attrs;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

RootTag findRoot(const std::string& t) {
    RootTag r;
    std::size_t at = 0;
    for (;;) {
        at = t.find('<', at);
        if (at == std::string::npos) return r;
        if (t.compare(at, 4, "<!--") == 0) {  // a commented-out element is no root
            at = t.find("-->", at + 4);
            if (at == std::string::npos) return r;
            continue;
        }
        // The character after the name must end it, so an element such as <svgfoo> is passed over.
        std::size_t after = at + 4;
        if (t.compare(at, 4, "<svg") == 0 && after < t.size() &&
            (isSpace(t[after]) || t[after] == '>' || t[after] == '/'))
            break;
        ++at;
    }
    r.begin = at;
    std::size_t i = at + 4;
    while (i < t.size()) {
        while (i < t.size() && isSpace(t[i])) ++i;
        if (i >= t.size()) break;
        if (t[i] == '>' || t[i] == '/') {
            // `end` is the index of '>' for a self-closing tag too; whoever needs to know looks
            // for a '/' just before it.
            std::size_t close = t.find('>', i);
            if (close == std::string::npos) break;
            r.end = close;
            return r;
        }
        Attr a;
        a.begin = i;
        while (i < t.size() && !isSpace(t[i]) && t[i] != '=' && t[i] != '>') a.name += t[i++];
        while (i < t.size() && isSpace(t[i])) ++i;
        if (i < t.size() && t[i] == '=') {
            ++i;
            while (i < t.size() && isSpace(t[i])) ++i;
            if (i < t.size() && (t[i] == '"' || t[i] == '\'')) {
                char q = t[i++];
                std::size_t close = t.find(q, i);
                if (close == std::string::npos) break;
                a.value = t.substr(i, close - i);
                i = close + 1;
            }
        }
        a.end = i;
        // A stray '=' has no name before it. Leaving the loop here reports the tag as unreadable,
        // like one that is never closed.
        if (a.name.empty()) break;
        r.attrs.push_back(a);
    }
    r.begin = std::string::npos;  // unterminated root tag
    return r;
}

const Attr* attr(const RootTag& r, const char* name) {
    for (auto& a : r.attrs)
        if (a.name == name) return &a;
    return nullptr;
}

// A length in pixels at 96 dpi, as NanoSVG reads it; 0 when absent, relative or unreadable.
float length(const Attr* a) {
    if (!a) return 0;
    const char* s = a->value.c_str();
    char* rest = nullptr;
    float v = std::strtof(s, &rest);
    // Written as !(v > 0) so that NaN, which strtof accepts, is turned away along with zero and
    // negative lengths. What follows the number is the unit: "12pt" gives 12 * 96 / 72 = 16
    // pixels.
    if (rest == s || !(v > 0)) return 0;
    std::string unit(rest);
    while (!unit.empty() && isSpace(unit.back())) unit.pop_back();
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96.0f / 72.0f;
    if (unit == "pc") return v * 16.0f;
    if (unit == "mm") return v * 96.0f / 25.4f;
    if (unit == "cm") return v * 96.0f / 2.54f;
    if (unit == "in") return v * 96.0f;
    return 0;
}

// Commas count as spaces, so "0,0,48 24" reads as four numbers. On false `out` may be partly
// filled and must not be used; on true its width and height are above zero, so callers may divide
// by them.
bool viewBox(const RootTag& r, float out[4]) {
    const Attr* a = attr(r, "viewBox");
    if (!a) return false;
    std::string v = a->value;
    for (char& c : v)
        if (c == ',') c = ' ';
    std::istringstream in(v);
    for (int i = 0; i < 4; ++i)
        if (!(in >> out[i])) return false;
    return out[2] > 0 && out[3] > 0;
}

std::unordered_map<std::string, SvgSource>& sources() {
    static std::unordered_map<std::string, SvgSource> s;
    return s;
}

}  // namespace

Vec2 svgRootSize(const std::string& text, std::string* problem) {
    RootTag r = findRoot(text);
    auto fail = [&](const char* why) {
        if (problem) *problem = why;
        return Vec2{};
    };
    if (r.begin == std::string::npos) return fail("no <svg> root element");
    float vb[4];
    bool hasVb = viewBox(r, vb);
    float w = length(attr(r, "width")), h = length(attr(r, "height"));
    // Both sides given win over the viewBox. With only a width of 96 and a viewBox of 48 x 24, the
    // height becomes 96 * 24 / 48 = 48.
    if (w > 0 && h > 0) return {w, h};
    // One side given: the other follows the viewBox's aspect.
    if (hasVb && w > 0) return {w, w * vb[3] / vb[2]};
    if (hasVb && h > 0) return {h * vb[2] / vb[3], h};
    if (hasVb) return {vb[2], vb[3]};
    return fail("the <svg> root has no width, height or viewBox");
}

std::string svgResized(const std::string& text, int w, int h) {
    RootTag r = findRoot(text);
    if (r.begin == std::string::npos) return text;
    Vec2 native = svgRootSize(text);
    std::string tag = "<svg";
    bool hasVb = false;
    for (auto& a : r.attrs) {
        // These three are written anew below; copying them as well would give the tag the same
        // attribute twice.
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        if (a.name == "viewBox") hasVb = true;
        tag += ' ';
        tag.append(text, a.begin, a.end - a.begin);
    }
    // The viewBox ties the drawing's coordinates to the new size. Without one, a larger width and
    // height would only widen the canvas around an unscaled drawing.
    if (!hasVb)
        tag += " viewBox=\"0 0 " + std::to_string(native.x) + ' ' + std::to_string(native.y) + '"';
    tag += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    // Keep a self-closing root as it was.
    std::size_t tail = r.end;
    if (tail > 0 && text[tail - 1] == '/') --tail;
    return text.substr(0, r.begin) + tag + text.substr(tail);
}

// The reference stays valid while other sources are added, since an unordered_map does not move
// its elements; `forgetSvgSources` ends it.
const SvgSource& svgSource(const std::string& path) {
    auto& all = sources();
    auto it = all.find(path);
    if (it != all.end()) return it->second;
    SvgSource s;
    auto file = resolveAsset(path);
    if (file.empty()) {
        s.problem = isSafeAssetPath(path) ? "not found" : "not a path inside the content folder";
    } else {
        s.file = file.string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        s.text = buf.str();
        // A file that could not be opened has its fail bit set without having reached the end.
        if (!in && !in.eof()) s.problem = "unreadable";
        else s.size = svgRootSize(s.text, &s.problem);
        // A file cut short (a copy or a write that did not finish) would draw as far as it goes.
        RootTag r = findRoot(s.text);
        bool selfClosed = r.begin != std::string::npos && r.end > 0 && s.text[r.end - 1] == '/';
        // The search starts behind the root tag. An earlier problem is kept, and with none the
        // root was found, so `r.end` is valid.
        if (s.problem.empty() && !selfClosed && s.text.find("</svg>", r.end) == std::string::npos)
            s.problem = "cut short: no closing </svg>";
    }
    return all.emplace(path, std::move(s)).first->second;
}

void forgetSvgSources() { sources().clear(); }

}  // namespace lrc
