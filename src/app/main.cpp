// Quillbop's entry point: reads the command line, builds the app and runs it.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "engine/backend/DesktopBackend.h"

namespace {

// An installed game keeps its data at ../share/quillbop/assets beside bin/; a build tree uses
// the sources' folder compiled in.
std::string DefaultAssetsDir() {
    // The error_code overload keeps a failed lookup from throwing; on a system without /proc the
    // function falls through to the compiled-in folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the binary: /opt/q/bin/quillbop gives /opt/q, then
        // /opt/q/share/quillbop/assets.
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "quillbop" / "assets";
        // Looks for a file inside the folder, so an empty or unrelated share/quillbop/assets is
        // not taken for the game's data. An error here counts as "not found".
        if (std::filesystem::is_regular_file(installed / "settings.json", ec))
            return installed.string();
    }
    return QB_ASSETS_DIR;
}

// A number that is finite: CLI11's range checks let "nan" through (no comparison holds for it).
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // strtod leaves end at the start when it reads no number (empty text, "abc") and before
        // the first leftover character otherwise, so "5s" is refused as well. "1e999" overflows to
        // infinity and fails the isfinite test.
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v))
            return "\"" + text + "\" is not a finite number";
        // CLI11 takes an empty string from a validator as acceptance; other text becomes the error
        // message.
        return {};
    },
    "FINITE");

}  // namespace

// Works in a fixed order: declare the options, parse, check what concerns several options
// together, copy the given ones into o, then build and run the app. The checks made here and a
// failed Init end with status 2.
int main(int argc, char** argv) {
    CLI::App cli{"Quillbop: hold to charge, release to leap through the wall."};
    cli.set_version_flag("--version", std::string("quillbop ") + QB_VERSION);
    AppOptions o;
    // Set before parsing, so that --assets-dir can overwrite it and its absence leaves the default
    // in place.
    o.assetsDir = DefaultAssetsDir();
    // These options are read into plain locals, and the returned option pointers tell after the
    // parse whether each was given. That keeps "not given" apart from a given zero or empty text.
    uint64_t seed = 0;
    std::string now, dataDir, configDir, script, trace, language;
    cli.add_flag("--headless", o.headless, "Run without window, audio or GPU");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    auto* nowOpt = cli.add_option("--now", now, "Local clock at start, YYYY-MM-DDTHH:MM:SS");
    auto* dataOpt = cli.add_option("--data-dir", dataDir, "Directory of the save files");
    auto* configOpt = cli.add_option("--config-dir", configDir, "Directory of the user settings");
    auto* scriptOpt =
        cli.add_option("--script", script, "Timed input to play")->check(CLI::ExistingFile);
    auto* traceOpt =
        cli.add_option("--trace", trace, "Where the JSON-lines trace goes (default stdout)");
    // The & joins two validators and both must accept the text, so kFinite catches the "nan" that
    // the range check would pass.
    cli.add_option("--max-seconds", o.maxSeconds,
                   "Stop after this many seconds of simulated real time")
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_option("--assets-dir", o.assetsDir, "Folder of the game's data");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    std::string windowSize;
    // Read as plain text, because the WxH form is judged after the parse by ParseWindowSize and
    // the message there quotes what was typed.
    auto* windowSizeOpt = cli.add_option(
        "--window-size", windowSize,
        "Window size WxH in screen points (default 540x960); headless: the screen's pixels");
    auto* langOpt = cli.add_option("--lang", language,
                                   "Language of the texts, e.g. en or de (default: the system's)");
    cli.add_option("--audio-out", o.audioOut,
                   "Record the sound to this WAV file instead of playing it");
    cli.add_option("--from-notification", o.launchNotification,
                   "Opened from the local notification with this id");
    // Not checked here: an unreadable file is reported in one line by the import itself.
    std::string importScores;
    auto* importOpt = cli.add_option(
        "--import-scores", importScores,
        "Add other players' scores from this file to the local leaderboards and exit");
    std::string gameServices;
    auto* servicesOpt = cli.add_option(
        "--game-services", gameServices,
        "The shared game server, http://HOST:PORT (default: the setting gameServices.url, "
        "else the local service)");
    cli.add_flag("--autoplay", o.autoplay, "Play runs by itself");
    cli.add_option("--skill", o.autoplaySkill,
                   "Autoplay skill, 0 to 1 (1 passes practically every wall)")
        ->check(kFinite & CLI::Range(0.0f, 1.0f));
    cli.add_option("--skill-min", o.autoplaySkillMin,
                   "Autoplay: each game draws its skill between this and --skill")
        ->check(kFinite & CLI::Range(0.0f, 1.0f));
    cli.add_flag("--autoplay-continue", o.autoplayContinue,
                 "Autoplay continues finished runs when it can");
    App::WindowOptions w;
    // Two separate lists, matched by position after the parse: the first time belongs to the first
    // file, whatever order the options were mixed in.
    std::vector<std::string> shotFiles;
    std::vector<double> shotTimes;
    cli.add_option("--screenshot", shotFiles,
                   "Windowed: save the picture as this PNG (repeatable)");
    cli.add_option("--screenshot-at", shotTimes,
                   "Windowed: when to take each --screenshot, real seconds since launch")
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_option("--quit-after", w.quitAfter,
                   "Windowed: quit after this many real seconds (otherwise play on)")
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_flag("--bare-loop", w.bareLoop, "Windowed: clear and present only, no game frames");
    cli.add_flag("--uncapped", w.uncapped, "Windowed: never sleep between frames");
    cli.add_option("--stats-from", w.statsFrom,
                   "Windowed: count frames and CPU time from this real time; print them at exit")
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_flag("--pass-times", w.timePasses,
                 "Windowed: the statistics add each drawing pass's CPU time per frame (slower)");
    // The flag can only switch something on, so it is read in its negative sense and turned round
    // into w.uiLayer once parsed.
    bool noUiLayer = false;
    cli.add_flag("--no-ui-layer", noUiLayer,
                 "Windowed: draw the whole screen UI every frame instead of keeping it in a layer");
    // A bad argument prints the whole usage, not just the complaint.
    cli.failure_message(CLI::FailureMessage::help);
    // The macro returns from main when parsing fails, and also after --help or --version, so the
    // code below sees only a completed parse.
    CLI11_PARSE(cli, argc, argv);
    w.uiLayer = !noUiLayer;
    // Two files with one time end here with status 2, before anything is built. Equal counts,
    // including none of either, pass, and the loop below relies on that to index both lists.
    if (shotFiles.size() != shotTimes.size()) {
        std::fprintf(stderr, "quillbop: give one --screenshot-at for each --screenshot\n");
        return 2;
    }
    // Stored as time first, file second: a.png and b.png with times 1 and 5 become (1, a.png) and
    // (5, b.png).
    for (size_t i = 0; i < shotFiles.size(); ++i)
        w.screenshots.emplace_back(shotTimes[i], shotFiles[i]);

    // An option tests true when it was on the command line, so --seed 0 sets a seed of 0 while no
    // --seed leaves o.seed untouched. The options below follow the same pattern.
    if (*seedOpt)
        o.seed = seed;
    if (*nowOpt)
        o.now = now;
    if (*dataOpt)
        o.dataDir = dataDir;
    if (*configOpt)
        o.configDir = configDir;
    if (*scriptOpt)
        o.script = script;
    if (*traceOpt)
        o.trace = trace;
    if (*langOpt)
        o.language = language;
    if (*importOpt)
        o.importScores = importScores;
    if (*servicesOpt)
        o.gameServicesUrl = gameServices;
    // Tested only when given: without the option o.windowSize stays unset, whereas a size that
    // cannot be parsed ends the program.
    if (*windowSizeOpt) {
        o.windowSize = AppOptions::ParseWindowSize(windowSize);
        if (!o.windowSize) {
            std::fprintf(stderr, "quillbop: --window-size \"%s\" is not WxH, each side %d to %d\n",
                         windowSize.c_str(), AppOptions::kMinWindowSide,
                         AppOptions::kMaxWindowSide);
            return 2;
        }
    }

    // o has to be complete by this point, since the app is constructed from it and nothing below
    // changes it.
    App app(o);
    // The backend factory and the window options are handed over before Init, so both are in place
    // when the app starts up. w is moved from and must not be read afterwards.
    app.SetBackendFactory(&engine::CreateDesktopBackend);
    app.SetWindowOptions(std::move(w));
    std::string error;
    if (!app.Init(&error)) {
        std::fprintf(stderr, "quillbop: %s\n", error.c_str());
        return 2;
    }
    // The app's own result becomes the exit status of the process.
    return app.Run();
}
