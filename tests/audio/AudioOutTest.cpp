// The recorded output: with a WAV file as the device, what the game would sound like is
// written there, mixed by the engine's clock (so its length is the run's length).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "AudioTestKit.h"
#include "audio/ZuSoundManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace {
using namespace audiokit;

TEST(AudioOut, AWaveFileGetsTheMusicAndTheEffects) {
    const fs::path root = RootWithTracks("wav", {TestTrack("medium", "Medium Loop")});
    const fs::path wav = root / "out.wav";
    engine::AudioDevice::Configure({engine::AudioOutput::WaveFile, wav.string()});
    {
        engine::EngineConfig c;
        c.assetsRoot = root;
        engine::Engine e(c);
        engine::GameObject& o = e.CreateObject("Sound");
        auto& sound = o.AddComponent<ZuSoundManager>();
        sound.Create();
        for (int i = 0; i < 150; ++i) {  // 3 s at 50 frames per second
            if (i == 50)
                sound.PlaySoundTDLand();
            e.TickHeadless();
        }
    }
    engine::AudioDevice::Configure({});

    std::ifstream in(wav, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    const size_t frames = (b.size() - 44) / 4;
    EXPECT_EQ(frames, 3u * 44100u) << "three seconds of engine time, whatever the wall clock";
    double sum = 0.0;
    for (size_t i = 44; i + 1 < b.size(); i += 2) {
        const auto v = static_cast<int16_t>(b[i] | (b[i + 1] << 8));
        sum += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(sum / ((b.size() - 44) / 2)) / 32768.0;
    EXPECT_GT(rms, 0.01) << "there is sound in it";
}

}  // namespace
