// The GIF of a run: our encoder (palette, dither, giflib) against ffmpeg's palettegen and
// paletteuse on the same 16 frames of 400 x 711, side by side: time per GIF, file size and
// the error of the decoded frames against the originals. ffmpeg runs as a process, so its
// time includes starting it; without ffmpeg on the PATH its side is skipped with a message.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gif/GifEncoder.h"

namespace {
namespace fs = std::filesystem;

constexpr int kW = 400, kH = 711, kFrames = 16;

// Frames like the game's: a sky gradient over water, a row of pillars sliding left, a cube
// rising and falling.
const std::vector<std::vector<uint8_t>>& Frames() {
    static const std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> out;
        for (int f = 0; f < kFrames; ++f) {
            std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
            const int cubeY = 380 - static_cast<int>(90.0 * std::abs(std::sin(f * 0.45)));
            for (int y = 0; y < kH; ++y) {
                const float t = static_cast<float>(y) / kH;
                for (int x = 0; x < kW; ++x) {
                    uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                    // The sky shades across as well as down, as under the game's light.
                    const float u = static_cast<float>(x) / kW;
                    float r = 70 + 150 * t + 25 * u, g = 120 + 70 * t + 15 * u * t,
                          b = 200 - 40 * t - 10 * u;
                    if (y > 560) {  // water, with a slow ripple and fog toward the horizon
                        const float w = 0.5f + 0.5f * std::sin(x * 0.05f + y * 0.2f + f);
                        const float fog = (static_cast<float>(y) - 560) / 151;
                        r = 40 + 20 * w + 30 * (1 - fog), g = 110 + 30 * w + 20 * fog,
                        b = 150 + 25 * w;
                    }
                    const int col = (x + f * 23) % 80;
                    if (y > 440 && y < 560 && col < 56) {  // pillars, lit from one side
                        const float shade = (col < 8 ? 0.7f : 1.0f) *
                                            (0.75f + 0.25f * (static_cast<float>(y) - 440) / 120);
                        r = 230 * shade, g = 140 * shade, b = 90 * shade + 10 * u;
                    }
                    if (x > 170 && x < 230 && y > cubeY && y < cubeY + 60)
                        r = 250 - 0.5f * (x - 170), g = 250 - 0.5f * (x - 170), b = 245;
                    p[0] = static_cast<uint8_t>(r);
                    p[1] = static_cast<uint8_t>(g);
                    p[2] = static_cast<uint8_t>(b);
                    p[3] = 255;
                }
            }
            out.push_back(std::move(px));
        }
        return out;
    }();
    return frames;
}

fs::path WorkDir() {
    const fs::path d = fs::temp_directory_path() / ("qb-gif-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// RMS error per channel of a GIF's frames against the originals; -1 when it cannot be read.
double RmsError(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return -1.0;
    double sq = 0.0;
    size_t n = 0;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == kFrames) {
        std::vector<uint8_t> canvas(static_cast<size_t>(kW) * kH * 3, 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            // Frames may cover only what changed: draw each onto the previous picture.
            const SavedImage& img = gif->SavedImages[i];
            const ColorMapObject* map =
                img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
            GraphicsControlBlock gcb{};
            gcb.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &gcb);
            const GifImageDesc& d = img.ImageDesc;
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const int c = img.RasterBits[y * d.Width + x];
                    if (c == gcb.TransparentColor)
                        continue;
                    uint8_t* p = &canvas[(static_cast<size_t>(y + d.Top) * kW + x + d.Left) * 3];
                    p[0] = map->Colors[c].Red;
                    p[1] = map->Colors[c].Green;
                    p[2] = map->Colors[c].Blue;
                }
            }
            const std::vector<uint8_t>& src = Frames()[static_cast<size_t>(i)];
            for (size_t px = 0; px < static_cast<size_t>(kW) * kH; ++px) {
                for (int k = 0; k < 3; ++k) {
                    const double e = double(canvas[px * 3 + k]) - double(src[px * 4 + k]);
                    sq += e * e;
                    ++n;
                }
            }
        }
    }
    DGifCloseFile(gif, &error);
    return n ? std::sqrt(sq / static_cast<double>(n)) : -1.0;
}

void Report(benchmark::State& state, const std::string& path) {
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(fs::file_size(path, ec));
    state.counters["rms_error"] = RmsError(path);
}

void BM_GifQuillbop(benchmark::State& state) {
    const fs::path dir = WorkDir();
    platform::GifEncodeJob job;
    for (const auto& f : Frames())
        job.frames.push_back(f.data());
    job.width = kW;
    job.height = kH;
    job.quality = static_cast<int>(state.range(0));
    job.framesPerSecond = 2;
    job.lowestPriority = false;  // measured alone, as on an idle phone
    job.path = (dir / "ours.gif").string();
    for (auto _ : state) {
        const platform::GifEncodeResult r = platform::GifEncoder::EncodeNow(job);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
    }
    Report(state, job.path);
}
BENCHMARK(BM_GifQuillbop)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GifFfmpegPalette(benchmark::State& state) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed: its side is skipped");
        return;
    }
    const fs::path dir = WorkDir();
    const fs::path raw = dir / "frames.rgba", out = dir / "ffmpeg.gif";
    {
        std::ofstream f(raw, std::ios::binary);
        for (const auto& frame : Frames())
            f.write(reinterpret_cast<const char*>(frame.data()),
                    static_cast<std::streamsize>(frame.size()));
    }
    const std::string cmd =
        "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(kW) + "x" +
        std::to_string(kH) + " -r 2 -i " + raw.string() +
        " -filter_complex \"[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse\" -loop 0 " +
        out.string();
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    Report(state, out.string());
}
BENCHMARK(BM_GifFfmpegPalette)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
