/*
 * Tests a store of named integers kept in one JSON file, using real files in a temporary folder.
 * The fixture makes a fresh folder for each test and sends the store's log lines to a vector, so a
 * test can check both the values and the number of complaints. No test asks for a save: a change
 * made by setInt is expected on disk when the call returns, and a second Prefs opened on the same
 * path shows whether it is. The last test kills a forked writer to see what an interrupted save
 * leaves behind.
 */
#include "common/prefs.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace lrc {
namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Sorted because directory_iterator gives entries in no fixed order.
std::vector<std::string> listDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Restores an environment variable when the test ends.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        // The text is copied because a later setenv may change what getenv pointed to. An empty
        // old_ means the variable was not set at all, which is different from set to "".
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    void set(const std::string& v) { setenv(name_, v.c_str(), 1); }
    void unset() { unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real folder name afterwards.
        std::string tmpl = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / Prefs::fileName;
        // The logger captures this, so TearDown has to replace it before the fixture is destroyed.
        Prefs::setLogger([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        Prefs::setLogger({});
        fs::remove_all(dir);
    }
    fs::path corrupt() const { return fs::path(file.string() + ".corrupt"); }

    fs::path dir, file;
    std::vector<std::string> logs;
};

TEST_F(PrefsTest, ValuesSurviveReload) {
    {
        Prefs p(file);
        EXPECT_EQ(p.getInt("Muted"), 0);
        EXPECT_EQ(p.getInt("Muted", 7), 7);
        EXPECT_FALSE(p.hasKey("Muted"));
        p.setInt("Muted", 1);
        p.setInt("Skip", 1);
        // Keys are case-sensitive: "Skip" and "skip" must come back as two entries.
        p.setInt("skip", INT_MIN);
        p.setInt("big", INT_MAX);
        p.setInt("gone", 5);
        p.deleteKey("gone");
        p.deleteKey("never");
        EXPECT_TRUE(p.hasKey("Muted"));
    }
    Prefs p(file);
    const std::map<std::string, int> want{{"Muted", 1}, {"Skip", 1}, {"big", INT_MAX}, {"skip", INT_MIN}};
    EXPECT_EQ(p.all(), want);
    EXPECT_FALSE(p.hasKey("gone"));
    EXPECT_EQ(p.getInt("gone"), 0);
    EXPECT_EQ(p.getInt("MUTED"), 0);
    EXPECT_EQ(listDir(dir), std::vector<std::string>{Prefs::fileName});
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndStoreStartsEmpty) {
    // The cases cover an empty file, plain text, cut-off JSON, valid JSON that is not an object,
    // extra data after an object, and bytes that are not UTF-8.
    for (const std::string text : {"", "not json", "{\"Muted\": 1", "[1, 2]", "42", "{\"Muted\": 1} 2", "\xff\xfe{}"}) {
        SCOPED_TRACE(text);
        writeText(file, text);
        // Without this, the file set aside in the previous round could satisfy the check below.
        fs::remove(corrupt());
        logs.clear();
        Prefs p(file);
        EXPECT_TRUE(p.all().empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readText(corrupt()), text);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].rfind("prefs: " + file.string() + ": ", 0), 0u) << logs[0];
        p.setInt("Muted", 1);
        EXPECT_EQ(Prefs(file).getInt("Muted"), 1);
    }
}

TEST_F(PrefsTest, NonIntegerValuesAreSkippedOneLineEach) {
    // Two of the eleven entries load. 2.0 is skipped although it is whole, because JSON parsing
    // makes it a float; 4294967296 and -2147483649 are integers but do not fit a 32-bit int.
    const std::string text = R"({"ok": 3, "neg": -4, "half": 1.5, "whole": 2.0, "text": "1", "flag": true,
        "none": null, "list": [1], "obj": {}, "huge": 4294967296, "tooLow": -2147483649})";
    writeText(file, text);
    Prefs p(file);
    EXPECT_EQ(p.all(), (std::map<std::string, int>{{"neg", -4}, {"ok", 3}}));
    ASSERT_EQ(logs.size(), 9u);
    for (const char* key : {"half", "whole", "text", "flag", "none", "list", "obj", "huge", "tooLow"}) {
        const std::string quoted = std::string("\"") + key + "\"";
        EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                                [&](const std::string& l) { return l.find(quoted) != std::string::npos; }),
                  1)
            << key;
    }
    EXPECT_FALSE(fs::exists(corrupt()));
    EXPECT_EQ(readText(file), text);  // loading alone never rewrites the file
}

TEST_F(PrefsTest, FailuresAreLoggedNotSilent) {
    // The parent folder does not exist yet, so the save fails while the value stays readable in
    // memory.
    Prefs later(dir / "later" / Prefs::fileName);
    later.setInt("Muted", 0);
    EXPECT_EQ(later.getInt("Muted"), 0);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("not saved"), std::string::npos) << logs[0];
    fs::create_directory(dir / "later");
    later.setInt("Muted", 0);  // same value, but the failed save is retried
    EXPECT_TRUE(Prefs(dir / "later" / Prefs::fileName).hasKey("Muted"));
    EXPECT_EQ(logs.size(), 1u);

    logs.clear();
    Prefs p(file);
    // The byte 0xff cannot occur in UTF-8, so the key is refused with one log line.
    p.setInt("bad\xff", 1);
    EXPECT_FALSE(p.hasKey("bad\xff"));
    EXPECT_EQ(logs.size(), 1u);
    p.setInt("Muted", 1);  // a refused key must not block later saves
    EXPECT_EQ(Prefs(file).getInt("Muted"), 1);
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(PrefsTest, DefaultDirFollowsXdgThenHome) {
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    xdg.set((dir / "data").string());
    EXPECT_EQ(Prefs::defaultDir(), dir / "data" / "LittleRescueCrew");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "LittleRescueCrew"));

    home.set((dir / "home").string());
    for (const bool unset : {true, false}) {
        // A relative XDG_DATA_HOME must be treated like a missing one, so both rounds expect the
        // path under HOME.
        unset ? xdg.unset() : xdg.set("relative/ignored");
        EXPECT_EQ(Prefs::defaultDir(), dir / "home" / ".local" / "share" / "LittleRescueCrew");
    }
    EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "LittleRescueCrew"));
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_TRUE(logs.empty());
}

// A writer killed at a random moment must leave a file that parses and holds a value it
// wrote completely. The writer keeps two keys in step, so a half-written store shows.
TEST_F(PrefsTest, KilledWriterLeavesOldOrNewValue) {
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
    int last = 0;
    for (int round = 0; round < 150; ++round) {
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            Prefs p(file);
            int n = p.getInt("n");
            for (;;) {
                // Each setInt is a separate save, so a kill can fall between the two. Starting
                // from n 5, the file goes to check -5, then n 6 with check -5, then check -6 with
                // n 6. That is why the parent accepts check equal to -n or -(n - 1).
                p.setInt("check", -n);
                p.setInt("n", ++n);
            }
        }
        usleep(static_cast<useconds_t>(pause(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (fs::exists(file)) {
            // With exceptions turned off, a parse failure gives a discarded value, which is not an
            // object.
            const auto doc = nlohmann::json::parse(readText(file), nullptr, false);
            ASSERT_TRUE(doc.is_object()) << "round " << round << ": " << readText(file);
        }
        Prefs p(file);
        const int n = p.getInt("n"), check = p.getInt("check");
        ASSERT_TRUE(check == -n || check == -(n - 1)) << "round " << round << ": n " << n << ", check " << check;
        // Each round's writer continues from the saved n, so a smaller n would mean that a
        // finished save was lost.
        ASSERT_GE(n, last) << "round " << round;
        last = n;
        ASSERT_TRUE(logs.empty()) << logs.front();
        for (const std::string& name : listDir(dir)) ASSERT_EQ(name, Prefs::fileName) << "round " << round;
    }
    // Guards against passing without a single write having reached the file.
    EXPECT_GT(last, 0);
}

}  // namespace
}  // namespace lrc
