#include "app/App.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "app/Autoplay.h"
#include "app/ScriptCommands.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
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
#include "platform/store/AtomicFile.h"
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
        int readError = 0;
        const std::optional<std::string> text =
            platform::AtomicFile::ReadAll(*options_.script, &readError);
        if (!text) {
            *error = fmt::format("cannot read script {}: {}", *options_.script,
                                 platform::AtomicFile::ReadError(readError));
            return false;
        }
        std::string scriptError;
        script_ =
            engine::Script::Parse(*text, ScriptCommands::Table(), *options_.script, &scriptError);
        if (!script_) {
            *error = scriptError;
            return false;
        }
    }

    engine::DateTime start = SystemLocalNow();
    if (options_.now) {
        std::string why;
        auto parsed = engine::DateTime::Parse(*options_.now, &why);
        if (!parsed) {
            *error = "--now " + why;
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
    // A recording that cannot be written is said at once, not found missing after the run.
    if (options_.audioOut) {
        std::FILE* probe = std::fopen(options_.audioOut->c_str(), "wb");
        if (!probe) {
            *error = fmt::format("cannot write --audio-out {}: {}", *options_.audioOut,
                                 std::strerror(errno));
            return false;
        }
        std::fclose(probe);
    }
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
            *error =
                fmt::format("cannot write trace {}: {}", *options_.trace, std::strerror(errno));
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
    for (const std::string& notice : s.Notices())
        e.log().Warning("{}", notice);
    // The store's keys come from this secret: without it every coin would count as altered.
    const std::optional<std::string> secret = s.GetString("protectedStore.secret");
    if (!secret || secret->empty()) {
        *error = fmt::format("{}: protectedStore.secret must be a non-empty string", s.Source());
        return false;
    }
    p.tamper = std::make_unique<platform::TamperDetector>(e.log());
    p.saveFile = platform::SaveFile::Open(p.dataDir, "SaveData.es3", e.log());
    p.plainStore = platform::PlainStore::Open(p.dataDir, e.log());
    p.protectedStore = platform::ProtectedStore::Open(p.dataDir, *secret, e.log(), p.tamper.get());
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
            e.trace().Event("save").Str("store", store).Str("key", key).Json("value", value);
        };
    };
    p.saveFile->SetWriteListener(traceSave("file"));
    p.plainStore->SetWriteListener(traceSave("plain"));
    p.protectedStore->SetWriteListener(traceSave("protected"));
    // The game service's own files (its database; or its outbox and player) are saves too.
    auto countWrite = [&p] { ++p.storeWrites; };
    if (p.gameServices)
        p.gameServices->SetWriteListener(countWrite);
    if (p.networkServices)
        p.networkServices->SetWriteListener(countWrite);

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
    // A service's achievement notice never covers a full-screen ad (its close button sits
    // where the notice would).
    if (platform::GameServicesScreens* screens = p.networkServices ? &p.networkServices->screens()
                                                 : p.gameServices  ? &p.gameServices->screens()
                                                                   : nullptr) {
        platform::AdNetwork* ads = p.adNetwork.get();
        screens->SetNoticeHold([ads] { return ads && ads->OpenFormat().has_value(); });
    }

    p.gif->SetShareSheet(p.platform.shareSheet);

    if (beforeBuild_)
        beforeBuild_(e);
    if (!ZuGame::TryBuild(e, p.platform, error))
        return false;
    if (options_.autoplay) {
        // Last in the tree, so it sees each frame's world after the game has updated it.
        e.CreateObject("Autoplay")
            .AddComponent<Autoplay>(options_.autoplaySkill, options_.autoplayContinue,
                                    config.seed ^ 0x9e3779b97f4a7c15ULL, options_.autoplaySkillMin);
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
    // The game's objects create their parts when they start, on the first frame: commands
    // due before it (time 0) wait for it, so none reaches a half-built game.
    if (script_ && e.time().frameCount >= 1) {
        script_->RunDue(e.time().steadyTime,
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
    parts_->urlOpener->Poll();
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

bool App::Finish(const std::string& reason) {
    engine::Engine& e = *parts_->engine;
    // As the data manager saves: what a failed write still owes first, then the coins.
    if (parts_->saveFile)
        parts_->saveFile->WriteUnwritten();
    if (parts_->plainStore)
        parts_->plainStore->WriteUnwritten();
    if (parts_->protectedStore)
        parts_->protectedStore->Save();
    if (parts_->ratePrompt)
        parts_->ratePrompt->SaveUsage();
    if (parts_->urlOpener)
        parts_->urlOpener->Poll();
    e.trace().Event("quit").Str("reason", reason);
    e.trace().Flush();
    bool ok = true;
    // Buffered writes fail late (a full disk): the stream's error state tells.
    if (traceFile_ && (std::fflush(traceFile_) != 0 || std::ferror(traceFile_) != 0)) {
        std::fprintf(stderr, "quillbop: could not write the trace %s\n",
                     options_.trace ? options_.trace->c_str() : "to the standard output");
        ok = false;
    }
    if (options_.audioOut) {
        const auto device = engine::AudioDevice::Existing();
        if (device && !device->FlushRecording()) {
            std::fprintf(stderr, "quillbop: could not write the sound to %s\n",
                         options_.audioOut->c_str());
            ok = false;
        }
    }
    if (loop_.screenshotFailed)
        ok = false;
    return ok;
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
    return Finish(reason) ? 0 : 1;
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
    // Frames are shown on a steady beat: each is held until its time (see FramePacer).
    loop_.paced = !window_.uncapped;
    while (WindowedFrame()) {
        if (!loop_.paced)
            continue;
        const double period = 1.0 / std::max(1, windowedFrameRate());
        backend_->SleepUntil(loop_.pacer.Next(backend_->Now(), period));
    }
    return CloseWindow();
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
    // Where an app cannot close itself, the back key's quit goes to the system instead.
    e.SetQuitKeeper([this] { return backend_ && backend_->HandOverQuit(); });
    engine::Renderer& renderer = *backend_->renderer();
    engine::RendererConfig rc;
    rc.assetsRoot = options_.assetsDir;
    rc.moreAssetRoots = {QB_GENERATED_ASSETS_DIR, QB_GENERATED_SKINS_DIR};
    rc.timePasses = window_.timePasses;
    rc.uiLayer = window_.uiLayer;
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
    if (window_.statsFrom >= 0.0)
        loop_.frameSeconds.reserve(1 << 18);
    return 0;
}

bool App::WindowedFrame() {
    engine::Engine& e = *parts_->engine;
    engine::Renderer& renderer = *backend_->renderer();
    WindowedLoop& l = loop_;
    if (l.paced)
        l.pacer.Started(backend_->Now());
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
        parts_->urlOpener->Poll();
        if (parts_->ratePrompt)
            parts_->ratePrompt->AddUsage(e.time().unscaledDeltaTime);
        RunWindowedSplash();
    }
    l.last = now;
    backend_->SetVSync(e.policy().vSyncCount > 0);
    backend_->SetScreenSaverAllowed(!e.policy().neverSleep);
    backend_->SetKeepAwake(ZuGameManager::Instance &&
                           ZuGameManager::Instance->currGameState == ZuGameState::Play &&
                           e.time().timeScale != 0.0);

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
    // Script, screenshot and quit times are on one clock, the game's own pace (real seconds
    // with each frame's step capped as game time caps it): a machine that draws slowly shows
    // the same moments of the game, only later.
    const double elapsed = bare ? now - l.start : e.time().steadyTime;
    std::string error;
    while (l.nextShot < l.shots.size() && elapsed >= l.shots[l.nextShot].first) {
        if (renderer.SaveScreenshot(l.shots[l.nextShot].second, &error))
            e.log().Info("Screenshot {} at {:.2f} s", l.shots[l.nextShot].second, elapsed);
        else {
            e.log().Error("Screenshot failed: {}", error);
            l.screenshotFailed = true;
        }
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
    if (l.paced)
        backend_->SleepUntil(l.pacer.Ready(backend_->Now()));
    backend_->Present();

    if (window_.statsFrom >= 0.0 && elapsed >= window_.statsFrom) {
        const double presented = backend_->Now();
        if (l.statsStart < 0.0) {
            l.statsStart = presented;
            l.statsCpu = backend_->ProcessCpuSeconds();
            renderer.ResetPassTimes();
        } else {
            ++l.statsFrames;
            if (l.frameSeconds.size() < l.frameSeconds.capacity())
                l.frameSeconds.push_back(static_cast<float>(presented - l.statsLast));
        }
        l.statsLast = presented;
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

int App::CloseWindow() {
    parts_->engine->SetQuitKeeper(nullptr);
    WindowedLoop& l = loop_;
    if (l.statsStart >= 0.0) {
        const engine::Engine& e = *parts_->engine;
        const double seconds = l.statsFrames > 0 ? l.statsLast - l.statsStart : 0.0;
        const double cpu = backend_->ProcessCpuSeconds() - l.statsCpu;
        // Frame times in milliseconds at a share of the counted frames (nearest rank).
        auto percentile = [&](double share) {
            std::vector<float>& v = l.frameSeconds;
            if (v.empty())
                return 0.0;
            const auto k = static_cast<size_t>(
                std::min<double>(static_cast<double>(v.size()) - 1,
                                 std::ceil(share * static_cast<double>(v.size())) - 1));
            std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
            return 1000.0 * v[k];
        };
        const double p50 = percentile(0.50), p99 = percentile(0.99), top = percentile(1.0);
        const std::string passes = backend_->renderer()->passTimesJson();
        const std::string layer = backend_->renderer()->uiLayerJson();
        std::fprintf(stderr,
                     "{\"frames\":%lld,\"seconds\":%.3f,\"fps\":%.2f,\"cpuPerSecond\":%.4f,"
                     "\"p50Ms\":%.2f,\"p99Ms\":%.2f,\"maxMs\":%.2f,\"targetFrameRate\":%d,"
                     "\"postEffect\":%s%s%s%s%s}\n",
                     static_cast<long long>(l.statsFrames), seconds,
                     seconds > 0.0 ? static_cast<double>(l.statsFrames) / seconds : 0.0,
                     seconds > 0.0 ? cpu / seconds : 0.0, p50, p99, top, e.time().targetFrameRate,
                     backend_->renderer()->stats().postEffect ? "true" : "false",
                     passes.empty() ? "" : ",\"passMs\":", passes.c_str(), layer.empty() ? "" : ",",
                     layer.c_str());
    }
    return Finish(l.reason) ? 0 : 1;
}

std::string App::DescribeTouchTargets(int step) const {
    engine::Engine& e = *parts_->engine;
    const engine::EventSystem* events = engine::EventSystem::Current(e);
    if (!events || step <= 0)
        return "[]";
    const engine::DeviceInfo& d = e.device();
    const engine::CanvasFit fit = engine::Canvas::Fit(d.screenWidth, d.screenHeight, d.safeInsets);
    struct Reach {
        engine::PointerTarget* target;
        const engine::GameObject* object;
        int x0, y0, x1, y1;  // canvas units, y up
    };
    std::vector<Reach> found;
    const int width = static_cast<int>(fit.size.x), height = static_cast<int>(fit.size.y);
    for (int y = step / 2; y < height; y += step) {
        // Beside a landscape column too, where the full-width pieces reach.
        const int sideSteps = static_cast<int>(std::ceil(fit.side / static_cast<float>(step)));
        for (int x = step / 2 - sideSteps * step; x < width + sideSteps * step; x += step) {
            const glm::vec2 p{static_cast<float>(x), static_cast<float>(y)};
            engine::PointerTarget* t = events->ReceiverFor(events->HitObject(p));
            const auto* c = dynamic_cast<const engine::Component*>(t);
            if (!c)
                continue;
            auto it = std::find_if(found.begin(), found.end(),
                                   [t](const Reach& r) { return r.target == t; });
            if (it == found.end()) {
                found.push_back({t, &c->gameObject(), x, y, x, y});
            } else {
                it->x0 = std::min(it->x0, x);
                it->y0 = std::min(it->y0, y);
                it->x1 = std::max(it->x1, x);
                it->y1 = std::max(it->y1, y);
            }
        }
    }
    fmt::memory_buffer out;
    out.push_back('[');
    for (const Reach& r : found) {
        std::string path = r.object->name();
        for (const engine::GameObject* o = r.object->parent(); o && o->parent(); o = o->parent())
            path = o->name() + "/" + path;
        if (out.size() > 1)
            out.push_back(',');
        fmt::format_to(std::back_inserter(out), "{{\"path\":");
        engine::Trace::AppendJsonString(out, path);
        // Each probe stands for the step around it; the screen's y runs down.
        const int h = step / 2;
        const glm::vec2 low =
            fit.ToPixels({static_cast<float>(r.x0 - h), static_cast<float>(r.y0 - h)});
        const glm::vec2 high = fit.ToPixels(
            {static_cast<float>(r.x1 + step - h), static_cast<float>(r.y1 + step - h)});
        fmt::format_to(std::back_inserter(out),
                       ",\"left\":{:.1f},\"top\":{:.1f},\"right\":{:.1f},\"bottom\":{:.1f}}}",
                       low.x, d.screenHeight - high.y, high.x, d.screenHeight - low.y);
    }
    out.push_back(']');
    return fmt::to_string(out);
}
