// Every sprite must load in NanoSVG (SDL_image) and draw only palette colours.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the palette and every .svg under the sprites folder as plain text and checks each sprite
// with regular expressions and a small tag walker. The palette is gathered first, in lower case,
// since the colours of each sprite are looked up in it. A failed ASSERT ends the whole test at
// that sprite, while a failed EXPECT notes the fault and goes on.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  // A file that cannot be opened gives an empty string.
  ss << in.rdbuf();
  return ss.str();
}

std::string lower(std::string s) {
  // Takes unsigned char, because std::tolower must not be given a negative value.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Attribute value of a single tag's text, or empty when absent.
std::string attr(const std::string& tag, const std::string& name) {
  std::smatch m;
  // The leading space keeps width from matching inside stroke-width. The name goes into the
  // pattern as it is, so it must hold no regex signs.
  const std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
  return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Returns an empty string when the tags nest properly, else a description of the first fault.
std::string checkNesting(const std::string& s) {
  std::vector<std::string> open;
  for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1)) {
    if (s.compare(i, 4, "<!--") == 0) {
      // Jumps to the comment's end, so tags inside comments are not counted.
      i = s.find("-->", i);
      if (i == std::string::npos) return "unterminated comment";
      continue;
    }
    if (s.compare(i, 2, "<?") == 0 || s.compare(i, 2, "<!") == 0) continue;
    const size_t end = s.find('>', i);
    if (end == std::string::npos) return "unterminated tag";
    const bool closing = s[i + 1] == '/';
    size_t n = i + (closing ? 2 : 1);
    size_t e = n;
    while (e < end && !std::isspace(static_cast<unsigned char>(s[e])) && s[e] != '/' && s[e] != '>') ++e;
    const std::string name = s.substr(n, e - n);
    if (closing) {
      // The tag opened last must close first: a g closed while a path inside it is still open is a
      // fault.
      if (open.empty() || open.back() != name) return "unexpected </" + name + ">";
      open.pop_back();
    } else if (s[end - 1] != '/') {
      open.push_back(name);
    }
    i = end;
  }
  return open.empty() ? std::string() : "unclosed <" + open.back() + ">";
}

}  // namespace

TEST(Sprites, LoadInNanoSvgAndUseOnlyPaletteColours) {
  const fs::path content = LRC_CONTENT_DIR;

  std::set<std::string> palette;
  {
    const auto j = nlohmann::json::parse(readFile(content / "palette.json"));
    ASSERT_TRUE(j.is_object());
    const std::regex hex("#[0-9a-fA-F]{6}");
    for (const auto& [name, value] : j.items()) {
      ASSERT_TRUE(value.is_string()) << name;
      const std::string v = value.get<std::string>();
      EXPECT_TRUE(std::regex_match(v, hex)) << name << " = " << v;
      palette.insert(lower(v));
    }
    ASSERT_FALSE(palette.empty());
  }

  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(content / "sprites"))
    if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
  // Directory order is not fixed; sorting keeps the order of failures the same.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no sprites under " << (content / "sprites");

  // NanoSVG ignores or mis-draws these; the art must not depend on them. Its dashed
  // strokes can leave stray full-height lines once a sprite has a few paths.
  const char* const forbidden[] = {"<text", "<style", "class=", "<use", "clip-path", "mask", "filter",
                                   "stroke-dasharray"};
  // The word boundary leaves out longer runs such as eight digits; in paint attributes paintValue
  // rejects those. An id of six hex digits, such as facade, is taken for a colour too.
  const std::regex anyHex("#[0-9a-fA-F]{6}\\b");
  const std::regex paint("\\s(fill|stroke|stop-color)\\s*=\\s*\"([^\"]*)\"");
  const std::regex paintValue("none|url\\(#[A-Za-z0-9_-]+\\)|#[0-9a-fA-F]{6}");
  // Refuses empty text, px and %, so std::stod below never meets a missing number. Zero passes and
  // is checked apart.
  const std::regex number("[0-9]+(\\.[0-9]+)?");
  // The last class keeps linearGradient from counting as a line.
  const std::regex shape("<(path|rect|circle|ellipse|polygon|polyline|line)[\\s/>]");
  // Every shape is rasterised on load; big scenes with many shapes stall a phone.
  constexpr long kMaxShapes = 60;

  for (const auto& file : files) {
    SCOPED_TRACE(fs::relative(file, content).string());
    const std::string s = readFile(file);

    const size_t root = s.find("<svg");
    ASSERT_NE(root, std::string::npos);
    const std::string rootTag = s.substr(root, s.find('>', root) - root);
    const std::string w = attr(rootTag, "width"), h = attr(rootTag, "height");
    ASSERT_TRUE(std::regex_match(w, number)) << "width=\"" << w << "\"";
    ASSERT_TRUE(std::regex_match(h, number)) << "height=\"" << h << "\"";
    EXPECT_GT(std::stod(w), 0);
    EXPECT_GT(std::stod(h), 0);
    std::istringstream vb(attr(rootTag, "viewBox"));
    double vx = -1, vy = -1, vw = -1, vh = -1;
    vb >> vx >> vy >> vw >> vh;
    // Too few numbers, or commas between them, make the stream fail. For width 64 and height 32
    // only 0 0 64 32 passes.
    EXPECT_TRUE(vb && vx == 0 && vy == 0 && vw == std::stod(w) && vh == std::stod(h))
        << "viewBox must be \"0 0 " << w << " " << h << "\" (native pixel size)";

    EXPECT_EQ(checkNesting(s), "");

    // A plain text search, so these words are refused in ids and comments as well.
    for (const char* bad : forbidden) EXPECT_TRUE(s.find(bad) == std::string::npos) << "uses " << bad;

    for (auto it = std::sregex_iterator(s.begin(), s.end(), anyHex); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(palette.count(lower(it->str()))) << it->str() << " is not in palette.json";

    // Named, short or rgb() colours would slip past the palette check above.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), paint); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(std::regex_match((*it)[2].str(), paintValue)) << (*it)[1] << "=\"" << (*it)[2] << "\"";
    EXPECT_TRUE(s.find("style=") == std::string::npos) << "inline style hides colours from the palette check";

    EXPECT_LE(std::distance(std::sregex_iterator(s.begin(), s.end(), shape), std::sregex_iterator()), kMaxShapes);
  }
}
