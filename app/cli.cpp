/*
 * Turns the argument list into a CommandLine, which holds either the options for a run or an exit
 * status with the text to show. Nothing here prints or exits; that is left to the caller. The
 * parser walks the arguments once from left to right, asks a table which options take a value, and
 * stops at the first mistake or at a help or version request. Options read before such a stop stay
 * filled in, and a value option given twice keeps its last value.
 */
#include "app/cli.hpp"

#include <charconv>

#include "app/script.hpp"

namespace lrc::app {

// A const at namespace scope is local to its file by default; the extern declaration in the header
// is what lets other files link to this one.
const char* const kVersion = "0.1.0";

// The raw literal reaches the terminal exactly as typed, indentation and final newline included.
// It must not contain a closing parenthesis directly followed by a double quote, which would end
// it early. The option list is kept by hand, so a new option needs an entry here as well as in the
// parser.
std::string helpText() {
    return R"(Usage: little-rescue-crew [options]

Options:
  --headless             no window, no audio device: software renderer into an offscreen
                         1920x1080 surface, simulated clock, runs as fast as it can
  --script FILE          run the automation script FILE, then exit (0 = every check held)
  --prefs-dir DIR        keep the preference store in DIR instead of the user's data folder
  --scene NAME           start in scene NAME instead of the first scene of the scene list;
                         any scene file content/scenes/NAME.json works, listed or not
                         (the demo: --scene Demo), or a path to a scene file (.json)
  --dt SECONDS           frame time of the simulated clock (default 1/60)
  --pause-probe SECONDS  with --script: in the middle of every 'wait', pause the mission with
                         its pause button, stay paused SECONDS, fail if anything but the pause
                         panel changed meanwhile, then resume (as 'probe pause SECONDS' does)
  --seed N               seed of the game's random numbers (default: from the clock)
  --dump-state FILE      write the state (scene, run state, prefs, audio, log, objects)
                         as JSON to FILE when the game exits
  --realtime             with --script: each frame of the simulated clock also takes its
                         time on the wall clock, as a player would see it (measurements)
  --validate             load every scene of the scene list, report each problem, exit 1 on any
  --windowed | --fullscreen
                         stay in a window / full screen whatever the game asks
                         (default: a window until the game asks for full screen)
  --mute
  --version | --help

Exit status: 0 success; 1 a script check failed or validation found problems;
2 bad command line, or a file that cannot be read (a script with a malformed line
is reported with its line and also exits 2).

Environment: LRC_CONTENT overrides the content folder; LRC_OUT is where scripts'
screenshots and dumps go (default: the folder 'script-out' in the build folder, or the
current folder when the build folder is gone); LRC_FRAME_LOG=FILE writes every frame's
wall-clock timing, scene load requests and screenshot costs to FILE (bench/level1.sh).

Script commands (one a line; '#' starts a comment; times in seconds of frame time):
  wait S | frames N | click TARGET | press TARGET | release
  move TARGET [over S] | move to X,Y [over S]
  drag TARGET to TARGET2 [over S] | drag TARGET to X,Y [over S] | hold TARGET S
  until CHECK [timeout S] | expect CHECK | screenshot FILE | dump FILE | key NAME | log TEXT
  load SCENE   (now, listed or not, as --scene does; tests/e2e/demo.lrc starts with 'load Demo')
  include FILE (the commands of FILE here; relative to the including script; a cycle is
               refused, exit 2, naming the line)
  probe pause S (from here on, the pause probe of --pause-probe with S seconds; 0 = off;
               a run under the probe takes no screenshots, so it never overwrites the
               plain run's)
  monkey S [avoid NAME,...]   S seconds of random taps, double taps, drags and holds through
               the pointer, seeded by --seed, never on HomeButton (nor the names given), ending
               unpaused; when a later line fails, its inputs are printed as lines that replay it
  touch X,Y    pointer down at world point X,Y, held until 'release'
  if CHECK then COMMAND | try COMMAND   (COMMAND only when CHECK holds / its failure ignored)
  if CHECK ... [else ...] end | while CHECK [timeout S] ... end   (fails after S s, default 30)
Checks:
  scene NAME | active TARGET | inactive TARGET | missing TARGET
  TARGET.Component.field[.x|.y|.z|.r|.g|.b|.a] OP VALUE   (Component may be 'transform')
  pref KEY OP N | static NAME OP VALUE | sound NAME | loaded NAME | count TARGET OP N
  OP: == != < <= > >= ~= (within 1e-4). TARGET: an object name, or a path from a root
  (Canvas/Panel/Button). Consecutive sound checks read the same window of sounds.
)";
}

namespace {

// Options that take a value, and where the value goes.
struct Valued {
    // Compared whole, dashes included, so abbreviations do not match.
    const char* name;
    // Null for options whose value is a number: parseCommandLine converts and range-checks those
    // in a branch of their own.
    std::string Options::*text;
};
// The last branch of the parser takes any null entry it does not know by name as the seed, so a
// new numeric option needs its own branch before that one.
const Valued kValued[] = {{"--script", &Options::script},
                          {"--prefs-dir", &Options::prefsDir},
                          {"--scene", &Options::scene},
                          {"--dump-state", &Options::dumpState},
                          {"--dt", nullptr},
                          {"--pause-probe", nullptr},
                          {"--seed", nullptr}};

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    Options& o = cl.options;
    // Returns a copy of cl, so a caller can write 'return fail(...)' and end the parse in one
    // step.
    auto fail = [&](const std::string& msg) {
        cl.exitCode = 2;
        cl.err = "little-rescue-crew: " + msg + " (try --help)\n";
        return cl;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name is cut off at '=' below while the argument list stays as it
        // was.
        std::string a = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=' only: '--script=a=b' gives the name '--script' and the value
        // 'a=b'. Arguments without two leading dashes are left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        const Valued* valued = nullptr;
        for (auto& v : kValued)
            if (a == v.name) valued = &v;
        if (valued) {
            if (!inlineValue) {
                // The next argument is taken whatever it looks like: '--script --mute' names a
                // script called '--mute' and does not mute. Advancing i keeps the loop from
                // reading the value again as an option.
                if (i + 1 >= args.size()) return fail(a + " needs a value");
                value = args[++i];
            }
            // Catches '--scene=' as well as an empty separate argument. An empty string in Options
            // means the option was not given, so it cannot also be a value.
            if (value.empty()) return fail(a + " needs a value");
            if (valued->text) {
                o.*(valued->text) = value;
            } else if (a == "--dt") {
                auto v = parseNumber(value);
                // The missing number is tested first, since v may only be dereferenced when it
                // holds one. The range leaves out 0 and includes 1.
                if (!v || *v <= 0 || *v > 1) return fail("--dt needs seconds between 0 and 1 (got '" + value + "')");
                o.dt = static_cast<float>(*v);
            } else if (a == "--pause-probe") {
                auto v = parseNumber(value);
                // Unlike the frame time, 0 is accepted here: it stands for no probe.
                if (!v || *v < 0 || *v > 3600)
                    return fail("--pause-probe needs seconds between 0 and 3600 (got '" + value + "')");
                o.pauseProbe = *v;
            } else {
                unsigned long long s = 0;
                // from_chars takes no leading space or plus sign, and no minus sign for an
                // unsigned type, so '-1' fails. It stops quietly at the first character that does
                // not fit: '12x' yields 12 with p at the 'x', which is why p must also have
                // reached the end. A number too large for the type sets ec.
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
                if (ec != std::errc() || p != value.data() + value.size())
                    return fail("--seed needs a whole number (got '" + value + "')");
                o.seed = s;
            }
            continue;
        }
        // From here on a is a plain flag or an error, so '--mute=1' is refused rather than read as
        // '--mute'.
        if (inlineValue) return fail(a + " takes no value");
        if (a == "--headless") o.headless = true;
        else if (a == "--windowed" || a == "--fullscreen") {
            o.windowed = a == "--windowed";  // the last one given wins
            // Both flags are written each time, so they are never both true; both stay false when
            // neither option is given.
            o.fullscreen = !o.windowed;
        }
        else if (a == "--mute") o.mute = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--help" || a == "-h") {
            // Returns at once, so what follows is not looked at: '--help --bogus' succeeds with
            // status 0, while '--bogus --help' fails with 2.
            cl.exitCode = 0;
            cl.out = helpText();
            return cl;
        } else if (a == "--version") {
            cl.exitCode = 0;
            cl.out = std::string("little-rescue-crew ") + kVersion + "\n";
            return cl;
        } else if (a.rfind("-", 0) == 0) return fail("unknown option '" + a + "'");
        else return fail("unexpected argument '" + a + "'");
    }
    // exitCode is still -1 here, which tells the caller to go on and run; an empty argument list
    // ends here too, with the defaults.
    return cl;
}

}  // namespace lrc::app
