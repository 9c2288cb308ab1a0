// The preference store on a machine that lets it down: a full disk, a folder turned
// read-only, a polite kill in the middle of a save.
#include "common/prefs.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace lrc {
namespace {

// Puts the preference store through real operating system failures and checks that values stay in
// memory, that the file stays whole and that refused saves are logged. The fixture gives each test
// a fresh temporary folder and resets the logger shared by all stores before removing it. The disk
// tests do their work in a child process through inSmallDisk; the child sends plain report lines
// over a pipe, and the parent makes the checks, since a failed check in the child would not reach
// the test result. The kill test forks writers, ends them at varying moments and reopens their
// file.
struct PrefsFaults : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "prefs-faults-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // The tests' loggers capture local variables that are gone once the test body has ended.
        Prefs::setLogger({});
        fs::remove_all(dir);
    }
};

// Runs `body` in a child with a private mount namespace where `dir` is a 64 KiB tmpfs;
// the child's report comes back line by line. Empty optional: no namespace to be had here.
std::optional<std::vector<std::string>> inSmallDisk(const fs::path& dir, void (*body)(const fs::path&, FILE*)) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        FILE* out = fdopen(fds[1], "w");
        // Marking the whole tree private keeps the child's mounts from spreading back to the
        // machine.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        body(dir, out);
        // _exit does not flush stdio buffers, so without this the report would be lost.
        std::fflush(out);
        // Leaves without running the exit handlers and destructors inherited from the test
        // program.
        _exit(0);
    }
    ::close(fds[1]);
    std::vector<std::string> lines;
    FILE* in = fdopen(fds[0], "r");
    char buf[1024];
    // Ends when the last write end closes, which is why the parent closed its own copy first.
    while (std::fgets(buf, sizeof buf, in)) {
        std::string l = buf;
        if (!l.empty() && l.back() == '\n') l.pop_back();
        lines.push_back(l);
    }
    std::fclose(in);
    int status = 0;
    // Waits only after reading to the end; the other way round, a child blocked on a full pipe
    // would never exit.
    waitpid(pid, &status, 0);
    // 77 is the child's word for a mount or namespace it could not get, which skips the test
    // instead of failing it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child crashed";
    return lines;
}

// Each report line: "what value" ; the logged lines start with "log ".
void fullDiskThenRoom(const fs::path& dir, FILE* out) {
    Prefs::setLogger([out](const std::string& l) { std::fprintf(out, "log %s\n", l.c_str()); });
    const fs::path file = dir / Prefs::fileName;
    {
        Prefs p(file);
        p.setInt("Lvl1", 1);
        p.setInt("Muted", 1);
    }
    const fs::path ballast = dir / "ballast";
    {
        std::ofstream f(ballast, std::ios::binary);
        std::string block(4096, 'x');
        // Asks for 256 KiB on a 64 KiB disk, so the stream fails and ends the loop once the disk
        // is full.
        for (int i = 0; i < 64 && f; ++i) f << block;
    }
    Prefs p(file);
    for (int i = 0; i < 40; ++i) p.setInt("Key" + std::to_string(i), i);  // grows past what is left
    std::fprintf(out, "memory %d\n", p.getInt("Key39") == 39 && p.getInt("Lvl1") == 1 ? 1 : 0);
    // A second store opened on the same file shows what is on disk, not what `p` holds in memory.
    std::fprintf(out, "disk %d\n", Prefs(file).getInt("Lvl1"));
    // With exceptions off, broken text gives a discarded value, which is not an object, so a torn
    // file reports 0.
    const auto doc = nlohmann::json::parse(std::ifstream(file), nullptr, false);
    std::fprintf(out, "whole %d\n", doc.is_object() ? 1 : 0);
    fs::remove(ballast);
    // A single changed value is enough to write out the keys refused earlier as well.
    p.setInt("Muted", 0);
    Prefs back(file);
    // The fallback of 9 tells a stored 0 from a missing key.
    std::fprintf(out, "after %d %d %d\n", back.getInt("Lvl1"), back.getInt("Muted", 9), back.getInt("Key39"));
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(dir)) leftovers += e.path().filename() != Prefs::fileName;
    std::fprintf(out, "leftovers %d\n", leftovers);
}

void readOnlyFolder(const fs::path& dir, FILE* out) {
    Prefs::setLogger([out](const std::string& l) { std::fprintf(out, "log %s\n", l.c_str()); });
    const fs::path file = dir / Prefs::fileName;
    Prefs(file).setInt("Lvl2", 1);
    // Remounted only after the first save, so there is an old value to read back.
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(77);
    Prefs p(file);
    std::fprintf(out, "read %d\n", p.getInt("Lvl2"));
    p.setInt("Lvl3", 1);
    std::fprintf(out, "memory %d\n", p.getInt("Lvl3"));
    // Lvl3 never reached the disk, so a fresh store gives 0 for it.
    std::fprintf(out, "disk %d %d\n", Prefs(file).getInt("Lvl2"), Prefs(file).getInt("Lvl3"));
}

// Searching backwards from position 0 can only match at the start, so this picks the lines with
// the prefix and cuts its four characters.
std::vector<std::string> logsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind("log ", 0) == 0) out.push_back(l.substr(4));
    return out;
}
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(PrefsFaults, AFullDiskKeepsTheOldFileWholeAndSavesEverythingOnceThereIsRoom) {
    auto lines = inSmallDisk(dir, fullDiskThenRoom);
    if (!lines) GTEST_SKIP() << "no private mount namespace on this machine";
    EXPECT_TRUE(has(*lines, "memory 1"));
    EXPECT_TRUE(has(*lines, "disk 1")) << "what was saved before stays";
    EXPECT_TRUE(has(*lines, "whole 1"));
    EXPECT_TRUE(has(*lines, "after 1 0 39")) << "the next save after room came back holds every value";
    EXPECT_TRUE(has(*lines, "leftovers 0")) << "no temporary file left to fill the disk";
    auto logs = logsOf(*lines);
    ASSERT_FALSE(logs.empty());
    for (const auto& l : logs) EXPECT_NE(l.find("No space left"), std::string::npos) << l;
}

TEST_F(PrefsFaults, AReadOnlyFolderIsReadAndEachRefusedSaveLogsOneLine) {
    auto lines = inSmallDisk(dir, readOnlyFolder);
    if (!lines) GTEST_SKIP() << "no private mount namespace on this machine";
    EXPECT_TRUE(has(*lines, "read 1"));
    EXPECT_TRUE(has(*lines, "memory 1")) << "the game goes on with the value";
    EXPECT_TRUE(has(*lines, "disk 1 0"));
    auto logs = logsOf(*lines);
    // One refused setInt gives one line; opening and reading stores on the read-only folder logs
    // nothing.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("not saved"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("Read-only"), std::string::npos) << logs[0];
}

// SIGTERM with the default action ends the process wherever it is, as SIGKILL does; a store
// whose writer was asked to stop holds the old value or the new one.
TEST_F(PrefsFaults, TerminatedInTheMiddleOfSavesTheStoreIsWhole) {
    const fs::path file = dir / Prefs::fileName;
    std::vector<std::string> logs;
    Prefs::setLogger([&](const std::string& l) { logs.push_back(l); });
    int last = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            // A forked child inherits signal handling, so the default is put back to make the
            // signal end it at once.
            signal(SIGTERM, SIG_DFL);
            Prefs p(file);
            // No end condition: the child writes until it is killed. `check` is saved before `n`
            // moves on, so from n 5 and check -5 the file goes to n 6 with check -5, then to check
            // -6.
            for (int n = p.getInt("n");;) {
                p.setInt("check", -n);
                p.setInt("n", ++n);
            }
        }
        // The wait varies from 300 to under 2800 microseconds, so the signal lands at different
        // points of starting up and saving.
        usleep(static_cast<useconds_t>(300 + round * 97 % 2500));
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        Prefs p(file);
        const int n = p.getInt("n"), check = p.getInt("check");
        // Holds for a writer killed between its two saves and for one killed before its first,
        // where both values are 0.
        ASSERT_TRUE(check == -n || check == -(n - 1)) << "round " << round << ": n " << n << ", check " << check;
        // A smaller n than last round would mean that a saved value was lost.
        ASSERT_GE(n, last);
        last = n;
    }
    // Holds only the parent's lines, from reopening the file; what a child logs goes to its own
    // copy of the list.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

}  // namespace
}  // namespace lrc
