// Operating-system services: opening addresses without a shell, the app's
// configuration file, and the native size of pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/engine.hpp"
#include "common/ui.hpp"
#include "platform/display.hpp"
#include "platform/svg.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;

// Checks the opening of addresses, the loading of the configuration and the reading of SVG sizes,
// using real files and started processes. Files are written below this one folder, whose name
// holds the process id so that simultaneous runs stay apart; freshDir empties a subfolder for each
// use, and a global environment removes the whole tree at the end. Two tests also clear the shared
// event log, silence its echo and count entries as they go, so the order of calls inside them
// matters.
const fs::path kTemp = fs::temp_directory_path() / ("lrc-platform-test-" + std::to_string(getpid()));

// Google Test calls TearDown once the last test is done, not after each one, so a test may still
// find folders that earlier tests left.
struct RemoveTemp : ::testing::Environment {
    void TearDown() override { fs::remove_all(kTemp); }
};
// Runs during static initialization, before the tests start. Google Test takes ownership of the
// object, so nothing here deletes it; the variable exists to allow the call at namespace scope.
const auto* const kRemoveTemp = ::testing::AddGlobalTestEnvironment(new RemoveTemp);

// A second call with the same name deletes the first caller's files, so a name must not be in use
// twice at once. Starting empty is what lets tests check that a file was not created.
fs::path freshDir(const std::string& name) {
    auto dir = kTemp / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream closes at the end of the statement, so the text is on file before the next
// line reads or runs it. Existing content is replaced.
void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls every 10 ms until the file has content. Existence alone is not enough: the shell creates
// the output file before printf fills it. Returns false once the time is up.
bool waitFor(const fs::path& file, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(file) && !read(file).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(OpenUrl, OnlyCheckedAddressesBecomeOneArgument) {
    // An empty argument list means the address was refused. The last case needs its explicit
    // length: 20 characters of address, a zero byte and an x make 22, while a plain literal would
    // end at the zero byte and hide it.
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/?id=a%20b&x=1", true},
        {"file:///usr/share/doc/privacy.html", true},
        {"https://example.org/$(touch x);`id`|rm -rf ~", true},  // harmless: never seen by a shell
        {"", false},
        {"javascript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {"ftp://example.org/", false},
        {"https://", false},
        {"-https://example.org", false},
        {"https://example.org/\nrm -rf ~", false},
        {"https://example.org/\x7f", false},
        {std::string("https://example.org/\0x", 22), false},
    };
    for (auto& c : cases) {
        auto argv = openUrlCommand(c.url);
        if (c.opens) {
            // An assertion rather than an expectation, because the next lines index both elements.
            ASSERT_EQ(argv.size(), 2u) << c.url;
            EXPECT_EQ(argv[0], "xdg-open");
            EXPECT_EQ(argv[1], c.url) << "the address passes unchanged, as one argument";
        } else {
            EXPECT_TRUE(argv.empty()) << c.url;
        }
    }
}

// An opener that records the arguments it was started with.
struct RecordingOpener {
    // Members are initialized in this order, and the two paths below are built from dir, so it
    // must stay first.
    fs::path dir = freshDir("opener");
    fs::path out = dir / "args.txt";
    fs::path script = dir / "opener.sh";
    RecordingOpener() {
        // Writes the argument count, then each argument on its own line, as printf repeats its
        // format. One address gives "1", a newline, the address and a newline; an address split at
        // a space would give a higher count.
        write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() + "\"\n");
        // A file made by a stream is not executable, and the script is started directly as a
        // program.
        chmod(script.c_str(), 0755);
    }
};

TEST(OpenUrl, LaunchPassesTheAddressLiterallyAndRefusesUnsafeOnes) {
    Engine e;
    eventLog().clear();
    eventLog().echoErrors = false;
    RecordingOpener rec;
    SdlPlatform p;
    p.launchBrowser = true;
    p.opener = rec.script.string();

    p.openUrl("javascript:alert(1)");
    p.openUrl("");
    // A started script writes its file a little later, so checking at once could miss a wrongly
    // started one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(rec.out)) << "refused addresses start nothing";

    const std::string url = "https://example.org/?q=$(touch pwned)&r=`touch pwned2`;x";
    {
        // Run from the opener's folder so a stray shell would leave its file there.
        auto old = fs::current_path();
        fs::current_path(rec.dir);
        p.openUrl(url);
        // The working folder belongs to the whole process, so it is put back right after the
        // launch.
        fs::current_path(old);
    }
    ASSERT_TRUE(waitFor(rec.out, 5));
    EXPECT_EQ(read(rec.out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(rec.dir / "pwned"));
    EXPECT_FALSE(fs::exists(rec.dir / "pwned2"));
    int urls = 0;
    // Each comparison adds 0 or 1. The two refused addresses and the opened one make 3.
    for (auto& en : eventLog().entries()) urls += en.kind == "url";
    EXPECT_EQ(urls, 3) << "every request is in the log, opened or not";
    eventLog().echoErrors = true;
}

TEST(OpenUrl, HeadlessRunsStartNoBrowserAndMissingOpenerFails) {
    Engine e;
    RecordingOpener rec;
    {
        Display d(DisplayOptions{.headless = true});
        // Only the opener is replaced; launchBrowser stays as construction from a headless display
        // left it. Had the script been started, its file would appear.
        SdlPlatform p(d);
        p.opener = rec.script.string();
        p.openUrl("https://example.org/");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(fs::exists(rec.out));
    }
    std::string why;
    // A program that cannot be started is reported through the return value, with the system's
    // error text in why. The empty list below names no program and must fail too.
    EXPECT_FALSE(spawnDetached({"/nonexistent/opener", "https://example.org/"}, &why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(spawnDetached({}));
}

TEST(AppConfig, DefaultsWhenMissingAndValuesTakenAsWritten) {
    eventLog().clear();
    eventLog().echoErrors = false;
    auto dir = freshDir("config dir");
    // This default depends on the folder, so it cannot be compared with a plain AppConfig as the
    // other two are.
    const std::string privacyDefault = "file://" + dir.generic_string() + "/privacy.html";
    // Covers spaces only, which is what the folder name "config dir" brings in: it becomes
    // "config%20dir". The loop ends because the replacement holds no space.
    auto escaped = [](std::string s) {
        for (std::size_t i; (i = s.find(' ')) != std::string::npos;) s.replace(i, 1, "%20");
        return s;
    };
    AppConfig defaults;

    AppConfig none = loadAppConfig(dir);
    EXPECT_EQ(none.appId, defaults.appId);
    EXPECT_EQ(none.storeUrl, defaults.storeUrl);
    EXPECT_EQ(none.privacyUrl, escaped(privacyDefault));
    EXPECT_TRUE(isOpenableUrl(none.privacyUrl));

    write(dir / "config.json",
          R"({"appId": "org.example.kids game&x=1", "privacyUrl": "https://example.org/p",
              "storeUrl": "https://store.example/details?id="})");
    AppConfig all = loadAppConfig(dir);
    EXPECT_EQ(all.appId, "org.example.kids game&x=1") << "encoding the identifier is the caller's job";
    EXPECT_EQ(all.privacyUrl, "https://example.org/p");
    EXPECT_EQ(all.storeUrl, "https://store.example/details?id=");
    // Neither a missing file nor a complete one is logged. The log is not cleared again, so the
    // later counts add up: 1 after the wrong type, 2 after the unreadable file.
    EXPECT_TRUE(eventLog().entries().empty());

    write(dir / "config.json", R"({
        // comments are allowed
        "appId": "org.example.one", "storeUrl": 7})");
    // The number given for storeUrl spoils that key alone: appId beside it is still taken, and the
    // absent privacyUrl falls back to the folder's own page. The comment in the file adds no log
    // entry.
    AppConfig partial = loadAppConfig(dir);
    EXPECT_EQ(partial.appId, "org.example.one");
    EXPECT_EQ(partial.storeUrl, defaults.storeUrl) << "a wrong type keeps the default";
    EXPECT_EQ(partial.privacyUrl, escaped(privacyDefault));
    EXPECT_EQ(eventLog().entries().size(), 1u);

    write(dir / "config.json", "{ not json");
    AppConfig bad = loadAppConfig(dir);
    EXPECT_EQ(bad.appId, defaults.appId);
    EXPECT_EQ(eventLog().entries().size(), 2u);
    eventLog().echoErrors = true;
}

TEST(AppConfig, RelativeContentFolderGivesAnAbsoluteAddress) {
    auto old = fs::current_path();
    auto dir = freshDir("rel");
    fs::current_path(dir);
    // The folder "content" does not exist, as only its parent was made, so the address must be
    // worked out without it. The ".." is folded away and the working folder put in front.
    AppConfig c = loadAppConfig("content/../content");
    fs::current_path(old);
    EXPECT_EQ(c.privacyUrl, "file://" + dir.generic_string() + "/content/privacy.html");
}

// 72pt and 1in are both one inch, 96 pixels. A viewBox supplies what is absent or given in
// percent: width 320 with a 640 by 480 box gives height 320 * 480 / 640 = 240. Neither an svg tag
// inside a comment nor an svgx element counts as the root.
TEST(SvgSize, RootSizeFromWidthHeightUnitsOrViewBox) {
    struct Case {
        const char* svg;
        Vec2 want;
    } cases[] = {
        {R"(<svg width="200" height="100"></svg>)", {200, 100}},
        {R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg xmlns="x" width="30px" height='40px'/>)", {30, 40}},
        {R"(<svg width="72pt" height="1in"/>)", {96, 96}},
        {R"(<svg viewBox="0 0 640 480"/>)", {640, 480}},
        {R"(<svg viewBox="0,0,640,480" width="320"/>)", {320, 240}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 50 60"/>)", {50, 60}},
        {R"(<svgx width="1" height="1"/><svg width="5" height="6"/>)", {5, 6}},
        {R"(<svg/>)", {0, 0}},
        {"not a picture", {0, 0}},
    };
    for (auto& c : cases) {
        std::string problem;
        Vec2 got = svgRootSize(c.svg, &problem);
        EXPECT_NEAR(got.x, c.want.x, 0.01) << c.svg;
        EXPECT_NEAR(got.y, c.want.y, 0.01) << c.svg;
        // A problem is reported exactly when no size was found, which the table marks with a
        // wanted width of 0.
        EXPECT_EQ(problem.empty(), c.want.x > 0) << c.svg;
    }
}

TEST(SvgSize, PlatformAnswersFromTheFileAndImageSetsItsNativeSize) {
    Engine e;
    setAssetRoots({fs::path(LRC_TEST_DIR) / "platform" / "fixtures"});
    forgetSvgSources();
    e.setPlatform(std::make_unique<SdlPlatform>());
    EXPECT_EQ(e.platform().spriteNativeSize("sprites/halves.svg"), (Vec2{200, 100}));
    EXPECT_EQ(e.platform().spriteNativeSize("sprites/nope.svg"), (Vec2{0, 0}));
    EXPECT_EQ(e.platform().spriteNativeSize("sprites/broken.svg"), (Vec2{0, 0}));
    // This path climbs above the asset root and back into it, and gets the same zero size as a
    // missing or broken picture.
    EXPECT_EQ(e.platform().spriteNativeSize("../fixtures/sprites/red.svg"), (Vec2{0, 0}));
    auto& o = e.create("Pic");
    auto& im = o.add<Image>();
    im.sprite.path = "sprites/halves.svg";
    // The sprite path must be set first. The result goes into the size of the object that holds
    // the Image.
    im.setNativeSize();
    EXPECT_EQ(o.size, (Vec2{200, 100}));
}

TEST(SvgSize, ResizedCopyKeepsContentAndStretches) {
    // The source has no viewBox, so its old size must become one for the content to scale. Keeping
    // xMidYMid would fit 20 by 10 into 300 by 50 as 100 by 50; "none" lets it fill the whole area.
    const std::string src = R"(<svg xmlns="x" width="20" height="10" preserveAspectRatio="xMidYMid"><rect/></svg>)";
    std::string out = svgResized(src, 300, 50);
    EXPECT_EQ(svgRootSize(out), (Vec2{300, 50}));
    EXPECT_NE(out.find(R"(viewBox="0 0 20)"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(preserveAspectRatio="none")"), std::string::npos) << out;
    EXPECT_EQ(out.find("xMidYMid"), std::string::npos) << out;
    EXPECT_NE(out.find("<rect/></svg>"), std::string::npos) << out;
}

}  // namespace
}  // namespace lrc
