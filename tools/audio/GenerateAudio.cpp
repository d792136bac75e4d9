// Generates every sound of the game at build time: the effects under their resource paths,
// the music tracks in Audio/BGM with each track's true drum times (beats/<title>.json), and
// short tracks for tests. Usage: qb_audio_gen <assets out dir> <test assets out dir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectGenerator.h"
#include "OggVorbisWriter.h"
#include "TrackComposer.h"

namespace fs = std::filesystem;

namespace {

bool WriteOgg(const fs::path& file, const synth::Pcm& pcm, float quality) {
    fs::create_directories(file.parent_path());
    if (!OggVorbisWriter::Write(file.string(), pcm, quality)) {
        std::fprintf(stderr, "qb_audio_gen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

void WriteTimes(std::FILE* f, const char* key, const std::vector<double>& times, bool last) {
    std::fprintf(f, "  \"%s\": [", key);
    for (size_t i = 0; i < times.size(); ++i)
        std::fprintf(f, "%s%.6f", i ? ", " : "", times[i]);
    std::fprintf(f, "]%s\n", last ? "" : ",");
}

bool WriteBeats(const fs::path& file, const TrackStyle& s, const ComposedTrack& t) {
    fs::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.string().c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "{\n  \"title\": \"%s\",\n  \"bpm\": %.3f,\n  \"length\": %.6f,\n",
                 s.title.c_str(), s.bpm, static_cast<double>(t.pcm.frames()) / synth::kRate);
    WriteTimes(f, "kick", t.kicks, false);
    WriteTimes(f, "snare", t.snares, false);
    WriteTimes(f, "hihat", t.hats, true);
    std::fprintf(f, "}\n");
    return std::fclose(f) == 0;
}

// The music's quality: Vorbis's lowest for 44.1 kHz stereo (about 45 kbit/s), clean on a
// phone's speaker and under half the size of the next steps up; the tracks are most of what
// a browser downloads.
constexpr float kMusicQuality = -0.1f;

bool Track(const fs::path& root, const fs::path& beats, const TrackStyle& s) {
    const ComposedTrack t = TrackComposer::Compose(s);
    return WriteOgg(root / "Audio/BGM" / (s.title + ".ogg"), t.pcm, kMusicQuality) &&
           WriteBeats(beats / (s.title + ".json"), s, t);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qb_audio_gen <assets dir> <test assets dir>\n");
        return 2;
    }
    const fs::path root = argv[1], test = argv[2];
    for (const GeneratedEffect& e : GenerateEffects()) {
        if (!WriteOgg(root / (e.path + ".ogg"), e.pcm, 0.5f))
            return 1;
    }
    const std::vector<TrackStyle> tracks = {
        {"Pillar Hop", 124, 40, 57, {0, 8, 3, 10}, true, 1},
        {"Sky Roll", 118, 36, 60, {0, 9, 5, 7}, false, 2},
        {"Coin Rush", 130, 48, 55, {0, 3, 8, 10}, true, 3},
    };
    for (const TrackStyle& s : tracks) {
        if (!Track(root, root.parent_path() / "generated-beats", s))
            return 1;
    }
    // Test tracks: one shorter than the end-of-track lead, one a little longer.
    if (!Track(test / "short", test / "beats", {"Short Jingle", 150, 2, 60, {0, 5}, false, 4}) ||
        !Track(test / "medium", test / "beats", {"Medium Loop", 120, 4, 57, {0, 8}, true, 5}))
        return 1;
    return 0;
}
