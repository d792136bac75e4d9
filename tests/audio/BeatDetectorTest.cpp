// The beat detector, whose tracks are analysed once ahead on a worker, against an analysis run
// live along with the playback (decoded a little ahead of the position each frame and fed to
// a fresh analyser per start of a track): the same events, in the same frames, in the same
// order, through track changes, replays and pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/audio/BeatAnalyzer.h"
#include "platform/audio/BeatDetector.h"

namespace {
using namespace audiokit;
using platform::BeatAnalyzer;
using platform::BeatHit;

// Plays tracks through an AudioSource while two components on the same object listen: the
// BeatDetector under test, and LiveFollower, which decodes and analyses just ahead of the play
// position. Both sides note the engine's frame count and the band of an event, and the test
// compares the two lists element by element. Each Case scripts the playback as a list of Steps,
// carried out between headless ticks.
struct Event {
    int64_t frame;
    int band;
    bool operator==(const Event& o) const { return frame == o.frame && band == o.band; }
};

// The analysis as it runs along with the playback, frame by frame.
class LiveFollower : public engine::Component {
  public:
    std::vector<Event> events;

    // Works in three stages whose order matters: notice a new start and reset, analyse up to the
    // target, then report the queued hits that the position has reached. Reporting before
    // analysing would delay a hit found in this frame to the next one.
    void Update() override {
        auto* source = gameObject().GetComponent<engine::AudioSource>();
        const engine::AudioClip* clip = source->clip();
        // The play count is compared as well as the clip, because a replay of the same track
        // leaves the pointer unchanged.
        if (clip != clip_ || source->playCount() != playCount_) {
            clip_ = clip;
            playCount_ = source->playCount();
            // Queued hits carry times from the earlier start and would otherwise be reported
            // against the new position.
            queue_.clear();
            decoder_.Close();
            if (clip && clip->encoded &&
                decoder_.Open(clip->encoded->data(), clip->encoded->size())) {
                analyzer_ = std::make_unique<BeatAnalyzer>(decoder_.sampleRate());
                analyzer_->Reset(0.0);
                analysed_ = 0;
            }
        }
        // The queue is left alone here, so hits found before a pause wait until playback goes on.
        if (!source->isPlaying() || !decoder_.isOpen())
            return;
        const double position = source->time();
        // The target is a number of frames from the start of the track, capped at its length. The
        // analyser's latency is added so that a hit can be queued before the position reaches it;
        // the further 0.05 s is margin, 2205 frames at 44100 Hz.
        const auto target = std::min<int64_t>(
            decoder_.frames(), static_cast<int64_t>((position + BeatAnalyzer::Latency() + 0.05) *
                                                    decoder_.sampleRate()));
        std::vector<float> mono(2048);
        BeatHit hits[32];
        while (analysed_ < target) {
            // Asking for no more than the distance left keeps the analysis from passing the
            // target: with full reads, 5000 frames arrive as 2048, 2048 and 904.
            const int got = decoder_.ReadMono(
                mono.data(), static_cast<int>(std::min<int64_t>(2048, target - analysed_)));
            if (got <= 0)
                break;
            analysed_ += got;
            const int n = analyzer_->Feed(mono.data(), got, hits, 32);
            queue_.insert(queue_.end(), hits, hits + n);
        }
        // Hits at or before the position become events of this frame; later ones are kept in their
        // order for a coming frame.
        std::vector<BeatHit> kept;
        for (const BeatHit& h : queue_) {
            if (h.time <= position)
                events.push_back({engine().time().frameCount, static_cast<int>(h.band)});
            else
                kept.push_back(h);
        }
        queue_ = kept;
    }

  private:
    const engine::AudioClip* clip_ = nullptr;
    uint64_t playCount_ = 0;
    engine::AudioDecoder decoder_;
    std::unique_ptr<BeatAnalyzer> analyzer_;
    int64_t analysed_ = 0;
    std::vector<BeatHit> queue_;
};

// Only Run reads seconds and only Switch reads track, so {Step::Switch, 0, 1} selects the second
// track and its 0 is filler.
struct Step {
    enum Kind { Run, Pause, Play, Switch, Restart } kind;
    double seconds = 0.0;
    int track = 0;
};

struct Case {
    const char* name;
    std::vector<fs::path> tracks;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class BeatDetectorFollowsTheLiveAnalysis : public ::testing::TestWithParam<Case> {};

TEST_P(BeatDetectorFollowsTheLiveAnalysis, SameEventsInTheSameFrames) {
    const Case& c = GetParam();
    engine::EngineConfig config;
    config.assetsRoot = RootWithTracks("beat-follow", c.tracks);
    engine::Engine e(config);
    engine::AudioClipLibrary clips(e);
    const std::vector<const engine::AudioClip*> tracks = clips.LoadFolder("Audio/BGM");
    // Step::track indexes the list that LoadFolder returned, so a missing track must stop the test
    // before the steps run.
    ASSERT_EQ(tracks.size(), c.tracks.size());
    engine::GameObject& o = e.CreateObject("Sound");
    auto& source = o.AddComponent<engine::AudioSource>();
    auto& detector = o.AddComponent<platform::BeatDetector>();
    auto& live = o.AddComponent<LiveFollower>();
    std::vector<Event> events;
    detector.SetCallback([&](platform::BeatBand band) {
        events.push_back({e.time().frameCount, static_cast<int>(band)});
    });
    source.SetClip(tracks[0]);
    source.Play();
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Run:
                // Adding 0.5 before the cast rounds to the nearest tick, at 50 ticks a second:
                // 12.0 s makes 600.
                for (int i = 0; i < static_cast<int>(s.seconds * 50 + 0.5); ++i)
                    e.TickHeadless();
                break;
            case Step::Pause:
                source.Pause();
                break;
            case Step::Play:
                source.Play();
                break;
            case Step::Switch:
                source.SetClip(tracks[static_cast<size_t>(s.track)]);
                source.Play();
                break;
            case Step::Restart:
                source.Stop();
                source.Play();
                break;
        }
    }
    EXPECT_GT(events.size(), 30u) << "too few beats to prove anything";
    // Equal sizes are asserted first because the loop below indexes both lists with the one
    // counter.
    ASSERT_EQ(events.size(), live.events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i], live.events[i])
            << "event " << i << ": frame " << events[i].frame << " band " << events[i].band
            << ", live: frame " << live.events[i].frame << " band " << live.events[i].band;
    }
}

const fs::path kPillar = Generated() / "Audio/BGM/Pillar Hop.ogg";
const fs::path kCoin = Generated() / "Audio/BGM/Coin Rush.ogg";

INSTANTIATE_TEST_SUITE_P(
    Playback, BeatDetectorFollowsTheLiveAnalysis,
    ::testing::Values(
        Case{"a whole track", {kPillar}, {{Step::Run, 80.0}}},
        Case{"paused and resumed",
             {kPillar},
             {{Step::Run, 12.0}, {Step::Pause}, {Step::Run, 3.0}, {Step::Play}, {Step::Run, 10.0}}},
        Case{"another track, then the first again",
             {kCoin, kPillar},
             {{Step::Run, 14.0},
              {Step::Switch, 0, 1},
              {Step::Run, 12.0},
              {Step::Switch, 0, 0},
              {Step::Run, 8.0},
              {Step::Restart},
              {Step::Run, 12.0}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "a whole track" becomes
        // "a_whole_track".
        std::string n = info.param.name;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return n;
    });

}  // namespace
