/*
 * Drives the game through its cycle of home, play and result states and starts the managers that
 * take part in it. Awake sets engine policy and creates the managers, Start creates the screens
 * and the world, and the end of the splash enters the first state. Each state has a handler that
 * makes it current, reserves a successor if it has a fixed one, and then informs managers, screens
 * and world in order. Short transition states move on by a delayed call, while Home, Play and
 * Result last until something outside the timer ends them. The back key, pausing and continuing
 * act on the same state fields.
 */
#include "game/ZuGameManager.h"

#include <fmt/format.h>

#include <filesystem>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "game/ZuDataManager.h"
#include "game/ZuPlayManager.h"
#include "platform/gif/GifRecorder.h"
#include "platform/localization/Localization.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/RatePrompt.h"
#include "platform/settings/Settings.h"
#include "progression/ZuDailyChallengeManager.h"
#include "services/ads/ZuADBannerManager.h"
#include "services/ads/ZuADInterstitialManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIHomePanel.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISuddenRewardPanel.h"
#include "world/player/ZuUIPlayPauseContainer.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDContainer.h"

namespace {
// The name under which the delayed state change is scheduled. ReserveNextGameState and
// SetCurrentGameState must use the same one, or a pending change could not be cancelled.
constexpr const char* kNextStateCall = "StartNextGameState";
constexpr const char* kShowBannerRoutine = "EnuShowBanner";

// Returns the existing instance even if it sits on another object, and adds one to the given
// object otherwise. The caller then runs Create on the result, so an instance put in place
// beforehand is initialised in the same order as a new one.
template <typename T>
T& EnsureComponent(engine::GameObject& object) {
    if (T::Instance)
        return *T::Instance;
    return object.AddComponent<T>();
}

// A negative duration marks a state without a time limit; zero would count as timed.
bool IsTimedState(ZuGameState s) {
    return ZuGameManager::GetGameStateFinishDuration(s) >= 0.0f;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void ZuGameManager::Awake() {
    // A second game manager stops here, so it neither resets the engine policy nor runs Create on
    // the managers again.
    if (!RegisterInstance(this))
        return;
    Create();
}

void ZuGameManager::Create() {
    engine::Engine& e = engine();
    // 1. Engine policy.
    e.policy().vSyncCount = 0;
    // Keeps the device from sleeping for the whole run, not just during play.
    e.policy().neverSleep = true;
    SetTargetFrameRate(MaxTargetFrameRate);
    // The coarser physics step is the normal case; StartPlayState switches to the fastest one and
    // the death of the player switches back.
    SetFixedDeltaTime(PowerSaveFixedDeltaTime);
    e.policy().gravityX = 0.0f;
    e.policy().gravityY = -30.0f;
    e.policy().gravityZ = 0.0f;

    // 2, 3. The GIF recorder and the rate prompt.
    gifElement = platform_.gifRecorder;
    // Recorder and rate prompt are optional parts of the platform; each of these calls does
    // nothing when its part is absent.
    ConfigureGifRecorder();
    ConfigureRatePrompt();

    // 4.
    currGameState = ZuGameState::None;
    // With both fields at None, the first handler to run sees a real change and is not turned away
    // as a repeat.
    nextGameState = ZuGameState::None;

    // 5. The managers on this object, in order; the sound manager on "Sound".
    EnsureComponent<ZuAnalyticsManager>(gameObject()).Create();
    EnsureComponent<ZuDataManager>(gameObject()).Create();
    EnsureComponent<ZuDailyChallengeManager>(gameObject()).Create();
    EnsureComponent<ZuPlayManager>(gameObject()).Create();
    // A "Sound" child that is already there is reused, and is created only when the lookup finds
    // none.
    engine::GameObject* sound = gameObject().Find("Sound");
    if (!sound)
        sound = &gameObject().CreateChild("Sound");
    EnsureComponent<ZuSoundManager>(*sound).Create();

    // 6. The answer is not used; asking early lets the ad network have it.
    if (platform_.advertisingId)
        platform_.advertisingId->Request({});
}

// Settings that stay the same for the run are filled in once here. Only the text before the link
// changes later.
void ZuGameManager::ConfigureGifRecorder() {
    if (!gifElement)
        return;
    platform::GifSettings& g = gifElement->settings();
    g.storeIdApple = StoreId();
    g.bundleId = BundleId();
    // Stands until the first play ends; StartPlayEndState then replaces it with a text that holds
    // the score.
    g.shareTextBeforeLink = "I just scored ";
    g.shareLink = DynamicLink();
    g.shareTextAfterLink = "";
    g.alternateAppStore = false;
    g.hostApiKey = Setting("gif.hostKey");
    g.watermark = false;
    g.lowestWorkerPriority = true;
    g.width = 400;
    g.framesPerSecond = 2;
    g.repeat = 0;
    g.quality = 60;
    const engine::DeviceInfo& d = engine().device();
    // The length of the recording follows the device's memory and processor count, so it is not a
    // fixed number like the settings above.
    g.bufferSeconds = platform::GifSettings::BufferSecondsFor(d.systemMemoryMB, d.processorCount);
}

void ZuGameManager::ConfigureRatePrompt() {
    if (!platform_.ratePrompt)
        return;
    platform::RatePromptSettings& r = platform_.ratePrompt->settings();
    // Without a localization service the key itself becomes the text, so the prompt would show
    // "Rate/Title" and not an empty title.
    auto term = [this](const char* key) {
        return platform_.localization ? platform_.localization->Get(key) : std::string(key);
    };
    r.title = term("Rate/Title");
    r.message = term("Rate/Message");
    r.rateButton = term("Rate/Rait It Now");
    r.remindButton = term("Rate/Remind Me Later");
    r.declineButton = term("Rate/Dont Ask");
    // The first prompt waits 120 hours, which is five days, and later ones are 48 hours, or two
    // days, apart.
    r.hoursUntilFirstPrompt = 120.0;
    r.hoursBetweenPrompts = 48.0;
    r.launchesBetweenPrompts = 10;
}

// Runs after Awake, so the managers exist when the screens and the world are created. Either root
// may be absent and is then skipped.
void ZuGameManager::Start() {
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->Create();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->Create();
    // Nothing may be touched during the splash.
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Show({0.0f, 0.0f, 0.0f, 0.0f});
}

// A missing settings store and a missing key both give an empty string, so callers cannot tell the
// two apart.
std::string ZuGameManager::Setting(const char* key) const {
    if (!platform_.settings)
        return {};
    return platform_.settings->GetString(key).value_or(std::string());
}

std::string ZuGameManager::StoreId() const {
    return Setting("app.storeIdApple");
}
std::string ZuGameManager::BundleId() const {
    return Setting("app.bundleId");
}
std::string ZuGameManager::SiteLink() const {
    return Setting("app.siteLink");
}
std::string ZuGameManager::DynamicLink() const {
    return Setting("app.dynamicLink");
}
std::string ZuGameManager::SocialPageApp() const {
    return Setting("app.socialPageApp");
}
std::string ZuGameManager::SocialPageWeb() const {
    return Setting("app.socialPageWeb");
}

// ---------------------------------------------------------------------------------------------
// Splash and the state machine's mechanics

void ZuGameManager::FinishStartSplashPanel(float avgFPS) {
    // The frame rate measured during the splash decides the camera effects, so this comes before
    // the home screen first appears.
    if (ZuTDCamera::Instance)
        ZuTDCamera::Instance->AdjustImageEffects(avgFPS);
    StartHomeBeginState();
    // Started after the home state is entered; the banner follows on its own and holds up no state
    // change.
    engine().routines().Start(this, kShowBannerRoutine, EnuShowBanner());
}

// The banner manager is looked up after the three-second wait, so it does not matter whether it
// existed when the routine began.
engine::Routine ZuGameManager::EnuShowBanner() {
    co_await engine::WaitForSeconds(3.0);
    if (ZuADBannerManager::Instance)
        ZuADBannerManager::Instance->ShowAd();
}

// Only notes the wish and starts no timer. StartResultEndState reads the value, so it has to be
// set before that call.
void ZuGameManager::SetNextGameState(ZuGameState newGameState) {
    if (nextGameState == newGameState)
        return;
    nextGameState = newGameState;
}

// The one list of timed states: 0.3 seconds for a transition, -1 for a state that waits for an
// event. A new transition state has to be added here, or its reservation is ignored.
float ZuGameManager::GetGameStateFinishDuration(ZuGameState gameState) {
    switch (gameState) {
        case ZuGameState::HomeBegin:
        case ZuGameState::HomeEnd:
        case ZuGameState::PlayBegin:
        case ZuGameState::PlayDeadBegin:
        case ZuGameState::PlayEnd:
        case ZuGameState::ResultBegin:
        case ZuGameState::ResultEnd:
            return 0.3f;
        default:
            return -1.0f;
    }
}

// The gate each handler passes first. It returns false when the state is already current, and the
// handler then leaves without informing anyone twice.
bool ZuGameManager::SetCurrentGameState(ZuGameState newGameState) {
    if (newGameState == currGameState)
        return false;
    currGameState = newGameState;
    // Drops the change reserved by the state being left. If HomeBegin starts at 0 s and reserves
    // Home for 0.3 s, but HomeEnd is entered at 0.1 s, Home is cancelled and PlayBegin follows at
    // 0.4 s. For the same reason a handler must reserve after this call, not before.
    engine().routines().CancelInvoke(this, kNextStateCall);
    engine().trace().Event("state").Str("state", ZuGameStateName(newGameState));
    return true;
}

// The delay is that of the current state, not of the one reserved, so SetCurrentGameState has to
// come first. In Home, Play or Result the call has no effect and leaves nextGameState as it was.
void ZuGameManager::ReserveNextGameState(ZuGameState newGameState) {
    if (!IsTimedState(currGameState))
        return;
    nextGameState = newGameState;
    engine().routines().Invoke(this, kNextStateCall, GetGameStateFinishDuration(currGameState),
                               [this] { StartNextGameState(); });
}

void ZuGameManager::StartNextGameState() {
    const ZuGameState next = nextGameState;
    // Cleared before the dispatch, because the handler called below stores its own successor in
    // this field; clearing it afterwards would wipe that out.
    nextGameState = ZuGameState::None;
    switch (next) {
        case ZuGameState::HomeBegin:
            StartHomeBeginState();
            break;
        case ZuGameState::Home:
            StartHomeState();
            break;
        case ZuGameState::HomeEnd:
            StartHomeEndState();
            break;
        case ZuGameState::PlayBegin:
            StartPlayBeginState();
            break;
        case ZuGameState::Play:
            StartPlayState();
            break;
        case ZuGameState::PlayDeadBegin:
            StartPlayDeadBeginState();
            break;
        case ZuGameState::PlayEnd:
            StartPlayEndState();
            break;
        case ZuGameState::ResultBegin:
            StartResultBeginState();
            break;
        case ZuGameState::Result:
            StartResultState();
            break;
        case ZuGameState::ResultEnd:
            StartResultEndState();
            break;
        // None also ends up here. The current state then simply stays, and the log has the only
        // sign of it.
        default:
            engine().log().Warning("This game State, {}, is not defined.", ZuGameStateName(next));
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// State handlers, each broadcasting in its fixed order

void ZuGameManager::StartHomeBeginState() {
    if (!SetCurrentGameState(ZuGameState::HomeBegin))
        return;
    ReserveNextGameState(ZuGameState::Home);
    // Both counts belong to one run from home to home, so they are cleared here and not in
    // PlayBegin, which a continue passes through as well.
    continueCount = 0;
    rewardVideoContinueCount = 0;
    if (ZuDailyChallengeManager::Instance)
        ZuDailyChallengeManager::Instance->StartHomeBeginState();
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->StartHomeBeginState();
    if (ZuPlayManager::Instance)
        ZuPlayManager::Instance->StartHomeBeginState();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartHomeBeginState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartHomeBeginState();
}

void ZuGameManager::StartHomeState() {
    if (!SetCurrentGameState(ZuGameState::Home))
        return;
    // Home is mostly still, so it runs at the lower frame rate until HomeEnd raises it again.
    SetTargetFrameRate(PowerSaveTargetFrameRate);
    SetFixedDeltaTime(PowerSaveFixedDeltaTime);
    OfferOnHome();
}

// Makes at most one offer per visit to Home, and none before the first play of the session.
void ZuGameManager::OfferOnHome() {
    ZuDataManager* data = ZuDataManager::Instance;
    if (!data || data->playCountThisSession() <= 0)
        return;
    ZuADRewardVideoManager* video = ZuADRewardVideoManager::Instance;
    // The reward offer needs a count below 3, a loaded video and a play count that leaves 1 when
    // divided by 3, so it can come after plays 1, 4 and 7. After plays 2 and 3, or after play 1
    // with no video ready, the interstitial branch is taken.
    if (data->suddenRewardADWatchCount < ZuDataManager::MaxSuddenRewardADShowCount && video &&
        video->HasAd() && data->playCountThisSession() % 3 == 1) {
        engine().trace().Event("offer").Str("kind", "suddenReward");
        if (ZuUISuddenRewardPanel::Instance)
            ZuUISuddenRewardPanel::Instance->ShowOffer();
        if (ZuUIHomePanel::Instance)
            ZuUIHomePanel::Instance->Hide(false);
    } else if (ZuADInterstitialManager::Instance) {
        engine().trace().Event("offer").Str("kind", "interstitial");
        ZuADInterstitialManager::Instance->ShowIfAvailable();
    }
}

void ZuGameManager::StartHomeEndState() {
    if (!SetCurrentGameState(ZuGameState::HomeEnd))
        return;
    ReserveNextGameState(ZuGameState::PlayBegin);
    // Raised at the start of the transition, so its 0.3 seconds already run at full rate.
    SetTargetFrameRate(MaxTargetFrameRate);
    if (ZuDataManager::Instance)
        ZuDataManager::Instance->StartHomeEndState();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartHomeEndState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartHomeEndState();
    ReleaseUnusedAssets();
}

void ZuGameManager::StartPlayBeginState() {
    if (!SetCurrentGameState(ZuGameState::PlayBegin))
        return;
    ReserveNextGameState(ZuGameState::Play);
    // The session data is told first, so the managers, screens and world that follow see it
    // prepared for the new play.
    if (ZuDataManager::Instance)
        ZuDataManager::Instance->StartPlayBeginState();
    if (ZuDailyChallengeManager::Instance)
        ZuDailyChallengeManager::Instance->StartPlayBeginState();
    if (ZuPlayManager::Instance)
        ZuPlayManager::Instance->StartPlayBeginState();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartPlayBeginState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartPlayBeginState();
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->StartPlayBeginState();
    // Reset drops what the last play left behind and Toggle then starts the recording. It is
    // reached for a continue as well as for a fresh play.
    if (gifElement) {
        gifElement->Reset();
        gifElement->Toggle();
    }
}

void ZuGameManager::StartPlayState() {
    if (!SetCurrentGameState(ZuGameState::Play))
        return;
    // The finest physics step is used in this state alone.
    SetFixedDeltaTime(FastestFixedDeltaTime);
    if (ZuPlayManager::Instance)
        ZuPlayManager::Instance->StartPlayWaveBeginState();
}

// No successor is reserved in this handler, unlike in the other timed states, so PlayEnd has to be
// requested separately.
void ZuGameManager::StartPlayDeadBeginState() {
    if (!SetCurrentGameState(ZuGameState::PlayDeadBegin))
        return;
    SetFixedDeltaTime(PowerSaveFixedDeltaTime);
    if (ZuPlayManager::Instance)
        ZuPlayManager::Instance->StartPlayDeadBeginState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartPlayDeadBeginState();
    // Toggle flips the recorder, so this pauses it only because it has been recording since
    // PlayBegin.
    if (gifElement)
        gifElement->Toggle();
}

void ZuGameManager::StartPlayEndState() {
    if (!SetCurrentGameState(ZuGameState::PlayEnd))
        return;
    ReserveNextGameState(ZuGameState::ResultBegin);
    // The data manager closes the play first, so the parts informed after it, and the share text
    // below, work with its finished values.
    if (ZuDataManager::Instance)
        ZuDataManager::Instance->StartPlayEndState();
    if (ZuDailyChallengeManager::Instance)
        ZuDailyChallengeManager::Instance->StartPlayEndState();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartPlayEndState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartPlayEndState();
    if (gifElement) {
        const int64_t score =
            ZuDataManager::Instance ? ZuDataManager::Instance->GetCurrentScore() : 0;
        gifElement->settings().shareTextBeforeLink =
            fmt::format("I just scored {} in {} ", score, AppHashTag);
        // The callback takes the engine by reference and not this object, because encoding may
        // finish much later; the game manager is looked up again at that time and may be gone.
        engine::Engine& e = engine();
        gifElement->Save("GifCapture", [&e](bool ok, const std::string& path) {
            // The file's name only: the data directory differs between otherwise equal runs.
            e.trace()
                .Event("gif")
                .Bool("saved", ok)
                .Str("path", std::filesystem::path(path).filename().string());
            // A continue can start the next play while the encoder still works; the recorder
            // refused to record then, so it starts now, or that play would go unrecorded and
            // its death's toggle would start recording instead of pausing it.
            ZuGameManager* gm = ZuGameManager::Instance;
            // All three must hold: a manager with a recorder, a play that is starting or running,
            // and a paused recorder. In the result states nothing is restarted, so the finished
            // recording is left alone.
            if (gm && gm->gifElement &&
                (gm->currGameState == ZuGameState::PlayBegin ||
                 gm->currGameState == ZuGameState::Play) &&
                gm->gifElement->state() == platform::GifRecorderState::Paused) {
                gm->gifElement->Reset();
                gm->gifElement->Toggle();
            }
        });
    }
}

void ZuGameManager::StartResultBeginState() {
    if (!SetCurrentGameState(ZuGameState::ResultBegin))
        return;
    ReserveNextGameState(ZuGameState::Result);
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->StartResultBeginState();
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartResultBeginState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartResultBeginState();
    ReleaseUnusedAssets();
}

void ZuGameManager::StartResultState() {
    if (!SetCurrentGameState(ZuGameState::Result))
        return;
    SetTargetFrameRate(PowerSaveTargetFrameRate);
    SetFixedDeltaTime(PowerSaveFixedDeltaTime);
    if (ZuAnalyticsManager::Instance && ZuDataManager::Instance) {
        // Reported each time Result is reached. A run continued once is therefore reported twice,
        // first with a continue count of 0 and then with 1.
        ZuAnalyticsManager::Instance->PlayScore(ZuDataManager::Instance->GetCurrentScore(),
                                                continueCount);
    }
}

// The caller must have stored the destination in nextGameState: HomeBegin to go home, PlayBegin to
// continue. With None the timer still runs, but ends in the warning of StartNextGameState.
void ZuGameManager::StartResultEndState() {
    if (!SetCurrentGameState(ZuGameState::ResultEnd))
        return;
    // Passing the field to itself looks idle, but this is what starts the timer for the
    // destination chosen earlier.
    ReserveNextGameState(nextGameState);
    SetTargetFrameRate(MaxTargetFrameRate);
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->StartResultEndState();
    if (ZuTDContainer::Instance)
        ZuTDContainer::Instance->StartResultEndState();
    ReleaseUnusedAssets();
    // Reads nextGameState, so it has to run before the delayed call clears that field.
    CheckRatePromptAfterBest();
}

// Asks for a rating only on the way home, at most once in the life of this manager, and after a
// good run.
void ZuGameManager::CheckRatePromptAfterBest() {
    ZuDataManager* data = ZuDataManager::Instance;
    platform::RatePrompt* rate = platform_.ratePrompt;
    if (nextGameState != ZuGameState::HomeBegin || didAskedSuddenRate || !rate || !data)
        return;
    const int64_t score = data->GetCurrentScore();
    // The score must be above 300 and equal to the best: 301 as the new best passes, 300 does not,
    // and neither does 500 against a best of 600. Equalling an older best counts too.
    if (score <= 300 || score != data->GetBestScore())
        return;
    if (!rate->CanAskNow(engine().clock().Now()))
        return;
    // Set only after all checks have passed, so a run turned down by the prompt's own limits
    // leaves the chance to a later one.
    didAskedSuddenRate = true;
    engine().trace().Event("ratePrompt").Int("score", score);
    rate->ShowNow(engine().clock().Now());
}

// ---------------------------------------------------------------------------------------------
// Continue, pause, back key

void ZuGameManager::ContinuePlayState(bool rewardVideo) {
    // Video continues are counted in both fields, so the number paid for otherwise is the
    // difference between the two.
    if (rewardVideo)
        rewardVideoContinueCount += 1;
    continueCount += 1;
    // Must be set before StartResultEndState, which reserves whatever is stored here.
    nextGameState = ZuGameState::PlayBegin;
    StartResultEndState();
}

void ZuGameManager::PausePlayState(bool showPauseUI) {
    if (showPauseUI && ZuUIPlayPauseContainer::Instance)
        ZuUIPlayPauseContainer::Instance->Show();
    // The state is checked because Toggle flips: pausing twice would otherwise start the recorder
    // again.
    if (gifElement && gifElement->state() != platform::GifRecorderState::Paused) {
        gifElement->Toggle();
    }
    // The time scale is also the pause flag: the state stays Play, and ForceQuit tells paused from
    // running by this value.
    SetTimeScale(0.0);
}

// Undoes PausePlayState, with time running again before the pause screen is hidden.
void ZuGameManager::ResumePlayState() {
    SetTimeScale(1.0);
    if (ZuUIPlayPauseContainer::Instance)
        ZuUIPlayPauseContainer::Instance->Hide();
    if (gifElement && gifElement->state() != platform::GifRecorderState::Recording) {
        gifElement->Toggle();
    }
}

// Coming back to the app does not resume the play; it stays paused until ResumePlayState is
// called.
void ZuGameManager::OnApplicationPause(bool paused) {
    if (paused && currGameState == ZuGameState::Play)
        PausePlayState(true);
}

void ZuGameManager::Update() {
    ForceQuit();
}

// Handles the back key, and quits just in one case: Home with a single panel shown. While an ad or
// the screen block is up, the key is ignored without a sound.
void ZuGameManager::ForceQuit() {
    if (!engine().input().backKeyUp())
        return;
    if (ZuADInterstitialManager::Instance && ZuADInterstitialManager::Instance->isShown)
        return;
    if (ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->isShown)
        return;
    if (ZuUIScreenBlockBtn::Instance && ZuUIScreenBlockBtn::Instance->isActive())
        return;

    if (ZuSoundManager::Instance) {
        ZuSoundManager::Instance->PlaySoundFX(ZuSoundManager::Instance->uiClickNormalAudioClip,
                                              1.0f);
    }
    const int shown =
        ZuUIContainer::Instance ? ZuUIContainer::Instance->GetShownScenePanelCount() : 0;
    // One panel means nothing lies on top of the state's own screen, so the key acts on the state.
    // With a settings panel opened over Home the count is 2, and the key closes that panel and
    // does not quit.
    if (shown == 1) {
        switch (currGameState) {
            case ZuGameState::Result:
                SetNextGameState(ZuGameState::HomeBegin);
                StartResultEndState();
                return;
            case ZuGameState::Play:
                if (engine().time().timeScale != 0.0) {
                    PausePlayState(true);
                } else {
                    ResumePlayState();
                }
                return;
            case ZuGameState::Home:
                engine().Quit();
                return;
            default:
                break;
        }
    }
    BackNavigation();
}

// Returns false when there was nothing to close.
bool ZuGameManager::BackNavigation() {
    ZuUIContainer* ui = ZuUIContainer::Instance;
    if (!ui || ui->GetShownScenePanelCount() == 0)
        return false;
    // Hide first, then show: after the top panel is gone, the last one shown is the panel beneath
    // it, and that is the one to bring back.
    ui->HideLastShownScenePanel(true);
    ui->ShowLastShownScenePanel();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Engine policy

void ZuGameManager::SetTargetFrameRate(int fps) {
    engine::GameTime& t = engine().time();
    // The three setters below skip equal values, so the trace holds real changes and not repeated
    // calls.
    if (t.targetFrameRate == fps)
        return;
    t.targetFrameRate = fps;
    engine().trace().Event("framerate").Int("value", fps);
}

void ZuGameManager::SetFixedDeltaTime(float step) {
    engine::GameTime& t = engine().time();
    // The float is widened before comparing, and the stored value was widened the same way, so a
    // repeat matches exactly. 0.02f, for example, becomes about 0.01999999955 both times, while
    // the double 0.02 would not match.
    if (t.fixedDeltaTime == static_cast<double>(step))
        return;
    t.fixedDeltaTime = step;
    engine().trace().Event("physicsStep").Num("value", step);
}

void ZuGameManager::SetTimeScale(double scale) {
    engine::GameTime& t = engine().time();
    if (t.timeScale == scale)
        return;
    t.timeScale = scale;
    engine().trace().Event("timescale").Num("value", scale);
}

// Called in HomeEnd, ResultBegin and ResultEnd, so unloading falls between screens and not into a
// running play.
void ZuGameManager::ReleaseUnusedAssets() {
    engine().resources().UnloadUnusedAssets();
}
