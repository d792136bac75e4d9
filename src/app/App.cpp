#include "app/App.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "app/Autoplay.h"
#include "app/ScriptCommands.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "game/ZuGame.h"
#include "game/ZuGameManager.h"
#include "platform/Platform.h"
#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/anticheat/TamperDetector.h"
#include "platform/desktop/DesktopShareSheet.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/desktop/PngFile.h"
#include "platform/gameservices/ScoreImportFile.h"
#include "platform/gameservices/network/NetworkGameServices.h"
#ifdef __EMSCRIPTEN__
#include "platform/gameservices/network/FetchTransport.h"
#else
#include "platform/gameservices/network/CurlTransport.h"
#endif
#include "platform/gameservices/sqlite/SqliteGameServices.h"
#include "platform/gif/GifPlaceholderFrame.h"
#include "platform/gif/GifRecorder.h"
#include "platform/gif/GifRingRecorder.h"
#include "platform/localization/Localization.h"
#include "platform/paths/DataDirectory.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/Permissions.h"
#include "platform/services/RatePrompt.h"
#include "platform/services/RatePromptDialog.h"
#include "platform/settings/Settings.h"
#include "platform/store/PlainStore.h"
#include "platform/store/ProtectedStore.h"
#include "platform/store/SaveFile.h"
#include "ui/ZuUISplashPanel.h"

namespace {

// The device clock starts at the system's local time unless the run says otherwise.
engine::DateTime SystemLocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return engine::DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec);
}
}  // namespace

// Declared in the order they must be built; destroyed in reverse, so the game's object tree
// (inside the engine) goes before the stores it writes to.
struct App::Parts {
    std::string dataDir;
    std::optional<platform::Settings> settings;
    std::unique_ptr<engine::Engine> engine;
    std::optional<platform::Localization> localization;
    std::unique_ptr<platform::TamperDetector> tamper;
    std::optional<platform::SaveFile> saveFile;
    std::optional<platform::PlainStore> plainStore;
    std::optional<platform::ProtectedStore> protectedStore;
    std::unique_ptr<platform::GifRingRecorder> gif;
    std::unique_ptr<platform::RatePrompt> ratePrompt;
    std::unique_ptr<platform::AdvertisingId> advertisingId;
    std::optional<platform::Localization> adTexts;
    std::unique_ptr<platform::AdNetwork> adNetwork;
    std::unique_ptr<platform::AnalyticsSink> analyticsSink;
    std::unique_ptr<platform::Permissions> permissions;
    std::unique_ptr<platform::DesktopNotifications> notifications;
    std::unique_ptr<platform::DesktopUrlOpener> urlOpener;
    std::unique_ptr<platform::DesktopShareSheet> shareSheet;
    std::unique_ptr<platform::SqliteGameServices> gameServices;
    std::unique_ptr<platform::NetworkGameServices> networkServices;
    std::unique_ptr<platform::RatePromptDialog> rateDialog;
    platform::Platform platform;
    uint64_t storeWrites = 0;

    ~Parts() {
        // The game's objects go first: they still talk to the stores while they close.
        if (engine)
            engine->DestroyAllObjects();
    }
};

App::App(AppOptions options) : options_(std::move(options)), parts_(std::make_unique<Parts>()) {}

App::~App() {
    parts_.reset();
    if (ownsTraceFile_ && traceFile_)
        std::fclose(traceFile_);
}

engine::Engine& App::engine() {
    return *parts_->engine;
}

uint64_t App::storeWriteCount() const {
    return parts_->storeWrites;
}

bool App::Init(std::string* error) {
    Parts& p = *parts_;
    const std::filesystem::path assets = options_.assetsDir;

    // Settings: shipped defaults, then the player's own file.
    const auto env = platform::DataDirectory::ProcessEnvironment();
    const std::string configDir =
        platform::DataDirectory::ResolveConfigDir(options_.configDir, env).value_or(".");
    std::string settingsError;
    p.settings = platform::Settings::Load(
        (assets / "settings.json").string(),
        (std::filesystem::path(configDir) / "settings.json").string(), &settingsError);
    if (!p.settings) {
        *error = settingsError;
        return false;
    }

    // Where saves live; a directory that cannot be written is a clear error, not lost data.
    const auto dataDir = platform::DataDirectory::ResolveDataDir(options_.dataDir, env);
    if (!dataDir) {
        *error = "no data directory: set XDG_DATA_HOME or HOME, or pass --data-dir";
        return false;
    }
    p.dataDir = *dataDir;
    std::string dirError;
    if (!platform::DataDirectory::EnsureWritable(p.dataDir, &dirError)) {
        *error = dirError;
        return false;
    }

    // Script: checked whole before anything runs.
    if (options_.script) {
        std::ifstream in(*options_.script, std::ios::binary);
        if (!in) {
            *error = fmt::format("cannot read script {}", *options_.script);
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string scriptError;
        script_ = engine::Script::Parse(text.str(), ScriptCommands::Table(), *options_.script,
                                        &scriptError);
        if (!script_) {
            *error = scriptError;
            return false;
        }
    }

    engine::DateTime start = SystemLocalNow();
    if (options_.now) {
        auto parsed = engine::DateTime::Parse(*options_.now);
        if (!parsed) {
            *error = fmt::format("--now \"{}\" is not YYYY-MM-DDTHH:MM:SS", *options_.now);
            return false;
        }
        start = *parsed;
    }

    engine::EngineConfig config;
    config.assetsRoot = assets;
    config.seed = options_.seed ? *options_.seed : std::random_device{}();
    config.clockStart = start;
    p.engine = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *p.engine;
    e.resources().AddRoot(QB_GENERATED_ASSETS_DIR);
    e.resources().AddRoot(QB_GENERATED_SKINS_DIR);
    // Headless runs are silent (their clock runs faster than the sound card); a WAV file, if
    // asked for, records the mix at the engine's pace.
    engine::AudioDevice::Configure(
        options_.audioOut
            ? engine::AudioDeviceOptions{engine::AudioOutput::WaveFile, *options_.audioOut}
        : options_.headless ? engine::AudioDeviceOptions{}
                            : engine::AudioDeviceOptions{engine::AudioOutput::Speakers, {}});

    // Trace before anything writes.
    if (options_.trace) {
        traceFile_ = std::fopen(options_.trace->c_str(), "wb");
        if (!traceFile_) {
            *error = fmt::format("cannot write trace {}", *options_.trace);
            return false;
        }
        ownsTraceFile_ = true;
    } else if (options_.headless) {
        traceFile_ = stdout;
    }
    // A windowed run keeps the console for messages unless a trace file is asked for.
    e.trace().SetOutput(traceFile_);
    WireTrace();

    // The device as the game sees it; headless values come from the settings.
    const platform::Settings& s = *p.settings;
    engine::DeviceInfo& d = e.device();
    d.systemMemoryMB = static_cast<int>(s.GetInt("device.systemMemoryMB").value_or(4096));
    d.processorCount = static_cast<int>(s.GetInt("device.processorCount").value_or(8));
    d.graphicsMemoryMB = static_cast<int>(s.GetInt("device.graphicsMemoryMB").value_or(1024));
    d.screenWidth = static_cast<int>(s.GetInt("device.screenWidth").value_or(1080));
    d.screenHeight = static_cast<int>(s.GetInt("device.screenHeight").value_or(1920));
    // A headless run takes the asked window's shape as its screen; a window replaces both
    // with its picture's size once it is open.
    if (options_.windowSize) {
        d.screenWidth = options_.windowSize->first;
        d.screenHeight = options_.windowSize->second;
    }
    d.dpi = static_cast<float>(s.GetFloat("device.dpi").value_or(440.0));

    std::string termsError;
    p.localization = platform::Localization::LoadDirectory((assets / "localization").string(),
                                                           e.log(), &termsError);
    if (!p.localization)
        e.log().Error("{}", termsError);
    else
        ChooseLanguage(*p.localization);
    p.tamper = std::make_unique<platform::TamperDetector>(e.log());
    p.saveFile = platform::SaveFile::Open(p.dataDir, "SaveData.es3", e.log());
    p.plainStore = platform::PlainStore::Open(p.dataDir, e.log());
    p.protectedStore = platform::ProtectedStore::Open(
        p.dataDir, s.GetString("protectedStore.secret").value_or(""), e.log(), p.tamper.get());
    // Headless saves land on a fixed frame, so a run's trace does not depend on the worker.
    p.gif = std::make_unique<platform::GifRingRecorder>(p.dataDir, options_.headless, &e.log());
    p.gif->SetSourceSize(d.screenWidth, d.screenHeight);
    p.ratePrompt = std::make_unique<platform::RatePrompt>(*p.plainStore);
    p.ratePrompt->RecordLaunch(e.clock().Now());
    p.advertisingId = std::make_unique<platform::AdvertisingId>(e, *p.plainStore);
    // The house ads speak the game's language; their words are their own table.
    std::string adTermsError;
    p.adTexts = platform::Localization::Load((assets / "localization" / "ads.json").string(),
                                             e.log(), &adTermsError);
    if (p.adTexts && p.localization)
        p.adTexts->SetLanguage(p.localization->Language());
    else if (!p.adTexts)
        e.log().Warning("{}", adTermsError);
    p.adNetwork = std::make_unique<platform::AdNetwork>(e, platform::AdNetworkSettings::From(&s),
                                                        config.seed ^ 0xad5eedULL,
                                                        p.adTexts ? &*p.adTexts : nullptr);
    p.analyticsSink = std::make_unique<platform::AnalyticsSink>(
        e, std::filesystem::path(p.dataDir) / platform::AnalyticsSink::kFileName);
    p.permissions = std::make_unique<platform::Permissions>();
    // Headless runs never reach the desktop's notification area.
    p.notifications = std::make_unique<platform::DesktopNotifications>(
        p.dataDir, e.clock(), e.log(),
        options_.headless ? platform::DesktopNotifications::LogPresenter(e.log())
                          : platform::DesktopNotifications::SystemPresenter(e.log()));
    if (options_.launchNotification)
        p.notifications->SetLaunchNotification(*options_.launchNotification);

    // Web addresses: a headless run only notes them, so no test ever opens a browser.
    const bool recordUrls = options_.headless || s.GetBool("urlOpener.record", false);
    p.urlOpener = std::make_unique<platform::DesktopUrlOpener>(
        e.log(), &e.trace(),
        recordUrls ? platform::DesktopUrlOpener::Mode::Record
                   : platform::DesktopUrlOpener::Mode::Launch);
    // Shares: a set folder, else (headless) beside the saves, else the pictures folder.
    std::filesystem::path shareDir = s.GetString("share.directory", "");
    if (shareDir.empty() || shareDir.is_relative()) {
        const auto pictures = platform::DesktopShareSheet::PicturesDir(env);
        shareDir = options_.headless || !pictures
                       ? std::filesystem::path(p.dataDir) / platform::DesktopShareSheet::kFolderName
                       : *pictures / platform::DesktopShareSheet::kFolderName;
    }
    p.shareSheet = std::make_unique<platform::DesktopShareSheet>(e, p.urlOpener.get(), shareDir);
    // A share's screenshot: the frame the tap was made on, read back from the renderer once it
    // is drawn; headless, a made-up picture of the kind the GIF's placeholder frames are.
    if (options_.headless) {
        p.shareSheet->SetScreenCapture(
            [&e, w = std::max(d.screenWidth / 4, 1), h = std::max(d.screenHeight / 4, 1)](
                const std::filesystem::path& file,
                const std::function<void(const std::string&)>& written) {
                std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
                platform::GifPlaceholderFrame::Draw(rgba.data(), w, h,
                                                    static_cast<int>(e.time().frameCount));
                std::string error;
                platform::PngFile::Write(file, rgba.data(), w, h, &error);
                written(error);
            });
    } else {
        p.shareSheet->SetScreenCapture([this](const std::filesystem::path& file,
                                              std::function<void(const std::string&)> written) {
            shareShots_.emplace_back(file, std::move(written));
        });
    }
    p.rateDialog = std::make_unique<platform::RatePromptDialog>(e, *p.ratePrompt, p.urlOpener.get(),
                                                                s.GetString("app.storePage", ""));
    p.ratePrompt->SetShowListener(
        [dialog = p.rateDialog.get()](const platform::RatePromptSettings& r) { dialog->Show(r); });

    // The game service: a shared server when one is named, else the local one; without
    // either the game runs on, with no leaderboard.
    auto idList = [&s](const char* key) {
        std::vector<std::string> ids;
        const nlohmann::json& all = s.Raw();
        if (all.contains("gameServices") && all["gameServices"].contains(key))
            for (const auto& id : all["gameServices"][key])
                if (id.is_string())
                    ids.push_back(id.get<std::string>());
        return ids;
    };
    const std::string serverUrl =
        options_.gameServicesUrl.value_or(s.GetString("gameServices.url", ""));
    if (!serverUrl.empty() && !options_.importScores) {
        platform::NetworkGameServicesOptions net;
        net.dataDir = p.dataDir;
        net.localPlayerAlias = s.GetString("gameServices.playerAlias", "Player");
        net.achievementIds = idList("achievements");
#ifdef __EMSCRIPTEN__
        auto transport = std::make_unique<platform::FetchTransport>(serverUrl);
#else
        auto transport = std::make_unique<platform::CurlTransport>(serverUrl);
#endif
        p.networkServices = std::make_unique<platform::NetworkGameServices>(
            e, std::move(net), std::move(transport), p.localization ? &*p.localization : nullptr);
    } else {
        platform::SqliteGameServicesOptions gs;
        gs.databasePath =
            std::filesystem::path(p.dataDir) / platform::SqliteGameServicesOptions::kFileName;
        gs.signInSucceeds = s.GetBool("gameServices.signIn", true);
        gs.localPlayerAlias = s.GetString("gameServices.playerAlias", "Player");
        gs.leaderboardIds = idList("leaderboards");
        gs.achievementIds = idList("achievements");
        std::string gsError;
        p.gameServices = platform::SqliteGameServices::Open(
            e, std::move(gs), p.localization ? &*p.localization : nullptr, &gsError);
        if (!p.gameServices)
            e.log().Error("{}", gsError);
    }
    if (options_.importScores) {
        importExitCode_ = ImportScores(*options_.importScores);
        return true;
    }

    auto traceSave = [&e, &p](const char* store) {
        return [&e, &p, store](std::string_view key, const nlohmann::json& value) {
            ++p.storeWrites;
            e.trace().Event("save").Str("store", store).Str("key", key).Raw("value", value.dump());
        };
    };
    p.saveFile->SetWriteListener(traceSave("file"));
    p.plainStore->SetWriteListener(traceSave("plain"));
    p.protectedStore->SetWriteListener(traceSave("protected"));

    p.platform.dataDir = p.dataDir;
    p.platform.settings = &*p.settings;
    p.platform.saveFile = &*p.saveFile;
    p.platform.plainStore = &*p.plainStore;
    p.platform.protectedStore = &*p.protectedStore;
    p.platform.tamperDetector = p.tamper.get();
    p.platform.localization = p.localization ? &*p.localization : nullptr;
    p.platform.gifRecorder = p.gif.get();
    p.platform.ratePrompt = p.ratePrompt.get();
    p.platform.advertisingId = p.advertisingId.get();
    p.platform.adNetwork = p.adNetwork.get();
    p.platform.analyticsSink = p.analyticsSink.get();
    p.platform.permissions = p.permissions.get();
    p.platform.notifications = p.notifications.get();
    p.platform.urlOpener = p.urlOpener.get();
    p.platform.shareSheet = p.shareSheet.get();
    p.platform.gameServices = p.networkServices
                                  ? static_cast<platform::GameServices*>(p.networkServices.get())
                                  : p.gameServices.get();

    p.gif->SetShareSheet(p.platform.shareSheet);

    if (beforeBuild_)
        beforeBuild_(e);
    if (!ZuGame::TryBuild(e, p.platform, error))
        return false;
    if (options_.autoplay) {
        // Last in the tree, so it sees each frame's world after the game has updated it.
        e.CreateObject("Autoplay")
            .AddComponent<Autoplay>(options_.autoplaySkill, options_.autoplayContinue,
                                    config.seed ^ 0x9e3779b97f4a7c15ULL);
    }
    return true;
}

std::string App::SystemLanguage() {
    // POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return platform::Localization::LanguageFromLocale(value);
    }
    return {};
}

void App::ChooseLanguage(platform::Localization& localization) {
    if (options_.language) {
        // Asked for by name: an unknown language is reported and English stays.
        localization.SetLanguage(*options_.language);
        return;
    }
    if (options_.headless)
        return;
    const std::string system = SystemLanguage();
    const auto& known = localization.Languages();
    if (!system.empty() && std::find(known.begin(), known.end(), system) != known.end())
        localization.SetLanguage(system);
}

int App::ImportScores(const std::string& path) {
    engine::Engine& e = *parts_->engine;
    platform::SqliteGameServices* services = parts_->gameServices.get();
    if (!services) {
        std::fprintf(stderr, "quillbop: no game service to import into\n");
        return 2;
    }
    // A line for a board the service does not have is a bad line like any other.
    platform::ScoreImportFile::Result file = platform::ScoreImportFile::Read(
        path,
        [services](std::string_view board) { return services->KnowsBoard(std::string(board)); });
    // Messages about the file begin with its name and line, as a compiler's do.
    for (const std::string& message : file.errors)
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!file.readable)
        return 2;
    std::vector<platform::ImportedScore>& good = file.scores;
    std::string error;
    if (!services->Import(good, &error)) {
        std::fprintf(stderr, "quillbop: %s: nothing imported: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    std::fprintf(stderr, "quillbop: imported %zu scores from %s; %zu bad lines skipped\n",
                 good.size(), path.c_str(), file.errors.size());
    e.trace()
        .Event("import")
        .Str("file", path)
        .Int("scores", static_cast<int64_t>(good.size()))
        .Int("bad", static_cast<int64_t>(file.errors.size()));
    return file.errors.empty() ? 0 : 1;
}

void App::WireTrace() {
    engine::Engine& e = *parts_->engine;
    // Warnings and errors go to the console and into the trace; info only to the console
    // when nothing else would show it.
    e.log().Attach([&e](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Info)
            return;
        engine::Log::WriteToStderr(level, msg);
        e.trace().Event("log").Str("level", engine::LogLevelName(level)).Str("msg", msg);
    });
}

void App::RunHeadlessSplash() {
    // Until a splash screen measures the frame rate, the app stands in for it.
    if (splashDone_ || (splashDone_ = ZuUISplashPanel::Instance != nullptr))
        return;
    engine::Engine& e = *parts_->engine;
    if (e.time().frameCount >= 2 && e.time().unscaledTime >= 0.5 - 1e-9) {
        splashDone_ = true;
        if (ZuGameManager::Instance)
            ZuGameManager::Instance->FinishStartSplashPanel(50.0f);
    }
}

void App::RunDueScript() {
    engine::Engine& e = *parts_->engine;
    if (script_) {
        script_->RunDue(e.time().unscaledTime,
                        [&e](const engine::ScriptCommand& cmd) { ScriptCommands::Run(e, cmd); });
    }
}

bool App::Step() {
    engine::Engine& e = *parts_->engine;
    RunDueScript();
    if (e.quitRequested())
        return false;
    parts_->gif->Poll(e.time().unscaledTime);
    // Simulated time stands still while the shared game service answers, so a headless run
    // sees the same answers in the same frames however slow the network or the machine is.
    if (parts_->networkServices)
        parts_->networkServices->WaitForAnswer(AppOptions::kHeadlessNetworkWaitSeconds);
    e.TickHeadless();
    parts_->notifications->Poll();
    if (parts_->ratePrompt)
        parts_->ratePrompt->AddUsage(e.time().unscaledDeltaTime);
    RunHeadlessSplash();
    // No camera image here: the recorder keeps placeholder frames on the same schedule.
    if (parts_->gif->TakeFrameDue(e.time().unscaledTime))
        parts_->gif->PushPlaceholderFrame();
    return !e.quitRequested();
}

void App::PumpGifCapture(engine::Renderer& renderer, const engine::Viewport& viewport, bool drawn) {
    platform::GifRingRecorder& gif = *parts_->gif;
    const double now = parts_->engine->time().unscaledTime;
    gif.Poll(now);
    if (drawn) {
        // The copy asked for on an earlier frame, if the GPU has finished it.
        int w = 0, h = 0;
        if (const uint8_t* pixels = renderer.TakeCapture(&w, &h))
            gif.PushFrame(pixels, w, h);
        gif.SetSourceSize(viewport.width, viewport.height);
        if (gif.TakeFrameDue(now))
            renderer.RequestCapture(gif.frameWidth(), gif.frameHeight());
    }
    if (const platform::GifPreviewFrame f = gif.PreviewFrameAt(now)) {
        // Made once: the name is too long for a string without heap memory.
        static const std::string kPreview = platform::GifRecorder::kPreviewTexture;
        renderer.SetDynamicTexture(kPreview, f.rgba, f.width, f.height, f.serial);
    }
}

void App::Finish(const std::string& reason) {
    engine::Engine& e = *parts_->engine;
    if (parts_->protectedStore)
        parts_->protectedStore->Save();
    if (parts_->ratePrompt)
        parts_->ratePrompt->SaveUsage();
    e.trace().Event("quit").Str("reason", reason);
    e.trace().Flush();
}

int App::Run() {
    if (importExitCode_ >= 0)
        return importExitCode_;
    return options_.headless ? RunHeadless() : RunWindowed();
}

int App::RunHeadless() {
    engine::Engine& e = *parts_->engine;
    const double limit =
        options_.maxSeconds > 0.0 ? options_.maxSeconds : AppOptions::kHeadlessDefaultSeconds;
    std::string reason = "max-seconds";
    while (e.time().unscaledTime < limit - 1e-9) {
        if (!Step()) {
            reason = "quit";
            break;
        }
    }
    Finish(reason);
    return 0;
}

void App::RunWindowedSplash() {
    if (splashDone_ || (splashDone_ = ZuUISplashPanel::Instance != nullptr))
        return;
    engine::Engine& e = *parts_->engine;
    const engine::GameTime& t = e.time();
    if (t.frameCount >= 2 && t.unscaledTime >= 0.5) {
        splashDone_ = true;
        const float measured =
            static_cast<float>(static_cast<double>(t.frameCount) / t.unscaledTime);
        if (ZuGameManager::Instance)
            ZuGameManager::Instance->FinishStartSplashPanel(measured);
    }
}

int App::RunWindowed() {
    const int code = OpenWindow();
    if (code != 0)
        return code;
    while (WindowedFrame()) {
        if (window_.uncapped)
            continue;
        // Sleep to the next frame's time; a frame that ran late starts the beat again.
        const double period = 1.0 / std::max(1, windowedFrameRate());
        const double after = backend_->Now();
        loop_.deadline += period;
        if (loop_.deadline < after - period)
            loop_.deadline = after;
        backend_->SleepUntil(loop_.deadline);
    }
    CloseWindow();
    return 0;
}

int App::OpenWindow() {
    engine::Engine& e = *parts_->engine;
    if (!backendFactory_) {
        std::fprintf(stderr, "quillbop: this build has no window backend; use --headless\n");
        return 3;
    }
    backend_ = backendFactory_();
    engine::WindowConfig wc;
    wc.fullscreen = options_.fullscreen;
    if (options_.windowSize) {
        wc.width = options_.windowSize->first;
        wc.height = options_.windowSize->second;
    }
    std::string error;
    if (!backend_->Open(wc, &error)) {
        std::fprintf(stderr, "quillbop: %s (use --headless to play without a window)\n",
                     error.c_str());
        return 3;
    }
    engine::Renderer& renderer = *backend_->renderer();
    engine::RendererConfig rc;
    rc.assetsRoot = options_.assetsDir;
    rc.moreAssetRoots = {QB_GENERATED_ASSETS_DIR, QB_GENERATED_SKINS_DIR};
    rc.fontPath = parts_->settings->GetString(
        "render.fontPath", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!renderer.Init(rc, &error)) {
        std::fprintf(stderr, "quillbop: the renderer cannot start: %s\n", error.c_str());
        return 3;
    }
    backend_->FillDeviceInfo(e.device());
    e.log().Info("Window open: {}", e.device().graphicsApi);

    loop_ = WindowedLoop{};
    loop_.shots = window_.screenshots;
    std::stable_sort(loop_.shots.begin(), loop_.shots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    loop_.limit = window_.quitAfter;
    if (options_.maxSeconds > 0.0)
        loop_.limit =
            loop_.limit > 0.0 ? std::min(loop_.limit, options_.maxSeconds) : options_.maxSeconds;
    loop_.start = backend_->Now();
    loop_.last = loop_.start;
    loop_.deadline = loop_.start;
    return 0;
}

bool App::WindowedFrame() {
    engine::Engine& e = *parts_->engine;
    engine::Renderer& renderer = *backend_->renderer();
    WindowedLoop& l = loop_;
    backend_->PollEvents(e);
    if (backend_->closeRequested())
        return false;
    FollowScreenSize();
    const bool bare = window_.bareLoop;
    if (!bare) {
        RunDueScript();
        if (e.quitRequested()) {
            l.reason = "quit";
            return false;
        }
    }
    const double now = backend_->Now();
    if (!bare) {
        e.Tick(now - l.last);
        parts_->notifications->Poll();
        if (parts_->ratePrompt)
            parts_->ratePrompt->AddUsage(e.time().unscaledDeltaTime);
        RunWindowedSplash();
    }
    l.last = now;
    backend_->SetVSync(e.policy().vSyncCount > 0);
    backend_->SetScreenSaverAllowed(!e.policy().neverSleep);

    const engine::WindowMetrics m = backend_->metrics();
    const engine::Viewport viewport = engine::Viewport::Whole(m.drawableWidth, m.drawableHeight);
    if (!backend_->hidden()) {
        if (bare)
            renderer.RenderBare(viewport);
        else
            renderer.Render(e, viewport);
    }
    if (!bare)
        PumpGifCapture(renderer, viewport, !backend_->hidden());
    // Script times and screenshot times are on the same clock: the engine's real time.
    const double elapsed = bare ? now - l.start : e.time().unscaledTime;
    std::string error;
    while (l.nextShot < l.shots.size() && elapsed >= l.shots[l.nextShot].first) {
        if (renderer.SaveScreenshot(l.shots[l.nextShot].second, &error))
            e.log().Info("Screenshot {} at {:.2f} s", l.shots[l.nextShot].second, elapsed);
        else
            e.log().Error("Screenshot failed: {}", error);
        ++l.nextShot;
    }
    // Before presenting: what was just drawn is what the player saw when tapping share.
    if (!shareShots_.empty()) {
        auto shots = std::move(shareShots_);
        shareShots_.clear();
        for (auto& [file, written] : shots) {
            std::string shotError;
            if (backend_->hidden())
                shotError = "the window is hidden";
            else
                renderer.SaveScreenshot(file, &shotError);
            written(shotError);
        }
    }
    backend_->Present();

    if (window_.statsFrom >= 0.0 && elapsed >= window_.statsFrom) {
        if (l.statsStart < 0.0) {
            l.statsStart = backend_->Now();
            l.statsCpu = backend_->ProcessCpuSeconds();
        } else {
            ++l.statsFrames;
        }
    }
    if (l.limit > 0.0 && elapsed >= l.limit) {
        l.reason = "quit-after";
        return false;
    }
    if (!bare && e.quitRequested()) {
        l.reason = "quit";
        return false;
    }
    return true;
}

void App::FollowScreenSize() {
    // A resized window, full screen or a turned phone: the game's screen is the picture.
    const engine::WindowMetrics m = backend_->metrics();
    engine::DeviceInfo& d = parts_->engine->device();
    if (m.drawableWidth > 0 && m.drawableHeight > 0) {
        d.screenWidth = m.drawableWidth;
        d.screenHeight = m.drawableHeight;
    }
    d.safeInsets = backend_->safeInsets();
}

int App::windowedFrameRate() const {
    if (backend_ && backend_->hidden())
        return 10;
    return window_.bareLoop ? 50 : parts_->engine->time().targetFrameRate;
}

void App::CloseWindow() {
    const WindowedLoop& l = loop_;
    if (l.statsStart >= 0.0) {
        const engine::Engine& e = *parts_->engine;
        const double seconds = backend_->Now() - l.statsStart;
        const double cpu = backend_->ProcessCpuSeconds() - l.statsCpu;
        std::fprintf(stderr,
                     "{\"frames\":%lld,\"seconds\":%.3f,\"fps\":%.2f,\"cpuPerSecond\":%.4f,"
                     "\"targetFrameRate\":%d}\n",
                     static_cast<long long>(l.statsFrames), seconds,
                     seconds > 0.0 ? static_cast<double>(l.statsFrames) / seconds : 0.0,
                     seconds > 0.0 ? cpu / seconds : 0.0, e.time().targetFrameRate);
    }
    Finish(l.reason);
}
