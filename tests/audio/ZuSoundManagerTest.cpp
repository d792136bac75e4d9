// The sound manager on generated sounds: the jump clip by charge, silence while the music is
// paused, the playlist's two waits, beats reaching the trace, and repeatable runs.
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestKit.h"
#include "audio/ZuSoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "support/TraceCapture.h"

namespace {
using namespace audiokit;

// A headless engine with one sound manager and a trace capture, over the asset root a test builds.
// The capture is attached before the manager is added, so what the manager reports from Create()
// on is recorded. The seed is fixed, which the repeatability test relies on.
class SoundGame {
  public:
    explicit SoundGame(const fs::path& root) {
        engine::EngineConfig c;
        c.assetsRoot = root;
        c.seed = 3;
        engine_ = std::make_unique<engine::Engine>(c);
        trace_ = std::make_unique<TraceCapture>(*engine_);
        engine::GameObject& o = engine_->CreateObject("Sound");
        sound_ = &o.AddComponent<ZuSoundManager>();
        sound_->Create();
    }
    ~SoundGame() {
        // The capture was built on the engine, so it goes while the engine still exists.
        trace_.reset();
        engine_.reset();
    }
    // Simulated time, not waiting: at 50 frames a second 13.0 s becomes 650 ticks. Adding 0.5
    // rounds to the nearest frame, so a product a hair under a whole number does not lose one.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * engine_->time().targetFrameRate + 0.5);
        for (int i = 0; i < frames; ++i)
            engine_->TickHeadless();
    }
    engine::Engine& e() { return *engine_; }
    ZuSoundManager& sound() { return *sound_; }
    std::vector<nlohmann::json> Events(const std::string& kind) { return trace_->Events(kind); }
    // Start times of the tracks in the order they began. They are on the unscaled clock: the tests
    // below compare them with unscaledTime, and they run on while timeScale is 0.
    std::vector<double> BgmTimes() {
        std::vector<double> t;
        for (const auto& j : Events("bgm"))
            t.push_back(j["t"].get<double>());
        return t;
    }

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<TraceCapture> trace_;
    ZuSoundManager* sound_ = nullptr;
};

// One frame at 50 a second. A track can only change on a tick, so a measured start may miss the
// ideal time by about this much.
constexpr double kFrame = 0.02;

TEST(ZuSoundManager, JumpClipFollowsTheCharge) {
    EXPECT_EQ(ZuSoundManager::GetJumpClipIndex(1.0f), 3);
    EXPECT_EQ(ZuSoundManager::GetJumpClipIndex(0.74f), 2);
    // The values sit at the edges between clips: 1/12 still gives clip 0, 0.25 already gives 1,
    // 0.74 still gives 2, and a full charge stays on the last index, 3.
    EXPECT_EQ(ZuSoundManager::GetJumpClipIndex(1.0f / 12.0f), 0);
    EXPECT_EQ(ZuSoundManager::GetJumpClipIndex(0.25f), 1);
    SoundGame g(RootWithTracks("jump", {TestTrack("short", "Short Jingle")}));
    g.Run(0.1);
    g.sound().PlaySoundTDJump(1.0f);
    g.sound().PlaySoundTDJump(0.74f);
    g.sound().PlaySoundTDJump(1.0f / 12.0f);
    const auto ev = g.Events("sound");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0]["clip"], "Audio/FX/Jump/Arcade Game Jump 11");
    EXPECT_EQ(ev[1]["clip"], "Audio/FX/Jump/Arcade Game Jump 10");
    EXPECT_EQ(ev[2]["clip"], "Audio/FX/Jump/Jump 9");
    // The weakest jump is still at full volume: the charge picks the clip, not the loudness.
    EXPECT_EQ(ev[2]["volume"], 1);
}

TEST(ZuSoundManager, EveryClipLoadsUnderItsPath) {
    SoundGame g(RootWithTracks("clips", {TestTrack("short", "Short Jingle")}));
    ZuSoundManager& s = g.sound();
    for (const engine::AudioClip* c :
         {s.uiClickWarningAudioClip, s.uiClickNormalAudioClip, s.tdStepAudioClip, s.tdLandAudioClip,
          s.tdCharacterDeadCollisionAudioClip, s.tdCoinAudioClip, s.tdScoreAudioClip,
          s.arrTDJumpAudioClip[0], s.arrTDJumpAudioClip[1], s.arrTDJumpAudioClip[2],
          s.arrTDJumpAudioClip[3], s.buyCoinAudioClip, s.characterUnlockAudioClip,
          s.renewBestScoreAudioClip}) {
        // Has to stop the test on null, since the next lines read the clip. The length limits
        // catch a clip that decoded to nothing or to far too much, and the path names the culprit.
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->length, 0.05) << c->path;
        EXPECT_LT(c->length, 3.0) << c->path;
    }
    ASSERT_EQ(s.arrBGMAudioClip.size(), 1u);
    EXPECT_NEAR(s.arrBGMAudioClip[0]->length, 4.2, 0.05);
}

TEST(ZuSoundManager, EffectsBetweenStopAndPlayAreSilentAndNotPlayedLater) {
    SoundGame g(RootWithTracks("silence", {TestTrack("medium", "Medium Loop")}));
    g.Run(0.5);
    g.sound().StopBGM();
    g.sound().PlaySoundTDCoin();
    g.sound().PlaySoundTDStep(0.5f);
    g.Run(1.0);
    // The second of frames after the calls would bring out an effect that was merely queued.
    EXPECT_TRUE(g.Events("sound").empty());
    g.sound().PlayBGM();
    g.Run(0.5);
    EXPECT_TRUE(g.Events("sound").empty()) << "nothing is played late";
    g.sound().PlaySoundTDStep(0.5f);
    const auto ev = g.Events("sound");
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0]["clip"], "Audio/FX/Walk 2 Foot 1");
    // 0.5 is exact in binary, so comparing with == holds after the float has passed through JSON.
    EXPECT_EQ(ev[0]["volume"], 0.5);
}

TEST(ZuSoundManager, PauseKeepsThePosition) {
    SoundGame g(RootWithTracks("pos", {TestTrack("medium", "Medium Loop")}));
    g.Run(1.0);
    const double before = g.sound().audioSource->time();
    g.sound().StopBGM();
    g.Run(2.0);
    EXPECT_DOUBLE_EQ(g.sound().audioSource->time(), before);
    g.sound().PlayBGM();
    g.Run(1.0);
    // Fifty frames of 0.02 s move the position by 1.0 s; the 2 s spent stopped add nothing.
    EXPECT_NEAR(g.sound().audioSource->time(), before + 1.0, 1e-9);
}

TEST(ZuSoundManager, OneTrackReplaysItselfAndAShortTrackWaitsOnlyForItsEnd) {
    SoundGame g(RootWithTracks("single", {TestTrack("short", "Short Jingle")}));
    g.Run(13.0);
    const auto ev = g.Events("bgm");
    // With a clip of about 4.2 s the starts fall near 0, 4.2, 8.4 and 12.6 s; a fifth would come
    // near 16.8, after the run.
    ASSERT_EQ(ev.size(), 4u);
    for (const auto& j : ev)
        EXPECT_EQ(j["title"], "Short Jingle");
    const double length = g.sound().arrBGMAudioClip[0]->length;
    const auto t = g.BgmTimes();
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_NEAR(t[i] - t[i - 1], length, kFrame + 1e-6);
    EXPECT_EQ(g.sound().GetBGMTitle(), "Short Jingle");
}

TEST(ZuSoundManager, TracksFollowInOrderWrappingAround) {
    SoundGame g(RootWithTracks(
        "order", {TestTrack("short", "Short Jingle"), TestTrack("medium", "Medium Loop")}));
    g.Run(0.1);
    // The opening track is read from the trace, so the test does not depend on which of the two
    // comes first.
    const std::string first = g.Events("bgm")[0]["title"];
    g.Run(30.0);
    const auto ev = g.Events("bgm");
    ASSERT_GE(ev.size(), 4u);
    for (size_t i = 1; i < ev.size(); ++i)
        EXPECT_NE(ev[i]["title"], ev[i - 1]["title"]) << "two tracks alternate";
    // With two tracks the third start is the first one after the wrap.
    EXPECT_EQ(ev[2]["title"], first);
}

TEST(ZuSoundManager, StopDuringTheFirstWaitCancelsTheChangeAndPlayWaitsAnew) {
    SoundGame g(RootWithTracks("stopwait", {TestTrack("medium", "Medium Loop")}));
    g.Run(2.0);
    const double length = g.sound().arrBGMAudioClip[0]->length;
    g.sound().StopBGM();
    g.Run(20.0);
    EXPECT_EQ(g.Events("bgm").size(), 1u) << "no change of track while stopped";
    // Taken just before PlayBGM(), these give the expected change: the new wait is what is left of
    // the track, length - position, counted from the moment of resuming and not from the track's
    // start.
    const double resumed = g.e().time().unscaledTime;
    const double position = g.sound().audioSource->time();
    g.sound().PlayBGM();
    g.Run(length);
    const auto t = g.BgmTimes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1], resumed + (length - position), 2 * kFrame);
}

// The music runs on real time but the wait for its end counts game time. Two seconds at timeScale
// 0 therefore delay the next start by two: about 4.2 + 2.0 = 6.2 s after the first.
TEST(ZuSoundManager, GameTimePauseStretchesTheEndOfTrackWait) {
    SoundGame g(RootWithTracks("stretch", {TestTrack("short", "Short Jingle")}));
    g.Run(1.0);
    const double length = g.sound().arrBGMAudioClip[0]->length;
    g.e().time().timeScale = 0.0;
    g.Run(2.0);
    EXPECT_NEAR(g.sound().audioSource->time(), 3.0, 0.03) << "the music plays on";
    g.e().time().timeScale = 1.0;
    g.Run(length + 1.0);
    const auto t = g.BgmTimes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1] - t[0], length + 2.0, 2 * kFrame);
}

TEST(ZuSoundManager, PlayBeginMeasuresTheWaitAgain) {
    SoundGame g(RootWithTracks("playbegin", {TestTrack("short", "Short Jingle")}));
    g.Run(1.0);
    const double length = g.sound().arrBGMAudioClip[0]->length;
    g.e().time().timeScale = 0.0;
    g.Run(1.0);
    g.e().time().timeScale = 1.0;
    // The frozen second left the wait one second behind the music. At position 2.0 of about 4.2 s
    // the wait is set again to the remaining 2.2 s, so the next start comes one length after the
    // first and not a second late.
    g.sound().StartPlayBeginState();
    g.Run(length);
    const auto t = g.BgmTimes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1] - t[0], length, 2 * kFrame) << "measured from the music's position";
}

TEST(ZuSoundManager, BeatsOfThePlayingMusicReachTheTraceRepeatably) {
    // Each call builds a new game, so no state carries over. Events are kept as whole JSON text,
    // so the final comparison covers every field in them.
    auto run = [] {
        SoundGame g(RootWithTracks("beats", {Generated() / "Audio/BGM/Pillar Hop.ogg"}));
        g.Run(20.0);
        std::vector<std::string> out;
        for (const auto& j : g.Events("beat"))
            out.push_back(j.dump());
        return out;
    };
    const auto a = run();
    int kicks = 0, snares = 0, hats = 0;
    for (const std::string& s : a) {
        // Each comparison adds 0 or 1. The quotes in the search text match a whole JSON string,
        // not part of a longer word.
        kicks += s.find("\"kick\"") != std::string::npos;
        snares += s.find("\"snare\"") != std::string::npos;
        hats += s.find("\"hihat\"") != std::string::npos;
    }
    // 124 beats per minute, drums from 7.7 s: about 25 kicks in 20 s.
    EXPECT_GT(kicks, 20);
    EXPECT_GT(snares, 10);
    EXPECT_GT(hats, 40);
    EXPECT_EQ(a, run()) << "equal runs, equal beats";
}

}  // namespace
