// Script files: includes expanded in place relative to the including file, each line
// keeping its file for messages; unreadable includes and cycles refused at their line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "app/cli.hpp"
#include "app/script.hpp"
#include "app/session.hpp"

namespace lrc::app {
namespace {

namespace fs = std::filesystem;

// A folder of script files in the temp directory, with parts/ ready in it. It lives as long as the
// object and is deleted with everything in it, also when a test leaves early on a failed ASSERT.
// The process id in the name keeps parallel test programs apart.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("lrc-scripts-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir / "parts"); }
    ~Folder() { fs::remove_all(dir); }
    // The stream is a temporary, so the file is written out and closed by the end of the statement
    // and can be loaded at once.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // The full path as text, used as the script's name in messages.
    std::string label(const std::string& name) const { return (dir / name).string(); }
};

// Gives one "file:line" for each command in the order they would run. The folder is dropped, so
// the result is the same on every machine.
std::vector<std::string> where(const Script& s) {
    std::vector<std::string> out;
    for (auto& c : s.commands) out.push_back(fs::path(c.file).filename().string() + ":" + std::to_string(c.line));
    return out;
}

TEST(ScriptFile, IncludesExpandInPlaceRelativeToTheIncludingFile) {
    Folder f;
    f.write("main.lrc", "log start\ninclude parts/a.lrc\nlog end\n");
    // a.lrc sits in parts/, so its include is parts/b.lrc; the same file twice is no cycle.
    f.write("parts/a.lrc", "# part a\nwait 1\ninclude b.lrc\ninclude b.lrc\n");
    f.write("parts/b.lrc", "frames 2\n");
    Script s = loadScript(f.dir / "main.lrc", f.label("main.lrc"));
    ASSERT_TRUE(s.errors.empty()) << s.errors[0].message;
    // The include lines leave no command of their own. The wait is at a.lrc:2 because the comment
    // above it counts as a line, and b.lrc shows up once for each time it is included.
    EXPECT_EQ(where(s), (std::vector<std::string>{"main.lrc:1", "a.lrc:2", "b.lrc:1", "b.lrc:1", "main.lrc:3"}));
    EXPECT_EQ(s.commands[2].file, (f.dir / "parts" / "b.lrc").string());
}

TEST(ScriptFile, BadIncludesAreErrorsAtTheirLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        const char* file;  // where the error is, and its line and message
        int line;
        const char* message;
    };
    // MAIN stands for the label of the main script and DIR for the temp folder, both known only at
    // run time. In the first case ../main.lrc inside parts/ is shown as DIR/main.lrc, so the path
    // is tidied before it is printed.
    const Case cases[] = {
        {"cycle through two files",
         {{"main.lrc", "log x\ninclude parts/a.lrc\n"}, {"parts/a.lrc", "wait 1\n\ninclude ../main.lrc\n"}},
         "a.lrc", 3, "include cycle: MAIN -> DIR/parts/a.lrc -> DIR/main.lrc"},
        {"a file including itself", {{"main.lrc", "include main.lrc\n"}}, "main.lrc", 1,
         "include cycle: MAIN -> DIR/main.lrc"},
        {"missing file", {{"main.lrc", "wait 1\ninclude parts/none.lrc\n"}}, "main.lrc", 2,
         "cannot read included script DIR/parts/none.lrc"},
        {"a folder", {{"main.lrc", "include parts\n"}}, "main.lrc", 1, "cannot read included script DIR/parts"},
        {"malformed line in an included file", {{"main.lrc", "include parts/a.lrc\n"}, {"parts/a.lrc", "wait\n"}},
         "a.lrc", 1, "wait needs a number of seconds (got '')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        for (auto& [name, text] : c.files) f.write(name, text);
        Script s = loadScript(f.dir / "main.lrc", f.label("main.lrc"));
        // Exactly one error: a cycle is reported once, at the include that closes it, and not
        // again in the files that led there.
        ASSERT_EQ(s.errors.size(), 1u);
        // Fills in the real paths for MAIN and DIR. After each replacement the search goes on
        // behind the inserted text, so it cannot loop on a path that contains the word itself.
        auto replaced = [&](std::string m) {
            for (auto [from, to] : {std::pair<std::string, std::string>{"MAIN", f.label("main.lrc")},
                                    {"DIR", f.dir.string()}})
                for (auto at = m.find(from); at != std::string::npos; at = m.find(from, at + to.size()))
                    m.replace(at, from.size(), to);
            return m;
        };
        EXPECT_EQ(fs::path(s.errors[0].file).filename(), c.file);
        EXPECT_EQ(s.errors[0].line, c.line);
        EXPECT_EQ(s.errors[0].message, replaced(c.message));
    }
}

TEST(ScriptFile, TheGameRefusesACycleWithExitTwoBeforeOpeningAnything) {
    Folder f;
    f.write("main.lrc", "include parts/a.lrc\n");
    f.write("parts/a.lrc", "include ../main.lrc\n");
    Options o;
    o.headless = true;
    o.script = f.label("main.lrc");
    // Starts before the session so that its messages are caught; the text is fetched only after
    // the session has returned.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runSession(o), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("parts/a.lrc:1: include cycle"), std::string::npos) << err;
}

}  // namespace
}  // namespace lrc::app
